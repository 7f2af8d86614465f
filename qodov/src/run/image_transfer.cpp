#include "run/steps.h"

#include "base/code_map.h"
#include "dov_usb.h"
#include "raw_image.h"

#include <cmath>

namespace dov::qo {
namespace {

constexpr CodePair kSelectors[] = {{QD_IS__FRONT, DOV_SEL_FRONT}, {QD_IS__REAR, DOV_SEL_REAR}};
constexpr CodePair kDotsPerInch[] = {
    {QD_IR__100_DPI, 100}, {QD_IR__200_DPI, 200}, {QD_IR__300_DPI, 300}};
constexpr CodePair kSamplesAt100Dpi[] = {{QD_SS__A6, 432}, {QD_SS__A4, 864}};
constexpr double kLongestDocumentMm = 330;

constexpr int32_t kMostPocketsWithoutSorter = 3;

constexpr QODOV_ERROR kGetError = QD_ERR__MACHINE_FAILURE__IMAGE_GET_ERROR;

// Room for the longest document. Its scan lines arrive at the sensor's resolution, and are
// resampled in place. The reader scans up to 330 mm, which at 300 dpi is 3900 lines, and the raw
// image carries a gain row and a dark row for each plane ahead of its pixels.
uint32_t GetImageBufferSize(const RunSettings& run) {
    const uint32_t dpi = ToDevice(kDotsPerInch, run.params.number(QD_PAR__IMAGE_RESOLUTION));
    const uint32_t samples = ToDevice(kSamplesAt100Dpi, run.hardware.model.scanSize()) *
                             std::max(dpi, run.hardware.resolution) / 100;
    const uint32_t scanLines =
        static_cast<uint32_t>(std::ceil(dpi * kLongestDocumentMm / kMillimetresPerInch)) + 2;
    constexpr uint32_t kCalibrationRows = 2;
    const uint32_t planes = run.params.number(QD_PAR__IMAGE_TYPE) == QD_IT__RGB_24BPP ? 3 : 1;
    return (scanLines + kCalibrationRows) * samples * planes + uint32_t{sizeof(raw::DOV_QO_HEADER)};
}

ImageOrigin Origin(const RunSettings& run) {
    return {.nativeOrientation = run.hardware.nativeOrientation,
            .nbt = run.hardware.nbt,
            .cropped = run.params.on(QD_PAR__AUTOCROP_ENABLED) && !run.hardware.hostImages};
}

void ReceiveRawImage(const RunSettings& run, CDovDoc& doc, QODOV_IMAGE_SOURCE side,
                     uint8_t selector) {
    const uint32_t capacity = GetImageBufferSize(run);
    // Left uninitialised: a cheque touches only half of the pages.
    RawImage raw{std::make_unique_for_overwrite<uint8_t[]>(capacity), capacity};
    const int32_t status =
        DOV_ReceiveImage(kAnyDevice, selector, doc.deviceId, raw.bytes.get(), &raw.size);
    if (status == DOV_ERR_IMAGE_FLAG)
        return;
    CheckDocument(status, doc, kGetError);
    doc.images.emplace_back(side, run.params.number(QD_PAR__IMAGE_TYPE), Origin(run),
                            std::move(raw));
}

void ReceiveHostImage(const RunSettings& run, CDovDoc& doc, QODOV_IMAGE_SOURCE side,
                      uint8_t selector) {
    const int32_t status = DOV_ReceiveDocImage(doc.deviceId, selector, 0);
    if (status == DOV_ERR_IMAGE_FLAG)
        return;
    CheckDocument(status, doc, kGetError);

    ImageOrigin origin = Origin(run);
    uint32_t size = sizeof origin.reader;
    CheckDocument(DOV_SaveDocImage(doc.deviceId, selector, DOV_FMT_RAW, DOV_SAVE_INFO, nullptr,
                                   &origin.reader, &size),
                  doc, kGetError);

    DI_HANDLE exported = 0;
    if (DOV_ExportDocImage(doc.deviceId, selector, &exported, 0) != DOV_ERR_OK) {
        DOV_DeleteDocImage(doc.deviceId, selector);
        throw CExceptionDov(kGetError);
    }
    ImageHandle handle(exported);
    doc.images.emplace_back(side, run.params.number(QD_PAR__IMAGE_TYPE), origin, std::move(handle));
    CheckDevice(DOV_DeleteDocImage(doc.deviceId, selector), kGetError);
}

// A side that the reader did not capture is left out: an unfilled buffer may well hold the pixels
// of an earlier cheque.
void ReceiveImages(const RunSettings& run, CDovDoc& doc, QODOV_IMAGE_SOURCE side) {
    const auto receive = run.hardware.hostImages ? ReceiveHostImage : ReceiveRawImage;
    receive(run, doc, side, static_cast<uint8_t>(ToDevice(kSelectors, side)));
}

} // namespace

void TransferImages(const RunSettings& run, CDovDoc& doc) {
    if (!run.params.on(QD_PAR__IMAGE_ENABLED))
        return;
    const QODOV_IMAGE_MODE mode = run.params.number(QD_PAR__IMAGE_MODE);
    if (mode != QD_IM__REAR)
        ReceiveImages(run, doc, QD_IS__FRONT);
    if (mode != QD_IM__FRONT)
        ReceiveImages(run, doc, QD_IS__REAR);

    // The way to a sorter's pocket is long, and the reader needs its image memory sooner. Firmware
    // below level 123 cannot drop the images early, and keeps them until the document is freed.
    if (run.pockets() > kMostPocketsWithoutSorter && !doc.images.empty()) {
        const int32_t status = DOV_DocFreeEx(kAnyDevice, doc.deviceId, DOV_FREE_EARLY);
        if (status != DOV_ERR_NOT_SUPPORTED)
            CheckDocument(status, doc, QD_ERR__MACHINE_FAILURE__IMAGE_CLEAR_ERROR);
    }
}

} // namespace dov::qo
