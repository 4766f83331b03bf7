#pragma once
// One collection as the fashion book sees it: the item-set templates it adds to every book
// once the player has chosen it for a display slot.
#include <string>
#include <vector>

namespace pd::game {

struct CollectionDataSO {
    std::string _collectionName;
    // Template paths of the collection's item sets ("ItemSets/Winter").
    std::vector<std::string> _listItemSets;

    static void RegisterType();
};

}  // namespace pd::game

namespace pd {
template <class T> struct ResourceTraits;
template <> struct ResourceTraits<game::CollectionDataSO> {
    static constexpr const char* kKind = "CollectionDataSO";
};
}  // namespace pd
