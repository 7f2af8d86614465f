// fault_case: one case of the fault table, in a process of its own.
//
//     fault_case doors                 the doors, one to a line, each "enabled" or "waiting"
//     fault_case count DOOR            the USB transfers of one clean batch through DOOR
//     fault_case DOOR FAULT N          one case; FAULT is fail, unplug or garble at the N-th
//                                      transfer of the batch; disk, with files that cannot grow
//                                      beyond N bytes; fills, a disk that becomes full at the
//                                      N-th transfer; or a mishap of the N-th sheet: jam,
//                                      doublefeed (the reader stops), flagged (a double feed that
//                                      goes on), nopick, stall; or pocket, which is full once
//                                      the N-th sheet has landed
//
// A case scans one clean batch first, so that what the libraries load once is loaded, and takes
// what the process then holds as its baseline. It then scans a batch under the fault and checks
// that the door returned within its time-outs, that every document it reported as good has its own
// complete files, and that nothing was left behind; then that the reader opens and scans a batch
// correctly. It exits with 0 when all held, and otherwise names each thing that did not.
#include "doors.h"
#include "process.h"

#include "platform/paths.h"
#include "support/files.h"
#include "support/process.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <set>

namespace dov::faults {
namespace {

namespace fs = std::filesystem;
namespace process = dov::test::process;
using namespace std::chrono_literals;

// The longest wait of the libraries is 15 s, and a call may chain two of their waits.
constexpr auto kCallLimit = 40s;
// Memory that a batch may leave behind it: the allocator's own bookkeeping and what the simulated
// reader records, but not one image.
constexpr size_t kHeapSlack = 256 << 10;
constexpr uint8_t kLastFileKind = 8;
constexpr uint8_t kErased = 0xFF;

const std::vector<Door>& Doors() {
    static const std::vector<Door> doors = {
        {"AutoDocHandle", {.model = "DOV7206"}, ScanAutomatic},
        {"AutoDocHandle-older", {.model = "DOV7200"}, ScanOlderAutomatic},
        {"AutoDocHandleEx", {.model = "DOV7206"}, ScanChained},
        {"QoDov_Run", {.model = "DOV7206"}, ScanScanningApi},
        {"TWAIN", {.model = "DOV7206"}, ScanTwain},
        {"SingleDocHandle", {.model = "DOV7206"}, ScanSingleDocuments},
        {"SingleDocHandle-older", {.model = "DOV7200"}, ScanOlderSingleDocuments},
        {"SingleDocAcq", {.model = "DOV7206"}, ScanSingleAcquisitions},
        {"SingleDocAcq-older", {.model = "DOV7200"}, ScanOlderSingleAcquisitions},
    };
    return doors;
}

const Door& DoorNamed(const std::string& name) {
    for (const Door& door : Doors()) {
        if (door.name == name)
            return door;
    }
    throw std::invalid_argument("no door " + name);
}

enum class Fault {
    Fail,
    Unplug,
    Garble,
    FullDisk,
    DiskFills,
    Jam,
    DoubleFeedStops,
    DoubleFeedFlagged,
    NoPick,
    Stall,
    PocketFull,
};

Fault FaultNamed(const std::string& name) {
    static const std::map<std::string, Fault> faults = {
        {"fail", Fault::Fail},
        {"unplug", Fault::Unplug},
        {"garble", Fault::Garble},
        {"disk", Fault::FullDisk},
        {"fills", Fault::DiskFills},
        {"jam", Fault::Jam},
        {"doublefeed", Fault::DoubleFeedStops},
        {"flagged", Fault::DoubleFeedFlagged},
        {"nopick", Fault::NoPick},
        {"stall", Fault::Stall},
        {"pocket", Fault::PocketFull},
    };
    if (const auto found = faults.find(name); found != faults.end())
        return found->second;
    throw std::invalid_argument("no fault " + name);
}

// What goes wrong with a sheet, for the faults that are the paper's.
std::optional<sim::Mishap> MishapOf(Fault fault) {
    switch (fault) {
    case Fault::Jam: return sim::Mishap::Jam;
    case Fault::DoubleFeedStops:
    case Fault::DoubleFeedFlagged: return sim::Mishap::DoubleFeed;
    case Fault::NoPick: return sim::Mishap::NoPick;
    case Fault::Stall: return sim::Mishap::Stall;
    default: return std::nullopt;
    }
}

struct Held {
    int threads = process::Threads();
    int files = process::OpenFiles();
    size_t heap = HeapInUse();
};

class Case {
public:
    explicit Case(const Door& door) : door_(door), reader_(sim::AttachOnly(door.reader)) {}

