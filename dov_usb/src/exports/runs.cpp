// Documents to files.
#include "exports/frame.h"
#include "runs/automatic_run.h"
#include "runs/chained_run.h"
#include "runs/older_run.h"
#include "runs/single_acquisition_v2.h"

using namespace dov::usb;

namespace {

// A run feeds from the one hopper and frees every finished document in the list, the documents
// of another run included: runs take turns.
constinit std::atomic<bool> runGoing = false;

template <class Run>
PublicCode OneRunAtATime(Run run) {
    if (runGoing.exchange(true))
        return DOV_ST_WRONG_STATE;
    struct Turn {
        Turn() = default;
        Turn(const Turn&) = delete;
        Turn& operator=(const Turn&) = delete;
        ~Turn() { runGoing = false; }
    } const turn;
    return run();
}

} // namespace

DOV_RESULT DOV_CALL DOV_SetImgPath(const char* folder) {
    return Export(__func__, [&] { return OnEitherGeneration(Doc_SetImgPath, folder); });
}

DOV_RESULT DOV_CALL DOV_SingleDocAcq(DOV_HANDLE, uint8_t format, const char* front_file,
                                     const char* rear_file, const char* codeline_file,
                                     char* codeline, uint32_t* size) {
    return Export(__func__, [&] {
        return OneRunAtATime([&] {
            return ByGeneration(Doc_SingleDocAcqV3, Dev_AcquireSingleV2, format, front_file,
                                rear_file, codeline_file, codeline, size);
        });
    });
}

DOV_RESULT DOV_CALL DOV_AutoDocHandle(DOV_HANDLE, uint32_t count, uint32_t options, uint8_t format,
                                      const char* prefix, uint32_t first, uint32_t* handled) {
    return Export(__func__, [&] {
        return OneRunAtATime([&] {
            return ByGeneration(Doc_AutoDocHandleV3, Doc_AutoDocHandleV2, count, options, format,
                                prefix, first, handled);
        });
    });
}

DOV_RESULT DOV_CALL DOV_AutoDocHandleEx(DOV_HANDLE, uint32_t count, uint32_t options,
                                        uint8_t format, const char* prefix, uint32_t first,
                                        uint32_t* started, const DOV_AUTO_EX_OPTIONS* extra) {
    return Export(__func__, [&] {
        const auto chain = [&](DOV_DEVICE& device) {
            return OneRunAtATime([&] {
                return Doc_AutoDocHandleEx(device, count, options, format, prefix, first, started,
                                           extra);
            });
        };
        return OnNewerOnly(chain);
    });
}
