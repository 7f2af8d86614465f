#include "documents/document_list.h"

#include <algorithm>

namespace dov::usb {

void RunOutcome::note(DOV_STATUS status) {
    if (status == DOV_ST_DOC_DONE)
        documentDone = true;
    else if (!Failed(firstError) || status == DOV_ST_DOUBLE_FEED)
        firstError = status;
}

DOV_DOC_LIST& Documents() {
    static Immortal<DOV_DOC_LIST> list;
    return *list;
}

DocumentPtr DOV_DOC_LIST::add() {
    const std::lock_guard lock(mutex_);
    return *records_.insert(records_.begin(), std::make_shared<DOV_DOC_RECORD>());
}

BusyMark DOV_DOC_LIST::addBusy() {
    const std::lock_guard lock(mutex_);
    return BusyMark(*records_.insert(records_.begin(), std::make_shared<DOV_DOC_RECORD>()));
}

size_t DOV_DOC_LIST::size() const {
    const std::lock_guard lock(mutex_);
    return records_.size();
}

DocumentPtr DOV_DOC_LIST::newest() const {
    const std::lock_guard lock(mutex_);
    return records_.empty() ? nullptr : records_.front();
}

DocumentPtr DOV_DOC_LIST::findLocked(uint8_t id) const {
    const auto found = std::find_if(records_.begin(), records_.end(),
                                    [id](const DocumentPtr& record) { return record->id == id; });
    return found == records_.end() ? nullptr : *found;
}

DOV_STATUS DOV_DOC_LIST::find(uint8_t id, DocumentPtr& record) const {
    const std::lock_guard lock(mutex_);
    record = findLocked(id);
    return record ? DOV_ST_OK : DOV_ST_UNKNOWN_DOCUMENT;
}

DOV_STATUS DOV_DOC_LIST::markBusy(uint8_t id, BusyMark& mark) const {
    const std::lock_guard lock(mutex_);
    const DocumentPtr record = findLocked(id);
    mark = BusyMark(record);
    return record ? DOV_ST_OK : DOV_ST_UNKNOWN_DOCUMENT;
}

template <class Wanted>
DOV_STATUS DOV_DOC_LIST::freeWhere(Wanted wanted, RunOutcome& outcome) {
    const Polling polling{.every = 50ms, .limit = 5s, .onTimeout = DOV_ST_EJECT_TIMEOUT};
    return PollUntil(polling, [&]() -> PollResult {
        for (;;) {
            std::unique_lock lock(mutex_);
            const auto next = std::find_if(records_.begin(), records_.end(), wanted);
            if (next == records_.end())
                return DOV_ST_OK;
            if ((*next)->busy > 0)
                return kKeepWaiting;
            const DocumentPtr record = *next;
            records_.erase(next);
            lock.unlock();

            outcome.note(record->facts.get().outcome.value_or(DOV_ST_OK));
            DOV_TRY(record->release());
        }
    });
}

DOV_STATUS DOV_DOC_LIST::free(const DocumentPtr& record) {
    RunOutcome unused;
    return freeWhere([&](const DocumentPtr& each) { return each == record; }, unused);
}

DOV_STATUS DOV_DOC_LIST::freeFinished(RunOutcome& outcome) {
    return freeWhere([](const DocumentPtr& each) { return each->facts.get().outcome.has_value(); },
                     outcome);
}

DOV_STATUS DOV_DOC_LIST::freeAll() {
    std::unique_lock lock(mutex_);
    const std::vector<DocumentPtr> records = records_;
    lock.unlock();
    for (const DocumentPtr& record : records)
        record->joinThread();

    RunOutcome unused;
    return freeWhere([](const DocumentPtr&) { return true; }, unused);
}

void DOV_DOC_LIST::abandon() {
    std::unique_lock lock(mutex_);
    const std::vector<DocumentPtr> records = std::exchange(records_, {});
    lock.unlock();
    for (const DocumentPtr& record : records)
        static_cast<void>(record->release()); // nobody is left to tell
}

} // namespace dov::usb
