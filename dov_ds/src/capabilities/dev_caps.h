#pragma once

#include <twain_dov.h>

#include <filesystem>
#include <map>
#include <memory>

#include "capabilities/multi_scalar.h"
#include "capabilities/single_scalar.h"
#include "capabilities/single_vector.h"

namespace dov::ds {

// The live capabilities of one opening of the source. Every change made through it is carried on
// to the capabilities that depend on the changed one.
class CDevCaps {
public:
    // The registered capabilities of the table, at their defaults.
    CDevCaps();

    // Takes start values from the [CAPS] section. The first that is refused ends the loading.
    void LoadFromIni(const std::filesystem::path& file);

    // Raises EXDEVCAP_CAPUNSUPPORTED for an unknown id, and std::bad_cast for another family.
    template <class Family = CCap>
    [[nodiscard]] Family& GetCap(TW_UINT16 id) const {
        return dynamic_cast<Family&>(Find(id));
    }

    [[nodiscard]] CVal Current(TW_UINT16 id) const { return GetCap<CCapScalar>(id).GetCurrent(); }
    [[nodiscard]] CVal Default(TW_UINT16 id) const { return GetCap<CCapScalar>(id).GetDefault(); }
    [[nodiscard]] bool IsOn(TW_UINT16 id) const { return Current(id).integer() != 0; }
    [[nodiscard]] Units units() const { return static_cast<Units>(Current(ICAP_UNITS).integer()); }

    // Whether the application has asked to negotiate `id` while the source is enabled.
    [[nodiscard]] bool IsExtendedCap(TW_UINT16 id) const;

    // DAT_CAPABILITY. The answering container belongs to the application.
    void Get(TW_CAPABILITY& record) const { Answer(record, MSG_GET, CCap::Which::All); }
    void GetCurrent(TW_CAPABILITY& record) const {
        Answer(record, MSG_GETCURRENT, CCap::Which::Current);
    }
    void GetDefault(TW_CAPABILITY& record) const {
        Answer(record, MSG_GETDEFAULT, CCap::Which::Default);
    }
    void QuerySupport(TW_CAPABILITY& record) const;
    void Set(const TW_CAPABILITY& record);
    void Reset(TW_CAPABILITY& record);

    // The source's own changes, which read-only capabilities take too.
    void SetCapCurrent(TW_UINT16 id, const CVal& value);
    void SetCapCurrentIndex(TW_UINT16 id, size_t index);
    void ResetCap(TW_UINT16 id);

private:
    [[nodiscard]] CCap& Find(TW_UINT16 id) const;
    void Answer(TW_CAPABILITY& record, TW_UINT16 message, CCap::Which which) const;
    void UpdateDependents(TW_UINT16 masterId);
    void UpdateCompressions();

    std::map<TW_UINT16, std::unique_ptr<CCap>> capabilities_;
};

} // namespace dov::ds
