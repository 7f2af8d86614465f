// Writes a small font file that uses every kind of layer.
#include "train/font_writer.h"

#include <filesystem>
#include <fstream>

// Writes the same font twice into seed.en in the given folder, first under id {6, 0} and then
// under {8, 0}. Returns 1 on a wrong argument count or a stream that has failed.
int main(int argc, char** argv) {
    if (argc != 2) {
        return 1;
    }
    using Numbers = std::vector<int16_t>;
    dov::ocr::Font font{.id = {6, 0}, .name = "seed", .cell = {4, 4}, .labels = "X0"};
    // The last layer has one bias for each of the two labels.
    font.layers = {
        {{2, 2}, 1, {2, 2}, {2, 2}, true, false, Numbers(4, 100), Numbers(4, 900)},
        {{2, 2}, 1, {1, 1}, {1, 1}, false, true, Numbers(4, -100), Numbers(1, 700)},
        {{2, 1}, 3, {1, 2}, {1, 1}, true, true, Numbers(2, 50), Numbers(2, -300)},
        {.output = {2, 1}, .biases = {20000, -20000}, .weights = Numbers(4, 10)},
    };
    std::ofstream file(std::filesystem::path(argv[1]) / "seed.en", std::ios::binary);
    file << dov::fonts::FontRecord(font);
    font.id = {8, 0};
    file << dov::fonts::FontRecord(font);
    return file ? 0 : 1;
}
