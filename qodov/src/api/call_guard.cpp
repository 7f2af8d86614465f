/*
 * Frames one exported call in the log. The constructor writes the entry line, the Trace methods
 * write argument lines, and Leave writes the result and returns the same code, so Guard can end
 * with it. Each line is handed to the log as a callable, so its text is put together only when
 * that callable is run. Numbers become names through the tables, with a fixed text for those that
 * have none.
 */
#include "api/call_guard.h"

#include "reader/param_table.h"

namespace dov::qo {
namespace {

constexpr const char* kUnnamed = "???";

// The fallback matters because FindName gives null for an unknown value, and a std::string must
// not be built from null.
std::string NameOf(NameTable names, int32_t value) {
    const char* name = FindName(names, value);
    return name != nullptr ? name : kUnnamed;
}

std::string ValueText(NameTable names, int32_t value) {
    return names.empty() ? std::to_string(value) : NameOf(names, value);
}

// An unknown id still gets its values logged, as plain numbers: 3 and 5 give "3, 5".
std::string ValuesText(QODOV_PARAMETER id, std::span<const int32_t> values) {
    const CParam* param = FindParameter(id);
    std::string text;
    for (const int32_t value : values) {
        text += text.empty() ? "" : ", ";
        text += ValueText(param != nullptr ? param->valueNames() : NameTable(), value);
    }
    return text;
}

std::string ArgumentText(QODOV_COMMAND command, int32_t argument) {
    switch (command) {
    case QD_CMD__CLEAR_PATH: return std::to_string(argument);
    case QD_CMD__BEEP: return NameOf(kBeepNames, argument);
    default: return kUnnamed;
    }
}

} // namespace

CApi::CApi(const char* function) noexcept : function_(function) {
    Log().WriteLine([this] { return std::string("-> ") + function_; });
}

QODOV_ERROR CApi::Leave(QODOV_ERROR result) const noexcept {
    const auto message = [&] {
        return std::string("<- ") + function_ + " = " + NameOf(kErrorNames, result);
    };
    Log().WriteLine(message, std::nullopt, true);
    return result;
}

// The body can stay out of the header because this template is private and only the methods below
// use it.
template <typename Arguments>
void CApi::Trace(const Arguments& arguments) const noexcept {
    Log().WriteLine([&] { return std::string("-- ") + function_ + ": " + arguments(); });
}

void CApi::TraceOpen(QODOV_MACHINE_INTERFACE link, const QODOV_OPEN_OPTS* options) const noexcept {
    Trace([&] {
        std::string text = NameOf(kInterfaceNames, link);
        // Null options leave just the interface name in the line. A null serial number is logged
        // as empty text.
        if (options != nullptr)
            text += ", " + NameOf(kModelNames, options->model) +
                    ", S/N=" + (options->serial_number != nullptr ? options->serial_number : "");
        return text;
    });
}

void CApi::TraceInfo(QODOV_INFO id, int32_t value) const noexcept {
    Trace([&] { return NameOf(kInfoNames, id) + " = " + ValueText(InfoValueNames(id), value); });
}

void CApi::TraceInfo(QODOV_INFO id, const char* text) const noexcept {
    Trace([&] { return NameOf(kInfoNames, id) + " = " + text; });
}

void CApi::TraceParam(QODOV_PARAMETER id, std::span<const int32_t> values) const noexcept {
    Trace([&] { return NameOf(kParameterNames, id) + " = " + ValuesText(id, values); });
}

void CApi::TraceParam(QODOV_PARAMETER id, const char* text) const noexcept {
    Trace([&] { return NameOf(kParameterNames, id) + " = " + text; });
}

void CApi::TraceCommand(QODOV_COMMAND command, int32_t argument) const noexcept {
    Trace([&] { return NameOf(kCommandNames, command) + " = " + ArgumentText(command, argument); });
}

} // namespace dov::qo
