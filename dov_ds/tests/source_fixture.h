#pragma once

#include <dov_sim.h>
#include <gmock/gmock.h>

#include <chrono>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "application/operator.h"
#include "application/transfers.h"
#include "support/files.h"

namespace dov::test {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// Fails a test that breaks the reader's protocol or leaves a reader open.
class ReaderTest : public testing::Test {
protected:
    explicit ReaderTest(const sim::Config& config = {}) : reader(sim::AttachOnly(config)) {}

    ~ReaderTest() override {
        EXPECT_EQ(sim::Breaches(), "");
        EXPECT_EQ(reader.openHandles(), 0);
    }

    sim::Reader reader;
};

// The source, open, with a reader whose hopper is empty.
class OpenSource : public ReaderTest {
protected:
    explicit OpenSource(const sim::Config& config = {}) : ReaderTest(config) {
        Require(app.Open());
    }

    Outcome TransferNatively() {
        TW_HANDLE handle = nullptr;
        const Outcome outcome = app.Call(DG_IMAGE, DAT_IMAGENATIVEXFER, MSG_GET, &handle);
        EXPECT_EQ(handle != nullptr, outcome == kTransferDone);
        platform::FreeGlobal(handle);
        return outcome;
    }

    TwainApplication app;
};

// Hands each of the source's messages to `answer`, which may answer with any triplet and must not
// throw. Where the source manager takes a callback (DAT_CALLBACK), it calls `answer` from within
// the source's own call; Wine's queues the messages, and AnswerWaiting hands them over.
class Answering {
public:
    Answering(TwainApplication& app, std::function<void(TW_UINT16)> answer)
        : app_(app), answer_(std::move(answer)) {
        current = this;
        TW_CALLBACK callback{.CallBackProc = reinterpret_cast<void*>(&Callback)};
        calledBack_ =
            app.Call(DG_CONTROL, DAT_CALLBACK, MSG_REGISTER_CALLBACK, &callback) == kSuccess;
    }
    Answering(const Answering&) = delete;
    Answering& operator=(const Answering&) = delete;
    ~Answering() { current = nullptr; }

    [[nodiscard]] bool calledBack() const { return calledBack_; }

    void AnswerWaiting() {
        if (!calledBack_) {
            for (const TW_UINT16 message : app_.Messages())
                answer_(message);
        }
    }

private:
    static TW_UINT16 TW_CALL Callback(TW_IDENTITY* /*origin*/, TW_IDENTITY* /*destination*/,
                                      TW_UINT32 /*dg*/, TW_UINT16 dat, TW_UINT16 msg,
                                      TW_MEMREF /*data*/) {
        if (current != nullptr && dat == DAT_NULL)
            current->answer_(msg);
        return TWRC_SUCCESS;
    }

    // TWAIN gives a callback only 32 bits of context.
    static inline Answering* current = nullptr;
    TwainApplication& app_;
    std::function<void(TW_UINT16)> answer_;
    bool calledBack_ = false;
};

// For what a worker does in its own time. The limit is far beyond any machine's need.
template <class Condition>
[[nodiscard]] bool Eventually(Condition condition) {
    using namespace std::chrono_literals;
    const auto limit = std::chrono::steady_clock::now() + 120s;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > limit)
            return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

// Each triplet that the source's log shows, in the order in which they began, as "DAT MSG", the
// condition code of a failure, and the state after it. A triplet that the source sends is written
// within the one that it answers.
inline std::vector<std::string> TripletsInLog(const std::string& log = "dov_ds.log") {
    std::vector<std::string> triplets;
    std::vector<size_t> unanswered;
    std::istringstream lines(ReadText(log));
    for (std::string line, word; std::getline(lines, line);) {
        std::istringstream words(line);
        while (words >> word) {
            if (word == "DAT:" && words >> word) {
                unanswered.push_back(triplets.size());
                triplets.push_back(word);
            } else if (unanswered.empty()) {
                continue;
            } else if ((word == "MSG:" && words >> word) || word.starts_with("TWCC_")) {
                triplets[unanswered.back()] += " " + word;
            } else if (word == "STAT:" && words >> word) {
                triplets[unanswered.back()] += " " + word;
                unanswered.pop_back();
            }
        }
    }
    return triplets;
}

} // namespace dov::test
