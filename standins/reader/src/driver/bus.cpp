#include "driver/bus.h"

#include "platform/paths.h"

#include <charconv>
#include <cstdlib>

namespace dov::sim {
namespace {

struct Bus {
    std::mutex mutex;
    bool steered = false; // the environment has had its say, or a test has
    std::vector<std::shared_ptr<Device>> devices;
    const std::shared_ptr<BreachLog> breaches = std::make_shared<BreachLog>();
};

Bus& TheBus() {
    static Bus bus;
    return bus;
}

std::string Variable(const char* name, const char* fallback) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? value : fallback;
}

std::optional<int> AsCount(const std::string& text) {
    int count = 0;
    const char* end = text.data() + text.size();
    const auto parsed = std::from_chars(text.data(), end, count);
    return parsed.ec == std::errc() && parsed.ptr == end && count >= 0 ? std::optional(count)
                                                                       : std::nullopt;
}

std::shared_ptr<Device> DeviceFromEnvironment(const std::shared_ptr<BreachLog>& breaches) {
    constexpr int kDefaultRate = 200;
    Config config;
    config.model = Variable("DOV_SIM_READER", "DOV7206");
    config.rate = AsCount(Variable("DOV_SIM_RATE", "")).value_or(kDefaultRate);
    auto device = std::make_shared<Device>(config, breaches);

    Hopper& hopper = device->machine.path.hopper();
    const std::string paper = Variable("DOV_SIM_HOPPER", "10");
    if (const auto count = AsCount(paper))
        hopper.LoadSamples(*count, 1, Format::Cheque);
    else if (hopper.LoadFolder(platform::PathFromNarrow(paper)) == 0)
        std::fprintf(stderr, "dov_simdrv: no NAME.front.bmp in %s\n", paper.c_str());
    return device;
}

} // namespace

std::vector<std::shared_ptr<Device>> AttachedDevices() {
    Bus& bus = TheBus();
    const std::lock_guard lock(bus.mutex);
    if (!std::exchange(bus.steered, true))
        bus.devices.push_back(DeviceFromEnvironment(bus.breaches));
    return bus.devices;
}

Reader Attach(const Config& config) {
    Bus& bus = TheBus();
    const std::lock_guard lock(bus.mutex);
    bus.steered = true;
    return Reader(bus.devices.emplace_back(std::make_shared<Device>(config, bus.breaches)));
}

void DetachAll() {
    Bus& bus = TheBus();
    const std::lock_guard lock(bus.mutex);
    bus.steered = true;
    for (const auto& device : bus.devices)
        Reader(device).unplug();
    bus.devices.clear();
    bus.breaches->Take();
}

Reader AttachOnly(const Config& config) {
    DetachAll();
    return Attach(config);
}

std::string Breaches() {
    return TheBus().breaches->lines();
}

std::string TakeBreaches() {
    return TheBus().breaches->Take();
}

} // namespace dov::sim
