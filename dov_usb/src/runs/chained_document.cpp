/*
 * Takes one document of a chained run from its feed to its files, on a thread of its own. handle()
 * waits for its turn, allocates, feeds, deals with the document while the reader holds it, fetches
 * the images, frees the document and only then writes to disk. The next thread is started in the
 * middle of this, so several documents overlap. They meet in the chain: its counters pace the
 * feeding and number the files, and its first error stops the others.
 */
#include "runs/chain.h"

#include "base/byte_buffer.h"
#include "base/result_file.h"
#include "base/text.h"
#include "base/values.h"
#include "dov_usb.h"
#include "runs/feeding_loop.h"

#include <cstring>
#include <random>

namespace dov::usb {
namespace {

constexpr DOV_HANDLE kHandle = kDeviceHandle;
constexpr uint8_t kNoPocket = 255;
constexpr size_t kSamplesSize = 65536;

struct ChainImage {
    uint8_t selector;
    const char* suffix;
};
// images_ runs parallel to this table, and whileHeld() counts on the front being entry 0.
constexpr ChainImage kImages[] = {
    {DOV_SEL_FRONT, "f"},    {DOV_SEL_REAR, "r"},           {DOV_SEL_WINDOW1, "w1"},
    {DOV_SEL_WINDOW2, "w2"}, {DOV_SEL_UV_PAIR_FRONT, "uf"}, {DOV_SEL_UV_PAIR_REAR, "ur"},
};

// A buffer and the part of it that an export has filled.
struct Received {
    ByteBuffer room;
    uint32_t size = 0;

    uint8_t* data() const { return room.bytes().data(); }
    uint32_t capacity() const { return static_cast<uint32_t>(room.bytes().size()); }
    std::span<const uint8_t> bytes() const { return room.bytes().first(size); }
};

PublicCode Write(const std::string& name, std::span<const uint8_t> content) {
    return Failed(WriteResultFile(name, content)) ? DOV_ERR_IMAGE_FILE : DOV_ERR_OK;
}

class ChainedDocument {
public:
    explicit ChainedDocument(DOV_AUTO_EX_CONTEXT& chain)
        : chain_(chain), settings_(chain.settings()), steps_(settings_.steps) {}

    PublicCode handle() {
        // Taken before this document is counted: with a first number of 100 and two documents
        // started, this is 102. The thread before has counted its own by then, because it feeds
        // before it calls startNext().
        base_ = NumberedName(settings_.prefix, settings_.firstNumber + chain_.started());
        DOV_TRY(waitForTurn());
        if (chain_.failed()) // feeding on would only pocket cheques whose files may be lost
            return DOV_ERR_OK;
        DOV_TRY(allocate());
        DOV_TRY(feed());
        // The successor starts right after the feed when the reader allows it, otherwise once this
        // document has been sent on. An error before either point returns first, and the chain
        // gets no further thread from here.
        if (settings_.feedsAhead)
            DOV_TRY(chain_.startNext());
        DOV_TRY(whileHeld());
        if (!settings_.feedsAhead)
            DOV_TRY(chain_.startNext());
        DOV_TRY(takeImages());
        return writeFiles();
    }

    // Harmless when the document was never fed, or is freed already.
    PublicCode free() {
        // The id is cleared before the call, so takeImages() and the thread's final clean-up can
        // both come here and the document is freed once.
        return id_ != 0 ? DOV_DocFree(kHandle, std::exchange(id_, 0)) : DOV_ERR_OK;
    }

private:
    PublicCode waitForTurn() {
        // The running count includes this thread.
        DOV_TRY(PollUntil({.every = 100ms, .limit = kNoWaitLimit, .onTimeout = DOV_ST_RUN_TIMEOUT},
                          [&] { return DoneIf(chain_.running() <= kMostDocumentsInHand); }));
        DOV_RESULT result = DOV_ERR_OK;
        DOV_TRY(PollUntil({.every = 100ms, .limit = 6s, .onTimeout = DOV_ST_FEED_TIMEOUT}, [&] {
            uint8_t state = 0;
            result = DOV_GetRegister_Reader(kHandle, &state, nullptr, nullptr, nullptr, nullptr,
                                            nullptr);
            // A failed register call and a failed chain end the wait as readiness does. The first
            // is returned through `result`; the second returns as success and is left to the check
            // in handle().
            return DoneIf(Failed(result) || chain_.failed() || state == Raw(ReaderState::Ready));
        }));
        return result;
    }

