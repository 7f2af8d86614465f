/*
 * Keeps the waiting sides in one entry per document, all guarded by one mutex. delivering_ is the
 * document that Pop is taking from, and a single condition variable wakes both Pop and the workers
 * in WaitForRoom whenever the state changes.
 */
#include "scanner/img_queue.h"

namespace dov::ds {

void CImgQueue::Enable(bool enabled) {
    const std::lock_guard lock(mutex_);
    enabled_ = enabled;
    documents_.clear();
    delivering_ = 0;
    changed_.notify_all();
}

void CImgQueue::WaitForRoom(uint32_t document) {
    std::unique_lock lock(mutex_);
    // While document 0 is being delivered, documents 0 to 3 may be fed and 4 waits until Pop moves
    // on. A disabled queue also ends the wait, so the caller must check for a stop itself.
    changed_.wait(lock, [&] { return !enabled_ || document < delivering_ + kDocumentsAhead; });
}

void CImgQueue::Push(uint32_t document, CImgData side) {
    const std::lock_guard lock(mutex_);
    if (!enabled_)
        return;
    documents_[document].sides.push_back(std::move(side));
    changed_.notify_all();
}

void CImgQueue::Finish(uint32_t document, const std::optional<CExceptionGeneric>& failure) {
    const std::lock_guard lock(mutex_);
    if (!enabled_)
        return;
    documents_[document].finished = true;
    documents_[document].failure = failure;
    changed_.notify_all();
}

CImgData CImgQueue::Pop() {
    std::unique_lock lock(mutex_);
    if (!enabled_)
        throw CExceptionGeneric(EXGEN_SWBUG, Module::ImgQueue);
    for (;;) {
        Document& document = documents_[delivering_];
        changed_.wait(lock, [&] { return document.finished || !document.sides.empty(); });
        if (!document.sides.empty()) {
            CImgData side = std::move(document.sides.front());
            document.sides.pop_front();
            return side;
        }
        // The entry is kept, so a further Pop raises the same failure again until Enable clears
        // the queue.
        if (document.failure)
            throw CExceptionGeneric(document.failure->code(), Module::ImgQueue,
                                    document.failure->detail());
        documents_.erase(delivering_++);
        changed_.notify_all();
    }
}

} // namespace dov::ds
