// The parameters that live in the reader's registers.
#pragma once

#include "reader/hardware.h"
#include "reader/param.h"

namespace dov::qo {

// Puts the reader into a known state, before any parameter exists.
void WriteInitialRegisters(const Hardware& hardware);

// Both do nothing for a parameter that lives on the host.
void ApplyParam(QODOV_PARAMETER id, const Hardware& hardware, const Parameters& params);
void ReadParamFromDevice(QODOV_PARAMETER id, const Hardware& hardware, Parameters& params);

// The endorsement of one document in the path or, with id 0, of all that have none of their own.
void SendPrinterString(const std::string& text, uint8_t documentId);

} // namespace dov::qo
