// A day at the counter in a few minutes: 100, 1,000 and 4,000 grey cheques at 200 dpi through each
// of the three doors, with no mechanical delay. Every cheque must come out once, in its place, its
// two sides and its codeline together; memory must not grow with the length of the batch, nor
// threads and descriptors at all.
//
// Each run is a process of its own, started as `load_bench DOOR COUNT`, so that one run's heap
// does not lend its memory to the next. It prints one line of figures, which the parent reads.
#include "dov_sim.h"
#include "dov_usb.h"
#include "qodov.h"
#include "support/files.h"
#include "support/goals.h"
#include "support/process.h"

#include "application/transfers.h"

#include <jpeglib.h>

#include <atomic>
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace {

using dov::sim::PageIdentity;
using dov::sim::Side;

// What one run gave: for each place in the output, in scanning order, what its sides and codeline
// show.
struct Document {
    std::optional<PageIdentity> front;
    std::optional<PageIdentity> rear;
    std::string codeline;
};

dov::sim::Image ReadJpeg(const std::filesystem::path& file) {
    const dov::test::Bytes bytes = dov::test::ReadBytes(file);
    jpeg_decompress_struct decoder{};
    jpeg_error_mgr errors{};
    decoder.err = jpeg_std_error(&errors);
    errors.error_exit = [](j_common_ptr) { throw std::runtime_error("a broken JPEG file"); };
    dov::sim::Image image;
    try {
        jpeg_create_decompress(&decoder);
        jpeg_mem_src(&decoder, bytes.data(), bytes.size());
        jpeg_read_header(&decoder, TRUE);
        jpeg_start_decompress(&decoder);
        image.width = static_cast<int>(decoder.output_width);
        image.height = static_cast<int>(decoder.output_height);
        image.channels = decoder.output_components;
        image.dpi = decoder.X_density > 0 ? decoder.X_density : 200;
        image.pixels.resize(static_cast<size_t>(image.width) * image.height * image.channels);
        while (decoder.output_scanline < decoder.output_height) {
            JSAMPROW row = image.pixels.data() + static_cast<size_t>(decoder.output_scanline) *
                                                     image.width * image.channels;
            jpeg_read_scanlines(&decoder, &row, 1);
        }
        jpeg_finish_decompress(&decoder);
    } catch (const std::exception&) {
        image = {};
    }
    jpeg_destroy_decompress(&decoder);
    return image;
}

std::optional<PageIdentity> IdentifyFile(const std::filesystem::path& file) {
    if (!std::filesystem::exists(file))
        return std::nullopt;
    return dov::sim::Identify(ReadJpeg(file));
}

// ---- the doors ----

void Require(bool done, const char* step) {
    if (!done)
        throw std::runtime_error(std::string("cannot ") + step);
}

// The device library's automatic run, in work mode 1: files named "c", ten digits and "f.jpg",
// "r.jpg" or ".txt" (the codeline).
std::vector<Document> ThroughDeviceLibrary(int count, const std::function<void()>& ready) {
    DOV_HANDLE reader = 0;
    char model[DOV_MODEL_NAME_SIZE];
    char identity[DOV_IDENTITY_SIZE];
    uint16_t version = 0;
    const DOV_REG_WINDOWS noWindows = {};
    Require(DOV_Open_Device(nullptr, &reader, model, identity, "*", nullptr, &version) == 0,
            "open the reader");
    Require(DOV_SetRegister_General(reader, 1, 1, 6, 0, 0, 0) == 0 &&
                DOV_SetRegister_Image(reader, 1, 2, 8, 3, 1, DOV_CMP_HOST, 60, 0, 0, &noWindows) ==
                    0 &&
                DOV_SetRegister_Decode(reader, 1, 3, 0, 0) == 0 && DOV_SetImgPath(".") == 0,
            "set the reader up");
    ready();
    const DOV_RESULT result =
        DOV_AutoDocHandleEx(reader, static_cast<uint32_t>(count), DOV_SEL_FRONT | DOV_SEL_REAR,
                            DOV_FMT_JPEG, "c", 1, nullptr, nullptr);
    DOV_Close_Device(reader);
    Require(result == DOV_ERR_AUTO_DONE, "run the batch to its end");

    std::vector<Document> documents;
    for (int place = 1;; ++place) {
        char base[32];
        std::snprintf(base, sizeof base, "c%010d", place);
        const std::string name = base;
        if (!std::filesystem::exists(name + "f.jpg") && !std::filesystem::exists(name + "r.jpg"))
            return documents;
        const std::string text = std::filesystem::exists(name + ".txt")
                                     ? dov::test::ReadText(name + ".txt")
                                     : std::string();
        documents.push_back({IdentifyFile(name + "f.jpg"), IdentifyFile(name + "r.jpg"), text});
    }
}

// The Scanning API: each document's files are named after its index, so the callback that ends a
// document is where its place is known.
std::vector<Document> ThroughScanningApi(int count, const std::function<void()>& ready) {
    const auto check = [](QODOV_ERROR result, const char* step) {
        Require(result == QD_ERR__OK, step);
    };
    check(QoDov_Init(nullptr), "start the Scanning API");
    QODOV_HINST machine = nullptr;
    check(QoDov_Open(&machine, QD_MI__USB, nullptr), "open the reader");
    const int32_t font = QD_CF__E13B;
    check(QoDov_SetParamVect(machine, QD_PAR__MICR_FONT, &font, 1), "choose the font");
    check(QoDov_SetParam(machine, QD_PAR__MICR_ENABLED, 1), "switch the codeline on");
    check(QoDov_SetParam(machine, QD_PAR__IMAGE_ENABLED, 1), "switch images on");
    check(QoDov_SetParam(machine, QD_PAR__IMAGE_FORMAT, QD_IF__JPEG), "choose JPEG");
    for (const auto folder : {QD_PAR__CODELINE_PATH, QD_PAR__IMAGE_PATH})
        check(QoDov_SetParamStr(machine, folder, "."), "choose the folder");
    ready();
    uint32_t done = 0;
    const QODOV_ERROR result = QoDov_Run(machine, static_cast<uint32_t>(count), &done, nullptr);
    check(QoDov_Close(machine), "close the reader");
    check(QoDov_Deinit(), "end the Scanning API");
    check(result, "run the batch");

    // "doc_", the document's index in ten digits, and "_img_f.jpg", "_img_r.jpg" or "_cl_m.txt".
    std::map<int, Document> byIndex;
    for (const std::string& name : dov::test::FileNamesIn(".")) {
        int index = 0;
        char rest[16] = {};
        if (std::sscanf(name.c_str(), "doc_%d%15s", &index, rest) != 2)
            continue;
        Document& document = byIndex[index];
        if (rest == std::string("_img_f.jpg"))
            document.front = IdentifyFile(name);
        else if (rest == std::string("_img_r.jpg"))
            document.rear = IdentifyFile(name);
        else if (rest == std::string("_cl_m.txt"))
            document.codeline = dov::test::ReadText(name);
    }
    std::vector<Document> documents;
    documents.reserve(byIndex.size());
    for (const auto& [index, document] : byIndex)
        documents.push_back(document);
    return documents;
}

// A TWAIN acquisition by memory transfers through the stand-in source manager.
std::vector<Document> ThroughTwain(int /*count: the hopper's*/,
                                   const std::function<void()>& ready) {
    dov::test::TwainApplication app;
    dov::test::Require(app.Open());
    app.Choose(CAP_DUPLEXENABLED, 1);
    app.Choose(ICAP_XFERMECH, TWSX_MEMORY);
    app.Choose(ICAP_PIXELTYPE, TWPT_GRAY);
    app.Choose(ICAP_XRESOLUTION, 200);
    app.Choose(CCAP_ENABLE_MAGNETIC_CODELINE, CTW_MICR);
    ready();
    std::vector<Document> documents;
    int sides = 0;
    dov::test::Require(app.Enable());
    dov::test::TransferEach(app, TWSX_MEMORY, [&](const dov::test::ScannedSide& side) {
        if (sides++ % 2 == 0)
            documents.push_back({dov::sim::Identify(side.image), {}, side.codeline});
        else
            documents.back().rear = dov::sim::Identify(side.image);
    });
    dov::test::Require(app.Disable());
    dov::test::Require(app.Close());
    return documents;
}

const std::map<std::string, std::vector<Document> (*)(int, const std::function<void()>&)> kDoors = {
    {"DOV_AutoDocHandleEx", ThroughDeviceLibrary},
    {"QoDov_Run", ThroughScanningApi},
    {"TWAIN", ThroughTwain}};

// ---- one run, in a process of its own ----

struct Figures {
    int lost = 0;
    int doubled = 0;
    int mixed = 0;       // in a place not its own, or with another's side or codeline
    long idleKiB = 0;    // resident, with the reader open and set up
    long peakKiB = 0;    // the highest resident size of the run
    int threadsIdle = 0; // before the run, and at most during it
    int threadsMost = 0;
    int threadsAfter = 0; // once the reader is closed again
    int threadsBefore = 0;
    int filesBefore = 0;
    int filesMost = 0;
    int filesAfter = 0;
    long heapBeforeKiB = 0; // handed out by malloc, before the open and after the close
    long heapAfterKiB = 0;
};

Figures Judge(const std::vector<Document>& documents, int count) {
    Figures figures;
    std::map<int, int> seen;
    for (size_t place = 0; place < documents.size(); ++place) {
        const Document& document = documents[place];
        const int number = static_cast<int>(place) + 1;
        if (document.front)
            ++seen[document.front->number];
        const bool whole =
            document.front == PageIdentity{number, Side::Front} &&
            document.rear == PageIdentity{number, Side::Rear} &&
            document.codeline.find(dov::sim::SampleCodeline(number)) != std::string::npos;
        figures.mixed += whole ? 0 : 1;
    }
    for (int number = 1; number <= count; ++number) {
        const auto found = seen.find(number);
        if (found == seen.end())
            ++figures.lost;
        else
            figures.doubled += found->second - 1;
    }
    return figures;
}

int RunOnce(const std::string& door, int count) {
    namespace process = dov::test::process;
    const dov::test::ScratchFolder scratch;
    // The simulated reader's hopper and records are left out of the heap's figures.
    const long heapBeforeKiB = static_cast<long>(process::HeapInUse() / 1024);
    dov::sim::AttachOnly({}).loadSamples(count);

    const int threadsBefore = process::Threads();
    const int filesBefore = process::OpenFiles();
    std::atomic<bool> running{false};
    std::atomic<bool> stop{false};
    std::atomic<int> threadsMost{0};
    std::atomic<int> filesMost{0};
    long idleKiB = 0;
    int threadsIdle = 0;
    // The watcher's own thread is counted throughout, so it changes no difference.
    std::thread watcher([&] {
        while (!stop) {
            if (running) {
                threadsMost = std::max(threadsMost.load(), process::Threads());
                filesMost = std::max(filesMost.load(), process::OpenFiles());
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    std::vector<Document> documents;
    try {
        documents = kDoors.at(door)(count, [&] {
            idleKiB = process::ResidentKiB();
            threadsIdle = process::Threads();
            process::ForgetPeakResident();
            running = true;
        });
    } catch (const std::exception& error) {
        std::printf("%s: %s\n", door.c_str(), error.what());
    }
    running = false;
    stop = true;
    watcher.join();
    Figures figures = Judge(documents, count);
    const bool ended = !documents.empty();
    std::vector<Document>().swap(documents); // its memory too
    const bool clean = dov::sim::Breaches().empty();
    dov::sim::DetachAll();
    const long heapAfterKiB = static_cast<long>(process::HeapInUse() / 1024);

    figures.idleKiB = idleKiB;
    figures.peakKiB = process::PeakResidentKiB();
    figures.threadsBefore = threadsBefore;
    figures.threadsIdle = threadsIdle;
    figures.threadsMost = threadsMost;
    figures.threadsAfter = process::Threads();
    figures.filesBefore = filesBefore;
    figures.filesMost = filesMost;
    figures.filesAfter = process::OpenFiles();
    figures.heapBeforeKiB = heapBeforeKiB;
    figures.heapAfterKiB = heapAfterKiB;
    std::printf("figures %d %d %d %ld %ld %d %d %d %d %d %d %d %ld %ld %s\n", figures.lost,
                figures.doubled, figures.mixed, figures.idleKiB, figures.peakKiB,
                figures.threadsBefore, figures.threadsIdle, figures.threadsMost,
                figures.threadsAfter, figures.filesBefore, figures.filesMost, figures.filesAfter,
                figures.heapBeforeKiB, figures.heapAfterKiB, clean ? "clean" : "breaches");
    return ended ? 0 : 1;
}

std::optional<Figures> RunInProcess(const std::string& door, int count) {
    const dov::test::ProgramResult run =
        dov::test::RunProgram("load_bench", "\"" + door + "\" " + std::to_string(count));
    const size_t line = run.output.rfind("figures ");
    std::string breaches;
    Figures figures;
    if (line != std::string::npos) {
        std::istringstream in(run.output.substr(line + 8));
        if (in >> figures.lost >> figures.doubled >> figures.mixed >> figures.idleKiB >>
                figures.peakKiB >> figures.threadsBefore >> figures.threadsIdle >>
                figures.threadsMost >> figures.threadsAfter >> figures.filesBefore >>
                figures.filesMost >> figures.filesAfter >> figures.heapBeforeKiB >>
                figures.heapAfterKiB >> breaches &&
            run.succeeded && breaches == "clean")
            return figures;
    }
    std::printf("%s, %d cheques, failed:\n%s\n", door.c_str(), count, run.output.c_str());
    return std::nullopt;
}

// The peak of a run is the moment when the most documents are in flight at once, which a short
// batch may never reach; so a length may be run more than once, and its highest figures count.
std::optional<Figures> Highest(const std::string& door, int count, int rounds) {
    std::optional<Figures> highest;
    for (int round = 0; round < rounds; ++round) {
        const std::optional<Figures> run = RunInProcess(door, count);
        if (!run)
            return std::nullopt;
        if (!highest) {
            highest = run;
            continue;
        }
        const auto raise = [](auto& kept, auto figure) { kept = std::max(kept, figure); };
        raise(highest->lost, run->lost);
        raise(highest->doubled, run->doubled);
        raise(highest->mixed, run->mixed);
        raise(highest->peakKiB, run->peakKiB);
        raise(highest->threadsMost, run->threadsMost);
        raise(highest->filesMost, run->filesMost);
        raise(highest->threadsAfter, run->threadsAfter);
        raise(highest->filesAfter, run->filesAfter);
        raise(highest->heapAfterKiB, run->heapAfterKiB);
    }
    return highest;
}

double Ratio(long figure, long against) {
    return static_cast<double>(figure) / static_cast<double>(against);
}

} // namespace

void HoldPlaces(dov::test::Goals& goals, const std::string& batch, const Figures& figures) {
    goals.AtMost(batch + "lost", figures.lost, 0);
    goals.AtMost(batch + "doubled", figures.doubled, 0);
    goals.AtMost(batch + "mixed up", figures.mixed, 0);
}

// Where each cheque comes out, and nothing of memory, threads or descriptors, whose counts differ
// from one system to another: what the shipped form is held to under Wine.
int HoldPlacement() {
    constexpr int kCheques = 1000;
    const dov::test::ScratchFolder scratch;
    dov::test::Goals goals;
    for (const auto& [door, run] : kDoors) {
        const std::string batch = door + ", " + std::to_string(kCheques) + " cheques: ";
        const std::optional<Figures> figures = RunInProcess(door, kCheques);
        if (!figures) {
            goals.AtLeast(door + ": runs that ended", 0, 1);
            continue;
        }
        HoldPlaces(goals, batch, *figures);
    }
    return goals.exitCode();
}

int main(int argc, char* argv[]) {
    if (argc == 3)
        return RunOnce(argv[1], std::atoi(argv[2]));
    if (argc == 2 && std::string(argv[1]) == "--placement")
        return HoldPlacement();

    // The peak of 100 cheques depends on how far glibc's allocator has filled its per-thread
    // pools, which keep their highest level, so it is shown and held to nothing. The goal is the
    // growth with the length, 4,000 cheques against 1,000. The long batch runs once, for the time
    // that it takes: memory that grows with the batch shows in every run of it.
    constexpr int kShort = 100, kUsual = 1000, kLong = 4000;
    const dov::test::ScratchFolder scratch;
    dov::test::Goals goals;
    for (const auto& [door, run] : kDoors) {
        const std::optional<Figures> hundred = Highest(door, kShort, 3);
        const std::optional<Figures> thousand = Highest(door, kUsual, 3);
        const std::optional<Figures> longest = Highest(door, kLong, 1);
        if (!hundred || !thousand || !longest) {
            goals.AtLeast(door + ": runs that ended", 0, 1);
            continue;
        }
        const std::string usual = door + ", 1000 cheques: ";
        const std::string prefix = door + ", 4000 cheques: ";
        for (const auto& [batch, figures] : {std::pair{usual, *thousand}, {prefix, *longest}}) {
            HoldPlaces(goals, batch, figures);
            goals.AtMost(batch + "peak MiB above idle",
                         static_cast<double>(figures.peakKiB - figures.idleKiB) / 1024, 64);
            goals.AtMost(batch + "threads after the close, less before",
                         figures.threadsAfter - figures.threadsBefore, 0);
            goals.AtMost(batch + "descriptors after the close, less before",
                         figures.filesAfter - figures.filesBefore, 0);
        }
        goals.Show(usual + "peak / that of 100", Ratio(thousand->peakKiB, hundred->peakKiB));
        goals.AtMost(prefix + "peak / that of 1000", Ratio(longest->peakKiB, thousand->peakKiB),
                     1.05);
        // The smallest block that malloc hands out is 32 bytes, so a leak of anything at each
        // cheque shows as at least that much.
        goals.AtMost(prefix + "heap bytes kept a cheque",
                     1024.0 *
                         static_cast<double>((longest->heapAfterKiB - longest->heapBeforeKiB) -
                                             (thousand->heapAfterKiB - thousand->heapBeforeKiB)) /
                         (kLong - kUsual),
                     32);
        // A sample may catch one more file being written, or one more document's thread, at its
        // moment; one kept for each cheque would show as hundreds.
        goals.AtMost(prefix + "threads at most, less those of 1000",
                     longest->threadsMost - thousand->threadsMost, 1);
        goals.AtMost(prefix + "descriptors at most, less those of 1000",
                     longest->filesMost - thousand->filesMost, 1);
    }
    return goals.exitCode();
}
