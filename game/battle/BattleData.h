#pragma once
// The battle's data assets: a theme ("ThemeData/<n>": its background, preview and item sets)
// and one line of battle dialogue ("BattleDialog/Player<n>", "BattleDialog/Bot<n>").
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace pd {
class World;
}

namespace pd::game {

struct ThemeDataSO {
    // The asset's name, also the theme's label in analytics ("Gala").
    std::string _name;
    std::shared_ptr<Sprite> Background;
    std::shared_ptr<Sprite> Preview;
    // Item-set templates ("ItemSets/Winter").
    std::vector<std::string> ItemSets;
    // The theme's title in each language, shown on its roller.
    std::vector<std::string> _title;

    static std::string PathOf(int number) { return "ThemeData/" + std::to_string(number); }
    static void RegisterType();
};

struct BattleDialogSO {
    std::string _text;
    std::vector<std::string> _textData;
    // Voice clips: resource paths without the extension, one per language.
    std::string _audioClip;
    std::vector<std::string> _audioClipData;
    bool _isPlayer = false;

    // The bubble template's scale on the battle stage (its body is drawn at a third of it).
    static constexpr float kBubbleScale = 2.2f;
    static std::string PathOf(bool isPlayer, int set) {
        return std::string("BattleDialog/") + (isPlayer ? "Player" : "Bot") + std::to_string(set);
    }
    // A bubble over the doll at modelPos with this line in the player's language.
    void ShowCustomDialog(World& world, Vec3 modelPos) const;
    static void RegisterType();
};

}  // namespace pd::game

namespace pd {
template <class T> struct ResourceTraits;
template <> struct ResourceTraits<game::ThemeDataSO> { static constexpr const char* kKind = "ThemeDataSO"; };
template <> struct ResourceTraits<game::BattleDialogSO> { static constexpr const char* kKind = "BattleDialogSO"; };
}  // namespace pd
