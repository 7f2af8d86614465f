// Sequences of triplets, in any order, with well-sized records and containers of arbitrary content.
#include <dov_sim.h>
#include <fuzzer/FuzzedDataProvider.h>

#include <tuple>

#include "application/transfers.h"
#include "support/files.h"

namespace {

using namespace dov;
using test::TwainApplication;

// MSG_SET is absent because it needs a filled container; SetCapability builds those.
constexpr TW_UINT16 kAsking[] = {MSG_GET, MSG_GETCURRENT, MSG_GETDEFAULT, MSG_RESET,
                                 MSG_QUERYSUPPORT};

// Mostly the small whole numbers that capabilities accept, sometimes anything.
double AnyNumber(FuzzedDataProvider& input) {
    // The second branch covers the range of a TW_FIX32, -32768 to just under 32768 in steps of
    // 1/65536: a drawn 98304 gives 1.5.
    return input.ConsumeBool() ? input.ConsumeIntegralInRange(-3, 13)
                               : input.ConsumeIntegral<int32_t>() / 65536.0;
}

// Starts from the capability's current value, so that the type usually fits and the fuzzed
// container, index and numbers get past a plain type check.
void SetCapability(TwainApplication& app, TW_UINT16 id, FuzzedDataProvider& input) {
    test::CapValue value;
    app.Ask(id, MSG_GETCURRENT, &value);
    // One draw in eight replaces the type. Once the input is spent the provider gives the lower
    // bound, 0, and the type stays.
    if (input.ConsumeIntegralInRange(0, 7) == 7)
        value.type = input.ConsumeIntegralInRange(TWTY_INT8, TWTY_STR255);
    value.container =
        input.PickValueInArray({TWON_ONEVALUE, TWON_ENUMERATION, TWON_ARRAY, TWON_RANGE});
    // The index may lie outside the items on either side: -1 is before the first, and 4 is past
    // the end of two.
    value.currentIndex = input.ConsumeIntegralInRange(-1, 4);
    const int items = value.container == TWON_ONEVALUE ? 1 : input.ConsumeIntegralInRange(0, 4);
    // The type must be settled by now, because it decides the count: three frames take 12 numbers,
    // a string none.
    value.numbers.resize(value.type == TWTY_STR255 ? 0
                                                   : items * (value.type == TWTY_FRAME ? 4 : 1));
    for (double& number : value.numbers)
        number = AnyNumber(input);
    // At 256 characters the text fills a TW_STR255 and leaves no room for the terminating null.
    if (value.type == TWTY_STR255)
        value.text.assign(input.ConsumeIntegralInRange(0, 256), input.ConsumeIntegral<char>());
    app.Set(id, value);
}

// Offers a buffer of 1 byte to 4 MiB, so that many strips are too small for even one row. The
// stated length is the true one; a write beyond it is the source's doing.
void TransferStrip(TwainApplication& app, FuzzedDataProvider& input) {
    const auto length = input.ConsumeIntegralInRange<TW_UINT32>(1, 4 << 20);
    const platform::GlobalBlock buffer(platform::AllocateGlobal(length));
    TW_IMAGEMEMXFER strip{.Memory = {input.ConsumeIntegral<uint8_t>(), length, buffer.get()}};
    app.Call(DG_IMAGE, DAT_IMAGEMEMXFER, MSG_GET, &strip);
}

// Takes an image by native or by file transfer, in whatever state the source is. Return codes are
// ignored, since a refusal is an ordinary outcome here.
void TransferWhole(TwainApplication& app, FuzzedDataProvider& input) {
    if (input.ConsumeBool()) {
        TW_HANDLE bitmap = nullptr;
        app.Call(DG_IMAGE, DAT_IMAGENATIVEXFER, MSG_GET, &bitmap);
        platform::FreeGlobal(bitmap);
        return;
    }
    // The name is not arbitrary, so that the file lands in the scratch folder.
    TW_SETUPFILEXFER setup{"image", input.ConsumeIntegralInRange<TW_UINT16>(0, 5)};
    // Formats 0 to 5 run from TWFF_TIFF to TWFF_FPX, so the source may refuse the set-up; the
    // transfer is asked for all the same.
    app.Call(DG_CONTROL, DAT_SETUPFILEXFER, MSG_SET, &setup);
    app.Call(DG_IMAGE, DAT_IMAGEFILEXFER, MSG_GET, nullptr);
}

void AskExtendedInformation(TwainApplication& app, FuzzedDataProvider& input) {
    // Asks for one item, whose id is one of nine in a row from either starting point.
    const int first = input.ConsumeBool() ? CTWEI_OPTICAL_CODELINE_LENGTH : TWEI_DOCUMENTNUMBER;
    TW_EXTIMAGEINFO request{1,
                            {{static_cast<TW_UINT16>(first + input.ConsumeIntegralInRange(0, 8))}}};
    app.Call(DG_IMAGE, DAT_EXTIMAGEINFO, MSG_GET, &request);
    // For these two types Item holds a handle that the application must free; smaller values lie
    // in Item itself. A record that the source leaves untouched has ItemType 0, TWTY_INT8, and
    // nothing is freed.
    const TW_INFO& answer = request.Info[0];
    if (answer.ItemType == TWTY_STR255 || answer.ItemType == TWTY_FRAME)
        platform::FreeGlobal(reinterpret_cast<void*>(answer.Item));
}

// The triplets whose records hold no pointer that the source follows or fills in.
void SendPlainRecord(TwainApplication& app, FuzzedDataProvider& input) {
    // The size belongs to the record that the triplet expects, so that arbitrary content never
    // comes with too short a buffer.
    const auto [dg, dat, size] = input.PickValueInArray<std::tuple<TW_UINT32, TW_UINT16, size_t>>({
        {DG_CONTROL, DAT_PENDINGXFERS, sizeof(TW_PENDINGXFERS)},
        {DG_CONTROL, DAT_USERINTERFACE, sizeof(TW_USERINTERFACE)},
        {DG_CONTROL, DAT_SETUPFILEXFER, sizeof(TW_SETUPFILEXFER)},
        {DG_CONTROL, DAT_SETUPMEMXFER, sizeof(TW_SETUPMEMXFER)},
        {DG_CONTROL, DAT_DEVICEEVENT, sizeof(TW_DEVICEEVENT)},
        {DG_CONTROL, DAT_EVENT, sizeof(TW_EVENT)},
        {DG_CONTROL, DAT_STATUS, sizeof(TW_STATUS)},
        {DG_CONTROL, DAT_XFERGROUP, sizeof(TW_UINT32)},
        {DG_IMAGE, DAT_IMAGEINFO, sizeof(TW_IMAGEINFO)},
        {DG_IMAGE, DAT_IMAGELAYOUT, sizeof(TW_IMAGELAYOUT)},
    });
    const TW_UINT16 msg =
        input.PickValueInArray({MSG_GET, MSG_GETDEFAULT, MSG_SET, MSG_RESET, MSG_ENDXFER,
                                MSG_ENABLEDS, MSG_DISABLEDS, MSG_PROCESSEVENT});
    // The input fills the front of the record and resize pads the rest with zeros. Shrinking asks
    // for an allocation that ends with the record, where a sanitizer can notice an access past it.
    test::Bytes record = input.ConsumeBytes<uint8_t>(input.ConsumeIntegralInRange<size_t>(0, size));
    record.resize(size);
    record.shrink_to_fit();
    app.Call(dg, dat, msg, input.ConsumeBool() ? nullptr : record.data());
    // The arbitrary record may have set any file name, and a later file transfer would write
    // there. A fixed name is put back at once, whichever message was sent.
    if (dat == DAT_SETUPFILEXFER) {
        TW_SETUPFILEXFER harmless{"image", TWFF_BMP};
        app.Call(dg, dat, MSG_SET, &harmless);
    }
}

} // namespace

