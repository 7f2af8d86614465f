/*
 * Draws a line of characters as ink cover, damages it and turns it into a grey scan with a label
 * for each pixel. PrintAndScan prints the sorts in order, adds the marks and then scans, so that
 * blur and noise fall on print and marks alike. The ink and label planes have the same size and
 * are shared by these steps. Random choices come from the caller's generator, but the texture
 * planes have seeds of their own and are the same in every run.
 */
#include "print/press.h"

#include "print/marks.h"

#include <cmath>

namespace dov::fonts {
namespace {

constexpr float kMargin = 24;
constexpr int kTextureSide = 512;

// Noise of deviation 1 whose features are a few times `grain` wide.
Plane<float> MakeTexture(float grain, uint64_t seed) {
    Random random(seed);
    Plane<float> texture(kTextureSide, kTextureSide);
    for (float& value : texture.values) {
        value = random.normal(0, 3.545F * grain); // The blur divides by 2 * sqrt(pi) * grain.
    }
    Blur(texture, grain, grain);
    return texture;
}

// One of the textures, from a random place on.
class Texture {
public:
    enum Grain { Fine, Medium, Coarse };

    Texture(Grain grain, Random& random)
        : x_(random.below(kTextureSide)), y_(random.below(kTextureSide)) {
        // Built once, on first use, and shared from then on. The order must follow Grain, whose
        // value is the index.
        static const std::array kPlanes{MakeTexture(0.7F, 1), MakeTexture(1.4F, 2),
                                        MakeTexture(5, 3)};
        plane_ = &kPlanes[grain];
    }

    // Wraps round, so coordinates may pass the texture's side but must not be negative.
    float operator()(int x, int y) const {
        return plane_->at((x + x_) % kTextureSide, (y + y_) % kTextureSide);
    }

private:
    int x_;
    int y_;
    const Plane<float>* plane_ = nullptr;
};

class Press {
public:
    // The height grows with the tilt: a length of 1000 at skew 0.02 needs 48 + 20 = 68 rows, if
    // kMaxRows allows them.
    Press(size_t places, float pitch, const Wear& wear, Random& random)
        : wear_(wear), random_(random), places_(static_cast<float>(places)),
          pitch_(pitch * wear.scaleAcross * wear.spacing), length_(places_ * pitch_),
          ink_(static_cast<int>(length_ + 2 * kMargin),
               std::min(static_cast<int>(2 * kMargin + length_ * std::abs(wear.skew)),
                        ocr::kMaxRows)),
          sortAt_(ink_.width, ink_.height, ScannedLine::kNoSort) {}

    void print(const Sort& sort, uint8_t index) {
        Point centre = onLine(static_cast<float>(index) + 0.5F, phase_.y + sort.rise);
        centre = {random_.normal(centre.x + phase_.x, wear_.wobble),
                  random_.normal(centre.y, wear_.wobble)};
        if (sort.face == nullptr) {
            DrawScribble(ink_, centre, random_);
        } else if (sort.character != ' ') {
            const std::vector<Glyph>& cuts = sort.face->cuts.at(sort.character);
            strike(wear_.anyCut ? random_.pick(cuts) : cuts[0], sort.size, centre, index);
        }
    }

    void handle() {
        repeat(wear_.scratches, [&] { DrawScratch(ink_, somewhere(-12, 12), random_); });
        repeat(wear_.specks, [&] { DrawSpeck(ink_, somewhere(-22, 22), random_); });
        repeat(wear_.penStrokes, [&] {
            const Point start = somewhere(-18, 14);
            DrawPenStroke(ink_, start, random_.uniform(5, 35), random_);
        });
        repeat(wear_.signatures, [&] {
            const Point start = somewhere(-24, -10);
            DrawPenStroke(ink_, start, random_.uniform(60, 250), random_);
        });
        // Counted for the whole line, not for each place: 0.3 gives a streak in about 30 lines of
        // 100.
        for (int n = static_cast<int>(wear_.streaks + random_.uniform(0, 1)); n > 0; --n) {
            DrawStreak(ink_, onLine(0, random_.uniform(-11, 11)), length_ + kMargin, wear_.skew,
                       random_);
        }
    }

