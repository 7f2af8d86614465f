#pragma once

#include "qodov.h"

#include <deque>
#include <mutex>

namespace dov::qo {

struct DocumentError {
    QODOV_ERROR code = QD_ERR__OK;
    uint32_t index = 0;
};

// Document threads fill it while the application may be emptying it.
class ErrorQueue {
public:
    void Push(DocumentError error) {
        const std::lock_guard lock(mutex_);
        errors_.push_back(error);
    }

    // (QD_ERR__OK, 0) when there is none.
    DocumentError Pop() {
        const std::lock_guard lock(mutex_);
        if (errors_.empty())
            return {};
        const DocumentError oldest = errors_.front();
        errors_.pop_front();
        return oldest;
    }

    void Clear() {
        const std::lock_guard lock(mutex_);
        errors_.clear();
    }

    [[nodiscard]] bool empty() const {
        const std::lock_guard lock(mutex_);
        return errors_.empty();
    }

private:
    mutable std::mutex mutex_;
    std::deque<DocumentError> errors_;
};

} // namespace dov::qo