    // Done before the feed, so running out of memory leaves no document in the reader.
    PublicCode allocate() {
        for (size_t i = 0; i < std::size(kImages); ++i) {
            if (selected(i) && !images_[i].room.allocate(settings_.imageBufferSize))
                return DOV_ERR_IMAGE_MEMORY;
        }
        if (settings_.extra.micr_samples && !samples_.room.allocate(kSamplesSize))
            return DOV_ERR_IMAGE_MEMORY;
        return DOV_ERR_OK;
    }

    PublicCode feed() {
        const DOV_RESULT result = DOV_SingleDocHandle(kHandle, &id_);
        // DOV_ERR_DOC_DONE is the answer for a fed document and must not be taken for an error.
        // Counting comes before any startNext(), whose limit and whose successor's file number
        // depend on it.
        if (result != DOV_ERR_DOC_DONE)
            DOV_TRY(result);
        chain_.countDocument();
        return DOV_ERR_OK;
    }

    PublicCode whileHeld() {
        // The codeline comes first because the callback is shown it and may answer in print_,
        // whose text and pocket the steps below use.
        DOV_TRY(receiveCodeline());
        DOV_AUTO_DOCUMENT document{.version = 1, .codeline = codeline_};
        if (settings_.extra.on_codeline)
            settings_.extra.on_codeline(&document, &print_);

        // Fixed before the samples, the endorsement and the front image, so their time counts
        // towards the pace: with 500 ms asked and 300 ms spent on them, the sleep lasts 200 ms.
        const Clock::time_point due = Clock::now() + pace();
        if (settings_.extra.micr_samples) {
            samples_.size = samples_.capacity();
            DOV_TRY(DOV_ReceiveMicrSamples(kHandle, id_, samples_.data(), &samples_.size));
        }
        if (steps_.endorses && settings_.printerOn)
            DOV_TRY(endorse());
        if (steps_.looksAtFront)
            DOV_TRY(receiveImage(0));
        std::this_thread::sleep_until(due);

        // 255 is both the pocket that print_ starts with and the answer for "none"; in that case
        // the register is not written.
        const uint8_t pocket = steps_.choosesPocket ? choosePocket() : kNoPocket;
        if (pocket != kNoPocket)
            DOV_TRY(DOV_SetRegister_DocPocket(kHandle, pocket, id_));
        return steps_.releases ? DOV_SortDocument(kHandle, id_) : DOV_ERR_OK;
    }

    PublicCode receiveCodeline() {
        uint32_t size = sizeof codeline_;
        const DOV_RESULT result = DOV_ReceiveCodeline(kHandle, id_, codeline_, &size);
        // A codeline that is missing, empty or has rejects does not stop the run; the document
        // goes on with whatever the buffer holds.
        const bool harmless = IsOneOf(
            result, {DOV_ERR_CODELINE_REJECTS, DOV_ERR_CODELINE_EMPTY, DOV_ERR_NO_CODELINE});
        return harmless ? DOV_ERR_OK : result;
    }

    PublicCode endorse() {
        // The length is bounded by the field, so a text that fills it without a terminator is
        // still read correctly.
        const std::string text(print_.text, strnlen(print_.text, sizeof print_.text));
        if (text.empty())
            return DOV_ERR_OK;
        return DOV_SendData(kHandle, DOV_DATA_PRINTER1_TEXT, 1, text.c_str(), id_);
    }

    Milliseconds pace() {
        const DOV_AUTO_EX_OPTIONS& extra = settings_.extra;
        if (!steps_.choosesPocket || !extra.pacing)
            return 0ms;
        // Both ends are included: a pacing of 500 draws from 0 to 500 ms.
        return Milliseconds(extra.random_pacing ? draw(0, extra.pacing_ms) : extra.pacing_ms);
    }

    uint8_t choosePocket() {
        // Random pockets override what the callback asked for.
        if (settings_.extra.random_pockets)
            return randomPocket();
        // Where the pocket is what sends the document on, there must be one.
        return print_.pocket == kNoPocket && !steps_.releases ? settings_.defaultPocket
                                                              : print_.pocket;
    }

