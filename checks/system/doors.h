// The doors through which a program scans a batch, each taken from its open to its close.
#pragma once

#include "dov_sim.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace dov::faults {

// What a file that a door wrote for a document must hold.
enum class Holds {
    Front,        // the document's front, upright, as a BMP file
    Rear,         // its rear
    Codeline,     // "E" and its magnetic codeline, as the device library writes it
    CodelineLine, // its magnetic codeline and CR LF, as the Scanning API writes it
};

struct File {
    std::filesystem::path path;
    Holds holds = Holds::Front;
};

// A document that the door reported as good. Its number is that of its files, or its index.
struct Document {
    int number = 0;
    std::vector<File> files;
    std::vector<std::string> codelines; // as the door reported them, without a font letter
};

struct Batch {
    bool succeeded = false; // the door reported the whole batch as done
    std::string outcome;    // what it gave, for the report
    std::vector<Document> good;
    std::string broken; // what the door saw go against its library's own contract
};

// Times each call into a library, to catch one that outlasts its own time-outs.
class CallClock {
public:
    template <class Call>
    auto operator()(const char* name, Call&& call) {
        const auto start = std::chrono::steady_clock::now();
        struct Stop {
            CallClock& clock;
            const char* name;
            std::chrono::steady_clock::time_point start;
            ~Stop() { clock.record(name, std::chrono::steady_clock::now() - start); }
        } stop{*this, name, start};
        return call();
    }

    void record(const char* name, std::chrono::steady_clock::duration took);
    [[nodiscard]] std::chrono::milliseconds longest() const { return longest_; }
    [[nodiscard]] const std::string& longestCall() const { return longestCall_; }

private:
    std::chrono::milliseconds longest_{0};
    std::string longestCall_;
};

// What a door asks the reader to do at a double feed, where the door lets its caller choose.
enum class DoubleFeed {
    Stop, // the reader stops, and the document fails
    Flag, // the document goes on, and is reported as already done
};

// Opens a reader, scans three documents numbered from `first` into `folder`, which exists, and
// closes the reader again, whatever fails on the way.
using Scan = std::function<Batch(const std::filesystem::path& folder, int first,
                                 DoubleFeed doubleFeed, CallClock& clock)>;

struct Door {
    std::string name;
    sim::Config reader;
    Scan scan;
    bool enabled = true;   // false while the door is not built yet
    bool transfers = true; // whether its transfers are spoilt in turn too, or only its paper
};

inline constexpr int kBatchSize = 3;

Batch ScanAutomatic(const std::filesystem::path& folder, int first, DoubleFeed doubleFeed,
                    CallClock& clock);
Batch ScanOlderAutomatic(const std::filesystem::path& folder, int first, DoubleFeed doubleFeed,
                         CallClock& clock);
Batch ScanChained(const std::filesystem::path& folder, int first, DoubleFeed doubleFeed,
                  CallClock& clock);
Batch ScanScanningApi(const std::filesystem::path& folder, int first, DoubleFeed doubleFeed,
                      CallClock& clock);
Batch ScanTwain(const std::filesystem::path& folder, int first, DoubleFeed doubleFeed,
                CallClock& clock);
// For each document DOV_SingleDocHandle, DOV_ReceiveCodeline, DOV_ReceiveImage, DOV_DocFree.
Batch ScanSingleDocuments(const std::filesystem::path& folder, int first, DoubleFeed doubleFeed,
                          CallClock& clock);
Batch ScanOlderSingleDocuments(const std::filesystem::path& folder, int first,
                               DoubleFeed doubleFeed, CallClock& clock);
Batch ScanOlderSingleAcquisitions(const std::filesystem::path& folder, int first,
                                  DoubleFeed doubleFeed, CallClock& clock);
// DOV_SingleDocAcq for each document.
Batch ScanSingleAcquisitions(const std::filesystem::path& folder, int first, DoubleFeed doubleFeed,
                             CallClock& clock);

} // namespace dov::faults
