/*
 * Puts the reader together from its units and leads commands through one shared table of routes.
 * The units and the functions called in the constructor fill that table; afterwards serving a
 * command means bringing the paper path up to date, letting the loader see the command and calling
 * its route.
 */
#include "machine/machine.h"

#include "machine/codeline.h"

namespace dov::sim {
namespace {

constexpr uint8_t kHardwareRegister = 0x10;
constexpr uint8_t kExtraConfigRegister = 0x60;
constexpr size_t kExtraConfigSize = 64;
constexpr uint8_t kDebugPage = 0xE0;

void AddIdentityRoutes(Machine& machine) {
    machine.routes.OnRequest(Cmd::ReadRegister, kHardwareRegister,
                             [&](const Command&) { return machine.hardware.bytes(); });
    machine.routes.OnRequest(Cmd::ReadData, kDebugPage,
                             [&](const Command&) { return machine.debugData; });
    // The older generation reports level 0, so it does not get this register here.
    if (machine.hardware.level() >= 130) {
        machine.routes.OnRequest(Cmd::ReadRegister, kExtraConfigRegister, [&](const Command&) {
            Bytes block(kExtraConfigSize);
            block[0] = machine.hardware.isA4() ? 1 : 0;
            return block;
        });
    }
}

void AddResetRoutes(Machine& machine) {
    // Gives several control types the same reset. Each route keeps its own copy of the function,
    // since `reset` may be gone once this call returns.
    const auto on = [&](std::initializer_list<uint8_t> types, const std::function<void()>& reset) {
        for (const uint8_t type : types)
            machine.routes.OnOrder(Cmd::Control, type, [reset](const Command&) { reset(); });
    };
    on({16, 17}, [&] { machine.path.ForgetDocuments(); });
    on({32}, [&] { machine.path.ClearErrors(); });
    on({48}, [&] { machine.badge.Clear(); });
    on({64, 65}, [&] { machine.path.Eject(); });
    on({112, 113}, [] {}); // the sorter's gates keep no state between documents
}

} // namespace

// Members are built in the order of their declaration, so `routes` exists before the units that
// add to it. The loader is built before `module`, so it gets a function that fetches the module's
// memory later and must not call it while being built.
Machine::Machine(const Config& config)
    : hardware(config), settings(hardware, routes), text(config, hardware, routes),
      downloads(hardware, routes), path(config, hardware, settings, routes), badge(routes),
      debugData(ToBytes(config.model + " simulated reader")),
      loader(hardware, [this]() -> Bytes& { return module.memory(); }), module(config) {
    AddIdentityRoutes(*this);
    AddResetRoutes(*this);
    AddStatusRoutes(*this);
    AddSerialRoutes(*this);
    AddCodelineRoutes(hardware, path, routes);
    AddImageRoutes(*this);
    if (hardware.older()) {
        AddOlderImageRoutes(*this);
        AddOlderStripRoutes(*this);
    }
    // These pass on what is not theirs, so they come after the routes that they replace.
    loader.AddRoutes(routes);
    module.AddRoutes(routes, loader);
}

Bytes Machine::Serve(const Command& command) {
    path.Advance();
    // Comes before the route, so a command that breaks the way into a download does so even if its
    // route throws.
    loader.Observe(command);
    return routes.Serve(command);
}

// The text channel, the downloads and the recognition module get no call here, and the loader
// keeps its memories.
void Machine::PowerOn() {
    path.ForgetDocuments();
    settings.PowerOn();
    badge.Clear();
    loader.PowerOn();
    serial.Reset();
}

} // namespace dov::sim
