// The host's commands to the paper path: feed, release, free, pocket and endorsement.
#include "machine/paper_path.h"

#include <algorithm>

namespace dov::sim {
namespace {

constexpr uint8_t kFeedOrRelease = 0x10;
constexpr uint8_t kFree = 0x20;
constexpr uint8_t kFreeImages = 0x21;
constexpr uint8_t kDocumentPocket = 0x87;
constexpr uint8_t kEndorsementDataIds[] = {18, 20, 22};
constexpr size_t kEndorsementLimit = 255;
constexpr int kHoldUntilPocketChosen = 6;

} // namespace

void PaperPath::AddRoutes(Routes& routes) {
    routes.OnOrder(Cmd::Document, kFeedOrRelease, [this](const Command& c) { ReleaseOrFeed(c); });
    routes.OnOrder(Cmd::Document, kFree, [this](const Command& c) { Free(c); });
    // The document itself stays, with its id, until it is freed.
    routes.OnOrder(Cmd::Document, kFreeImages, [this](const Command& c) {
        Document& document = Named(c);
        document.imagesFreed = true;
        document.transfers.clear();
    });
    routes.OnOrder(Cmd::WriteRegister, kDocumentPocket, [this](const Command& c) { SetPocket(c); });
    // Answered from the table, so the id need not belong to a document.
    routes.OnRequest(Cmd::ReadRegister, kDocumentPocket, [this](const Command& c) {
        return Bytes{static_cast<uint8_t>(pocketOf(c.ext)), 0};
    });
    for (const uint8_t dataId : kEndorsementDataIds)
        routes.OnOrder(Cmd::SendData, dataId, [this](const Command& c) { SetEndorsement(c); });
}

// One command does both: with id 0 it releases the earliest held document, and feeds a new one
// only when none is held.
void PaperPath::ReleaseOrFeed(const Command& command) {
    if (command.ext != 0) {
        Release(Named(command));
        return;
    }
    const auto held = std::find_if(documents_.begin(), documents_.end(),
                                   [](const Document& d) { return d.stage == Stage::Held; });
    if (held != documents_.end())
        Release(*held);
    else
        Feed();
}

void PaperPath::Feed() {
    // Ids run from 1 to 255, so this check also guarantees that the search below ends.
    if (documents_.size() >= 255)
        throw Breach{"every document id is in use"};
    do {
        // After 255 comes 1, and 0 is never given out. Ids still in use are skipped.
        lastId_ = static_cast<uint8_t>(lastId_ % 255 + 1);
    } while (Find(lastId_) != nullptr);

    Document& document = documents_.emplace_back();
    document.id = lastId_;
    document.job = settings_.job();
    document.codelineHeld = codelinesHeld_;
    // An idle path starts at once, a busy one at its next turn. Two feeds together at 500 ms a
    // period are due at 0 and 500 ms.
    document.due = std::max(Clock::now(), nextTurn_);
    nextTurn_ = document.due + period_;
    // Drops the choice made for an earlier document with this id, so a pocket has to be chosen
    // after the feed.
    chosenPockets_[document.id] = 0;
}

void PaperPath::Release(Document& document) {
    // Remembered even when the document has not reached the hold point; Read then lets it pass
    // without stopping.
    document.released = true;
    // A hold can last well past the due time, so the rest of the way is timed from now.
    if (document.stage == Stage::Held)
        PassPrinter(document, Clock::now());
}

void PaperPath::Free(const Command& command) {
    Document& document = Named(command);
    // A sheet that stalled can only be given up: the host frees it once it has waited in vain.
    if (document.inPath() && document.read())
        DropInPocket(document);
    else if (document.inPath() && document.stage != Stage::Stalled)
        throw Breach{"the document has not been read yet"};
    // Compares with the command's id, because the reference above points into the list and is dead
    // once its document is removed.
    documents_.remove_if([&](const Document& d) { return d.id == command.ext; });
}

void PaperPath::SetPocket(const Command& command) {
    // A second byte is accepted but not used.
    if (command.payload.empty() || command.payload.size() > 2 || command.ext == 0)
        throw Breach{"a document's pocket is one byte, for an id other than 0"};
    Document* document = Find(command.ext);
    // Too late is an error of the document and no breach; the table keeps the pocket the sheet
    // really went to.
    if (document != nullptr && document->stage == Stage::Pocketed) {
        document->errorId = kPocketTooLate;
        return;
    }
    chosenPockets_[command.ext] = command.payload[0];
    // In this mode the choice is also the release, whether or not the document is held yet.
    if (document != nullptr && document->job.workMode == kHoldUntilPocketChosen)
        Release(*document);
}

void PaperPath::SetEndorsement(const Command& command) {
    if (command.ext == 0) {
        // A standing text that is too long is cut, while a document's own is refused below and
        // leaves its earlier one in place.
        standingEndorsement_ = ToText(command.payload).substr(0, kEndorsementLimit);
        return;
    }
    Document* document = Find(command.ext);
    if (document == nullptr)
        return;
    if (document->stage == Stage::Leaving || document->stage == Stage::Pocketed)
        document->errorId = kEndorsementTooLate;
    else if (command.payload.size() > kEndorsementLimit)
        document->errorId = kEndorsementTooLong;
    else
        document->endorsement = ToText(command.payload);
}

} // namespace dov::sim
