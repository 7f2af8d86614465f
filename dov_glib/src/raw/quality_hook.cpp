/*
 * Keeps one process-wide callback and hands it a temporary heap copy of a front or rear image,
 * header first and the pixels right behind it.
 */
#include "raw/quality_hook.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace dov::glib {
namespace {

static_assert(sizeof(GRLIB_IQA_BUFFER) == 20);

std::atomic<GRLIB_IQA_MEM_FUNC> qualityHook;

} // namespace

void SetQualityHook(GRLIB_IQA_MEM_FUNC hook) {
    qualityHook = hook;
}

void OfferToQualityHook(const Image& image, Side side) {
    // Loaded once, so that a hook cleared meanwhile by another thread cannot be null at the call.
    const GRLIB_IQA_MEM_FUNC hook = qualityHook;
    if (!hook || (side != Side::Front && side != Side::Rear))
        return;
    // Freed once the hook returns.
    const std::unique_ptr<GRLIB_IQA_BUFFER, decltype(&std::free)> copy(
        static_cast<GRLIB_IQA_BUFFER*>(std::malloc(sizeof(GRLIB_IQA_BUFFER) + image.size())),
        &std::free);
    if (!copy)
        return; // the image matters more than its assessment
    *copy = {image.width(), image.height(), static_cast<uint16_t>(image.bits()), 0, {}};
    std::memcpy(copy.get() + 1, image.bytes().data(), image.size());
    hook(side == Side::Front ? copy.get() : nullptr, side == Side::Rear ? copy.get() : nullptr);
}

} // namespace dov::glib