    ScannedLine scan() {
        // Comes before the noise and the threshold, which it would otherwise smooth away.
        Blur(ink_, wear_.blurAcross, wear_.blurDown);
        const Texture pattern(Texture::Medium, random_);
        const float contrast = wear_.paper - wear_.ink;
        Plane<uint8_t> grey(ink_.width, ink_.height);
        for (int y = 0; y < grey.height; ++y) {
            for (int x = 0; x < grey.width; ++x) {
                float value = random_.normal(wear_.paper - contrast * ink_.at(x, y), wear_.noise) +
                              wear_.pattern * pattern(x, y);
                // With paper 200, ink 50 and threshold 0.5, values below 125 turn black and the
                // rest white. A threshold of 0 keeps the greys.
                if (wear_.threshold > 0) {
                    value = value < wear_.paper - contrast * wear_.threshold ? 0 : 255;
                }
                grey.at(x, y) = static_cast<uint8_t>(std::clamp(value, 0.0F, 255.0F));
            }
        }
        // Gives the labels away and leaves the ink blurred, so a Press can scan only once.
        return {std::move(grey), std::move(sortAt_)};
    }

private:
    // The line tilts about its middle: a positive skew lifts points before it and lowers points
    // after it.
    [[nodiscard]] Point onLine(float place, float below) const {
        const float along = place * pitch_;
        return {kMargin + along,
                static_cast<float>(ink_.height) / 2 + (along - length_ / 2) * wear_.skew + below};
    }

    Point somewhere(float highest, float lowest) {
        const float place = random_.uniform(0, places_);
        return onLine(place, random_.uniform(highest, lowest));
    }

    template <typename Action>
    void repeat(float perPlace, Action action) {
        // The random part rounds up or down in proportion: 0.02 for each of 30 places is 0.6, so
        // about 60 lines of 100 get one mark and the others none.
        for (int n = static_cast<int>(perPlace * places_ + random_.uniform(0, 1)); n > 0; --n) {
            action();
        }
    }

    // Works backwards from each pixel near the centre: undoes bending, skew, slant and scale to
    // find the place in the glyph, then multiplies the distance found there by `size` to have it
    // in pixels.
    void strike(const Glyph& glyph, float size, Point centre, uint8_t index) {
        const Texture bendAcross(Texture::Coarse, random_);
        const Texture bendDown(Texture::Coarse, random_);
        const Texture pressure(Texture::Coarse, random_);
        const Texture outline(Texture::Fine, random_);
        const Texture holes(random_.chance(0.5F) ? Texture::Fine : Texture::Medium, random_);

        const int right = std::min(static_cast<int>(centre.x) + Glyph::kReach, ink_.width - 1);
        const int bottom = std::min(static_cast<int>(centre.y) + Glyph::kReach, ink_.height - 1);
        for (int y = std::max(static_cast<int>(centre.y) - Glyph::kReach, 0); y <= bottom; ++y) {
            for (int x = std::max(static_cast<int>(centre.x) - Glyph::kReach, 0); x <= right; ++x) {
                const float dx =
                    static_cast<float>(x) - centre.x + wear_.bending * bendAcross(x, y);
                const float dy = static_cast<float>(y) - centre.y + wear_.bending * bendDown(x, y);
                const float distance =
                    size * glyph.distance((dx + dy * (wear_.skew + wear_.slant)) /
                                              (size * wear_.scaleAcross),
                                          (dy - dx * wear_.skew) / (size * wear_.scaleDown));
                const float edge =
                    wear_.spread + wear_.roughness * (outline(x, y) + 0.5F * pressure(x, y));
                // A ramp one pixel wide: with edge 0, distance -0.5 gives full cover, 0 gives half
                // and 0.5 none. Farther out it is negative, which the maximum below discards.
                const float cover = std::min(0.5F + edge - distance, 1.0F);
                // Tested before the voids are taken out, so a hole in a stroke still belongs to
                // its character.
                if (cover > 0.5F) {
                    sortAt_.at(x, y) = index;
                }
                const float lost =
                    wear_.voids * (0.2F + 0.6F * holes(x, y) - 0.3F * pressure(x, y));
                ink_.at(x, y) = std::max(ink_.at(x, y), cover * std::clamp(1 - lost, 0.0F, 1.0F));
            }
        }
    }

    // Fields are set in this order: the length must come before the ink plane, and the ink plane
    // before the labels. The phase takes two random numbers in between.
    const Wear& wear_;
    Random& random_;
    float places_;
    float pitch_;
    float length_;
    Point phase_{random_.uniform(0, 1), random_.uniform(0, 1)}; // Of the print against the pixels.
    Plane<float> ink_;
    Plane<uint8_t> sortAt_;
};

} // namespace

// Each sort keeps the address of `face`, which must outlive them.
std::vector<Sort> SetText(const Typeface& face, std::string_view text) {
    std::vector<Sort> sorts;
    for (const char character : text) {
        sorts.push_back({&face, character});
    }
    return sorts;
}

ScannedLine PrintAndScan(const std::vector<Sort>& sorts, float pitch, const Wear& wear,
                         Random& random) {
    Press press(sorts.size(), pitch, wear, random);
    for (size_t i = 0; i < sorts.size(); ++i) {
        // The index becomes the label, in eight bits. As 254 and 255 have meanings of their own,
        // labels are distinct for up to 254 sorts.
        press.print(sorts[i], static_cast<uint8_t>(i));
    }
    press.handle();
    return press.scan();
}

} // namespace dov::fonts
