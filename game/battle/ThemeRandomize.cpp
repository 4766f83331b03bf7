/*
 * Runs the theme draw, from picking two themes to handing the screen over to the background
 * halves. GenerateBg picks and loads the pair and sets _isReady, OnClickReveal uses that flag up
 * and spins the rollers, and the Finish routine plays the slash and calls the controller at fixed
 * times. Calling GenerateBg again sets up a new draw.
 */
#include "game/battle/ThemeRandomize.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/BattleController.h"
#include "game/battle/BattleRules.h"
#include "game/core/Configs.h"
#include "game/core/SFXManager.h"
#include "game/core/UserData.h"
#include "game/dressup/ItemRoller.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiServices.h"

namespace pd::game {

void ThemeRandomize::OnDisable() {
    if (_finish) StopRoutine(_finish);
    _finish = {};
    // Fades run on the image and moves or scaling on its transform, so both are killed.
    if (Image* s = _slash.Get()) {
        Tweens::Kill(s);
        Tweens::Kill(s->transform());
    }
    if (Image* g = _slashGlow.Get()) {
        Tweens::Kill(g);
        Tweens::Kill(g->transform());
    }
    for (auto& b : _boxGroup)
        if (CanvasGroup* c = b.Get()) Tweens::Kill(c);
}

void ThemeRandomize::GenerateBg() {
    if (UIManager* ui = UIManager::Instance()) {
        ui->EnableSetting(false);
        ui->EnableTextCoin(false);
    }
    _isReady = false;
    for (auto& b : _boxGroup)
        if (CanvasGroup* c = b.Get()) {
            // A fade left from the last draw would pull the alpha down again after it is set to 1.
            Tweens::Kill(c);
            c->SetAlpha(1);
        }
    if (GameObject* t = _textReveal.Get()) t->SetActive(true);
    int count = static_cast<int>(_listTheme.size());
    std::vector<int> order = battle::RandomizeListIndex(count, UserData::BattleCount());
    // _isReady is still false here, so after this return a click on reveal does nothing.
    if (order.size() < 2) {
        Log::Error("Battle: the theme draw needs at least two themes, it has " + std::to_string(count));
        return;
    }
    // The first two entries of the order are the left and right themes.
    _drawn = {order[0], order[1]};
    Log::Info("Randomize left " + std::to_string(order[0]) + " right " + std::to_string(order[1]));
    auto icons = battle::RollerIconsFor(order);
    for (size_t side = 0; side < 2; ++side) {
        ItemRoller* roller = _itemRoller[side].Get();
        if (!roller) continue;
        std::vector<std::shared_ptr<Sprite>> decoys;
        // The decoys are positions in _listTheme, like the main icon.
        for (int d : icons[side].decoys) decoys.push_back(_listTheme[static_cast<size_t>(d)]);
        roller->SetupItem(_listTheme[static_cast<size_t>(icons[side].main)], decoys);
    }
    _isReady = true;
    // Loading is asked for now, before the player reveals the draw, rather than when the halves
    // appear.
    if (BattleController* bc = BattleController::Instance()) bc->LoadBattleTheme(_drawn);
    if (GameObject* vs = _textVs.Get()) vs->SetActive(true);
}

void ThemeRandomize::OnClickReveal() {
    if (!_isReady) return;
    // Clearing the flag makes further clicks do nothing until the next GenerateBg.
    _isReady = false;
    Log::Info("Click Reveal");
    if (GameObject* t = _textReveal.Get()) t->SetActive(false);
    for (auto& r : _itemRoller)
        if (ItemRoller* roller = r.Get()) roller->RollItem();
    if (_finish) StopRoutine(_finish);
    _finish = StartRoutine(this, Finish());
}

// Counted from the click, the slash comes at 3.75 seconds, the boxes fade and the halves are
// revealed at 4.25, the slash fades from 4.5, and the draw is put away at 5.0, just as that fade
// ends. Changing one wait shifts all later steps.
Routine ThemeRandomize::Finish() {
    co_await Wait(3.75f);
    SFXManager::Play(Configs::SOUND_INDEX::ENTER_BATTLE);
    Image* slash = _slash.Get();
    Image* glow = _slashGlow.Get();
    if (slash) {
        if (RectTransform* r = slash->rectTransform()) r->SetAnchoredPosition({-237, 1927});
        slash->gameObject()->SetActive(true);
        slash->SetColor({1, 1, 1, 1});
        Ref<Image> g(glow);
        Tweens::LocalMove(slash->transform(), {0, 0, 0}, 0.1f).SetEase(Ease::InSine).OnComplete([g] {
            Image* gl = g.Get();
            if (!gl) return;
            gl->gameObject()->SetActive(true);
            UiServices::FadeImage(gl, 0.0f, 1.5f);
            Tweens::Scale(gl->transform(), 10.0f, 1.0f);
        });
    }
    // Undoes the growth and fade of an earlier draw. This runs before the slash lands, as the
    // callback above fires only after its 0.1 seconds, so the glow is switched on from a clean
    // state.
    if (glow) {
        glow->gameObject()->SetActive(false);
        glow->transform()->SetLocalScale({1, 1, 1});
        glow->SetColor({1, 1, 1, 1});
    }
    if (GameObject* vs = _textVs.Get()) vs->SetActive(false);
    co_await Wait(0.5f);
    for (auto& b : _boxGroup) UiServices::FadeGroup(b.Get(), 0.0f, 0.5f);
    if (BattleController* bc = BattleController::Instance()) bc->RevealBgSelector();
    co_await Wait(0.25f);
    // Fetched again because the image may have been destroyed during the waits, which would leave
    // the old pointer dangling.
    if ((slash = _slash.Get())) {
        Ref<GameObject> s(slash->gameObject());
        UiServices::FadeImage(slash, 0.0f, 0.5f).OnComplete([s] {
            if (GameObject* g = s.Get()) g->SetActive(false);
        });
    }
    co_await Wait(0.5f);
    // Nothing of the draw shows any more: the halves cover the screen.
    if (BattleController* bc = BattleController::Instance()) bc->PutDrawAway();
    _finish = {};
}

void ThemeRandomize::RegisterType() {
    if (TypeRegistry::Get().Find("ThemeRandomize")) return;
    TypeBuilder<ThemeRandomize>("ThemeRandomize")
        .Field("_listTheme", &ThemeRandomize::_listTheme)
        .Field("_textReveal", &ThemeRandomize::_textReveal)
        .Field("_textVs", &ThemeRandomize::_textVs)
        .Field("_slash", &ThemeRandomize::_slash)
        .Field("_slashGlow", &ThemeRandomize::_slashGlow)
        .Field("_boxGroup", &ThemeRandomize::_boxGroup);
}

}  // namespace pd::game
