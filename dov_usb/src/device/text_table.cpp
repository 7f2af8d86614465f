#include "device/text_table.h"

#include "base/read_file.h"
#include "base/text.h"
#include "base/values.h"

namespace dov::usb {
namespace {

struct TableRules {
    size_t blockLimit;
    bool commentsStartAnywhere; // or only at the start of a line
    Milliseconds pollEvery;
    Milliseconds pauseAfterBlock;
};

constexpr TableRules kNewerRules = {1024, true, 100ms, 0ms};
constexpr TableRules kOlderRules = {4093, false, 50ms, 50ms};

std::string ToSevenBits(std::string_view table) {
    std::string text;
    for (const char original : table) {
        const char c = static_cast<char>(original & 0x7F);
        if (c != '\r' && c != '\0')
            text += c;
    }
    return text;
}

// Whole lines, without comments and empty ones; none when a line does not fit a block.
std::optional<std::vector<std::string>> CutIntoBlocks(std::string_view table,
                                                      const TableRules& rules) {
    const std::string text = ToSevenBits(table);
    std::vector<std::string> blocks;
    for (std::string_view line : Split(text, '\n')) {
        const size_t comment = line.find('/');
        if (comment == 0 || rules.commentsStartAnywhere)
            line = line.substr(0, comment);
        if (line.empty())
            continue;
        const size_t size = line.size() + 1;
        if (size > rules.blockLimit)
            return std::nullopt;
        if (blocks.empty() || blocks.back().size() + size > rules.blockLimit)
            blocks.emplace_back();
        blocks.back().append(line) += '\n';
    }
    return blocks;
}

DOV_STATUS WaitUntilReady(DOV_DEVICE& device, Milliseconds every, Milliseconds limit,
                          TableStatusBlock& status) {
    return PollUntil({every, limit, DOV_ST_NO_ACK}, [&]() -> PollResult {
        DOV_TRY(Reg_Read(device, status));
        return status.failed() ? DOV_ST_NO_ACK : DoneIf(status.ready());
    });
}

DOV_STATUS SendBlock(DOV_DEVICE& device, std::string_view block, const TableRules& rules) {
    TableStatusBlock status;
    DOV_TRY(WaitUntilReady(device, rules.pollEvery, 3s, status));
    const int expected = status.blockNumber % 255 + 1;
    DOV_TRY(Usb_SendData(device.link, Page::TableLines, 0, BytesOf(block)));
    Pause(rules.pauseAfterBlock);
    DOV_TRY(WaitUntilReady(device, rules.pollEvery, 15s, status));
    return status.blockNumber == expected ? DOV_ST_OK : DOV_ST_NO_ACK;
}

DOV_STATUS SendTable(DOV_DEVICE& device, const char* table, uint32_t length,
                     const TableRules& rules) {
    std::string text(table, length);
    if (length == 0 && Failed(ReadWholeFile(table, text)))
        return DOV_ST_FILE_READ;
    const auto blocks = CutIntoBlocks(text, rules);
    if (!blocks)
        return DOV_ST_BAD_VALUE;

    const std::lock_guard lock(device.dialogueLock);
    for (const std::string& block : *blocks)
        DOV_TRY(SendBlock(device, block, rules));
    return DOV_ST_OK;
}

} // namespace

PublicCode Dev_SendTableV3(DOV_DEVICE& device, const char* table, uint32_t length) {
    if (!IsOneOf(device.config.machineClass, {2, 7, 8, 13, 14}))
        return DOV_ERR_NOT_SUPPORTED;
    DOV_TRY(RequirePointers(0, table));
    return SendTable(device, table, length, kNewerRules);
}

PublicCode Dev_SendTableV2(DOV_DEVICE& device, const char* table, uint32_t length) {
    using enum Model;
    if (!IsOneOf(device.model,
                 {DOV7200, DOV6205AF, DOV6204AF, DOV7205, DOV7210, DOV6210, DOV7206, DOV7211}))
        return DOV_ERR_NOT_READY;
    DOV_TRY(RequirePointers(1, table));
    return SendTable(device, table, length, kOlderRules);
}

PublicCode Reg_GetTable(DOV_DEVICE& device, const TableOutputs& out) {
    DOV_TRY(RequirePointers(1, out.stat));
    DOV_TRY(RequirePointers(3, out.res));
    DOV_TRY(RequirePointers(5, out.datn));
    DOV_TRY(RequirePointers(7, out.lnok, out.lnerr));
    TableStatusBlock block;
    const DOV_STATUS status = Reg_Read(device, block); // zeros, should it fail
    *out.stat = block.status;
    *out.res = block.result;
    *out.datn = block.blockNumber;
    *out.lnok = block.linesAccepted.get();
    *out.lnerr = block.linesRefused.get();
    return status;
}

} // namespace dov::usb
