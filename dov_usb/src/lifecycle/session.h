// Which reader is open. These calls take turns with each other; any other call may race them.
#pragma once

#include "base/status.h"
#include "dov_usb_records.h"

#include <string>

namespace dov::usb {

struct OpenedReader {
    std::string model;
    std::string identity;
};

// `wanted` is "MODEL" or "MODEL/SERIAL". A settings path of up to three characters means none.
PublicCode Dev_Open(std::string_view wanted, std::string_view settingsPath, OpenedReader& opened);

// Frees the documents and disconnects. It waits for the other users of the reader to leave, so
// the caller must not hold a share of it.
PublicCode Dev_Close();

PublicCode Usb_DetectDevice(uint32_t index, DOV_DETECT_INFO* info);

// What of a close can be done under the loader's lock.
void Dev_Abandon();

// How the reader last opened was asked for: its product name and serial number as "MODEL/SERIAL",
// and the settings path. Empty before the first open.
struct RememberedReader {
    std::string wanted;
    std::string settingsPath;
};
RememberedReader Dev_LastOpened();

} // namespace dov::usb
