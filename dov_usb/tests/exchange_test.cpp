/*
 * Calls the driver's public functions against a simulated reader and checks both the code that the
 * caller gets and the exchanges that the reader recorded. The model and firmware level given to
 * Open select how the driver talks to it; a test then spoils or replaces transfers and looks at
 * what reaches the caller. TakeHeaders hands over the headers gathered since it was last called,
 * so the order of calls and checks matters. A header reads as command, argument and a third byte
 * in hex, then the payload length in decimal.
 */
#include "wire.h"

#include <numeric>
#include <random>

namespace dov::test {
namespace {

using sim::TransferFault;
using testing::ElementsAre;
using testing::IsEmpty;

using Exchanges = ReaderTest;

// These neighbouring levels pin the change of framing: 70000 bytes pass at 113, while 112 stops at
// 65535.
const sim::Config kStrict = {.firmwareLevel = 113};
const sim::Config kPlain = {.firmwareLevel = 112};
const sim::Config kOlder = {.model = "DOV7200"};

// For the ids that take a DOV_DATA_BLOCK instead of text. The block only points at `bytes`, which
// must outlive the call.
DOV_RESULT SendBlock(uint8_t id, const Bytes& bytes) {
    const DOV_DATA_BLOCK block = {static_cast<uint32_t>(bytes.size()), bytes.data()};
    return DOV_SendData(kHandle, id, 0, &block, 0);
}

TEST_F(Exchanges, AFailedOrShortTransferIsAbortedAndTheNextExchangeWorks) {
    for (const sim::Config& config : {kStrict, kPlain, kOlder}) {
        Open(config);
        for (const TransferFault fault : {TransferFault::Fail, TransferFault::Short}) {
            for (const int transfer : {1, 2}) {
                SCOPED_TRACE(config.model + " level " + std::to_string(config.firmwareLevel) +
                             " transfer " + std::to_string(transfer));
                // The count runs on from round to round, so each round compares with its own
                // start.
                const int aborts = reader.aborts();
                const DOV_REG_COUNTER sent = {1, 2, 3};
                reader.spoilTransfer(transfer, fault);
                EXPECT_EQ(DOV_SetRegister_Counter(kHandle, &sent), 200);

                DOV_REG_COUNTER received = {7, 7, 7};
                reader.spoilTransfer(transfer, fault);
                EXPECT_EQ(DOV_GetRegister_Counter(kHandle, &received), 200);
                // A failed read leaves the caller's structure as it was, here the 7 from before.
                EXPECT_EQ(received.ink1, 7U);
                // One abort for the failed write and one for the failed read.
                EXPECT_EQ(reader.aborts(), aborts + 2);

                EXPECT_EQ(DOV_SetRegister_Counter(kHandle, &sent), 0);
                EXPECT_EQ(DOV_GetRegister_Counter(kHandle, &received), 0);
                EXPECT_EQ(received.ink3, 3U);
            }
        }
    }
}

TEST_F(Exchanges, TheStrictFramingRefusesTheReplyToAnotherRequest) {
    Open(kStrict);
    DOV_REG_COUNTER counters;
    reader.spoilTransfer(2, TransferFault::Mislabel);
    EXPECT_EQ(DOV_GetRegister_Counter(kHandle, &counters), 200);
    uint32_t size = sizeof counters;
    reader.spoilTransfer(2, TransferFault::Mislabel);
    EXPECT_EQ(DOV_ReceiveDebugData(kHandle, 0, &counters, &size), 200);
    EXPECT_EQ(reader.aborts(), 2);
}

// The outputs lie on the heap and have no byte to spare, so AddressSanitizer sees any overrun.
TEST_F(Exchanges, NoReplyOfAnyLengthOrContentOverrunsABuffer) {
    // The fixed seed repeats the same replies on each run, so a failure can be reproduced.
    std::mt19937 random(1);
    for (const int level : {112, 120, 134}) {
        Open({.model = "DOV7211", .firmwareLevel = level});
        reader.setTap([&](const sim::Exchange& request, Bytes& reply) {
            // Lengths run from 0 to 19 bytes more than was asked for, which covers both short and
            // overlong replies.
            reply.resize(random() % (request.size + 20));
            // The bytes are 1 to 255, without a zero, so no text in a reply brings its own
            // terminator.
            for (uint8_t& byte : reply)
                byte = static_cast<uint8_t>(random() % 255 + 1);
        });
        const auto sorter = std::make_unique<DOV_REG_SORTER_EX>();
        const auto config = std::make_unique<DOV_REG_HWCONFIG_EX>();
        std::vector<char> text(DOV_SERIAL_NUMBER_SIZE);
        Bytes debug(33);
        for (int round = 0; round < 200; ++round) {
            uint32_t size = 33;
            // A braced list is evaluated from left to right, so all six calls have run, in this
            // order, before the first result is checked. The pocket register gets the last byte of
            // `debug`, where a second byte would already be an overrun.
            for (const DOV_RESULT result :
                 {DOV_GetRegister_Sorter(kHandle, sorter.get()),
                  DOV_GetRegister_HWConfigEx(kHandle, config.get()),
                  DOV_GetRegister_Pocket(kHandle, &debug.back()),
                  DOV_GetSerialNumber(kHandle, text.data()), DOV_Beep(kHandle, 0),
                  DOV_ReceiveDebugData(kHandle, 0, debug.data(), &size)})
                ASSERT_THAT(result, testing::AnyOf(0, 200, -17));
            ASSERT_LE(size, 33U);
        }
        // The tap refers to the local `random`, so it must go before that does.
        reader.setTap({});
    }
}

TEST_F(Exchanges, ThePlainFramingRefusesAPayloadThatItCannotCarry) {
    Open(kPlain);
    // 65536 is one more than 16 bits can count. It is refused before anything is sent, hence no
    // header.
    EXPECT_EQ(SendBlock(19, Bytes(65536)), 200);
    EXPECT_THAT(TakeHeaders(reader), IsEmpty());
    EXPECT_EQ(SendBlock(19, Bytes(65535)), 0);
    EXPECT_THAT(TakeHeaders(reader), ElementsAre("93 13 01 65535"));

    Open(kStrict);
    EXPECT_EQ(SendBlock(19, Bytes(70000)), 0);
    EXPECT_THAT(TakeHeaders(reader), ElementsAre("93 13 01 70000"));
}

TEST_F(Exchanges, ThePadByteOfAnOddReplyNeverReachesTheCaller) {
    Open();
    Bytes page(9);
    std::iota(page.begin(), page.end(), 1);
    reader.setDebugData(page);

    for (const uint32_t asked : {5U, 6U, 9U, 20U}) {
        reader.setDebugData(page);
        // The extra byte is a guard. With 5 asked for, a reply padded to 6 bytes would put its pad
        // on buffer[5], which must stay 0xEE.
        Bytes buffer(asked + 1, 0xEE);
        uint32_t size = asked;
        ASSERT_EQ(DOV_ReceiveDebugData(kHandle, 0, buffer.data(), &size), 0);
        // Asking for 20 yields the page's 9 bytes, and `size` says so.
        ASSERT_EQ(size, std::min(asked, 9U));
        EXPECT_TRUE(std::equal(page.begin(), page.begin() + size, buffer.begin()));
        EXPECT_EQ(buffer.back(), 0xEE);
    }
    uint32_t size = 9;
    EXPECT_EQ(DOV_ReceiveDebugData(0, 0, page.data(), &size), 100);
}

TEST_F(Exchanges, AnUnpluggedReaderFailsUntilItIsOpenedAgain) {
    Open();
    reader.unplug();
    EXPECT_EQ(DOV_Beep(kHandle, 0), 200);
    EXPECT_EQ(TryOpen(), 203);
    reader.plugIn();
    // Plugging in is not enough: the reader has to be opened again before the beep below works.
    ASSERT_EQ(TryOpen(), 0);
    EXPECT_EQ(DOV_Beep(kHandle, 0), 0);
}

TEST_F(Exchanges, DataBlocksCarryTheirPrinterOrDocument) {
    for (const sim::Config& config : {sim::Config{}, kOlder}) {
        Open(config);
        EXPECT_EQ(DOV_SendData(kHandle, 18, 1, "PAID", 0), 0);
        // The text travels without its terminating zero: 4 bytes for "PAID".
        EXPECT_EQ(reader.exchanges().back().payload, BytesOf("PAID"));
        EXPECT_EQ(DOV_SendData(kHandle, 20, 1, "", 0), 0);
        EXPECT_EQ(SendBlock(21, {1, 2}), 0);
        EXPECT_EQ(SendBlock(23, {1, 2, 3}), 0);
        EXPECT_EQ(DOV_SendData(kHandle, 17, 0, "x", 0), 101);
        EXPECT_EQ(DOV_SendData(kHandle, 18, 0, nullptr, 0), 103);

        // Block 23 is the one whose third byte depends on the generation. The two refused calls
        // above leave no header.
        const bool older = config.model == kOlder.model;
        EXPECT_THAT(TakeHeaders(reader), ElementsAre("93 12 00 4", "93 14 00 0", "93 15 02 2",
                                                     older ? "93 17 04 3" : "93 17 03 3"));
        EXPECT_EQ(DOV_SendData(kHandle, 80, 9, "", 0), older ? 0 : 101);
    }
    // The loop ends with the older reader, which accepted id 80 (0x50); the 9 passed with it
    // arrives as the third byte.
    EXPECT_THAT(TakeHeaders(reader), ElementsAre("93 50 09 0"));
}

TEST_F(Exchanges, AResetIsFollowedByAReadOfTheDecodeRegister) {
    Open();
    // Refused before sending: the list below begins with the reset for 17 (0x11).
    EXPECT_EQ(DOV_Reset(kHandle, 18), 101);
    EXPECT_EQ(DOV_Reset(kHandle, 17), 0);
    EXPECT_EQ(DOV_Reset(kHandle, 64), 0);
    EXPECT_THAT(TakeHeaders(reader),
                ElementsAre("80 11 00 0", "92 81 00 16", "80 40 00 0", "92 81 00 16"));
}

TEST_F(Exchanges, ANewerReaderMustAcknowledgeABeep) {
    Open();
    EXPECT_EQ(DOV_Beep(kHandle, 2), 103);
    EXPECT_EQ(DOV_Beep(kHandle, 0), 0);
    EXPECT_THAT(TakeHeaders(reader), ElementsAre("93 f0 00 17", "94 f0 00 100"));
    EXPECT_EQ(DOV_Beep(kHandle, 1), 0);
    EXPECT_THAT(reader.beeps(), ElementsAre(2500, 5000));

    // The reply has the expected 100 bytes, so it is the content that makes the beep fail.
    Answer(reader, 0x94, 0xF0, Bytes(100, '@'));
    EXPECT_EQ(DOV_Beep(kHandle, 0), 200);
}

TEST_F(Exchanges, AnOlderReaderTakesTextInItsServiceMode) {
    Open(kOlder);
    // The newer reader refuses 2 with 103; here 7 is accepted and sounds as long as 1 does there.
    EXPECT_EQ(DOV_Beep(kHandle, 7), 0);
    EXPECT_THAT(reader.beeps(), ElementsAre(5000));
    EXPECT_THAT(TakeHeaders(reader), ElementsAre("a1 11 01 0", "a1 10 01 0", "92 50 00 12",
                                                 "93 80 01 16", "94 80 01 100", "a1 11 01 0"));

    // With this answer to the poll of 0x50 in place, the two calls report the failure under
    // different codes.
    Answer(reader, 0x92, 0x50, Block(12));
    char serial[DOV_SERIAL_NUMBER_SIZE];
    EXPECT_EQ(DOV_Beep(kHandle, 0), -17);
    EXPECT_EQ(DOV_GetSerialNumber(kHandle, serial), -16);
    EXPECT_EQ(TryOpen(), 0) << "a reader without a serial number still opens";
}

} // namespace
} // namespace dov::test
