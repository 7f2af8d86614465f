// One document at a time.
#include "documents/badge.h"
#include "documents/barcode.h"
#include "documents/codeline.h"
#include "documents/documents_v2.h"
#include "documents/receive_image.h"
#include "documents/single_document.h"
#include "exports/frame.h"

using namespace dov::usb;

// The handle is unnamed and has no effect; ByGeneration supplies the device and picks the
// implementation for its generation.
DOV_RESULT DOV_CALL DOV_SingleDocHandle(DOV_HANDLE, uint8_t* id) {
    return Export(__func__, [&] {
        const PublicCode result = ByGeneration(Doc_SingleDocHandleV3, Doc_SingleDocHandleV2, id);
        // Traced after the call, because the id is an output.
        TraceArguments("new id:%d\n", Shown(id));
        return result;
    });
}

// There is no older counterpart to the split start, so this goes through OnNewerOnly, as
// DOV_DocWaitFeed and DOV_DocFreeEx do.
DOV_RESULT DOV_CALL DOV_DocStart(uint8_t* id, uint32_t flags, uint32_t timeout_ms) {
    return Export(__func__, [&] {
        const PublicCode result = OnNewerOnly(Doc_DocStart, id, flags, timeout_ms);
        TraceArguments("flags:%#x, new id:%d\n", flags, Shown(id));
        return result;
    });
}

DOV_RESULT DOV_CALL DOV_DocWaitFeed(uint8_t id) {
    return Export(__func__, [&] {
        // The id is an input here, so it can be traced before the call.
        TraceArguments("id:%d\n", id);
        return OnNewerOnly(Doc_DocWaitFeed, id);
    });
}

DOV_RESULT DOV_CALL DOV_SortDocument(DOV_HANDLE, uint8_t id) {
    return Export(__func__, [&] {
        TraceArguments("id:%d\n", id);
        return ByGeneration(Doc_SortDocumentV3, Doc_SortDocumentV2, id);
    });
}

DOV_RESULT DOV_CALL DOV_DocFree(DOV_HANDLE, uint8_t id) {
    return Export(__func__, [&] {
        TraceArguments("id:%d\n", id);
        return ByGeneration(Doc_DocFreeV3, Doc_DocFreeV2, id);
    });
}

DOV_RESULT DOV_CALL DOV_DocFreeEx(DOV_HANDLE, uint8_t id, uint32_t option) {
    return Export(__func__, [&] {
        TraceArguments("id:%d\n", id);
        return OnNewerOnly(Doc_DocFreeEx, id, option);
    });
}

DOV_RESULT DOV_CALL DOV_ReceiveCodeline(DOV_HANDLE, uint8_t id, char* text, uint32_t* size) {
    return Export(__func__, [&] {
        const PublicCode result =
            ByGeneration(Doc_ReceiveCodelineV3, Doc_ReceiveCodelineV2, id, text, size);
        // Rejects and an empty codeline are named beside success so that their text is traced too.
        // The size is looked at after the call: with DOV_ERR_CODELINE_EMPTY and a size of 0, the
        // buffer is not shown.
        const bool delivered = !Failed(result) || result == DOV_ERR_CODELINE_REJECTS ||
                               result == DOV_ERR_CODELINE_EMPTY;
        TraceArguments("id:%d codeline: %s\n", id, ShownIf(delivered && Shown(size) != 0, text));
        return result;
    });
}

DOV_RESULT DOV_CALL DOV_ReceiveMicrSamples(DOV_HANDLE, uint8_t id, void* buffer, uint32_t* size) {
    return Export(__func__, [&] {
        TraceArguments("id:%d\n", id);
        // One implementation serves both generations, so any difference between them has to be
        // handled inside it.
        return OnEitherGeneration(Doc_ReceiveMicrSamples, id, buffer, size);
    });
}

DOV_RESULT DOV_CALL DOV_ReceiveImage(DOV_HANDLE, uint8_t selector, uint8_t id, void* buffer,
                                     uint32_t* size) {
    return Export(__func__, [&] {
        // Traced before the call, so the size is the one the caller passed in, not the one
        // returned; -1 stands for a null pointer.
        TraceArguments("typ:%#x id:%d buf:%#x siz:%d\n", selector, id, ShownAddress(buffer),
                       size ? static_cast<int>(*size) : -1);
        return ByGeneration(Doc_ReceiveImageV3, Doc_ReceiveImageV2, selector, id, buffer, size);
    });
}

DOV_RESULT DOV_CALL DOV_ConvertImage(DOV_HANDLE, const void* image, uint8_t format, void* memory,
                                     const char* path, uint8_t to_memory) {
    return Export(__func__, [&] {
        TraceArguments("buf1:%#x conv:%d buf2:%#x path:%s sav:%d\n", ShownAddress(image), format,
                       ShownAddress(memory), Shown(path), to_memory);
        // Both functions must accept the same argument list, so a parameter added for one
        // generation is needed in the other.
        return ByGeneration(Doc_ConvertImageV3, Doc_ConvertRawImage, image, format, memory, path,
                            to_memory);
    });
}

// The last parameter is unnamed and is not passed on, so its value changes nothing. The arguments
// are not traced here.
DOV_RESULT DOV_CALL DOV_GetBarcode(DOV_HANDLE, const void* image, uint32_t image_size,
                                   uint32_t type, char* text, uint32_t* size, uint32_t) {
    return Export(__func__, [&] {
        return ByGeneration(Doc_GetBarcodeV3, Dev_GetBarcodeV2, image, image_size, type, text,
                            size);
    });
}

// The badge call takes no document id, so it does not depend on a document having been fed through
// the calls above.
DOV_RESULT DOV_CALL DOV_ReceiveBadgeData(DOV_HANDLE, DOV_BADGE_DATA* badge) {
    return Export(__func__, [&] {
        return ByGeneration(Doc_ReceiveBadgeDataV3, Doc_ReceiveBadgeDataV2, badge);
    });
}
