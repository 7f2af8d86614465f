/*
 * Opens one reader through the USB driver, learns its identity, and binds a handle to each
 * direction of transfer. Usb_OpenPipes fills a Pipes step by step and stops at the first failure;
 * the handles opened by then are closed by the destructor of that object. The claim is made on the
 * control handle, while the descriptor handle reads the identity and later sends the release.
 * Driver errors pass through Step, which logs them and turns them into statuses.
 */
#include "link/pipes.h"

#include "base/values.h"
#include "platform/paths.h"

#include <algorithm>

namespace dov::usb {
namespace {

using platform::DriverAccess;
using platform::DriverHandle;

enum class DriverCode : uint32_t {
    GetDescriptor = 0x80942006,
    Claim = 0x80942024,
    SetPipeTimeout = 0x80942040,
    GetInterface = 0x80942050,
    Release = 0x80942054,
    BindPipe = 0x80942078,
    ResetPipe = 0x80942080,
    AbortPipe = 0x80942084,
    SetMaxTransfer = 0x80942090,
};

constexpr uint32_t kErrorInUse = 0xE0001005;

// The driver's blocks are in the host's byte order.
struct ClaimBlock {
    uint16_t reserved0 = 0;
    uint16_t interfaces = 1;
    uint32_t reserved4 = 0;
    uint32_t transferSize = 0x20000;
    uint8_t reserved12[248] = {};
};
// The driver gets the block as raw bytes, so there may be no padding: 2 + 2 + 4 + 4 + 248 = 260.
// The number in a reserved field's name is its offset.
static_assert(sizeof(ClaimBlock) == 260);

enum class DescriptorType : uint8_t { Device = 1, String = 3 };

struct DescriptorRequest {
    uint32_t recipient = 0;
    DescriptorType type{};
    uint8_t index = 0;
    uint16_t language = 0;
};

// The layout is that of the USB standard's device descriptor, so the fields must keep their order
// and widths.
struct DeviceDescriptor {
    uint8_t reserved0[8];
    uint16_t idVendor, idProduct, bcdDevice;
    uint8_t iManufacturer, iProduct;
    uint8_t reserved16[2];
};
static_assert(sizeof(DeviceDescriptor) == 18);

struct StringDescriptor {
    uint8_t bLength, bDescriptorType;
    char16_t text[80];
};
static_assert(sizeof(StringDescriptor) == 162);

struct InterfaceDescription {
    struct Pipe {
        uint8_t endpoint;
        uint8_t reserved[15];

        // The top bit of a USB endpoint address gives the direction: 0x81 is an in pipe, 0x02 an
        // out pipe.
        bool isIn() const { return (endpoint & 0x80) != 0; }
    };

