/*
 * Passes a document's progress and findings to the application's callbacks and takes the answers
 * back into the document. Items are copied into arrays of public records owned by the reporting
 * call, so the application may use those arrays only until its callback returns. A callback that
 * is null is skipped. Codeline, barcode and image callbacks may decline by returning zero, but the
 * started, result and ended callbacks must return nonzero, or the report fails and the document's
 * thread queues the error.
 */
#include "run/steps.h"

#include "base/text.h"

namespace dov::qo {
namespace {

// The public records of a document's codelines, barcodes or images.
template <typename Item>
class Records {
public:
    explicit Records(const std::vector<Item>& items) {
        for (const Item& item : items)
            records_.push_back(item.ToApi());
    }

    [[nodiscard]] uint32_t count() const { return static_cast<uint32_t>(records_.size()); }
    // An empty vector may return any pointer from data(), so null is given explicitly to go with a
    // count of 0.
    [[nodiscard]] const typename Item::Record* data() const {
        return records_.empty() ? nullptr : records_.data();
    }

private:
    std::vector<typename Item::Record> records_;
};

// Hands the items to the callback and, if it says so, gives them the file names of its reply.
template <typename Callback, typename Item, typename Reply>
bool Offer(Callback callback, const CDovDoc& doc, std::vector<Item>& items, Reply& reply) {
    if (callback == nullptr)
        return false;
    const Records records(items);
    // One zero-filled buffer holds a slot of QODOV_REPLY_TEXT_SIZE bytes per item, in item order;
    // item 2 has its name at twice that size. A slot the application leaves alone reads as an
    // empty name.
    std::vector<char> names(items.size() * QODOV_REPLY_TEXT_SIZE);
    reply.version = 1;
    reply.file_names = names.empty() ? nullptr : names.data();
    // The callback is also called with a count of 0. If it declines, the items keep the file names
    // they had.
    if (!callback(doc.index, doc.user, records.count(), records.data(), &reply))
        return false;
    for (size_t i = 0; i < items.size(); ++i)
        items[i].fileName = TextIn({&names[i * QODOV_REPLY_TEXT_SIZE], QODOV_REPLY_TEXT_SIZE});
    return true;
}

void RequireConsent(QODOV_BOOL answer, SourcePosition where = {}) {
    Require(answer != 0, QD_ERR__BAD_VALUE__INVALID_CALLBACK_RETURN_VALUE, where);
}

} // namespace

// Unlike the later reports, this one passes the address of doc.user, so the application can set
// here the value that those reports hand back.
void ReportStarted(const RunSettings& run, CDovDoc& doc) {
    const QODOV_DOC_STARTED_INFO info{.version = 1};
    if (const auto callback = run.options.on_doc_started)
        RequireConsent(callback(doc.index, &doc.user, &info));
}

void ReportCodelines(const RunSettings& run, CDovDoc& doc) {
    // The selection comes first, so the application sees and names only the codelines that remain.
    if (run.params.number(QD_PAR__CODELINE_SELECTION) == QD_CS__BEST_ONLY)
        KeepBestCodeline(doc.codelines);
    QODOV_CODELINE_REPLY reply{};
    // Pocket and printer string are taken only from an accepted reply. The reply starts zeroed, so
    // an accepted but unfilled one sets pocket 0 and an empty string.
    if (Offer(run.options.on_codelines, doc, doc.codelines, reply)) {
        doc.pocket = reply.pocket;
        doc.printerString = TextIn(reply.printer_string);
    }
}

void ReportBarcodes(const RunSettings& run, CDovDoc& doc) {
    QODOV_NAME_REPLY reply{};
    Offer(run.options.on_barcodes, doc, doc.barcodes, reply);
}

void ReportImages(const RunSettings& run, CDovDoc& doc) {
    QODOV_NAME_REPLY reply{};
    Offer(run.options.on_images, doc, doc.images, reply);
}

void ReportResult(const RunSettings& run, const CDovDoc& doc) {
    if (run.options.on_doc_result == nullptr)
        return;
    // These need names of their own: the result only points into them, and they must live until
    // the callback returns.
    const Records codelines(doc.codelines);
    const Records images(doc.images);
    const Records barcodes(doc.barcodes);
    const QODOV_DOC_RESULT result{.version = 1,
                                  .codeline_count = codelines.count(),
                                  .codelines = codelines.data(),
                                  .image_count = images.count(),
                                  .images = images.data(),
                                  .barcode_count = barcodes.count(),
                                  .barcodes = barcodes.data(),
                                  .already_done = doc.alreadyDone};
    RequireConsent(run.options.on_doc_result(doc.index, doc.user, &result));
}

// No answer is checked here. QueueError has stored the code in doc.error before this runs.
void ReportError(const RunSettings& run, const CDovDoc& doc) {
    if (const auto callback = run.options.on_error)
        callback(doc.index, doc.user, doc.error);
}

void ReportEnded(const RunSettings& run, const CDovDoc& doc) {
    const QODOV_DOC_ENDED_INFO info{.version = 1, .fed = doc.fed, .error = doc.error};
    if (const auto callback = run.options.on_doc_ended)
        RequireConsent(callback(doc.index, doc.user, &info));
}

} // namespace dov::qo
