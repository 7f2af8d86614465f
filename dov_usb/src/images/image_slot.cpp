#include "images/image_slot.h"

#include "images/slot_steps.h"

#include <algorithm>
#include <cmath>

namespace dov::usb {
namespace {

constexpr uint8_t kUprightForm = 7;
constexpr int32_t kWindowUnit = ImageWindow::kUnitDots;

DOV_STATUS RunSteps(DOV_DEVICE& device, SlotImage& slot, SlotGoal goal, bool& unread) {
    const auto advance = [&](SlotState next, auto step) {
        if (slot.state < next && next <= goal.state) {
            DOV_TRY(step());
            slot.state = next;
        }
        return DOV_ST_OK;
    };
    DOV_TRY(advance(SlotState::SetUp, [&] { return Di_SetupSlot(device, slot); }));
    DOV_TRY(advance(SlotState::Received, [&] {
        const DOV_STATUS status = Di_ReceiveSlotTiles(device, slot);
        unread = Failed(status) && status != DOV_ST_NO_IMAGE;
        return status;
    }));
    DOV_TRY(advance(SlotState::Processed, [&] { return Di_ProcessSlotImage(device, slot); }));
    if (goal.codeline && !slot.codelineRead) {
        if (slot.state != SlotState::Processed)
            return DOV_ST_WRONG_STATE;
        DOV_TRY(Di_ReadSlotCodeline(device, slot, *goal.codeline));
        slot.codelineRead = true;
    }
    return advance(SlotState::Finished, [&] { return Di_CheckSlotQuality(slot); });
}

// A window is measured from the right and bottom edges.
DI_RECT WindowFrame(const ImageWindow& window, const DI_IMAGE_INFO& front) {
    const int32_t right = std::max(front.width - kWindowUnit * window.x, 0);
    const int32_t bottom = std::max(front.height - kWindowUnit * window.y, 0);
    return {std::max(right - kWindowUnit * window.w, 0),
            std::max(bottom - kWindowUnit * window.h, 0), right, bottom};
}

std::optional<uint32_t> BitsCode(uint32_t bits) {
    switch (bits) {
    case 1: return DI_DEPTH_BILEVEL;
    case 8: return DI_DEPTH_GREY;
    case 24: return DI_DEPTH_COLOUR;
    default: return std::nullopt;
    }
}

} // namespace

// Only the crop flag crops on the host. The reader's own crop mode is for the images that it
// processes itself, and it leaves this one whole.
bool SlotImage::cropped() const {
    return settings.cropOnHost;
}

bool SlotImage::upright() const {
    return scan.block.form() == kUprightForm;
}

DOV_STATUS Doc_AcquireSlotImage(DOV_DEVICE& device, SlotImage& slot, ImageKind kind,
                                const DocumentScan& scan, SlotGoal goal, bool& unread) {
    unread = false;
    if (slot.state == SlotState::Empty)
        slot = {.kind = kind, .scan = scan, .settings = device.caches.get()};
    const DOV_STATUS status = RunSteps(device, slot, goal, unread);
    if (Failed(status))
        slot = {};
    return status;
}

DOV_STATUS Doc_MakeWindowImage(const DOV_DEVICE& device, SlotImage& window, ImageKind kind,
                               const SlotImage& front) {
    if (front.state != SlotState::Finished || window.state != SlotState::Empty)
        return DOV_ST_WRONG_STATE;
    const ImageWindow& wanted = WindowOf(kind, front.scan.info);
    if (!wanted.defined())
        return DOV_ST_NO_IMAGE;

    DI_IMAGE_INFO info;
    DOV_TRY(front.image.getInfo(DI_ITEM_SIZE | DI_ITEM_DEPTH, info));
    const std::optional<uint32_t> bitsCode = BitsCode(info.bits);
    if (!bitsCode)
        return DOV_ST_BAD_VALUE;
    // dov_img would take a frame of zeros for the whole front.
    const DI_RECT frame = WindowFrame(wanted, info);
    if (frame.left == frame.right || frame.top == frame.bottom)
        return DOV_ST_DI_OPEN;

    DiImage image;
    DOV_TRY(image.open(device.dovImg,
                       {.source = DI_SOURCE_IMAGE,
                        .sourceImage = front.image.handle(),
                        .frame = frame,
                        .bitsCode = *bitsCode},
                       device.config.nbt));
    window = {.state = SlotState::Finished,
              .image = std::move(image),
              .kind = kind,
              .scan = front.scan,
              .settings = front.settings,
              .targetDpi = front.targetDpi};
    return DOV_ST_OK;
}

DOV_STATUS Di_EmptySlot(SlotImage& slot) {
    const DOV_STATUS status = slot.image.close();
    slot = {};
    return status;
}

int32_t PixelsOf(double mm, double dpi) {
    return static_cast<int32_t>(std::lround(std::min<double>(mm * dpi / kMmPerInch, INT32_MAX)));
}

double ScalePercent(double fromDpi, uint32_t toDpi) {
    return toDpi == 0 || fromDpi == toDpi ? 0 : toDpi * 100.0 / fromDpi;
}

} // namespace dov::usb
