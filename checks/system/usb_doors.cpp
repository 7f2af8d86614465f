// The device library's own doors, as a program would call them: DOV_AutoDocHandle,
// DOV_AutoDocHandleEx, DOV_SingleDocAcq, and DOV_SingleDocHandle with its receive calls.
#include "doors.h"

#include "dov_usb.h"
#include "platform/paths.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace dov::faults {
namespace {

constexpr DOV_HANDLE kHandle = 1;
constexpr uint32_t kBothSides = DOV_SEL_FRONT | DOV_SEL_REAR;

std::string Gave(const char* call, DOV_RESULT result) {
    return std::string(call) + " gave " + std::to_string(result);
}

// The three files of a run's document, with the prefix "c".
Document RunDocument(const std::filesystem::path& folder, int number) {
    char name[16];
    std::snprintf(name, sizeof name, "c%010d", number);
    const std::string stem = platform::NarrowFromPath(folder / name);
    return {number,
            {{platform::PathFromNarrow(stem + "f.bmp"), Holds::Front},
             {platform::PathFromNarrow(stem + "r.bmp"), Holds::Rear},
             {platform::PathFromNarrow(stem + ".txt"), Holds::Codeline}}};
}

// Opens the reader, runs `run` if that and the set-up worked, and always closes it.
Batch WithReader(const std::filesystem::path& folder, CallClock& clock,
                 const std::function<void(Batch&)>& setUp, const std::function<void(Batch&)>& run) {
    Batch batch;
    DOV_HANDLE handle = 0;
    char model[DOV_MODEL_NAME_SIZE] = {};
    char identity[DOV_IDENTITY_SIZE] = {};
    uint16_t version = 0;
    const DOV_RESULT opened = clock("DOV_Open_Device", [&] {
        return DOV_Open_Device(nullptr, &handle, model, identity, "*", nullptr, &version);
    });
    const std::string path = platform::NarrowFromPath(folder);
    if (opened != DOV_ERR_OK) {
        batch.outcome = Gave("DOV_Open_Device", opened);
    } else if (const DOV_RESULT set = DOV_SetImgPath(path.c_str()); set != DOV_ERR_OK) {
        batch.outcome = Gave("DOV_SetImgPath", set);
    } else {
        setUp(batch);
        if (batch.outcome.empty())
            run(batch);
    }
    // A document that stays busy makes the close give up after a while; it can be called again.
    DOV_RESULT closed = clock("DOV_Close_Device", [] { return DOV_Close_Device(kHandle); });
    if (closed == DOV_ERR_EJECT)
        closed = clock("DOV_Close_Device", [] { return DOV_Close_Device(kHandle); });
    if (closed != DOV_ERR_OK)
        batch.outcome += ", " + Gave("DOV_Close_Device", closed);
    return batch;
}

// What a caller's text buffer holds before a call: no reader ever gives it back.
constexpr char kEarlierText[] = "Etext of an earlier call";
// Room for a raw side of any of the readers.
constexpr uint32_t kRawImageRoom = 32 << 20;

uint8_t DoubleFeedValue(DoubleFeed doubleFeed) {
    return doubleFeed == DoubleFeed::Stop ? 2 : 1;
}

enum class Generation { Newer, Older };

// Changes the reader's double-feed setting and keeps the others of its general register. An older
// reader leaves its pockets to the host, which stops at a full one only when told.
std::function<void(Batch&)> SetDoubleFeed(DoubleFeed doubleFeed, Generation generation) {
    return [doubleFeed, generation](Batch& batch) {
        constexpr uint32_t kPockets1To3Stop = 0x0F;
        if (generation == Generation::Older) {
            if (const DOV_RESULT set = DOV_SetSdhMode(kHandle, kPockets1To3Stop);
                set != DOV_ERR_OK) {
                batch.outcome = Gave("DOV_SetSdhMode", set);
                return;
            }
        }
        uint8_t en = 0, wmod = 0, dbfd = 0, self = 0, bdg = 0, spkr = 0;
        if (const DOV_RESULT got =
                DOV_GetRegister_General(kHandle, &en, &wmod, &dbfd, &self, &bdg, &spkr);
            got != DOV_ERR_OK)
            batch.outcome = Gave("DOV_GetRegister_General", got);
        else if (const DOV_RESULT set = DOV_SetRegister_General(
                     kHandle, en, wmod, DoubleFeedValue(doubleFeed), self, bdg, spkr);
                 set != DOV_ERR_OK)
            batch.outcome = Gave("DOV_SetRegister_General", set);
    };
}

// Each document's calls say what they gave, one after the other.
void Note(Batch& batch, const char* call, DOV_RESULT result) {
    batch.outcome += (batch.outcome.empty() ? "" : ", ") + Gave(call, result);
}

// A call that filled nothing must not leave the caller's earlier text to pass for this document's:
// neither the text, nor a size that reaches past the text given into what is left of the earlier.
void ExpectFilled(Batch& batch, const char* call, const char* text, uint32_t size, int number) {
    if (std::strcmp(text, kEarlierText) == 0 || size != std::strlen(text))
        batch.broken += std::string(call) + " left the earlier text for document " +
                        std::to_string(number) + " (size " + std::to_string(size) + "); ";
}

// The codeline as a program keeps it: without its font letter.
std::string Magnetic(const char* text) {
    return *text == 'E' ? std::string(text + 1) : std::string("not E13B: ") + text;
}

// Endorses each cheque with its number and sends it to the first pocket.
void DOV_CALLBACK Endorse(DOV_AUTO_DOCUMENT* document, DOV_AUTO_PRINT* print) {
    const int number = std::atoi(document->codeline + 2);
    std::snprintf(print->text, sizeof print->text, "No %d", number);
    print->pocket = 1;
}

// `handled` is the number of documents fed on the older generation, and one less on the newer.
Batch RunAutomatic(const std::filesystem::path& folder, int first, DoubleFeed doubleFeed,
                   CallClock& clock, Generation generation) {
    const uint32_t handledLag = generation == Generation::Newer ? 1 : 0;
    return WithReader(folder, clock, SetDoubleFeed(doubleFeed, generation), [&](Batch& batch) {
        uint32_t handled = 0;
        const DOV_RESULT result = clock("DOV_AutoDocHandle", [&] {
            return DOV_AutoDocHandle(kHandle, kBatchSize, kBothSides, DOV_FMT_BMP, "c",
                                     static_cast<uint32_t>(first), &handled);
        });
        batch.outcome = Gave("DOV_AutoDocHandle", result);
        // 0 is no failure either, to a caller.
        batch.succeeded = result == DOV_ERR_OK || result == DOV_ERR_AUTO_DONE ||
                          result == DOV_ERR_NO_DOCUMENT || result == DOV_ERR_DOC_DONE;
        // A failed run does not say which of its documents failed: the documents before that one
        // have their files, but a caller cannot tell them.
        uint32_t documents = handled + handledLag;
        // On the newer generation a run that handled one document and one that handled none
        // both give back 0; after 1006 only the files tell them apart.
        if (handledLag != 0 && handled == 0 && result == DOV_ERR_NO_DOCUMENT &&
            !std::filesystem::exists(RunDocument(folder, first).files.front().path))
            documents = 0;
        for (uint32_t i = 0; batch.succeeded && i < documents; ++i)
            batch.good.push_back(RunDocument(folder, first + static_cast<int>(i)));
    });
}

// One document through DOV_SingleDocHandle and its receive calls; false when the batch ends.
bool HandleOne(Batch& batch, const std::filesystem::path& folder, int number) {
    uint8_t id = 0;
    const DOV_RESULT handled = DOV_SingleDocHandle(kHandle, &id);
    Note(batch, "DOV_SingleDocHandle", handled);
    const auto end = [&](const char* call, DOV_RESULT result) {
        if (call != nullptr)
            Note(batch, call, result);
        if (id != 0)
            DOV_DocFree(kHandle, id);
        return false;
    };
    if (handled == DOV_ERR_NO_DOCUMENT) {
        batch.succeeded = true; // the feeder ran empty: the normal end
        return false;
    }
    if (handled != DOV_ERR_OK && handled != DOV_ERR_DOC_DONE)
        return end(nullptr, handled);
    char text[256];
    std::strcpy(text, kEarlierText);
    uint32_t size = sizeof text;
    const DOV_RESULT received = DOV_ReceiveCodeline(kHandle, id, text, &size);
    ExpectFilled(batch, "DOV_ReceiveCodeline", text, size, number);
    if (received != DOV_ERR_OK)
        return end("DOV_ReceiveCodeline", received);
    Document document = RunDocument(folder, number);
    document.files.pop_back(); // it keeps the codeline in memory
    document.codelines.push_back(Magnetic(text));
    std::vector<uint8_t> raw(kRawImageRoom);
    for (const File& file : document.files) {
        uint32_t rawSize = kRawImageRoom;
        const uint8_t selector = file.holds == Holds::Front ? DOV_SEL_FRONT : DOV_SEL_REAR;
        if (const DOV_RESULT image = DOV_ReceiveImage(kHandle, selector, id, raw.data(), &rawSize);
            image != DOV_ERR_OK)
            return end("DOV_ReceiveImage", image);
        const std::string path = platform::NarrowFromPath(file.path);
        if (const DOV_RESULT converted =
                DOV_ConvertImage(kHandle, raw.data(), DOV_FMT_BMP, nullptr, path.c_str(), 0);
            converted != DOV_ERR_OK)
            return end("DOV_ConvertImage", converted);
    }
    if (const DOV_RESULT freed = DOV_DocFree(kHandle, id); freed != DOV_ERR_OK) {
        Note(batch, "DOV_DocFree", freed);
        return false;
    }
    batch.good.push_back(std::move(document));
    return true;
}

// One document through DOV_SingleDocAcq; false when the batch ends.
bool AcquireOne(Batch& batch, const std::filesystem::path& folder, int number) {
    Document document = RunDocument(folder, number);
    const std::string front = platform::NarrowFromPath(document.files[0].path);
    const std::string rear = platform::NarrowFromPath(document.files[1].path);
    const std::string codeline = platform::NarrowFromPath(document.files[2].path);
    char text[256];
    std::strcpy(text, kEarlierText);
    uint32_t size = sizeof text;
    const DOV_RESULT acquired = DOV_SingleDocAcq(kHandle, DOV_FMT_BMP, front.c_str(), rear.c_str(),
                                                 codeline.c_str(), text, &size);
    ExpectFilled(batch, "DOV_SingleDocAcq", text, size, number);
    Note(batch, "DOV_SingleDocAcq", acquired);
    if (acquired == DOV_ERR_NO_DOCUMENT)
        batch.succeeded = true; // the feeder ran empty: the normal end
    if (acquired != DOV_ERR_OK && acquired != DOV_ERR_DOC_DONE)
        return false;
    document.codelines.push_back(Magnetic(text));
    batch.good.push_back(std::move(document));
    return true;
}

Batch RunEach(const std::filesystem::path& folder, int first, DoubleFeed doubleFeed,
              CallClock& clock, Generation generation, const char* name,
              bool (*one)(Batch&, const std::filesystem::path&, int)) {
    return WithReader(folder, clock, SetDoubleFeed(doubleFeed, generation), [&](Batch& batch) {
        for (int number = first; number < first + kBatchSize; ++number) {
            if (!clock(name, [&] { return one(batch, folder, number); }))
                return;
        }
        batch.succeeded = true;
    });
}

} // namespace

