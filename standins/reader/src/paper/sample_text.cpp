/*
 * Makes up everything written on a sample cheque from its number. A seed taken from the number
 * goes up by one with each choice, and the scrambled seed picks the amount, the date and the
 * account. The codeline and the bar code are built from the same text, so they match what is
 * printed.
 */
#include "paper/sample_text.h"

#include "dov_sim_paper.h"
#include "paper/scramble.h"

namespace dov::sim {
namespace {

constexpr const char* kPayees[] = {
    "Oriel Vantry",         "Quillfeather Books",    "Marrowby and Daughters",
    "Tessaly Brack",        "Hollin Wick Joinery",   "The Gannet Tea Rooms",
    "Ambrose Fenlow",       "Juniper Lock Boatyard", "Wren Tolliver",
    "Pask Valley Orchards", "Idris Calloway"};
constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr const char* kUnits[] = {"",        "one",     "two",       "three",    "four",
                                  "five",    "six",     "seven",     "eight",    "nine",
                                  "ten",     "eleven",  "twelve",    "thirteen", "fourteen",
                                  "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
constexpr const char* kTens[] = {"",      "",      "twenty",  "thirty", "forty",
                                 "fifty", "sixty", "seventy", "eighty", "ninety"};

// Pads with zeros and keeps the last `count` digits: 7 in two digits goes through "007" to "07". A
// longer value loses its leading digits.
std::string Digits(uint32_t value, size_t count) {
    const std::string digits = std::string(count, '0') + std::to_string(value);
    return digits.substr(digits.size() - count);
}

// 1 to 999.
std::string InWords(uint32_t value) {
    if (value < 20)
        return kUnits[value];
    // Splits off the tens or the hundreds and recurses on the rest. 342 gives "three hundred" and
    // 42, which gives "forty-two".
    const uint32_t rest = value % (value < 100 ? 10 : 100);
    const std::string head =
        value < 100 ? kTens[value / 10] : std::string(kUnits[value / 100]) + " hundred";
    return rest == 0 ? head : head + (value < 100 ? "-" : " ") + InWords(rest);
}

} // namespace

SampleText SampleTextOf(int number) {
    // Leaves 16 seeds to each number, of which five are used. A seventeenth choice would share its
    // seed with the next number's first.
    uint32_t seed = static_cast<uint32_t>(number) << 4;
    const auto choose = [&](size_t among) {
        return Scramble(seed++) % static_cast<uint32_t>(among);
    };
    // Starts at 1 because zero has no words, and the capital below needs a first letter. The order
    // of the choices matters: moving or adding one changes all that follow.
    const uint32_t whole = 1 + choose(999);
    const std::string cents = Digits(choose(100), 2);

    SampleText text;
    text.number = Digits(number, 6);
    // Up to 28, so the day exists in every month.
    text.date = std::to_string(1 + choose(28)) + ' ';
    text.date += std::string(kMonths[choose(std::size(kMonths))]) + " 2026";
    text.payee = kPayees[number % std::size(kPayees)];
    text.figures = std::to_string(whole) + '.' + cents;
    text.words = InWords(whole) + " and " + cents + "/100";
    text.words[0] = static_cast<char>(text.words[0] - 'a' + 'A');
    text.account = Digits(choose(1000000), 6);
    return text;
}

std::string SampleCodeline(int number) {
    const SampleText text = SampleTextOf(number);
    return '<' + text.number + "< :012345678: 90=" + text.account + "< 41";
}

// Twelve digits, an even number as set C needs and as many as the bar code's frame holds.
std::string SampleBarcode(int number) {
    const SampleText text = SampleTextOf(number);
    return text.account + text.number;
}

} // namespace dov::sim
