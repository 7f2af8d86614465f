/*
 * Runs the library against a simulated reader and records what the callbacks are told, for tests
 * to compare. Batch::Run passes itself as the user value, and the started callback swaps that for
 * the document's own record, which the document's later callbacks fill. The hooks of the batch are
 * reached through one global pointer, so only one batch can run at a time. Scanning initialises
 * the library before a test and closes the machine after it, and each Close also checks that the
 * simulator has noted no breaches.
 */
#include "fixture.h"

#include <cstring>

namespace dov::test {
namespace {

// Guards insertion into Batch::documents, as documents have threads of their own. The records are
// filled without it: each callback writes to its own document's record, and a std::map leaves its
// elements in place when others are added.
std::mutex recording;
Batch* current = nullptr; // for on_run_ended, which has no user value

// Copies the pixels while the callback still runs. The bitmap's padded rows, stored from the
// bottom up, become rows from the top without padding, with one byte for each channel.
sim::Image Picture(const QODOV_IMAGE& record) {
    int32_t headerWidth = 0;
    // A bitmap header begins with its own size in four bytes, and the width follows. memcpy reads
    // it without relying on alignment.
    std::memcpy(&headerWidth, static_cast<const char*>(record.bitmap_header) + 4, 4);
    EXPECT_EQ(headerWidth, static_cast<int32_t>(record.width));

    sim::Image image{static_cast<int>(record.width), static_cast<int>(record.height),
                     record.bits_per_pixel == 24 ? 3 : 1, static_cast<int>(record.x_resolution)};
    // Bitmap rows are padded to a multiple of four bytes: 5 pixels of 24 bits take 15 bytes, and
    // (120 + 31) / 32 * 4 gives 16.
    const size_t stride = (record.width * record.bits_per_pixel + 31) / 32 * 4;
    const size_t length = size_t{record.width} * image.channels;
    image.pixels.resize(length * record.height);
    for (size_t y = 0; y < record.height; ++y) {
        // With a height of 3, row 0 of the copy comes from row 2 of the bitmap.
        const uint8_t* from = record.pixels + (record.height - 1 - y) * stride;
        uint8_t* to = &image.pixels[y * length];
        if (record.bits_per_pixel == 8)
            std::memcpy(to, from, length);
        // The leftmost pixel is the highest bit: x = 10 tests byte 1 against 0x80 >> 2, which is
        // 0x20.
        for (size_t x = 0; record.bits_per_pixel == 1 && x < length; ++x)
            to[x] = (from[x / 8] & 0x80 >> x % 8) != 0 ? 255 : 0;
        // Bitmaps store blue first, so each triple is reversed: x = 3, 4, 5 read bytes 5, 4, 3.
        for (size_t x = 0; record.bits_per_pixel == 24 && x < length; ++x)
            to[x] = from[x / 3 * 3 + 2 - x % 3];
    }
    return image;
}

// The started callback swaps the run's user value for the document's own record.
SeenDocument& Seen(void* user) {
    return *static_cast<SeenDocument*>(user);
}

// The names are joined with spaces, so `calls` shows at the end which callbacks came and in what
// order. Without an answer hook the reply is true.
QODOV_BOOL Answer(const std::string& call, uint32_t index, void* user) {
    Seen(user).calls += (Seen(user).calls.empty() ? "" : " ") + call;
    return !current->answer || current->answer(call, index);
}

QODOV_BOOL QODOV_CALLBACK OnStarted(uint32_t index, void** user, const QODOV_DOC_STARTED_INFO*) {
    {
        // Indexing creates the record. The lock ends with this block, before Answer, so a hook
        // that waits does not keep other documents from starting.
        const std::lock_guard lock(recording);
        *user = &static_cast<Batch*>(*user)->documents[index];
    }
    return Answer("started", index, *user);
}

QODOV_BOOL QODOV_CALLBACK OnCodelines(uint32_t index, void* user, uint32_t count,
                                      const QODOV_CODELINE* codelines,
                                      QODOV_CODELINE_REPLY* reply) {
    // The pointer must be null exactly when there is nothing to show. A span of null and 0 is
    // empty, so the loop needs no check.
    EXPECT_EQ(count == 0, codelines == nullptr);
    for (const QODOV_CODELINE& codeline : std::span(codelines, count))
        Seen(user).codelines.push_back({codeline.source, codeline.font, codeline.text});
    if (current->onCodelines)
        current->onCodelines(codelines, *reply);
    return Answer("codelines", index, user);
}

QODOV_BOOL QODOV_CALLBACK OnBarcodes(uint32_t index, void* user, uint32_t count,
                                     const QODOV_BARCODE* barcodes, QODOV_NAME_REPLY*) {
    for (const QODOV_BARCODE& barcode : std::span(barcodes, count))
        Seen(user).barcodes.push_back({barcode.source, barcode.type, barcode.text});
    return Answer("barcodes", index, user);
}

QODOV_BOOL QODOV_CALLBACK OnImages(uint32_t index, void* user, uint32_t count,
                                   const QODOV_IMAGE* images, QODOV_NAME_REPLY* reply) {
    for (const QODOV_IMAGE& image : std::span(images, count))
        Seen(user).images.push_back({image, Picture(image)});
    if (current->onImages)
        current->onImages(*reply);
    return Answer("images", index, user);
}

QODOV_BOOL QODOV_CALLBACK OnResult(uint32_t index, void* user, const QODOV_DOC_RESULT* result) {
    for (const QODOV_CODELINE& codeline : std::span(result->codelines, result->codeline_count))
        Seen(user).files.emplace_back(codeline.file_name);
    for (const QODOV_BARCODE& barcode : std::span(result->barcodes, result->barcode_count))
        Seen(user).files.emplace_back(barcode.file_name);
    for (const QODOV_IMAGE& image : std::span(result->images, result->image_count)) {
        Seen(user).files.emplace_back(image.file_name);
        // An image comes either with pixels and an empty name, or with a name and no pixels. The
        // name itself is dereferenced, so it must not be null.
        EXPECT_EQ(image.pixels == nullptr, *image.file_name != '\0') << "pixels go with the file";
    }
    Seen(user).alreadyDone = result->already_done != 0;
    return Answer("result", index, user);
}

// This callback has no return value, so the hook's answer is dropped.
void QODOV_CALLBACK OnError(uint32_t index, void* user, QODOV_ERROR) {
    Answer("error", index, user);
}

QODOV_BOOL QODOV_CALLBACK OnEnded(uint32_t index, void* user, const QODOV_DOC_ENDED_INFO* info) {
    Seen(user).ended = *info;
    return Answer("ended", index, user);
}

// The end of the run belongs to no document: it enters no record's `calls`, and the hook is given
// index 0.
QODOV_BOOL QODOV_CALLBACK OnRunEnded(uint32_t done, const QODOV_RUN_RESULT*) {
    current->doneAtRunEnd = done;
    return !current->answer || current->answer("run ended", 0);
}

} // namespace

std::ostream& operator<<(std::ostream& out, const SeenText& seen) {
    return out << "{" << seen.source << ", " << seen.kind << ", \"" << seen.text << "\"}";
}

QODOV_ERROR Batch::Run(QODOV_HINST machine, uint32_t count) {
    current = this;
    // The values follow the order of the fields, with the structure's version first. An unset
    // firstIndex goes in as 0 with a false flag, which tells it from a chosen index of 0.
    const QODOV_RUN_OPTS options{2,
                                 firstIndex.value_or(0),
                                 firstIndex.has_value(),
                                 OnStarted,
                                 OnEnded,
                                 OnCodelines,
                                 OnBarcodes,
                                 OnImages,
                                 OnResult,
                                 OnRunEnded,
                                 OnError,
                                 this};
    const QODOV_ERROR result = QoDov_Run(machine, count, &done, &options);

    QODOV_ERROR error = QD_ERR__OK;
    uint32_t index = 0;
    // Empties the error queue, whatever the run returned. The call's own result says whether the
    // query worked; QD_ERR__OK in `error` means that no entry was left.
    while (QoDov_GetError(machine, &error, &index, nullptr) == QD_ERR__OK && error != QD_ERR__OK)
        errors.emplace_back(error, index);
    return result;
}

// The map is sorted, so these are in ascending order and not in the order in which the documents
// started.
std::vector<uint32_t> Batch::indices() const {
    std::vector<uint32_t> all;
    for (const auto& document : documents)
        all.push_back(document.first);
    return all;
}

void Scanning::SetUp() {
    ASSERT_OK(QoDov_Init(nullptr));
}

void Scanning::TearDown() {
    Close();
    EXPECT_OK(QoDov_Deinit());
}

void Scanning::Open(const sim::Config& config) {
    // Comes first, so that breaches of the earlier reader are caught before another one is
    // attached.
    Close();
    reader = sim::AttachOnly(config);
    ASSERT_OK(QoDov_Open(&machine, QD_MI__USB, nullptr)) << config.model;
}

void Scanning::OpenForCheques(const sim::Config& config) {
    Open(config);
    SetAll(QD_PAR__MICR_FONT, {QD_CF__E13B});
    Set({{QD_PAR__MICR_ENABLED, 1},
         {QD_PAR__IMAGE_ENABLED, 1},
         {QD_PAR__TRANSPORT_TIMEOUT, 65535}});
}

// May be called with no machine open, and then just checks for breaches. The handle is cleared
// before its close is judged, so TearDown does not close it a second time.
void Scanning::Close() {
    if (machine != nullptr) {
        EXPECT_OK(QoDov_Close(std::exchange(machine, nullptr)));
    }
    EXPECT_EQ(sim::TakeBreaches(), "");
}

void Scanning::Set(std::initializer_list<std::pair<QODOV_PARAMETER, int32_t>> settings) {
    for (const auto& [param, value] : settings)
        EXPECT_OK(QoDov_SetParam(machine, param, value)) << param << " = " << value;
}

void Scanning::SetAll(QODOV_PARAMETER param, const Values& values) {
    EXPECT_OK(
        QoDov_SetParamVect(machine, param, values.data(), static_cast<uint32_t>(values.size())));
}

void Scanning::WriteFilesInto(const std::string& folder) {
    std::filesystem::create_directories(folder);
    for (const auto param : {QD_PAR__CODELINE_PATH, QD_PAR__BARCODE_PATH, QD_PAR__IMAGE_PATH,
                             QD_PAR__DOCUMENT_REPORT_PATH})
        EXPECT_OK(QoDov_SetParamStr(machine, param, folder.c_str()));
}

int32_t Scanning::Get(QODOV_PARAMETER param) {
    // Shows up in a failing comparison if the call wrote nothing.
    int32_t value = -12345;
    EXPECT_OK(QoDov_GetParam(machine, param, &value)) << param;
    return value;
}

// The exact list of calls also rules out an error callback. The front image has to come before the
// rear one.
void ExpectSample(const SeenDocument& document, int number) {
    SCOPED_TRACE("sample " + std::to_string(number));
    EXPECT_EQ(document.calls, "started codelines barcodes images result ended");
    // The assertions leave this function before a missing element is read, but the calling test
    // goes on.
    ASSERT_FALSE(document.codelines.empty());
    EXPECT_EQ(document.codelines[0],
              (SeenText{QD_CS__MICR, QD_CF__E13B, sim::SampleCodeline(number)}));
    ASSERT_EQ(document.images.size(), 2U);
    EXPECT_EQ(sim::Identify(document.images[0].picture), Front(number));
    EXPECT_EQ(sim::Identify(document.images[1].picture), Rear(number));
}

// The model becomes part of the test's name, which must consist of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Reader, OnBothKinds, testing::Values("DOV5205AF", "DOV8210"),
                         [](const auto& test) { return std::string(test.param); });

} // namespace dov::test
