/*
 * Keeps at most one reader current, and opens, replaces or closes it. A reader that goes is first
 * taken out of the current place, so that no new call finds it, then cut off from its users, and
 * only then are its services stopped. A new one becomes current once Dev_Prepare has succeeded, so
 * other calls cannot meet it half opened.
 */
#include "lifecycle/session.h"

#include "base/log.h"
#include "base/text.h"
#include "documents/document_list.h"
#include "lifecycle/discovery.h"
#include "lifecycle/open.h"

namespace dov::usb {
namespace {

std::mutex& SessionLock() {
    static Immortal<std::mutex> lock;
    return *lock;
}

// Calls in progress on other threads fail at their next exchange. The wait is bounded because a
// callback may close the reader from inside one of them.
void CutOff(const std::shared_ptr<DOV_DEVICE>& device) {
    device->link.close();
    device->hostJobs.close();
    Documents().abandon();
    // A count of 1 means that only the caller's share is left. The device is passed by reference
    // for this reason: a copy would hold the count at 2 and use up the five seconds. After a
    // timeout the disconnect goes on regardless.
    static_cast<void>(PollUntil({.every = 5ms, .limit = 5s, .onTimeout = DOV_ST_BUSY},
                                [&] { return DoneIf(device.use_count() == 1); }));
}

void Dev_Disconnect(const std::shared_ptr<DOV_DEVICE>& device) {
    if (!device)
        return;
    CutOff(device);
    Dev_StopServices(*device);
    if (!device->isNewer())
        Pause(100ms);
}

// Only exports use it, so it may go when the library is unloaded.
Guarded<RememberedReader>& LastOpened() {
    static Guarded<RememberedReader> remembered;
    return remembered;
}

} // namespace

PublicCode Dev_Open(std::string_view wanted, std::string_view settingsPath, OpenedReader& opened) {
    const std::lock_guard lock(SessionLock());
    // The earlier reader goes before the new one is tried, so a failed open leaves none current.
    Dev_Disconnect(Dev_ExchangeCurrent(nullptr));

    std::shared_ptr<DOV_DEVICE> device;
    try {
        device = std::make_shared<DOV_DEVICE>();
    } catch (const std::bad_alloc&) {
        Log_Write("*** Info alloc failed! ***\n");
        return DOV_ERR_OUT_OF_MEMORY;
    }
    try {
        if (const PublicCode result = Dev_Prepare(*device, wanted, settingsPath); Failed(result)) {
            Dev_Disconnect(device);
            return result;
        }
        opened = {device->productName(), device->link.identity().vendor};
        // The product name and serial number of the opened reader are kept instead of `wanted`, so
        // a request for just a model is remembered as one particular reader.
        LastOpened().set(
            {device->productName() + '/' + device->serialNumber, std::string(settingsPath)});
    } catch (...) {
        Dev_Disconnect(device);
        throw;
    }
    Dev_ExchangeCurrent(device);
    return DOV_ERR_OK;
}

PublicCode Dev_Close() {
    const std::lock_guard lock(SessionLock());
    // The documents are freed while the link still works. If that fails, the call ends here and
    // the reader stays current.
    DOV_TRY(Documents().freeAll());
    Dev_Disconnect(Dev_ExchangeCurrent(nullptr));
    return DOV_ERR_OK;
}

PublicCode Usb_DetectDevice(uint32_t index, DOV_DETECT_INFO* info) {
    if (!info || info->version != 1)
        return BadArgument(1);
    *info = {.version = 1};
    const std::lock_guard lock(SessionLock());
    // Detection also ends the current session. The device opened below lives only until this call
    // returns.
    Dev_Disconnect(Dev_ExchangeCurrent(nullptr));

    const auto device = std::make_unique<DOV_DEVICE>();
    DOV_TRY(Usb_OpenDeviceByIndex(index, *device));
    CopyText(device->productName(), info->m, sizeof info->m);
    CopyText(device->serialNumber, info->sn, sizeof info->sn);
    return DOV_ERR_OK;
}

RememberedReader Dev_LastOpened() {
    return LastOpened().get();
}

// Takes no session lock and stops after CutOff, leaving out the services and the pause of
// Dev_Disconnect.
void Dev_Abandon() {
    if (const std::shared_ptr<DOV_DEVICE> device = Dev_ExchangeCurrent(nullptr))
        CutOff(device);
}

} // namespace dov::usb
