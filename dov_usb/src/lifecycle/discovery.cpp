#include "lifecycle/discovery.h"

#include "device/text_channel.h"

namespace dov::usb {
namespace {

constexpr int kStrictFramingLevel = 113;
constexpr Milliseconds kSettleTime = 100ms;

DOV_STATUS IdentifyV3(DOV_DEVICE& device) {
    DOV_TRY(Reg_Read(device, device.hardware));
    device.firmwareLevel = device.hardware.firmwareLevel;
    if (device.firmwareLevel >= kStrictFramingLevel)
        device.link.setFraming(Framing::Strict);
    // Early firmware has no serial number to give, and is none the worse for it.
    const DOV_STATUS status = Dev_ReadSerialNumberV3(device, device.serialNumber);
    return status == DOV_ST_NOT_SUPPORTED ? DOV_ST_OK : status;
}

DOV_STATUS IdentifyV2(DOV_DEVICE& device) {
    device.firmwareLevel = 0;
    const DOV_STATUS status = Reg_Read(device, device.hardware);
    Pause(kSettleTime);
    if (Failed(Dev_ReadSerialNumberV2(device, device.serialNumber)))
        Usb_LogError(__LINE__);
    return status;
}

bool Matches(const DOV_DEVICE& device, std::string_view model, std::string_view serialNumber) {
    return (model.empty() || model == "*" || model == device.productName()) &&
           (serialNumber.empty() || serialNumber == device.serialNumber);
}

} // namespace

DOV_STATUS Usb_OpenDeviceByIndex(uint32_t index, DOV_DEVICE& device) {
    DOV_TRY(device.link.open(index));
    Pause(kSettleTime);
    const DOV_STATUS status = device.isNewer() ? IdentifyV3(device) : IdentifyV2(device);
    if (Failed(status)) {
        Usb_LogError(__LINE__);
        device.link.close();
    }
    return status;
}

DOV_STATUS Usb_FindAndOpen(DOV_DEVICE& device, std::string_view model,
                           std::string_view serialNumber) {
    bool metBusyReader = false;
    for (uint32_t index = 0;; ++index) {
        switch (const DOV_STATUS status = Usb_OpenDeviceByIndex(index, device)) {
        case DOV_ST_OK:
            if (Matches(device, model, serialNumber))
                return DOV_ST_OK;
            device.link.close();
            break;
        case DOV_ST_BUSY: metBusyReader = true; break;
        case DOV_ST_NOT_FOUND: return metBusyReader ? DOV_ST_BUSY : DOV_ST_NOT_FOUND;
        default: return status;
        }
    }
}

} // namespace dov::usb