Batch ScanAutomatic(const std::filesystem::path& folder, int first, DoubleFeed doubleFeed,
                    CallClock& clock) {
    return RunAutomatic(folder, first, doubleFeed, clock, Generation::Newer);
}

Batch ScanOlderAutomatic(const std::filesystem::path& folder, int first, DoubleFeed doubleFeed,
                         CallClock& clock) {
    return RunAutomatic(folder, first, doubleFeed, clock, Generation::Older);
}

Batch ScanSingleDocuments(const std::filesystem::path& folder, int first, DoubleFeed doubleFeed,
                          CallClock& clock) {
    return RunEach(folder, first, doubleFeed, clock, Generation::Newer, "DOV_SingleDocHandle",
                   HandleOne);
}

Batch ScanOlderSingleDocuments(const std::filesystem::path& folder, int first,
                               DoubleFeed doubleFeed, CallClock& clock) {
    return RunEach(folder, first, doubleFeed, clock, Generation::Older, "DOV_SingleDocHandle",
                   HandleOne);
}

Batch ScanSingleAcquisitions(const std::filesystem::path& folder, int first, DoubleFeed doubleFeed,
                             CallClock& clock) {
    return RunEach(folder, first, doubleFeed, clock, Generation::Newer, "DOV_SingleDocAcq",
                   AcquireOne);
}

