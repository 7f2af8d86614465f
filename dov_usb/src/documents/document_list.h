#pragma once

#include "documents/document_record.h"

#include <mutex>
#include <vector>

namespace dov::usb {

// How the documents of a run have ended so far.
struct RunOutcome {
    DOV_STATUS firstError = DOV_ST_OK; // a double feed replaces any other
    bool documentDone = false;         // one ended with DOV_ST_DOC_DONE, which is no error

    void note(DOV_STATUS status);
};

// The documents that have been started and not yet freed. Any thread may call any function. The
// list's lock is never held across a wait, nor while a record is released.
class DOV_DOC_LIST {
public:
    DocumentPtr add();
    BusyMark addBusy();

    size_t size() const;
    bool empty() const { return size() == 0; }
    DocumentPtr newest() const;

    // The newest record with this id, or DOV_ST_UNKNOWN_DOCUMENT.
    DOV_STATUS find(uint8_t id, DocumentPtr& record) const;
    DOV_STATUS markBusy(uint8_t id, BusyMark& mark) const;

    // These wait up to 5 s for a busy record, and then give DOV_ST_EJECT_TIMEOUT.
    DOV_STATUS free(const DocumentPtr& record);
    DOV_STATUS freeFinished(RunOutcome& outcome);
    DOV_STATUS freeAll(); // waits for the documents' own threads, however long they take

    // For a reader whose link is closed: forgets every record, busy or not.
    void abandon();

private:
    DocumentPtr findLocked(uint8_t id) const;

    template <class Wanted>
    DOV_STATUS freeWhere(Wanted wanted, RunOutcome& outcome);

    mutable std::mutex mutex_;
    std::vector<DocumentPtr> records_; // the newest first
};

// The one list of the process.
DOV_DOC_LIST& Documents();

} // namespace dov::usb
