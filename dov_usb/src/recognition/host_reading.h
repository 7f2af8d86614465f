// Host-assisted recognition on an older reader that leaves its optical codeline to the host: for
// each document whose decode register asks for it, a thread of its own receives the strip, reads it
// and sends the text back, which the reader then gives as the document's codeline.
#pragma once

#include "device/device.h"
#include "recognition/engine/bit_image.h"

namespace dov::usb {

// The older feed's last step. With host recognition on and the decode register asking (its bytes 8
// to 11, byte 8 being the font code), starts the document's job. 200 when the register cannot be
// read; a job that cannot be started is only logged.
PublicCode Ocr_StartHostJob(DOV_DEVICE& device, uint8_t id);

// One job, on the caller's thread, with the semaphore held: 0 once the text is sent, or -8, 1004,
// 1007, 1008, a failed exchange's 200, or -1 when nothing was read and nothing sent.
PublicCode Ocr_HostRead(DOV_DEVICE& device, uint8_t id, uint8_t fontCode);

// The passes that the font code asks for: 1, 2, 4, 8, 15 (all fonts), 64 (E13B with OCR-B), 138
// and 139 (tagged segments of OCR-B, OCR-B alphanumeric and, with 139, OCR-A). False when no pass
// read anything, the code is another, or there are no fonts.
bool Ocr_ReadStripText(const ocr::LineImage& image, uint8_t fontCode, std::string& text);

} // namespace dov::usb
