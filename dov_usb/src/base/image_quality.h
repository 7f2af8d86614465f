// The binding of GSRMSDll, the image-quality library, and the events reported to it. Without that
// library every report does nothing. Only attach and detach change the binding.
#pragma once

#include "base/image_library.h"

#include <string>
#include <string_view>

namespace dov::usb {

// Loads and starts the library that dov_rms.ini names. A failure leaves the support off.
bool Ext_BindQualityLib(const std::filesystem::path& moduleFolder);
void Ext_UnbindQualityLib();

bool Ext_QualityOn();

// The hooks for dov_glib. They always return 1.
int32_t GRLIB_CDECL Ext_RmsIqa(const char* frontPath, const char* rearPath);
int32_t GRLIB_CDECL Ext_RmsIqaMem(GRLIB_IQA_BUFFER* front, GRLIB_IQA_BUFFER* rear);

enum class FaultReason : uint32_t {
    None = 0,
    Unexplained = 2, // the document is at fault and the reader shows no jam
    Handling = 4,    // a jam, or any other failure to handle it
    Stopped = 8,     // the reader had finished with it, or stopped it as a double feed
    ImageUnread = 16,
};

void Ext_ReportAttach(const std::string& version);
void Ext_ReportDetach();

void Ext_ReportConnection(bool connected);
void Ext_ReportVersion(const char* component, const std::string& version);
void Ext_ReportFitting(const char* unit, bool fitted);
void Ext_ReportIdentity(uint32_t modelCode, const std::string& serialNumber);

// Only a codeline with reject characters is an event.
void Ext_ReportCodeline(std::string_view text, uint32_t codelineFlags);
void Ext_ReportDocumentDone(uint8_t id, uint32_t codelineFlags, FaultReason reason);
void Ext_ReportBatchEnd(uint32_t codelineFlags, uint8_t lastId);

} // namespace dov::usb
