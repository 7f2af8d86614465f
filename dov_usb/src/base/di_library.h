// The binding of dov_img, which processes the images of a reader that leaves that to the host.
#pragma once

#include "base/status.h"
#include "dov_img.h"
#include "platform/module.h"

#include <memory>

namespace dov::usb {

struct DiLibrary {
    platform::Module module;
    decltype(&DI_Init) init = nullptr;
    decltype(&DI_Deinit) deinit = nullptr;
    decltype(&DI_GetVersion) getVersion = nullptr;
    decltype(&DI_Open) open = nullptr;
    decltype(&DI_Close) close = nullptr;
    decltype(&DI_GetInfo) getInfo = nullptr;
    decltype(&DI_Save) save = nullptr;
    decltype(&DI_Process) process = nullptr;
    decltype(&DI_ReadOcr) readOcr = nullptr;
    decltype(&DI_ReadBarcode) readBarcode = nullptr;
};

// Looks in `folder` first, then where the system does. Null unless all ten functions are there.
// The library stays loaded while a share of the result lives.
std::shared_ptr<const DiLibrary> Di_Bind(const std::filesystem::path& folder);

// Owns one image of dov_img, or none. The records passed in need no layout number.
class DiImage {
public:
    DiImage() = default;
    DiImage(DiImage&& other) noexcept { *this = std::move(other); }
    DiImage& operator=(DiImage&& other) noexcept;
    ~DiImage() { (void)close(); }

    DOV_STATUS open(std::shared_ptr<const DiLibrary> library, DI_OPEN_PARAMS params, uint8_t nbt);
    DOV_STATUS close();

    DI_HANDLE handle() const { return handle_; }
    // From now on the receiver of the handle closes the image.
    DI_HANDLE release();

    DOV_STATUS getInfo(uint32_t items, DI_IMAGE_INFO& info) const;
    DOV_STATUS process(DI_PROCESS_PARAMS params) const;
    DOV_STATUS save(DI_SAVE_PARAMS& params) const;

    // When nothing is found, the result's text is empty.
    DOV_STATUS readOcr(DI_OCR_PARAMS params, DI_READ_RESULT& result) const;
    DOV_STATUS readBarcode(DI_BARCODE_PARAMS params, DI_READ_RESULT& result) const;

private:
    std::shared_ptr<const DiLibrary> library_;
    DI_HANDLE handle_ = 0;
};

} // namespace dov::usb
