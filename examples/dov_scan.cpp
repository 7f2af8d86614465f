// Scans the whole hopper through the Scanning API:  dov_scan OUTDIR
#include <qodov.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace {

void Check(QODOV_ERROR result, const std::string& what) {
    if (result != QD_ERR__OK)
        throw std::runtime_error("cannot " + what + ": " + QoDov_GetErrorDesc(result));
}

// The library and a reader, for as long as this lives.
class Session {
public:
    Session() {
        Check(QoDov_Init(nullptr), "start the Scanning API");
        Check(QoDov_Open(&machine, QD_MI__USB, nullptr), "open a reader");
    }
    ~Session() {
        QoDov_Close(machine);
        QoDov_Deinit();
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    QODOV_HINST machine = nullptr;
};

// Both sides, in grey at 200 dpi, are the defaults.
void Configure(QODOV_HINST machine, const char* folder) {
    const int32_t fonts[] = {QD_CF__E13B, QD_CF__CMC7};
    Check(QoDov_SetParamVect(machine, QD_PAR__MICR_FONT, fonts, 2), "choose the magnetic fonts");
    Check(QoDov_SetParam(machine, QD_PAR__MICR_ENABLED, 1), "switch the codeline on");
    Check(QoDov_SetParam(machine, QD_PAR__IMAGE_ENABLED, 1), "switch the images on");
    Check(QoDov_SetParam(machine, QD_PAR__IMAGE_FORMAT, QD_IF__JPEG), "choose JPEG");
    Check(QoDov_SetParamStr(machine, QD_PAR__CODELINE_PATH, folder), "set the codeline folder");
    Check(QoDov_SetParamStr(machine, QD_PAR__IMAGE_PATH, folder), "set the image folder");
}

// Documents report from threads of their own, so each line is printed with a single call.
QODOV_BOOL QODOV_CALLBACK OnResult(uint32_t index, void* /*user*/, const QODOV_DOC_RESULT* result) {
    std::printf("document %u: %s\n", index,
                result->codeline_count > 0 ? result->codelines[0].text : "(no codeline)");
    std::fflush(stdout);
    return 1;
}

void QODOV_CALLBACK OnError(uint32_t index, void* user, QODOV_ERROR error) {
    std::fprintf(stderr, "document %u failed: %s\n", index, QoDov_GetErrorDesc(error));
    ++*static_cast<std::atomic<uint32_t>*>(user);
}

// A folder that takes no file would still see every cheque fed, and none kept.
void CheckWritable(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const std::filesystem::path probe = folder / ".dov_scan_probe";
    if (!error && !std::ofstream(probe))
        error.assign(errno, std::generic_category());
    std::error_code ignored;
    std::filesystem::remove(probe, ignored);
    if (error)
        throw std::runtime_error("cannot write into " + folder.string() + ": " + error.message());
}

void Scan(const char* folder) {
    CheckWritable(folder);
    const Session session;
    Configure(session.machine, folder);

    std::atomic<uint32_t> failures = 0;
    const QODOV_RUN_OPTS options{.version = 2,
                                 .first_index = 1,
                                 .use_first_index = 1,
                                 .on_doc_result = OnResult,
                                 .on_error = OnError,
                                 .user = &failures};
    uint32_t done = 0;
    const QODOV_ERROR result = QoDov_Run(session.machine, 0, &done, &options);
    std::printf("%u documents scanned into %s\n", done, folder);
    // A run in which documents failed ends with this code, whatever their failures were; each is
    // told above.
    if (result == QD_ERR__TRANSPORT_FAILURE__GENERIC_DOCUMENT_ERROR && failures > 0)
        throw std::runtime_error("documents that failed: " + std::to_string(failures.load()) +
                                 ", each named above");
    Check(result, "finish the batch");
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: dov_scan OUTDIR\n", stderr);
        return EXIT_FAILURE;
    }
    try {
        Scan(argv[1]);
        return EXIT_SUCCESS;
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "dov_scan: %s\n", failure.what());
        return EXIT_FAILURE;
    }
}
