// Replacing the reader's firmware, or its recognition module's, from an S-record file.
#pragma once

#include "lifecycle/firmware_file.h"

#include <cstdint>

namespace dov::usb {

// Reads the file and identifies it; DOV_ERR_FILE_OPEN when it cannot be read.
PublicCode Fw_ReadFirmwareFile(const char* path, bool olderReader, FirmwareFile& file);

// Loads the file into the open reader. After a success the reader restarts with the new firmware,
// and is closed here; after a failure it is back in its normal mode and stays open.
PublicCode Fw_Download(const char* file);

// The file's model name and version, and with DOV_FW_COMPARE the reader's version, which opens
// the reader last opened again. `model` takes DOV_MODEL_NAME_SIZE bytes.
PublicCode Fw_Control(uint32_t mode, const char* file, char* model, uint32_t* version);

} // namespace dov::usb
