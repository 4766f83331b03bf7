/*
 * Keeps a list of unique layer names whose index is their rank, found by linear search.
 */
#include "engine/render/SortingLayers.h"

#include <algorithm>

namespace pd {

SortingLayers::SortingLayers() {
    names_.push_back("Default");
}

int SortingLayers::Add(std::string_view name) {
    int r = Rank(name);
    // An empty name gives -1, since neither this method nor SetOrder lets one into the list.
    if (r >= 0 || name.empty()) return r;
    names_.emplace_back(name);
    ++version_;
    return static_cast<int>(names_.size()) - 1;
}

void SortingLayers::SetOrder(const std::vector<std::string>& names) {
    std::vector<std::string> next;
    for (const auto& n : names)
        if (!n.empty() && std::find(next.begin(), next.end(), n) == next.end()) next.push_back(n);
    if (std::find(next.begin(), next.end(), "Default") == next.end()) next.insert(next.begin(), "Default");
    // With Default, A, B in the list, an order of just B becomes Default, B, A.
    for (const auto& n : names_)
        if (std::find(next.begin(), next.end(), n) == next.end()) next.push_back(n);
    names_ = std::move(next);
    ++version_;
}

int SortingLayers::Rank(std::string_view name) const {
    for (std::size_t i = 0; i < names_.size(); ++i)
        if (names_[i] == name) return static_cast<int>(i);
    return -1;
}

}  // namespace pd
