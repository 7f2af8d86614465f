// Codelines of cheques fed askew, read by the host in automatic runs: on the DOV5205AF from the
// reader's strip, on the DOV8210 from the front image that the host processes, with and without
// the crop flag, and without it but straightened. Each skew is 50 different cheques; each codeline
// counts only when it is whole and right. The first miss of each is shown with what was read, so
// that its cause can be looked for.
#include "dov_sim.h"
#include "dov_usb.h"
#include "support/files.h"
#include "support/goals.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

constexpr int kCheques = 50;
constexpr uint8_t kOpticalE13b = 4;

struct Reader {
    const char* model;
    uint8_t crop; // the image register's
    const char* name;
    const char* settings = ""; // the text of dov_dll.ini
};

std::string ReadText(const std::string& file) {
    std::stringstream text;
    text << std::ifstream(file).rdbuf();
    return text.str();
}

bool Configure(DOV_HANDLE reader, const Reader& kind) {
    const DOV_REG_WINDOWS noWindows = {};
    if (DOV_SetRegister_General(reader, 1, 1, 6, 0, 0, 0) != 0) {
        return false;
    }
    if (std::string(kind.model) == "DOV8210") {
        const DOV_REG_IMAGE_EX tail{1, 1, 1, 1, 1};
        DOV_REG_DECODE_EX decode{};
        decode.mod = 1;
        decode.otyp = kOpticalE13b;
        return DOV_SetRegister_ImageEx(reader, 1, 2, 8, 3, kind.crop, 5, 60, 0, 0, &noWindows,
                                       &tail) == 0 &&
               DOV_SetRegister_DecodeEx(reader, &decode) == 0;
    }
    return DOV_SetRegister_Image(reader, 1, 2, 8, 3, kind.crop, DOV_CMP_HOST, 60, 0, 0,
                                 &noWindows) == 0 &&
           DOV_SetRegister_Decode(reader, 1, 0, kOpticalE13b, 0) == 0;
}

// The share of the cheques whose codeline came back whole and right; -1 when the run failed.
double ShareReadRight(const Reader& kind, double degrees) {
    const dov::test::ScratchFolder scratch;
    const dov::sim::Reader simulated = dov::sim::AttachOnly({.model = kind.model});
    for (int number = 1; number <= kCheques; ++number) {
        dov::sim::Sheet sheet = dov::sim::SampleSheet(number);
        sheet.skew = degrees;
        simulated.load(sheet);
    }
    DOV_HANDLE reader = 0;
    char model[DOV_MODEL_NAME_SIZE];
    char identity[DOV_IDENTITY_SIZE];
    uint16_t version = 0;
    std::ofstream("dov_dll.ini") << kind.settings;
    const std::string ini = (scratch.path() / "dov_dll.ini").string();
    if (DOV_Open_Device(nullptr, &reader, model, identity, "*", ini.c_str(), &version) != 0 ||
        !Configure(reader, kind) || DOV_SetImgPath(".") != 0) {
        std::printf("  %s: the reader could not be set up\n", kind.name);
        return -1;
    }
    uint32_t handled = 0;
    const DOV_RESULT result =
        DOV_AutoDocHandle(reader, kCheques, DOV_SEL_FRONT, DOV_FMT_BMP, "c", 1, &handled);
    DOV_Close_Device(reader);
    if (result != DOV_ERR_AUTO_DONE) {
        std::printf("  %s at %+.1f degrees: the run gave %d\n", kind.name, degrees, result);
        return -1;
    }
    int right = 0;
    for (int number = 1; number <= kCheques; ++number) {
        char file[32];
        std::snprintf(file, sizeof file, "c%010d.txt", number);
        const std::string read = ReadText(file);
        const std::string expected = "o" + dov::sim::SampleCodeline(number);
        if (read == expected) {
            ++right;
        } else if (right == number - 1) {
            std::printf("    %s at %+.1f degrees, cheque %d: read \"%s\" for \"%s\"\n", kind.name,
                        degrees, number, read.c_str(), expected.c_str());
        }
    }
    return static_cast<double>(right) / kCheques;
}

} // namespace

int main() {
    const Reader readers[] = {{"DOV5205AF", 0, "DOV5205AF"},
                              {"DOV8210", 0, "DOV8210 without cropping"},
                              {"DOV8210", 0, "DOV8210 straightened", "[IMAGE2]\nDESKEW=1\n"},
                              {"DOV8210", 128, "DOV8210 cropped on the host"}};
    dov::test::Goals goals;
    for (const Reader& reader : readers) {
        for (const double degrees : {0.0, -1.5, 1.5, -3.0, 3.0, -5.0, 5.0}) {
            const double share = ShareReadRight(reader, degrees);
            char name[96];
            std::snprintf(name, sizeof name, "%s at %+.1f degrees, %% of codelines whole and right",
                          reader.name, degrees);
            // Beyond 3 degrees the figure is measured, and held to no goal.
            if (std::abs(degrees) <= 3) {
                goals.AtLeast(name, 100 * share, 99);
            } else {
                goals.Show(name, 100 * share);
            }
        }
    }
    return goals.exitCode();
}
