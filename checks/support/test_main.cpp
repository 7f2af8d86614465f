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
    testing::UnitTest::GetInstance()->listeners().Append(new ScratchFolderPerTest);
    return RUN_ALL_TESTS();
}
