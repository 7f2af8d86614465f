#pragma once

#include "base/names.h"
#include "qodov.h"

#include <map>
#include <string>
#include <variant>
#include <vector>

namespace dov::qo {

using ValueSet = std::vector<int32_t>;

// A parameter holds one of these for its whole life; that is its kind.
using ParamValue = std::variant<int32_t, ValueSet, std::string>;

struct Range {
    int32_t min = 0;
    int32_t max = 0;
};

// One setting, with the values that it accepts. Asking it for something of another kind raises
// QD_ERR__BAD_VALUE__INVALID_PARAMETER_ID.
class CParam {
public:
    // One of, or some of, the named values.
    static CParam Choice(QODOV_PARAMETER id, NameTable names, int32_t initial);
    static CParam Choices(QODOV_PARAMETER id, NameTable names, int32_t initial);
    // Off at first; without `available`, off for good.
    static CParam Switch(QODOV_PARAMETER id, bool available = true);
    static CParam Number(QODOV_PARAMETER id, Range range, int32_t initial);
    static CParam Text(QODOV_PARAMETER id);

    // A copy that allows fewer values than it has names for.
    [[nodiscard]] CParam Only(ValueSet allowed) const;
    [[nodiscard]] CParam Within(Range range) const;

    [[nodiscard]] QODOV_PARAMETER id() const { return id_; }
    [[nodiscard]] NameTable valueNames() const { return names_; }
    [[nodiscard]] const ParamValue& value() const { return value_; }
    [[nodiscard]] const ValueSet& allowedValues() const;
    [[nodiscard]] Range allowedRange() const;

    template <typename T>
    [[nodiscard]] const T& as() const {
        RequireKind(std::holds_alternative<T>(value_));
        return std::get<T>(value_);
    }

    // A refused value leaves the old one in place.
    void SetValue(ParamValue value);

private:
    CParam(QODOV_PARAMETER id, NameTable names, ParamValue initial);
    static void RequireKind(bool matches);
    [[nodiscard]] bool Allows(int32_t value) const;

    QODOV_PARAMETER id_;
    NameTable names_;
    ValueSet allowed_; // empty for a plain number and for a text
    Range range_;
    ParamValue value_;
};

// The parameters of one machine. Only their values change once the machine is open.
class Parameters {
public:
    // Refuses a parameter whose default it does not itself allow.
    void Add(CParam param);

    CParam& operator[](QODOV_PARAMETER id);
    const CParam& operator[](QODOV_PARAMETER id) const;

    [[nodiscard]] bool on(QODOV_PARAMETER id) const { return number(id) != 0; }
    [[nodiscard]] int32_t number(QODOV_PARAMETER id) const { return (*this)[id].as<int32_t>(); }
    [[nodiscard]] const ValueSet& set(QODOV_PARAMETER id) const {
        return (*this)[id].as<ValueSet>();
    }
    [[nodiscard]] const std::string& text(QODOV_PARAMETER id) const {
        return (*this)[id].as<std::string>();
    }

private:
    std::map<QODOV_PARAMETER, CParam> params_;
};

} // namespace dov::qo
