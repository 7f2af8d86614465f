/*
 * The C interface of the library. Each export runs its body inside the Guard of a CApi made from
 * its own name, so failures raised in the body come back as error codes. A body checks pointers
 * and structure versions first, then has the shared environment turn the handle into the machine,
 * and copies results out last. Setters and commands are traced before the machine is asked, so
 * refused arguments are in the log too; getters are traced once the value is known.
 */
#include "qodov.h"

#include "api/call_guard.h"
#include "api/environment.h"
#include "api/outputs.h"

#include <cstddef>
#include <cstring>
#include <limits>

using namespace dov::qo;

namespace {

CDovEnvironment environment;

void RequirePointer(const void* pointer, SourcePosition where = {}) {
    Require(pointer != nullptr, QD_ERR__BAD_VALUE__UNEXPECTED_NULL_POINTER, where);
}

// Options may be left out, so null passes. Otherwise version 0 and anything above newest are
// refused: with newest 2, the versions 1 and 2 pass.
template <typename Options>
void RequireVersion(const Options* options, uint32_t newest, SourcePosition where = {}) {
    Require(options == nullptr || (options->version >= 1 && options->version <= newest),
            QD_ERR__BAD_VALUE__INVALID_STRUCTURE_VERSION, where);
}

// The caller's record may be of the shorter first version.
QODOV_RUN_OPTS CompleteOptions(const QODOV_RUN_OPTS* given) {
    // Starts zeroed, so that null gives all zeros, and a version 1 record gives zeros from the
    // user field onwards. Copying the full size from such a record would read past its end. The
    // version must have been checked before, as any value but 1 is taken for the full record.
    QODOV_RUN_OPTS options{};
    if (given != nullptr)
        std::memcpy(&options, given,
                    given->version == 1 ? offsetof(QODOV_RUN_OPTS, user) : sizeof options);
    return options;
}

// Neither command asks for an idle machine, so both can be sent during a run.
void Execute(CDovMachine& machine, QODOV_COMMAND command, int32_t argument) {
    switch (command) {
    case QD_CMD__CLEAR_PATH:
        Require(argument == 0, QD_ERR__BAD_VALUE__INVALID_COMMAND_DATA);
        return machine.ClearPath();
    case QD_CMD__BEEP:
        // Checked here because Beep itself takes everything but QD_BF__HIGH for the low tone.
        Require(argument == QD_BF__LOW || argument == QD_BF__HIGH,
                QD_ERR__BAD_VALUE__INVALID_COMMAND_DATA);
        return machine.Beep(argument);
    default: throw CExceptionGeneric(QD_ERR__BAD_VALUE__INVALID_COMMAND_ID);
    }
}

} // namespace

QODOV_ERROR QODOV_API QoDov_Init(const QODOV_INIT_OPTS* p_opts) {
    return CApi(__func__).Guard([&] {
        // Only the version of the options is looked at; null and a version 1 record lead to the
        // same Init.
        RequireVersion(p_opts, 1);
        environment.Init();
    });
}

QODOV_ERROR QODOV_API QoDov_Deinit() {
    return CApi(__func__).Guard([] { environment.Deinit(); });
}

QODOV_ERROR QODOV_API QoDov_Open(QODOV_HINST* p_hinst, QODOV_MACHINE_INTERFACE interf,
                                 const QODOV_OPEN_OPTS* p_opts) {
    // Named, not a temporary, because the body needs it for its own trace line.
    const CApi call(__func__);
    return call.Guard([&] {
        RequirePointer(p_hinst);
        // The handle is cleared after both checks: a wrong version leaves the caller's variable as
        // it was, while a failed Open leaves it null.
        RequireVersion(p_opts, 1);
        *p_hinst = nullptr;
        call.TraceOpen(interf, p_opts);
        // Without options, a zeroed record stands in, so the code below needs no second null test.
        const QODOV_OPEN_OPTS wanted = p_opts != nullptr ? *p_opts : QODOV_OPEN_OPTS{};
        *p_hinst = environment.Open(interf, wanted.model,
                                    wanted.serial_number != nullptr ? wanted.serial_number : "");
    });
}

QODOV_ERROR QODOV_API QoDov_Close(QODOV_HINST hinst) {
    return CApi(__func__).Guard([&] { environment.Close(hinst); });
}

QODOV_ERROR QODOV_API QoDov_GetInfo(QODOV_HINST hinst, QODOV_INFO info, int32_t* p_val) {
    const CApi call(__func__);
    return call.Guard([&] {
        // Tested before the handle, so a null pointer is reported even if the handle is wrong too.
        RequirePointer(p_val);
        *p_val = environment.GetMachine(hinst).GetInfoLong(info);
        call.TraceInfo(info, *p_val);
    });
}

QODOV_ERROR QODOV_API QoDov_GetInfoStr(QODOV_HINST hinst, QODOV_INFO info, char* val_str,
                                       uint32_t size) {
    const CApi call(__func__);
    return call.Guard([&] {
        RequirePointer(val_str);
        CopyText(environment.GetMachine(hinst).GetInfoStr(info), val_str, size);
        // Logs the caller's buffer after the copy, and so shows what the caller received.
        call.TraceInfo(info, val_str);
    });
}

QODOV_ERROR QODOV_API QoDov_GetParam(QODOV_HINST hinst, QODOV_PARAMETER param, int32_t* p_val) {
    const CApi call(__func__);
    return call.Guard([&] {
        RequirePointer(p_val);
        *p_val = environment.GetMachine(hinst).GetParamLong(param);
        // A single value is passed as a span of one, so that it shares the trace method of the
        // vectors.
        call.TraceParam(param, {p_val, 1});
    });
}

