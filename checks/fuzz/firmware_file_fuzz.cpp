// Any bytes as a firmware file: identifying and loading it must end within the image, and a loaded
// image holds its data between its start and its end only. A file for the recognition module then
// goes into a simulated reader, by whichever of the module's routes that reader takes: the module's
// own loader, or blocks that the reader passes on.
#include "dov_sim.h"
#include "dov_usb.h"
#include "lifecycle/firmware_file.h"
#include "support/files.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

using namespace dov::usb;

namespace {

void Require(bool condition) {
    if (!condition)
        std::abort();
}

constexpr DOV_HANDLE kHandle = 1;

struct ModuleReader {
    dov::sim::Config config;
    bool takesBlocks;
};

// Both generations with the module's loader, in both of its sector layouts, and a reader of each
// generation that passes module blocks on. A module of layout 0 has sectors of 16 KiB, for target
// 9300; one of layout 1 has sectors of 64 KiB, for target 9303.
const ModuleReader kModuleReaders[] = {
    {{.model = "DOV7206", .moduleType = 0}, false},
    {{.model = "DOV7206"}, false},
    {{.model = "DOV7200", .moduleType = 0}, false},
    {{.model = "DOV7200", .hardware = {{9, 0x86}}}, true},
    {{.model = "DOV7206", .hardware = {{9, 0x84}}}, true},
};

// The module's loader writes only within its range; each piece costs the dialogue some 100 ms.
struct ModuleRange {
    uint32_t start;
    uint32_t end;
};

ModuleRange RangeOf(uint32_t target) {
    switch (target) {
    case kTargetModule9300: return {16384, 114684};
    case kTargetModule9303: return {0x10000, FirmwareImage::kSize};
    default: return {0, 0};
    }
}

size_t PiecesToWrite(const FirmwareImage& image) {
    constexpr uint32_t kPiece = 512;
    size_t pieces = 0;
    for (uint32_t at = image.start / kPiece * kPiece; at <= image.end; at += kPiece) {
        const auto piece = image.bytes.begin() + at;
        pieces += std::any_of(piece, piece + kPiece, [](uint8_t byte) { return byte != 0xFF; });
    }
    return pieces;
}

// The download ends in one of the results that a reader telling the truth leaves, without a
// breach of the protocol; after it the module holds every byte of the file that its route takes,
// and the reader is closed, or open still after a failure.
void DownloadToModule(const std::string& text, const FirmwareFile& file,
                      const FirmwareImage& image) {
    static const dov::test::ScratchFolder scratch;
    // A module refuses to erase sectors of the other layout than its own.
    const uint8_t layout = file.target == kTargetModule9303 ? 1 : 0;
    std::vector<const ModuleReader*> fitting;
    for (const ModuleReader& reader : kModuleReaders) {
        if (reader.takesBlocks || reader.config.moduleType == layout)
            fitting.push_back(&reader);
    }
    const ModuleReader& kind = *fitting[text.size() % fitting.size()];
    const dov::sim::Reader reader = dov::sim::AttachOnly(kind.config);
    DOV_HANDLE handle = 0;
    char model[DOV_MODEL_NAME_SIZE];
    char identity[DOV_IDENTITY_SIZE];
    uint16_t version = 0;
    Require(DOV_Open_Device(nullptr, &handle, model, identity, "*", nullptr, &version) == 0);

    dov::test::WriteText("module.mot", text);
    const DOV_RESULT result = DOV_FirmwareDownload(kHandle, 0, "module.mot");
    Require(dov::sim::Breaches().empty());
    Require(result == 0 || result == DOV_ERR_FILE_READ || result == DOV_ERR_FW_MISMATCH);
    if (result != 0) {
        Require(DOV_Close_Device(kHandle) == 0);
        return;
    }
    Require(reader.openHandles() == 0);
    const dov::sim::Bytes memory = reader.moduleMemory();
    const ModuleRange range =
        kind.takesBlocks ? ModuleRange{0, FirmwareImage::kSize} : RangeOf(file.target);
    for (uint32_t at = std::max(image.start, range.start); at <= image.end && at < range.end; ++at)
        Require(image.bytes[at] == 0xFF || (at < memory.size() && memory[at] == image.bytes[at]));
    Require(kind.takesBlocks || reader.moduleImageComplete());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    FirmwareFile module;
    for (const bool olderReader : {false, true}) {
        FirmwareFile file;
        const PublicCode result = Fw_Identify(text, olderReader, file);
        Require(result == DOV_ERR_OK || result == DOV_ERR_FW_MISMATCH);
        Require(Failed(result) == !Fw_GetTargetCode(file.target, file.readerKind).has_value());
        if (!Failed(result) && file.kind == FileKind::Module)
            module = file;
    }

    static FirmwareImage image;
    if (!Fw_LoadImage(text, image))
        return 0;
    Require(image.bytes.size() == FirmwareImage::kSize);
    Require(image.start <= image.end && image.end < FirmwareImage::kSize);
    const auto blank = [](uint8_t byte) { return byte == 0xFF; };
    Require(std::all_of(image.bytes.begin(), image.bytes.begin() + image.start, blank));
    Require(std::all_of(image.bytes.begin() + image.end + 1, image.bytes.end(), blank));

    constexpr size_t kMostPieces = 8;
    if (module.kind == FileKind::Module && PiecesToWrite(image) <= kMostPieces)
        DownloadToModule(text, module, image);
    return 0;
}