    // Scans a fresh hopper of samples numbered from `first`, whose sheet at `position` (from 1)
    // meets the mishap.
    Batch scan(const std::string& folder, int first, std::optional<sim::Mishap> mishap = {},
               int position = 0, DoubleFeed doubleFeed = DoubleFeed::Stop) {
        reader_.emptyHopper();
        for (int i = 0; i < kBatchSize; ++i) {
            sim::Sheet sheet = sim::SampleSheet(first + i);
            if (mishap && i + 1 == position)
                sheet.mishap = *mishap;
            reader_.load(std::move(sheet));
        }
        fs::create_directory(folder);
        return door_.scan(folder, first, doubleFeed, clock_);
    }

    void warmUp() {
        const Batch batch = scan("warm", 1);
        expectClean(batch, 1, "the first clean batch");
        clock_ = {};
        reader_.forgetExchanges();
        baseline_.emplace();
    }

    void run(Fault fault, uint64_t n) {
        warmUp();
        Batch batch;
        const std::optional<sim::Mishap> mishap = MishapOf(fault);
        if (mishap || fault == Fault::PocketFull) {
            if (n < 1 || n > kBatchSize)
                throw std::invalid_argument("a batch has sheets 1 to " +
                                            std::to_string(kBatchSize));
            if (fault == Fault::PocketFull)
                reader_.emptyPockets(static_cast<int>(n));
            batch = scan("faulted", 11, mishap, static_cast<int>(n),
                         fault == Fault::DoubleFeedFlagged ? DoubleFeed::Flag : DoubleFeed::Stop);
            fault_ = "the mishap was met";
            // The operator empties the pockets, as a full one asks.
            reader_.emptyPockets(0);
        } else if (fault == Fault::FullDisk) {
            const FullDisk full(n);
            batch = scan("faulted", 11);
            fault_ = "no file could grow beyond " + std::to_string(n) + " bytes";
        } else if (fault == Fault::DiskFills) {
            batch = scanWhileTheDiskFills(n);
        } else {
            reader_.spoilTransfer(n, fault == Fault::Fail     ? sim::TransferFault::Fail
                                     : fault == Fault::Unplug ? sim::TransferFault::Unplug
                                                              : sim::TransferFault::Garble);
            batch = scan("faulted", 11);
            if (reader_.spoilPending())
                fault_ = "the fault was not reached";
            reader_.cancelSpoil();
        }
        outcome_ = batch.outcome;
        const int fed = kBatchSize - reader_.sheetsInHopper();
        expectInTime("under the fault");
        if (fault != Fault::Garble) {
            expectOwnFiles(batch, 11, "under the fault");
            if (batch.succeeded && static_cast<int>(batch.good.size()) != fed)
                fail("under the fault it reported success for " +
                     std::to_string(batch.good.size()) + " of the " + std::to_string(fed) +
                     " documents fed");
        }
        expectNothingLeft("under the fault", false);
        if (const std::string breaches = sim::TakeBreaches(); !breaches.empty())
            fail("under the fault the host broke the protocol: " + breaches);

        if (fault == Fault::Unplug)
            reader_.plugIn();
        const Batch again = scan("again", 21);
        expectClean(again, 21, "the batch after the fault");
        reader_.forgetExchanges();
        expectNothingLeft("after the batch that followed the fault", true);
        expectFirmwareKept();
    }

