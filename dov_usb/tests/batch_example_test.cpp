/*
 * Runs the dov_batch program as a whole with simulator settings passed in environment variables,
 * then judges it from outside by its success flag, its printed output and the files in the scans
 * folder. A test that needs another reader or a blocked file must arrange that before
 * ScanTwoCheques, because that helper starts the program.
 */
#include "dov_sim_paper.h"
#include "support/files.h"

#include <gmock/gmock.h>

namespace dov::test {
namespace {

ProgramResult ScanTwoCheques() {
    SetEnvironment("DOV_SIM_HOPPER", "2");
    SetEnvironment("DOV_SIM_RATE", "600");
    return RunProgram("dov_batch", "scans");
}

TEST(BatchExample, ScansTheHopperIntoANewFolder) {
    const ProgramResult result = ScanTwoCheques();
    EXPECT_TRUE(result.succeeded) << result.output;
    EXPECT_THAT(result.output, testing::HasSubstr("000002  E" + sim::SampleCodeline(2)));
    EXPECT_THAT(FileNamesIn("scans"),
                testing::ElementsAre("000001.txt", "000001f.jpg", "000001r.jpg", "000002.txt",
                                     "000002f.jpg", "000002r.jpg"));
    EXPECT_EQ(ReadText("scans/000001.txt"), "E" + sim::SampleCodeline(1));
}

TEST(BatchExample, ScansOnTheOlderGeneration) {
    SetEnvironment("DOV_SIM_READER", "DOV7200");
    const ProgramResult result = ScanTwoCheques();
    EXPECT_TRUE(result.succeeded) << result.output;
    EXPECT_THAT(FileNamesIn("scans"),
                testing::ElementsAre("000001.txt", "000001f.jpg", "000001r.jpg", "000002.txt",
                                     "000002f.jpg", "000002r.jpg"));
    for (int cheque = 1; cheque <= 2; ++cheque)
        EXPECT_EQ(ReadText("scans/00000" + std::to_string(cheque) + ".txt"),
                  "E" + sim::SampleCodeline(cheque));
    // FF D8 are the two bytes that open a JPEG stream, so an empty file or raw pixels under this
    // name would fail here.
    EXPECT_EQ(ReadText("scans/000002f.jpg").substr(0, 2), "\xFF\xD8");
}

TEST(BatchExample, SaysInWordsWhatWentWrong) {
    // A directory that already bears the name of the second cheque's rear image makes that one
    // file impossible to create.
    std::filesystem::create_directories("scans/000002r.jpg");
    const ProgramResult result = ScanTwoCheques();
    EXPECT_FALSE(result.succeeded);
    EXPECT_THAT(result.output, testing::HasSubstr("000002r.jpg: the file cannot be written"));
}

} // namespace
} // namespace dov::test
