// Any bytes as an inkjet font file and as a text table, sent to the simulated reader.
#include "dov_sim.h"
#include "dov_usb.h"
#include "support/files.h"

#include <cstdlib>

namespace {

DOV_HANDLE OpenReader() {
    dov::sim::AttachOnly();
    DOV_HANDLE handle = 0;
    char model[DOV_MODEL_NAME_SIZE];
    char identity[DOV_IDENTITY_SIZE];
    uint16_t version = 0;
    if (DOV_Open_Device(nullptr, &handle, model, identity, "*", nullptr, &version) != 0)
        std::abort();
    return handle;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const dov::test::ScratchFolder scratch;
    static const DOV_HANDLE handle = OpenReader();

    dov::test::WriteBytes("input", {data, size});
    char name[8];
    uint32_t nameSize = sizeof name;
    DOV_SendFontInkjet(handle, "input", 1, name, &nameSize);
    DOV_SendTable(handle, "input", 0);
    if (!dov::sim::Breaches().empty())
        std::abort();
    return 0;
}
