// The line-reading ratio of this build, on the page that the recognition bench printed and left in
// the file that is named.
#include "line_speed.h"
#include "recognition/engine/font_files.h"
#include "support/files.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    using namespace dov;
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s PAGE.pgm\n", argv[0]);
        return EXIT_FAILURE;
    }
    const auto page = bench::LoadPage(argv[1]);
    if (!page) {
        std::fprintf(stderr, "%s: no page; the recognition bench leaves it\n", argv[1]);
        return EXIT_FAILURE;
    }
    ocr::Engine engine;
    if (!ocr::Ocr_LoadFonts(engine, test::BinFolder() / "DovFont" / "")) {
        std::puts("no fonts are installed");
        return EXIT_FAILURE;
    }
    test::Goals goals;
    bench::HoldLineSpeed(engine, *page, goals);
    return goals.exitCode();
}
