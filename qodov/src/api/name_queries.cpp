// The exports that need neither initialisation nor a machine, and leave no trace in the log.
#include "qodov.h"

#include "api/outputs.h"
#include "base/names.h"
#include "reader/param_table.h"

using namespace dov::qo;

namespace {

// Info ids are reported with this code too.
constexpr QODOV_ERROR kUnknownId = QD_ERR__BAD_VALUE__INVALID_PARAMETER_ID;
constexpr QODOV_ERROR kUnknownValue = QD_ERR__BAD_VALUE__INVALID_PARAMETER_VALUE;

const char* ParamValueName(QODOV_PARAMETER id, int32_t value) {
    const CParam* param = FindParameter(id);
    // The null test has to stand first, as it keeps value() from being called on a null pointer.
    // Text parameters have no numeric values to name and are refused like an unknown id.
    Require(param != nullptr && !std::holds_alternative<std::string>(param->value()), kUnknownId);
    // A parameter whose values are plain numbers has an empty table. It gives empty text for any
    // value, not an error.
    return param->valueNames().empty() ? "" : GetName(param->valueNames(), value, kUnknownValue);
}

const char* InfoValueName(QODOV_INFO id, int32_t value) {
    // Stricter than for parameters: an info without value names is refused.
    Require(!InfoValueNames(id).empty(), kUnknownId);
    return GetName(InfoValueNames(id), value, kUnknownValue);
}

} // namespace

const char* QODOV_API QoDov_GetErrorDesc(QODOV_ERROR code) {
    return GetErrorText(code);
}

QODOV_ERROR QODOV_API QoDov_GetEnumNames(QODOV_ENUM_TYPE type, int32_t val, char* name,
                                         uint32_t name_size, char* val_name,
                                         uint32_t val_name_size) {
    return Attempt([&] {
        // Either output may be null and is then skipped. With val_name null, val is not looked at,
        // so the type name can be had alone.
        if (name != nullptr)
            CopyText(GetEnumTypeName(type), name, name_size);
        if (val_name != nullptr)
            CopyText(GetEnumValueName(type, val), val_name, val_name_size);
    });
}

QODOV_ERROR QODOV_API QoDov_GetParamNames(QODOV_PARAMETER param, int32_t val, char* name,
                                          uint32_t name_size, char* val_name,
                                          uint32_t val_name_size) {
    return Attempt([&] {
        // The name is copied before the value is looked up: a known parameter with an unknown
        // value returns an error, but name has been filled by then.
        if (name != nullptr)
            CopyText(GetName(kParameterNames, param, kUnknownId), name, name_size);
        if (val_name != nullptr)
            CopyText(ParamValueName(param, val), val_name, val_name_size);
    });
}

QODOV_ERROR QODOV_API QoDov_GetInfoNames(QODOV_INFO info, int32_t val, char* name,
                                         uint32_t name_size, char* val_name,
                                         uint32_t val_name_size) {
    return Attempt([&] {
        if (name != nullptr)
            CopyText(GetName(kInfoNames, info, kUnknownId), name, name_size);
        // Passing null here is the way to get the name of an info whose values have no names,
        // since InfoValueName would raise for it.
        if (val_name != nullptr)
            CopyText(InfoValueName(info, val), val_name, val_name_size);
    });
}
