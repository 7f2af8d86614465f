// Which triplet is served in which state, and the triplets that only keep values.
#include "source_fixture.h"

namespace dov::test {
namespace {

using States = OpenSource;

// A single page takes the source through its states, and in each one the whole table is tried. The
// first and last state of a row are both included.
TEST_F(States, EachTripletIsServedInItsStatesOnly) {
    const struct {
        TW_UINT32 dg;
        TW_UINT16 dat;
        TW_UINT16 msg;
        int first;
        int last;
    } triplets[] = {
        {DG_CONTROL, DAT_CAPABILITY, MSG_GETDEFAULT, 4, 7},
        {DG_CONTROL, DAT_CAPABILITY, MSG_SET, 4, 4},
        {DG_CONTROL, DAT_CAPABILITY, MSG_RESET, 4, 4},
        {DG_CONTROL, DAT_EVENT, MSG_PROCESSEVENT, 5, 7},
        {DG_CONTROL, DAT_IDENTITY, MSG_GET, 3, 7},
        {DG_CONTROL, DAT_PENDINGXFERS, MSG_GET, 4, 7},
        {DG_CONTROL, DAT_SETUPMEMXFER, MSG_GET, 4, 6},
        {DG_CONTROL, DAT_SETUPFILEXFER, MSG_SET, 4, 6},
        {DG_CONTROL, DAT_SETUPFILEXFER, MSG_RESET, 4, 4},
        {DG_CONTROL, DAT_XFERGROUP, MSG_GET, 4, 6},
        {DG_IMAGE, DAT_IMAGEINFO, MSG_GET, 6, 7},
        {DG_IMAGE, DAT_IMAGELAYOUT, MSG_GET, 4, 6},
        {DG_IMAGE, DAT_IMAGELAYOUT, MSG_SET, 4, 4},
        {DG_IMAGE, DAT_IMAGEMEMXFER, MSG_GET, 6, 7},
        {DG_IMAGE, DAT_EXTIMAGEINFO, MSG_GET, 7, 7},
    };
    // These would change the state, so they are only sent where they must be refused.
    const std::remove_extent_t<decltype(triplets)> steps[] = {
        {DG_CONTROL, DAT_IDENTITY, MSG_CLOSEDS, 4, 4},
        {DG_CONTROL, DAT_USERINTERFACE, MSG_ENABLEDS, 4, 4},
        {DG_CONTROL, DAT_USERINTERFACE, MSG_DISABLEDS, 5, 5},
        {DG_CONTROL, DAT_PENDINGXFERS, MSG_ENDXFER, 6, 7},
        {DG_CONTROL, DAT_PENDINGXFERS, MSG_RESET, 6, 6},
        {DG_IMAGE, DAT_IMAGENATIVEXFER, MSG_GET, 6, 6},
        {DG_IMAGE, DAT_IMAGEFILEXFER, MSG_GET, 6, 6},
    };
    const auto check = [&](int state) {
        const auto isOutOfSequence = [&](const auto& triplet) {
            TW_SETUPFILEXFER zeros{}; // As large as any of the records.
            // Reading the status clears it, so the condition read after the call belongs to this
            // triplet and not to an earlier one.
            app.Status();
            // The return code is ignored on purpose: with a record of zeros a triplet may well
            // fail for another reason, and only TWCC_SEQERROR tells that the state was wrong.
            app.sourceEntry()(&app.identity(), triplet.dg, triplet.dat, triplet.msg, &zeros);
            return app.Status() == TWCC_SEQERROR;
        };
        // Checked in both directions: DAT_SETUPMEMXFER, served from 4 to 6, must be refused in 3
        // and 7 and must not be called out of sequence in 4, 5 or 6.
        for (const auto& t : triplets)
            EXPECT_EQ(isOutOfSequence(t), state < t.first || state > t.last)
                << state << ": " << t.dat << '/' << t.msg;
        // The order of the two operands matters. In a state that would serve the triplet the left
        // one is true and the triplet is never sent: MSG_ENABLEDS in state 4, for example, would
        // enable the source in the middle of the check.
        for (const auto& t : steps)
            EXPECT_TRUE((state >= t.first && state <= t.last) || isOutOfSequence(t))
                << state << ": " << t.dat << '/' << t.msg;
    };

    // One page is enough for the whole path: enabling leads from 4 to 6, the transfer to 7, ending
    // it with no page left to 5, disabling to 4 and closing to 3.
    reader.loadSamples(1);
    check(4);
    EXPECT_EQ(app.Pending(MSG_GET), 0);
    Require(app.Enable());
    check(6);
    // 0xFFFF is -1 in 16 bits, TWAIN's way of saying that the number of images still to come is
    // not known.
    EXPECT_EQ(app.Pending(MSG_GET), 0xFFFF);
    Require(TransferNatively(), kTransferDone);
    check(7);
    EXPECT_EQ(app.Pending(MSG_ENDXFER), 0);
    check(5);
    Require(app.Disable());
    Require(app.Close());
    check(3);
}

TEST_F(States, UnknownTripletsAndMissingRecordsAreRefused) {
    TW_SETUPFILEXFER record{};
    // The entry point is called directly, so that a null record reaches the source as it is. The
    // return code is kept before the status is asked for, which is a call of its own.
    const auto call = [&](TW_UINT32 dg, TW_UINT16 dat, TW_UINT16 msg, void* data) {
        const TW_UINT16 code = app.sourceEntry()(&app.identity(), dg, dat, msg, data);
        return Outcome{code, app.Status()};
    };
    EXPECT_EQ(call(DG_AUDIO, DAT_AUDIOINFO, MSG_GET, &record), Failure(TWCC_BADPROTOCOL));
    EXPECT_EQ(call(DG_IMAGE, DAT_JPEGCOMPRESSION, MSG_GET, &record), Failure(TWCC_BADPROTOCOL));
    EXPECT_EQ(call(DG_CONTROL, DAT_CAPABILITY, MSG_GETFIRST, &record), Failure(TWCC_BADPROTOCOL));
    EXPECT_EQ(call(DG_CONTROL, DAT_USERINTERFACE, MSG_ENABLEDSUIONLY, &record),
              Failure(TWCC_BADPROTOCOL));
    // A missing record is TWCC_BADVALUE for these two, but a capability triplet answers it with
    // TWCC_OPERATIONERROR.
    EXPECT_EQ(call(DG_CONTROL, DAT_USERINTERFACE, MSG_ENABLEDS, nullptr), Failure(TWCC_BADVALUE));
    EXPECT_EQ(call(DG_CONTROL, DAT_SETUPFILEXFER, MSG_RESET, nullptr), Failure(TWCC_BADVALUE));
    EXPECT_EQ(call(DG_CONTROL, DAT_CAPABILITY, MSG_GET, nullptr), Failure(TWCC_OPERATIONERROR));
}

TEST_F(States, AnExtendedCapabilityCanBeSetWhileTheSourceIsEnabled) {
    // Only what is listed in CAP_EXTENDEDCAPS may be set after enabling. CAP_FEEDPAGE is left out
    // and so is refused below.
    Require(app.Set(CAP_EXTENDEDCAPS, Array(TWTY_UINT16, {CAP_CLEARPAGE})));
    reader.loadSamples(1);
    Require(app.Enable());
    // Dropping the announced image takes the source from state 6 back to 5, where it is still
    // enabled.
    app.Pending(MSG_RESET);
    EXPECT_EQ(app.Set(CAP_FEEDPAGE, One(TWTY_BOOL, 1)), Failure(TWCC_SEQERROR));
    EXPECT_EQ(app.Set(CAP_CLEARPAGE, One(TWTY_BOOL, 1)), kSuccess);
    // Setting this capability triggers an action and stores nothing: it reads 0 again at once, and
    // the reader has received the matching command exactly once.
    EXPECT_EQ(app.Current(CAP_CLEARPAGE), 0);
    EXPECT_EQ(reader.exchanges(0x80, 0x40).size(), 1U);
}

TEST_F(States, FileSetupIsKeptAndReset) {
    // Each question starts with an empty record, so what comes back was filled in by the source.
    const auto ask = [&](TW_UINT16 msg) {
        TW_SETUPFILEXFER setup{};
        Require(app.Call(DG_CONTROL, DAT_SETUPFILEXFER, msg, &setup));
        return std::pair<std::string, int>(setup.FileName, setup.Format);
    };
    const std::pair<std::string, int> defaults("twain.tmp", TWFF_BMP);
    TW_SETUPFILEXFER setup{.Format = TWFF_TIFF};
    // The name fills its array to the last character, with no closing zero. The source must cut it
    // to 255 characters and end it itself.
    std::fill(std::begin(setup.FileName), std::end(setup.FileName), 'x');
    Require(app.Call(DG_CONTROL, DAT_SETUPFILEXFER, MSG_SET, &setup));
    EXPECT_EQ(ask(MSG_GET), std::pair(std::string(255, 'x'), TWFF_TIFF));
    // The file format is shared with the capability: setting it through the record changes
    // ICAP_IMAGEFILEFORMAT too.
    EXPECT_EQ(app.Current(ICAP_IMAGEFILEFORMAT), TWFF_TIFF);
    EXPECT_EQ(ask(MSG_GETDEFAULT), defaults);
    setup.Format = 1;
    EXPECT_EQ(app.Call(DG_CONTROL, DAT_SETUPFILEXFER, MSG_SET, &setup), Failure(TWCC_BADVALUE));
    EXPECT_EQ(ask(MSG_RESET), defaults);
}

TEST_F(States, TheLayoutIsTheFrameCapabilityAndTheNumbers) {
    // The answer is shortened to four numbers: the frame's right edge in whole inches, then the
    // document, page and frame numbers.
    const auto ask = [&](TW_UINT16 msg) {
        TW_IMAGELAYOUT answer{};
        Require(app.Call(DG_IMAGE, DAT_IMAGELAYOUT, msg, &answer));
        return std::vector<TW_UINT32>{static_cast<TW_UINT32>(answer.Frame.Right.Whole),
                                      answer.DocumentNumber, answer.PageNumber, answer.FrameNumber};
    };
    // The frame is taken as ICAP_FRAMES takes it: the zero frame, its least, is taken too, and one
    // beyond the paper changes nothing.
    TW_IMAGELAYOUT zeros{};
    Require(app.Call(DG_IMAGE, DAT_IMAGELAYOUT, MSG_SET, &zeros));
    EXPECT_EQ(app.Get(ICAP_FRAMES), Frame({0, 0, 0, 0}));
    // The frame is given as left, top, right and bottom, here 9 by 4 inches, with document 40,
    // page 1 and frame 3. As 9 is too wide, the record is refused as a whole, and its numbers are
    // not taken either.
    TW_IMAGELAYOUT layout{{{0, 0}, {0, 0}, {9, 0}, {4, 0}}, 40, 1, 3};
    EXPECT_EQ(app.Call(DG_IMAGE, DAT_IMAGELAYOUT, MSG_SET, &layout), Failure(TWCC_BADVALUE));
    EXPECT_THAT(ask(MSG_GET), ElementsAre(0, 0, 0, 0));
    layout.Frame.Right.Whole = 6;
    Require(app.Call(DG_IMAGE, DAT_IMAGELAYOUT, MSG_SET, &layout));
    EXPECT_EQ(app.Get(ICAP_FRAMES), Frame({0, 0, 6, 4}));

    // The default width is 21 cm, about 8.27 inches, of which the whole part is 8.
    EXPECT_THAT(ask(MSG_GETDEFAULT), ElementsAre(8, 1, 1, 1));
    reader.loadSamples(1);
    Require(app.Enable());
    EXPECT_THAT(app.Messages(), ElementsAre(MSG_XFERREADY));
    EXPECT_THAT(ask(MSG_GET), ElementsAre(6, 40, 1, 3)) << "the pending image's";
    // The abandoned image has used up number 40, so the next two scans are 41 and 42. Page and
    // frame numbers stay as they were set.
    app.Abandon();
    for (const int document : {41, 42}) {
        reader.loadSamples(1);
        Scan(app);
        EXPECT_THAT(ask(MSG_GET), ElementsAre(6, document, 1, 3));
    }
    // A reset also restarts the numbers: the document goes from 42 back to 1.
    EXPECT_THAT(ask(MSG_RESET), ElementsAre(8, 1, 1, 1));
}

} // namespace
} // namespace dov::test
