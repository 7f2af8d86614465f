// How paper moves. The host's commands to the path are in path_commands.cpp.
#include "machine/paper_path.h"

#include <algorithm>

namespace dov::sim {
namespace {

// In this mode a held document counts as scanned already, so its images can be read before its
// release.
constexpr int kHoldAfterScanner = 3;

// In these modes Read parks the document as Held, unless the host released it beforehand.
bool HoldsDocuments(int workMode) {
    return (workMode >= 2 && workMode <= 4) || workMode == 6;
}

// With other modes above 0 a double feed is noted in the document, and the sheet goes on.
bool StopsAtDoubleFeed(uint8_t mode) {
    return mode == 2 || mode == 6;
}

// A rate of 120 gives 500 ms. A rate of 0 or less gives no period at all, which avoids the
// division and makes each timed stage due at once.
Clock::duration PeriodAt(int perMinute) {
    return perMinute > 0 ? Clock::duration(std::chrono::minutes(1)) / perMinute : Clock::duration();
}

} // namespace

// The routes keep a pointer to this object, so it must stay in place for as long as they are used.
PaperPath::PaperPath(const Config& config, const Hardware& hardware, Settings& settings,
                     Routes& routes)
    : hardware_(hardware), settings_(settings), period_(PeriodAt(config.rate)),
      imageMemory_(config.imageMemory), pockets_(config.pocketCapacity) {
    AddRoutes(routes);
}

// Each document is brought fully up to date before the next, in feed order, so a jam is on record
// before the sheets behind it are picked. After a long pause one call can take a document from
// Waiting to Pocketed.
void PaperPath::Advance() {
    const auto now = Clock::now();
    for (Document& document : documents_) {
        while (Step(document, now)) {
        }
    }
}

// A document is read half a period after it is picked, and lands another half after it moves on.
bool PaperPath::Step(Document& document, Clock::time_point now) {
    // The images are complete before the sheet lands, so this comes ahead of the due test. With a
    // period of 600 ms a sheet leaves for 300 ms, and is scanned 100 ms into that.
    if (document.stage == Stage::Leaving && now >= document.due - period_ / 3)
        document.scanned = true;
    if (now < document.due)
        return false;
    switch (document.stage) {
    case Stage::Waiting: Pick(document); return true;
    case Stage::Entering: Read(document); return true;
    case Stage::Leaving: DropInPocket(document); return true;
    // Time alone moves no other stage on: a held or stalled document waits for a command.
    default: return false;
    }
}

void PaperPath::Pick(Document& document) {
    // While an error stands, a document whose turn comes is lost and the hopper keeps its sheet.
    if (errors_ != 0) {
        document.stage = Stage::Faulted;
        return;
    }
    // Set first, so that both early returns below leave the document without a sheet.
    document.stage = Stage::NoPaper;
    auto sheet = hopper_.Pick();
    if (!sheet)
        return;
    // The mishap is cleared before the sheet goes back, or it would fail to be picked every time.
    if (sheet->mishap == Mishap::NoPick) {
        sheet->mishap = Mishap::None;
        hopper_.PutBack(std::move(*sheet));
        return;
    }
    document.sheet = std::move(*sheet);
    // The document may already carry an error, such as an endorsement that was too long; the
    // higher id wins.
    document.errorId = std::max(document.errorId, document.sheet.errorId);
    document.stage = Stage::Entering;
    // Counted from the planned time and not from now, so that a late Advance does not shift the
    // schedule.
    document.due += period_ / 2;
}

void PaperPath::Read(Document& document) {
    const Mishap mishap = document.sheet.mishap;
    document.doubleFeed = mishap == Mishap::DoubleFeed && document.job.doubleFeedMode != 0;
    document.readAt = document.due;
    if (mishap == Mishap::Jam) {
        Stop(document, kJam);
    } else if (document.doubleFeed && StopsAtDoubleFeed(document.job.doubleFeedMode)) {
        Stop(document, kDoubleFeedStop);
    } else if (mishap == Mishap::Stall) {
        // A stall raises no error bit. The document stays here until ClearErrors, Eject or Free
        // deals with it.
        document.stage = Stage::Stalled;
    } else if (HoldsDocuments(document.job.workMode) && !document.released) {
        document.stage = Stage::Held;
        document.scanned = document.job.workMode == kHoldAfterScanner;
    } else {
        PassPrinter(document, document.due);
    }
}

// The document's own endorsement replaces the standing one even when it is empty; then nothing is
// printed or counted.
void PaperPath::PassPrinter(Document& document, Clock::time_point when) {
    if (settings_.printerOn())
        document.printed = document.endorsement.value_or(standingEndorsement_);
    if (!document.printed.empty())
        settings_.CountPrint();
    document.stage = Stage::Leaving;
    document.due = when + period_ / 2;
}

void PaperPath::DropInPocket(Document& document) {
    document.stage = Stage::Pocketed;
    document.scanned = true;
    // A choice beyond the last pocket lands in the last: 5 becomes 2 on a reader with two. The
    // result is stored, so that pocketOf tells where the sheet went even if the default changes
    // later.
    const int pocket = std::min(pocketOf(document.id), hardware_.pockets());
    chosenPockets_[document.id] = static_cast<uint8_t>(pocket);
    pockets_.Drop({document.sheet.number, pocket, document.printed});
}

void PaperPath::Stop(Document& document, ReaderError error) {
    document.stage = Stage::Faulted;
    errors_ |= error;
}

void PaperPath::ClearErrors() {
    errors_ = 0;
    for (Document& document : documents_) {
        if (document.stage == Stage::Stalled)
            document.stage = Stage::Faulted;
    }
}

// Sheets in the path go straight to their pockets, past the printer. Documents still waiting end
// without paper, so that none of them picks a sheet afterwards.
void PaperPath::Eject() {
    ClearErrors();
    for (Document& document : documents_) {
        if (document.stage == Stage::Waiting)
            document.stage = Stage::NoPaper;
        else if (document.inPath())
            DropInPocket(document);
    }
}

void PaperPath::ForgetDocuments() {
    // The sheets must land before the list is cleared, or the pockets would have no record of
    // them.
    Eject();
    documents_.clear();
}

void PaperPath::Restart() {
    ForgetDocuments();
    ClearErrors();
    // Cleared after the documents are gone, since dropping them writes to this table.
    chosenPockets_ = {};
    standingEndorsement_.clear();
    lastId_ = 0;
}

void PaperPath::HoldCodelines(bool hold) {
    codelinesHeld_ = hold;
    for (Document& document : documents_)
        document.codelineHeld = hold;
}

// The pointer stays good while other documents come and go, as a list does not move its elements.
// Before the first feed id 0 finds nothing.
Document* PaperPath::Find(uint8_t id) {
    const uint8_t wanted = id != 0 ? id : lastId_;
    const auto found = std::find_if(documents_.begin(), documents_.end(),
                                    [&](const Document& d) { return d.id == wanted; });
    return found == documents_.end() ? nullptr : &*found;
}

Document& PaperPath::Named(const Command& command) {
    // Id 0 is refused here, though Find would take it for the last document.
    Document* document = command.ext != 0 ? Find(command.ext) : nullptr;
    if (document == nullptr)
        throw Breach{"no document has this id"};
    return *document;
}

int PaperPath::Count(Stage stage) const {
    return static_cast<int>(std::count_if(documents_.begin(), documents_.end(),
                                          [&](const Document& d) { return d.stage == stage; }));
}

bool PaperPath::ready() const {
    if (errors_ != 0)
        return true;
    const auto inMemory = std::count_if(documents_.begin(), documents_.end(),
                                        [](const auto& d) { return d.hasImages() && !d.lost(); });
    // A document that is leaving is not counted, so the next can be fed behind it.
    const int inTheWay =
        Count(Stage::Waiting) + Count(Stage::Entering) + Count(Stage::Held) + Count(Stage::Stalled);
    return inTheWay == 0 && inMemory < imageMemory_ && documents_.size() < 255;
}

bool PaperPath::holding() const {
    return Count(Stage::Held) > 0;
}

bool PaperPath::paperInHopper() const {
    // Waiting documents have a claim on their sheets: three sheets and three waiting documents
    // leave none to feed.
    return hopper_.sheets() > Count(Stage::Waiting);
}

bool PaperPath::paperInPath() const {
    return errors_ != 0 || std::any_of(documents_.begin(), documents_.end(),
                                       [](const Document& d) { return d.inPath(); });
}

int PaperPath::pocketOf(uint8_t id) const {
    return chosenPockets_[id] != 0 ? chosenPockets_[id] : settings_.defaultPocket();
}

} // namespace dov::sim
