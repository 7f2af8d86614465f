/*
 * Lists the exports of qodov.dll with callers made from the declarations in qodov.h, for the
 * checker to match against the .def file in both directions.
 */
#include <qodov.h>

#include "stack_check.h"

namespace dov::check {

// The empty last entry must stay: the checker's loops have no count and stop at a null name.
extern const Declared kQodov[] = {
    DOV_DECLARED(QoDov_GetEnumNames),
    DOV_DECLARED(QoDov_GetInfoNames),
    DOV_DECLARED(QoDov_GetParamNames),
    DOV_DECLARED(QoDov_Close),
    DOV_DECLARED(QoDov_Deinit),
    DOV_DECLARED(QoDov_Exe),
    DOV_DECLARED(QoDov_GetAllowedParamRange),
    DOV_DECLARED(QoDov_GetAllowedParamVals),
    DOV_DECLARED(QoDov_GetError),
    DOV_DECLARED(QoDov_GetErrorDesc),
    DOV_DECLARED(QoDov_GetInfo),
    DOV_DECLARED(QoDov_GetInfoStr),
    DOV_DECLARED(QoDov_GetParam),
    DOV_DECLARED(QoDov_GetParamStr),
    DOV_DECLARED(QoDov_GetParamVect),
    DOV_DECLARED(QoDov_Init),
    DOV_DECLARED(QoDov_Open),
    DOV_DECLARED(QoDov_Run),
    DOV_DECLARED(QoDov_SetParam),
    DOV_DECLARED(QoDov_SetParamStr),
    DOV_DECLARED(QoDov_SetParamVect),
    {},
};

} // namespace dov::check
