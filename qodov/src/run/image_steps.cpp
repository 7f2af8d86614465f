/*
 * Does the host's work on a document's images in the order that Deliver calls it: first they are
 * made readable, then the enabled frames of the front image are read, and last come the changes
 * that would disturb reading. How much is done depends on whether the host or the reader computes
 * the images.
 */
#include "run/steps.h"

#include "reader/param_table.h"

namespace dov::qo {
namespace {

void AdjustImages(CDovDoc& doc, const ImageAdjustRequest& request) {
    for (CDovImg& image : doc.images)
        image.Adjust(request);
}

// The ids name parameters, so each field of the frame is looked up at its current setting.
Frame FrameOf(const Parameters& params, const FrameParameters& ids) {
    return {.corner = params.number(ids.corner),
            .offsetHoriz = params.number(ids.offsetHoriz),
            .offsetVert = params.number(ids.offsetVert),
            .width = params.number(ids.width),
            .height = params.number(ids.height),
            .orientation = params.number(ids.orientation)};
}

// Serves OCR and barcodes alike; the member pointer selects the reading method. Results are
// appended, so codelines found earlier stay in front.
template <typename Item>
void ReadFrames(const Parameters& params, std::span<const FrameParameters> frames, CDovDoc& doc,
                Reading (CDovImg::*read)(const Frame&, std::span<const int32_t>),
                std::vector<Item>& found) {
    // Frames refer to the front image, which has to be the first; otherwise nothing is read.
    if (doc.images.empty() || doc.images.front().source != QD_IS__FRONT)
        return;
    for (const FrameParameters& ids : frames) {
        if (!params.on(ids.enabled))
            continue;
        Reading reading = (doc.images.front().*read)(FrameOf(params, ids), params.set(ids.kinds));
        // A frame without text adds no item, so two enabled frames may yield none, one or two.
        if (!reading.text.empty())
            found.push_back({ids.source, std::move(reading), {}});
    }
}

} // namespace

// A reader that computes its images has cropped and toned them already.
void ProcessImages(const RunSettings& run, CDovDoc& doc) {
    const bool host = run.hardware.hostImages;
    if (!host)
        for (CDovImg& image : doc.images)
            image.Convert();

    const bool deskew = run.params.on(QD_PAR__DESKEW_ENABLED);
    // Images from the reader come here only to be deskewed, at the resolution they have. Host
    // images are always cropped to the document, and the autocrop parameter decides the border
    // crop alone.
    if (host || deskew)
        AdjustImages(doc, {.cropToDocument = host,
                           .borderCrop = host && run.params.on(QD_PAR__AUTOCROP_ENABLED),
                           .resolutionMode = host ? ResolutionMode::Readable : ResolutionMode::Keep,
                           .deskew = deskew});

    // Only now is the document's own shape known, which decides an automatic turn.
    const QODOV_SCAN_ORIENTATION orientation = run.params.number(QD_PAR__SCAN_ORIENTATION);
    // Brightness and contrast are 0 for images the reader has toned, so they are not applied
    // twice. Such images need this pass only if the wanted orientation differs from the native
    // one.
    if (host || orientation != run.hardware.nativeOrientation)
        AdjustImages(doc, {.readerFlag = host,
                           .brightness = host ? run.params.number(QD_PAR__IMAGE_BRIGHTNESS) : 0,
                           .contrast = host ? run.params.number(QD_PAR__IMAGE_CONTRAST) : 0,
                           .orientation = orientation});
}

void ReadOcrFrames(const RunSettings& run, CDovDoc& doc) {
    ReadFrames(run.params, kOcrFrames, doc, &CDovImg::ReadOcr, doc.codelines);
}

void ReadBarcodeFrames(const RunSettings& run, CDovDoc& doc) {
    ReadFrames(run.params, kBarcodeFrames, doc, &CDovImg::ReadBarcode, doc.barcodes);
}

// What would spoil the reading of frames waits until they are read.
void FinishImages(const RunSettings& run, CDovDoc& doc) {
    const bool host = run.hardware.hostImages;
    // The reader delivers grey for black and white, so this reduction is needed even when the
    // reader computes the images.
    const bool bilevel = run.params.number(QD_PAR__IMAGE_TYPE) == QD_IT__BLACKWHITE_1BPP;
    if (host || bilevel)
        AdjustImages(doc, {.bilevel = bilevel,
                           .resolutionMode = host ? ResolutionMode::Target : ResolutionMode::Keep});
}

} // namespace dov::qo
