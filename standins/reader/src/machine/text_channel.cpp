/*
 * Takes text commands from the host and keeps one answer until the host fetches it. Both
 * generations end in Obey and TakeAnswer, but differ in the channel number and the framing: the
 * newer one wants a closing zero, the older one a switch to service mode before it. A further
 * command that is obeyed replaces an answer not yet fetched.
 */
#include "machine/text_channel.h"

#include <cstdlib>

namespace dov::sim {
namespace {

constexpr uint8_t kNewerChannel = 0xF0;
constexpr uint8_t kOlderChannel = 0x80;
constexpr uint8_t kSerialNumberPage = 0x12;
constexpr uint8_t kSerialNumberItem = 5;
constexpr uint8_t kSignalBlock = 80;
constexpr size_t kAcknowledgeSize = 12;
constexpr std::string_view kBuzzer = "@VCON=S:";

std::string HexPairs(const std::string& text) {
    constexpr std::string_view kDigits = "0123456789ABCDEF";
    std::string pairs;
    // The unsigned type keeps bytes above 127 from becoming negative indexes. The letter A, 0x41,
    // gives the pair 41.
    for (const unsigned char c : text) {
        pairs += kDigits[c >> 4];
        pairs += kDigits[c & 15];
    }
    return pairs;
}

} // namespace

TextChannel::TextChannel(const Config& config, const Hardware& hardware, Routes& routes)
    : userConfig_(config.userConfig.value_or("*CFG#1#DOV#SIM#" + config.serialNumber + "#END")) {
    if (hardware.older())
        AddOlderRoutes(routes);
    else
        AddNewerRoutes(routes);
    // The handler keeps its own copy of the serial number, so the configuration need not outlive
    // this call.
    if (hardware.level() >= 124) {
        routes.OnRequest(Cmd::ReadData, kSerialNumberPage,
                         [serial = config.serialNumber](const Command& command) {
                             if (command.ext != kSerialNumberItem)
                                 throw Breach{"the serial number is item 5 of its page"};
                             return ToBytes(serial);
                         });
    }
}

void TextChannel::AddNewerRoutes(Routes& routes) {
    routes.OnOrder(Cmd::SendData, kNewerChannel, [this](const Command& command) {
        std::string text = ToText(command.payload);
        if (text.empty() || text.back() != '\0')
            throw Breach{"a text command ends with a zero"};
        // Obey compares whole texts, so a zero left at the end would make a known command unknown.
        text.pop_back();
        Obey(text);
    });
    routes.OnRequest(Cmd::ReadData, kNewerChannel, [this](const Command&) { return TakeAnswer(); });
}

void TextChannel::AddOlderRoutes(Routes& routes) {
    routes.OnOrder(Cmd::ModeSwitch, kNormalMode, [this](const Command&) { serviceMode_ = false; });
    routes.OnOrder(Cmd::ModeSwitch, kServiceMode, [this](const Command&) { serviceMode_ = true; });
    // Lets the host see whether its mode switch took effect: byte 0 is 1 in service mode, and the
    // rest is zero.
    routes.OnRequest(Cmd::ReadRegister, kAcknowledgeRegister, [this](const Command&) {
        Bytes block(kAcknowledgeSize);
        block[0] = serviceMode_ ? 1 : 0;
        return block;
    });
    routes.OnOrder(Cmd::SendData, kSignalBlock, [](const Command& command) {
        if (!command.payload.empty())
            throw Breach{"data block 80 has no payload"};
    });
    routes.OnOrder(Cmd::SendData, kOlderChannel, [this](const Command& command) {
        // Only sending needs service mode; an answer can still be fetched after the switch back to
        // normal mode.
        if (!serviceMode_)
            throw Breach{"the reader is not in text mode"};
        Obey(ToText(command.payload));
    });
    routes.OnRequest(Cmd::ReadData, kOlderChannel, [this](const Command&) { return TakeAnswer(); });
}

void TextChannel::Obey(const std::string& text) {
    if (text == "@CFGUSR?M:") {
        answer_ = "@CFGUSR!M:" + HexPairs(userConfig_);
    } else if (text.starts_with(kBuzzer) && text.ends_with(",300")) {
        // The number starts right behind the prefix and atoi stops at the comma: "@VCON=S:3,300"
        // records 3. A text without a number there records 0.
        beeps_.Add(std::atoi(text.c_str() + kBuzzer.size()));
        answer_ = "@VCON!";
    } else {
        // The breach leaves an earlier answer in place.
        throw Breach{"unknown text command " + text};
    }
}

Bytes TextChannel::TakeAnswer() {
    // Fetching empties the answer, so a second read without a new command returns no bytes.
    return ToBytes(std::exchange(answer_, {}));
}

} // namespace dov::sim
