// dov_batch OUTDIR: scans the whole hopper through the device library. Each cheque becomes two
// JPEG files and a text file with its magnetic codeline.
//
// DOV_AutoDocHandle does as much in one call. This program takes the steps itself, as one must that
// looks at each cheque: while a second thread saves one, the first feeds the next.
#include "dov_usb.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

std::string InWords(DOV_RESULT result) {
    static const std::map<DOV_RESULT, const char*> kWords = {
        {DOV_ERR_DEVICE_NOT_FOUND, "no reader is attached"},
        {DOV_ERR_DEVICE_BUSY, "another program is using the reader"},
        {DOV_ERR_COMM, "the reader does not answer"},
        {DOV_ERR_NOT_READY, "the reader is not ready"},
        {DOV_ERR_READER_1, "a cheque has jammed"},
        {DOV_ERR_READER_4, "a cheque has jammed"},
        {DOV_ERR_READER_2, "two cheques were fed at once"},
        {DOV_ERR_DOUBLE_FEED, "two cheques were fed at once"},
        {DOV_ERR_FEED_TIMEOUT, "a cheque did not come through in time"},
        {DOV_ERR_POCKET_1, "the pocket is full"},
        {DOV_ERR_IMAGE_FILE, "the file cannot be written"},
        {DOV_ERR_IMGLIB_MISSING, "dov_glib is missing or too old"},
        {DOV_ERR_DI_START, "dov_img is missing or too old"},
    };
    const auto found = kWords.find(result);
    const std::string words = found != kWords.end() ? found->second : "see dov_usb_codes.h";
    return words + " (error " + std::to_string(result) + ")";
}

void Check(DOV_RESULT result, const std::string& task) {
    if (result != DOV_ERR_OK)
        throw std::runtime_error("cannot " + task + ": " + InWords(result));
}

class Reader {
public:
    Reader() {
        char identity[DOV_IDENTITY_SIZE];
        uint16_t version = 0;
        Check(DOV_Open_Device(nullptr, &handle, model, identity, "*", nullptr, &version),
              "open a reader");
    }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;
    ~Reader() { DOV_Close_Device(handle); }

    DOV_HANDLE handle = 0;
    char model[DOV_MODEL_NAME_SIZE] = {};
};

void SetUp(DOV_HANDLE reader) {
    DOV_REG_HWCONFIG_EX hardware;
    Check(DOV_GetRegister_HWConfigEx(reader, &hardware), "ask what the reader is fitted with");
    const uint8_t crop = (hardware.cfg1 & 1) != 0 ? 1 | DOV_CROP_ON_HOST : 1;
    const DOV_REG_WINDOWS noWindows = {};

    Check(DOV_Reset(reader, DOV_RESET_DOCUMENTS), "reset the reader");
    // Work mode 1 sends each cheque straight to its pocket; double-feed setting 6 stops at one.
    Check(DOV_SetRegister_General(reader, 1, 1, 6, 0, 0, 1), "set the work mode");
    // Grey, 200 dpi, 8 bits, cropped to the cheque, JPEG quality 80.
    Check(DOV_SetRegister_Image(reader, 1, 2, 8, 3, crop, DOV_CMP_HOST, 80, 0, 0, &noWindows),
          "set the images");
    // Either magnetic font, and no optical one.
    Check(DOV_SetRegister_Decode(reader, 1, 3, 0, 0), "switch the codeline on");
}

// Gives the cheque's id, or 0 when the hopper is empty.
uint8_t Feed(DOV_HANDLE reader) {
    uint8_t id = 0;
    DOV_RESULT result = DOV_SingleDocHandle(reader, &id);
    for (int tries = 0; result == DOV_ERR_NOT_READY && tries < 300; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        result = DOV_SingleDocHandle(reader, &id);
    }
    if (result == DOV_ERR_NO_DOCUMENT) {
        if (id != 0) // a sheet that the reader did not pick up has an id all the same
            DOV_DocFree(reader, id);
        return 0;
    }
    if (result != DOV_ERR_DOC_DONE)
        Check(result, "feed");
    return id;
}

void SaveSide(DOV_HANDLE reader, uint8_t id, uint8_t side, const std::string& file) {
    uint32_t size = 16 << 20; // enough for an A4 page
    const std::unique_ptr<uint8_t[]> image(new uint8_t[size]);
    Check(DOV_ReceiveImage(reader, side, id, image.get(), &size), "receive " + file);
    Check(DOV_ConvertImage(reader, image.get(), DOV_FMT_JPEG, nullptr, file.c_str(), 0),
          "save " + file);
}

void Save(DOV_HANDLE reader, uint8_t id, const std::filesystem::path& folder, int number) {
    char codeline[DOV_CODELINE_SIZE] = {};
    uint32_t size = sizeof codeline;
    const DOV_RESULT result = DOV_ReceiveCodeline(reader, id, codeline, &size);
    if (result != DOV_ERR_CODELINE_REJECTS && result != DOV_ERR_CODELINE_EMPTY &&
        result != DOV_ERR_NO_CODELINE)
        Check(result, "receive the codeline");

    char name[16];
    std::snprintf(name, sizeof name, "%06d", number);
    const std::string base = (folder / name).string();
    SaveSide(reader, id, DOV_SEL_FRONT, base + "f.jpg");
    SaveSide(reader, id, DOV_SEL_REAR, base + "r.jpg");
    if (!(std::ofstream(base + ".txt") << codeline << std::flush))
        Check(DOV_ERR_IMAGE_FILE, "save " + base + ".txt");

    Check(DOV_DocFree(reader, id), "end the cheque");
    std::printf("%s  %s\n", name, codeline);
    std::fflush(stdout);
}

void ScanHopper(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    const Reader reader;
    SetUp(reader.handle);

    std::future<void> saving; // waits for its thread, also when Feed throws
    for (int number = 1;; ++number) {
        const uint8_t id = Feed(reader.handle);
        if (saving.valid())
            saving.get();
        if (id == 0)
            return;
        saving = std::async(std::launch::async, Save, reader.handle, id, folder, number);
    }
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: dov_batch OUTDIR\n");
        return 2;
    }
    try {
        ScanHopper(argv[1]);
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "dov_batch: %s\n", error.what());
        return 1;
    }
}
