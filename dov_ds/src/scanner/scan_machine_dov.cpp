// Opening, configuring and closing the reader. Its documents are in scan_machine_dov_documents.cpp.
#include "scanner/scan_machine_dov.h"

#include "base/text.h"

namespace dov::ds {
namespace {

// The firmware's further reset types, which the source sends once, to start from a known state.
constexpr uint8_t kOpeningResets[] = {DOV_RESET_DOCUMENTS, DOV_RESET_ERRORS, 0x30, 0x70};

constexpr uint8_t kGreyMode = 1;
constexpr uint8_t kColourMode = 2;
constexpr uint8_t kCropChoiceBits = 0x03;
constexpr uint8_t kKeepBorders = 0x02;
constexpr uint8_t kCropOnHost = DOV_CROP_ON_HOST;
constexpr uint8_t kBetterCodelineOnly = 1;
constexpr uint8_t kRunThrough = 1; // The work mode in which no document is held.
constexpr uint8_t kStopAtDoubleFeed = 6;

struct ImageRegister {
    uint8_t mode = 0;
    uint8_t resolution = 0;
    uint8_t grey = 0;
    uint8_t colour = 0;
    uint8_t crop = 0;
    uint8_t compression = 0;
    uint8_t quality = 0;
    uint8_t brightness = 0;
    uint8_t contrast = 0;
    DOV_REG_WINDOWS windows{};
};

ImageRegister ReadImageRegister(const DeviceLibrary& usb) {
    ImageRegister r;
    CheckDevice(usb.DOV_GetRegister_Image(kDevice, &r.mode, &r.resolution, &r.grey, &r.colour,
                                          &r.crop, &r.compression, &r.quality, &r.brightness,
                                          &r.contrast, &r.windows));
    return r;
}

void WriteImageRegister(const DeviceLibrary& usb, const ImageRegister& r) {
    CheckDevice(usb.DOV_SetRegister_Image(kDevice, r.mode, r.resolution, r.grey, r.colour, r.crop,
                                          r.compression, r.quality, r.brightness, r.contrast,
                                          &r.windows));
}

uint8_t ResolutionCode(int dpi) {
    switch (dpi) {
    case 100: return 4;
    case 200: return 2;
    case 300: return 6;
    default: throw CExceptionGeneric(EXGEN_SWBUG, Module::ScanMachineDov);
    }
}

uint8_t MagneticTypeCode(int64_t font) {
    switch (font) {
    case CTW_CMC7: return 1;
    case CTW_E13B: return 2;
    case CTW_MICR: return 3;
    default: return 0;
    }
}

uint8_t OpticalFontMask(const CValVector& fonts) {
    if (fonts.size() > 1)
        return kAllOpticalFonts;
    return fonts.empty() ? 0 : OpticalFontBit(fonts.front().integer());
}

} // namespace

// Turning to the operator's wish is the source's own step, so the device library must not do it
// too. But only the device library knows which way each side of a cheque, which a cheque reader
// sees on its end, must turn to stand upright.
uint8_t CScanMachineDov::HostTurn(std::string_view modelName) const {
    if (info_.sendsRawImages())
        return 0;
    const Model* const model = KnownModel(modelName);
    return model != nullptr && model->takesCheques() ? DOV_CROP_ALWAYS_TURN : DOV_CROP_NEVER_TURN;
}

CScanMachineDov::CScanMachineDov(CImgQueue& queue, const ImageLibrary& images)
    : CScanMachine(queue), images_(images) {
    DOV_HANDLE handle = 0;
    char model[256] = {};
    char identity[256] = {};
    uint16_t version = 0;
    const DOV_RESULT result =
        usb_.DOV_Open_Device(nullptr, &handle, model, identity, "*", nullptr, &version);
    try {
        if (result == DOV_ERR_DEVICE_BUSY)
            throw CExceptionGeneric(EXGEN_INUSE, Module::ScanMachineDov, result);
        CheckDevice(result);
        SetUp(FieldText(model));
    } catch (...) {
        usb_.DOV_Close_Device(kDevice);
        throw;
    }
}

CScanMachineDov::~CScanMachineDov() {
    EndWorkers();
    // A reader that no longer answers must be closed all the same, or it could not be opened again.
    IgnoringFailure(Module::ScanMachineDov,
                    [&] { CheckDevice(usb_.DOV_Reset(kDevice, DOV_RESET_ERRORS)); });
    IgnoringFailure(Module::ScanMachineDov, [&] { CheckDevice(usb_.DOV_Close_Device(kDevice)); });
}

void CScanMachineDov::SetUp(std::string_view modelName) {
    for (const uint8_t type : kOpeningResets)
        CheckDevice(usb_.DOV_Reset(kDevice, type));
    CheckDevice(usb_.DOV_GetRegister_HWConfigEx(kDevice, &info_.hardware));

    WriteImageRegister(usb_, {.mode = kGreyMode,
                              .resolution = ResolutionCode(200),
                              .grey = 8,
                              .colour = 3,
                              .crop = HostTurn(modelName)});
    decode_ = {.mod = kBetterCodelineOnly};
    CheckDevice(usb_.DOV_SetRegister_DecodeEx(kDevice, &decode_));
    CheckDevice(usb_.DOV_SetRegister_General(kDevice, /*en=*/1, kRunThrough, kStopAtDoubleFeed,
                                             /*self=*/0, /*bdg=*/0, /*spkr=*/1));
    info_.model = FindModel(modelName);
}

void CScanMachineDov::Configure(const ReaderSettings& settings) {
    if (!IsIdle())
        throw CExceptionGeneric(EXGEN_BADOPERATION, Module::ScanMachineDov);
    ConfigureImages(settings);
    ConfigureCodelines(settings);
}

void CScanMachineDov::ConfigureImages(const ReaderSettings& settings) const {
    ImageRegister image = ReadImageRegister(usb_);
    // Black and white is made from grey, on the host.
    image.mode = settings.pixelType == TWPT_RGB ? kColourMode : kGreyMode;
    image.resolution = ResolutionCode(settings.dpi);
    // Where the host processes the images, the reader's crop mode does not reach them: border
    // detection then asks the host to crop too, so that the sides come as they do from a reader
    // that crops them itself, and as the source's own codeline reading takes them.
    image.crop = (image.crop & ~(kCropChoiceBits | kCropOnHost)) |
                 (settings.detectBorders ? kCropOnHost : kKeepBorders);
    WriteImageRegister(usb_, image);
}

void CScanMachineDov::ConfigureCodelines(const ReaderSettings& settings) {
    CheckDevice(usb_.DOV_GetRegister_DecodeEx(kDevice, &decode_));
    decode_.mtyp = MagneticTypeCode(settings.magneticFont);
    decode_.otyp = info_.readsOpticalCodelines() ? OpticalFontMask(settings.opticalFonts) : 0;
    CheckDevice(usb_.DOV_SetRegister_DecodeEx(kDevice, &decode_));
}

DOV_RESULT CScanMachineDov::ReadStatus(Status& status) const {
    return usb_.DOV_GetRegister_Reader(kDevice, &status.state, &status.error, &status.feeder,
                                       &status.path, &status.pockets, &status.badge);
}

bool CScanMachineDov::IsOnline() const {
    Status status;
    return ReadStatus(status) == DOV_ERR_OK;
}

bool CScanMachineDov::IsPaperPresent() {
    Status status;
    CheckDevice(ReadStatus(status));
    return status.feeder != 0;
}

void CScanMachineDov::Reset() {
    CheckDevice(usb_.DOV_Reset(kDevice, DOV_RESET_ERRORS));
    CheckDevice(usb_.DOV_Reset(kDevice, DOV_RESET_DOCUMENTS));
}

void CScanMachineDov::ClearPath() const {
    CheckDevice(usb_.DOV_Reset(kDevice, DOV_RESET_PATH));
}

} // namespace dov::ds