    // A reader's flash holds no erased byte until a download has begun: the host must not have
    // walked it into its loader. Looking allocates each memory, so this comes after the heap.
    void expectFirmwareKept() {
        for (uint8_t kind = 0; kind <= kLastFileKind; ++kind) {
            if (reader_.flash(kind).back() == kErased)
                fail("the reader's loader was entered and erased its memory of file kind ",
                     std::to_string(kind));
        }
    }

    // The disk becomes full at the first command from the n-th transfer on.
    Batch scanWhileTheDiskFills(uint64_t n) {
        std::optional<FullDisk> full;
        const uint64_t from = reader_.transfers() + n;
        const sim::Reader reader = reader_;
        reader_.setTap([&full, from, reader](const sim::Exchange&, sim::Bytes&) {
            if (!full && reader.transfers() >= from)
                full.emplace(0);
        });
        Batch batch = scan("faulted", 11);
        reader_.setTap({});
        if (!full)
            fault_ = "the disk did not fill";
        return batch;
    }

    int count() {
        warmUp();
        const uint64_t before = reader_.transfers();
        expectClean(scan("counted", 11), 11, "the counted batch");
        std::printf("%llu\n", static_cast<unsigned long long>(reader_.transfers() - before));
        return report();
    }

    int report() const {
        for (const std::string& failure : failures_)
            std::printf("FAILED: %s\n", failure.c_str());
        std::printf("%s; %s; longest call %lld ms (%s); %+lld KiB held after the batches\n",
                    outcome_.c_str(), fault_.c_str(),
                    static_cast<long long>(clock_.longest().count()), clock_.longestCall().c_str(),
                    static_cast<long long>(heapGrowth_) / 1024);
        return failures_.empty() ? 0 : 1;
    }

private:
    template <class... Parts>
    void fail(const Parts&... parts) {
        std::string& text = failures_.emplace_back();
        ((text += parts), ...);
    }

    void expectInTime(const std::string& when) {
        if (clock_.longest() > kCallLimit)
            fail(when + ", " + clock_.longestCall() + " took " +
                 std::to_string(clock_.longest().count()) + " ms");
    }

    void expectClean(const Batch& batch, int first, const std::string& when) {
        expectInTime(when);
        if (!batch.succeeded || batch.good.size() != kBatchSize)
            fail(when + " reported " + std::to_string(batch.good.size()) +
                 " documents: " + batch.outcome);
        expectOwnFiles(batch, first, when);
        if (const std::string breaches = sim::TakeBreaches(); !breaches.empty())
            fail(when + " broke the protocol: " + breaches);
    }

    // Each good document is reported once, in the order fed, and its files are whole and its own.
    // A door may fail one document and go on with the next.
    void expectOwnFiles(const Batch& batch, int first, const std::string& when) {
        if (!batch.broken.empty())
            fail(when + ": " + batch.broken);
        int last = first - 1;
        for (const Document& document : batch.good) {
            const std::string which = when + ", document " + std::to_string(document.number);
            if (document.number <= last || document.number >= first + kBatchSize)
                fail(which + " came after document " + std::to_string(last));
            last = document.number;
            std::set<Holds> kinds;
            for (const File& file : document.files) {
                kinds.insert(file.holds);
                if (const std::string wrong = WrongIn(file, document.number); !wrong.empty())
                    fail(which, ": ", platform::NarrowFromPath(file.path), " ", wrong);
            }
            for (const std::string& codeline : document.codelines) {
                if (codeline != sim::SampleCodeline(document.number))
                    fail(which, " has the codeline \"", codeline, "\"");
            }
            const bool hasCodeline = !document.codelines.empty() ||
                                     kinds.contains(Holds::Codeline) ||
                                     kinds.contains(Holds::CodelineLine);
            if (!kinds.contains(Holds::Front) || !kinds.contains(Holds::Rear) || !hasCodeline)
                fail(which + " lacks a side or its codeline");
        }
    }

