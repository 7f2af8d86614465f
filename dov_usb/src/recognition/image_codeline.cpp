/*
 * Waits for a document's strip image, turns it into a grey zone, reads that with the engine and
 * sends the text to the reader under the same document id. The strip block drives the work: its
 * counts, ratios and margins shape the raw container, which is reordered, resampled, cropped into
 * a record and straightened before any font pass sees it. A failing step ends the call, so text
 * goes out only when every pass has given a reading. Each call keeps its block, image and record
 * in locals.
 */
#include "recognition/image_codeline.h"

#include "base/log.h"
#include "base/text.h"
#include "images/image_files.h"
#include "images/raw_container.h"
#include "images/resample.h"
#include "platform/paths.h"
#include "recognition/askew_strip.h"
#include "recognition/font_set.h"
#include "recognition/passes.h"
#include "recognition/strip_state.h"
#include "recognition/zone.h"

namespace dov::usb {
namespace {

constexpr uint8_t kReportsMarginsFromLevel = 133;

// Polls every 50 ms until job.limit. Ready ends the wait well, while None ends it at once with
// DOV_ST_NO_STRIP instead of using up the limit.
DOV_STATUS Ocr_WaitStrip(DOV_DEVICE& device, const DOV_CODELINE_JOB& job, StripBlock& strip) {
    const Polling polling{.every = 50ms, .limit = job.limit, .onTimeout = DOV_ST_IMAGE_TIMEOUT};
    return PollUntil(polling, [&]() -> PollResult {
        DOV_TRY(Reg_Read(device, strip, job.id));
        if (strip.state == ImageState::Ready)
            return DOV_ST_OK;
        if (strip.state == ImageState::None)
            return DOV_ST_NO_STRIP;

        DocumentBlock document;
        DOV_TRY(Reg_ReadDocument(device, Register::DocumentFeed, job.id, document));
        ReaderStatus reader;
        // Only a document fault has the reader's status read too. If that read returns a failure,
        // the wait ends with it; otherwise the polling goes on.
        if (document.state == DocState::Fault)
            DOV_TRY(Dev_ReadStatus(device, reader));
        return kKeepWaiting;
    });
}

// `columns` is what the strip is about to be resampled by.
StripMargins MarginsOf(const DOV_DEVICE& device, const StripBlock& strip, Orientation orientation,
                       Ratio columns) {
    // Below level 133 the block's margins are not used. The bottom margin goes by machine class,
    // so class 11 gets 36, class 16 gets 44 and any other 24; the top stays 0. These figures are
    // not put through the ratio.
    if (device.firmwareLevel < kReportsMarginsFromLevel) {
        const uint32_t machineClass = device.config.machineClass;
        return {.bottom = machineClass == 11 ? 36U : machineClass == 16 ? 44U : 24U};
    }
    // The block counts sensor samples, but the crop works on the resampled image, so both margins
    // go through the ratio that the columns do.
    const uint32_t start = columns.resampled(strip.startMargin.get());
    const uint32_t end = columns.resampled(strip.endMargin.get());
    // The setting decides which end of a scan line is the bottom: resampled margins of 10 at the
    // start and 4 at the end give top 4, bottom 10 when b is 1, and top 10, bottom 4 otherwise.
    const bool bottomFirst = orientation.b == 1;
    return bottomFirst ? StripMargins{end, start} : StripMargins{start, end};
}

// The job's own prefix wins over the configured strip folder, and the image's kind goes into the
// name.
DOV_STATUS KeepForDebugging(const DOV_DEVICE& device, const DOV_CODELINE_JOB& job,
                            const DOV_IMAGE_OBJECT& image) {
    const std::string prefix =
        job.filePrefix.value_or(platform::FolderPrefix(device.config.stripFolder));
    std::string name;
    DOV_TRY(Dev_BuildImageFileName(prefix, image.kind, SaveFormat::Bmp, job.naming, name));
    return Img_WriteFile(image, name, SaveFormat::Bmp);
}

DOV_STATUS ReceiveZone(DOV_DEVICE& device, const DOV_CODELINE_JOB& job, const StripBlock& strip,
                       DOV_OCR_RECORD& record) {
    const RawSource source{.id = job.id,
                           .kind = DOV_IMG_STRIP,
                           .readings = strip.lines.get(),
                           .samples = strip.samples.get(),
                           .firstSample = strip.firstSample(),
                           .orientation = Orientation::FromNibble(job.orientations),
                           .ratios = Dev_GetResampleRatios(strip.resampling)};
    DOV_IMAGE_OBJECT image;
    DOV_TRY(Img_BuildRawContainer(device, image, source, job.info));
    const StripMargins margins = MarginsOf(device, strip, source.orientation, image.ratios.columns);
    DOV_TRY(Img_ReorderPlanes(image));
    DOV_TRY(Img_Resample(image));
    // Kept before the crop, so this file shows the whole strip, with its margins and without the
    // shading correction.
    if (Log_KeepsStrips())
        DOV_TRY(KeepForDebugging(device, job, image));
    DOV_TRY(Ocr_CropZone(record, image, job.decode, margins));
    // view() divides the byte count by the samples to get the width; Ocr_CropZone has refused a
    // strip of 0 samples by now. The straightening then works on the record's own bytes, which are
    // what the engine reads later.
    const ocr::LineImage zone = record.view();
    Ocr_StraightenStrip(record.grey.bytes(), static_cast<uint32_t>(zone.width), record.samples);
    return DOV_ST_OK;
}

DOV_STATUS Ocr_DecodeRecord(const DOV_OCR_RECORD& record, DOV_OCR_FONT_CODE code,
                            std::string& text) {
    const std::vector<OcrPass> passes = Ocr_PassesV3(code);
    if (passes.empty())
        return DOV_ST_BAD_VALUE;
    // One engine has to serve the whole loop: only the first pass is given the zone, and the later
    // ones depend on what that pass left in the engine.
    ocr::Engine engine = Ocr_Init();
    const ocr::LineImage zone = record.view();
    for (const OcrPass& pass : passes) {
        const auto reading = Ocr_ReadPass(engine, pass, &pass == &passes.front() ? &zone : nullptr);
        if (!reading)
            return DOV_ST_OCR_FAILED;
        text += *reading;
    }
    return DOV_ST_OK;
}

DOV_STATUS Ocr_ReadAndSend(DOV_DEVICE& device, const DOV_CODELINE_JOB& job,
                           const DOV_OCR_RECORD& record) {
    std::string text;
    DOV_TRY(Ocr_DecodeRecord(record, Ocr_GetFontCode(job.decode), text));
    return Usb_SendData(device.link, Page::Strip, job.id, BytesOf(text));
}

} // namespace

DOV_STATUS Doc_ReadImageCodeline(DOV_DEVICE& device, const DOV_CODELINE_JOB& job) {
    // Refused before anything is asked of the reader.
    if (device.config.hostImageProcessing)
        return DOV_ST_WRONG_STATE;
    StripBlock strip;
    DOV_TRY(Ocr_WaitStrip(device, job, strip));
    DOV_OCR_RECORD record;
    DOV_TRY(ReceiveZone(device, job, strip, record));
    DOV_TRY(Ocr_ReadAndSend(device, job, record));
    if (!Log_KeepsStrips())
        return DOV_ST_OK;
    // The text has been sent by now, so a failure from here on changes the returned status but not
    // what the reader received. The record is already upright, hence the default orientation.
    DOV_IMAGE_OBJECT zone;
    DOV_TRY(Img_ToPlainBuffer(zone, record.grey.bytes(), record.samples, Orientation{}));
    return KeepForDebugging(device, job, zone);
}

} // namespace dov::usb
