// The sample cheque, in dots at 200 dpi. The A4 sample is a letter with that cheque at its foot.
#include "paper/sample.h"

#include "paper/code128.h"
#include "paper/e13b.h"
#include "paper/lettering.h"
#include "paper/marks.h"
#include "paper/sample_text.h"
#include "paper/scramble.h"

#include <cmath>
#include <map>
#include <mutex>
#include <tuple>

namespace dov::sim {
namespace {

constexpr PageSize kCheque = SizeOf(Format::Cheque);
// The tinted field ends at 508 of the 640 rows, which leaves plain paper behind the codeline.
constexpr int kClearBand = 132; // at the bottom, for the codeline alone
constexpr Frame kCodeline = {200, kCheque.height - 70, 40 * kE13bPitch, kE13bHeight};
constexpr int kBarcodeModule = 4;
// 101 modules fit exactly 12 digits: start, six pairs and check at 11 modules each, plus 13 for
// the stop. Another number of digits in the bar code needs another width here.
constexpr Frame kBarcode = {110, 400, 101 * kBarcodeModule, 76};
// The blank margin of ten modules that Code 128 asks for on either side.
constexpr int kQuietZone = 10 * kBarcodeModule;

constexpr Lettering kHeading = {40, 5, kBankBlue};
constexpr Lettering kLabel = {17, 1.8, kBankBlue};
constexpr Lettering kPrint = {22, 2.4, kCarbon};
constexpr Lettering kHand = {32, 2.8, kPenBlue, 0.3};

// The cheque is centred at the foot of the page. On A4 it starts at (127, 1699); on the cheque
// format it is the whole page, at (0, 0).
Frame ChequeOn(Format format) {
    const PageSize page = SizeOf(format);
    return {(page.width - kCheque.width) / 2, page.height - kCheque.height, kCheque.width,
            kCheque.height};
}

// Turns a frame on the cheque into one on the page and widens it by the rim on all four sides. The
// codeline on A4 with a rim of 32 becomes {295, 2237, 1064, 88}.
Frame Within(Format format, Frame frame, int rim) {
    const Frame cheque = ChequeOn(format);
    return {cheque.x + frame.x - rim, cheque.y + frame.y - rim, frame.width + 2 * rim,
            frame.height + 2 * rim};
}

// Joins `steps` straight pieces for t from 0 to 1. Inner points are worked out twice, so the curve
// must give the same point for the same t.
template <class Curve>
void DrawCurve(Canvas& canvas, int steps, double thickness, Ink ink, Curve curve) {
    for (int i = 0; i < steps; ++i)
        canvas.Line(curve(1.0 * i / steps), curve((i + 1.0) / steps), thickness, ink);
}

void DrawGround(Canvas& canvas) {
    constexpr Frame kField = {24, 56, kCheque.width - 48, kCheque.height - kClearBand - 56};
    canvas.Fill(kField, kTint);
    // The waves lie 20 dots apart but swing 28 either way, so they cross. Their centre lines reach
    // from 91 to 471, which keeps the swings inside the field.
    for (int wave = 0; wave < 20; ++wave) {
        DrawCurve(canvas, 100, 1.2, kGuilloche, [&](double t) {
            return Point{kField.x + t * (kField.width - 1),
                         kField.y + 35 + 20 * wave + 28 * std::sin(t * 19 + wave * 0.9)};
        });
    }
    canvas.Outline(kField, 2, kGuilloche);
}

// The ground has to come first, since the boxes drawn later cover it.
void DrawFrontForm(Canvas& canvas) {
    DrawGround(canvas);
    canvas.Fill({70, 80, 64, 64}, kBankBlue);
    DrawText(canvas, {88, 132}, "L", {40, 7, kPaper});
    DrawText(canvas, {156, 120}, "Larkmere Harbour Bank", kHeading);
    DrawText(canvas, {156, 150}, "7 Chandlers Walk, Larkmere", kLabel);
    // Each label ends up to the left of its rule, starting 76 dots before it and sitting just
    // above its level.
    for (const auto& [label, rule] :
         {std::pair("Date", Frame{1060, 186, 270, 2}), std::pair("Pay", Frame{150, 262, 860, 2}),
          std::pair("Sum", Frame{150, 342, 1180, 2})}) {
        DrawText(canvas, {rule.x - 76.0, rule.y - 2.0}, label, kLabel);
        canvas.Fill(rule, kBankBlue);
    }
    constexpr Frame kAmountBox = {1060, 208, 270, 64};
    canvas.Fill(kAmountBox, kPaper);
    canvas.Outline(kAmountBox, 2, kBankBlue);
    // Clears the tint and waves from behind the bar code and its quiet zone.
    canvas.Fill({kBarcode.x - kQuietZone, kBarcode.y - 12, kBarcode.width + 2 * kQuietZone,
                 kBarcode.height + 24},
                kPaper);
    canvas.Fill({940, 466, 390, 2}, kBankBlue);
    DrawText(canvas, {1040, 492}, "Authorised signature", {14, 1.5, kBankBlue});
    // The stamp's ink is as bright as paper or nearly so under red and infrared light, so it fades
    // from those images.
    canvas.Outline({610, 404, 270, 66}, 4, kStampRed);
    DrawText(canvas, {634, 451}, "SPECIMEN", {28, 4, kStampRed});
    // Shows up only through its fluorescence, 220 against the paper's 40. It starts to the right
    // of the codeline's frame, which ends at 1232 even with its rim.
    DrawText(canvas, {1240, 600}, "LHB", {40, 8, kSecurityInk});
}

void DrawRearForm(Canvas& canvas) {
    DrawText(canvas, {90, 120}, "Endorse here", kPrint);
    for (const int y : {190, 260, 330})
        canvas.Fill({90, y, 520, 2}, kBankBlue);
    canvas.Fill({660, 80, 2, 480}, kBankBlue);
    DrawText(canvas, {700, 120}, "For the collecting bank only", kLabel);
    DrawText(canvas, {760, 330}, "ORIGINAL", {72, 10, kGuilloche});
    DrawText(canvas, {90, 580}, "Larkmere Harbour Bank", kLabel);
    DrawText(canvas, {1240, 600}, "LHB", {40, 8, kSecurityInk});
}

void DrawLetter(Canvas& canvas, Side side) {
    constexpr int kLeft = 200;
    constexpr const char* kLines[] = {"Please find below our cheque in settlement of your account.",
                                      "Detach it along the line and present it within six months.",
                                      "This letter and its cheque are specimens and have no value.",
                                      "Questions are welcome at any branch during opening hours."};
    const bool front = side == Side::Front;
    DrawText(canvas, {kLeft, 240}, front ? "Remittance Advice" : "Terms of Payment", kHeading);
    canvas.Fill({kLeft, 270, 1254, 4}, kBankBlue);
    for (int line = 0; line < (front ? 16 : 8); ++line)
        DrawText(canvas, {kLeft, 420.0 + 56 * line + 40 * (line >> 2)}, kLines[line % 4], kPrint);
    const Frame cheque = ChequeOn(Format::A4);
    // Dashes of 16 dots with gaps of 12 mark where the cheque is detached.
    for (int x = cheque.x; x < cheque.x + cheque.width; x += 28)
        canvas.Fill({x, cheque.y, 16, 2}, kBankBlue);
}

// What all samples share is drawn once for each light.
Image BlankForm(Format format, Side side, Light light) {
    static std::mutex mutex;
    static std::map<std::tuple<Format, Side, Light>, Image> forms;
    // Held while drawing too, so two threads never draw the same form. The returned copy is made
    // before the lock is released, and callers can draw on it without touching the stored form.
    const std::lock_guard lock(mutex);
    Image& form = forms[{format, side, light}];
    if (form.empty()) {
        form = PlainImage(SizeOf(format).width, SizeOf(format).height, kPaper.under(light));
        Canvas page(form, light);
        if (format == Format::A4)
            DrawLetter(page, side);
        // The second canvas starts at the cheque's corner, so the forms use the same coordinates
        // on either format.
        Canvas cheque(form, light, ChequeOn(format).x, ChequeOn(format).y);
        (side == Side::Front ? DrawFrontForm : DrawRearForm)(cheque);
    }
    return form;
}

// The number alone settles the shape, so the signature is the same under every light. It makes 34
// to 49 radians of loops, about 5 to 8 turns.
void DrawSignature(Canvas& canvas, int number) {
    const double loops = 34 + Scramble(number) % 16;
    const double sway = 5 + Scramble(number + 1) % 7;
    DrawCurve(canvas, 120, 2.4, kPenBlue, [&](double t) {
        // The height shrinks to 40% towards the end, while a slower wave varies it between half
        // and full.
        const double size = 30 * (1 - 0.6 * t) * (0.75 + 0.25 * std::sin(sway * t * 3));
        return Point{990 + 280 * t + 18 * std::cos(loops * t), 430 - size * std::sin(loops * t)};
    });
}

void FillInFront(Canvas& canvas, int number) {
    const SampleText text = SampleTextOf(number);
    DrawText(canvas, {1130, 112}, "No " + text.number, kPrint);
    DrawText(canvas, {1068, 178}, text.date, {26, 2.4, kPenBlue, kHand.slant});
    DrawText(canvas, {170, 252}, text.payee, kHand);
    DrawText(canvas, {1084, 256}, '*' + text.figures + '*', kHand);
    DrawText(canvas, {170, 332}, text.words, kHand);
    DrawSignature(canvas, number);
    // The text, the bar code and the codeline all derive from the same number, so their number and
    // account agree.
    DrawCode128(canvas, kBarcode.x, kBarcode.y, kBarcodeModule, kBarcode.height,
                SampleBarcode(number));
    DrawE13b(canvas, kCodeline.x, kCodeline.y, SampleCodeline(number));
}

void FillInRear(Canvas& canvas, int number) {
    const SampleText text = SampleTextOf(number);
    DrawText(canvas, {100, 180}, text.payee, {26, 2.4, kPenBlue, kHand.slant});
    DrawText(canvas, {100, 250}, "For deposit only", {26, 2.4, kPenBlue, kHand.slant});
    DrawText(canvas, {700, 170}, "Item " + text.number, kPrint);
}

} // namespace

Image DrawSample(int number, Format format, Side side, Light light) {
    Image image = BlankForm(format, side, light);
    Canvas page(image, light);
    // The marks go by the page's width and sit at its top edge, on A4 well away from the cheque.
    // On the cheque format they end at about row 40, above the tinted field.
    DrawMarks(page, image.width, {number, side});
    Canvas cheque(image, light, ChequeOn(format).x, ChequeOn(format).y);
    (side == Side::Front ? FillInFront : FillInRear)(cheque, number);
    return image;
}

Frame SampleCodelineFrame(Format format) {
    return Within(format, kCodeline, 32);
}

// The rim is the quiet zone, so a crop to this frame keeps the blank margins a reader needs.
Frame SampleBarcodeFrame(Format format) {
    return Within(format, kBarcode, kQuietZone);
}

} // namespace dov::sim