// Runs one input against an application and a reader that live as long as the process. The input
// first fills the hopper, then chooses up to 40 steps; the end brings the source back to open for
// the next input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const test::ScratchFolder folder;
    // libFuzzer cannot follow a library that is unloaded, so none ever is, not even the source
    // that the source manager lets go of at a MSG_CLOSEDS among the fuzzed triplets.
    static const auto* const libraries =
        new std::vector{platform::Module::Load(platform::LibraryFileName("dov_usb")),
                        platform::Module::Load(platform::LibraryFileName("dov_img")),
                        platform::Module::Load("dov_ds.ds")};
    // Allocated and not destroyed, so that no destructor calls into the libraries while the
    // process exits.
    static auto& app = *new TwainApplication;
    static const sim::Reader reader = sim::AttachOnly();
    // The comma puts Open before the question, which needs an open source. This runs for the first
    // input; later ones rely on the Open at the end of the one before.
    static const std::vector<double> supported =
        (test::Require(app.Open()), app.Get(CAP_SUPPORTEDCAPS).numbers);
    static_cast<void>(libraries);

    FuzzedDataProvider input(data, size);
    // A scrap of paper scans in no time.
    const sim::Image scrap{.width = 160, .height = 120, .pixels = test::Bytes(160 * 120, 220)};
    // Sheets left by the previous input would make this one's result depend on it.
    reader.emptyHopper();
    for (int sheets = input.ConsumeIntegralInRange(0, 3); sheets > 0; --sheets) {
        reader.load({.front = scrap, .magnetic = "E123", .optical = "b456"},
                    input.PickValueInArray({sim::Mishap::None, sim::Mishap::None, sim::Mishap::Jam,
                                            sim::Mishap::DoubleFeed}));
    }

    for (int step = 0; step < 40 && input.remaining_bytes() > 0; ++step) {
        // The upper bound is one past the last index on purpose: with 30 capabilities, index 30
        // means an arbitrary id instead of a listed one.
        const auto index = input.ConsumeIntegralInRange<size_t>(0, supported.size());
        const auto id = index < supported.size() ? static_cast<TW_UINT16>(supported[index])
                                                 : input.ConsumeIntegral<TW_UINT16>();
        // Both 7 and 8 reach the default, so setting a capability is twice as likely as any other
        // step.
        switch (input.ConsumeIntegralInRange(0, 8)) {
        case 0: app.Ask(id, input.PickValueInArray(kAsking)); break;
        case 1: app.Enable(); break;
        case 2: TransferStrip(app, input); break;
        case 3: TransferWhole(app, input); break;
        case 4: AskExtendedInformation(app, input); break;
        case 5: SendPlainRecord(app, input); break;
        case 6: app.Call(DG_CONTROL, DAT_PENDINGXFERS, MSG_ENDXFER, nullptr); break;
        default: SetCapability(app, id, input);
        }
    }

    // From any state there must be a way out, and a way in again.
    app.Abandon();
    test::Require(app.Close());
    // Leaves the source open, as the next input expects to find it.
    test::Require(app.Open());
    // So that an input that allocates no more than it frees is not run again to look for a leak.
    reader.forgetExchanges();
    return 0;
}
