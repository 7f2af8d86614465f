// DOV_AutoDocHandle and DOV_AutoDocHandleEx, as a program would call them.
#include "doors.h"

#include "dov_usb.h"
#include "platform/paths.h"

#include <cstdio>
#include <cstdlib>

namespace dov::faults {
namespace {

constexpr DOV_HANDLE kHandle = 1;
constexpr uint32_t kBothSides = DOV_SEL_FRONT | DOV_SEL_REAR;

std::string Gave(const char* call, DOV_RESULT result) {
    return std::string(call) + " gave " + std::to_string(result);
}

// The three files of a run's document, with the prefix "c".
Document RunDocument(const std::filesystem::path& folder, int number) {
    char name[16];
    std::snprintf(name, sizeof name, "c%010d", number);
    const std::string stem = platform::NarrowFromPath(folder / name);
    return {number,
            {{platform::PathFromNarrow(stem + "f.bmp"), Holds::Front},
             {platform::PathFromNarrow(stem + "r.bmp"), Holds::Rear},
             {platform::PathFromNarrow(stem + ".txt"), Holds::Codeline}}};
}

// Opens the reader, runs `run` if that and the set-up worked, and always closes it.
Batch WithReader(const std::filesystem::path& folder, CallClock& clock,
                 const std::function<void(Batch&)>& setUp, const std::function<void(Batch&)>& run) {
    Batch batch;
    DOV_HANDLE handle = 0;
    char model[DOV_MODEL_NAME_SIZE] = {};
    char identity[DOV_IDENTITY_SIZE] = {};
    uint16_t version = 0;
    const DOV_RESULT opened = clock("DOV_Open_Device", [&] {
        return DOV_Open_Device(nullptr, &handle, model, identity, "*", nullptr, &version);
    });
    const std::string path = platform::NarrowFromPath(folder);
    if (opened != DOV_ERR_OK) {
        batch.outcome = Gave("DOV_Open_Device", opened);
    } else if (const DOV_RESULT set = DOV_SetImgPath(path.c_str()); set != DOV_ERR_OK) {
        batch.outcome = Gave("DOV_SetImgPath", set);
    } else {
        setUp(batch);
        if (batch.outcome.empty())
            run(batch);
    }
    // A document that stays busy makes the close give up after a while; it can be called again.
    DOV_RESULT closed = clock("DOV_Close_Device", [] { return DOV_Close_Device(kHandle); });
    if (closed == DOV_ERR_EJECT)
        closed = clock("DOV_Close_Device", [] { return DOV_Close_Device(kHandle); });
    if (closed != DOV_ERR_OK)
        batch.outcome += ", " + Gave("DOV_Close_Device", closed);
    return batch;
}

void NoSetUp(Batch& /*batch*/) {}

// Endorses each cheque with its number and sends it to the first pocket.
void DOV_CALLBACK Endorse(DOV_AUTO_DOCUMENT* document, DOV_AUTO_PRINT* print) {
    const int number = std::atoi(document->codeline + 2);
    std::snprintf(print->text, sizeof print->text, "No %d", number);
    print->pocket = 1;
}

// `handled` is the number of documents fed on the older generation, and one less on the newer.
Batch RunAutomatic(const std::filesystem::path& folder, int first, CallClock& clock,
                   uint32_t handledLag) {
    return WithReader(folder, clock, NoSetUp, [&](Batch& batch) {
        uint32_t handled = 0;
        const DOV_RESULT result = clock("DOV_AutoDocHandle", [&] {
            return DOV_AutoDocHandle(kHandle, kBatchSize, kBothSides, DOV_FMT_BMP, "c",
                                     static_cast<uint32_t>(first), &handled);
        });
        batch.outcome = Gave("DOV_AutoDocHandle", result);
        batch.succeeded = result == DOV_ERR_AUTO_DONE || result == DOV_ERR_NO_DOCUMENT ||
                          result == DOV_ERR_DOC_DONE;
        // A failed run does not say which of its documents failed: the documents before that one
        // have their files, but a caller cannot tell them.
        for (uint32_t i = 0; batch.succeeded && i < handled + handledLag; ++i)
            batch.good.push_back(RunDocument(folder, first + static_cast<int>(i)));
    });
}

} // namespace

Batch ScanAutomatic(const std::filesystem::path& folder, int first, CallClock& clock) {
    return RunAutomatic(folder, first, clock, 1);
}

Batch ScanOlderAutomatic(const std::filesystem::path& folder, int first, CallClock& clock) {
    return RunAutomatic(folder, first, clock, 0);
}

Batch ScanChained(const std::filesystem::path& folder, int first, CallClock& clock) {
    const auto setUp = [](Batch& batch) {
        // Work mode 4 holds each cheque before the printer until its codeline has been answered.
        if (const DOV_RESULT set = DOV_SetRegister_General(kHandle, 1, 4, 6, 0, 0, 0); set != 0)
            batch.outcome = Gave("DOV_SetRegister_General", set);
        else if (const DOV_RESULT printer =
                     DOV_SetRegister_Printer(kHandle, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0);
                 printer != 0)
            batch.outcome = Gave("DOV_SetRegister_Printer", printer);
    };
    return WithReader(folder, clock, setUp, [&](Batch& batch) {
        uint32_t started = 0;
        const DOV_AUTO_EX_OPTIONS extra{.on_codeline = Endorse};
        const DOV_RESULT result = clock("DOV_AutoDocHandleEx", [&] {
            return DOV_AutoDocHandleEx(kHandle, kBatchSize, kBothSides, DOV_FMT_BMP, "c",
                                       static_cast<uint32_t>(first), &started, &extra);
        });
        batch.outcome = Gave("DOV_AutoDocHandleEx", result);
        // A failed run does not say which of its documents were done.
        batch.succeeded = result == DOV_ERR_OK;
        for (uint32_t i = 0; batch.succeeded && i < started; ++i)
            batch.good.push_back(RunDocument(folder, first + static_cast<int>(i)));
    });
}

} // namespace dov::faults
