// The image and decode settings.
#include "base/text.h"
#include "device/decode_register.h"
#include "device/image_register.h"
#include "device/registers_v2.h"
#include "exports/frame.h"

using namespace dov::usb;

namespace {

DOV_REG_IMAGE Values(const ImageOutputs& out) {
    return {Shown(out.mod), Shown(out.res),  Shown(out.gry),  Shown(out.clr), Shown(out.crop),
            Shown(out.cmp), Shown(out.qlty), Shown(out.brgt), Shown(out.cntr)};
}

// Only the Ex functions have a tail.
void Trace(const DOV_REG_IMAGE& i, const DOV_REG_WINDOWS& w,
           const DOV_REG_IMAGE_EX* tail = nullptr) {
    if (!Log_TracesCalls())
        return;
    const std::string rest =
        tail ? Format(" bf:%d cb:%d fs:%d r:%d", tail->bf, tail->cb, tail->fs, tail->r) : "";
    TraceArguments("mod:%d res:%d gry:%d clr:%d crop:%d cmp:%d qlty:%d brgt:%d cntr:%d x1:%d y1:%d "
                   "w1:%d h1:%d x2:%d y2:%d w2:%d h2:%d%s\n",
                   i.mod, i.res, i.gry, i.clr, i.crop, i.cmp, i.qlty, i.brgt, i.cntr, w.x1, w.y1,
                   w.w1, w.h1, w.x2, w.y2, w.w2, w.h2, rest.c_str());
}

void TraceDecode(uint8_t mod, uint8_t micr, uint8_t ocr, uint8_t brcd) {
    TraceArguments("mod:%d micr:%d ocr:%d brcd:%d\n", mod, micr, ocr, brcd);
}

void Trace(const DOV_REG_DECODE_EX& d) {
    TraceArguments("mod:%d mtyp:%d mos:%d mlen:%d otyp:%d oos:%d olen:%d, brcd:%d, oimg:%d\n",
                   d.mod, d.mtyp, d.mos, d.mlen, d.otyp, d.oos, d.olen, d.brcd, d.oimg);
}

} // namespace

DOV_RESULT DOV_CALL DOV_SetRegister_Image(DOV_HANDLE, uint8_t mod, uint8_t res, uint8_t gry,
                                          uint8_t clr, uint8_t crop, uint8_t cmp, uint8_t qlty,
                                          uint8_t brgt, uint8_t cntr,
                                          const DOV_REG_WINDOWS* windows) {
    return Export(__func__, [&] {
        const DOV_REG_IMAGE image = {mod, res, gry, clr, crop, cmp, qlty, brgt, cntr};
        Trace(image, Shown(windows));
        return ByGeneration(Reg_SetImageV3, Reg_SetImageV2, image, windows);
    });
}

DOV_RESULT DOV_CALL DOV_GetRegister_Image(DOV_HANDLE, uint8_t* mod, uint8_t* res, uint8_t* gry,
                                          uint8_t* clr, uint8_t* crop, uint8_t* cmp, uint8_t* qlty,
                                          uint8_t* brgt, uint8_t* cntr, DOV_REG_WINDOWS* windows) {
    return Export(__func__, [&] {
        const ImageOutputs out = {mod, res, gry, clr, crop, cmp, qlty, brgt, cntr};
        const PublicCode result = ByGeneration(Reg_GetImageV3, Reg_GetImageV2, out, windows);
        Trace(Values(out), Shown(windows));
        return result;
    });
}

DOV_RESULT DOV_CALL DOV_SetRegister_ImageEx(DOV_HANDLE, uint8_t mod, uint8_t res, uint8_t gry,
                                            uint8_t clr, uint8_t crop, uint8_t cmp, uint8_t qlty,
                                            uint8_t brgt, uint8_t cntr,
                                            const DOV_REG_WINDOWS* windows,
                                            const DOV_REG_IMAGE_EX* tail) {
    return Export(__func__, [&] {
        const DOV_REG_IMAGE image = {mod, res, gry, clr, crop, cmp, qlty, brgt, cntr};
        Trace(image, Shown(windows), &Shown(tail));
        return OnNewerOnly(Reg_SetImageEx, image, windows, tail);
    });
}

DOV_RESULT DOV_CALL DOV_GetRegister_ImageEx(DOV_HANDLE, uint8_t* mod, uint8_t* res, uint8_t* gry,
                                            uint8_t* clr, uint8_t* crop, uint8_t* cmp,
                                            uint8_t* qlty, uint8_t* brgt, uint8_t* cntr,
                                            DOV_REG_WINDOWS* windows, DOV_REG_IMAGE_EX* tail) {
    return Export(__func__, [&] {
        const ImageOutputs out = {mod, res, gry, clr, crop, cmp, qlty, brgt, cntr};
        const PublicCode result = OnNewerOnly(Reg_GetImageEx, out, windows, tail);
        Trace(Values(out), Shown(windows), &Shown(tail));
        return result;
    });
}

DOV_RESULT DOV_CALL DOV_SetRegister_Decode(DOV_HANDLE, uint8_t mod, uint8_t micr, uint8_t ocr,
                                           uint8_t brcd) {
    return Export(__func__, [&] {
        TraceDecode(mod, micr, ocr, brcd);
        return ByGeneration(Reg_SetDecodeV3, Reg_SetDecodeV2, mod, micr, ocr, brcd);
    });
}

DOV_RESULT DOV_CALL DOV_GetRegister_Decode(DOV_HANDLE, uint8_t* mod, uint8_t* micr, uint8_t* ocr,
                                           uint8_t* brcd) {
    return Export(__func__, [&] {
        const PublicCode result =
            ByGeneration(Reg_GetDecodeV3, Reg_GetDecodeV2, mod, micr, ocr, brcd);
        TraceDecode(Shown(mod), Shown(micr), Shown(ocr), Shown(brcd));
        return result;
    });
}

DOV_RESULT DOV_CALL DOV_SetRegister_DecodeEx(DOV_HANDLE, const DOV_REG_DECODE_EX* decode) {
    return Export(__func__, [&] {
        Trace(Shown(decode));
        return ByGeneration(Reg_SetDecodeExV3, Reg_SetDecodeExV2, decode);
    });
}

DOV_RESULT DOV_CALL DOV_GetRegister_DecodeEx(DOV_HANDLE, DOV_REG_DECODE_EX* decode) {
    return Export(__func__, [&] {
        const PublicCode result = ByGeneration(Reg_GetDecodeExV3, Reg_GetDecodeExV2, decode);
        Trace(Shown(decode));
        return result;
    });
}
