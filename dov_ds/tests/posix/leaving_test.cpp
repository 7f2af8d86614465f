// What only Linux has: no dialog, and threads that outlive the start of an exit or an unloading.
#include <cstdlib>

#include "source_fixture.h"

namespace dov::test {
namespace {

TEST_F(OpenSource, HasNoDialogOnLinux) {
    EXPECT_EQ(app.Enable(/*showDialog=*/true), Failure(TWCC_OPERATIONERROR));
    EXPECT_EQ(app.Close(), kSuccess);
}

TEST_F(ReaderTest, AnApplicationMayExitInTheMiddleOfABatch) {
    reader.loadSamples(50);
    const auto scanAndExit = [] {
        TwainApplication app;
        Require(app.Open());
        Require(app.Enable());
        std::exit(0);
    };
    EXPECT_EXIT(scanAndExit(), testing::ExitedWithCode(0), "^$");
}

TEST_F(ReaderTest, ASourceThatIsUnloadedWhileOpenClosesItsReader) {
    {
        TwainApplication app;
        TW_IDENTITY source{};
        Require(app.Call(DG_CONTROL, DAT_IDENTITY, MSG_OPENDS, &source));
        ASSERT_NE(reader.openHandles(), 0);
    }
    EXPECT_EQ(reader.openHandles(), 0);
    EXPECT_FALSE(platform::Module::FindLoaded("dov_ds.ds"));
}

} // namespace
} // namespace dov::test
