#include "support/files.h"

#include <gmock/gmock.h>

#include <optional>

namespace {

class ScratchFolderPerTest final : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo& /*test*/) override { folder_.emplace(); }
    void OnTestEnd(const testing::TestInfo& /*test*/) override { folder_.reset(); }

    std::optional<dov::test::ScratchFolder> folder_;
};

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleMock(&argc, argv);
    // On Windows, GoogleTest gives each thread that first reaches one of its per-thread values a
    // thread that waits for it to end. The main thread may reach one first as its last test ends;
    // its watcher is then still starting as the process exits, and 32-bit Wine crashes when it has
    // to end a thread in that state. A trace reaches those values before any test runs.
    { const testing::ScopedTrace startWatchingNow(__FILE__, __LINE__, ""); }
    testing::UnitTest::GetInstance()->listeners().Append(new ScratchFolderPerTest);
    return RUN_ALL_TESTS();
}
