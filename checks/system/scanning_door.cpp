// QoDov_Run, as a program would call it: a document counts as good once its result has come.
#include "doors.h"

#include "platform/paths.h"
#include "qodov.h"

#include <map>
#include <mutex>
#include <span>

namespace dov::faults {
namespace {

std::string Gave(const char* call, QODOV_ERROR result) {
    return std::string(call) + " gave " + std::to_string(result);
}

// Filled by OnResult through the `user` pointer and emptied into the batch after QoDov_Run
// returns. That final read takes no lock, so it relies on no callback running by then. The map
// keeps documents in ascending index order, the order in which the fault case demands them.
struct Results {
    std::mutex mutex;
    std::map<uint32_t, Document> documents;
};

// Builds the whole document from copies of the result's strings before taking the lock, so nothing
// kept points into `result` and the lock covers just the map.
QODOV_BOOL QODOV_CALLBACK OnResult(uint32_t index, void* user, const QODOV_DOC_RESULT* result) {
    Document document{static_cast<int>(index)};
    for (const QODOV_CODELINE& codeline : std::span(result->codelines, result->codeline_count)) {
        document.codelines.emplace_back(codeline.text);
        // An empty name adds no file, but the codeline's text is still recorded and is enough for
        // the fault case.
        if (*codeline.file_name != '\0')
            document.files.push_back(
                {platform::PathFromNarrow(codeline.file_name), Holds::CodelineLine});
    }
    for (const QODOV_IMAGE& image : std::span(result->images, result->image_count)) {
        if (*image.file_name != '\0')
            document.files.push_back({platform::PathFromNarrow(image.file_name),
                                      image.source == QD_IS__REAR ? Holds::Rear : Holds::Front});
    }
    auto& results = *static_cast<Results*>(user);
    const std::lock_guard lock(results.mutex);
    // A second result for an index replaces the first: results for 11, 11 and 12 leave two
    // documents, which a count of 3 done then exposes.
    results.documents[index] = std::move(document);
    return 1;
}

QODOV_ERROR SetUp(QODOV_HINST machine, const std::string& folder, DoubleFeed doubleFeed) {
    const int32_t font = QD_CF__E13B;
    // The braced list is evaluated in full, in order, before the loop starts, so a refused
    // parameter does not stop the later calls; the first error is the one returned.
    for (const QODOV_ERROR result :
         {QoDov_SetParamVect(machine, QD_PAR__MICR_FONT, &font, 1),
          QoDov_SetParam(machine, QD_PAR__DOUBLE_FEED_ENABLED, 1),
          QoDov_SetParam(machine, QD_PAR__DOUBLE_FEED_MODE,
                         doubleFeed == DoubleFeed::Stop ? QD_DFM__STOP : QD_DFM__WARN),
          QoDov_SetParam(machine, QD_PAR__MICR_ENABLED, 1),
          QoDov_SetParam(machine, QD_PAR__IMAGE_ENABLED, 1),
          QoDov_SetParam(machine, QD_PAR__IMAGE_FORMAT, QD_IF__BMP),
          QoDov_SetParamStr(machine, QD_PAR__CODELINE_PATH, folder.c_str()),
          QoDov_SetParamStr(machine, QD_PAR__IMAGE_PATH, folder.c_str())}) {
        if (result != QD_ERR__OK)
            return result;
    }
    return QD_ERR__OK;
}

} // namespace

Batch ScanScanningApi(const std::filesystem::path& folder, int first, DoubleFeed doubleFeed,
                      CallClock& clock) {
    Batch batch;
    if (const QODOV_ERROR started = QoDov_Init(nullptr); started != QD_ERR__OK) {
        batch.outcome = Gave("QoDov_Init", started);
        return batch;
    }
    // Stays null unless QoDov_Open sets it. The close below tests this handle and not the open's
    // result, so it also covers a failed SetUp.
    QODOV_HINST machine = nullptr;
    const QODOV_ERROR opened =
        clock("QoDov_Open", [&] { return QoDov_Open(&machine, QD_MI__USB, nullptr); });
    if (opened != QD_ERR__OK) {
        batch.outcome = Gave("QoDov_Open", opened);
    } else if (const QODOV_ERROR set = SetUp(machine, platform::NarrowFromPath(folder), doubleFeed);
               set != QD_ERR__OK) {
        batch.outcome = Gave("QoDov_SetParam", set);
    } else {
        Results results;
        // Numbering is to start at `first`, because the fault case matches each document to its
        // sample sheet by number: 11 to 13 for a first of 11.
        const QODOV_RUN_OPTS options{.version = 2,
                                     .first_index = static_cast<uint32_t>(first),
                                     .use_first_index = 1,
                                     .on_doc_result = OnResult,
                                     .user = &results};
        uint32_t done = 0;
        const QODOV_ERROR result =
            clock("QoDov_Run", [&] { return QoDov_Run(machine, kBatchSize, &done, &options); });
        batch.outcome = Gave("QoDov_Run", result);
        batch.succeeded = result == QD_ERR__OK;
        for (auto& [index, document] : results.documents)
            batch.good.push_back(std::move(document));
        // Compared even when the run failed: 2 done and 2 reported is consistent, though the batch
        // did not succeed.
        if (done != batch.good.size())
            batch.broken = "it counted " + std::to_string(done) + " documents done, and reported " +
                           std::to_string(batch.good.size());
    }
    if (machine != nullptr) {
        // A failed close is added to the outcome but leaves `succeeded` as the run set it.
        if (const QODOV_ERROR closed = clock("QoDov_Close", [&] { return QoDov_Close(machine); });
            closed != QD_ERR__OK)
            batch.outcome += ", " + Gave("QoDov_Close", closed);
    }
    QoDov_Deinit();
    return batch;
}

} // namespace dov::faults
