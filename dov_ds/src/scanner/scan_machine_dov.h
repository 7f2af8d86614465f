/*
 * Declares the open reader, whose overrides carry a document through feeding, codeline and image
 * retrieval and release, all by its device id. Configure refuses to run unless the reader is idle,
 * since workers read decode_ without a lock.
 */
#pragma once

#include <cstdint>

#include "capabilities/value.h"
#include "scanner/device_library.h"
#include "scanner/models.h"
#include "scanner/scan_machine.h"

namespace dov::ds {

struct ReaderSettings {
    int64_t pixelType = TWPT_GRAY;
    // Must be 100, 200 or 300; ResolutionCode raises EXGEN_SWBUG for others.
    int dpi = 200;
    bool detectBorders = true;
    int64_t magneticFont = CTW_NONE;
    // Empty turns optical reading off, one entry selects that font, and two or more select
    // kAllOpticalFonts.
    CValVector opticalFonts;
};

// An open reader, driven through dov_usb. Making one loads the library and opens the reader;
// destroying it ends the workers, closes the reader and releases the library, in that order.
class CScanMachineDov final : public CScanMachine {
public:
    CScanMachineDov(CImgQueue& queue, const ImageLibrary& images);
    ~CScanMachineDov() override;

    [[nodiscard]] const ModelInfo& GetModelInfo() const { return info_; }
    [[nodiscard]] bool IsOnline() const;
    [[nodiscard]] bool IsPaperPresent() override;
    using CScanMachine::IsIdle;

    void Configure(const ReaderSettings& settings);
    void ClearPath() const;

private:
    struct Status {
        uint8_t state = 0;
        uint8_t error = 0;
        uint8_t feeder = 0;
        uint8_t path = 0;
        uint8_t pockets = 0;
        uint8_t badge = 0;
    };

    void SetUp(std::string_view modelName);
    [[nodiscard]] uint8_t HostTurn(std::string_view modelName) const;
    void ConfigureImages(const ReaderSettings& settings) const;
    void ConfigureCodelines(const ReaderSettings& settings);
    DOV_RESULT ReadStatus(Status& status) const;
    // Polls up to 50 times, 100 ms apart, so about 5 seconds before EXGEN_TIMEOUT. It also returns
    // when feeding is no longer allowed, so ProcessDoc must test mayFeed() again.
    void WaitUntilReady() const;
    [[nodiscard]] bool OperatorRetries(const char* trouble) const;
    [[nodiscard]] Image ReceiveRawImage(uint8_t id, uint8_t selector) const;
    [[nodiscard]] Image ReceiveProcessedImage(uint8_t id, uint8_t selector) const;

    void Reset() override;
    bool ProcessDoc(CDoc& document) override;
    Codelines ReceiveCodeline(const CDoc& document) override;
    Image ReceiveImage(const CDoc& document, Side side) override;
    void EndDoc(CDoc& document) override;

    const ImageLibrary& images_;
    const DeviceLibrary usb_;
    ModelInfo info_;
    DOV_REG_DECODE_EX decode_{}; // As last written.
};

} // namespace dov::ds
