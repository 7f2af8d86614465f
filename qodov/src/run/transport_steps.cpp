/*
 * Takes one document through the reader: start, feed, codeline, printer text, pocket, sorting and
 * release. DOV_DocStart fills in the device's id for the document, which the other device calls
 * pass on, so StartDocument has to come first. WaitFeed leaves its outcome in the document's
 * flags, while failures leave these functions as exceptions, mostly by way of CheckDocument.
 */
#include "run/steps.h"

#include "base/text.h"
#include "dov_usb.h"
#include "reader/registers.h"

#include <array>

namespace dov::qo {
namespace {

constexpr int32_t kFewestPocketsToChooseFrom = 3;
constexpr uint32_t kReaderTextSize = 256;

// The codes descend, so the first pocket of each group has the highest value. The two groups are
// tested apart, because a code between them must not count as a full pocket.
bool IsPocketFull(int32_t status) {
    return (status <= DOV_ERR_POCKET_1 && status >= DOV_ERR_POCKET_3) ||
           (status <= DOV_ERR_POCKET_4 && status >= DOV_ERR_POCKET_7);
}

// QD_ERR__OK when the reader has no particular reason to give.
QODOV_ERROR MapDeviceError(const CDovDoc& doc) {
    int32_t id = 0;
    const int32_t status = DOV_GetErrorId(kOpenDevice, doc.deviceId, &id);
    // A reader that cannot name a reason is no failure in itself: QD_ERR__OK lets the caller's own
    // code stand.
    if (status == DOV_ERR_NOT_SUPPORTED)
        return QD_ERR__OK;
    // CheckDocument would not do here, as it calls this function and a failing query would
    // recurse.
    CheckDevice(status, QD_ERR__MACHINE_FAILURE__GENERIC_MACHINE_ERROR);
    switch (id) {
    case 1: return QD_ERR__TRANSPORT_FAILURE__INVALID_PRINTER_STRING_SIZE;
    case 2: return QD_ERR__TRANSPORT_FAILURE__PRINTER_STRING_SET_TOO_LATE;
    case 3: return QD_ERR__TRANSPORT_FAILURE__POCKET_SET_TOO_LATE;
    default: return QD_ERR__OK;
    }
}

// Rejected characters, an empty codeline or none at all are results, not failures, and the text is
// returned as it came. The size goes in as the capacity of the buffer.
std::string ReceiveCodeline(const CDovDoc& doc) {
    std::array<char, kReaderTextSize> text{};
    uint32_t size = kReaderTextSize;
    const int32_t status = DOV_ReceiveCodeline(kAnyDevice, doc.deviceId, text.data(), &size);
    if (status != DOV_ERR_CODELINE_REJECTS && status != DOV_ERR_CODELINE_EMPTY &&
        status != DOV_ERR_NO_CODELINE)
        CheckDocument(status, doc, QD_ERR__MACHINE_FAILURE__CODELINE_GET_ERROR);
    return TextIn(text);
}

} // namespace

void CheckDocument(int32_t status, const CDovDoc& doc, QODOV_ERROR ownCode, SourcePosition where) {
    if (status == DOV_ERR_OK)
        return;
    const QODOV_ERROR reason = MapDeviceError(doc);
    throw CExceptionDov(reason != QD_ERR__OK ? reason : ownCode, where);
}

bool StartDocument(const RunSettings& run, CDovDoc& doc) {
    const auto timeout = static_cast<uint32_t>(run.params.number(QD_PAR__TRANSPORT_TIMEOUT));
    const int32_t status =
        DOV_DocStart(&doc.deviceId, doc.firstOfRun ? DOV_START_AT_ONCE : 0, timeout);
    // An empty hopper is the one outcome that leaves the document unstarted and unreported.
    if (status == DOV_ERR_NO_DOCUMENT)
        return false;

    // Done before the status is judged, so that a start that failed has been announced to the
    // application by the time its error is raised.
    doc.started = true;
    doc.Log("started");
    ReportStarted(run, doc);

    // These three outcomes have codes of their own, and so are raised without asking the reader
    // for a reason.
    if (IsPocketFull(status))
        throw CExceptionDov(QD_ERR__TRANSPORT_FAILURE__POCKET_FULL);
    if (status == DOV_ERR_PATH_BUSY)
        throw CExceptionDov(QD_ERR__TRANSPORT_FAILURE__PATH_BUSY);
    if (status == DOV_ERR_FEED_TIMEOUT)
        throw CExceptionDov(QD_ERR__TRANSPORT_FAILURE__TIMEOUT_EXPIRED);
    CheckDocument(status, doc, QD_ERR__TRANSPORT_FAILURE__GENERIC_DOCUMENT_ERROR);
    return true;
}

void WaitFeed(CDovDoc& doc) {
    const int32_t status = DOV_DocWaitFeed(doc.deviceId);
    // Both flags are set before anything is raised, so they also hold after an exception: a double
    // feed counts as fed.
    doc.fed = status != DOV_ERR_NO_DOCUMENT;
    doc.alreadyDone = status == DOV_ERR_DOC_DONE;

    if (status == DOV_ERR_DOUBLE_FEED)
        throw CExceptionDov(QD_ERR__TRANSPORT_FAILURE__DOUBLE_FEED);
    if (status == DOV_ERR_FEED_TIMEOUT)
        throw CExceptionDov(QD_ERR__TRANSPORT_FAILURE__TIMEOUT_EXPIRED);
    // No document and a document already done are outcomes that the flags carry, so neither is
    // raised.
    if (doc.fed && !doc.alreadyDone)
        CheckDocument(status, doc, QD_ERR__TRANSPORT_FAILURE__GENERIC_DOCUMENT_ERROR);
}

void ReadCodeline(const RunSettings& run, CDovDoc& doc) {
    const bool magnetic = run.params.on(QD_PAR__MICR_ENABLED);
    const bool optical = run.params.on(QD_PAR__OCR_ENABLED);
    if (!magnetic && !optical)
        return;

    // The reader delivers one text for both kinds. With both enabled, each parser gets the whole
    // of it, and up to two codelines are added, the magnetic one first.
    const std::string text = ReceiveCodeline(doc);
    const auto add = [&doc](std::optional<CDovCodeline> codeline) {
        if (codeline)
            doc.codelines.push_back(std::move(*codeline));
    };
    if (magnetic)
        add(ParseMagneticCodeline(text));
    if (optical) {
        const ValueSet& fonts = run.params.set(QD_PAR__OCR_FONT);
        // The font is certain only if exactly one is enabled.
        add(ParseOpticalCodeline(text, fonts.size() == 1 ? fonts.front() : QD_CF__UNKNOWN));
    }
}

void SetPrinterString(const RunSettings& run, const CDovDoc& doc) {
    if (run.params.number(QD_PAR__WORK_MODE) != QD_WM__NORMAL &&
        run.params.on(QD_PAR__PRINTER_ENABLED) && !doc.printerString.empty() &&
        run.hardware.model.has(Model::kOwnTextPerDocument))
        SendPrinterString(doc.printerString, doc.deviceId);
}

void SetPocket(const RunSettings& run, const CDovDoc& doc) {
    const QODOV_WORK_MODE mode = run.params.number(QD_PAR__WORK_MODE);
    if (mode == QD_WM__NORMAL)
        return;
    // In this mode the pocket is chosen for each document; otherwise the parameter holds for the
    // whole run. Pocket 0 sets no register.
    const uint32_t pocket = mode == QD_WM__STOP_BEFORE_PRINTER
                                ? doc.pocket
                                : static_cast<uint32_t>(run.params.number(QD_PAR__POCKET));
    // A reader of fewer pockets sorts on its own, whatever the application chose.
    if (pocket == 0 || run.pockets() < kFewestPocketsToChooseFrom)
        return;
    // The register holds one byte: pocket 258 must not become pocket 2.
    Require(pocket <= static_cast<uint32_t>(run.pockets()),
            QD_ERR__MACHINE_FAILURE__POCKET_SET_ERROR);
    CheckDevice(DOV_SetRegister_DocPocket(kAnyDevice, static_cast<uint8_t>(pocket), doc.deviceId),
                QD_ERR__MACHINE_FAILURE__POCKET_SET_ERROR);
}

void SortDocument(const RunSettings& run, const CDovDoc& doc) {
    if (run.params.number(QD_PAR__WORK_MODE) == QD_WM__STOP_BEFORE_PRINTER)
        CheckDocument(DOV_SortDocument(kAnyDevice, doc.deviceId), doc,
                      QD_ERR__MACHINE_FAILURE__DOCUMENT_RESUME_ERROR);
}

void FreeDocument(const CDovDoc& doc) {
    CheckDocument(DOV_DocFree(kAnyDevice, doc.deviceId), doc,
                  QD_ERR__MACHINE_FAILURE__DOCUMENT_CLEAR_ERROR);
    // Reached only when the release succeeded, since CheckDocument throws otherwise.
    doc.Log("freed");
}

} // namespace dov::qo
