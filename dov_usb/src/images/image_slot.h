// Host image processing keeps each image of a document in a slot, as an image of dov_img, and takes
// it through these steps: set up, receive, process, read the codeline, finish.
#pragma once

#include "base/di_library.h"
#include "device/device.h"
#include "images/kinds.h"

#include <array>
#include <mutex>

namespace dov::usb {

inline constexpr double kMmPerInch = 25.4;

enum class SlotState : uint8_t { Empty, SetUp, Received, Processed, Finished };

// What the reader says of a document's images.
struct DocumentScan {
    uint8_t id = 0;
    DocumentBlock block;
    DocumentInfo info;
};

// What each of dov_img's three recognition engines has read.
using HostReadings = std::array<std::string, 3>;

struct SlotImage {
    SlotState state = SlotState::Empty;
    DiImage image;
    ImageKind kind{};
    DocumentScan scan;
    RegisterCaches settings; // as they stood when the slot was set up
    uint32_t targetDpi = 0;
    int32_t rotation = 0; // degrees clockwise, decided by processing and done by finishing
    bool codelineRead = false;
    HostReadings codelines;

    bool cropped() const;
    bool upright() const; // its form says that it needs no turn, whatever its shape
};

struct DOV_IMAGE_SLOT {
    std::mutex lock; // taken after the document list's, and before the reception lock
    SlotImage content;
};

struct SlotGoal {
    SlotState state;
    const DecodeBlock* codeline = nullptr; // read one with these settings, before finishing
};

// Runs the steps that the slot still lacks; only an empty one needs `scan`. A failure empties it,
// and `unread` tells whether it was the reception that failed. The caller holds the slot's lock,
// as for every function here.
DOV_STATUS Doc_AcquireSlotImage(DOV_DEVICE& device, SlotImage& slot, ImageKind kind,
                                const DocumentScan& scan, SlotGoal goal, bool& unread);

// Fills an empty slot with a window of the finished front.
DOV_STATUS Doc_MakeWindowImage(const DOV_DEVICE& device, SlotImage& window, ImageKind kind,
                               const SlotImage& front);

// Closes the image. An empty slot is no error.
DOV_STATUS Di_EmptySlot(SlotImage& slot);

// To the nearest pixel. A distance beyond any image stays beyond it.
int32_t PixelsOf(double mm, double dpi);

// The percentage that takes an image from one resolution to another; 0 for "leave it".
double ScalePercent(double fromDpi, uint32_t toDpi);

} // namespace dov::usb
