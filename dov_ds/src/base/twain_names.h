// The names under which the log writes TWAIN's numbers. A number without a name is written in
// hexadecimal.
#pragma once

#include <cstdint>
#include <string>

namespace dov::ds {

std::string DataGroupName(uint32_t value);
std::string DataTypeName(uint32_t value);
std::string MessageName(uint32_t value);
std::string CapabilityName(uint32_t value);
std::string ContainerName(uint32_t value);
std::string ReturnCodeName(uint32_t value);
std::string ConditionCodeName(uint32_t value);

} // namespace dov::ds
