/*
 * Checks the machine's parameters from both ends: what the interface allows, stores and returns,
 * and which bytes reach the simulated reader's register blocks. The fixture's Allowed and Value
 * turn the differently typed queries into short texts, so that one table can cover numbers, sets
 * and strings. Each test opens its own machine first, since limits and defaults depend on the
 * model, and later steps in a test build on the values set by earlier ones.
 */
#include "fixture.h"

namespace dov::test {
namespace {

// Numbers by which the simulated reader's register blocks are addressed in registerBytes and
// setRegisterBytes.
constexpr uint8_t kGeneral = 0x80, kDecode = 0x81, kPrinter = 0x82, kImage = 0x83, kPocket = 0x84;

// Both helpers try every kind of query and ignore refusals. A parameter that answered two kinds
// would give two texts run together, which no expected value matches.
class Parameters : public Scanning {
protected:
    // "1,2,3" for a list, "0..100" for a range, "" for a text.
    std::string Allowed(QODOV_PARAMETER param) {
        // 20 places are enough for the longest list in the table below, which has 17 values.
        int32_t values[20];
        uint32_t count = 20;
        std::string text;
        // count goes in as the capacity and comes back as the number of values filled in.
        if (QoDov_GetAllowedParamVals(machine, param, values, &count) == QD_ERR__OK)
            text += Joined({values, count});
        if (QoDov_GetAllowedParamRange(machine, param, &values[0], &values[1]) == QD_ERR__OK)
            text += std::to_string(values[0]) + ".." + std::to_string(values[1]);
        return text;
    }

    // "1" for a number, "{1,2}" for a set, "'x'" for a text: whichever reads succeed.
    std::string Value(QODOV_PARAMETER param) {
        int32_t values[20];
        uint32_t count = 20;
        char chars[64];
        std::string text;
        // A set refuses the single read, so a lone font shows as "{3}" and not as "3{3}".
        if (QoDov_GetParam(machine, param, values) == QD_ERR__OK)
            text += std::to_string(values[0]);
        if (QoDov_GetParamVect(machine, param, values, &count) == QD_ERR__OK)
            text += "{" + Joined({values, count}) + "}";
        if (QoDov_GetParamStr(machine, param, chars, sizeof chars) == QD_ERR__OK)
            text += std::string("'") + chars + "'";
        return text;
    }