QODOV_ERROR QODOV_API QoDov_SetParam(QODOV_HINST hinst, QODOV_PARAMETER param, int32_t val) {
    const CApi call(__func__);
    return call.Guard([&] {
        // The handle has not been checked at this point, so the line appears even for a wrong one.
        call.TraceParam(param, {&val, 1});
        environment.GetMachine(hinst).SetParam(param, val);
    });
}

QODOV_ERROR QODOV_API QoDov_GetParamVect(QODOV_HINST hinst, QODOV_PARAMETER param, int32_t vals[],
                                         uint32_t* p_count) {
    const CApi call(__func__);
    return call.Guard([&] {
        RequirePointer(vals);
        // The count is as necessary as the array: the copy and the trace both go through this
        // pointer.
        RequirePointer(p_count);
        CopyArray(environment.GetMachine(hinst).GetParamVect(param), vals, *p_count);
        call.TraceParam(param, {vals, *p_count});
    });
}

QODOV_ERROR QODOV_API QoDov_SetParamVect(QODOV_HINST hinst, QODOV_PARAMETER param,
                                         const int32_t vals[], uint32_t count) {
    const CApi call(__func__);
    return call.Guard([&] {
        RequirePointer(vals);
        // An empty list is refused before it is traced or reaches the machine.
        Require(count != 0, QD_ERR__BAD_VALUE__ARRAY_TOO_SMALL);
        call.TraceParam(param, {vals, count});
        // The end pointer is exclusive: a count of 3 reads vals[0] to vals[2].
        environment.GetMachine(hinst).SetParam(param, ValueSet(vals, vals + count));
    });
}

QODOV_ERROR QODOV_API QoDov_GetParamStr(QODOV_HINST hinst, QODOV_PARAMETER param, char* val_str,
                                        uint32_t size) {
    const CApi call(__func__);
    return call.Guard([&] {
        RequirePointer(val_str);
        CopyText(environment.GetMachine(hinst).GetParamStr(param), val_str, size);
        call.TraceParam(param, val_str);
    });
}

QODOV_ERROR QODOV_API QoDov_SetParamStr(QODOV_HINST hinst, QODOV_PARAMETER param,
                                        const char* val_str) {
    const CApi call(__func__);
    return call.Guard([&] {
        RequirePointer(val_str);
        call.TraceParam(param, val_str);
        // The explicit std::string makes this a text value for SetParam, which takes numbers, sets
        // and text alike.
        environment.GetMachine(hinst).SetParam(param, std::string(val_str));
    });
}

QODOV_ERROR QODOV_API QoDov_GetAllowedParamVals(QODOV_HINST hinst, QODOV_PARAMETER param,
                                                int32_t vals[], uint32_t* p_count) {
    const CApi call(__func__);
    return call.Guard([&] {
        RequirePointer(vals);
        RequirePointer(p_count);
        // This query does not need an idle machine, unlike the reading of a current value.
        CopyArray(environment.GetMachine(hinst).GetAllowedParamVals(param), vals, *p_count);
        call.TraceParam(param, {vals, *p_count});
    });
}

QODOV_ERROR QODOV_API QoDov_GetAllowedParamRange(QODOV_HINST hinst, QODOV_PARAMETER param,
                                                 int32_t* p_min, int32_t* p_max) {
    return CApi(__func__).Guard([&] {
        RequirePointer(p_min);
        RequirePointer(p_max);
        // Fetched whole before either output is written, so a failure leaves both as they were.
        const Range range = environment.GetMachine(hinst).GetAllowedParamRange(param);
        *p_min = range.min;
        *p_max = range.max;
    });
}

QODOV_ERROR QODOV_API QoDov_Run(QODOV_HINST hinst, uint32_t num_of_docs, uint32_t* p_docs_done,
                                const QODOV_RUN_OPTS* p_opts) {
    return CApi(__func__).Guard([&] {
        RequireVersion(p_opts, 2);
        // Zero asks for a run without a limit and becomes 4294967295, the largest count; 5 stays
        // 5.
        const uint32_t limit =
            num_of_docs != 0 ? num_of_docs : std::numeric_limits<uint32_t>::max();
        // The version check above must stay ahead of CompleteOptions, which relies on it for the
        // size of its copy. A null p_docs_done is allowed.
        environment.GetMachine(hinst).Run(limit, p_docs_done, CompleteOptions(p_opts));
    });
}

QODOV_ERROR QODOV_API QoDov_Exe(QODOV_HINST hinst, QODOV_COMMAND cmd, int32_t arg,
                                const QODOV_EXE_OPTS* /*p_opts*/) {
    const CApi call(__func__);
    return call.Guard([&] {
        call.TraceCommand(cmd, arg);
        // The handle is resolved before Execute looks at the command, so a wrong handle is
        // reported ahead of a wrong command.
        Execute(environment.GetMachine(hinst), cmd, arg);
    });
}

QODOV_ERROR QODOV_API QoDov_GetError(QODOV_HINST hinst, QODOV_ERROR* p_err_id,
                                     uint32_t* p_doc_index, const QODOV_GET_ERR_OPTS* /*p_opts*/) {
    return CApi(__func__).Guard([&] {
        // Both pointers are tested before PopError, which takes the entry from the queue; a null
        // found afterwards would lose that error.
        RequirePointer(p_doc_index);
        RequirePointer(p_err_id);
        const DocumentError oldest = environment.GetMachine(hinst).PopError();
        *p_err_id = oldest.code;
        *p_doc_index = oldest.index;
    });
}
