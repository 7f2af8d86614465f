// One document at a time, on the newer generation.
#pragma once

#include "device/device.h"

namespace dov::usb {

PublicCode Doc_SingleDocHandleV3(DOV_DEVICE& device, uint8_t* id);
PublicCode Doc_DocStart(DOV_DEVICE& device, uint8_t* id, uint32_t flags, uint32_t timeoutMs);
PublicCode Doc_DocWaitFeed(DOV_DEVICE& device, uint8_t id);
PublicCode Doc_SortDocumentV3(DOV_DEVICE& device, uint8_t id);
PublicCode Doc_DocFreeV3(DOV_DEVICE& device, uint8_t id);
PublicCode Doc_DocFreeEx(DOV_DEVICE& device, uint8_t id, uint32_t option);

} // namespace dov::usb
