#pragma once

#include "base/log.h"
#include "document/codeline.h"
#include "document/image.h"

#include <string>
#include <vector>

namespace dov::qo {

// One document of a run. It belongs to its thread, so nothing in it is locked.
struct CDovDoc {
    uint32_t index = 0;
    bool firstOfRun = false;
    void* user = nullptr;

    uint8_t deviceId = 0;
    bool started = false; // the application has heard of it
    bool fed = false;
    bool alreadyDone = false;
    QODOV_ERROR error = QD_ERR__OK;

    // From the application's reply to the codelines.
    uint32_t pocket = 0;
    std::string printerString;

    std::vector<CDovCodeline> codelines;
    std::vector<CDovBarcode> barcodes;
    std::vector<CDovImg> images;

    void Log(const char* event, SourcePosition where = {}) const noexcept {
        const auto message = [&] {
            return "Doc index " + std::to_string(index) + " (id: " + std::to_string(deviceId) +
                   ") " + event;
        };
        qo::Log().WriteLine(message, where);
    }
};

} // namespace dov::qo
