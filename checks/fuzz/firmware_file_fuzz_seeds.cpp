// Writes a few sound firmware files into the corpus folder that it is given, so that the fuzzer
// starts from records that pass their checksums.
#include "../../dov_usb/tests/firmware_files.h"
#include "support/files.h"

#include <filesystem>

using namespace dov::test;
namespace fw = dov::sim::firmware;

int main(int argc, char** argv) {
    // Exactly one argument, the corpus folder, is accepted; otherwise nothing is written and the
    // exit code is 2.
    if (argc != 2)
        return 2;
    const std::filesystem::path folder = argv[1];
    // The names only tell the seeds apart for a person, as the fuzzer is handed a file's bytes
    // alone.
    const auto write = [&](const char* name, const FirmwareText& file) {
        WriteText(folder / name, file.text);
    };
    write("newer", FirmwareText()
                       .format(fw::kFormatUnified, "DOV7206")
                       .version(3, 20)
                       .data(0x1000, Pattern(64, 1))
                       .data(0x3000, Pattern(40, 2), '3'));
    // The last four bytes fill 0x1FFFC to 0x1FFFF, the very end of the first 128 KiB, at an
    // address too large for 16 bits.
    write("older", FirmwareText()
                       .format(fw::kFormatClassic, "DOV7200")
                       .data(0x0400, Pattern(64, 3), '1')
                       .data(0x0001FFFC, {'0', '3', '1', '5'}, '3'));
    // Address 0x8000 is 32768, inside the range of 16384 to 114684 that the firmware fuzzer
    // compares for target 9300.
    write("module", FirmwareText().line(fw::kModule9300FirstRecord).data(0x8000, Pattern(32, 4)));
    // Both addresses lie above 0x10000, where the fuzzer's range for target 9303 starts.
    write("module9303", FirmwareText()
                            .format(fw::kFormatModule9303)
                            .data(0x10100, Pattern(64, 5), '3')
                            .data(0x30000, Pattern(16, 6), '3'));
    write("module9302", FirmwareText().format(fw::kFormatModule9302).data(0x4000, Pattern(16, 7)));
    // Nothing within the module's range.
    write("module-outside",
          FirmwareText().format(fw::kFormatModule9300).data(0x100, Pattern(8, 8)));
    // The '0' record holds text, and a single byte at 0x9000 is all the data.
    write("compact", FirmwareText()
                         .format(fw::kFormatCompactB, "DOV5200")
                         .record('0', 0, {'H', 'W', '_', 'V', 'E', 'R', ':'})
                         .data(0x9000, {1}));
    return 0;
}
