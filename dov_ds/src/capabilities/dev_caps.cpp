/*
 * Keeps the live capabilities by id and carries out the DAT_CAPABILITY messages on them. An
 * application's request goes through Find and, except for QuerySupport, CheckOperation before it
 * reaches the capability. Changes end in UpdateDependents, which passes a new unit to the
 * capabilities measured in it and a new transfer mechanism to the compressions.
 */
#include "capabilities/dev_caps.h"

#include <algorithm>

#include "base/exceptions.h"
#include "capabilities/table.h"
#include "platform/ini_file.h"

namespace dov::ds {
namespace {

// 256 - 1 = 255 characters, the longest text a TW_STR255 holds beside its terminator.
constexpr size_t kLongestStartValue = sizeof(TW_STR255) - 1;

TW_UINT16 BitDepthOf(int64_t pixelType) {
    switch (pixelType) {
    case TWPT_BW: return ICAP_BITDEPTH_BW;
    case TWPT_GRAY: return ICAP_BITDEPTH_GRAY;
    default: return ICAP_BITDEPTH_RGB;
    }
}

} // namespace

CDevCaps::CDevCaps() {
    for (const CDescCap& descriptor : CapabilityTable()) {
        // An unregistered descriptor gets no entry, so Find raises for it as for an unknown id.
        if (descriptor.registered)
            capabilities_[descriptor.id] = descriptor.CreateCap();
    }
}

void CDevCaps::LoadFromIni(const std::filesystem::path& file) {
    const platform::IniFile ini(file);
    // Values go to the capabilities directly, not through SetCapCurrent, so a unit chosen here is
    // not passed on while others are still being read.
    for (const auto& [id, capability] : capabilities_) {
        const std::string text = ini.Text("CAPS", std::string(capability->descriptor().name));
        if (!text.empty())
            capability->LoadFromIni(text.substr(0, kLongestStartValue));
    }
    // The file's lengths and resolutions are in inches, whatever unit it chooses.
    UpdateDependents(ICAP_UNITS);
}

// ICAP_BITDEPTH stands for one of several capabilities, chosen by the current pixel type: with
// TWPT_GRAY it leads to ICAP_BITDEPTH_GRAY. Current calls Find again, but with ICAP_PIXELTYPE, so
// the recursion ends there.
CCap& CDevCaps::Find(TW_UINT16 id) const {
    const auto found = capabilities_.find(
        id == ICAP_BITDEPTH ? BitDepthOf(Current(ICAP_PIXELTYPE).integer()) : id);
    if (found == capabilities_.end())
        throw CExceptionDevCaps(EXDEVCAP_CAPUNSUPPORTED, Module::DevCaps);
    return *found->second;
}

bool CDevCaps::IsExtendedCap(TW_UINT16 id) const {
    return GetCap<CCapSingleVector>(CAP_EXTENDEDCAPS).Contains(id);
}

void CDevCaps::Answer(TW_CAPABILITY& record, TW_UINT16 message, CCap::Which which) const {
    // Find and CheckOperation raise before the record is written, so a refused message leaves it
    // untouched.
    const CCap& capability = Find(record.Cap);
    capability.CheckOperation(message);
    WriteContainer(capability.Get(which), record);
}

void CDevCaps::QuerySupport(TW_CAPABILITY& record) const {
    // CheckOperation is left out here, since OperationOf does not know the query message and would
    // raise.
    TW_UINT32 operations = 0; // The answer for an unknown capability.
    IgnoringFailure(Module::DevCaps,
                    [&] { operations = Find(record.Cap).descriptor().operations; });
    WriteContainer({.kind = TWON_ONEVALUE, .itemType = TWTY_INT32, .items = {operations}}, record);
}

void CDevCaps::Set(const TW_CAPABILITY& record) {
    CCap& capability = Find(record.Cap);
    capability.CheckOperation(MSG_SET);
    capability.Set(record);
    UpdateDependents(record.Cap);
}

void CDevCaps::Reset(TW_CAPABILITY& record) {
    const CCap& capability = Find(record.Cap);
    capability.CheckOperation(MSG_RESET);
    ResetCap(record.Cap);
    // `capability` refers to the live object that ResetCap has just changed, so this answers with
    // the value after the reset.
    WriteContainer(capability.Get(CCap::Which::Current), record);
}

void CDevCaps::SetCapCurrent(TW_UINT16 id, const CVal& value) {
    GetCap<CCapScalar>(id).SetCurrent(value);
    UpdateDependents(id);
}

void CDevCaps::SetCapCurrentIndex(TW_UINT16 id, size_t index) {
    GetCap<CCapMultiScalar>(id).SetCurrentIndex(index);
    UpdateDependents(id);
}

void CDevCaps::ResetCap(TW_UINT16 id) {
    Find(id).Reset();
    UpdateDependents(id);
}

// Runs after the master has changed. A dependent added to the table under another master needs a
// branch here, or each change of that master raises EXGEN_SWBUG with the new value already stored.
void CDevCaps::UpdateDependents(TW_UINT16 masterId) {
    for (const TW_UINT16 id : Find(masterId).descriptor().dependents) {
        if (masterId == ICAP_UNITS) {
            Find(id).SetUnitContext(units());
        } else if (masterId == ICAP_XFERMECH && id == ICAP_COMPRESSION) {
            UpdateCompressions();
        } else {
            throw CExceptionDevCaps(EXGEN_SWBUG, Module::DevCaps);
        }
    }
}

// Only a file can hold a compressed image.
void CDevCaps::UpdateCompressions() {
    auto& compression = GetCap<CCapMultiScalar>(ICAP_COMPRESSION);
    const CValVector offered = Current(ICAP_XFERMECH) == TWSX_FILE
                                   ? compression.descriptor().allowed
                                   : CValVector(1, TWCP_NONE);
    // The current compression stays if it is still offered, otherwise the first entry takes over.
    // Leaving TWSX_FILE with a compressed format chosen thus ends at TWCP_NONE, and going back to
    // TWSX_FILE restores the list but not the choice.
    const auto kept = std::find(offered.begin(), offered.end(), compression.GetCurrent());
    compression.SetValues(offered,
                          kept == offered.end() ? 0 : static_cast<int32_t>(kept - offered.begin()));
}

} // namespace dov::ds
