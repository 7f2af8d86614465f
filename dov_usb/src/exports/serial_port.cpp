// The reader's serial port.
#include "device/serial_port.h"
#include "exports/frame.h"

using namespace dov::usb;

namespace {

void Trace(const DOV_REG_SERIAL& s) {
    TraceArguments("ena:%d bdrt:%d par:%d dat:%d stop:%d\n", s.ena, s.bdrt, s.par, s.dat, s.stop);
}

PublicCode Receive(void* buffer, uint32_t size, uint32_t* count) {
    return ByGeneration(Ser_ReceiveDataV3, Ser_ReceiveDataV2, buffer, size, count);
}

} // namespace

DOV_RESULT DOV_CALL DOV_SetRegister_Serial(DOV_HANDLE, const DOV_REG_SERIAL* serial) {
    return Export(__func__, [&] {
        Trace(Shown(serial));
        return OnEitherGeneration(Ser_SetRegister, serial);
    });
}

DOV_RESULT DOV_CALL DOV_GetRegister_Serial(DOV_HANDLE, DOV_REG_SERIAL* serial) {
    return Export(__func__, [&] {
        const PublicCode result = OnEitherGeneration(Ser_GetRegister, serial);
        Trace(Shown(serial));
        return result;
    });
}

DOV_RESULT DOV_CALL DOV_OpenSerial(DOV_HANDLE, uint32_t mode, char* settings) {
    return Export(__func__, [&] { return ByGeneration(Ser_OpenV3, Ser_OpenV2, mode, settings); });
}

DOV_RESULT DOV_CALL DOV_SendSerialData(DOV_HANDLE, const void* data, uint32_t length) {
    return Export(__func__,
                  [&] { return ByGeneration(Ser_SendDataV3, Ser_SendDataV2, data, length); });
}

DOV_RESULT DOV_CALL DOV_ReceiveSerialData(DOV_HANDLE, void* buffer, uint32_t size,
                                          uint32_t* count) {
    return Export(__func__, [&] { return Receive(buffer, size, count); });
}

DOV_RESULT DOV_CALL DOV_ReceiveSerialDataVB(DOV_HANDLE, void* buffer, uint32_t size,
                                            uint32_t* count) {
    return Export(__func__, [&] { return Receive(buffer, size, count); });
}
