// The least host that can talk to the simulated reader, for testing it without the device library.
#pragma once

#include "dov_sim.h"
#include "platform/usb_driver.h"

#include <gtest/gtest.h>

namespace dov::sim {

class Wire {
public:
    Wire() {
        std::string path;
        EXPECT_EQ(driver_->Enumerate(0, path), 0U);
        driver_->Open(path, platform::DriverAccess::OverlappedRead, in_);
        driver_->Open(path, platform::DriverAccess::Write, out_);
        in_->Control(kBindPipe, Bytes{0x82}, {});
        out_->Control(kBindPipe, Bytes{0x01}, {});
    }

    platform::DriverHandle& in() { return *in_; }
    platform::DriverHandle& out() { return *out_; }

    void Order(uint8_t cmd, uint8_t arg, uint8_t ext = 0, const Bytes& payload = {}) {
        EXPECT_TRUE(out_->Write(Header('*', cmd, arg, ext, payload.size())).ok());
        if (!payload.empty())
            out_->Write(payload);
    }

    Bytes Request(uint8_t cmd, uint8_t arg, uint8_t ext, size_t size) {
        EXPECT_TRUE(out_->Write(Header('(', cmd, arg, ext, size)).ok());
        Bytes reply(size + 11);
        EXPECT_TRUE(in_->Read(reply, {}).ok());
        return {reply.begin() + 10,
                reply.begin() + 10 + (reply[6] << 16 | reply[7] << 8 | reply[8])};
    }

    Bytes Status() { return Request(0x92, 0x11, 0, 12); }
    Bytes Document(uint8_t id) { return Request(0x92, 0x12, id, 16); }
    uint8_t Feed() {
        Order(0x90, 0x10);
        return Document(0)[0];
    }

    static Bytes Header(uint8_t type, uint8_t cmd, uint8_t arg, uint8_t ext, size_t size) {
        const auto byte = [&](int shift) { return static_cast<uint8_t>(size >> shift); };
        return {type, 0, cmd, 0, arg, ext, byte(16), byte(8), byte(0), 0};
    }

private:
    static constexpr uint32_t kBindPipe = 0x80942078;

    std::unique_ptr<platform::UsbDriver> driver_ = platform::ConnectUsbDriver();
    std::unique_ptr<platform::DriverHandle> in_;
    std::unique_ptr<platform::DriverHandle> out_;
};

} // namespace dov::sim
