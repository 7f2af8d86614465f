/*
 * Exports the marked names while dov_simdrv itself is built; elsewhere the macro is empty.
 */
#pragma once

#ifdef dov_simdrv_EXPORTS
#include "platform/export.h"
#define DOV_SIM_API DOV_MODULE_EXPORT
#else
#define DOV_SIM_API
#endif
