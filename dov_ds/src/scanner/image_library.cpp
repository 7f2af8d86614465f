/*
 * Starts and stops dov_img and wraps its image handles. The ImageLibrary constructor loads the
 * library, picks the recognition engine from the settings and calls DI_Init; the destructor calls
 * DI_Deinit. Each Image keeps a pointer to the ImageLibrary and closes its handle through it, so
 * the library object must outlive its images. Image calls pass their result through Check, which
 * turns a failure into an exception, while the destructors do their work inside IgnoringFailure
 * because an exception that leaves a destructor ends the program.
 */
#include "scanner/image_library.h"

#include <charconv>
#include <utility>
#include <vector>

#include "base/text.h"
#include "platform/ini_file.h"
#include "platform/paths.h"

namespace dov::ds {
namespace {

namespace fs = std::filesystem;

bool IsRecentEnough(const platform::FileVersion& version) {
    return version >= platform::FileVersion{2, 14};
}

void Check(int32_t result, Site site) {
    if (result != DI_OK)
        throw CExceptionGeneric(EXGEN_DOVIMGERR, site, result);
}

std::vector<fs::path> FontsIn(const fs::path& folder) {
    std::vector<fs::path> fonts;
    std::error_code ignored;
    // With the error code, a folder that cannot be opened yields an empty range instead of an
    // exception, and NewestFont then reports the empty list as EXGEN_LIBLOAD.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ignored)) {
        if (LowerCase(platform::NarrowFromPath(entry.path().extension())) == ".en")
            fonts.push_back(entry.path());
    }
    // Directories are listed in no fixed order. max_element returns the first of equal elements,
    // so sorting makes the choice between fonts of the same number repeatable.
    std::sort(fonts.begin(), fonts.end());
    return fonts;
}

// A font's number is the last two characters before its extension.
int FontNumber(const fs::path& font) {
    const std::string stem = platform::NarrowFromPath(font.stem());
    int number = 0;
    // A stem of ab07 gives 7; abx7 gives 0, because from_chars fails at the x and leaves the
    // number as it was.
    if (stem.size() >= 2)
        std::from_chars(stem.data() + stem.size() - 2, stem.data() + stem.size(), number);
    return number;
}

// The font with the highest number; the folder itself when no font has one.
std::string NewestFont(const fs::path& folder) {
    const std::vector<fs::path> fonts = FontsIn(folder);
    if (fonts.empty())
        throw CExceptionGeneric(EXGEN_LIBLOAD, Module::Scanner);
    const fs::path& newest = *std::ranges::max_element(fonts, {}, FontNumber);
    return FontNumber(newest) > 0 ? platform::NarrowFromPath(newest)
                                  : platform::FolderPrefix(folder);
}

} // namespace

ImageLibrary::ImageLibrary() : BoundLibrary("dov_img", IsRecentEnough, Module::Scanner) {
    // If this throws, the destructor of ImageLibrary does not run, so DI_Deinit is not called
    // after a failed start; the base class is still destroyed.
    InitOcrEngine();
}

ImageLibrary::~ImageLibrary() {
    IgnoringFailure(Module::Scanner, [&] {
        if (DI_Deinit() != DI_OK)
            throw CExceptionGeneric(EXGEN_LIBUNLOAD, Module::Scanner);
    });
}

void ImageLibrary::InitOcrEngine() {
    ocrEngine_ = platform::IniFile(SettingsFile()).Integer("OCR", "ENGINE", DI_OCR_ENGINE_A);
    DI_INIT_PARAMS params{.layout = DI_INIT_LAYOUT};
    const fs::path fontFolder = Folder() / "DOVFont";
    // Declared outside the switch because params only points at its characters, which must stay
    // alive until DI_Init has returned.
    std::string fonts;
    switch (ocrEngine_) {
    case 0: break;
    case DI_OCR_ENGINE_A:
        fonts = NewestFont(fontFolder);
        params.engines = DI_ENGINE_OCR_A;
        params.fontFile = fonts.c_str();
        break;
    case DI_OCR_ENGINE_B: params.engines = DI_ENGINE_OCR_B; break;
    case DI_OCR_ENGINE_C:
        fonts = platform::FolderPrefix(fontFolder);
        params.engines = DI_ENGINE_OCR_C;
        params.fontFolder = fonts.c_str();
        break;
    default: throw CExceptionGeneric(EXGEN_LIBLOAD, Module::Scanner);
    }
    if (DI_Init(&params) != DI_OK)
        throw CExceptionGeneric(EXGEN_LIBLOAD, Module::Scanner);
}

// The source is left with handle 0, which its destructor skips, so the handle is closed once.
Image::Image(Image&& other) noexcept
    : library_(other.library_), handle_(std::exchange(other.handle_, 0)) {}

Image::~Image() {
    if (handle_ != 0)
        IgnoringFailure(Module::Scanner,
                        [&] { Check(library_->DI_Close(handle_), Module::Scanner); });
}

Image Image::FromBmp(const ImageLibrary& library, const void* bmp) {
    const DI_OPEN_PARAMS params{.layout = DI_OPEN_LAYOUT, .source = DI_SOURCE_BMP, .bmp = bmp};
    DI_HANDLE handle = 0;
    Check(library.DI_Open(&handle, &params), Module::ScanMachineDov);
    return {library, handle};
}

DI_IMAGE_INFO Image::GetInfo(uint32_t items) const {
    DI_IMAGE_INFO info{.layout = DI_INFO_LAYOUT_2, .items = items};
    Check(library_->DI_GetInfo(handle_, &info), Module::Scanner);
    return info;
}

void Image::Process(DI_PROCESS_PARAMS params) const {
    params.layout = DI_PROCESS_LAYOUT;
    Check(library_->DI_Process(handle_, &params), Module::Scanner);
}

void Image::Save(DI_SAVE_PARAMS params) const {
    params.layout = DI_SAVE_LAYOUT;
    Check(library_->DI_Save(handle_, &params), Module::Scanner);
}

std::optional<DI_READ_RESULT> Image::ReadOcr(DI_OCR_PARAMS params) const {
    params.layout = DI_OCR_LAYOUT;
    DI_READ_RESULT result{.layout = DI_RESULT_LAYOUT};
    // Goes in as 1, the number of records that result has room for; if it comes back as 0, nothing
    // was read.
    int32_t count = 1;
    Check(library_->DI_ReadOcr(handle_, &result, &count, &params), Module::Scanner);
    return count > 0 ? std::optional(result) : std::nullopt;
}

} // namespace dov::ds
