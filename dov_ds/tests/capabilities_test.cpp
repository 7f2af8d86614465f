/*
 * Negotiates capabilities with an open source through the application's side of TWAIN, and
 * compares each answer with its exact container, type and numbers. The tests go from what is
 * offered, through values stored, adjusted or refused, to capabilities that depend on others. A
 * test usually sets a value and then reads it back, because the return code alone does not show
 * what was kept. Cases in one table run in order on the same source without a reset between them,
 * so an earlier row's value is still in force when a later one is tried.
 */
#include "source_fixture.h"

#include <cstring>

namespace dov::test {
namespace {

using testing::DoubleNear;

// The smallest step of a TW_FIX32, whose fraction has 16 bits.
constexpr double kStep = 1.0 / 65536;
// 21 cm in inches, rounded to a step: 21 / 2.54 = 8.267717, and 0.267717 * 65536 is about 17545.
// The height is 29.7 cm in the same way. Exact comparisons below rely on this rounding.
constexpr double kA4Width = 8 + 17545 * kStep;
constexpr double kA4Height = 11 + 45411 * kStep;
constexpr Outcome kRefused = Failure(TWCC_BADVALUE);

// An A4 reader leaves the table as it is.
class Capabilities : public OpenSource {
protected:
    Capabilities() : OpenSource({.model = "DOV8210"}) {}
};

// Walks the source's own list, so a capability added to it is tested at once, but the count and
// the read-only list must then be brought up to date.
TEST_F(Capabilities, EverySupportedOneAnswersAndKeepsToItsMask) {
    const std::vector<double> ids = app.Get(CAP_SUPPORTEDCAPS).numbers;
    ASSERT_EQ(ids.size(), 58U);
    std::vector<int> readOnly;
    for (const double number : ids) {
        const auto id = static_cast<TW_UINT16>(number);
        SCOPED_TRACE(id);
        const CapValue current = app.Get(id, MSG_GETCURRENT);
        EXPECT_EQ(app.Get(id).type, current.type);
        // The mask adds up get 1, set 2, get default 4, get current 8 and reset 16. 31 is all of
        // them; 13 is the three that only read.
        if (app.Get(id, MSG_QUERYSUPPORT) == One(TWTY_INT32, 31)) {
            EXPECT_EQ(app.Set(id, current), kSuccess);
            // Only the current value was set again, so a reset must return that same value: the
            // source starts with its defaults.
            EXPECT_EQ(app.Get(id, MSG_RESET), current);
        } else {
            readOnly.push_back(id);
            EXPECT_EQ(app.Get(id, MSG_QUERYSUPPORT), One(TWTY_INT32, 13));
            EXPECT_EQ(app.Set(id, current), Failure(TWCC_CAPBADOPERATION));
            EXPECT_EQ(app.Ask(id, MSG_RESET), Failure(TWCC_CAPBADOPERATION));
        }
    }
    // Compared in the order in which the source lists them, not as a set.
    EXPECT_THAT(readOnly,
                ElementsAre(CAP_DEVICEONLINE, CAP_DUPLEX, CAP_FEEDERLOADED, CAP_PAPERDETECTABLE,
                            CAP_SUPPORTEDCAPS, CAP_UICONTROLLABLE, CCAP_MAGNETIC_CODELINE_SUPPORTED,
                            CCAP_OPTICAL_CODELINE_SUPPORTED, ICAP_MINIMUMHEIGHT, ICAP_MINIMUMWIDTH,
                            ICAP_PHYSICALHEIGHT, ICAP_PHYSICALWIDTH));

    // The support query succeeds with an empty mask for a capability that the source lacks,
    // whereas getting or setting it fails.
    EXPECT_EQ(app.Get(ICAP_BARCODETIMEOUT, MSG_QUERYSUPPORT), One(TWTY_INT32, 0));
    EXPECT_EQ(app.Ask(ICAP_BARCODETIMEOUT, MSG_GET), Failure(TWCC_CAPUNSUPPORTED));
    EXPECT_EQ(app.Set(0x9001, One(TWTY_UINT16, 1)), Failure(TWCC_CAPUNSUPPORTED));
}

TEST_F(Capabilities, EachFamilyAnswersInItsOwnContainer) {
    // The last two numbers of a List are indexes, of the current and of the default item, not
    // values. ICAP_XFERMECH with 2, 2 therefore stands on TWSX_FILE, the third entry, as the row
    // for its default confirms.
    const struct {
        TW_UINT16 id;
        TW_UINT16 msg;
        CapValue answer;
    } cases[] = {
        {ICAP_XFERMECH, MSG_GET, List(TWTY_UINT16, {TWSX_NATIVE, TWSX_MEMORY, TWSX_FILE}, 2, 2)},
        {ICAP_XFERMECH, MSG_GETDEFAULT, One(TWTY_UINT16, TWSX_FILE)},
        {CCAP_OUTPUTTRAY, MSG_GET, List(TWTY_INT16, {0, 1}, 1, 1)},
        {ICAP_XRESOLUTION, MSG_GET, List(TWTY_FIX32, {100, 200, 300}, 2, 2)},
        {CAP_AUTOFEED, MSG_GET, One(TWTY_BOOL, 1)},
        {CAP_INDICATORS, MSG_GET, One(TWTY_BOOL, 0)},
        {CAP_XFERCOUNT, MSG_GET, One(TWTY_INT16, -1)},
        {CAP_PRINTERSTRING, MSG_GET, Text("")},
        {ICAP_FRAMES, MSG_GET, Frame({0, 0, kA4Width, kA4Height})},
        {ICAP_MINIMUMHEIGHT, MSG_GET, One(TWTY_FIX32, 2 + 60505 * kStep)},
        {ICAP_MINIMUMWIDTH, MSG_GET, One(TWTY_FIX32, 2 + 4386 * kStep)},
        {CAP_EXTENDEDCAPS, MSG_GET, Array(TWTY_UINT16, {CAP_CLEARPAGE, CAP_FEEDPAGE})},
        {CAP_EXTENDEDCAPS, MSG_GETCURRENT, Array(TWTY_UINT16, {})},
        {CCAP_ENABLE_OPTICAL_CODELINE, MSG_GETDEFAULT, One(TWTY_INT16, -1)},
        {CCAP_FRAME_OPTICAL_CODELINE, MSG_GET, Array(TWTY_FRAME, {0, 0, 0, 0})},
    };
    for (const auto& test : cases)
        EXPECT_EQ(app.Get(test.id, test.msg), test.answer) << test.id;
    EXPECT_EQ(app.Ask(CAP_SUPPORTEDCAPS, MSG_GETDEFAULT), Failure(TWCC_OPERATIONERROR));
}

TEST_F(Capabilities, AValueIsStoredOrAdjusted) {
    // Members are initialised in order, so stored can default to asked: a row of two entries
    // claims success with the value kept as it is. JPEG quality names are stored as numbers, and
    // CAP_FEEDPAGE reads back 0. For resolutions the nearest entry wins: 240 is 40 from 200 but 60
    // from 300, and 250, equally far from both, takes the later entry, 300. Unsupported device
    // events are dropped from the array, which counts as an adjustment.
    const struct {
        TW_UINT16 id;
        CapValue asked;
        Outcome outcome = kSuccess;
        CapValue stored = asked;
    } cases[] = {
        {ICAP_THRESHOLD, One(TWTY_FIX32, 255)},
        {ICAP_BRIGHTNESS, One(TWTY_FIX32, -999.5)},
        {CAP_ENDORSER, One(TWTY_UINT32, 4294967295)},
        {CAP_PRINTERSTRING, Text(std::string(255, 'x'))},
        {CAP_PRINTERSTRING, Text("\xAD")},
        {ICAP_FRAMES, Frame({0, 0, 0, 0})},
        {ICAP_JPEGQUALITY, One(TWTY_INT16, TWJQ_LOW), kSuccess, One(TWTY_INT16, 30)},
        {ICAP_JPEGQUALITY, One(TWTY_INT16, TWJQ_HIGH), kSuccess, One(TWTY_INT16, 90)},
        {CAP_FEEDPAGE, One(TWTY_BOOL, 1), kSuccess, One(TWTY_BOOL, 0)},
        {ICAP_XRESOLUTION, One(TWTY_FIX32, 240), kAdjusted, One(TWTY_FIX32, 200)},
        {ICAP_XRESOLUTION, One(TWTY_FIX32, 250), kAdjusted, One(TWTY_FIX32, 300)},
        {ICAP_XRESOLUTION, One(TWTY_FIX32, -32768), kAdjusted, One(TWTY_FIX32, 100)},
        {ICAP_XRESOLUTION, One(TWTY_FIX32, 200)},
        {CAP_DEVICEEVENT,
         Array(TWTY_UINT16,
               {TWDE_PAPERJAM, TWDE_CHECKBATTERY, TWDE_LAMPFAILURE, TWDE_DEVICEOFFLINE}),
         kAdjusted, Array(TWTY_UINT16, {TWDE_PAPERJAM, TWDE_DEVICEOFFLINE})},
        {CAP_DEVICEEVENT, Array(TWTY_UINT16, {})},
        {CCAP_ENABLE_OPTICAL_CODELINE, One(TWTY_INT16, CTW_OCRB), kSuccess,
         Array(TWTY_INT16, {CTW_OCRB})},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(app.Set(test.id, test.asked), test.outcome) << test.asked;
        EXPECT_EQ(app.Get(test.id, MSG_GETCURRENT), test.stored) << test.asked;
    }
}

TEST_F(Capabilities, WhatIsRefusedChangesNothing) {
    // Several rows stand just past a limit that the table above accepts: a threshold one step over
    // 255, a string of 256 characters, \xAD followed by another character. Others have the wrong
    // type or container, an empty list, or a current index outside the list, such as index 1 in a
    // list of one.
    const std::pair<TW_UINT16, CapValue> cases[] = {
        {ICAP_THRESHOLD, One(TWTY_FIX32, 255 + kStep)},
        {ICAP_THRESHOLD, One(TWTY_UINT16, 100)},
        {ICAP_THRESHOLD, Array(TWTY_FIX32, {100})},
        {ICAP_JPEGQUALITY, One(TWTY_INT16, -4)},
        {CCAP_ENABLE_MAGNETIC_CODELINE, One(TWTY_INT16, CTW_OCRA)},
        {ICAP_FRAMES, Frame({0, 0, kA4Width + kStep, kA4Height})},
        {CAP_PRINTERSTRING, Text("\xAD!")},
        {CAP_PRINTERSTRING, Text(std::string(256, 'x'))},
        {CAP_FEEDERENABLED, One(TWTY_BOOL, 0)},
        {ICAP_PIXELTYPE, One(TWTY_UINT16, 3)},
        {ICAP_PIXELTYPE, List(TWTY_UINT16, {TWPT_RGB, 3, TWPT_BW}, 0)},
        {ICAP_PIXELTYPE, List(TWTY_UINT16, {TWPT_RGB}, 1)},
        {ICAP_PIXELTYPE, List(TWTY_UINT16, {}, TWON_DONTCARE32)},
        {ICAP_PIXELTYPE, List(TWTY_UINT16, {TWPT_RGB, TWPT_BW}, TWON_DONTCARE32)},
        {ICAP_PIXELTYPE, {TWON_RANGE, TWTY_UINT16, {0, 2, 1}}},
        {ICAP_COMPRESSION, List(TWTY_UINT16, {TWCP_NONE}, 0)},
        {CCAP_ENABLE_OPTICAL_CODELINE, Array(TWTY_INT16, {CTW_OCRA, CTW_CMC7})},
    };
    for (const auto& [id, value] : cases) {
        // Read with MSG_GET, so that for a list the choices and both indexes are compared and not
        // just the current value.
        const CapValue before = app.Get(id);
        EXPECT_EQ(app.Set(id, value), kRefused) << id << ": " << value;
        EXPECT_EQ(app.Get(id), before) << id << ": " << value;
    }
    // A missing container is reported as a failed operation, not as a bad value.
    TW_CAPABILITY noContainer{ICAP_PIXELTYPE, TWON_ONEVALUE, nullptr};
    EXPECT_EQ(app.Call(DG_CONTROL, DAT_CAPABILITY, MSG_SET, &noContainer),
              Failure(TWCC_OPERATIONERROR));

    // A list that claims more items than its block holds: one frame, and a count of a billion.
    const CapValue before = app.Get(CCAP_FRAME_OPTICAL_CODELINE);
    const platform::GlobalBlock block(
        platform::AllocateGlobal(offsetof(TW_ARRAY, ItemList) + sizeof(TW_FRAME)));
    auto* const list = static_cast<TW_ARRAY*>(block.get());
    list->ItemType = TWTY_FRAME;
    // At 16 bytes a frame this claims 2^34 bytes, which becomes 0 in 32-bit arithmetic. The check
    // against the block's size must not be fooled by that.
    list->NumItems = 1 << 30;
    const TW_FRAME frame{.Left = {1, 0}};
    std::memcpy(list->ItemList, &frame, sizeof frame);
    TW_CAPABILITY overlong{CCAP_FRAME_OPTICAL_CODELINE, TWON_ARRAY, block.get()};
    EXPECT_EQ(app.Call(DG_CONTROL, DAT_CAPABILITY, MSG_SET, &overlong), Failure(TWCC_BADVALUE));
    // The same block with a true count is accepted, so it was the count that was refused before.
    list->NumItems = 1;
    EXPECT_EQ(app.Call(DG_CONTROL, DAT_CAPABILITY, MSG_SET, &overlong), kSuccess);
    EXPECT_NE(app.Get(CCAP_FRAME_OPTICAL_CODELINE), before);

    // A string in a block of the size of a TW_ONEVALUE, whose Item has room for four characters.
    Require(app.Set(CAP_PRINTERSTRING, Text("Paid")));
    const platform::GlobalBlock shortBlock(platform::AllocateGlobal(sizeof(TW_ONEVALUE)));
    static_cast<TW_ONEVALUE*>(shortBlock.get())->ItemType = TWTY_STR255;
    TW_CAPABILITY shortString{CAP_PRINTERSTRING, TWON_ONEVALUE, shortBlock.get()};
    EXPECT_EQ(app.Call(DG_CONTROL, DAT_CAPABILITY, MSG_SET, &shortString), kRefused);
    // Text stored beforehand shows that the refusal neither cleared nor replaced it.
    EXPECT_EQ(app.Get(CAP_PRINTERSTRING), Text("Paid"));
}

TEST_F(Capabilities, ANarrowedListKeepsItsDefaultUntilItIsReset) {
    // The zero is the index of the new current item. The default stays TWSX_FILE, now at index 1,
    // and a reset brings back all three entries as well as the default.
    ASSERT_EQ(app.Set(ICAP_XFERMECH, List(TWTY_UINT16, {TWSX_NATIVE, TWSX_FILE}, 0)), kSuccess);
    EXPECT_EQ(app.Get(ICAP_XFERMECH), List(TWTY_UINT16, {TWSX_NATIVE, TWSX_FILE}, 0, 1));
    EXPECT_EQ(app.Set(ICAP_XFERMECH, One(TWTY_UINT16, TWSX_MEMORY)), kRefused);
    EXPECT_EQ(app.Get(ICAP_XFERMECH, MSG_RESET), One(TWTY_UINT16, TWSX_FILE));
    EXPECT_EQ(app.Get(ICAP_XFERMECH).numbers.size(), 3U);

    // The default of 300 moves to the nearest entry that is left.
    ASSERT_EQ(app.Set(ICAP_XRESOLUTION, List(TWTY_FIX32, {100, 200}, 0)), kSuccess);
    EXPECT_EQ(app.Get(ICAP_XRESOLUTION), List(TWTY_FIX32, {100, 200}, 0, 1));

    // Of two entries equally near, the later one in the list as the application ordered it.
    ASSERT_EQ(app.Set(ICAP_XRESOLUTION, List(TWTY_FIX32, {300, 100}, 0)), kSuccess);
    // The 300 in this list was accepted although the previous list had left it out: a new list is
    // checked against all that the source offers, not against the last narrowing.
    EXPECT_EQ(app.Set(ICAP_XRESOLUTION, One(TWTY_FIX32, 200)), kAdjusted);
    // 300 and 100 are both 100 away from 200. The larger one won for 250 above only because it
    // came later there.
    EXPECT_EQ(app.Current(ICAP_XRESOLUTION), 100);
}

TEST_F(Capabilities, BitDepthFollowsPixelTypeAndCompressionFollowsTransfer) {
    EXPECT_EQ(app.Get(ICAP_BITDEPTH), List(TWTY_UINT16, {8}, 0));
    app.Choose(ICAP_PIXELTYPE, TWPT_RGB);
    EXPECT_EQ(app.Get(ICAP_BITDEPTH), List(TWTY_UINT16, {24}, 0));

    app.Choose(ICAP_COMPRESSION, TWCP_GROUP4);
    app.Choose(ICAP_XFERMECH, TWSX_FILE);
    // Index 3 is the TWCP_GROUP4 chosen before, so choosing the file transfer again keeps it, and
    // the colour pixel type does not shorten the list. Memory transfer leaves a single entry, and
    // the current index falls back to 0.
    EXPECT_EQ(app.Get(ICAP_COMPRESSION),
              List(TWTY_UINT16, {TWCP_NONE, TWCP_JPEG, TWCP_GROUP31D, TWCP_GROUP4}, 3));
    app.Choose(ICAP_XFERMECH, TWSX_MEMORY);
    EXPECT_EQ(app.Get(ICAP_COMPRESSION), List(TWTY_UINT16, {TWCP_NONE}, 0));
}

TEST_F(Capabilities, LengthsAndResolutionsFollowTheUnitAndComeBackExactly) {
    Require(app.Set(CCAP_FRAME_OPTICAL_CODELINE, Array(TWTY_FRAME, {5, 1, 0, 0.5})));
    app.Choose(ICAP_UNITS, TWUN_CENTIMETERS);
    // Converted values are rounded to a TW_FIX32, so they may be one step off.
    const auto near = [](double value) { return DoubleNear(value, kStep); };
    EXPECT_THAT(app.Get(ICAP_XRESOLUTION).numbers,
                ElementsAre(near(100 / 2.54), near(200 / 2.54), near(300 / 2.54)));
    EXPECT_THAT(app.Get(CCAP_FRAME_OPTICAL_CODELINE).numbers,
                ElementsAre(near(12.7), near(2.54), 0, near(1.27)));
    // 8 + 17545 / 65536 inches are 20.999997 cm, less than half a step from 21, so rounding gives
    // 21 exactly.
    EXPECT_EQ(app.Get(ICAP_PHYSICALWIDTH, MSG_GETDEFAULT), One(TWTY_FIX32, 21));
    EXPECT_EQ(app.Set(ICAP_FRAMES, Frame({0, 0, 21, 29})), kSuccess);
    // 32767 inches do not fit a TW_FIX32 in centimetres; the limit must not wrap round.
    EXPECT_EQ(app.Set(CCAP_PRINTERSTRINGX, One(TWTY_FIX32, 30000)), kSuccess);

    EXPECT_EQ(app.Get(ICAP_UNITS, MSG_RESET), One(TWTY_UINT16, TWUN_INCHES));
    // No tolerance here: after the return to inches the values must be the very numbers set or
    // offered before.
    EXPECT_THAT(app.Get(ICAP_XRESOLUTION).numbers, ElementsAre(100, 200, 300));
    EXPECT_THAT(app.Get(CCAP_FRAME_OPTICAL_CODELINE).numbers, ElementsAre(5, 1, 0, 0.5));
    EXPECT_EQ(app.Set(CCAP_PRINTERSTRINGX, One(TWTY_FIX32, 32767)), kSuccess);
}

} // namespace
} // namespace dov::test
