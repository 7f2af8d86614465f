#pragma once

#include <twain.h>

#include <optional>

#include "capabilities/dev_caps.h"
#include "scanner/img_queue.h"
#include "scanner/page_numbers.h"
#include "scanner/scan_machine_dov.h"

namespace dov::ds {

// What outlasts an opening of the source.
struct ScannerHistory {
    // The first reader opened. Its model is the only one accepted while the library stays loaded.
    std::optional<ModelInfo> firstReader;
    PageNumbers numbers;
};

// Stands between the TWAIN side and the reader, for one opening of the source: turns capabilities
// into the reader's settings, and the queue's sides into the image that is to be transferred.
class CScanner {
public:
    // Opens the reader if it can. If not, the log says why, and the source goes on without one.
    CScanner(CDevCaps& caps, ScannerHistory& history);

    // Before a capability is read: refreshes what only the reader knows.
    void OnCapGet(TW_UINT16 id);
    // After a capability was set: carries out those that are commands.
    void OnCapSet(TW_UINT16 id);

    // Feeds no more documents than `mostImages` needs; -1 is no limit.
    void StartAcquisition(int mostImages);
    // Drops the current image, waits for the next side and processes it.
    void AcquireImage();
    // Ends the acquisition and drops its images.
    void Stop() noexcept;

    [[nodiscard]] bool hasMoreImages() const { return current_ && !current_->lastImage; }
    [[nodiscard]] const TW_IMAGEINFO& imageInfo() const { return imageInfo_; }
    // Raises EXGEN_SWBUG when there is none.
    [[nodiscard]] const CImgData& current() const;

private:
    void OpenReader();
    bool IsOnline();
    CScanMachineDov& machine();
    void ConfigureMachine();

    CDevCaps& caps_;
    ScannerHistory& history_;
    TW_IMAGEINFO imageInfo_{};

    // Each of these needs those before it until it is destroyed.
    std::optional<ImageLibrary> images_;
    CImgQueue queue_;
    std::optional<CScanMachineDov> machine_;
    std::optional<CImgData> current_;
};

} // namespace dov::ds