    // The comma goes in front of each value except the first, so an empty span gives an empty
    // text.
    static std::string Joined(std::span<const int32_t> values) {
        std::string text;
        for (const int32_t value : values)
            text += (text.empty() ? "" : ",") + std::to_string(value);
        return text;
    }
};

TEST_F(Parameters, AllSixtyStartAtTheirDefaults) {
    // The ids in a row share both their limits and their default. A lone "0" marks a switch that
    // this model cannot turn on, such as 2190, the deskew.
    const struct {
        Values ids;
        const char *allowed, *value;
    } rows[] = {
        {{1, 2110, 2130}, "1,2,3", "1"},
        {{100, 200, 2100, 2400, 2600}, "0,1", "0"},
        {{300, 400, 1100, 1200, 2190}, "0", "0"},
        {{2180}, "0,1", "1"},
        {{110}, "1,2", "{1}"},
        {{210}, "2,3,4,6", "{3}"},
        {{310, 410}, "1,2,3,4,5,6", "{3}"},
        {{1110, 1210}, "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17", "{2}"},
        {{320, 420, 1120, 1220}, "1,2,3,4", "4"},
        {{321, 421, 1121, 1122, 1221, 1222}, "0..2147483647", "0"},
        {{322, 422}, "0..2147483647", "3"},
        {{323, 423, 1123, 1124, 1223, 1224}, "0..500", "500"},
        {{324, 424}, "0..125", "15"},
        {{330}, "1,2,3,4", "1"},
        {{430}, "0,1,2,3,4", "1"},
        {{1125, 1225}, "0,1,2,3,4", "0"},
        {{1000, 2000, 2300, 2410, 3000}, "", "''"},
        {{1010, 2150}, "1,2", "1"},
        {{2120}, "1,2,3,4", "2"},
        {{2140}, "1,2,3", "2"},
        {{2160, 2161}, "-100..100", "0"},
        {{2170}, "0..100", "60"},
        {{2500}, "1..3", "1"},
        {{2610}, "1,2", "2"},
        {{3100}, "0..65535", "5000"},
        {{3200}, "0..65535", "0"},
    };
    Open({.model = "DOV7206"});
    size_t count = 0;
    for (const auto& row : rows)
        for (const QODOV_PARAMETER id : row.ids) {
            EXPECT_EQ(Allowed(id), row.allowed) << id;
            EXPECT_EQ(Value(id), row.value) << id;
            ++count;
        }
    // Without this count, an id dropped from the rows would go unnoticed.
    EXPECT_EQ(count, 60U);
}

TEST_F(Parameters, EachModelAllowsWhatItHas) {
    // Work mode | OCR | frames | printer | double feed | deskew | orientation
    const std::pair<const char*, const char*> models[] = {
        {"DOV5205", "1|0|0,1|0,1|0|0|1,2|"},         {"DOV5205AF", "1|0|0,1|0,1|0,1|0|1,2|"},
        {"DOV6205AF", "1,2|0,1|0,1|0,1|0,1|0|1,2|"}, {"DOV7205", "1,2|0,1|0|0,1|0,1|0|1,2|"},
        {"DOV7206", "1,2,3|0,1|0|0,1|0,1|0|1,2|"},   {"DOV7210", "1,2|0,1|0|0,1|0,1|0|1,2|"},
        {"DOV7211", "1,2,3|0,1|0|0,1|0,1|0|1,2|"},   {"DOV8210", "1|0|0,1|0|0,1|0,1|1,2,3|"},
    };
    // Each answer is followed by "|", in the order of the inner list. For DOV7206 that gives three
    // work modes, OCR on offer, no second barcode frame, a printer, double feed detection, no
    // deskew and two orientations.
    for (const auto& [model, expected] : models) {
        Open({.model = model, .generation = 3});
        std::string allowed;
        for (const auto param : {QD_PAR__WORK_MODE, QD_PAR__OCR_ENABLED, QD_PAR__BARCODE2_ENABLED,
                                 QD_PAR__PRINTER_ENABLED, QD_PAR__DOUBLE_FEED_ENABLED,
                                 QD_PAR__DESKEW_ENABLED, QD_PAR__SCAN_ORIENTATION})
            allowed += Allowed(param) + "|";
        EXPECT_EQ(allowed, expected) << model;
    }
    // The machine is still the last one opened, DOV8210, the only model here with a third
    // orientation, which is also its default.
    EXPECT_EQ(Get(QD_PAR__SCAN_ORIENTATION), QD_SO__AUTO);
}

TEST_F(Parameters, ARefusalChangesNothing) {
    Open();
    constexpr QODOV_ERROR badValue = QD_ERR__BAD_VALUE__INVALID_PARAMETER_VALUE;
    constexpr QODOV_ERROR badId = QD_ERR__BAD_VALUE__INVALID_PARAMETER_ID;
    // The first two fonts are a valid set with a duplicate, which is kept as given; the third is
    // not allowed for OCR and spoils the set when all three are passed.
    int32_t fonts[] = {QD_CF__OCRB, QD_CF__OCRB, QD_CF__CMC7};
    Set({{QD_PAR__JPEG_QUALITY, 100}});
    EXPECT_OK(QoDov_SetParamVect(machine, QD_PAR__OCR_FONT, fonts, 2));

    // 101 and -1 are the nearest values outside 0..100.
    EXPECT_EQ(QoDov_SetParam(machine, QD_PAR__JPEG_QUALITY, 101), badValue);
    EXPECT_EQ(QoDov_SetParam(machine, QD_PAR__JPEG_QUALITY, -1), badValue);
    // Access of the wrong kind counts as a bad id, not a bad value: a text for a number here, a
    // single number for a set further down.
    EXPECT_EQ(QoDov_SetParamStr(machine, QD_PAR__JPEG_QUALITY, "5"), badId);
    EXPECT_EQ(QoDov_SetParamVect(machine, QD_PAR__OCR_FONT, fonts, 3), badValue);
    // An empty set is reported as an array that is too small.
    EXPECT_EQ(QoDov_SetParamVect(machine, QD_PAR__OCR_FONT, fonts, 0),
              QD_ERR__BAD_VALUE__ARRAY_TOO_SMALL);
    EXPECT_EQ(QoDov_SetParam(machine, QD_PAR__OCR_FONT, QD_CF__OCRA), badId);
    EXPECT_EQ(QoDov_SetParam(machine, 2, 0), badId);
    // The values set before the refusals must still stand, with nothing of the refused vector
    // stored.
    EXPECT_EQ(Value(QD_PAR__JPEG_QUALITY), "100");
    EXPECT_EQ(Value(QD_PAR__OCR_FONT), "{4,4}");

    // The set holds two fonts, so one place is too few. The count is left at 1 and does not report
    // the size needed.
    uint32_t capacity = 1;
    EXPECT_EQ(QoDov_GetParamVect(machine, QD_PAR__OCR_FONT, &fonts[2], &capacity),
              QD_ERR__BAD_VALUE__ARRAY_TOO_SMALL);
    EXPECT_EQ(capacity, 1U);
}

TEST_F(Parameters, ReachTheirRegisterBytesAndComeBackFromThem) {
    Open({.model = "DOV7206"});
    // The fonts are chosen while both decoders are still off; their bytes are checked once the
    // steps switch them on.
    SetAll(QD_PAR__MICR_FONT, {QD_CF__CMC7, QD_CF__E13B});
    SetAll(QD_PAR__OCR_FONT, {QD_CF__OCRA, QD_CF__OCRB});
    // The steps build on one another, because some bytes combine two parameters. Byte 3 of the
    // general block stays 0 when the mode is set to warn, becomes 5 once detection is enabled and
    // 6 when the mode changes to stop. Numbers wider than a byte go high byte first, so 0x1234
    // puts 0x12 into byte 10, and negative ones wrap: -100 is sent as 256 - 100 = 156.
    const struct {
        QODOV_PARAMETER param;
        int32_t value;
        uint8_t block, byte, wire;
    } steps[] = {
        {QD_PAR__WORK_MODE, QD_WM__STOP_BEFORE_PRINTER, kGeneral, 1, 4},
        {QD_PAR__WORK_MODE, QD_WM__STOP_BEFORE_SCANNER, kGeneral, 1, 6},
        {QD_PAR__DOUBLE_FEED_MODE, QD_DFM__WARN, kGeneral, 3, 0},
        {QD_PAR__DOUBLE_FEED_ENABLED, 1, kGeneral, 3, 5},
        {QD_PAR__DOUBLE_FEED_MODE, QD_DFM__STOP, kGeneral, 3, 6},
        {QD_PAR__TRANSPORT_START_DELAY, 0x1234, kGeneral, 10, 0x12},
        {QD_PAR__MICR_ENABLED, 1, kDecode, 4, 3},
        {QD_PAR__OCR_ENABLED, 1, kDecode, 8, 3},
        {QD_PAR__IMAGE_TYPE, QD_IT__RGB_24BPP, kImage, 0, 0},
        {QD_PAR__IMAGE_ENABLED, 1, kImage, 0, 2},
        {QD_PAR__IMAGE_TYPE, QD_IT__GRAYSCALE_8BPP_RED_DROP, kImage, 0, 3},
        {QD_PAR__IMAGE_RESOLUTION, QD_IR__100_DPI, kImage, 2, 4},
        {QD_PAR__AUTOCROP_ENABLED, 0, kImage, 8, 2},
        {QD_PAR__IMAGE_BRIGHTNESS, -100, kImage, 12, 156},
        {QD_PAR__IMAGE_CONTRAST, 30, kImage, 14, 30},
        {QD_PAR__PRINTER_ENABLED, 1, kPrinter, 12, 1},
        {QD_PAR__POCKET, 3, kPocket, 0, 3},
    };
    // Keeps only the newest value of a parameter that is set more than once, as that is the one to
    // be read back.
    std::map<QODOV_PARAMETER, int32_t> last;
    for (const auto& step : steps) {
        Set({{step.param, step.value}});
        EXPECT_EQ(reader.registerBytes(step.block)[step.byte], step.wire) << step.param;
        last[step.param] = step.value;
    }
    // No write has disturbed its neighbours in the block.
    for (const auto& [param, value] : last)
        EXPECT_EQ(Get(param), value) << param;

    // The bytes are changed on the reader's side, so the new mode can only be seen if reading asks
    // the reader and does not return a remembered value.
    reader.setRegisterBytes(kGeneral, {1, 4});
    EXPECT_EQ(Get(QD_PAR__WORK_MODE), QD_WM__STOP_BEFORE_PRINTER);
    // No work mode has the wire value 3, so the read fails and Value gives an empty text.
    reader.setRegisterBytes(kGeneral, {1, 3});
    EXPECT_EQ(Value(QD_PAR__WORK_MODE), "");
}

TEST_F(Parameters, CropAndToneStayOnAHostThatComputesTheImages) {
    Open({.model = "DOV8210"});
    // 2 in the low bits is what switching autocrop off writes in the test above. The reader is
    // told not to crop, yet the parameter still reads 1 because the host does it.
    EXPECT_EQ(reader.registerBytes(kImage)[8] & 3, 2);
    // Drops the traffic from opening, so that the list checked at the end covers only the one
    // write and the two reads.
    reader.forgetExchanges();
    Set({{QD_PAR__IMAGE_BRIGHTNESS, -100}});
    EXPECT_EQ(Get(QD_PAR__IMAGE_BRIGHTNESS), -100);
    EXPECT_EQ(Get(QD_PAR__AUTOCROP_ENABLED), 1);
    EXPECT_TRUE(reader.exchanges().empty());
}

} // namespace
} // namespace dov::test
