#pragma once
// Named sorting layers, drawn in the order they are listed. "Default" always exists and
// starts the list; the game registers its own after it (or sets the whole order).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pd {

class SortingLayers {
public:
    SortingLayers();

    // Appends a layer after the existing ones; returns its rank. A name already there
    // keeps its place.
    int Add(std::string_view name);
    // Replaces the order. Names not given keep existing after the listed ones; "Default"
    // is added at the front if missing. Empty names are ignored.
    void SetOrder(const std::vector<std::string>& names);

    // Rank of a layer (0 = drawn first); -1 if unknown.
    int Rank(std::string_view name) const;
    bool Has(std::string_view name) const { return Rank(name) >= 0; }
    const std::vector<std::string>& Names() const { return names_; }
    // Bumps whenever the order changes (renderers cache their rank against it).
    std::uint32_t Version() const { return version_; }

private:
    std::vector<std::string> names_;
    std::uint32_t version_ = 1;
};

}  // namespace pd