Batch ScanOlderSingleAcquisitions(const std::filesystem::path& folder, int first,
                                  DoubleFeed doubleFeed, CallClock& clock) {
    return RunEach(folder, first, doubleFeed, clock, Generation::Older, "DOV_SingleDocAcq",
                   AcquireOne);
}

Batch ScanChained(const std::filesystem::path& folder, int first, DoubleFeed doubleFeed,
                  CallClock& clock) {
    const auto setUp = [doubleFeed](Batch& batch) {
        // Work mode 4 holds each cheque before the printer until its codeline has been answered;
        // 6 stops at a double feed.
        const uint8_t dbfd = doubleFeed == DoubleFeed::Stop ? 6 : 1;
        if (const DOV_RESULT set = DOV_SetRegister_General(kHandle, 1, 4, dbfd, 0, 0, 0); set != 0)
            batch.outcome = Gave("DOV_SetRegister_General", set);
        else if (const DOV_RESULT printer =
                     DOV_SetRegister_Printer(kHandle, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0);
                 printer != 0)
            batch.outcome = Gave("DOV_SetRegister_Printer", printer);
    };
    return WithReader(folder, clock, setUp, [&](Batch& batch) {
        uint32_t started = 0;
        const DOV_AUTO_EX_OPTIONS extra{.on_codeline = Endorse};
        const DOV_RESULT result = clock("DOV_AutoDocHandleEx", [&] {
            return DOV_AutoDocHandleEx(kHandle, kBatchSize, kBothSides, DOV_FMT_BMP, "c",
                                       static_cast<uint32_t>(first), &started, &extra);
        });
        batch.outcome = Gave("DOV_AutoDocHandleEx", result);
        // A failed run does not say which of its documents were done.
        batch.succeeded = result == DOV_ERR_OK;
        for (uint32_t i = 0; batch.succeeded && i < started; ++i)
            batch.good.push_back(RunDocument(folder, first + static_cast<int>(i)));
    });
}

} // namespace dov::faults
