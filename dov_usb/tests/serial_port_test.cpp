/*
 * Drives the library's serial calls against a simulated reader, for two models whose ports differ
 * in settings register and send limit. OpenPort opens the reader and the port and then forgets the
 * exchanges so far, so a test that uses it sees only the traffic of its own calls. Settings are
 * checked as the bytes written to the register and as the text or structure read back; data that
 * is sent returns through a loop and is fetched with the receive calls. Where the generations
 * differ, some tests compare the model name and choose the expected outcome by it.
 */
#include "wire.h"

#include <algorithm>
#include <cstring>

namespace dov::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// The port's settings register, and the most that one send may carry.
struct Port {
    const char* model;
    uint8_t settingsRegister;
    size_t longestSend;
};
constexpr Port kPorts[] = {{"DOV7206", 0x89, 2048}, {"DOV7200", 0x72, 2046}};

class SerialPort : public ReaderTest {
protected:
    void OpenPort(const Port& port, const char* settings = "9600,N,8,1") {
        Open({.model = port.model});
        std::string text = settings;
        ASSERT_EQ(DOV_OpenSerial(kHandle, DOV_SERIAL_OPEN, text.data()), 0);
        reader.forgetExchanges();
    }

    std::string Query() {
        // The old text makes a call that reports success without writing show up in the
        // comparison.
        char text[32] = "left over from an earlier call";
        const DOV_RESULT result = DOV_OpenSerial(kHandle, DOV_SERIAL_QUERY, text);
        return result == 0 ? text : "error " + std::to_string(result);
    }

    DOV_RESULT Send(const Bytes& data) {
        return DOV_SendSerialData(kHandle, data.data(), static_cast<uint32_t>(data.size()));
    }

    // What the port has received, up to `size` bytes; "error N" for a failure.
    std::string Receive(uint32_t size = 64) {
        std::string buffer(size, '\0');
        // A failure has to set the count to 0; one left alone would show as 12345 in the text
        // returned.
        uint32_t count = 12345;
        const DOV_RESULT result = DOV_ReceiveSerialData(kHandle, buffer.data(), size, &count);
        if (result != 0)
            return "error " + std::to_string(result) + " count " + std::to_string(count);
        return buffer.substr(0, count);
    }

    uint32_t LastReceiveAsked() const { return reader.exchanges(0x94, 0x72).back().size; }
};

TEST_F(SerialPort, SettingsTravelAsTheRegisterBlockOfEachGeneration) {
    for (const Port& port : kPorts) {
        SCOPED_TRACE(port.model);
        Open({.model = port.model});
        char settings[] = "9600,N,8,1";
        ASSERT_EQ(DOV_OpenSerial(kHandle, DOV_SERIAL_OPEN, settings), 0);
        // The rate is stored high byte first from offset 3: 9600 is 0x2580, so 0x25 and 0x80 stand
        // at offsets 4 and 5, and 115200 is 0x01C200, which fills all three.
        EXPECT_EQ(LastWritten(reader, port.settingsRegister),
                  (Bytes{1, 0, 0, 0, 0x25, 0x80, 'N', 8, 1, 0, 0, 0}));
        EXPECT_EQ(Query(), "9600,N,8,1");

        DOV_REG_SERIAL serial{};
        ASSERT_EQ(DOV_GetRegister_Serial(kHandle, &serial), 0);
        EXPECT_THAT(
            (std::array<uint32_t, 5>{serial.ena, serial.bdrt, serial.par, serial.dat, serial.stop}),
            ElementsAre(1, 9600, 'N', 8, 1));

        const DOV_REG_SERIAL fast = {1, 115200, 'E', 7, 2};
        ASSERT_EQ(DOV_SetRegister_Serial(kHandle, &fast), 0);
        EXPECT_EQ(LastWritten(reader, port.settingsRegister),
                  (Bytes{1, 0, 0, 0x01, 0xC2, 0x00, 'E', 7, 2, 0, 0, 0}));
        EXPECT_EQ(Query(), "115200,E,7,2");
    }
}

TEST_F(SerialPort, ATextGivesWhatItHolds) {
    Open();
    // Fields stay 0 from the point where the text ends or fails to read as a number: the x gives
    // no data bits, and the valid 1 behind it is dropped too. A rate is accepted after a leading
    // space, and an empty text only switches the port on.
    const std::pair<std::string, Bytes> cases[] = {
        {"4800,E", {1, 0, 0, 0, 0x12, 0xC0, 'E', 0, 0, 0, 0, 0}},
        {" 2400,O,x,1", {1, 0, 0, 0, 0x09, 0x60, 'O', 0, 0, 0, 0, 0}},
        {"19200,N,264,1", {1, 0, 0, 0, 0x4B, 0x00, 'N', 8, 1, 0, 0, 0}}, // the low byte of 264
        {"", Block(12, {{0, 1}})},
    };
    for (const auto& [text, block] : cases) {
        SCOPED_TRACE(text);
        std::string settings = text;
        ASSERT_EQ(DOV_OpenSerial(kHandle, DOV_SERIAL_OPEN, settings.data()), 0);
        EXPECT_EQ(LastWritten(reader, 0x89), block);
    }
}

