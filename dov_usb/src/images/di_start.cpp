#include "images/di_start.h"

#include "base/di_library.h"
#include "base/log.h"
#include "platform/paths.h"

namespace dov::usb {
namespace {

constexpr uint32_t kLeastVersion = 2U << 16 | 17U;

struct EngineStart {
    bool enabled;
    DI_INIT_PARAMS params;
    int32_t tolerated; // the result that says that the engine is not installed
    const char* name;
};

bool StartEngines(DOV_DEVICE& device, const std::filesystem::path& fontFile) {
    const DOV_MACHINE_CONFIG& config = device.config;
    const std::string file = platform::NarrowFromPath(fontFile);
    const std::string folder = file.substr(0, file.rfind(platform::kSeparator) + 1);
    const EngineStart engines[] = {
        {config.engineA, {DI_INIT_LAYOUT, DI_ENGINE_OCR_A, file.c_str()}, DI_OK, "OCR"},
        {config.engineB, {DI_INIT_LAYOUT, DI_ENGINE_OCR_B}, DI_ERR_OCR_B_MISSING, "OCR 2"},
        {config.engineC,
         {DI_INIT_LAYOUT, DI_ENGINE_OCR_C, nullptr, folder.c_str()},
         DI_ERR_OCR_C_MISSING,
         "OCR 3"},
        {config.barcodeEngine,
         {DI_INIT_LAYOUT, DI_ENGINE_BARCODE},
         DI_ERR_BARCODE_MISSING,
         "barcode"},
    };
    for (const EngineStart& engine : engines) {
        if (!engine.enabled)
            continue;
        const int32_t result = device.dovImg->init(&engine.params);
        if (result == DI_OK)
            device.hostRecognition |= engine.params.engines != DI_ENGINE_BARCODE;
        else if (result == engine.tolerated)
            Log_Write("*** dov_img %s init failed! ***\n", engine.name);
        else
            return false;
    }
    return true;
}

} // namespace

DOV_STATUS Di_Start(DOV_DEVICE& device, const std::filesystem::path& moduleFolder,
                    const std::filesystem::path& fontFile) {
    device.dovImg = Di_Bind(moduleFolder);
    uint32_t version = 0;
    if (device.dovImg && StartEngines(device, fontFile) &&
        !Failed(Di_CheckVersion(device, version)) && version >= kLeastVersion)
        return DOV_ST_OK;
    (void)Di_Shutdown(device);
    device.dovImg.reset();
    return DOV_ST_DI_START;
}

DOV_STATUS Di_Shutdown(DOV_DEVICE& device) {
    return !device.dovImg || device.dovImg->deinit() == DI_OK ? DOV_ST_OK : DOV_ST_DI_STOP;
}

std::vector<uint32_t> Di_EnabledEngines(const DOV_MACHINE_CONFIG& config) {
    std::vector<uint32_t> engines;
    if (config.engineA)
        engines.push_back(DI_OCR_ENGINE_A);
    if (config.engineB)
        engines.push_back(DI_OCR_ENGINE_B);
    if (config.engineC)
        engines.push_back(DI_OCR_ENGINE_C);
    return engines;
}

DOV_STATUS Di_CheckVersion(const DOV_DEVICE& device, uint32_t& version) {
    if (!device.dovImg)
        return DOV_ST_WRONG_STATE;
    return device.dovImg->getVersion(&version) == DI_OK ? DOV_ST_OK : DOV_ST_DI_INFO;
}

} // namespace dov::usb
