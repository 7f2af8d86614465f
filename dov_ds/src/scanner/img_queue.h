#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

#include "base/exceptions.h"
#include "scanner/codeline.h"
#include "scanner/image_library.h"

namespace dov::ds {

enum class Side : uint8_t { Front, Rear };

// Only a front side has any.
struct Codelines {
    std::vector<Codeline> magnetic;
    std::vector<Codeline> optical;
};

// One side of one document.
struct CImgData {
    Image image;
    Codelines codelines;
    Side side = Side::Front;
    bool lastSide = true;  // Of its document.
    bool lastImage = true; // Of the acquisition.
};

// Carries sides and failures from the document workers to the application's thread. Workers
// overlap and finish in any order; Pop gives everything in the order of the documents, which are
// numbered from 0.
class CImgQueue {
public:
    // How far the feeder may run ahead of the application. This bounds both the memory that
    // waiting images take and the cheques that are lost when the application gives up.
    static constexpr uint32_t kDocumentsAhead = 4;

    // Empties the queue. While it is disabled it drops whatever it is given.
    void Enable(bool enabled);

    // Waits until `document` may be fed, or the queue is disabled.
    void WaitForRoom(uint32_t document);

    void Push(uint32_t document, CImgData side);

    // The document's worker has nothing more to give.
    void Finish(uint32_t document, const std::optional<CExceptionGeneric>& failure);

    // Waits for the next side. Raises a worker's failure once the sides before it are taken.
    CImgData Pop();

private:
    struct Document {
        std::deque<CImgData> sides;
        bool finished = false;
        std::optional<CExceptionGeneric> failure;
    };

    std::mutex mutex_;
    std::condition_variable changed_;
    std::map<uint32_t, Document> documents_;
    uint32_t delivering_ = 0;
    bool enabled_ = false;
};

} // namespace dov::ds
