// Taking images from the source. These throw when a step fails.
#pragma once

#include <dov_sim_paper.h>

#include <functional>
#include <string>
#include <vector>

#include "application/twain_application.h"

namespace dov::test {

// One entry of the extended image information.
struct ExtInfo {
    TW_UINT16 code = TWRC_SUCCESS;
    double number = 0;
    std::string text;

    bool operator==(const ExtInfo&) const = default;
};

std::ostream& operator<<(std::ostream& out, const ExtInfo& info);

std::vector<ExtInfo> GetExtInfo(TwainApplication& application, const std::vector<TW_UINT16>& ids);

struct ScannedSide {
    TW_IMAGEINFO info{};
    sim::Image image;
    std::string codeline; // The magnetic one.
};

// Takes the pending image by TWSX_NATIVE, TWSX_MEMORY or, as a BMP file, TWSX_FILE.
ScannedSide Transfer(TwainApplication& application, TW_UINT16 mechanism = TWSX_MEMORY);

// From state 6 to state 5.
void TransferEach(TwainApplication& application, TW_UINT16 mechanism,
                  const std::function<void(ScannedSide)>& take);

// From state 4 to state 4, without the dialog.
std::vector<ScannedSide> Scan(TwainApplication& application, TW_UINT16 mechanism = TWSX_MEMORY);

// Which sample pages the sides show, such as "1F 1R 2F 2R"; "?" for one that is none, or not
// upright.
std::string PagesOf(const std::vector<ScannedSide>& sides);

} // namespace dov::test
