// Compiled programs depend on these sizes and offsets.
#include "dov_usb.h"

namespace {

constexpr bool kWidePointers = sizeof(void*) > 4;

static_assert(sizeof(DOV_REG_GENERAL_EX) == 12 && offsetof(DOV_REG_GENERAL_EX, dly) == 10);
static_assert(sizeof(DOV_REG_FEEDER) == 8 && offsetof(DOV_REG_FEEDER, sel2) == 5);
static_assert(sizeof(DOV_REG_COUNTER) == 12);
static_assert(sizeof(DOV_REG_WINDOWS) == 8);
static_assert(sizeof(DOV_REG_IMAGE_EX) == 20);
static_assert(sizeof(DOV_REG_DECODE_EX) == 16 && offsetof(DOV_REG_DECODE_EX, mtyp) == 4 &&
              offsetof(DOV_REG_DECODE_EX, otyp) == 8 && offsetof(DOV_REG_DECODE_EX, brcd) == 12);
static_assert(sizeof(DOV_REG_HWCONFIG_EX) == 40 && offsetof(DOV_REG_HWCONFIG_EX, pock) == 8 &&
              offsetof(DOV_REG_HWCONFIG_EX, ocr) == 16 &&
              offsetof(DOV_REG_HWCONFIG_EX, ink1) == 28 &&
              offsetof(DOV_REG_HWCONFIG_EX, dovp) == 36);
static_assert(sizeof(DOV_REG_DOCUMENT_EX) == 20 && offsetof(DOV_REG_DOCUMENT_EX, w) == 12 &&
              offsetof(DOV_REG_DOCUMENT_EX, form) == 17);
static_assert(sizeof(DOV_REG_SORTER_EX) == 64);
static_assert(sizeof(DOV_REG_SERIAL) == 12 && offsetof(DOV_REG_SERIAL, par) == 8);
static_assert(sizeof(DOV_DETECT_INFO) == 68);
static_assert(sizeof(DOV_BADGE_DATA) == 3 * 516);
static_assert(sizeof(DOV_AUTO_PRINT) == 264 && offsetof(DOV_AUTO_PRINT, pocket) == 260);
static_assert(sizeof(DOV_DOC_IMAGE_INFO) == 20);
static_assert(sizeof(DOV_DOC_PROCESS_PARAMS) == 28);
static_assert(sizeof(DOV_DOC_CODELINE_REQ) == 32 && sizeof(DOV_DOC_BARCODE_REQ) == 32);

static_assert(sizeof(DOV_DATA_BLOCK) == (kWidePointers ? 16 : 8));
static_assert(sizeof(DOV_AUTO_DOCUMENT) == (kWidePointers ? 16 : 8));
static_assert(sizeof(DOV_AUTO_EX_OPTIONS) == (kWidePointers ? 40 : 32) &&
              offsetof(DOV_AUTO_EX_OPTIONS, on_codeline) == 24);

} // namespace