    // On the small machines pocket 2 takes the rejects, which are rare.
    uint8_t randomPocket() {
        // Out of 32 lots, class 2 sends 25 to pocket 1 and 7 to pocket 2. Classes 7 and 13 send 15
        // each to pockets 1 and 3, and 2 to pocket 2.
        const uint32_t lot = draw(1, 32);
        switch (settings_.machineClass) {
        case 2: return lot > 25 ? 2 : 1;
        case 7:
        case 13: return lot <= 15 ? 1 : lot <= 30 ? 3 : 2;
        case 8:
        // Even odds over the pockets. A count of 0 is raised to 1, as the distribution needs its
        // lower bound to be no higher than its upper.
        case 14: return static_cast<uint8_t>(draw(1, std::max<uint32_t>(settings_.pocketCount, 1)));
        default: return kNoPocket;
        }
    }

    uint32_t draw(uint32_t least, uint32_t most) {
        return std::uniform_int_distribution<uint32_t>(least, most)(random_);
    }

    bool selected(size_t image) const {
        return Selects(settings_.options, kImages[image].selector);
    }

    PublicCode receiveImage(size_t index) {
        Received& image = images_[index];
        uint32_t size = image.capacity();
        const DOV_RESULT result =
            DOV_ReceiveImage(kHandle, kImages[index].selector, id_, image.data(), &size);
        // A failed fetch leaves size 0, which makes writeFiles() pass over the image.
        // DOV_ERR_IMAGE_FLAG alone is then forgiven, so one image can be absent without failing
        // the document.
        image.size = Failed(result) ? 0 : size;
        return result == DOV_ERR_IMAGE_FLAG ? DOV_ERR_OK : result;
    }

    PublicCode takeImages() {
        for (size_t i = 0; i < std::size(kImages); ++i) {
            if (selected(i))
                DOV_TRY(receiveImage(i));
        }
        // This call leaves id_ set, so the full free() below still takes place.
        if (settings_.freesEarly)
            DOV_TRY(DOV_DocFreeEx(kHandle, id_, DOV_FREE_EARLY));
        DOV_AUTO_IMAGES images{.version = 1};
        if (settings_.extra.on_images)
            settings_.extra.on_images(&images, &print_);
        // Freed before the files are written, so the reader need not hold the document while the
        // disk is busy.
        return free();
    }

    PublicCode writeFiles() {
        DOV_TRY(Write(base_ + ".txt", BytesOf(codeline_)));
        if (settings_.extra.micr_samples)
            DOV_TRY(Write(base_ + ".dam", samples_.bytes()));
        for (size_t i = 0; i < std::size(kImages); ++i) {
            if (images_[i].size > 0)
                DOV_TRY(writeImage(images_[i], base_ + kImages[i].suffix));
        }
        return DOV_ERR_OK;
    }

    PublicCode writeImage(const Received& image, const std::string& stem) const {
        const std::string name = stem + ExtensionOf(settings_.format);
        // Raw images are written as they were received. For the other formats the export converts
        // the image and is given the file name itself.
        if (settings_.format == SaveFormat::Raw)
            return Write(name, image.bytes());
        return DOV_ConvertImage(kHandle, image.data(), settings_.formatCode, nullptr, name.c_str(),
                                0);
    }

    DOV_AUTO_EX_CONTEXT& chain_;
    const ChainSettings& settings_;
    const ChainSteps& steps_;
    // Seeded from the clock for each document, so a run's draws are not repeatable.
    std::mt19937 random_{static_cast<uint32_t>(Clock::now().time_since_epoch().count())};

    std::string base_;
    uint8_t id_ = 0;
    char codeline_[DOV_CODELINE_SIZE] = {};
    DOV_AUTO_PRINT print_{.version = 1, .pocket = kNoPocket};
    Received samples_;
    Received images_[std::size(kImages)];
};

} // namespace

void Doc_HandleChainedDocument(DOV_AUTO_EX_CONTEXT& chain) noexcept {
    ChainedDocument document(chain);
    // The function is noexcept, so an exception leaving it would end the process; here it becomes
    // a result code instead.
    const PublicCode result = CatchingAll([&] { return document.handle(); });
    // An empty hopper is the normal end of a run: it records no error, and as handle() returned
    // before startNext(), the chain simply stops growing.
    const bool failed = Failed(result) && result != DOV_ERR_NO_DOCUMENT;
    if (failed)
        chain.fail(result);

    // A feed that picked up no paper has an id too.
    static_cast<void>(document.free());
    // The error is recorded first, so waiting threads give up, then the document is freed, and the
    // reader's errors are reset last.
    if (failed)
        DOV_Reset(kHandle, DOV_RESET_ERRORS);
}

} // namespace dov::usb
