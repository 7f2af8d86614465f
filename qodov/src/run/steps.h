// The steps that a document's thread takes; document_chain.cpp puts them in order.
#pragma once

#include "base/error.h"
#include "document/doc.h"
#include "reader/hardware.h"
#include "reader/param.h"

namespace dov::qo {

// What every document of a run goes by. None of it changes while the run lasts.
struct RunSettings {
    const Hardware& hardware;
    const Parameters& params;
    QODOV_RUN_OPTS options;

    [[nodiscard]] int32_t pockets() const { return params[QD_PAR__POCKET].allowedRange().max; }
    [[nodiscard]] bool readsOcrFrames() const {
        return params.on(QD_PAR__OCR1_ENABLED) || params.on(QD_PAR__OCR2_ENABLED);
    }
};

// transport_steps.cpp
bool StartDocument(const RunSettings& run, CDovDoc& doc); // false when the hopper is empty
void WaitFeed(CDovDoc& doc);
void ReadCodeline(const RunSettings& run, CDovDoc& doc);
void SetPrinterString(const RunSettings& run, const CDovDoc& doc);
void SetPocket(const RunSettings& run, const CDovDoc& doc);
void SortDocument(const RunSettings& run, const CDovDoc& doc);
void FreeDocument(const CDovDoc& doc);

// For a failed device call: raises the reason that the reader gives for it, or else `ownCode`.
void CheckDocument(int32_t status, const CDovDoc& doc, QODOV_ERROR ownCode,
                   SourcePosition where = {});

// image_transfer.cpp
void TransferImages(const RunSettings& run, CDovDoc& doc);

// image_steps.cpp
void ProcessImages(const RunSettings& run, CDovDoc& doc);
void ReadOcrFrames(const RunSettings& run, CDovDoc& doc);
void ReadBarcodeFrames(const RunSettings& run, CDovDoc& doc);
void FinishImages(const RunSettings& run, CDovDoc& doc);

// callbacks.cpp
void ReportStarted(const RunSettings& run, CDovDoc& doc);
void ReportCodelines(const RunSettings& run, CDovDoc& doc);
void ReportBarcodes(const RunSettings& run, CDovDoc& doc);
void ReportImages(const RunSettings& run, CDovDoc& doc);
void ReportResult(const RunSettings& run, const CDovDoc& doc);
void ReportError(const RunSettings& run, const CDovDoc& doc);
void ReportEnded(const RunSettings& run, const CDovDoc& doc);

// result_files.cpp
void SaveCodelineFiles(const RunSettings& run, CDovDoc& doc);
void SaveBarcodeFiles(const RunSettings& run, CDovDoc& doc);
void SaveImageFiles(const RunSettings& run, CDovDoc& doc);
void SaveDocumentReport(const RunSettings& run, const CDovDoc& doc);

} // namespace dov::qo
