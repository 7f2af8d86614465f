/*
 * Hands the image-quality library the versions, fittings and identity of a newly opened reader.
 * Most of it comes from fields that the earlier steps of Dev_Prepare have filled, so the report
 * has to follow them. Nothing is sent while the library is off, and no failure is passed back to
 * the caller.
 */
#include "lifecycle/reader_events.h"

#include "base/image_quality.h"
#include "base/values.h"
#include "base/version.h"
#include "device/text_channel.h"

namespace dov::usb {
namespace {

// The digits '0', '1', '2', '3' give "01.23"; a newer reader whose firmware version starts with
// '5' gives "5.01.23".
std::string SystemVersion(const DOV_DEVICE& device) {
    const auto& digits = device.hardware.systemVersion;
    const std::string system = Format("%c%c.%c%c", digits[0], digits[1], digits[2], digits[3]);
    return device.isNewer() ? Format("%c.", device.hardware.firmwareVersion[0]) + system : system;
}

std::string RecognitionVersion(const DOV_DEVICE& device) {
    const uint8_t major = device.hardware.recognitionMajor;
    const uint8_t minor = device.hardware.recognitionMinor;
    switch (device.hardware.recognition) {
    case HardwareBlock::kRecognitionOnBoard:
        // Each nibble is printed as one number: major 0x12 and minor 0x34 give "12.34".
        return Format("%d%d.%d%d", major >> 4, major & 0x0F, minor >> 4, minor & 0x0F);
    // On the host, the number is that of the font set which StartImageProcessing found.
    case HardwareBlock::kRecognitionOnHost: return Format("0.%u", device.hostEngineVersion);
    default: return "";
    }
}

} // namespace

void Dev_ReportReader(DOV_DEVICE& device) {
    if (!Ext_QualityOn())
        return;
    const auto glib = Ext_ImageLib().version();
    Ext_ReportConnection(true);
    Ext_ReportVersion("HW", device.productName());
    Ext_ReportVersion("MAIN", SystemVersion(device));
    Ext_ReportVersion("OCR", RecognitionVersion(device));
    Ext_ReportVersion("GLIB", glib ? VersionText(*glib) : "");
    Ext_ReportVersion("DOV_IMG", device.imageProcessorVersion);

    const HardwareBlock& hardware = device.hardware;
    const auto& inkjets = hardware.inkjets;
    Ext_ReportFitting("FRONT", hardware.frontUnit != 0);
    Ext_ReportFitting("REAR", hardware.rearUnit != 0);
    Ext_ReportFitting("MICR", hardware.magneticReader != 0);
    Ext_ReportFitting("OCR", hardware.recognition != 0);
    // The kinds are joined bit by bit, so one fitted inkjet among the three is enough.
    Ext_ReportFitting("INKJET", (inkjets[0].kind | inkjets[1].kind | inkjets[2].kind) != 0);

    std::string serialNumber;
    static_cast<void>(Dev_ReadSerialNumber(device, serialNumber)); // empty will do
    Ext_ReportIdentity(Raw(device.model), serialNumber);
}

} // namespace dov::usb
