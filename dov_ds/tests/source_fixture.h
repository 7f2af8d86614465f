#pragma once

#include <dov_sim.h>
#include <gmock/gmock.h>

#include <chrono>
#include <thread>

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

} // namespace dov::test
