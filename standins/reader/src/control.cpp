// The test's handle on a reader.
#include "driver/device.h"
#include "machine/codeline.h"
#include "sensor/calibration.h"

namespace dov::sim {
namespace {

// The reader as it is now, for the length of one expression.
class Locked {
public:
    // Takes the mutex before anything else is touched. A temporary lives to the end of its full
    // expression, so in `return Locked(device_)->...` the returned value is built before the mutex
    // is released.
    explicit Locked(const std::shared_ptr<Device>& device)
        : lock_(device->mutex), device_(*device) {
        // Brings the paper path up to date under the lock, so that whatever is read or changed
        // next meets the present state and not that of the last call.
        device_.machine.path.Advance();
    }
    Device* operator->() const { return &device_; }

private:
    // The mutex is not recursive: a method that holds a `Locked` must not call another that makes
    // one, nor make a second in the same expression, or it waits for itself.
    std::lock_guard<std::mutex> lock_;
    Device& device_;
};

} // namespace

void Reader::loadSamples(int count, int firstNumber, Format format) const {
    Locked(device_)->machine.path.hopper().LoadSamples(count, firstNumber, format);
}

void Reader::load(Sheet sheet) const {
    Locked(device_)->machine.path.hopper().Load(std::move(sheet));
}

void Reader::load(Sheet sheet, Mishap mishap) const {
    sheet.mishap = mishap;
    // Holds no lock here; the other overload takes it.
    load(std::move(sheet));
}

void Reader::emptyHopper() const {
    Locked(device_)->machine.path.hopper().Clear();
}

int Reader::sheetsInHopper() const {
    return Locked(device_)->machine.path.hopper().sheets();
}

void Reader::fillPocket(int pocket) const {
    Locked(device_)->machine.path.pockets().Fill(pocket);
}

void Reader::emptyPocket(int pocket) const {
    Locked(device_)->machine.path.pockets().Empty(pocket);
}

void Reader::emptyPockets(int capacity) const {
    Locked(device_)->machine.path.pockets().EmptyAll(capacity);
}

std::vector<Pocketed> Reader::pocketed() const {
    // A copy made under the lock, so sheets pocketed later do not show in it.
    return Locked(device_)->machine.path.pockets().record();
}

int Reader::documentsHeld() const {
    return static_cast<int>(Locked(device_)->machine.path.documents().size());
}

void Reader::holdCodelines(bool hold) const {
    Locked(device_)->machine.path.HoldCodelines(hold);
}

void Reader::swipeBadge(const std::array<std::string, 3>& tracks, bool readable) const {
    // Named, because the next line needs the reader twice under one lock.
    const Locked reader(device_);
    reader->machine.badge.Swipe(tracks, readable, reader->machine.hardware.older());
}

Bytes Reader::serialLine() const {
    return Locked(device_)->machine.serial.line();
}

void Reader::serialArrive(const Bytes& bytes) const {
    Locked(device_)->machine.serial.Arrive(bytes);
}

Bytes Reader::registerBytes(uint8_t number, uint8_t ext) const {
    try {
        // Served like a read command, so the bytes are formed as for a host. If it throws,
        // unwinding has already released the lock when the handler runs, and the caller gets empty
        // bytes.
        return Locked(device_)->machine.Serve(
            {.cmd = static_cast<uint8_t>(Cmd::ReadRegister), .arg = number, .ext = ext});
    } catch (const Breach&) {
        return {};
    }
}

void Reader::setRegisterBytes(uint8_t number, const Bytes& bytes) const {
    // Writes to the settings directly, without passing a command through `Serve`.
    Locked(device_)->machine.settings.Overwrite(static_cast<Register>(number), bytes);
}

Bytes Reader::calibrationTable(uint8_t id) const {
    return CalibrationTable(Locked(device_)->machine.hardware, id);
}

Bytes Reader::inkjetFont(int printer) const {
    return Locked(device_)->machine.downloads.font(printer);
}

std::vector<std::string> Reader::tableBlocks() const {
    return Locked(device_)->machine.downloads.tableBlocks();
}

std::vector<int> Reader::beeps() const {
    return Locked(device_)->machine.text.beeps();
}

Bytes Reader::magneticSamples(int sheetNumber) const {
    // Needs neither lock nor device: the signal follows from the sample number alone, so it is the
    // same on every reader and ignores a changed `magnetic` on a loaded sheet.
    return MagneticSignal(SampleSheet(sheetNumber).magnetic);
}

void Reader::setDebugData(Bytes data) const {
    // The former data moves into the parameter and is freed only after the lock is gone.
    Locked(device_)->machine.debugData.swap(data);
}

Bytes Reader::flash(uint8_t fileKind) const {
    return Locked(device_)->machine.loader.memory(fileKind);
}

LoaderMode Reader::loaderMode() const {
    return Locked(device_)->machine.loader.mode();
}

int Reader::firmwareRestarts() const {
    return Locked(device_)->machine.loader.restarts();
}

Bytes Reader::moduleMemory() const {
    return Locked(device_)->machine.module.memory();
}

std::vector<std::string> Reader::moduleCommands() const {
    return Locked(device_)->machine.module.commands();
}

bool Reader::moduleImageComplete() const {
    return Locked(device_)->machine.module.imageComplete();
}

int Reader::moduleRestarts() const {
    return Locked(device_)->machine.module.restarts();
}

std::vector<Exchange> Reader::exchanges() const {
    return Locked(device_)->exchanges.entries();
}

std::vector<Exchange> Reader::exchanges(uint8_t cmd, std::optional<uint8_t> arg) const {
    // Copies the record under the lock and filters the copy without it. An `arg` of 0 is a filter
    // like any other; only an absent one lets every `arg` through.
    auto all = exchanges();
    std::erase_if(all, [&](const Exchange& e) { return e.cmd != cmd || (arg && e.arg != *arg); });
    return all;
}

void Reader::forgetExchanges() const {
    Locked(device_)->exchanges.Clear();
}

void Reader::setTap(Tap tap) const {
    // The former tap ends up in the parameter and is destroyed after the lock is released, so a
    // captured object whose destructor uses this reader does not block on it.
    Locked(device_)->tap.swap(tap);
}

uint64_t Reader::transfers() const {
    return Locked(device_)->transfers;
}

int Reader::aborts() const {
    return Locked(device_)->aborts;
}

void Reader::spoilTransfer(uint64_t n, TransferFault fault, uint64_t count) const {
    const Locked device(device_);
    // Turns the relative n into an absolute count: after 10 transfers, n = 1 means the 11th. One
    // lock covers the reading of the counter and the storing of the plan, so no transfer that
    // takes the lock can slip between. A plan still pending is replaced.
    device->spoil = {device->transfers + n, count, fault};
}

bool Reader::spoilPending() const {
    return Locked(device_)->spoil.has_value();
}

void Reader::cancelSpoil() const {
    Locked(device_)->CancelSpoil();
}

void Reader::unplug() const {
    Locked(device_)->Unplug();
}

void Reader::plugIn() const {
    Locked(device_)->PlugIn();
}

void Reader::restart() const {
    Locked(device_)->Restart();
}

void Reader::setBusy(bool busy) const {
    const Locked device(device_);
    device->busy = busy;
}

int Reader::openHandles() const {
    // True for the moment of the lock; another thread may change the count right after.
    return Locked(device_)->openHandles;
}

} // namespace dov::sim
