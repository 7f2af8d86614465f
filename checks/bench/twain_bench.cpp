// Does the TWAIN source keep up with the reader?
#include <dov_sim.h>

#include <chrono>

#include "application/transfers.h"
#include "support/files.h"
#include "support/goals.h"

int main() {
    using namespace dov;
    using Clock = std::chrono::steady_clock;
    constexpr int kCheques = 100;
    constexpr int kPerMinute = 200;

    const test::ScratchFolder folder;
    sim::AttachOnly({.rate = kPerMinute}).loadSamples(kCheques);
    test::TwainApplication app;
    test::Require(app.Open());
    app.Choose(CAP_DUPLEXENABLED, 1);
    app.Choose(ICAP_XFERMECH, TWSX_MEMORY);
    app.Choose(CCAP_ENABLE_MAGNETIC_CODELINE, CTW_MICR);

    int sides = 0;
    int rightSides = 0;
    // The clock starts before the source is enabled, so its start-up counts against the rate.
    const Clock::time_point start = Clock::now();
    test::Require(app.Enable());
    test::TransferEach(app, TWSX_MEMORY, [&](const test::ScannedSide& side) {
        // Sides are due front first, with cheques numbered from 1: side 0 is cheque 1's front,
        // side 1 its rear, side 2 cheque 2's front. A side lost or delivered twice puts those
        // after it out of place too.
        const sim::PageIdentity due{1 + sides / 2,
                                    sides % 2 == 0 ? sim::Side::Front : sim::Side::Rear};
        rightSides += sim::Identify(side.image) == due;
        ++sides;
    });
    const std::chrono::duration<double, std::ratio<60>> minutes = Clock::now() - start;

    test::Goals goals;
    goals.AtLeast("TWAIN: sides delivered in their place, of 200", rightSides, 2 * kCheques);
    // At 0.95, the 100 cheques may take at most about 0.526 minutes, or 31.6 seconds, against the
    // reader's 30.
    goals.AtLeast("TWAIN: duplex memory transfer / the reader's rate",
                  kCheques / minutes.count() / kPerMinute, 0.95);
    return goals.exitCode();
}
