/*
 * Exports the library-wide settings: version, default parameters, default colour matrix and
 * imported functions. The parameters go through their own guarded value without a turn, while the
 * default matrix is read and set within one.
 */
#include "exports/library.h"
#include "platform/module.h"
#include "raw/quality_hook.h"

using namespace dov::glib;

int32_t GRLIB_CALL GRLIB_GetVersion(uint32_t* high, uint32_t* low) {
    dov::platform::FileVersion version;
    // The result is ignored on purpose: if the lookup throws or finds nothing, the version keeps
    // its initial value and the call still succeeds.
    Guard([&] { version = dov::platform::OwnModuleVersion().value_or(version); });
    Deliver(high, version.highWord());
    Deliver(low, version.lowWord());
    return GRLIB_OK;
}

int32_t GRLIB_CALL GRLIB_GetParams(GRLIB_PARAMS* params) {
    return Guard([&] {
        Require(params != nullptr, GRLIB_ERR_NULL_PARAMS);
        // The caller must fill in size before the call, even though the struct is an output.
        Require(params->size == sizeof *params, GRLIB_ERR_BAD_PARAMS);
        *params = TheLibrary().params.get();
    });
}

int32_t GRLIB_CALL GRLIB_SetParams(const GRLIB_PARAMS* params) {
    return Guard([&] {
        Require(params != nullptr, GRLIB_ERR_NULL_PARAMS);
        Require(params->size == sizeof *params && params->jpegQuality <= 100, GRLIB_ERR_BAD_PARAMS);
        // Records made from now on start with this quality; existing ones keep theirs.
        TheLibrary().params.set(*params);
    });
}

int32_t GRLIB_CALL GRLIB_SetQRDefaultCoeff(const GRLIB_COLOR_COEFF* matrix) {
    return InTurn([&](HandleTable&) { TheLibrary().defaultMatrix.set(Required(matrix)); });
}

int32_t GRLIB_CALL GRLIB_GetQRDefaultCoeff(GRLIB_COLOR_COEFF* matrix) {
    return InTurn([&](HandleTable&) { Required(matrix) = TheLibrary().defaultMatrix.get(); });
}

int32_t GRLIB_CALL GRLIB_ImportRmsIqaMemFunc(GRLIB_IQA_MEM_FUNC function) {
    SetQualityHook(function);
    return GRLIB_OK;
}

int32_t GRLIB_CALL GRLIB_ImportRmsIqaFunc(GRLIB_IQA_FUNC /*function*/) {
    return GRLIB_OK;
}

int32_t GRLIB_CALL GRLIB_ImportDovConvertImageFunc(GRLIB_CONVERT_IMAGE_FUNC function) {
    TheLibrary().bitmapConverter = function;
    return GRLIB_OK;
}
