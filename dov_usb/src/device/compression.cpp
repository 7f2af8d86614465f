/*
 * Keeps the host's JPEG setting in two places: the image library, when it offers the calls, and
 * the device's register caches, which serve reads when it has no getParams.
 */
#include "device/compression.h"

#include "base/image_library.h"

namespace dov::usb {

DOV_STATUS Reg_SetHostCompression(DOV_DEVICE& device, Compression compression) {
    GRLIB_PARAMS params = {.size = sizeof(GRLIB_PARAMS), .jpegQuality = compression.quality};
    params.callerByte = compression.onHost ? DOV_CMP_HOST : 0;
    // A library without setParams is no refusal; one that refuses leaves the caches unchanged.
    if (const auto set = Ext_ImageLib().setParams; set && set(&params) != GRLIB_OK)
        return DOV_ST_BAD_VALUE;
    device.caches.update([&](RegisterCaches& caches) {
        caches.hostCompression = compression.onHost;
        caches.hostQuality = compression.quality;
    });
    return DOV_ST_OK;
}

DOV_STATUS Reg_GetHostCompression(const DOV_DEVICE& device, Compression& compression) {
    if (const auto get = Ext_ImageLib().getParams) {
        GRLIB_PARAMS params = {.size = sizeof(GRLIB_PARAMS)};
        if (get(&params) != GRLIB_OK)
            return DOV_ST_BAD_VALUE;
        // A caller byte other than DOV_CMP_HOST gives quality 60, whatever jpegQuality holds.
        compression = Compression::Of(params.callerByte, params.jpegQuality);
        return DOV_ST_OK;
    }
    const RegisterCaches caches = device.caches.get();
    compression = {caches.hostCompression, caches.hostQuality};
    return DOV_ST_OK;
}

} // namespace dov::usb
