// The steps of Doc_AcquireSlotImage, in their order. Each leaves the slot's state to its caller.
#pragma once

#include "images/image_slot.h"

namespace dov::usb {

// Cheques are narrower than this, and pages are wider.
inline constexpr double kChequeLimitMm = 115;

// Opens a black image of the scan's size.
DOV_STATUS Di_SetupSlot(const DOV_DEVICE& device, SlotImage& slot);

// Corrects the scan lines into the image as they arrive.
DOV_STATUS Di_ReceiveSlotTiles(DOV_DEVICE& device, SlotImage& slot);

// Crops and straightens, and decides on a turn.
DOV_STATUS Di_ProcessSlotImage(const DOV_DEVICE& device, SlotImage& slot);

// Reads the zone along the document's bottom edge with each engine that has a font to look for.
DOV_STATUS Di_ReadSlotCodeline(const DOV_DEVICE& device, SlotImage& slot,
                               const DecodeBlock& decode);

// Rescales, mirrors, turns and tones the image, and shows it to the image-quality library.
DOV_STATUS Di_CheckSlotQuality(SlotImage& slot);

} // namespace dov::usb
