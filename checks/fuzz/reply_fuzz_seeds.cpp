// Runs plain sessions with each reader and writes, for each reply that they served, an input that
// overwrites that reply's first bytes with themselves: the fuzzer starts from real exchanges.
#include "reply_session.h"
#include "support/files.h"

#include <cstdio>
#include <filesystem>
#include <map>

using namespace dov::fuzz;

namespace {

constexpr size_t kBytesKept = 48;
constexpr uint8_t kReadData = 0x94;

// One input for each of the first `count` replies.
void WriteSeeds(const std::filesystem::path& folder, const Session& plain,
                const std::vector<Served>& served, size_t count) {
    std::map<std::pair<uint8_t, uint8_t>, int> seen;
    for (size_t i = 0; i < count; ++i) {
        const dov::sim::Exchange& request = served[i].request;
        const Bytes& reply = served[i].reply;
        const int occurrence = seen[{request.cmd, request.arg}]++;
        Session session = plain;
        session.alterations.push_back(
            {.dataPage = request.cmd == kReadData,
             .arg = request.arg,
             .occurrence = static_cast<uint8_t>(occurrence),
             .bytes = Bytes(reply.begin(), reply.begin() + static_cast<ptrdiff_t>(std::min(
                                                               reply.size(), kBytesKept)))});
        char name[48];
        std::snprintf(name, sizeof name, "%u-%s-%02x-%02x-%d", plain.reader,
                      plain.alterOpen ? "open"
                      : plain.colour  ? "colour"
                                      : "grey",
                      request.cmd, request.arg, occurrence);
        dov::test::WriteBytes(folder / name, Encode(session));
    }
}

// For each hardware configuration that the open reads, a colour session whose reply there names
// another front unit: what colour the reader then takes rests on the block that the open kept.
void WriteFrontUnitSeeds(const std::filesystem::path& folder, uint8_t reader,
                         const std::vector<Served>& opening) {
    constexpr uint8_t kReadRegister = 0x92;
    constexpr uint8_t kHardwareRegister = 0x10;
    constexpr uint32_t kFrontUnit = 14;
    uint8_t occurrence = 0;
    for (const Served& served : opening) {
        if (served.request.cmd != kReadRegister || served.request.arg != kHardwareRegister)
            continue;
        const Session session{.reader = reader,
                              .colour = true,
                              .alterOpen = true,
                              .alterations = {{.arg = kHardwareRegister,
                                               .occurrence = occurrence,
                                               .offset = kFrontUnit,
                                               .bytes = {0}}}};
        char name[48];
        std::snprintf(name, sizeof name, "%u-open-front-unit-%d", reader, occurrence++);
        dov::test::WriteBytes(folder / name, Encode(session));
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: reply_fuzz_seeds FOLDER\n", stderr);
        return 2;
    }
    const std::filesystem::path folder = std::filesystem::absolute(argv[1]);
    const dov::test::ScratchFolder scratch;
    for (size_t index = 0; index < ReaderCount(); ++index) {
        const auto reader = static_cast<uint8_t>(index);
        const Session opening{.reader = reader, .alterOpen = true};
        const std::vector<Served> whole = Run(opening);
        WriteFrontUnitSeeds(folder, reader, whole);
        for (const bool colour : {false, true}) {
            const Session held{.reader = reader, .colour = colour};
            const std::vector<Served> afterOpen = Run(held);
            WriteSeeds(folder, held, afterOpen, afterOpen.size());
            if (!colour)
                WriteSeeds(folder, opening, whole, whole.size() - afterOpen.size());
        }
    }
    return 0;
}
