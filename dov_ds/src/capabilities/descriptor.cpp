/*
 * Maps a descriptor's family to its live class, with the single scalar as the fallback; it lives
 * here because the header only declares CCap.
 */
#include "capabilities/descriptor.h"

#include "capabilities/multi_scalar.h"
#include "capabilities/single_scalar.h"
#include "capabilities/single_vector.h"

namespace dov::ds {

std::unique_ptr<CCap> CDescCap::CreateCap() const {
    if (family == Family::MultiScalar)
        return std::make_unique<CCapMultiScalar>(*this);
    if (family == Family::SingleVector)
        return std::make_unique<CCapSingleVector>(*this);
    return std::make_unique<CCapSingleScalar>(*this);
}

} // namespace dov::ds
