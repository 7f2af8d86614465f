/*
 * Answers questions about an image kind from one constant table, so that its slot, enable bit,
 * page, header kind and suffix stand in one row. TraitsOf searches the table and
 * Dev_IsImageKindEnabled builds on it, while the window and selector lookups are plain branches.
 */
#include "images/kinds.h"

#include <algorithm>

namespace dov::usb {
namespace {

using raw::QoKind;
constexpr auto kNone = std::nullopt;

constexpr KindTraits kKinds[] = {
    {DOV_IMG_FRONT, 0, 0x01, Page::Front, QoKind::Front, "f"},
    {DOV_IMG_REAR, 1, 0x01, Page::Rear, QoKind::Rear, "r"},
    {DOV_IMG_WINDOW1, 2, 0x04, Page::Window1, QoKind::Window1, "w1"},
    {DOV_IMG_WINDOW2, 3, 0x08, Page::Window2, QoKind::Window2, "w2"},
    {DOV_IMG_STRIP, kNone, 0x02, Page::Strip, QoKind::Strip, "o"},
    {DOV_IMG_STRIP_I, kNone, 0, kNone, QoKind::Strip, "oi"},
    {DOV_IMG_BU_FRONT, 4, 0x10, Page::BuFront, QoKind::BuFront, "buf"},
    {DOV_IMG_BU_REAR, 5, 0x10, Page::BuRear, QoKind::BuRear, "bur"},
    {DOV_IMG_UV_FRONT, 6, 0x20, Page::UvFront, QoKind::UvFront, "uvf"},
    {DOV_IMG_UV_REAR, 7, 0x20, Page::UvRear, QoKind::UvRear, "uvr"},
    {DOV_IMG_IR_FRONT, 8, 0x40, Page::IrFront, kNone, "if"},
    {DOV_IMG_IR_REAR, 9, 0x40, Page::IrRear, kNone, "ir"},
};

} // namespace

const KindTraits& TraitsOf(ImageKind kind) {
    // The result is dereferenced without a test for the end, so each ImageKind must keep a row in
    // kKinds.
    return *std::find_if(std::begin(kKinds), std::end(kKinds),
                         [kind](const KindTraits& traits) { return traits.kind == kind; });
}

bool Dev_IsImageKindEnabled(ImageKind kind, const DocumentInfo& info) {
    // Front and rear rows can share a bit because the side picks the byte: 0x10 means
    // DOV_IMG_BU_FRONT in frontKinds and DOV_IMG_BU_REAR in rearKinds. DOV_IMG_STRIP_I has no bit,
    // so it gives false.
    return ((IsRear(kind) ? info.rearKinds : info.frontKinds) & TraitsOf(kind).enableBit) != 0;
}

const ImageWindow& WindowOf(ImageKind window, const DocumentInfo& info) {
    return info.windows[window == DOV_IMG_WINDOW1 ? 0 : 1];
}

std::optional<ImageKind> KindOfSelector(uint32_t selector) {
    switch (selector) {
    case DOV_SEL_FRONT: return DOV_IMG_FRONT;
    case DOV_SEL_REAR: return DOV_IMG_REAR;
    case DOV_SEL_WINDOW1: return DOV_IMG_WINDOW1;
    case DOV_SEL_WINDOW2: return DOV_IMG_WINDOW2;
    case DOV_SEL_BU_FRONT: return DOV_IMG_BU_FRONT;
    case DOV_SEL_BU_REAR: return DOV_IMG_BU_REAR;
    case DOV_SEL_UV_PAIR_FRONT:
    case DOV_SEL_UV_FRONT: return DOV_IMG_UV_FRONT;
    case DOV_SEL_UV_PAIR_REAR:
    case DOV_SEL_UV_REAR: return DOV_IMG_UV_REAR;
    case DOV_SEL_IR_FRONT: return DOV_IMG_IR_FRONT;
    case DOV_SEL_IR_REAR: return DOV_IMG_IR_REAR;
    default: return std::nullopt;
    }
}

} // namespace dov::usb
