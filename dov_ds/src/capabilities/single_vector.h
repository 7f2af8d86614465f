/*
 * Holds a capability whose value is a whole list: current_ starts from the descriptor's defaults,
 * is replaced as a whole by SetCurrent or Reset, and is converted when the unit changes.
 */
#pragma once

#include "capabilities/capability.h"

namespace dov::ds {

// A list of any length, offered as a TW_ARRAY.
class CCapSingleVector final : public CCap {
public:
    explicit CCapSingleVector(CDescCap described);

    [[nodiscard]] Container Get(Which which) const override;
    // The reference shows later changes, since SetCurrent, Reset and SetUnitContext assign to this
    // same vector.
    [[nodiscard]] const CValVector& GetCurrent() const { return current_; }
    [[nodiscard]] CValVector GetCurrent(Units units) const { return InUnits(current_, units); }
    [[nodiscard]] bool Contains(const CVal& value) const;

    void SetCurrent(CValVector values);
    void Reset() override { current_ = FromDescriptor(descriptor().defaults); }
    void SetUnitContext(Units units) override;
    void LoadFromIni(std::string_view text) override;

private:
    [[nodiscard]] bool Accepts(TW_UINT16 containerKind) const override;
    void Store(const Container& container) override;

    CValVector current_;
};

} // namespace dov::ds
