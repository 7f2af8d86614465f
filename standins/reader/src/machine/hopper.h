#pragma once

#include "dov_sim_paper.h"

#include <deque>
#include <functional>

namespace dov::sim {

// Holds recipes, not pages: a sheet is made when it is picked, so a full hopper costs nothing.
class Hopper {
public:
    void Load(int count, std::function<Sheet(int index)> make);
    void Load(Sheet sheet);
    void LoadSamples(int count, int firstNumber, Format format);
    int LoadFolder(const std::filesystem::path& folder);
    void Clear() { stacks_.clear(); }

    std::optional<Sheet> Pick();
    void PutBack(Sheet sheet);
    int sheets() const;

private:
    struct Stack {
        int next;
        int count;
        std::function<Sheet(int)> make;
    };
    static Stack StackOf(Sheet sheet);

    std::deque<Stack> stacks_;
};

} // namespace dov::sim
