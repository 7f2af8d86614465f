#pragma once

#include <twain.h>

#include <cstdint>
#include <string_view>
#include <utility>

#include "capabilities/container.h"
#include "capabilities/descriptor.h"

namespace dov::ds {

// A live capability: the value of one descriptor while the source is open. Values pass in and out
// in the capability's present unit, and whatever is refused leaves it as it was.
class CCap {
public:
    enum class Which : uint8_t { All, Current, Default };

    explicit CCap(CDescCap descriptor) : descriptor_(std::move(descriptor)) {}
    CCap(const CCap&) = delete;
    CCap& operator=(const CCap&) = delete;
    virtual ~CCap() = default;

    [[nodiscard]] const CDescCap& descriptor() const { return descriptor_; }
    [[nodiscard]] bool isReadOnly() const { return (descriptor_.operations & TWQC_SET) == 0; }
    void MakeReadOnly() { descriptor_.operations &= kReadOnly; }

    // Whether the last Set stored something other than was asked.
    [[nodiscard]] bool adjusted() const { return adjusted_; }

    // Raises unless the descriptor allows this message of DAT_CAPABILITY.
    void CheckOperation(TW_UINT16 message) const;

    [[nodiscard]] virtual Container Get(Which which) const = 0;
    void Set(const TW_CAPABILITY& record);
    virtual void Reset() = 0;

    // The value of a key in the settings file, which is not empty.
    virtual void LoadFromIni(std::string_view text) = 0;

    // Re-expresses the values in another unit.
    virtual void SetUnitContext(Units units) { units_ = units; }

protected:
    [[nodiscard]] virtual bool Accepts(TW_UINT16 containerKind) const = 0;
    virtual void Store(const Container& container) = 0;

    void MarkAdjusted() { adjusted_ = true; }
    [[nodiscard]] CDescCap& editDescriptor() { return descriptor_; }
    [[nodiscard]] Units units() const { return units_; }

    // A value or vector of the descriptor in the present unit. The descriptor itself is never
    // converted, so rounding does not pile up when the unit goes back and forth.
    template <class Value>
    [[nodiscard]] Value FromDescriptor(const Value& value) const {
        return ConvertUnits(value, descriptor_.unitKind, descriptor_.writtenIn, units_);
    }

    // A value or vector of the present unit in another.
    template <class Value>
    [[nodiscard]] Value InUnits(const Value& value, Units units) const {
        return ConvertUnits(value, descriptor_.unitKind, units_, units);
    }

    // Whether the descriptor lists `value`.
    [[nodiscard]] bool IsListed(const CVal& value) const;

private:
    CDescCap descriptor_;
    Units units_ = Units::Inches;
    bool adjusted_ = false;
};

// A capability whose current value is a single value.
class CCapScalar : public CCap {
public:
    using CCap::CCap;

    [[nodiscard]] virtual CVal GetCurrent() const = 0;
    [[nodiscard]] virtual CVal GetDefault() const = 0;
    virtual void SetCurrent(const CVal& value) = 0;

    void LoadFromIni(std::string_view text) override;

protected:
    // The current or the default value as a TW_ONEVALUE.
    [[nodiscard]] Container GetOneValue(Which which) const;
    void StoreOneValue(const Container& container);
};

} // namespace dov::ds
