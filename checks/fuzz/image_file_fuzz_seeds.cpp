// Writes small files of all six formats into the given folder, for image_file_fuzz to start from.
#include "dov_glib.h"
#include "reference/samples.h"
#include "support/files.h"

#include <cstdio>
#include <map>

using namespace dov::glib::reference;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: image_file_fuzz_seeds FOLDER\n", stderr);
        return 2;
    }
    std::filesystem::current_path(argv[1]);

    const std::map<std::string, Bytes> rawFiles{
        {"grey.qo", Make(QoSample{.lines = 32, .samples = 16})},
        {"color.qo",
         Make(QoSample{.lines = 20, .samples = 18, .type = 4, .dpiY = 2, .contrast = 9})},
        {"crop.qo",
         Make(QoSample{.lines = 130, .samples = 130, .crop = true, .margins = {5, 5, 5, 5}})},
        {"pair.qc", MakeQc(Make(QoSample{.lines = 8, .kind = 6}),
                           Make(QoSample{.lines = 8, .type = 9, .kind = 8}))},
        {"grey.qr", Make(QrSample{.side = 1})},
        {"color.qr", Make(QrSample{.colorMode = 2, .colorLayout = 64})},
        {"crop.qr", Make(QrSample{.lines = 204,
                                  .samples = 140,
                                  .bits = 4,
                                  .dpiY = 100,
                                  .crop = true,
                                  .margins = {9, 9, 9}})},
    };
    for (const auto& [name, bytes] : rawFiles)
        dov::test::WriteBytes(name, bytes);

    struct Conversion {
        const char* from;
        GRLIB_FILE_TYPE type;
        const char* to;
    };
    const Conversion conversions[] = {
        {"grey.qo", GRLIB_FILE_BMP, "grey.bmp"},
        {"color.qo", GRLIB_FILE_BMP, "color.bmp"},
        {"grey.qo", GRLIB_FILE_BMP_BILEVEL, "bilevel.bmp"},
        {"grey.qo", GRLIB_FILE_JPEG, "grey.jpg"},
        {"color.qo", GRLIB_FILE_JPEG, "color.jpg"},
        {"grey.qo", GRLIB_FILE_TIFF_G3, "group3.tif"},
        {"grey.qo", GRLIB_FILE_TIFF_G4, "group4.tif"},
    };
    for (const Conversion& conversion : conversions) {
        if (VBGL_LoadBitMap(conversion.from) != 0 ||
            VBGL_SaveBitMap(conversion.to, conversion.type) != 0) {
            std::fprintf(stderr, "cannot make %s\n", conversion.to);
            return 1;
        }
        VBGL_DestroyBitMap();
    }
    return 0;
}
