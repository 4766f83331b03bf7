/*
 * Moves the opponent's doll off to the side, dresses it there and clears it away after the battle.
 * SetupBot has to come before InitBotSets, which shuffles the sets and equips them once the doll
 * has left. DiscardBot destroys both the doll and the sets handed in, so callers must not go on
 * using them.
 */
#include "game/battle/BotOutfitController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "game/battle/BattleRules.h"
#include "game/core/Utils.h"
#include "game/dressup/ItemSets.h"
#include "game/dressup/ModelController.h"

namespace pd::game {

ModelController* BotOutfitController::BotModel() const {
    return _botModel.Get();
}

void BotOutfitController::SetupBot(ModelController* model) {
    _botModel = model;
}

void BotOutfitController::InitBotSets(const std::vector<ItemSets*>& itemSets) {
    _itemSets.clear();
    _worn.clear();
    for (ItemSets* s : itemSets) _itemSets.push_back(s);
    Utils::Shuffle(_itemSets);
    ModelController* bot = BotModel();
    if (!bot) return;
    // The doll leaves on the side where it stands: x = 3 sends it to 50, x = -3 to -50. Exactly 0
    // counts as the left.
    float s = bot->transform()->position().x > 0 ? 1.0f : -1.0f;
    Ref<BotOutfitController> self(this);
    MoveBot(BOT_OUT_POS * s, [self] {
        if (BotOutfitController* b = self.Get()) b->EquipBotSet();
    });
}

void BotOutfitController::EquipSet(ItemSets* set) {
    ModelController* bot = BotModel();
    if (!set || !bot) return;
    _worn.push_back(set);
    for (ItemWearable* item : set->GetAllItem()) {
        bot->EquipClone(item);
        // Whichever side the doll left by, it now waits at x = 50.
        bot->transform()->SetPosition(BOT_OUT_POS);
    }
}

void BotOutfitController::EquipBotSet() {
    if (_itemSets.empty()) return;
    ItemSets* first = _itemSets[0].Get();
    EquipSet(first);
    if (!first || !first->IsHalfSet()) return;
    Log::Info("Add secondary set for bot");
    std::vector<battle::SetInfo> info;
    for (const auto& r : _itemSets) {
        ItemSets* s = r.Get();
        // A set that is gone still gets an empty entry, so positions in info match those in
        // _itemSets.
        info.push_back(s ? battle::SetInfo{s->gameObject()->name(), s->IsHalfSet(), s->OtherSet()} : battle::SetInfo{});
    }
    int second = battle::SecondarySetIndex(info);
    // Index 0 is the set already worn, so only a later one counts as a partner.
    if (second > 0) EquipSet(_itemSets[static_cast<size_t>(second)].Get());
}

// Without a doll the callback runs at once, so DiscardBot still clears the sets.
void BotOutfitController::MoveBot(Vec3 position, std::function<void()> callback) {
    ModelController* bot = BotModel();
    if (!bot) {
        if (callback) callback();
        return;
    }
    Tweens::Move(bot->transform(), position, 0.5f).OnComplete([callback] {
        if (callback) callback();
    });
}

void BotOutfitController::DiscardBot() {
    Ref<BotOutfitController> self(this);
    MoveBot(BOT_OUT_POS, [self] {
        BotOutfitController* b = self.Get();
        if (!b) return;
        if (ModelController* m = b->BotModel()) b->world().Destroy(m->gameObject());
        // The sets were made for this battle only, as the opponent's wardrobe.
        for (const auto& r : b->_itemSets)
            if (ItemSets* s = r.Get()) b->world().Destroy(s->gameObject());
        b->_itemSets.clear();
        b->_worn.clear();
        b->_botModel = nullptr;
    });
}

void BotOutfitController::RegisterType() {
    if (TypeRegistry::Get().Find("BotOutfitController")) return;
    TypeBuilder<BotOutfitController>("BotOutfitController");
}

}  // namespace pd::game
