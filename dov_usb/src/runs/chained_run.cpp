#include "runs/chained_run.h"

#include "base/values.h"
#include "device/image_register.h"
#include "device/pocket_registers.h"
#include "documents/reader_checks.h"
#include "images/sensor.h"
#include "runs/automatic_run.h"
#include "runs/chain.h"

#include <algorithm>

namespace dov::usb {
namespace {

constexpr uint32_t kAllOptions = 0xFF;

struct WorkMode {
    uint8_t number;
    ChainSteps steps;
    std::array<uint32_t, 4> machineClasses; // padded with 0, which is no class

    bool runsOn(uint32_t machineClass) const {
        return machineClass != 0 &&
               std::count(machineClasses.begin(), machineClasses.end(), machineClass) > 0;
    }
};

constexpr WorkMode kWorkModes[] = {
    {2, {.endorses = true, .releases = true}, {2}},
    {3, {.looksAtFront = true, .releases = true}, {2}},
    {4, {.endorses = true, .choosesPocket = true, .releases = true}, {7, 8, 13, 14}},
    {6, {.endorses = true, .choosesPocket = true}, {13, 14}},
};

PublicCode ChooseSteps(uint8_t workMode, ChainSettings& settings) {
    for (const WorkMode& mode : kWorkModes) {
        if (mode.number != workMode)
            continue;
        if (mode.steps.looksAtFront && !Selects(settings.options, DOV_SEL_FRONT))
            return BadArgument(2);
        settings.steps = mode.steps;
        return mode.runsOn(settings.machineClass) ? DOV_ERR_OK : DOV_ERR_FW_MISMATCH;
    }
    return DOV_ERR_NOT_READY;
}

// Room for a document 300 mm long. Only the narrow machines can run a chain.
DOV_STATUS SizeImageBuffer(const DOV_DEVICE& device, ImageMode mode, Resolution resolution,
                           size_t& size) {
    constexpr size_t kSamplesAt100Dpi = 432;
    constexpr size_t kCalibrationLines = 2;
    const std::optional<Dpi> dpi = DpiOf(resolution);
    if (!dpi)
        return DOV_ST_BAD_VALUE;
    SensorPlanes sensor{.readings = 0};
    if (mode != ImageMode::Off)
        DOV_TRY(Img_DescribePlanes(device, DOV_IMG_FRONT, {.mode = mode}, sensor));

    const size_t samples =
        std::max<size_t>(kSamplesAt100Dpi * dpi->y / 100, device.config.tableLineSize);
    const size_t lines = size_t{dpi->x} * 3000 / 254;
    size = (lines + kCalibrationLines) * sensor.readings * samples + sizeof(raw::DOV_QO_HEADER);
    return DOV_ST_OK;
}

PublicCode ReadReaderSettings(DOV_DEVICE& device, ChainSettings& settings) {
    PrinterBlock printer;
    DOV_TRY(Reg_Read(device, printer));
    settings.printerOn = printer.stamps[2].on == 1;
    DOV_TRY(Reg_GetPocketV3(device, &settings.defaultPocket));

    ImageBlock image;
    DOV_TRY(Reg_ReadImageV3(device, image));
    return SizeImageBuffer(device, image.mode, image.resolution, settings.imageBufferSize);
}

DOV_STATUS CheckPathClear(DOV_DEVICE& device) {
    if (IsOneOf(device.config.machineClass, {8, 14}))
        DOV_TRY(Doc_CheckSorterPath(device, 2, device.config.pocketCount));
    ReaderStatus status;
    DOV_TRY(Reg_Read(device, status, ReaderStatus::kWantPath));
    return status.path == 0 ? DOV_ST_OK : DOV_ST_PATH_BUSY;
}

} // namespace

PublicCode Doc_AutoDocHandleEx(DOV_DEVICE& device, uint32_t count, uint32_t options, uint8_t format,
                               const char* prefix, uint32_t first, uint32_t* started,
                               const DOV_AUTO_EX_OPTIONS* extra) {
    if (options == 0 || options > kAllOptions)
        return BadArgument(2);
    const std::optional<std::string> base = Doc_RunPrefix(device, prefix);
    if (!base)
        return BadArgument(4);

    GeneralBlock general;
    DOV_TRY(Reg_Read(device, general));
    if (general.runsAutomatically()) {
        uint32_t unwanted = 0;
        return Doc_AutoDocHandleV3(device, count, options, format, prefix, first,
                                   started ? started : &unwanted);
    }

    const std::optional<SaveFormat> saveFormat = Dev_MapFileFormat(format);
    ChainSettings settings{.machineClass = device.config.machineClass,
                           .pocketCount = device.config.pocketCount,
                           .count = count,
                           .options = options,
                           .formatCode = format,
                           .format = saveFormat.value_or(SaveFormat::Raw),
                           .prefix = *base,
                           .firstNumber = first,
                           .extra = extra ? *extra : DOV_AUTO_EX_OPTIONS{}};
    DOV_TRY(ChooseSteps(general.workMode, settings));
    if (!saveFormat)
        return DOV_ST_BAD_VALUE;
    settings.feedsAhead = device.firmwareLevel >= 125 || !settings.steps.releases;
    settings.freesEarly = device.firmwareLevel >= 123 && settings.machineClass == 14;
    DOV_TRY(ReadReaderSettings(device, settings));
    DOV_TRY(CheckPathClear(device));

    DOV_AUTO_EX_CONTEXT chain(std::move(settings));
    const PublicCode result = chain.run();
    StoreIfWanted(started, chain.started());
    return result;
}

} // namespace dov::usb
