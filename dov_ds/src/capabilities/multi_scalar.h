#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "capabilities/capability.h"

namespace dov::ds {

// A list of values with a current and a default entry. The application or the registry may narrow
// the list, never widen it beyond the descriptor's.
class CCapMultiScalar final : public CCapScalar {
public:
    explicit CCapMultiScalar(CDescCap described);

    [[nodiscard]] Container Get(Which which) const override;
    [[nodiscard]] CVal GetCurrent() const override { return GetValues().at(currentIndex_); }
    [[nodiscard]] CVal GetDefault() const override { return GetValues().at(defaultIndex_); }
    [[nodiscard]] CValVector GetValues() const { return GetValues(units()); }
    [[nodiscard]] CValVector GetValues(Units units) const;
    [[nodiscard]] size_t currentIndex() const { return currentIndex_; }

    void SetCurrent(const CVal& value) override;
    void SetCurrentIndex(size_t index);
    // Raises EXGEN_BADVALUE unless `currentIndex` names an entry of `values`.
    void SetValues(const CValVector& values, int32_t currentIndex);
    void Reset() override;

    // Takes an entry out of the descriptor, so that no reset brings it back. Where it was the
    // default or the current value, `substitute` takes its place. Both are as the table has them.
    void Withdraw(const CVal& entry, const CVal& substitute);

private:
    [[nodiscard]] bool Accepts(TW_UINT16 containerKind) const override;
    void Store(const Container& container) override;

    // The position of `value`, or of the nearest entry if the descriptor says so.
    [[nodiscard]] std::optional<size_t> Find(const CVal& value) const;

    CValVector entries_; // In the descriptor's unit, so that 300 dpi stays exactly 300.
    size_t currentIndex_ = 0;
    size_t defaultIndex_ = 0;
};

} // namespace dov::ds
