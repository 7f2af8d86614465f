/*
 * Draws the random settings of a worn line at three levels, from everyday print to what real
 * cheques show. RealPrint starts from HardWear and replaces or adds some settings; whatever a
 * level leaves alone keeps its default. The draws come from one generator in the order of the
 * statements, so moving or adding one changes the later settings for the same seed.
 */
#include "print/wear.h"

#include <numbers>

namespace dov::fonts {
namespace {

constexpr float kDegree = std::numbers::pi_v<float> / 180;

// The amount is drawn only when the chance comes up, so the number of draws differs from line to
// line.
float Sometimes(Random& random, float probability, float most) {
    return random.chance(probability) ? random.uniform(0, most) : 0;
}

} // namespace

Wear MildWear(Random& random) {
    Wear wear;
    wear.scaleDown = random.uniform(0.97F, 1.03F);
    // Drawn relative to the height, so that a character changes its size freely but its
    // proportions only a little.
    wear.scaleAcross = wear.scaleDown * random.uniform(0.98F, 1.02F);
    wear.wobble = 0.3F;
    wear.spread = random.uniform(-0.2F, 0.35F);
    wear.roughness = random.uniform(0.05F, 0.2F);
    wear.voids = random.uniform(0, 0.15F);
    wear.specks = 0.05F;
    wear.skew = random.uniform(-0.5F, 0.5F) * kDegree;
    wear.blurAcross = wear.blurDown = random.uniform(0.4F, 0.8F);
    wear.paper = random.uniform(180, 245);
    wear.ink = random.uniform(15, 70);
    wear.noise = random.uniform(1, 5);
    return wear;
}

Wear HardWear(Random& random) {
    Wear wear;
    wear.anyCut = random.chance(0.7F);
    wear.scaleDown = random.normal(1, 0.055F);
    wear.scaleAcross = wear.scaleDown * random.normal(1, 0.04F);
    // Real cheques' E13B stands as close as four fifths of its pitch, in bold strokes.
    wear.spacing = random.chance(0.4F) ? random.uniform(0.78F, 1) : 1;
    wear.slant = random.normal(0, 0.02F);
    wear.wobble = random.uniform(0.2F, 0.7F);
    wear.bending = Sometimes(random, 0.6F, 0.55F);
    // Three lines in ten spread evenly over a wide range; the others gather round slightly thick
    // strokes.
    wear.spread = random.chance(0.3F) ? random.uniform(-0.7F, 1.3F) : random.normal(0.2F, 0.35F);
    wear.roughness = random.uniform(0, 0.25F) + Sometimes(random, 0.3F, 0.35F);
    wear.voids = Sometimes(random, 0.4F, 0.7F);

    // The two draws add up: half the lines may have a few specks, and one in ten up to 4 more for
    // each character.
    wear.specks = Sometimes(random, 0.5F, 0.4F) + Sometimes(random, 0.1F, 4);
    wear.scratches = Sometimes(random, 0.15F, 0.4F);
    wear.penStrokes = Sometimes(random, 0.25F, 0.4F);
    wear.signatures = Sometimes(random, 0.15F, 0.1F);

    wear.skew = random.normal(0, 0.7F) * kDegree;
    wear.blurDown = random.uniform(0.25F, 0.75F) + Sometimes(random, 0.3F, 0.5F);
    wear.blurAcross = wear.blurDown * random.uniform(0.8F, 1.35F);
    wear.paper = random.uniform(150, 255);
    // Tied to the paper, which must be set first, so that ink stays darker: on paper of 150 it
    // reaches at most 45 + 50 = 95.
    wear.ink = random.uniform(0, 0.3F) * wear.paper + Sometimes(random, 0.2F, 50);
    wear.pattern = Sometimes(random, 0.3F, 8);
    wear.noise = random.uniform(0, 5) + Sometimes(random, 0.2F, 4);
    // 0 leaves the scan grey.
    wear.threshold = random.chance(0.5F) ? random.uniform(0.3F, 0.58F) : 0;
    return wear;
}

Wear RealPrint(Random& random) {
    Wear wear = HardWear(random);
    if (random.chance(0.5F)) {
        // Replaces the size from HardWear instead of multiplying it, so the limits hold: 0.75 to
        // 1.25 down, and at most 1.25 times 1.15, about 1.44, across.
        wear.scaleDown = random.uniform(0.75F, 1.25F);
        wear.scaleAcross = wear.scaleDown * random.uniform(0.85F, 1.15F);
    }
    if (random.chance(0.3F)) {
        wear.spread = random.uniform(-1, 1);
    }
    wear.streaks = Sometimes(random, 0.2F, 2.5F);
    // A cheque fed askew turns each character as much as the line.
    if (random.chance(0.3F)) {
        wear.skew = random.uniform(-5, 5) * kDegree;
    }
    return wear;
}

} // namespace dov::fonts
