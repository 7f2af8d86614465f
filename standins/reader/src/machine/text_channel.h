// The "@" commands of both generations: the buzzer and the user configuration.
#pragma once

#include "machine/command.h"
#include "machine/hardware.h"
#include "machine/record.h"

namespace dov::sim {

class TextChannel {
public:
    TextChannel(const Config& config, const Hardware& hardware, Routes& routes);

    std::vector<int> beeps() const { return beeps_.entries(); }

private:
    void AddNewerRoutes(Routes& routes);
    void AddOlderRoutes(Routes& routes);
    void Obey(const std::string& text);
    Bytes TakeAnswer();

    std::string userConfig_;
    std::string answer_;
    bool serviceMode_ = false; // the older generation's text mode, which a download also enters
    Record<int> beeps_;
};

} // namespace dov::sim
