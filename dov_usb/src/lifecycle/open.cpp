/*
 * Takes a new DOV_DEVICE from its settings file to a reader that is ready for use. Dev_Prepare
 * runs the steps in a fixed order, because each one fills fields of the device that later ones
 * read: the link and model come first, then the hardware block, then the configuration for the
 * reader's generation. After that, image processing or host recognition is started and the reader
 * is reported. The first failed step ends the sequence, and its result goes to the caller, who has
 * to disconnect.
 */
#include "lifecycle/open.h"

#include "base/image_quality.h"
#include "base/log.h"
#include "base/settings.h"
#include "base/text.h"
#include "base/values.h"
#include "device/decode_register.h"
#include "device/image_register.h"
#include "device/inkjet_font.h"
#include "images/di_start.h"
#include "lifecycle/discovery.h"
#include "lifecycle/reader_events.h"
#include "platform/ini_file.h"
#include "platform/messages.h"
#include "platform/paths.h"
#include "recognition/font_set.h"

namespace dov::usb {
namespace {

// This limits the whole request, so the model, the slash and the serial number share the 31
// characters.
constexpr size_t kLongestWanted = 31;
constexpr int kNewestFirmwareLevel = 134;
constexpr platform::FileVersion kOldestImageLibrary = {3, 8, 3, 0};

// Passes a step's result on, and names the step in the log when it failed.
PublicCode Step(PublicCode result, const char* failure) {
    if (Failed(result))
        Log_Write("*** %s ***\n", failure);
    return result;
}

void Dev_ReadIniSettings(DOV_DEVICE& device, std::string_view settingsPath) {
    device.settingsFile =
        settingsPath.size() > 3 ? platform::PathFromNarrow(settingsPath) : FindSettingsFile();
    const std::string byDefault = platform::FolderPrefix(platform::DriveCFolder("dov_img"));
    const std::string folder =
        platform::IniFile(device.settingsFile).Text("IMAGE", "FOLDER", byDefault);
    // An empty folder leaves imageFolder as it was.
    if (!folder.empty())
        device.imageFolder.set(platform::FolderPrefix(platform::PathFromNarrow(folder)));
}

DOV_STATUS Connect(DOV_DEVICE& device, std::string_view wanted) {
    wanted = wanted.substr(0, kLongestWanted);
    // The last slash divides the text: "A/B/12" asks for model "A/B" with serial number "12".
    // Without a slash `rfind` gives npos, so `substr(0, slash)` below is the whole text and the
    // serial number is empty.
    const size_t slash = wanted.rfind('/');
    const std::string_view serialNumber =
        slash == std::string_view::npos ? "" : wanted.substr(slash + 1);
    const DOV_STATUS status = Usb_FindAndOpen(device, wanted.substr(0, slash), serialNumber);
    // Only busy and not found reach the caller as they are; any other failure becomes DOV_ST_COMM.
    if (Failed(status))
        return IsOneOf(status, {DOV_ST_BUSY, DOV_ST_NOT_FOUND}) ? status : DOV_ST_COMM;
    if (!device.isNewer())
        platform::PumpOneMessage();
    // The model comes from the name that the opened reader gave, not from the request. ResetSorter
    // depends on it later.
    device.model = ModelNamed(device.productName());
    return DOV_ST_OK;
}

void LogMachine(const DOV_DEVICE& device) {
    const auto& system = device.hardware.systemVersion;
    const auto& firmware = device.hardware.firmwareVersion;
    const bool noFrontUnit = device.isNewer() && device.hardware.frontUnit == 0;
    Log_Write("@@@ Machine: %s s/n: %s sys ver: %c%c.%c%c, fw ver: %c%c.%c%c @@@\n",
              device.productName().c_str(), noFrontUnit ? "" : device.serialNumber.c_str(),
              system[0], system[1], system[2], system[3], firmware[0], firmware[1], firmware[2],
              firmware[3]);
}

// The coefficients are chosen by the mode in the image register, so the register has to be read
// first.
PublicCode ConfigureV2(DOV_DEVICE& device) {
    ImageBlock image;
    DOV_TRY(Step(Reg_Read(device, image), "Get img reg failed!"));
    platform::PumpOneMessage();
    return Step(Cal_LoadCoefficientsV2(device, image.mode), "Coeffs load failed!");
}

DOV_STATUS CheckProtocol(const DOV_DEVICE& device) {
    // Level 135 is refused whatever the variant. Level 132 passes with variant 1 but not with 2,
    // while level 129 passes with either, since the variant counts only from 130 on.
    const bool tooNew = device.firmwareLevel > kNewestFirmwareLevel ||
                        (device.firmwareLevel >= 130 && device.hardware.protocolVariant > 1);
    return tooNew ? DOV_ST_WRONG_PROTOCOL : DOV_ST_OK;
}

PublicCode ConfigureV3(DOV_DEVICE& device) {
    // The protocol is checked first, so that a reader that is too new gets no configuration query.
    DOV_TRY(Step(CheckProtocol(device), "Wrong dov prot!"));
    DOV_TRY(Step(Dev_Configure(device), "Config query failed!"));
    return Step(Reg_InitCaches(device), "Config query failed!");
}

PublicCode StartImageProcessing(DOV_DEVICE& device) {
    // A missing font file is no failure here: a default FontSetFile stands in, and its number and
    // path are used like any other.
    const ocr::FontSetFile fonts = Ocr_FindFontFile().value_or(ocr::FontSetFile{});
    device.hostEngineVersion = fonts.number;
    DOV_TRY(Step(Di_Start(device, ModuleFolder(), fonts.path), "dov_img init failed!"));

    uint32_t version = 0;
    DOV_TRY(Step(Di_CheckVersion(device, version), "Dov_img get ver failed!"));
    // The high half is the major number and the low half the minor: 0x00030008 becomes "3.8".
    device.imageProcessorVersion = Format("%u.%u", version >> 16, version & 0xFFFF);
    Log_Write("@@@ dov_img ver.: %s @@@\n", device.imageProcessorVersion.c_str());
    return DOV_ERR_OK;
}

PublicCode ResetSorter(DOV_DEVICE& device) {
    if (device.model != Model::DOV7211)
        return DOV_ERR_OK;
    DOV_TRY(Step(Usb_Control(device.link, Control::ResetSorter), "Sorter reset failed!"));
    // As in Dev_ResetV3, the register is read to learn that the reset is through; its contents are
    // dropped.
    DecodeBlock decode;
    return Step(Reg_ReadDecodeV3(device, decode), "Decode reg read failed!");
}

PublicCode SendConfiguredFont(DOV_DEVICE& device) {
    const std::string font = platform::IniFile(device.settingsFile).Text("INKJET", "FONT");
    // No configured font, or a first inkjet of kind 0, counts as success, so opening goes on.
    if (font.empty() || device.hardware.inkjets[0].kind == 0)
        return DOV_ERR_OK;
    uint32_t nameSize = 0;
    return Dev_SendInkjetFont(device, font.c_str(), 1, nullptr, &nameSize);
}

DOV_STATUS CheckImageLibrary(const DOV_DEVICE& device) {
    const auto version = Ext_ImageLib().version();
    // A version that cannot be told passes the check, and so does any library beside an older
    // reader.
    const bool tooOld = device.isNewer() && version && *version < kOldestImageLibrary;
    return tooOld ? DOV_ST_GLIB_MISSING : DOV_ST_OK;
}

} // namespace

PublicCode Dev_Prepare(DOV_DEVICE& device, std::string_view wanted, std::string_view settingsPath) {
    device.imageLibraryPresent = static_cast<bool>(Ext_ImageLib());
    Dev_ReadIniSettings(device, settingsPath);
    DOV_TRY(Step(Connect(device, wanted), "Open device failed!"));
    // LogMachine, CheckProtocol and SendConfiguredFont all use the hardware block, so it is read
    // before them.
    DOV_TRY(Step(Reg_ReadWhole(device, device.hardware), "Machine HW config query failed!"));
    LogMachine(device);
    DOV_TRY(device.isNewer() ? ConfigureV3(device) : ConfigureV2(device));

    if (device.config.hostImageProcessing)
        DOV_TRY(StartImageProcessing(device));
    else
        Ocr_StartHostRecognition(device);

    DOV_TRY(ResetSorter(device));
    DOV_TRY(Step(SendConfiguredFont(device), "Send font failed!"));

    // The report goes out before the library check, so a reader refused by that check has already
    // been reported. The disconnect that follows takes the report back through Dev_StopServices.
    Dev_ReportReader(device);
    return Step(CheckImageLibrary(device), "Wrong glib ver!");
}

// Dev_Disconnect calls this after it has closed the link, so nothing here may count on an exchange
// with the reader.
void Dev_StopServices(DOV_DEVICE& device) {
    static_cast<void>(Di_Shutdown(device)); // the reader is closed whatever dov_img says
    Ocr_ReleaseHostResources();
    Ext_ReportConnection(false);
}

} // namespace dov::usb
