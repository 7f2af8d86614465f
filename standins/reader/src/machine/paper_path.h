// The transport: hopper, magnetic head, hold point, printer, scanner, pockets.
//
// Nothing runs by itself. Every document knows when its stage ends, and `Advance` catches up with
// the clock before each command, so the module needs no thread.
#pragma once

#include "machine/document.h"
#include "machine/hopper.h"
#include "machine/pockets.h"

#include <list>

namespace dov::sim {

enum ReaderError : uint8_t { kJam = 1, kDoubleFeedStop = 2 };

class PaperPath {
public:
    PaperPath(const Config& config, const Hardware& hardware, Settings& settings, Routes& routes);

    void Advance();
    void ClearErrors();
    void Eject();
    void ForgetDocuments();
    // As after the power was off: ids start again, and no pocket or endorsement is kept.
    void Restart();
    void HoldCodelines(bool hold);

    // Id 0 finds the document fed last.
    Document* Find(uint8_t id);
    // The document that a command names; a breach when there is none.
    Document& Named(const Command& command);

    Hopper& hopper() { return hopper_; }
    Pockets& pockets() { return pockets_; }
    const std::list<Document>& documents() const { return documents_; }
    uint8_t errors() const { return errors_; }
    bool ready() const;
    bool holding() const;
    bool paperInHopper() const;
    bool paperInPath() const;
    int pocketOf(uint8_t id) const;

private:
    void AddRoutes(Routes& routes);
    void Feed();
    void Release(Document& document);
    void ReleaseOrFeed(const Command& command);
    void Free(const Command& command);
    void SetPocket(const Command& command);
    void SetEndorsement(const Command& command);

    bool Step(Document& document, Clock::time_point now);
    void Pick(Document& document);
    void Read(Document& document);
    void PassPrinter(Document& document, Clock::time_point when);
    void DropInPocket(Document& document);
    void Stop(Document& document, ReaderError error);
    int Count(Stage stage) const;

    const Hardware& hardware_;
    Settings& settings_;
    Clock::duration period_;
    int imageMemory_;
    Hopper hopper_;
    Pockets pockets_;
    std::list<Document> documents_;
    std::array<uint8_t, 256> chosenPockets_{}; // by id; 0 for the default pocket
    std::string standingEndorsement_;
    Clock::time_point nextTurn_;
    uint8_t lastId_ = 0;
    uint8_t errors_ = 0;
    bool codelinesHeld_ = false;
};

} // namespace dov::sim
