#pragma once

#include "link/usb_link.h"
#include "platform/usb_driver.h"

namespace dov::usb {

// The four driver handles of one claimed reader.
struct Pipes {
    std::unique_ptr<platform::DriverHandle> control, descriptor, in, out;

    ~Pipes();

    // Drops whatever a failed exchange left half sent.
    void abortWrite() const;
};

DOV_STATUS Usb_OpenPipes(platform::UsbDriver& driver, uint32_t index, Pipes& pipes,
                         UsbIdentity& identity);

} // namespace dov::usb