TEST_F(SerialPort, TheGenerationsCloseAndQueryInTheirOwnWays) {
    char settings[] = "1200,O,7,2";

    Open({.model = "DOV7206"});
    ASSERT_EQ(DOV_OpenSerial(kHandle, DOV_SERIAL_CLOSE, nullptr), 0);
    EXPECT_EQ(LastWritten(reader, 0x89), Block(12));
    reader.forgetExchanges();
    // On the newer model mode 5 is refused as a bad first argument, before anything is sent.
    EXPECT_EQ(DOV_OpenSerial(kHandle, 5, settings), 101);
    EXPECT_THAT(TakeHeaders(reader), IsEmpty());

    // The older reader is given the settings with a close, and takes a mode above 2 for a query.
    Open({.model = "DOV7200"});
    ASSERT_EQ(DOV_OpenSerial(kHandle, DOV_SERIAL_CLOSE, settings), 0);
    EXPECT_EQ(LastWritten(reader, 0x72), (Bytes{0, 0, 0, 0, 0x04, 0xB0, 'O', 7, 2, 0, 0, 0}));
    ASSERT_EQ(DOV_OpenSerial(kHandle, DOV_SERIAL_CLOSE, nullptr), 0);
    EXPECT_EQ(LastWritten(reader, 0x72), Block(12));
    ASSERT_EQ(DOV_OpenSerial(kHandle, DOV_SERIAL_OPEN, settings), 0);
    reader.forgetExchanges();
    char back[32] = {};
    ASSERT_EQ(DOV_OpenSerial(kHandle, 5, back), 0);
    EXPECT_STREQ(back, "1200,O,7,2");
    EXPECT_THAT(TakeHeaders(reader), ElementsAre("92 72 00 12"));
}

TEST_F(SerialPort, WhatIsSentComesBackThroughTheLoop) {
    for (const Port& port : kPorts) {
        SCOPED_TRACE(port.model);
        OpenPort(port);
        // A size of 0 takes the length from the terminated text, here 5.
        ASSERT_EQ(DOV_SendSerialData(kHandle, "HELLO", 0), 0);
        EXPECT_THAT(TakeHeaders(reader), ElementsAre("93 72 00 5"));
        EXPECT_EQ(Receive(), "HELLO");
        EXPECT_EQ(Receive(), "error -1 count 0");

        // Seven data bits carry no high bit.
        char seven[] = "9600,E,7,1";
        ASSERT_EQ(DOV_OpenSerial(kHandle, DOV_SERIAL_OPEN, seven), 0);
        // 0xC1 loses its top bit and returns as 0x41, and 0x80 returns as 0x00. That zero is why
        // the bytes are compared by count and not as text.
        ASSERT_EQ(Send({0xC1, 0x80, 0x7F}), 0);
        char buffer[8] = {};
        uint32_t count = 0;
        ASSERT_EQ(DOV_ReceiveSerialDataVB(kHandle, buffer, sizeof buffer, &count), 0);
        EXPECT_EQ(Bytes(buffer, buffer + count), (Bytes{0x41, 0x00, 0x7F}));

        ASSERT_EQ(DOV_OpenSerial(kHandle, DOV_SERIAL_CLOSE, nullptr), 0);
        // On a closed port the send still reports success, and only the empty receive tells that
        // the data went nowhere.
        ASSERT_EQ(DOV_SendSerialData(kHandle, "lost", 0), 0);
        EXPECT_EQ(Receive(), "error -1 count 0");
    }
}

TEST_F(SerialPort, ASendLongerThanTheReaderTakesIsRefusedWhole) {
    for (const Port& port : kPorts) {
        SCOPED_TRACE(port.model);
        OpenPort(port);
        const Bytes longest(port.longestSend, 'a');
        ASSERT_EQ(Send(longest), 0);
        EXPECT_EQ(Receive(4096), std::string(port.longestSend, 'a'));

        reader.forgetExchanges();
        // One byte over the limit gives 102, whether the length comes as an argument or from the
        // text. Nothing is sent, not even a first part: the line still holds the earlier data.
        EXPECT_EQ(Send(Bytes(port.longestSend + 1, 'b')), 102);
        EXPECT_EQ(Send(Bytes(3000, 'c')), 102);
        const std::string text(port.longestSend + 1, 'd');
        EXPECT_EQ(DOV_SendSerialData(kHandle, text.c_str(), 0), 102);
        EXPECT_THAT(reader.exchanges(0x93), IsEmpty());
        EXPECT_EQ(reader.serialLine(), longest);
    }
}

