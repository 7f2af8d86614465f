/*
 * Drives the library through its exported calls and judges it by the text of its journal. Lines
 * are appended, so the exact expectations need a directory without an earlier iqa.ini.log.
 */
#include <gsrms.h>
#include <support/files.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

namespace {

TEST(Journal, RecordsEventsAndImages) {
    ASSERT_NE(RMSInit(0, "iqa.ini", 0), 0);
    EXPECT_NE(RMSLogExt(4, 5, 8210, 0, "", "1234567", 0, 0), 0);
    // The pixels must follow the header directly. Their mean is (3 * 0 + 3 * 100) / 6 = 50; the
    // null front adds no line.
    struct {
        RMS_IMAGE head{2, 1, 24};
        uint8_t pixels[6]{0, 0, 0, 100, 100, 100};
    } rear;
    EXPECT_NE(RMSIqaMem(nullptr, &rear), 0);

    EXPECT_EQ(dov::test::ReadText("iqa.ini.log"),
              "init\nevent 4 5 8210 0 [] [1234567]\nimage rear 2 1 24 mean=50\n");
}

TEST(Journal, DoesNotStartWhereItCannotWrite) {
    EXPECT_EQ(RMSInit(0, "no/such/folder/iqa.ini", 0), 0);
}

TEST(Journal, LosesNoLineToAnotherThread) {
    ASSERT_NE(RMSInit(0, "iqa.ini", 0), 0);
    const auto report = [] {
        for (int i = 0; i < 50; ++i)
            RMSLog(128, 128, 8, 1);
    };
    std::thread other(report);
    report();
    other.join();

    const std::string journal = dov::test::ReadText("iqa.ini.log");
    // One init line and 2 * 50 events.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), '\n'), 101);
}

} // namespace
