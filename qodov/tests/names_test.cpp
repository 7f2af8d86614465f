/*
 * Checks the lookups that turn numeric codes into message texts and identifier names, none of
 * which needs the library to be initialised or a machine to be open. One table drives the enum,
 * parameter and information queries through a shared function pointer type, and a last test pins
 * down the smallest buffer they accept.
 */
#include "fixture.h"

// C linkage keeps the name unmangled, so that a definition compiled as C can be linked here.
extern "C" const char* DescribeFromC();

namespace dov::test {
namespace {

TEST(Names, ErrorsHaveTheirFixedMessages) {
    EXPECT_STREQ(QoDov_GetErrorDesc(0), "No error");
    EXPECT_STREQ(QoDov_GetErrorDesc(0x4000b), "Machine failure: pocekt set error");
    EXPECT_STREQ(QoDov_GetErrorDesc(0x30002), "Unsupported machine model");
    // 0x5000e lies just past 0x5000d, the highest code used in the table below.
    for (const QODOV_ERROR unknown : {5, 0x5000e, -1})
        EXPECT_STREQ(QoDov_GetErrorDesc(unknown), "Unknown");
    EXPECT_STREQ(DescribeFromC(), "Bad value: invalid structure version");
}

TEST(Names, AnswerBeforeAnythingIsInitialised) {
    // A "-" means that the buffer must stay untouched. A refused value can still leave the name
    // filled in: enum 1 with value 9 yields "QODOV_MACHINE_MODEL" along with 0x5000d. A plain
    // number such as pocket 3 succeeds with an empty value name.
    const struct {
        decltype(&QoDov_GetEnumNames) query;
        int32_t id, value;
        const char *name, *valueName;
        QODOV_ERROR result = QD_ERR__OK;
    } cases[] = {
        {QoDov_GetEnumNames, 0, 0x4000b, "QODOV_ERROR",
         "QD_ERR__MACHINE_FAILURE__POCKET_SET_ERROR"},
        {QoDov_GetEnumNames, 0, -1, "QODOV_ERROR", "QD_ERR__UNKNOWN"},
        {QoDov_GetEnumNames, 9, 17, "QODOV_BARCODE_TYPE", "QD_BT__PDF417"},
        {QoDov_GetEnumNames, 13, 4, "QODOV_FRAME_ORIENTATION", "QD_FO__BOTTOM_TO_TOP"},
        {QoDov_GetEnumNames, 1, 9, "QODOV_MACHINE_MODEL", "-", 0x5000d},
        {QoDov_GetEnumNames, 14, 0, "-", "-", 0x5000c},
        {QoDov_GetParamNames, 1, 3, "QD_PAR__WORK_MODE", "QD_WM__STOP_BEFORE_SCANNER"},
        {QoDov_GetParamNames, 2190, 1, "QD_PAR__DESKEW_ENABLED", "TRUE"},
        {QoDov_GetParamNames, 210, 1, "QD_PAR__OCR_FONT", "QD_CF__CMC7"},
        {QoDov_GetParamNames, 330, 0, "QD_PAR__OCR1_FRAME_ORIENTATION", "QD_FO__UNKNOWN"},
        {QoDov_GetParamNames, 2500, 3, "QD_PAR__POCKET", ""},
        {QoDov_GetParamNames, 110, 3, "QD_PAR__MICR_FONT", "-", 0x5000a},
        {QoDov_GetParamNames, 2120, 0, "QD_PAR__IMAGE_TYPE", "-", 0x5000a},
        {QoDov_GetParamNames, 2300, 0, "QD_PAR__IMAGE_PATH", "-", 0x50009},
        {QoDov_GetParamNames, 2, 0, "-", "-", 0x50009},
        {QoDov_GetInfoNames, 2, 2, "QD_INF__SCAN_SIZE", "QD_SS__A4"},
        {QoDov_GetInfoNames, 3, 0, "QD_INF__SERIAL_NUMBER", "-", 0x50009},
        {QoDov_GetInfoNames, 5, 0, "-", "-", 0x50009},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << ", " << c.value);
        // The filler tells a buffer that was left alone from one that was set to an empty text.
        char name[64] = "-";
        char valueName[64] = "-";
        EXPECT_EQ(c.query(c.id, c.value, name, sizeof name, valueName, sizeof valueName), c.result);
        EXPECT_STREQ(name, c.name);
        EXPECT_STREQ(valueName, c.valueName);
        // Without buffers nothing is asked for, so even the ids and values refused above succeed.
        EXPECT_OK(c.query(c.id, c.value, nullptr, 0, nullptr, 0));
    }
}

TEST(Names, NeedRoomForTheTerminator) {
    // sizeof counts the terminator: the name has 14 characters and the array 15, so a stated size
    // of 14 is refused and 15 is enough.
    char name[sizeof "QD_PAR__POCKET"];
    EXPECT_EQ(QoDov_GetParamNames(QD_PAR__POCKET, 0, name, sizeof name - 1, nullptr, 0),
              QD_ERR__BAD_VALUE__ARRAY_TOO_SMALL);
    EXPECT_OK(QoDov_GetParamNames(QD_PAR__POCKET, 0, name, sizeof name, nullptr, 0));
}

} // namespace
} // namespace dov::test
