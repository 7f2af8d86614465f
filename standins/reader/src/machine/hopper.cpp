/*
 * Queues sheets as stacks, each a count and a function that makes the sheet at a given index, and
 * serves them from the front. Loading appends a stack, while putting a sheet back places it in
 * front, so that it is the next one picked. A folder's names are listed at loading, but its files
 * are read when their sheet is picked.
 */
#include "machine/hopper.h"

#include "platform/paths.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

namespace dov::sim {
namespace {

namespace fs = std::filesystem;

fs::path WithSuffix(fs::path name, const char* suffix) {
    return name += suffix;
}

// Sorted, without ".front.bmp".
std::vector<fs::path> SheetNamesIn(const fs::path& folder) {
    // A folder that cannot be opened gives no names instead of an exception. From a1.front.bmp the
    // first stem() leaves a1.front and the second a1.
    std::vector<fs::path> names;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const fs::path stem = it->path().stem();
        if (it->path().extension() == ".bmp" && stem.extension() == ".front")
            names.push_back(folder / stem.stem());
    }
    // Directory order is unspecified, so sorting is what makes the sheet numbers repeatable. The
    // order is textual: 10 comes before 2.
    std::sort(names.begin(), names.end());
    return names;
}

// A page that cannot be read jams, so that no batch passes for complete without it.
Image ReadPage(const fs::path& file, Sheet& sheet) {
    Image page = ReadBmp(file);
    if (page.empty()) {
        std::fprintf(stderr, "dov_simdrv: %s is not an uncompressed BMP\n",
                     platform::NarrowFromPath(file).c_str());
        sheet.mishap = Mishap::Jam;
    }
    return page;
}

Sheet ReadSheet(const fs::path& name, int number) {
    Sheet sheet;
    sheet.number = number;
    sheet.front = ReadPage(WithSuffix(name, ".front.bmp"), sheet);
    // The rear is optional, but one that exists and cannot be read jams the sheet.
    std::error_code ignored;
    if (const auto rear = WithSuffix(name, ".rear.bmp"); fs::exists(rear, ignored))
        sheet.rear = ReadPage(rear, sheet);
    // Only the first line counts. Binary mode may leave a carriage return at its end, which is cut
    // off below.
    std::ifstream codeline(WithSuffix(name, ".micr"), std::ios::binary);
    std::getline(codeline, sheet.magnetic);
    if (sheet.magnetic.ends_with('\r'))
        sheet.magnetic.pop_back();
    // A magnetic line E123 gives the optical line c123; one without the leading E gives none here.
    if (sheet.magnetic.starts_with('E'))
        sheet.optical = 'c' + sheet.magnetic.substr(1);
    return sheet;
}

} // namespace

Hopper::Stack Hopper::StackOf(Sheet sheet) {
    // The count of 1 lets the maker move its sheet out, since a second call would find it emptied.
    return {0, 1, [sheet = std::move(sheet)](int) mutable { return std::move(sheet); }};
}

void Hopper::Load(int count, std::function<Sheet(int)> make) {
    if (count > 0)
        stacks_.push_back({0, count, std::move(make)});
}

void Hopper::Load(Sheet sheet) {
    stacks_.push_back(StackOf(std::move(sheet)));
}

void Hopper::LoadSamples(int count, int firstNumber, Format format) {
    Load(count, [=](int index) { return SampleSheet(firstNumber + index, format); });
}

int Hopper::LoadFolder(const fs::path& folder) {
    const auto names = SheetNamesIn(folder);
    const auto count = static_cast<int>(names.size());
    Load(count, [names](int index) { return ReadSheet(names[index], index + 1); });
    return count;
}

std::optional<Sheet> Hopper::Pick() {
    if (stacks_.empty())
        return {};
    Stack& stack = stacks_.front();
    // The maker gets the index from before the increment. It must run before pop_front, which
    // destroys the stack that `stack` refers to.
    Sheet sheet = stack.make(stack.next++);
    if (stack.next == stack.count)
        stacks_.pop_front();
    return sheet;
}

void Hopper::PutBack(Sheet sheet) {
    stacks_.push_front(StackOf(std::move(sheet)));
}

int Hopper::sheets() const {
    int sheets = 0;
    for (const Stack& stack : stacks_)
        sheets += stack.count - stack.next;
    return sheets;
}

} // namespace dov::sim