    static std::string WrongIn(const File& file, int cheque) {
        try {
            switch (file.holds) {
            case Holds::Codeline:
                return test::ReadText(file.path) == "E" + sim::SampleCodeline(cheque)
                           ? ""
                           : "holds another codeline";
            case Holds::CodelineLine:
                return test::ReadText(file.path) == sim::SampleCodeline(cheque) + "\r\n"
                           ? ""
                           : "holds another codeline";
            default:
                const auto side = file.holds == Holds::Front ? sim::Side::Front : sim::Side::Rear;
                return sim::Identify(sim::ReadBmp(file.path)) == sim::PageIdentity{cheque, side}
                           ? ""
                           : "shows another page";
            }
        } catch (const std::exception& failure) {
            return std::string("cannot be read: ") + failure.what();
        }
    }

    void expectNothingLeft(const std::string& when, bool heapToo) {
        const Held now;
        heapGrowth_ = static_cast<long long>(now.heap) - static_cast<long long>(baseline_->heap);
        if (now.threads != baseline_->threads)
            fail(when + ", " + std::to_string(now.threads - baseline_->threads) +
                 " more threads run");
        if (now.files != baseline_->files)
            fail(when + ", " + std::to_string(now.files - baseline_->files) +
                 " more files are open");
        if (reader_.openHandles() != 0)
            fail(when + ", the reader is still open");
        if (heapToo && heapGrowth_ > static_cast<long long>(kHeapSlack))
            fail(when + ", " + std::to_string((now.heap - baseline_->heap) >> 10) +
                 " KiB more memory is held");
    }

    const Door& door_;
    sim::Reader reader_;
    CallClock clock_;
    std::optional<Held> baseline_;
    std::vector<std::string> failures_;
    std::string outcome_ = "clean";
    std::string fault_ = "the fault was reached";
    long long heapGrowth_ = 0;
};

// A failed case's files are what tell its cause, and its scratch folder goes with the process, so
// they are copied where FAULT_CASE_KEEP names, if it does.
void KeepFiles(const std::filesystem::path& scratch, const std::vector<std::string>& arguments) {
    const char* keep = std::getenv("FAULT_CASE_KEEP");
    if (keep == nullptr || *keep == '\0')
        return;
    const auto into =
        std::filesystem::path(keep) / (arguments[0] + "-" + arguments[1] + "-" + arguments[2]);
    std::error_code failed;
    std::filesystem::create_directories(into, failed);
    std::filesystem::copy(scratch, into, std::filesystem::copy_options::recursive, failed);
    if (failed)
        std::printf("its files could not be kept in %s: %s\n", into.string().c_str(),
                    failed.message().c_str());
    else
        std::printf("its files are kept in %s\n", into.string().c_str());
}

int Main(const std::vector<std::string>& arguments) {
    if (arguments.size() == 1 && arguments[0] == "doors") {
        for (const Door& door : Doors())
            std::printf("%s %s\n", door.name.c_str(), door.enabled ? "enabled" : "waiting");
        return 0;
    }
    const test::ScratchFolder scratch;
    if (arguments.size() == 2 && arguments[0] == "count")
        return Case(DoorNamed(arguments[1])).count();
    if (arguments.size() == 3) {
        Case faulted(DoorNamed(arguments[0]));
        faulted.run(FaultNamed(arguments[1]), std::stoull(arguments[2]));
        const int result = faulted.report();
        if (result != 0)
            KeepFiles(scratch.path(), arguments);
        return result;
    }
    std::fputs("usage: fault_case doors | count DOOR | DOOR FAULT N, where FAULT is one of fail,\n"
               "unplug, garble, disk, fills, jam, doublefeed, flagged, nopick, stall, pocket\n",
               stderr);
    return 2;
}

} // namespace

void CallClock::record(const char* name, std::chrono::steady_clock::duration took) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(took);
    if (ms > longest_) {
        longest_ = ms;
        longestCall_ = name;
    }
}

} // namespace dov::faults

int main(int argc, char** argv) {
    try {
        return dov::faults::Main({argv + 1, argv + argc});
    } catch (const std::exception& failure) {
        std::printf("FAILED: %s\n", failure.what());
        return 1;
    }
}
