#pragma once

#include "capabilities/capability.h"

namespace dov::ds {

// One value out of a range or a list, offered as a TW_ONEVALUE.
class CCapSingleScalar final : public CCapScalar {
public:
    struct Range {
        CVal minimum;
        CVal maximum;
    };

    explicit CCapSingleScalar(CDescCap described);

    [[nodiscard]] Container Get(Which which) const override { return GetOneValue(which); }
    [[nodiscard]] CVal GetCurrent() const override { return current_; }
    [[nodiscard]] CVal GetDefault() const override;
    [[nodiscard]] Range GetRange() const;

    void SetCurrent(const CVal& value) override;
    void Reset() override { current_ = GetDefault(); }
    void SetUnitContext(Units units) override;

    // Makes `value` the only one there is, as for a fact about the reader.
    void Pin(const CVal& value);

private:
    [[nodiscard]] bool Accepts(TW_UINT16 containerKind) const override {
        return containerKind == TWON_ONEVALUE;
    }
    void Store(const Container& container) override { StoreOneValue(container); }
    [[nodiscard]] bool Allows(const CVal& value) const;

    CVal current_;
};

} // namespace dov::ds
