// The three containers for raw sensor data. The device library writes them and the image library
// decodes them; the same bytes are used in memory and in ".img" files.
//
// A scan line is one reading of the sensor, and its samples run along the sensor. Scan lines become
// the columns of the picture and samples its rows.
//
// A buffer need not be aligned, so headers are copied in and out with ReadHeader and WriteHeader.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace dov::raw {

static_assert(std::endian::native == std::endian::little, "the headers' numbers are little-endian");

using Magic = std::array<char, 2>;
inline constexpr Magic kQrMagic{'Q', 'R'};
inline constexpr Magic kQoMagic{'Q', 'O'};
inline constexpr Magic kQcMagic{'Q', 'C'};

inline bool StartsWith(const void* buffer, Magic magic) {
    return std::memcmp(buffer, magic.data(), magic.size()) == 0;
}

template <class Header>
Header ReadHeader(const void* buffer) {
    Header header;
    std::memcpy(&header, buffer, sizeof header);
    return header;
}

template <class Header>
void WriteHeader(void* buffer, const Header& header) {
    std::memcpy(buffer, &header, sizeof header);
}

// ---- QR: the older generation. The header, then scan line after scan line. ----

enum class QrCrop : uint8_t { FindBorders = 1, Whole = 2 };
enum class QrSide : uint8_t { Front = 1, Rear = 2 }; // windows carry Front
enum class QrColorMode : uint8_t { Grey = 1, Color = 2, SecondGrey = 3 };

inline constexpr int kQrSensorElements = 864;       // the entries of a gain table that are used
inline constexpr uint8_t kQrSecondArrangement = 64; // value of colorLayout

struct DOV_QR_HEADER {
    Magic magic = kQrMagic;
    QrCrop crop{};
    QrSide side{};
    QrColorMode colorMode{};   // in colour the scan lines cycle through the three channels
    uint8_t bitsPerSample = 0; // 8, or 4: two samples a byte, high nibble first
    uint16_t scanLines = 0;
    uint16_t samples = 0;
    uint8_t dpiX = 0; // along the transport
    uint8_t dpiY = 0; // along the sensor
    uint8_t colorLayout = 0;
    std::array<uint8_t, 2> gainStartBytes{}; // at an odd offset; use gainStart()
    uint8_t unused = 0;
    std::array<std::array<uint8_t, 1024>, 3>
        gain{}; // one table for each channel; grey uses the first

    // The gain entry of sample 0. Zero means that the samples end where the sensor ends.
    uint16_t gainStart() const {
        return static_cast<uint16_t>(gainStartBytes[0] | gainStartBytes[1] << 8);
    }
    void setGainStart(uint16_t entry) {
        gainStartBytes = {static_cast<uint8_t>(entry), static_cast<uint8_t>(entry >> 8)};
    }

    uint64_t sampleCount() const { return uint64_t{scanLines} * samples; }
    uint64_t pixelBytes() const {
        return bitsPerSample == 4 ? (sampleCount() + 1) / 2 : sampleCount();
    }
};
static_assert(sizeof(DOV_QR_HEADER) == 3088 && offsetof(DOV_QR_HEADER, gainStartBytes) == 13 &&
              offsetof(DOV_QR_HEADER, gain) == 16);

// ---- QO: the newer generation. The header, the gain rows, the dark rows, then the pixels. ----
// Each calibration row has one byte for each sample; each scan line holds its planes in turn.

enum class QoBorder : uint8_t { Find = 0, Keep = 1 };

enum class QoKind : uint8_t {
    Front = 1,
    Rear = 2,
    Window1 = 3,
    Window2 = 4,
    Strip = 5,
    BuFront = 6, // the visible-light partners of the ultraviolet images
    BuRear = 7,
    UvFront = 8,
    UvRear = 9,
};

enum class QoType : uint8_t {
    Grey = 1,
    Color = 2, // channels from planes 0, 1, 2
    SecondGrey = 3,
    ColorSwapped = 4, // channels from planes 0, 2, 1
    BuGrey = 5,
    UvGrey = 6,
    FivePlane = 7, // five planes must be reduced to Color or ColorSwapped before decoding
    FivePlaneSwapped = 8,
    UvScaled = 9, // grey, multiplied by four after decoding
};

constexpr uint32_t PlaneCount(QoType type) {
    if (type == QoType::FivePlane || type == QoType::FivePlaneSwapped)
        return 5;
    return type == QoType::Color || type == QoType::ColorSwapped ? 3 : 1;
}

enum class DarkRows : uint8_t { None, Shared, PerPlane };

// Which calibration rows a shading mode brings. A sample's factor is 256 + (gain << gainShift).
struct ShadingMode {
    bool hasGain;
    DarkRows dark;
    uint8_t gainShift;

    constexpr uint32_t gainRows(uint32_t planes) const { return hasGain ? planes : 0; }
    constexpr uint32_t darkRows(uint32_t planes) const {
        if (dark == DarkRows::None)
            return 0;
        return dark == DarkRows::Shared ? 1 : planes;
    }
    constexpr uint32_t rows(uint32_t planes) const { return gainRows(planes) + darkRows(planes); }
};

// Indexed by DOV_QO_HEADER::shadingMode.
inline constexpr std::array<ShadingMode, 7> kShadingModes{{
    {false, DarkRows::None, 0},
    {true, DarkRows::None, 0},
    {true, DarkRows::Shared, 0},
    {true, DarkRows::PerPlane, 0},
    {true, DarkRows::PerPlane, 1},
    {true, DarkRows::Shared, 1},
    {true, DarkRows::PerPlane, 2},
}};

