// The recognition module's own loader, reached through the older text page with "@OCRX!"
// commands: status, version and type, sector erase, memory read and write, configuration and
// restart. Its flash memory is its own, apart from the reader's.
#pragma once

#include "machine/command.h"
#include "machine/loader.h"
#include "machine/record.h"

namespace dov::sim {

class RecognitionModule {
public:
    static constexpr size_t kMemorySize = 4 << 20;

    explicit RecognitionModule(const Config& config);

    // Passes the other text commands, and the rest of the reader status, on to the routes that
    // these replace.
    void AddRoutes(Routes& routes, const Loader& loader);

    const Bytes& memory() const { return Memory(); }
    // For the reader's loader, on the readers that pass the module's firmware on as blocks.
    Bytes& memory() { return Memory(); }
    std::vector<std::string> commands() const { return commands_.entries(); }
    // Whether its memory holds the marker behind which its loader starts the application.
    bool imageComplete() const;
    int restarts() const { return restarts_; }

private:
    std::string Obey(std::string_view text);
    std::string Answer(std::string_view text);
    std::string Erase(std::string_view digits);
    std::string Read(std::string_view arguments);
    std::string Write(std::string_view arguments);
    // The factory image is drawn when it is first needed: most readers never have it read.
    Bytes& Memory() const;

    std::string version_;
    uint8_t status_;
    uint8_t type_;
    mutable Bytes memory_;
    std::string answer_;
    bool answerWaiting_ = false;
    uint8_t answers_ = 0;
    int restarts_ = 0;
    Record<std::string> commands_;
};

} // namespace dov::sim
