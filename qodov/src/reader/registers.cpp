/*
 * Translates between parameters and fields of the reader's register blocks, in both directions. A
 * table ties a parameter to the function that writes it and, for some, to one that reads it back;
 * a parameter without an entry is left alone. Most writes read a block from the reader, change one
 * field and write the block back, so no register contents are kept here between calls.
 * WriteInitialRegisters instead writes whole blocks from their defaults, so it has to run before
 * parameters are applied, or it would overwrite them.
 */
#include "reader/registers.h"

#include "base/code_map.h"
#include "reader/register_blocks.h"

namespace dov::qo {
namespace {

// The stop before the printer has one code on the DOV6205AF and another on the larger readers.
constexpr CodePair kWorkModes[] = {{QD_WM__NORMAL, 1},
                                   {QD_WM__STOP_BEFORE_PRINTER, 2},
                                   {QD_WM__STOP_BEFORE_PRINTER, 4},
                                   {QD_WM__STOP_BEFORE_SCANNER, 6}};
// The pair of zeros stands for detection switched off: WriteDoubleFeed passes 0 for it and
// ReadDoubleFeed tests for it.
constexpr CodePair kDoubleFeedModes[] = {{0, 0}, {QD_DFM__WARN, 5}, {QD_DFM__STOP, 6}};
constexpr CodePair kMicrFonts[] = {{QD_CF__CMC7, 1}, {QD_CF__E13B, 2}};
// Each code is a bit of its own, so that a set of fonts fits one field: OCRA with OCRB_ALPHA is 1
// | 8 = 9.
constexpr CodePair kOcrFonts[] = {
    {QD_CF__OCRA, 1}, {QD_CF__OCRB, 2}, {QD_CF__E13B, 4}, {QD_CF__OCRB_ALPHA, 8}};
// The union of the bits in each table: 1 | 2 = 3 and 1 | 2 | 4 | 8 = 15. A font added to a table
// belongs here too, or the read functions may refuse it.
constexpr uint8_t kAllMicrFonts = 0x03;
constexpr uint8_t kAllOcrFonts = 0x0F;
// Black and white is scanned in grey, and thresholded on the host.
constexpr CodePair kImageModes[] = {{QD_IT__BLACKWHITE_1BPP, 1},
                                    {QD_IT__GRAYSCALE_8BPP, 1},
                                    {QD_IT__RGB_24BPP, 2},
                                    {QD_IT__GRAYSCALE_8BPP_RED_DROP, 3}};
constexpr CodePair kResolutions[] = {{QD_IR__100_DPI, 4}, {QD_IR__200_DPI, 2}, {QD_IR__300_DPI, 6}};
// The codes run against the switch: cropping on is 0, cropping off is 2.
constexpr CodePair kReaderCrops[] = {{1, 0}, {0, 2}};
constexpr CodePair kSwitch[] = {{0, 0}, {1, 1}};

template <typename Block>
Block Read() {
    Block block;
    CheckDevice(block.Read(), QD_ERR__MACHINE_FAILURE__REGISTER_READ_ERROR);
    return block;
}

// Taken by value, so that a temporary such as GeneralBlock() can be passed although the block's
// own Write is not const.
template <typename Block>
void Write(Block block) {
    CheckDevice(block.Write(), QD_ERR__MACHINE_FAILURE__REGISTER_WRITE_ERROR);
}

// The block's other fields keep what the reader holds.
template <typename Block, typename Field, typename Record>
void Update(Field Record::*field, uint32_t value) {
    // Record is deduced apart from Block because &GeneralBlock::wmod points to a member of the
    // base, DOV_REG_GENERAL_EX.
    auto block = Read<Block>();
    // A negative value survives the narrowing as two's complement: a brightness of -10 is stored
    // in its byte as 246, and ReadBrightness casts that back to -10.
    block.*field = static_cast<Field>(value);
    Write(block);
}

// The model supplies the code, since kWorkModes has two for the stop before the printer. Its list
// is indexed from QD_WM__NORMAL at 0, so it must follow the order of the QD_WM constants.
void WriteWorkMode(const Hardware& hardware, const Parameters& params) {
    const auto mode = static_cast<size_t>(params.number(QD_PAR__WORK_MODE) - QD_WM__NORMAL);
    Update<GeneralBlock>(&GeneralBlock::wmod, hardware.model.workModes.at(mode));
}

// Switch and mode share one field, so both parameters lead here. A mode chosen while detection is
// off still writes 0; it reaches the reader once detection is enabled.
void WriteDoubleFeed(const Hardware&, const Parameters& params) {
    const int32_t mode =
        params.on(QD_PAR__DOUBLE_FEED_ENABLED) ? params.number(QD_PAR__DOUBLE_FEED_MODE) : 0;
    Update<GeneralBlock>(&GeneralBlock::dbfd, ToDevice(kDoubleFeedModes, mode));
}

void WriteStartDelay(const Hardware&, const Parameters& params) {
    Update<GeneralBlock>(&GeneralBlock::dly, params.number(QD_PAR__TRANSPORT_START_DELAY));
}

void WriteMicr(const Hardware&, const Parameters& params) {
    const bool on = params.on(QD_PAR__MICR_ENABLED);
    Update<DecodeBlock>(&DecodeBlock::mtyp,
                        on ? ToDeviceMask(kMicrFonts, params.set(QD_PAR__MICR_FONT)) : 0);
}

void WriteOcr(const Hardware&, const Parameters& params) {
    const bool on = params.on(QD_PAR__OCR_ENABLED);
    Update<DecodeBlock>(&DecodeBlock::otyp,
                        on ? ToDeviceMask(kOcrFonts, params.set(QD_PAR__OCR_FONT)) : 0);
}

// Black and white and plain grey both become 1, so the register cannot tell which type was chosen,
// and neither image parameter bound to this function has a read function.
void WriteImageMode(const Hardware&, const Parameters& params) {
    const bool on = params.on(QD_PAR__IMAGE_ENABLED);
    Update<ImageBlock>(&ImageBlock::mod,
                       on ? ToDevice(kImageModes, params.number(QD_PAR__IMAGE_TYPE)) : 0);
}

void WriteResolution(const Hardware&, const Parameters& params) {
    Update<ImageBlock>(&ImageBlock::res,
                       ToDevice(kResolutions, params.number(QD_PAR__IMAGE_RESOLUTION)));
}

// When the host computes the images, the reader is told not to crop, whatever the parameter says;
// ProcessImages then does the cropping.
void WriteAutocrop(const Hardware& hardware, const Parameters& params) {
    const bool readerCrops = params.on(QD_PAR__AUTOCROP_ENABLED) && !hardware.hostImages;
    auto block = Read<ImageBlock>();
    // Only the low two bits are replaced: 0x10 with cropping off becomes 0x12.
    block.crop = static_cast<uint8_t>((block.crop & ~ImageBlock::kCropModeBits) |
                                      ToDevice(kReaderCrops, readerCrops ? 1 : 0));
    Write(block);
}

// With host images the register stays untouched, because ProcessImages applies the parameter
// itself. The same holds for contrast.
void WriteBrightness(const Hardware& hardware, const Parameters& params) {
    if (!hardware.hostImages)
        Update<ImageBlock>(&ImageBlock::brgt, params.number(QD_PAR__IMAGE_BRIGHTNESS));
}

void WriteContrast(const Hardware& hardware, const Parameters& params) {
    if (!hardware.hostImages)
        Update<ImageBlock>(&ImageBlock::cntr, params.number(QD_PAR__IMAGE_CONTRAST));
}

// The pocket is the block's only field, so there is nothing to preserve and no read is needed
// first.
void WritePocket(const Hardware&, const Parameters& params) {
    Write(PocketBlock{static_cast<uint8_t>(params.number(QD_PAR__POCKET))});
}

void WritePrinter(const Hardware&, const Parameters& params) {
    Update<PrinterBlock>(&PrinterBlock::ink1, params.number(QD_PAR__PRINTER_ENABLED));
}

void WritePrinterString(const Hardware&, const Parameters& params) {
    SendPrinterString(params.text(QD_PAR__PRINTER_STRING), 0);
}

// The lookup goes by device code, so 2 and 4 both read back as the stop before the printer.
int32_t ReadWorkMode() {
    return FromDevice(kWorkModes, Read<GeneralBlock>().wmod);
}

// Tells only on or off. The mode has no read function: a register at 0 would say nothing about the
// mode chosen.
int32_t ReadDoubleFeed() {
    return FromDevice(kDoubleFeedModes, static_cast<uint8_t>(Read<GeneralBlock>().dbfd)) != 0;
}

int32_t ReadStartDelay() {
    return Read<GeneralBlock>().dly;
}

// Any value above 3 has a bit that belongs to no known font and is refused; 1, 2 and 3 all read as
// on.
int32_t ReadMicr() {
    const uint8_t fonts = Read<DecodeBlock>().mtyp;
    Require(fonts <= kAllMicrFonts, QD_ERR__SW_BUG__INVALID_VALUE);
    return fonts != 0;
}

// Here one known bit is enough: 17 (16 | 1) reads as on, while 16 alone is refused.
int32_t ReadOcr() {
    const uint8_t fonts = Read<DecodeBlock>().otyp;
    Require(fonts == 0 || (fonts & kAllOcrFonts) != 0, QD_ERR__SW_BUG__INVALID_VALUE);
    return fonts != 0;
}

int32_t ReadResolution() {
    return FromDevice(kResolutions, Read<ImageBlock>().res);
}

int32_t ReadAutocrop() {
    return FromDevice(kReaderCrops, Read<ImageBlock>().crop & ImageBlock::kCropModeBits);
}

int32_t ReadBrightness() {
    return static_cast<int8_t>(Read<ImageBlock>().brgt);
}

int32_t ReadContrast() {
    return static_cast<int8_t>(Read<ImageBlock>().cntr);
}

int32_t ReadPocket() {
    return Read<PocketBlock>().pock;
}

int32_t ReadPrinter() {
    return FromDevice(kSwitch, Read<PrinterBlock>().ink1);
}

struct Binding {
    QODOV_PARAMETER id;
    void (*write)(const Hardware&, const Parameters&);
    int32_t (*read)() = nullptr; // none where the register cannot tell the value
    bool followsImages = false;  // the host's own value when the host computes the images
};

// Parameters that share a field share its write function, and at most the enabling one has a read
// function.
constexpr Binding kBindings[] = {
    {QD_PAR__WORK_MODE, WriteWorkMode, ReadWorkMode},
    {QD_PAR__DOUBLE_FEED_ENABLED, WriteDoubleFeed, ReadDoubleFeed},
    {QD_PAR__DOUBLE_FEED_MODE, WriteDoubleFeed},
    {QD_PAR__TRANSPORT_START_DELAY, WriteStartDelay, ReadStartDelay},
    {QD_PAR__MICR_ENABLED, WriteMicr, ReadMicr},
    {QD_PAR__MICR_FONT, WriteMicr},
    {QD_PAR__OCR_ENABLED, WriteOcr, ReadOcr},
    {QD_PAR__OCR_FONT, WriteOcr},
    {QD_PAR__IMAGE_ENABLED, WriteImageMode},
    {QD_PAR__IMAGE_TYPE, WriteImageMode},
    {QD_PAR__IMAGE_RESOLUTION, WriteResolution, ReadResolution},
    {QD_PAR__AUTOCROP_ENABLED, WriteAutocrop, ReadAutocrop, true},
    {QD_PAR__IMAGE_BRIGHTNESS, WriteBrightness, ReadBrightness, true},
    {QD_PAR__IMAGE_CONTRAST, WriteContrast, ReadContrast, true},
    {QD_PAR__POCKET, WritePocket, ReadPocket},
    {QD_PAR__PRINTER_ENABLED, WritePrinter, ReadPrinter},
    {QD_PAR__PRINTER_STRING, WritePrinterString},
};

const Binding* FindBinding(QODOV_PARAMETER id) {
    for (const Binding& binding : kBindings)
        if (binding.id == id)
            return &binding;
    return nullptr;
}

} // namespace

void WriteInitialRegisters(const Hardware& hardware) {
    Write(GeneralBlock());
    Write(DecodeBlock());
    ImageBlock image;
    if (hardware.hostImages)
        image.crop = DOV_CROP_NEVER_TURN; // turning is ours
    Write(image);
    Write(PrinterBlock());
    FeederBlock feeder;
    // The second selector is set only for models with kA4. Level 128 gets a version 1 record,
    // level 129 and above keep version 2.
    feeder.sel2 = hardware.model.has(Model::kA4) ? 1 : 0;
    if (hardware.firmwareLevel < FeederBlock::kFirstLevelWithSecondSelector)
        feeder.version = FeederBlock::kWithoutSecondSelector;
    Write(feeder);
}

// The id only picks the function; the values come from params, which must hold the new value, and
// that of any parameter sharing the field, before the call.
void ApplyParam(QODOV_PARAMETER id, const Hardware& hardware, const Parameters& params) {
    if (const Binding* binding = FindBinding(id))
        binding->write(hardware, params);
}

// Where nothing can be read, the parameter keeps the value it has.
void ReadParamFromDevice(QODOV_PARAMETER id, const Hardware& hardware, Parameters& params) {
    const Binding* binding = FindBinding(id);
    if (binding && binding->read && !(binding->followsImages && hardware.hostImages))
        params[id].SetValue(binding->read());
}

void SendPrinterString(const std::string& text, uint8_t documentId) {
    CheckDevice(DOV_SendData(kAnyDevice, DOV_DATA_PRINTER1_TEXT, 1, text.c_str(), documentId),
                QD_ERR__MACHINE_FAILURE__PRINTER_SET_ERROR);
}

} // namespace dov::qo
