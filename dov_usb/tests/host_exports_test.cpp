// What callers do with the images that the host has processed.
#include "dov_img.h"
#include "host_images_fixture.h"

#include <thread>

namespace dov::test {
namespace {

using HostExports = HostImagesTest;
using testing::ElementsAre;
using testing::HasSubstr;

std::string Magic(const Bytes& file) {
    return file.size() < 2 ? "" : std::string(file.begin(), file.begin() + 2);
}

TEST_F(HostExports, RefuseBadArgumentsAndEmptySlots) {
    OpenA4();
    Feed(sim::SampleSheet(1));
    char buffer[64];
    uint32_t size = sizeof buffer;
    DOV_DOC_PROCESS_PARAMS params{.ver = 1};

    EXPECT_EQ(DOV_ReceiveDocImage(0, DOV_SEL_FRONT, 0), 100);
    EXPECT_EQ(DOV_ReceiveDocImage(id, 0x13, 0), 101);
    EXPECT_EQ(DOV_ReceiveDocImage(id, DOV_SEL_UV_FRONT, 0), 101);
    EXPECT_EQ(DOV_ReceiveDocImage(id, DOV_SEL_FRONT, 1), 103);
    EXPECT_EQ(DOV_ReceiveDocImage(id + 1, DOV_SEL_FRONT, 0), -1000);
    EXPECT_EQ(DOV_SaveDocImage(id, DOV_SEL_FRONT, 8, 0, "a", buffer, &size), 102);
    EXPECT_EQ(DOV_SaveDocImage(id, DOV_SEL_FRONT, 2, 2, "a", buffer, &size), 103);
    EXPECT_EQ(DOV_SaveDocImage(id, DOV_SEL_FRONT, 2, 0, nullptr, buffer, &size), 104);
    EXPECT_EQ(DOV_SaveDocImage(id, DOV_SEL_FRONT, 2, 1, "a", nullptr, &size), 105);
    EXPECT_EQ(DOV_SaveDocImage(id, DOV_SEL_FRONT, 2, 128, "a", buffer, nullptr), 106);
    EXPECT_EQ(DOV_ProcessDocImage(id, DOV_SEL_FRONT, nullptr), 102);
    EXPECT_EQ(DOV_ExportDocImage(id, DOV_SEL_FRONT, nullptr, 0), 102);

    EXPECT_EQ(DOV_SaveDocImage(id, DOV_SEL_FRONT, 2, 0, "a", nullptr, nullptr), 101);
    EXPECT_EQ(DOV_ProcessDocImage(id, DOV_SEL_FRONT, &params), 101);
    EXPECT_EQ(DOV_DeleteDocImage(id, DOV_SEL_FRONT), 0);

    ASSERT_EQ(DOV_ReceiveDocImage(id, DOV_SEL_FRONT, 0), 0);
    params.typ = 4;
    EXPECT_EQ(DOV_ProcessDocImage(id, DOV_SEL_FRONT, &params), 100);
    EXPECT_EQ(DOV_SaveDocImage(id, DOV_SEL_FRONT, 2, 1, nullptr, buffer, &size), 1010);
    EXPECT_EQ(DOV_SaveDocImage(id, DOV_SEL_FRONT, 2, 0, "no/such/folder/a", nullptr, nullptr),
              1010);
}

TEST_F(HostExports, SaveInEachFormatAndDescribeTheImage) {
    OpenA4();
    SetImage({.res = 4, .quality = 20});
    Feed(sim::SampleSheet(1));
    const sim::Image rear = Received(DOV_SEL_REAR);
    for (const auto& [format, magic] :
         {std::pair(0, "BM"), {3, "BM"}, {4, "\xFF\xD8"}, {6, "II"}, {7, "II"}}) {
        ASSERT_EQ(
            DOV_SaveDocImage(id, DOV_SEL_REAR, format, DOV_SAVE_FILE, "rear", nullptr, nullptr), 0);
        EXPECT_EQ(Magic(ReadBytes("rear")), magic);
        EXPECT_TRUE(ReadBytes("rear") == Saved(DOV_SEL_REAR, format));
    }
    const size_t coarse = Saved(DOV_SEL_REAR, DOV_FMT_JPEG).size();
    SetImage({.quality = 95});
    EXPECT_GT(Saved(DOV_SEL_REAR, DOV_FMT_JPEG).size(), 2 * coarse);

    uint32_t facts[5] = {};
    uint32_t size = 20;
    EXPECT_EQ(DOV_SaveDocImage(id, DOV_SEL_REAR, 0, 128, nullptr, facts, &size), 0);
    EXPECT_THAT(facts, ElementsAre(rear.width, rear.height, 100, 100, 1));
    size = 16;
    EXPECT_EQ(DOV_SaveDocImage(id, DOV_SEL_REAR, 0, 128, nullptr, facts, &size), 104);
}

// The image library hands the bitmaps that it is given to this library, which has dov_img convert
// them.
TEST_F(HostExports, TheImageLibraryHandsABitmapOnToDovImg) {
    OpenA4();
    const auto glib = platform::Module::Load(BinFolder() / platform::LibraryFileName("dov_glib"));
    const auto convert = glib.Symbol<decltype(&DOV_ConvertImage)>("DOV_ConvertImage");
    ASSERT_TRUE(sim::WriteBmp("page.bmp", sim::SamplePage(1, sim::Side::Front)));
    const Bytes bitmap = ReadBytes("page.bmp");
    ASSERT_EQ(convert(0, bitmap.data(), DOV_FMT_JPEG, nullptr, "page.jpg", 0), 0);
    EXPECT_EQ(Magic(ReadBytes("page.jpg")), "\xFF\xD8");
    EXPECT_EQ(convert(0, bitmap.data(), 8, nullptr, "page.jpg", 0), 102);
}

TEST_F(HostExports, ProcessChangesTheImageInItsSlot) {
    OpenA4();
    Feed(sim::SampleSheet(1));
    const sim::Image front = Received(DOV_SEL_FRONT);
    const DOV_DOC_PROCESS_PARAMS turn{.ver = 1, .flph = 1, .flpv = 1, .rot = 90};
    ASSERT_EQ(DOV_ProcessDocImage(id, DOV_SEL_FRONT, &turn), 0);
    EXPECT_TRUE(Received(DOV_SEL_FRONT).pixels == Turned(front, false).pixels);

    const DOV_DOC_PROCESS_PARAMS bilevel{.ver = 1, .typ = 1, .par = 128, .res = 100};
    ASSERT_EQ(DOV_ProcessDocImage(id, DOV_SEL_FRONT, &bilevel), 0);
    const Bytes file = Saved(DOV_SEL_FRONT);
    EXPECT_EQ(file[28], 1) << "bits";
    EXPECT_EQ(sim::DecodeBmp(file).dpi, 100);
}

TEST_F(HostExports, AnExportedImageOutlivesItsDocumentAndTheReader) {
    const auto dovImg = platform::Module::Load(BinFolder() / platform::LibraryFileName("dov_img"));
    const auto close = dovImg.Symbol<decltype(&DI_Close)>("DI_Close");
    OpenA4();
    Feed(sim::SampleSheet(1));
    ASSERT_EQ(DOV_ReceiveDocImage(id, DOV_SEL_FRONT, 0), 0);
    DI_HANDLE copy = 0;
    DI_HANDLE itself = 0;
    EXPECT_EQ(DOV_ExportDocImage(id, DOV_SEL_FRONT, &copy, 1), 0);
    EXPECT_EQ(DOV_ExportDocImage(id, DOV_SEL_FRONT, &itself, 0), 0);
    EXPECT_EQ(DOV_ExportDocImage(id, DOV_SEL_FRONT, &itself, 0), 101);

    // The stand-in numbers its handles in order, so the next is the rear's, which stays in its
    // slot.
    ASSERT_EQ(DOV_ReceiveDocImage(id, DOV_SEL_REAR, 0), 0);
    ASSERT_EQ(DOV_Close_Device(kHandle), 0);
    EXPECT_EQ(close(copy + 1), DI_ERR_HANDLE);
    EXPECT_EQ(close(copy), DI_OK);
    EXPECT_EQ(close(itself), DI_OK);
}

TEST_F(HostExports, ReceiveImageGivesABitmapAndKeepsTheFrontWhileAWindowNeedsIt) {
    OpenA4("[IMAGE2]\nBUFSIZE=1000000\n");
    SetImage({.windows = {0, 0, 4, 4, 0, 0, 0, 0}});
    Feed(sim::SampleSheet(1));
    Bytes buffer(1'000'000);
    const auto receive = [&](uint8_t selector, uint32_t size = 0) {
        const DOV_RESULT result = DOV_ReceiveImage(kHandle, selector, id, buffer.data(), &size);
        return result == 0 ? sim::DecodeBmp(std::span(buffer).first(size))
                           : sim::Image{.width = result};
    };
    const auto held = [&](uint8_t selector) {
        return DOV_SaveDocImage(id, selector, DOV_FMT_BMP, DOV_SAVE_FILE, "held", nullptr,
                                nullptr) == 0;
    };
    EXPECT_EQ(receive(DOV_SEL_REAR, 5000).width, 1010);
    EXPECT_LT(sim::Difference(receive(DOV_SEL_REAR), Rear(1)), 2);
    EXPECT_FALSE(held(DOV_SEL_REAR));

    EXPECT_LT(sim::Difference(receive(DOV_SEL_FRONT), Front(1)), 2);
    EXPECT_TRUE(held(DOV_SEL_FRONT));
    EXPECT_EQ(receive(DOV_SEL_WINDOW1).width, 64);
    receive(DOV_SEL_FRONT);
    EXPECT_FALSE(held(DOV_SEL_FRONT));
    EXPECT_EQ(reader.exchanges(0x94, 0x20).size(), 1U) << "the front is read once";
}

TEST_F(HostExports, ConvertImageTakesBitmaps) {
    OpenA4();
    ASSERT_TRUE(sim::WriteBmp("page.bmp", Front(1)));
    const Bytes bmp = ReadBytes("page.bmp");
    Bytes memory(bmp.size());
    EXPECT_EQ(DOV_ConvertImage(kHandle, bmp.data(), 2, memory.data(), nullptr, 1), 0);
    EXPECT_TRUE(memory == bmp);
    EXPECT_EQ(DOV_ConvertImage(kHandle, bmp.data(), 0x42, nullptr, "half.bmp", 0), 0);
    EXPECT_EQ(sim::ReadBmp("half.bmp").width, 700);
    EXPECT_EQ(DOV_ConvertImage(kHandle, bmp.data(), 0x86, nullptr, "page.tif", 0), 0);
    EXPECT_EQ(Magic(ReadBytes("page.tif")), "II");

    EXPECT_EQ(DOV_ConvertImage(kHandle, nullptr, 2, nullptr, "a", 0), 101);
    EXPECT_EQ(DOV_ConvertImage(kHandle, bmp.data(), 0x41, nullptr, "a", 0), 102);
    EXPECT_EQ(DOV_ConvertImage(kHandle, bmp.data(), 2, nullptr, "a", 1), 103);
    EXPECT_EQ(DOV_ConvertImage(kHandle, bmp.data(), 2, memory.data(), nullptr, 0), 104);
    EXPECT_EQ(DOV_ConvertImage(kHandle, bmp.data(), 2, memory.data(), "a", 2), 105);
    EXPECT_EQ(DOV_ConvertImage(kHandle, "QO", 2, nullptr, "a", 0), 1025);
    EXPECT_EQ(DOV_ConvertImage(kHandle, "QO", 4, nullptr, "a", 0), 1030);
    EXPECT_EQ(DOV_ConvertImage(kHandle, bmp.data(), 4, nullptr, "no/such/folder/a", 0), 1010);
}

TEST_F(HostExports, ThreadsMayShareADocument) {
    OpenA4();
    SetImage({.windows = {0, 0, 4, 4, 0, 0, 0, 0}});
    Feed(sim::SampleSheet(1));
    std::vector<std::thread> threads;
    for (const uint8_t selector : {DOV_SEL_FRONT, DOV_SEL_REAR, DOV_SEL_WINDOW1, DOV_SEL_FRONT}) {
        threads.emplace_back([=, this] {
            EXPECT_EQ(DOV_ReceiveDocImage(id, selector, 0), 0);
            EXPECT_EQ(DOV_DeleteDocImage(id, selector), 0);
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_LT(sim::Difference(Received(DOV_SEL_FRONT), Front(1)), 2);
}

TEST_F(HostExports, TheReaderDoesNotOpenWithoutDovImg) {
    Attach({.model = "DOV8210"});
    InstalledLibrary library;
    // Another library in its place, or the search would go on to the one beside this program.
    std::filesystem::copy_file(BinFolder() / platform::LibraryFileName("GSRMSDll"),
                               library.folder() / platform::LibraryFileName("dov_img"));
    library.Load();
    EXPECT_EQ(library.Open(), 204);
}

TEST_F(HostExports, OnlyTheFirstRecognitionEngineIsIndispensable) {
    Attach({.model = "DOV8210"});
    InstalledLibrary library({platform::LibraryFileName("dov_img")}); // and no fonts
    const auto ini = library.folder() / "dov_dll.ini";
    WriteText(ini, "[DEBUG]\nLEVEL=1\nLOGFILE=usb.log\n[OCR]\nENGINE2=1\n");
    library.Load();
    EXPECT_EQ(library.Open(), 0);
    WriteText(ini, "[OCR]\nENGINE=1\n");
    EXPECT_EQ(library.Open(), 204);
    library.Unload();
    EXPECT_THAT(ReadText("usb.log"), testing::AllOf(HasSubstr("*** dov_img OCR 2 init failed! ***"),
                                                    HasSubstr("*** dov_img OCR 3 init failed! ***"),
                                                    HasSubstr("@@@ dov_img ver.: 2.17 @@@"),
                                                    HasSubstr("*** dov_img init failed! ***")));
}

} // namespace
} // namespace dov::test
