/*
 * Lists the exports of dov_glib.dll, each with the means to call it as dov_glib.h declares it. The
 * checker in exports_called.cpp looks up every listed export here by name, and then goes through
 * this table for names that the .def file lacks, so the two must agree both ways.
 */
#include <dov_glib.h>

#include "stack_check.h"

namespace dov::check {

// The extern is needed because a const array at namespace scope is otherwise private to its file.
// DllMain has its own caller, CallDllMain, and the empty entry ends the table: loops stop at its
// null name.
extern const Declared kDovGlib[] = {
    DOV_DECLARED(GRLIB_CreateBitMapInfo),
    DOV_DECLARED(GRLIB_DestroyBitMapInfo),
    DOV_DECLARED(GRLIB_ConvertQRtoBitMap),
    DOV_DECLARED(GRLIB_Convert8GS2BW),
    DOV_DECLARED(GRLIB_LoadBitMap),
    DOV_DECLARED(GRLIB_SetJpgQuality),
    DOV_DECLARED(GRLIB_SaveBitMap),
    DOV_DECLARED(GRLIB_SaveBitMapToMem),
    DOV_DECLARED(GRLIB_CopyBitMap),
    DOV_DECLARED(GRLIB_GetDpiResolution),
    DOV_DECLARED(GRLIB_GetBitMapDimension),
    DOV_DECLARED(GRLIB_MakeDDBitMap),
    DOV_DECLARED(GRLIB_DestroyDDBitMap),
    DOV_DECLARED(GRLIB_FlipBitMap),
    DOV_DECLARED(GRLIB_RotateBitMap),
    DOV_DECLARED(GRLIB_MergeBitMap),
    DOV_DECLARED(GRLIB_SplitBitMap),
    DOV_DECLARED(GRLIB_SetQRDefaultCoeff),
    DOV_DECLARED(GRLIB_GetQRDefaultCoeff),
    DOV_DECLARED(GRLIB_SetQRColorCoeff),
    DOV_DECLARED(GRLIB_GetQRColorCoeff),
    DOV_DECLARED(VBGL_LoadBitMap),
    DOV_DECLARED(VBGL_GetBitMapType),
    DOV_DECLARED(VBGL_SaveBitMap),
    DOV_DECLARED(VBGL_DestroyBitMap),
    DOV_DECLARED(VBGL_SetJpgQuality),
    DOV_DECLARED(VBGL_FlipBitMap),
    DOV_DECLARED(VBGL_RotateBitMap),
    DOV_DECLARED(VBGL_MergeBitMap),
    DOV_DECLARED(VBGL_MergeBitMapEx),
    DOV_DECLARED(VBGL_SplitBitMap),
    DOV_DECLARED(DOV_ConvertImage),
    DOV_DECLARED(GRLIB_ImportRmsIqaFunc),
    DOV_DECLARED(GRLIB_GetVersion),
    DOV_DECLARED(GRLIB_ImportRmsIqaMemFunc),
    DOV_DECLARED(GRLIB_GetParams),
    DOV_DECLARED(GRLIB_SetParams),
    DOV_DECLARED(GRLIB_ImportDovConvertImageFunc),
    {"DllMain", &CallDllMain},
    {},
};

} // namespace dov::check
