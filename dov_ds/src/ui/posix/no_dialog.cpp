/*
 * Stands in for the settings dialog where there are no windows: creating one always raises
 * EXGEN_BADOPERATION and never returns null.
 */
#include "base/exceptions.h"
#include "ui/settings_dialog.h"

namespace dov::ds {

std::unique_ptr<SettingsDialog> CreateSettingsDialog(DialogOwner& /*owner*/, CDevCaps& /*caps*/,
                                                     const std::string& /*caption*/) {
    throw CExceptionGeneric(EXGEN_BADOPERATION, Module::DovUI);
}

} // namespace dov::ds
