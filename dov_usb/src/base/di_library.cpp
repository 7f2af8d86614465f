/*
 * Loads dov_img at run time, looks up its entry points and wraps one image in an object that
 * closes it. Di_Bind returns the table of functions as a shared, read-only block, and an open
 * DiImage holds a share of it, so the library stays loaded as long as the image is open. Calls
 * that pass a record stamp its layout number first, then reduce the library's result to one status
 * per kind of call. Reading, processing and saving use library_ without a test, so open must have
 * succeeded before them.
 */
#include "base/di_library.h"

#include <utility>

namespace dov::usb {
namespace {

constexpr uint32_t kOcrTuning = 30;

// The library's own error number is dropped here; the caller learns only which kind of call
// failed.
DOV_STATUS StatusOf(int32_t result, DOV_STATUS onFailure) {
    return result == DI_OK ? DOV_ST_OK : onFailure;
}

// Asks for a single result: count goes in as 1, the room there is. If it comes back as 0 with
// DI_OK, nothing was found, and the caller gets DI_OK with an empty text.
template <class Function, class Params>
int32_t ReadOne(Function read, DI_HANDLE image, const Params& params, DI_READ_RESULT& result) {
    result = {.layout = DI_RESULT_LAYOUT};
    int32_t count = 1;
    const int32_t code = read(image, &result, &count, &params);
    // Wipes the whole record, so that nothing the library left in it passes for a result.
    if (code != DI_OK || count < 1)
        result = {};
    // Ends the text even when it fills the array, so that it can be read as a C string.
    result.text[DI_TEXT_SIZE - 1] = '\0';
    return code;
}

} // namespace

std::shared_ptr<const DiLibrary> Di_Bind(const std::filesystem::path& folder) {
    const std::string name = platform::LibraryFileName("dov_img");
    DiLibrary di{.module = platform::Module::Load(folder / name)};
    if (!di.module)
        di.module = platform::Module::Load(name);

    // This refers into di, so the lookups must be over before di is moved from below.
    const platform::Module& module = di.module;
    const bool complete =
        module && module.Resolve("DI_Init", di.init) && module.Resolve("DI_Deinit", di.deinit) &&
        module.Resolve("DI_GetVersion", di.getVersion) && module.Resolve("DI_Open", di.open) &&
        module.Resolve("DI_Close", di.close) && module.Resolve("DI_GetInfo", di.getInfo) &&
        module.Resolve("DI_Save", di.save) && module.Resolve("DI_Process", di.process) &&
        module.Resolve("DI_ReadOcr", di.readOcr) &&
        module.Resolve("DI_ReadBarcode", di.readBarcode);
    return complete ? std::make_shared<const DiLibrary>(std::move(di)) : nullptr;
}

// The move constructor comes through here too, with library_ still null, so close() then does
// nothing. The source ends up without library and handle, and its destructor closes nothing.
DiImage& DiImage::operator=(DiImage&& other) noexcept {
    // Without this test a move onto itself would close the image.
    if (this != &other) {
        (void)close();
        library_ = std::move(other.library_);
        handle_ = std::exchange(other.handle_, 0);
    }
    return *this;
}

DOV_STATUS DiImage::open(std::shared_ptr<const DiLibrary> library, DI_OPEN_PARAMS params,
                         uint8_t nbt) {
    // A set library_ is the mark of an open image, so a second open is refused until close or
    // release.
    if (!library || library_)
        return DOV_ST_WRONG_STATE;
    params.layout = DI_OPEN_LAYOUT;
    params.nbt = nbt;
    DI_HANDLE opened = 0;
    DOV_TRY(StatusOf(library->open(&opened, &params), DOV_ST_DI_OPEN));
    // Set only after success: a failed open leaves the object empty and ready for another try.
    library_ = std::move(library);
    handle_ = opened;
    return DOV_ST_OK;
}

DOV_STATUS DiImage::close() {
    // release() resets library_, so this copy keeps the function table alive during the call. The
    // object is empty afterwards even if the library reports a failure, and a second close gives
    // DOV_ST_OK.
    const std::shared_ptr<const DiLibrary> library = library_;
    return library ? StatusOf(library->close(release()), DOV_ST_DI_CLOSE) : DOV_ST_OK;
}

// Gives up the share of the library as well, so the receiver needs its own to keep dov_img loaded.
DI_HANDLE DiImage::release() {
    library_.reset();
    return std::exchange(handle_, 0);
}

// The call can succeed and still give DOV_ST_BAD_VALUE: with DI_ITEM_RESOLUTION asked for, an xDpi
// of 0 is refused. Without that item the two values are not looked at.
DOV_STATUS DiImage::getInfo(uint32_t items, DI_IMAGE_INFO& info) const {
    info = {.layout = DI_INFO_LAYOUT, .items = items};
    DOV_TRY(StatusOf(library_->getInfo(handle_, &info), DOV_ST_DI_INFO));
    // Everyone who asks for the resolution divides by it.
    const bool usable = (items & DI_ITEM_RESOLUTION) == 0 || (info.xDpi > 0 && info.yDpi > 0);
    return usable ? DOV_ST_OK : DOV_ST_BAD_VALUE;
}

DOV_STATUS DiImage::process(DI_PROCESS_PARAMS params) const {
    params.layout = DI_PROCESS_LAYOUT;
    return StatusOf(library_->process(handle_, &params), DOV_ST_DI_PROCESS);
}

// Unlike process, this works on the caller's own record, so the layout number and whatever the
// library writes there remain visible to the caller.
DOV_STATUS DiImage::save(DI_SAVE_PARAMS& params) const {
    params.layout = DI_SAVE_LAYOUT;
    return StatusOf(library_->save(handle_, &params), DOV_ST_FILE_WRITE);
}

DOV_STATUS DiImage::readOcr(DI_OCR_PARAMS params, DI_READ_RESULT& result) const {
    params.layout = DI_OCR_LAYOUT;
    // Replaces whatever the caller put there.
    params.tuning = kOcrTuning;
    return StatusOf(ReadOne(library_->readOcr, handle_, params, result), DOV_ST_OCR_FAILED);
}

DOV_STATUS DiImage::readBarcode(DI_BARCODE_PARAMS params, DI_READ_RESULT& result) const {
    params.layout = DI_BARCODE_LAYOUT;
    params.engine = DI_BARCODE_ENGINE;
    return StatusOf(ReadOne(library_->readBarcode, handle_, params, result), DOV_ST_DI_BARCODE);
}

} // namespace dov::usb
