/*
 * Plays a recognition module that is driven by text commands and keeps its program in flash
 * memory. A command arrives as data for the text page, Obey and Answer turn it into a reply, and
 * the next read of that page fetches the reply. A counter in the reader status shows that a new
 * answer has come. The routes wrap the handlers already registered for the same page and register,
 * and pass on what is not meant for the module. Erase, Read and Write work on one memory image,
 * which is made when it is first needed.
 */
#include "machine/recognition_module.h"

#include "dov_sim_firmware.h"

#include <algorithm>
#include <cstdio>

namespace dov::sim {
namespace {

constexpr uint8_t kTextPage = 0x80;
constexpr uint8_t kStatusRegister = 0x11;
constexpr size_t kAnswerCounter = 5; // of the reader status
constexpr std::string_view kPrefix = "@OCRX!";
constexpr std::string_view kReset = "@RESET!";

// A module of type 1 has sectors of 64 KiB, numbered from 3; the others of 16 KiB, from 0.
constexpr uint8_t kLargeSectorType = 1;
// Sector n starts at (n - firstNumber) * sectorSize. The marker at its address is what
// imageComplete looks for.
struct Geometry {
    uint32_t sectorSize;
    uint8_t firstNumber;
    uint32_t markerAddress;
    std::array<uint8_t, 4> marker;
};
constexpr Geometry kLargeSectors{0x10000, 3, firmware::kMarkerAddress9303,
                                 firmware::kModuleMarker9303};
constexpr Geometry kSmallSectors{16384, 0, firmware::kMarkerAddress9300,
                                 firmware::kModuleMarker9300};

std::optional<uint32_t> Hex(std::string_view digits) {
    // Eight digits are the most that fit in 32 bits.
    if (digits.empty() || digits.size() > 8)
        return std::nullopt;
    uint32_t value = 0;
    for (const char c : digits) {
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1; // the loader speaks upper case only
        if (digit < 0)
            return std::nullopt;
        // "1F" gives 1, then 1 * 16 + 15 = 31.
        value = value << 4 | static_cast<uint32_t>(digit);
    }
    return value;
}

// The format must take exactly one unsigned value; text beyond 15 characters is cut off.
std::string Printed(const char* format, unsigned value) {
    char text[16];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// "AAAAAAAA,LLLL:": where and how much; none when the text is shaped otherwise.
std::optional<std::pair<uint32_t, uint32_t>> Span(std::string_view arguments) {
    // Eight digits, a comma, four digits and a colon make 14 characters. What follows the colon is
    // left to the caller to check.
    if (arguments.size() < 14 || arguments[8] != ',' || arguments[13] != ':')
        return std::nullopt;
    const auto address = Hex(arguments.substr(0, 8));
    const auto length = Hex(arguments.substr(9, 4));
    // Added in 64 bits, since FFFFFFFF + 1 would wrap to 0 in 32 and pass. A length of 0 is
    // accepted.
    if (!address || !length || uint64_t{*address} + *length > RecognitionModule::kMemorySize)
        return std::nullopt;
    return std::pair{*address, *length};
}

} // namespace

RecognitionModule::RecognitionModule(const Config& config)
    : version_(config.moduleVersion), status_(config.moduleStatus), type_(config.moduleType) {}

// Filled on first use, also from const methods such as imageComplete.
Bytes& RecognitionModule::Memory() const {
    if (!memory_.empty())
        return memory_;
    // What the factory left: an application image, marker and all.
    memory_.resize(kMemorySize);
    // The pattern stays between 0 and 240, so no filler byte looks like an erased 0xFF.
    for (size_t i = 0; i < memory_.size(); ++i)
        memory_[i] = static_cast<uint8_t>((i * 13 + (i >> 9)) % 241);
    const Geometry& geometry = type_ == kLargeSectorType ? kLargeSectors : kSmallSectors;
    // Copied after the pattern, which would otherwise overwrite it.
    std::ranges::copy(geometry.marker, memory_.begin() + geometry.markerAddress);
    return memory_;
}

// Each earlier handler is looked up before its route is replaced, so the handlers to be wrapped
// must be registered first. The routes refer to this module and to the loader, and both must
// outlive them.
void RecognitionModule::AddRoutes(Routes& routes, const Loader& loader) {
    routes.OnRequest(
        Cmd::SendData, kTextPage,
        [this, &loader, before = routes.Find(Cmd::SendData, kTextPage)](const Command& command) {
            const std::string text = ToText(command.payload);
            if (!text.starts_with(kPrefix) && !text.starts_with(kReset)) {
                // An answer not yet fetched is dropped here, so that the next read reaches the
                // other handler's data.
                answerWaiting_ = false; // the page holds one answer at a time
                if (!before)
                    throw Breach{"this reader has no such command"};
                return before(command);
            }
            // Refused before anything is recorded, so the answer and the counter stay as they
            // were.
            if (loader.mode() == LoaderMode::Normal)
                throw Breach{"the recognition module listens in service mode only"};
            commands_.Add(text);
            answer_ = Obey(text);
            answerWaiting_ = true;
            ++answers_;
            return Bytes{};
        });
    routes.OnRequest(Cmd::ReadData, kTextPage,
                     [this, before = routes.Find(Cmd::ReadData, kTextPage)](const Command& c) {
                         // An answer is handed out once; a second read goes to the earlier
                         // handler.
                         if (std::exchange(answerWaiting_, false))
                             return ToBytes(answer_);
                         return before ? before(c) : Bytes{};
                     });
    routes.OnRequest(
        Cmd::ReadRegister, kStatusRegister,
        [this, before = routes.Find(Cmd::ReadRegister, kStatusRegister)](const Command& c) {
            Bytes status = before ? before(c) : Bytes{};
            // A shorter status is padded with zeros, so that the counter has its place.
            if (status.size() <= kAnswerCounter)
                status.resize(kAnswerCounter + 1);
            status[kAnswerCounter] = answers_;
            return status;
        });
}

// The caller has checked that the text starts with one of the two prefixes, so removing the second
// is valid. With a status of 5, "@OCRX!s" is answered by "@OCRX!s05".
std::string RecognitionModule::Obey(std::string_view text) {
    if (text.starts_with(kReset))
        return std::string(kReset);
    text.remove_prefix(kPrefix.size());
    std::string answer(kPrefix);
    answer.append(Answer(text));
    return answer;
}

// What follows the prefix in the answer: the command's letter, unless the module refuses.
std::string RecognitionModule::Answer(std::string_view text) {
    if (text.empty())
        return "?";
    const std::string_view rest = text.substr(1);
    std::string letter(1, text[0]);
    switch (text[0]) {
    case 's': return letter.append(Printed("%02X", status_));
    case 'v': return letter.append(version_);
    case 'T': return letter.append(Printed("%02X", type_));
    // Only the form is checked, two hex digits; the value is not used.
    case 'c': return rest.size() == 2 && Hex(rest) ? letter : letter.append("?");
    case 'E': return Erase(rest);
    case 'r': return Read(rest);
    case 'w': return Write(rest);
    // Counts the restart and leaves memory and answers alone.
    case 'z': ++restarts_; return letter;
    default: return "?";
    }
}

std::string RecognitionModule::Erase(std::string_view digits) {
    const Geometry& geometry = type_ == kLargeSectorType ? kLargeSectors : kSmallSectors;
    // The number is in hex. For type 1, "04" is the second sector, at 0x10000; for the others "02"
    // is the third, at 0x8000.
    const auto number = digits.size() == 2 ? Hex(digits) : std::nullopt;
    if (!number || *number < geometry.firstNumber)
        return "E?";
    const uint64_t start = uint64_t{*number - geometry.firstNumber} * geometry.sectorSize;
    // A sector must lie wholly within the memory, or nothing is erased.
    if (start + geometry.sectorSize > kMemorySize)
        return "E?";
    // Erased flash has every bit set, which is what Write needs, as it can only clear them.
    std::fill_n(Memory().begin() + static_cast<ptrdiff_t>(start), geometry.sectorSize, 0xFF);
    return "E";
}

std::string RecognitionModule::Read(std::string_view arguments) {
    const auto span = Span(arguments);
    // Nothing may follow the colon in a read. The reply repeats the span and adds two digits for
    // each byte.
    if (!span || arguments.size() != 14)
        return "r?";
    std::string answer = "r";
    answer.append(arguments);
    for (uint32_t i = 0; i < span->second; ++i)
        answer += Printed("%02X", Memory()[span->first + i]);
    return answer;
}

std::string RecognitionModule::Write(std::string_view arguments) {
    const auto span = Span(arguments);
    // Each byte takes two digits, so a length of 2 needs 14 + 4 = 18 characters.
    if (!span || arguments.size() != 14 + 2 * size_t{span->second})
        return "w?";
    // All digits are decoded before the memory is touched, so a bad one leaves it unchanged.
    Bytes data;
    for (uint32_t i = 0; i < span->second; ++i) {
        const auto byte = Hex(arguments.substr(14 + 2 * i, 2));
        if (!byte)
            return "w?";
        data.push_back(static_cast<uint8_t>(*byte));
    }
    // Flash only clears bits: what was not erased first comes out spoilt.
    Bytes& memory = Memory();
    // Writing 0x3C over 0xFF gives 0x3C, but over 0x0F it gives 0x0C. The answer is "w" in both
    // cases.
    for (uint32_t i = 0; i < span->second; ++i)
        memory[span->first + i] &= data[i];
    return "w";
}

// Only the four marker bytes decide; damage elsewhere in the image goes unnoticed here.
bool RecognitionModule::imageComplete() const {
    const Geometry& geometry = type_ == kLargeSectorType ? kLargeSectors : kSmallSectors;
    return std::equal(geometry.marker.begin(), geometry.marker.end(),
                      Memory().begin() + geometry.markerAddress);
}

} // namespace dov::sim
