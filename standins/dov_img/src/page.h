// Where the document lies in an image: a bright page on the reader's black background.
#pragma once

#include "pix.h"

namespace dov::img {

class Page {
public:
    // Pixels of at least `paperLevel` are paper.
    Page(const Picture& picture, int paperLevel);

    // False when the page fills the image, so that its edges do not show.
    bool onBackground() const;

    // The smallest area that holds the page; the whole image when no page is seen.
    Area bounds() const;

    // The bounds of a straightened page, less the ragged lines that straightening leaves.
    Area straightBounds() const;

    // Degrees by which the page leans clockwise, by its edges or, failing them, by its print.
    // 0 when it is straight, or when nothing tells.
    double skew() const;

private:
    Picture grey_;
    Picture paper_; // 1 on the page, print included
};

} // namespace dov::img