    uint8_t reserved0[270];
    Pipe first, second;
    uint8_t reserved302[474];
};
// The two pipes take 16 bytes each: 270 + 32 + 474 = 776.
static_assert(sizeof(InterfaceDescription) == 776);

struct PipeTimeout {
    uint32_t enabled = 1;
    uint32_t milliseconds = 3000;
};

constexpr uint32_t kMaxTransfer = 65536;
constexpr uint16_t kNewerRelease = 0x0300;
constexpr std::string_view kNewerManufacturerMark = "Srl";
constexpr size_t kLongestProductName = DOV_MODEL_NAME_SIZE - 1;

template <class T>
std::span<const uint8_t> In(const T& block) {
    // A view of the block's own memory. A temporary such as `ClaimBlock{}` lasts until the full
    // expression ends, so it may be passed straight to Send but not kept.
    return {reinterpret_cast<const uint8_t*>(&block), sizeof block};
}

template <class T>
std::span<uint8_t> Out(T& block) {
    return {reinterpret_cast<uint8_t*>(&block), sizeof block};
}

uint32_t Send(DriverHandle& handle, DriverCode code, std::span<const uint8_t> in = {},
              std::span<uint8_t> out = {}) {
    return handle.Control(Raw(code), in, out).error;
}

// The status of one step of opening; a failure is logged with the line that took the step.
DOV_STATUS Step(uint32_t error, int line = __builtin_LINE()) {
    if (error == 0)
        return DOV_ST_OK;
    Usb_LogError(line, error);
    switch (error) {
    case platform::kDriverNoMoreItems: return DOV_ST_NOT_FOUND;
    case kErrorInUse: return DOV_ST_BUSY;
    default: return DOV_ST_USB_OPEN;
    }
}

std::string WithoutTrailingBlanks(std::string text) {
    // For a text that is empty or all blanks, the search gives npos; adding 1 wraps it to 0, and
    // everything is erased.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

DOV_STATUS ReadString(DriverHandle& handle, uint8_t index, std::string& text) {
    const DescriptorRequest request{.type = DescriptorType::String, .index = index};
    StringDescriptor descriptor{};
    DOV_TRY(Step(Send(handle, DriverCode::GetDescriptor, In(request), Out(descriptor))));

    // bLength counts its own two leading bytes. A length of 18 leaves 16 bytes, or 8 characters; 0
    // is raised to 2 and gives an empty text; 255 is cut to 162 and gives the full 80 characters.
    // Without the clamp the view could run past the descriptor.
    const size_t bytes = std::clamp<size_t>(descriptor.bLength, 2, sizeof descriptor) - 2;
    const std::u16string_view wide(descriptor.text, bytes / 2);
    const auto narrow = platform::NarrowFromUtf16(wide.substr(0, wide.find(u'\0')));
    // A failed conversion is given a driver error code so that Step logs it like the others.
    DOV_TRY(Step(narrow ? 0 : platform::kDriverInvalidParameter));
    text = *narrow;
    return DOV_ST_OK;
}

DOV_STATUS ReadIdentity(DriverHandle& handle, UsbIdentity& identity) {
    const DescriptorRequest request{.type = DescriptorType::Device};
    DeviceDescriptor device{};
    DOV_TRY(Step(Send(handle, DriverCode::GetDescriptor, In(request), Out(device))));

    std::string product;
    std::string manufacturer;
    DOV_TRY(ReadString(handle, device.iProduct, product));
    DOV_TRY(ReadString(handle, device.iManufacturer, manufacturer));

    // Either sign is enough: the release number, or the mark anywhere in the manufacturer's name.
    const bool newer = device.bcdDevice == kNewerRelease ||
                       manufacturer.find(kNewerManufacturerMark) != std::string::npos;
    identity.generation = newer ? Generation::Newer : Generation::Older;
    identity.product = WithoutTrailingBlanks(product.substr(0, kLongestProductName));
    // The two bytes of the vendor number are read as characters, high byte first: 0x4142 gives
    // "AB", and 0x4120 gives "A" once the blank is gone.
    identity.vendor = WithoutTrailingBlanks(
        {static_cast<char>(device.idVendor >> 8), static_cast<char>(device.idVendor & 0xFF)});
    return DOV_ST_OK;
}

DOV_STATUS BindPipes(const Pipes& pipes, UsbIdentity& identity) {
    InterfaceDescription description{};
    DOV_TRY(Step(Send(*pipes.control, DriverCode::GetInterface, {}, Out(description))));

    const bool inFirst = description.first.isIn();
    const uint8_t in = (inFirst ? description.first : description.second).endpoint;
    const uint8_t out = (inFirst ? description.second : description.first).endpoint;
    // The order of the pipes is kept because Usb_TransactPlain pauses before it reads from an
    // InFirst reader.
    identity.interfaceKind = inFirst ? InterfaceKind::InFirst : InterfaceKind::OutFirst;

    DOV_TRY(Step(Send(*pipes.in, DriverCode::BindPipe, In(in))));
    DOV_TRY(Step(Send(*pipes.out, DriverCode::BindPipe, In(out))));
    // Only the out pipe gets a timeout from the driver; reads are bounded in Usb_ReadOverlapped.
    DOV_TRY(Step(Send(*pipes.out, DriverCode::SetPipeTimeout, In(PipeTimeout{}))));
    return Step(Send(*pipes.out, DriverCode::SetMaxTransfer, In(kMaxTransfer)));
}

void ClosePipe(std::unique_ptr<DriverHandle>& pipe) {
    // The pipe is null when opening stopped before reaching it.
    if (!pipe)
        return;
    Send(*pipe, DriverCode::AbortPipe);
    Send(*pipe, DriverCode::ResetPipe);
    pipe.reset();
}

} // namespace

Pipes::~Pipes() {
    // The release needs an open handle, so it is sent before the reset below. The control handle
    // is left to the member destructors and is the last of the four to close.
    if (descriptor)
        Send(*descriptor, DriverCode::Release);
    descriptor.reset();
    ClosePipe(in);
    ClosePipe(out);
}

void Pipes::abortWrite() const {
    Send(*out, DriverCode::AbortPipe);
}

DOV_STATUS Usb_OpenPipes(platform::UsbDriver& driver, uint32_t index, Pipes& pipes,
                         UsbIdentity& identity) {
    std::string path;
    DOV_TRY(Step(driver.Enumerate(index, path)));
    DOV_TRY(Step(driver.Open(path, DriverAccess::ReadWrite, pipes.control)));
    // The claim comes before the other three handles, so a refusal leaves just the control handle
    // to close.
    DOV_TRY(Step(Send(*pipes.control, DriverCode::Claim, In(ClaimBlock{}))));
    DOV_TRY(Step(driver.Open(path, DriverAccess::ReadWrite, pipes.descriptor)));
    DOV_TRY(ReadIdentity(*pipes.descriptor, identity));
    DOV_TRY(Step(driver.Open(path, DriverAccess::OverlappedRead, pipes.in)));
    DOV_TRY(Step(driver.Open(path, DriverAccess::Write, pipes.out)));
    return BindPipes(pipes, identity);
}

} // namespace dov::usb
