// What is written on a sample cheque. All of it follows from the cheque's number.
#pragma once

#include <string>

namespace dov::sim {

struct SampleText {
    std::string number;
    std::string date;
    std::string payee;
    std::string figures;
    std::string words;
    std::string account;
};

SampleText SampleTextOf(int number);

} // namespace dov::sim
