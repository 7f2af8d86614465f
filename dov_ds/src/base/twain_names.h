// The names under which the log writes TWAIN's numbers. A number without a name is written in
// hexadecimal.
#pragma once

#include <cstdint>
#include <string>

namespace dov::ds {

std::string DataGroupName(std::uint32_t value);
std::string DataTypeName(std::uint32_t value);
std::string MessageName(std::uint32_t value);
std::string CapabilityName(std::uint32_t value);
std::string ContainerName(std::uint32_t value);
std::string ReturnCodeName(std::uint32_t value);
std::string ConditionCodeName(std::uint32_t value);

} // namespace dov::ds
