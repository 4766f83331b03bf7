#pragma once
// One collection as the fashion book sees it: the item-set templates it adds to every book
// once the player has chosen it for a display slot.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Sprite.h"

namespace pd::game {

struct CollectionDataSO {
    std::string _collectionName;
    // Template paths of the collection's item sets ("ItemSets/Winter").
    std::vector<std::string> _listItemSets;
    // How the collection pop-up shows it: its picture and background, and its title and the
    // line a locked one explains itself with, one per language.
    std::shared_ptr<Sprite> _preview;
    std::shared_ptr<Sprite> _bg;
    std::vector<std::string> _title;
    int _index = 0;
    std::vector<std::string> _detail;

    int Index() const { return _index; }
    // The text of language languageId, or the first one.
    static const std::string& InLanguage(const std::vector<std::string>& texts, int languageId);

    static void RegisterType();
};

}  // namespace pd::game

namespace pd {
template <class T> struct ResourceTraits;
template <> struct ResourceTraits<game::CollectionDataSO> { static constexpr const char* kKind = "CollectionDataSO"; };
}  // namespace pd