inline constexpr uint16_t kQoVersion = 0x0206;
inline constexpr uint8_t kQoLayout = 2;
inline constexpr uint8_t kQoBrightnessFirst = 0x01; // bit of toneFlags

struct DOV_QO_HEADER {
    Magic magic = kQoMagic;
    std::array<uint8_t, 2> versionBytes{kQoVersion >> 8, kQoVersion & 0xFF}; // big-endian
    uint8_t layout = kQoLayout;
    QoBorder border{};
    QoKind kind{};
    uint8_t orientationA = 0; // 1 or 2; 2 takes the scan lines from last to first
    uint8_t orientationB = 0; // 1 or 2; 1 takes the samples from last to first
    QoType type{};
    uint16_t unused = 0;
    uint32_t scanLines = 0;
    uint32_t samples = 0;
    uint16_t dpiX = 0; // along the transport
    uint16_t dpiY = 0; // along the sensor
    uint8_t shadingMode = 0;
    int8_t brightness = 0; // -100 to 100
    int8_t contrast = 0;   // -100 to 100
    uint8_t toneFlags = 0;
    uint32_t pixelOffset = 0; // from the start of the header

    uint16_t version() const {
        return static_cast<uint16_t>(versionBytes[0] << 8 | versionBytes[1]);
    }
    uint32_t planes() const { return PlaneCount(type); }
};
static_assert(sizeof(DOV_QO_HEADER) == 32 && offsetof(DOV_QO_HEADER, scanLines) == 12 &&
              offsetof(DOV_QO_HEADER, shadingMode) == 24);

// ---- QC: a visible-light QO image and its ultraviolet counterpart; it decodes to their
// difference. ----

// An address fits its four bytes in 32-bit builds alone. Files, and 64-bit builds, leave it 0 and
// put the image behind the header, at the offset.
struct QcMember {
    uint32_t offset = 0; // from the start of the container
    uint32_t address = 0;
};
inline constexpr bool kQcAddressesUsable = sizeof(void*) == sizeof(uint32_t);

inline constexpr uint8_t kQcVersion = 1;
inline constexpr uint32_t kQcLayout = 1;
inline constexpr uint32_t kQcBitsPerSample = 8;

struct DOV_QC_HEADER {
    Magic magic = kQcMagic;
    uint8_t version = kQcVersion;
    uint8_t unused = 0;
    uint32_t layout = kQcLayout;
    uint32_t totalSize = 0; // the header and whatever images follow it
    uint32_t imageCount = 2;
    uint32_t bitsPerSample = kQcBitsPerSample;
    std::array<uint8_t, 32> reserved{};
    std::array<QcMember, 2> images{}; // the visible-light image, then the ultraviolet one

    bool known() const {
        return version == kQcVersion && layout == kQcLayout && bitsPerSample == kQcBitsPerSample;
    }
};
static_assert(sizeof(DOV_QC_HEADER) == 68 && offsetof(DOV_QC_HEADER, images) == 52);

// ---- Decoded ----

// No more than the bytes of pixels that a raw image in a caller's buffer decodes to, for sizing a
// bitmap that the image library fills without being told its size. It goes by the headers, as the
// image library does: a buffer that is neither QO nor QC is taken for QR, and a QC container's
// images must be QO. A row may gain up to three bytes of padding, a sample of four bits becomes a
// byte, and in colour QR each scan line becomes a pixel of three bytes, which takes its channels
// from the lines beside it.
inline uint64_t MostDecodedBytes(const void* image) {
    constexpr uint64_t kPadding = 3;
    const auto qoBytes = [](const void* qo) -> uint64_t {
        if (!StartsWith(qo, kQoMagic))
            return 0;
        const auto header = ReadHeader<DOV_QO_HEADER>(qo);
        const uint64_t lines = uint64_t{header.scanLines} * header.planes() + kPadding;
        return (lines < UINT32_MAX ? lines : UINT32_MAX) * header.samples;
    };
    if (StartsWith(image, kQoMagic))
        return qoBytes(image);
    if (StartsWith(image, kQcMagic)) {
        const auto header = ReadHeader<DOV_QC_HEADER>(image);
        if (!header.known())
            return 0; // refused before its images are read
        uint64_t bytes = 0;
        for (const QcMember& member : header.images) {
            const void* start = kQcAddressesUsable && member.address != 0
                                    ? reinterpret_cast<const void*>(uintptr_t{member.address})
                                    : static_cast<const uint8_t*>(image) + member.offset;
            const uint64_t memberBytes = qoBytes(start);
            bytes = memberBytes > bytes ? memberBytes : bytes;
        }
        return bytes;
    }
    const auto header = ReadHeader<DOV_QR_HEADER>(image);
    const uint64_t bytesPerPixel = header.colorMode == QrColorMode::Color ? 3 : 1;
    return (header.scanLines + kPadding) * header.samples * bytesPerPixel;
}

// ---- BMP: a bitmap may be given where a raw image is expected, and its file header tells it
// apart. ----

inline constexpr Magic kBmpMagic{'B', 'M'};

#pragma pack(push, 1)
struct BmpFileHeader {
    Magic magic = kBmpMagic;
    uint32_t fileSize = 0; // of the whole file, this header included
    uint32_t reserved = 0;
    uint32_t pixelOffset = 0;
};
#pragma pack(pop)
static_assert(sizeof(BmpFileHeader) == 14 && offsetof(BmpFileHeader, fileSize) == 2);

} // namespace dov::raw
