/*
 * Holds the table of readers that the source drives and fits the capabilities to the one that was
 * opened. FindModel builds on KnownModel and turns its null into an exception. ApplyModelCaps then
 * pins, withdraws or locks capabilities according to the model's table entry and the hardware
 * register.
 */
#include "scanner/models.h"

#include <algorithm>

#include "base/exceptions.h"

namespace dov::ds {
namespace {

// The height lies below that of A4, which is what Model::takesCheques tests.
constexpr PaperSize kCheque{24, 10.5};

constexpr Model kModels[] = {
    {"DOV5205", kCheque},
    {"DOV5205AF", kCheque},
    {"DOV6205AF", kCheque},
    {"DOV6210", kCheque},
    {"DOV7205", kCheque},
    {"DOV7206", kCheque},
    {"DOV7210", kCheque},
    {"DOV7211", kCheque},
    {.name = "DOV8200", .paper = kA4, .has300Dpi = true},
    {.name = "DOV9200", .paper = kA4, .has300Dpi = true},
    {.name = "Polyfeed1350", .paper = kA4, .has300Dpi = true},
    {.name = "DOV8205", .paper = kA4, .has300Dpi = true, .lastPageFirst = true},
    {.name = "DOV8210", .paper = kA4, .has300Dpi = true, .lastPageFirst = true},
};

} // namespace

const Model* KnownModel(std::string_view name) {
    // The whole name must match, so DOV5205 and DOV5205AF are separate entries. The pointer refers
    // to the constant table and stays valid.
    const auto* const found = std::ranges::find(kModels, name, &Model::name);
    return found == std::end(kModels) ? nullptr : found;
}

Model FindModel(std::string_view name) {
    const Model* const found = KnownModel(name);
    if (found == nullptr)
        throw CExceptionGeneric(EXGEN_BADVALUE, Module::ScanMachineDov);
    return *found;
}

void ApplyModelCaps(const ModelInfo& reader, CDevCaps& caps) {
    const Model& model = reader.model;
    // The table is in centimetres, the capabilities in the current units: a width of 24 is pinned
    // as 24 / 2.54, about 9.45, when these are inches.
    const double centimetersPerUnit = caps.units() == Units::Inches ? kCentimetersPerInch : 1;
    caps.GetCap<CCapSingleScalar>(ICAP_PHYSICALWIDTH)
        .Pin(DoubleToFix32(model.paper.widthCm / centimetersPerUnit));
    caps.GetCap<CCapSingleScalar>(ICAP_PHYSICALHEIGHT)
        .Pin(DoubleToFix32(model.paper.heightCm / centimetersPerUnit));
    caps.GetCap<CCapSingleScalar>(CAP_FEEDERORDER)
        .Pin(model.lastPageFirst ? TWFO_LASTPAGEFIRST : TWFO_FIRSTPAGEFIRST);

    if (!model.has300Dpi)
        caps.GetCap<CCapMultiScalar>(ICAP_XRESOLUTION)
            .Withdraw(DoubleToFix32(300), DoubleToFix32(200));
    if (!reader.detectsBorders())
        caps.GetCap(ICAP_AUTOMATICBORDERDETECTION).MakeReadOnly();
    if (reader.sendsRawImages())
        caps.GetCap(ICAP_AUTOMATICROTATE).MakeReadOnly();
}

} // namespace dov::ds
