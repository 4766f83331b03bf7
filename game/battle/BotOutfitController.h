#pragma once
// Dresses the computer opponent off the stage from the theme the player did not choose: one
// shuffled set, completed by its partner when it covers half an outfit. Moves the doll on
// and off the stage and gets rid of it when the battle ends.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace pd::game {

class ItemSets;
class ModelController;

class BotOutfitController : public Component {
    PD_COMPONENT(BotOutfitController)
public:
    static constexpr Vec3 BOT_OUT_POS{50, 0, 0};

    void InitBotSets(const std::vector<ItemSets*>& itemSets);
    void MoveBot(Vec3 position, std::function<void()> callback = nullptr);
    void DiscardBot();
    void SetupBot(ModelController* model);
    ModelController* BotModel() const;
    // The sets in the order they were shuffled, and the ones the opponent wears.
    const std::vector<Ref<ItemSets>>& Sets() const { return _itemSets; }
    const std::vector<Ref<ItemSets>>& Worn() const { return _worn; }

    static void RegisterType();

private:
    void EquipBotSet();
    void EquipSet(ItemSets* set);
    std::vector<Ref<ItemSets>> _itemSets;
    std::vector<Ref<ItemSets>> _worn;
    Ref<ModelController> _botModel;
};

}  // namespace pd::game
