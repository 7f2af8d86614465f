// The reader's register blocks as values. Each starts out with the contents that an opening machine
// gives it; Read and Write return the device library's status.
#pragma once

#include "dov_usb.h"
#include "reader/hardware.h"

namespace dov::qo {

struct GeneralBlock : DOV_REG_GENERAL_EX {
    GeneralBlock() : DOV_REG_GENERAL_EX{.version = 1, .en = 1, .wmod = 1, .spkr = 1} {}

    int32_t Read() { return DOV_GetRegister_GeneralEx(kAnyDevice, this); }
    int32_t Write() { return DOV_SetRegister_GeneralEx(kAnyDevice, this); }
};

struct DecodeBlock : DOV_REG_DECODE_EX {
    static constexpr uint8_t kBothCodelines = 2;

    DecodeBlock() : DOV_REG_DECODE_EX{.mod = kBothCodelines} {}

    int32_t Read() { return DOV_GetRegister_DecodeEx(kAnyDevice, this); }
    int32_t Write() { return DOV_SetRegister_DecodeEx(kAnyDevice, this); }
};

struct ImageBlock {
    static constexpr uint8_t kCropModeBits = 0x03;

    uint8_t mod = 0, res = 2, gry = 8, clr = 3, crop = 0, cmp = 0, qlty = 0, brgt = 0, cntr = 0;
    DOV_REG_WINDOWS windows{};
    DOV_REG_IMAGE_EX tail{.version = 1, .bf = 1};

    int32_t Read() {
        return DOV_GetRegister_ImageEx(kAnyDevice, &mod, &res, &gry, &clr, &crop, &cmp, &qlty,
                                       &brgt, &cntr, &windows, &tail);
    }
    int32_t Write() {
        return DOV_SetRegister_ImageEx(kAnyDevice, mod, res, gry, clr, crop, cmp, qlty, brgt, cntr,
                                       &windows, &tail);
    }
};

struct PrinterBlock {
    uint8_t st1 = 0, sdly1 = 0, prs1 = 0, st2 = 0, sdly2 = 0, st3 = 0, sdly3 = 0;
    uint8_t ink1 = 0, idly1 = 0, ink2 = 0, idly2 = 0, ink3 = 0, idly3 = 0;

    int32_t Read() {
        return DOV_GetRegister_Printer(kAnyDevice, &st1, &sdly1, &prs1, &st2, &sdly2, &st3, &sdly3,
                                       &ink1, &idly1, &ink2, &idly2, &ink3, &idly3);
    }
    int32_t Write() {
        return DOV_SetRegister_Printer(kAnyDevice, st1, sdly1, prs1, st2, sdly2, st3, sdly3, ink1,
                                       idly1, ink2, idly2, ink3, idly3);
    }
};

struct PocketBlock {
    uint8_t pock = 1;

    int32_t Read() { return DOV_GetRegister_Pocket(kAnyDevice, &pock); }
    int32_t Write() { return DOV_SetRegister_Pocket(kAnyDevice, pock); }
};

struct FeederBlock : DOV_REG_FEEDER {
    // Earlier firmware has the first selector alone; a record that sets the second is refused.
    static constexpr uint8_t kFirstLevelWithSecondSelector = 129;
    static constexpr uint32_t kWithoutSecondSelector = 1;

    FeederBlock() : DOV_REG_FEEDER{.version = 2} {}

    // Firmware below level 128 has no such register, and nothing to choose with it.
    int32_t Write() {
        const int32_t status = DOV_SetRegister_Feeder(kAnyDevice, this);
        return status == DOV_ERR_NOT_SUPPORTED ? DOV_ERR_OK : status;
    }
};

} // namespace dov::qo
