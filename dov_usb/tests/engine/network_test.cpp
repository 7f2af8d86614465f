/*
 * Checks the integer arithmetic of the network against sums that can be worked out by hand, then
 * the choice of a character from the outputs. Outputs first confirms that a font is sound, then
 * runs it, and Logistic turns an expected sum, counted in steps of the curve, into the output
 * byte.
 */
#include "recognition/engine/network.h"

#include <gmock/gmock.h>

#include <cmath>
#include <limits>

namespace dov::ocr {
namespace {

using testing::ElementsAre;

int Logistic(int step) {
    // Step 0 gives 128 and step 10 gives 166, since the fraction is cut off. The cap matters at
    // the top end, where the result must still fit a byte.
    return std::min(255, static_cast<int>(256 / (1 + std::exp(-step / 16.0))));
}

std::vector<int> Outputs(const Font& font, std::vector<uint8_t> cell) {
    EXPECT_TRUE(IsSoundNetwork(font));
    // The cell's samples stay at the front, and the vector grows to the size the whole network
    // needs before it runs.
    cell.resize(NetworkSize(font));
    const auto outputs = RunNetwork(font, cell);
    return {outputs.begin(), outputs.end()};
}

TEST(Network, ActivationIsTheLogisticCurveAveragedBetweenItsSteps) {
    // One step is 65536 units. A single unit past a step already gives the mean of both
    // neighbours: at 0 it is 128, at 1 it is (128 + 131) / 2 = 129. The loop ends at 126 so that
    // step + 1 stays on the curve.
    for (int step = -127; step < 127; ++step) {
        EXPECT_EQ(Activation(step * 65536), Logistic(step)) << step;
        EXPECT_EQ(Activation(step * 65536 + 1), (Logistic(step) + Logistic(step + 1)) / 2) << step;
    }
    EXPECT_EQ(Activation(std::numeric_limits<int32_t>::min()), 0);
    EXPECT_EQ(Activation(std::numeric_limits<int32_t>::max()), 255);
}

// A sample of 128 times a weight of 512 is one step of the curve, as is a bias of 256.
TEST(Network, FullyConnectedWeightsGoOutputByOutput) {
    const Font font{
        .cell = {2, 1},
        .layers = {{.output = {2, 1}, .biases = {256, -512}, .weights = {512, 1024, -2048, 4096}}}};
    // The second output has its bias at -2 steps, then 128 * -2048 for -4 and 64 * 4096 for +4.
    EXPECT_THAT(Outputs(font, {128, 64}), ElementsAre(Logistic(1 + 1 + 1), Logistic(-2 - 4 + 4)));
}

TEST(Network, WindowsSlideAndThoseThatDoNotFitAddNothing) {
    Font font{.cell = {5, 2},
              .layers = {{.output = {3, 1},
                          .planeMask = 1,
                          .window = {2, 2},
                          .step = {2, 1},
                          .biases = {0, 0, 256},
                          .weights = {512, 1024, 2048, 4096}}}};
    // The rows are 128 0 0 128 128 and 0 128 128 0 128. The first window meets weights 1 and 4,
    // worth 1 + 8 steps, the second meets weights 2 and 3, worth 2 + 4. The third would begin in
    // the last column and does not fit, so its bias is all that remains.
    const std::vector<uint8_t> cell{128, 0, 0, 128, 128, 0, 128, 128, 0, 128};
    EXPECT_THAT(Outputs(font, cell), ElementsAre(Logistic(1 + 8), Logistic(2 + 4), Logistic(1)));
    // Now the first weight serves each sample in the window: two samples of 128 times 512 make 2
    // steps.
    font.layers[0].weightPerTap = false;
    EXPECT_THAT(Outputs(font, cell), ElementsAre(Logistic(2), Logistic(2), Logistic(1)));
}

TEST(Network, AGroupsLayersAreThePlanesOfTheNext) {
    const auto sum = [](uint32_t planes) {
        const Font font{
            .cell = {1, 1},
            .layers = {{.output = {1, 1}, .endsGroup = false, .biases = {0}, .weights = {0}}, // 128
                       {.output = {1, 1}, .biases = {-32768}, .weights = {0}},                // 0
                       {.output = {1, 1},
                        .planeMask = planes,
                        .window = {1, 1},
                        .step = {1, 1},
                        .biases = {0},
                        .weights = {5120}}}};
        return Outputs(font, {255})[0];
    };
    // Bit 0 of the mask picks the first layer of the group and bit 1 the second. 128 * 5120 is 10
    // steps, and the second layer's output of 0 adds nothing.
    EXPECT_EQ(sum(0b01), Logistic(10));
    EXPECT_EQ(sum(0b10), Logistic(0));
    EXPECT_EQ(sum(0b11), Logistic(10));
}

TEST(Network, SumsWrap) {
    // 300 * 255 * 32767 lies between 2^31 and 2^32.
    const Font font{
        .cell = {30, 10},
        .layers = {{.output = {1, 1}, .biases = {0}, .weights = std::vector<int16_t>(300, 32767)}}};
    // The sum 2506675500 turns negative in 32 bits, so the output is 0. Arithmetic that stopped at
    // the maximum would give 255.
    EXPECT_THAT(Outputs(font, std::vector<uint8_t>(300, 255)), ElementsAre(0));
}

TEST(Network, OnlyAClearWinnerWithALabelIsACharacter) {
    // The score is the best output times its lead over the second: 200 * (200 - 99) = 20200. A
    // character needs a best output above 50 and a runner-up below half of it, so 99 passes
    // against 200 and 100 does not. The third output has no label and cannot become a character
    // even at 255.
    const struct {
        std::vector<uint8_t> outputs;
        char character;
        int score;
    } cases[] = {
        {{99, 200, 0}, 'B', 20200}, {{200, 100, 0}, '?', 20000}, {{100, 0, 200}, '?', 20000},
        {{51, 0, 0}, 'A', 2601},    {{50, 0, 0}, '?', 2500},     {{0, 0, 255}, '?', 65025},
    };
    for (const auto& c : cases) {
        const Reading reading = Ocr_EvaluateOutputs(c.outputs, "AB");
        EXPECT_EQ(std::pair(reading.character, reading.score), std::pair(c.character, c.score));
    }
}

} // namespace
} // namespace dov::ocr
