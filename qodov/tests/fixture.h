#pragma once

#include "dov_sim.h"
#include "qodov.h"
#include "support/files.h"

#include <gmock/gmock.h>

#include <functional>
#include <map>
#include <mutex>

#define EXPECT_OK(call) EXPECT_EQ(call, QD_ERR__OK)
#define ASSERT_OK(call) ASSERT_EQ(call, QD_ERR__OK)

namespace dov::test {

using Values = std::vector<int32_t>;
using Errors = std::vector<std::pair<QODOV_ERROR, uint32_t>>;

struct SeenText {
    int32_t source = 0;
    int32_t kind = 0;
    std::string text;
    bool operator==(const SeenText&) const = default;
};
std::ostream& operator<<(std::ostream& out, const SeenText& seen);

struct SeenImage {
    QODOV_IMAGE record{}; // its pointers are stale
    sim::Image picture;
};

// What the callbacks were told of one document.
struct SeenDocument {
    std::string calls;
    std::vector<SeenText> codelines;
    std::vector<SeenText> barcodes;
    std::vector<SeenImage> images;
    std::vector<std::string> files; // as the result names them
    bool alreadyDone = false;
    QODOV_DOC_ENDED_INFO ended{};
};

// One QoDov_Run with every callback set.
struct Batch {
    // Each callback answers with this, after it has recorded its arguments.
    std::function<bool(const std::string& call, uint32_t index)> answer;
    std::function<void(const QODOV_CODELINE* codelines, QODOV_CODELINE_REPLY& reply)> onCodelines;
    std::function<void(QODOV_NAME_REPLY& reply)> onImages;
    std::optional<uint32_t> firstIndex;

    QODOV_ERROR Run(QODOV_HINST machine, uint32_t count = 0);
    [[nodiscard]] std::vector<uint32_t> indices() const;

    uint32_t done = 0;
    std::optional<uint32_t> doneAtRunEnd;
    std::map<uint32_t, SeenDocument> documents;
    Errors errors; // the queue after the run
};

// The library is initialised. Whatever machine is open at the end must close cleanly.
class Scanning : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Closes the machine before it, if any.
    void Open(const sim::Config& config = {});
    // The same, set up to scan both sides with the E13B codeline, and to wait long on a busy host.
    void OpenForCheques(const sim::Config& config = {});
    void Close();

    void Set(std::initializer_list<std::pair<QODOV_PARAMETER, int32_t>> settings);
    void SetAll(QODOV_PARAMETER param, const Values& values);
    void WriteFilesInto(const std::string& folder);
    int32_t Get(QODOV_PARAMETER param);

    sim::Reader reader{nullptr};
    QODOV_HINST machine = nullptr;
};

// For a reader that computes its images and for one that leaves them to the host.
class OnBothKinds : public Scanning, public testing::WithParamInterface<const char*> {};

inline sim::PageIdentity Front(int number) {
    return {number, sim::Side::Front};
}
inline sim::PageIdentity Rear(int number) {
    return {number, sim::Side::Rear};
}

// The document has the codeline and both sides of this sample, the right way up.
void ExpectSample(const SeenDocument& document, int number);

} // namespace dov::test