TEST_F(SerialPort, AMissingPointerGivesItsPosition) {
    for (const Port& port : kPorts) {
        SCOPED_TRACE(port.model);
        OpenPort(port);
        char buffer[8];
        uint32_t count = 0;
        // The result is 100 plus the position of the missing pointer after the handle: the text is
        // second, so 102. The check comes before any exchange.
        EXPECT_EQ(DOV_OpenSerial(kHandle, DOV_SERIAL_OPEN, nullptr), 102);
        EXPECT_EQ(DOV_OpenSerial(kHandle, DOV_SERIAL_QUERY, nullptr), 102);
        EXPECT_EQ(DOV_SendSerialData(kHandle, nullptr, 4), 101);
        EXPECT_EQ(DOV_ReceiveSerialData(kHandle, nullptr, 8, &count), 101);
        EXPECT_EQ(DOV_ReceiveSerialData(kHandle, buffer, 8, nullptr), 103);
        EXPECT_EQ(DOV_ReceiveSerialDataVB(kHandle, buffer, 8, nullptr), 103);
        EXPECT_EQ(DOV_SetRegister_Serial(kHandle, nullptr), 101);
        EXPECT_EQ(DOV_GetRegister_Serial(kHandle, nullptr), 101);
        EXPECT_THAT(TakeHeaders(reader), IsEmpty());
    }
}

// The older reader hands over 4096 bytes at most, and its library clears what it may fill.
TEST_F(SerialPort, EachGenerationAsksForWhatTheCallerCanTake) {
    for (const Port& port : kPorts) {
        SCOPED_TRACE(port.model);
        const bool older = port.model == std::string("DOV7200");
        OpenPort(port);
        Bytes buffer(6000, 0xAA);
        uint32_t count = 0;
        ASSERT_EQ(DOV_ReceiveSerialData(kHandle, buffer.data(), 8, &count), -1);
        EXPECT_EQ(count, 0U);
        EXPECT_EQ(std::count(buffer.begin(), buffer.begin() + 8, 0), older ? 8 : 0);

        reader.serialArrive(Bytes(5000, 'z')); // the reader keeps 4096 of them
        ASSERT_EQ(DOV_ReceiveSerialData(kHandle, buffer.data(), 5000, &count), 0);
        // Both models deliver 4096 bytes, but only the older caps its request. The 1000 bytes past
        // the 5000 offered must keep their 0xAA on either one.
        EXPECT_EQ(LastReceiveAsked(), older ? 4096U : 5000U);
        EXPECT_EQ(count, 4096U);
        EXPECT_EQ(std::count(buffer.begin(), buffer.begin() + 4096, 'z'), 4096);
        EXPECT_EQ(std::count(buffer.begin() + 5000, buffer.end(), 0xAA), 1000);

        // With a size of 0 the older model asks for 4 bytes, the length of the text already in the
        // buffer, and the newer for 0.
        char text[16] = "abcd";
        EXPECT_EQ(DOV_ReceiveSerialData(kHandle, text, 0, &count), -1);
        EXPECT_EQ(LastReceiveAsked(), older ? 4U : 0U);
    }
}

TEST_F(SerialPort, NoReplyReachesBeyondTheCallersBuffer) {
    for (const Port& port : kPorts) {
        SCOPED_TRACE(port.model);
        OpenPort(port);
        // The newer reader's framing is strict: a reply longer than it may be fails the exchange.
        const bool older = port.model == std::string("DOV7200");
        // The answer is 9000 bytes for a request of 16. The older model reports success with 16,
        // the newer 200 with a count of 0, and the second half of the buffer is a guard that
        // neither may touch.
        Answer(reader, 0x94, 0x72, Bytes(9000, 'z'));
        Bytes buffer(32, 0xAA);
        uint32_t count = 0;
        ASSERT_EQ(DOV_ReceiveSerialData(kHandle, buffer.data(), 16, &count), older ? 0 : 200);
        EXPECT_EQ(count, older ? 16U : 0U);
        EXPECT_EQ(Bytes(buffer.begin() + 16, buffer.end()), Bytes(16, 0xAA));

        reader.setTap({});
        reader.serialArrive(BytesOf("0123456789"));
        for (const auto fault : {sim::TransferFault::Garble, sim::TransferFault::Short}) {
            reader.spoilTransfer(2, fault);
            // After a damaged transfer several results are allowed; what must hold is that the
            // count stays within 16 and the guard bytes keep their value.
            EXPECT_THAT(DOV_ReceiveSerialData(kHandle, buffer.data(), 16, &count),
                        testing::AnyOf(0, -1, 200));
            EXPECT_LE(count, 16U);
            EXPECT_EQ(Bytes(buffer.begin() + 16, buffer.end()), Bytes(16, 0xAA));
        }

        reader.spoilTransfer(1);
        EXPECT_EQ(DOV_ReceiveSerialData(kHandle, buffer.data(), 16, &count), 200);
        reader.spoilTransfer(1);
        EXPECT_EQ(DOV_SendSerialData(kHandle, "x", 0), 200);
    }
}

} // namespace
} // namespace dov::test
