#pragma once

#include <twain.h>

namespace dov::ds {

// The numbers of DAT_IMAGELAYOUT and the extended image information. A "document" here is what
// TWAIN calls one, a whole acquisition; the pages of each cheque are 1 and 2.
class PageNumbers {
public:
    PageNumbers() = default;
    PageNumbers(TW_UINT32 document, TW_UINT32 page, TW_UINT32 frame)
        : document_(document), page_(page), frame_(frame), nextDocument_(document),
          nextPage_(page) {}

    [[nodiscard]] TW_UINT32 document() const { return document_; }
    [[nodiscard]] TW_UINT32 page() const { return page_; }
    [[nodiscard]] TW_UINT32 frame() const { return frame_; }

    void CountAcquisition() {
        document_ = nextDocument_++;
        // The last acquisition may have ended between the two sides of a cheque.
        if (betweenSides_)
            nextPage_ = 1;
    }

    void CountSide(bool lastSide) {
        page_ = nextPage_;
        nextPage_ = lastSide ? 1 : nextPage_ + 1;
        betweenSides_ = !lastSide;
    }

private:
    TW_UINT32 document_ = 1;
    TW_UINT32 page_ = 1;
    TW_UINT32 frame_ = 1;
    TW_UINT32 nextDocument_ = 1;
    TW_UINT32 nextPage_ = 1;
    bool betweenSides_ = false;
};

} // namespace dov::ds
