#pragma once

#include <twain.h>

#include "capabilities/dev_caps.h"
#include "scanner/img_queue.h"
#include "scanner/page_numbers.h"

namespace dov::ds {

struct ImageFacts {
    const CImgData& image;
    const PageNumbers& numbers;
    const CDevCaps& caps;
};

// Answers each entry of the request, with a return code of its own. The second entry that asks
// for one item gets that item's second value, and so on.
void FillExtImageInfo(TW_EXTIMAGEINFO& request, const ImageFacts& facts);

} // namespace dov::ds
