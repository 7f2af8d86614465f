// dov_fonts: makes the recognition fonts, and tries them.
#include "platform/module.h"
#include "print/real_score.h"
#include "recognition/engine/font_files.h"
#include "train/font_set.h"
#include "train/font_writer.h"

#include <leptonica/allheaders.h>

#include <atomic>
#include <charconv>
#include <fstream>
#include <future>
#include <iostream>

namespace dov::fonts {
namespace {

// Message of the exception that a wrong command line raises; main prints it to stderr and exits
// with failure.
constexpr const char* kUsage = R"(usage:
  dov_fonts read --type N [--fonts FILE.en] IMAGE.bmp...
      Prints the text of each upright line image: 200 dpi, at most 128 rows.
  dov_fonts score [--type N] [--fonts FILE.en] [--lines FOLDER]
      Tries the fonts on worn lines that they were not trained on; with real lines, the E13B
      fonts on the held-out ones: NAME.tif and its text NAME.gt.txt.
  dov_fonts train [--type N] [--examples COUNT] [--lines FOLDER] [--fonts FILE.en] [FILE.en]
      Makes the font set, by default as codeline03.en. The E13B fonts learn also from the real
      lines that are not held out, labelled by what the fonts read in them.
The folder of real lines may also be named by DOV_E13B_LINES.
types: 1 OCR-A, 2 OCR-B digits and signs, 4 E13B, 6 E13B and OCR-B's X, 8 OCR-B alphanumeric;
       for reading also 15, any of them)";

struct Options {
    std::string command;
    // 0 stands for no --type: score and train then take all the repertoires, and read is refused.
    uint8_t type = 0;
    size_t examples = kExamplesPerFont;
    // Empty means the newest font file found. For train these fonts only label the real lines; the
    // file to write is named in files.
    std::string fonts;
    std::string lines;
    std::vector<std::string> files;
};

// The whole text must be a number: "12x" stops short of the end and is refused. So is 0, which the
// type keeps for "not given".
template <typename Number>
void ParseNumber(const std::string& text, Number& number) {
    const char* end = text.data() + text.size();
    if (std::from_chars(text.data(), end, number).ptr != end || number == 0) {
        throw std::invalid_argument(kUsage);
    }
}

Options ParseOptions(const std::vector<std::string>& arguments) {
    Options options;
    for (auto argument = arguments.begin(); argument != arguments.end(); ++argument) {
        // An option that stands last has no value. It falls through to the branch for unknown
        // options and ends in the usage text, so ++argument never steps past the end.
        const bool hasValue = argument + 1 != arguments.end();
        if (argument == arguments.begin()) {
            options.command = *argument;
        } else if (*argument == "--type" && hasValue) {
            ParseNumber(*++argument, options.type);
        } else if (*argument == "--examples" && hasValue) {
            ParseNumber(*++argument, options.examples);
        } else if (*argument == "--fonts" && hasValue) {
            options.fonts = *++argument;
        } else if (*argument == "--lines" && hasValue) {
            options.lines = *++argument;
        } else if (argument->starts_with("--")) {
            throw std::invalid_argument(kUsage);
        } else {
            options.files.push_back(*argument);
        }
    }
    return options;
}

std::vector<Repertoire> ChosenFonts(const Options& options) {
    std::vector<Repertoire> chosen(kRepertoires.begin(), kRepertoires.end());
    // Types are compared whole, not bit by bit: --type 6 keeps a font of type 6 and drops one of
    // type 4.
    std::erase_if(chosen, [&](const Repertoire& font) {
        return options.type != 0 && font.type != options.type;
    });
    if (chosen.empty()) {
        throw std::invalid_argument(kUsage);
    }
    return chosen;
}

ocr::Engine LoadEngine(const Options& options) {
    std::filesystem::path path = options.fonts;
    if (path.empty()) {
        const std::filesystem::path folder = ocr::Ocr_MakeFontFolder(platform::OwnModulePath());
        // With no font file in the folder, the folder itself becomes the path, so that a failed
        // load names the place that was searched.
        path = ocr::Ocr_FindNewestFontFile(folder).value_or(ocr::FontSetFile{folder}).path;
    }
    ocr::Engine engine;
    if (!ocr::Ocr_LoadFonts(engine, path)) {
        throw std::runtime_error("no fonts in " + path.string());
    }
    return engine;
}

Plane<uint8_t> LoadGrey(const std::string& file) {
    using Pix = std::unique_ptr<PIX, void (*)(PIX*)>;
    // pixDestroy takes the address of a pointer, so the lambda hands it its own copy. The stored
    // and the converted image have separate owners, and both are freed when this throws.
    const auto destroy = [](PIX* pix) { pixDestroy(&pix); };
    setMsgSeverity(L_SEVERITY_NONE);
    const Pix stored(pixRead(file.c_str()), destroy);
    // The 0 asks for a result without a colour map, so that the values read below are grey levels
    // and not indices.
    const Pix pix(stored ? pixConvertTo8(stored.get(), 0) : nullptr, destroy);
    if (!pix) {
        throw std::runtime_error("cannot be read as an image");
    }
    Plane<uint8_t> grey(pixGetWidth(pix.get()), pixGetHeight(pix.get()));
    for (int y = 0; y < grey.height; ++y) {
        for (int x = 0; x < grey.width; ++x) {
            l_uint32 value = 0;
            pixGetPixel(pix.get(), x, y, &value);
            grey.at(x, y) = static_cast<uint8_t>(value);
        }
    }
    return grey;
}

// Failures leave as runtime_error, which Read catches for one image at a time. No text at all is
// taken as a refusal of the size, unlike an empty text.
std::string ReadFile(ocr::Engine& engine, uint8_t type, const std::string& file) {
    const Plane<uint8_t> grey = LoadGrey(file);
    const auto text = ocr::ReadUprightLine(
        engine, type, {grey.values.data(), grey.width, grey.height, grey.width});
    if (!text) {
        throw std::runtime_error("too large: a line image has at most 128 rows");
    }
    return *text;
}

// An image that fails still gets its line, an empty one, so that lines and images stay paired.
int Read(const Options& options) {
    ocr::Engine engine = LoadEngine(options);
    if (!ocr::Ocr_SelectFont(engine, {options.type, 0}, ocr::kSelectSubstituteIfNeeded)) {
        throw std::runtime_error("no font of type " + std::to_string(options.type));
    }
    int exitCode = EXIT_SUCCESS;
    for (const std::string& file : options.files) {
        try {
            // ReadFile finishes before anything is printed, so a failure leaves no partial text.
            // If the first of two images fails, stdout gets an empty line and then the second
            // text.
            std::cout << ReadFile(engine, options.type, file);
        } catch (const std::runtime_error& error) {
            std::cerr << file << ": " << error.what() << '\n';
            exitCode = EXIT_FAILURE;
        }
        std::cout << '\n';
    }
    return exitCode;
}

// The folder of real lines that the command line or the environment names, if any.
std::optional<std::filesystem::path> GivenLines(const Options& options) {
    // The command line wins over the environment.
    if (!options.lines.empty()) {
        return options.lines;
    }
    return RealLinesFolder();
}

// The same, and says so when there is none.
std::optional<std::filesystem::path> RealLines(const Options& options) {
    std::optional<std::filesystem::path> folder = GivenLines(options);
    if (!folder) {
        std::cout << "no real lines: give --lines FOLDER or set " << kRealLinesVariable << '\n';
    }
    return folder;
}

// One engine and one set of held-out lines serve all the chosen fonts. Only fonts of the E13B face
// are tried on real lines; the others get the two kinds of artificial wear alone.
int ScoreFonts(const Options& options) {
    constexpr int kCharacters = 100'000;
    ocr::Engine engine = LoadEngine(options);
    const std::optional<std::filesystem::path> folder = RealLines(options);
    const std::vector<RealLine> lines =
        folder ? LoadRealLines(*folder, Lines::HeldOut, std::cerr) : std::vector<RealLine>();
    for (const Repertoire& font : ChosenFonts(options)) {
        std::cout << font.name;
        if (font.face == E13B && folder) {
            std::cout << "\n  held-out real lines: "
                      << ScoreRealLines(engine, font.type, lines).describe();
        }
        std::cout << "\n  mild wear: " << ScoreFont(engine, font, MildWear, kCharacters).describe()
                  << "\n  hard wear: " << ScoreFont(engine, font, HardWear, kCharacters).describe()
                  << '\n';
    }
    return EXIT_SUCCESS;
}

// Lines that the fonts already installed, or those given, label.
std::vector<LabelledLine> TrainingLines(const Options& options,
                                        const std::optional<std::filesystem::path>& folder,
                                        std::vector<RealLine>& lines) {
    // Returns before an engine is loaded, so that training without real lines needs no existing
    // fonts.
    if (!folder) {
        return {};
    }
    // The lines go into the caller's vector, which Train keeps until the fonts are made. Only the
    // training share is asked for, which leaves the held-out lines for an honest score.
    lines = LoadRealLines(*folder, Lines::Training, std::cerr);
    ocr::Engine engine = LoadEngine(options);
    std::vector<LabelledLine> labelled = LabelLines(engine, ocr::kFontE13B, lines);
    std::cout << "labelled " << labelled.size() << " real lines\n";
    return labelled;
}

// Each font on a thread of its own, at most six at a time. Every font draws from seeds of its own,
// so the number of threads does not change the file.
std::vector<ocr::Font> TrainFonts(const std::vector<Repertoire>& chosen, size_t examples,
                                  const std::vector<LabelledLine>& realLines) {
    constexpr size_t kThreads = 6;
    // Sized beforehand, so that each worker writes to elements of its own without a lock. Results
    // keep the order of chosen, whichever font finishes first.
    std::vector<ocr::Font> fonts(chosen.size());
    std::atomic<size_t> next = 0;
    const auto work = [&] {
        // next++ gives each index to one worker. With eight fonts, six workers take 0 to 5, and
        // the first to finish takes 6.
        for (size_t i = next++; i < chosen.size(); i = next++) {
            fonts[i] = TrainFont(chosen[i], examples, realLines);
        }
    };
    std::vector<std::future<void>> threads;
    for (size_t n = 0; n < std::min(kThreads, chosen.size()); ++n) {
        threads.push_back(std::async(std::launch::async, work));
    }
    // get() rethrows what a worker threw. The futures of std::async wait in their destructors and
    // are declared last, so the other workers end before fonts and next, which they use by
    // reference, are gone.
    for (std::future<void>& thread : threads) {
        thread.get();
    }
    return fonts;
}

// The folder of real lines is only ever read: a font written there would mix with the lines and
// could take the place of one of them.
void RefuseToWriteInto(const std::optional<std::filesystem::path>& folder,
                       const std::filesystem::path& file) {
    if (!folder) {
        return;
    }
    std::filesystem::path lines = std::filesystem::weakly_canonical(*folder);
    // A folder given with a trailing slash can end in an empty component, which would spoil the
    // comparison below.
    if (lines.filename().empty()) {
        lines = lines.parent_path();
    }
    // The file may not exist yet, and weakly_canonical can leave a bare name such as codeline03.en
    // relative. absolute() gives it the working folder first, so that there is a parent to
    // compare.
    const std::filesystem::path target =
        std::filesystem::weakly_canonical(std::filesystem::absolute(file)).parent_path();
    // Compares components, not text: with lines in /data/lines, /data/lines/new/a.en uses up all
    // of lines and is refused, while /data/lines2/a.en differs at lines2 and passes.
    const auto [inLines, inTarget] =
        std::mismatch(lines.begin(), lines.end(), target.begin(), target.end());
    if (inLines == lines.end()) {
        throw std::runtime_error("will not write " + file.string() +
                                 " into the folder of real lines " + folder->string());
    }
}

int Train(const Options& options) {
    const std::vector<Repertoire> chosen = ChosenFonts(options);
    const bool anyE13B = std::any_of(chosen.begin(), chosen.end(),
                                     [](const Repertoire& font) { return font.face == E13B; });
    const std::string file = options.files.empty() ? "codeline03.en" : options.files[0];
    // Before hours of training, not after; also for fonts that learn nothing from the lines.
    RefuseToWriteInto(GivenLines(options), file);
    // GivenLines above is silent, so the notice about missing lines appears once, and only when an
    // E13B font is to be trained.
    const std::optional<std::filesystem::path> folder = anyE13B ? RealLines(options) : std::nullopt;
    std::vector<RealLine> lines;
    const std::vector<LabelledLine> realLines = TrainingLines(options, folder, lines);
    std::string bytes;
    // The records are gathered in memory and the file is opened after the last font is trained, so
    // a failure on the way leaves an existing file as it was.
    for (const ocr::Font& font : TrainFonts(chosen, options.examples, realLines)) {
        bytes += FontRecord(font);
    }
    // Replaces the whole file: a run with --type 4 does not merge its result with fonts already
    // there. The flush makes a full disk show up in this test.
    if (!(std::ofstream(file, std::ios::binary) << bytes << std::flush)) {
        throw std::runtime_error("cannot write " + file);
    }
    std::cout << "wrote " << file << '\n';
    return EXIT_SUCCESS;
}

// Checks type and files together with the command. An empty command line gives an empty command
// and ends in the usage text.
int Run(const Options& options) {
    if (options.command == "read" && options.type != 0 && !options.files.empty()) {
        return Read(options);
    }
    if (options.command == "score" && options.files.empty()) {
        return ScoreFonts(options);
    }
    if (options.command == "train" && options.files.size() <= 1) {
        return Train(options);
    }
    throw std::invalid_argument(kUsage);
}

} // namespace
} // namespace dov::fonts

int main(int argc, char** argv) {
    try {
        return dov::fonts::Run(dov::fonts::ParseOptions({argv + 1, argv + argc}));
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return EXIT_FAILURE;
    }
}
