// The doll house, visited from the home diary after every third chapter: open an open room,
// choose a free variant, buy one the coins pay for, hang the newest photograph, and go home.
#include <algorithm>
#include <cmath>
#include <vector>

#include "app/autoplay/Driver.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameManager.h"
#include "game/core/UserData.h"
#include "game/dollhouse/DollHouseController.h"
#include "game/dollhouse/DollHouseScene.h"
#include "game/story/GameController.h"
#include "game/ui/CameraController.h"
#include "game/ui/UIManager.h"

namespace pd::app::autoplay {

namespace {

using game::Configs;

// One visit spans many decisions, each making at most one tap that is taken. Enter taps the way in
// and clears the visit's state, Overview opens a single room, InRoom works through its steps, and
// Overview then leaves because _room is set.
class DollHouseDriver final : public Driver {
public:
    const char* Name() const override { return "doll house"; }

    Verdict Decide(Player& p) override {
        game::DollHouseController* house = game::DollHouseController::Instance();
        game::GameManager* gm = game::GameManager::Instance();
        game::UIManager* ui = game::UIManager::Instance();
        if (!house || !gm || !ui) return Verdict::NotMine;
        if (!gm->IsShowDollHouse) return Enter(p, *gm, *ui);
        // The visit counts as made only here, once the house is really open, not when its button
        // is tapped. That is what lets Enter try again after a tap that opened nothing.
        if (_enteredAt < 0) {
            _enteredAt = p.now();
            _visitedAfter = _tryingAfter;
        }
        // A tap aims at a place on the screen, and that place shifts while a camera is moving.
        if (Gliding()) return Verdict::Wait;
        if (house->isClickRoom && p.Hold("doll house")) return Verdict::Wait;
        game::DollHouseScene* panel = house->Panel();
        // The overview comes before the panel test because it needs no panel.
        if (house->isClickRoom) return Overview(p, *house, *ui);
        if (!panel || Moving(panel)) return Verdict::Wait;
        return InRoom(p, *house, *panel, *gm);
    }

private:
    // On the home diary after chapters 3, 6, 9 ...: in through the doll-house button, once.
    Verdict Enter(Player& p, game::GameManager& gm, game::UIManager& ui) {
        // Outside the house the clock is cleared, so the next visit starts its own sixty seconds.
        _enteredAt = -1;
        // At level 4 three chapters are finished and the visit is due; at level 5 it is four and
        // it is not. At level 1 the count is 0, which is divisible by 3 and so needs its own test.
        const int finished = game::UserData::CurrentLevel() - 1;
        if (!gm.IsHome || finished <= 0 || finished % 3 != 0 || finished == _visitedAfter) return Verdict::NotMine;
        // A tap the screen did not take (a cover still fading) is tried again, a few times.
        if (finished != _tryingAfter) {
            _tryingAfter = finished;
            _tries = 0;
        }
        // Only taps that were taken count as tries. After three without the house opening, this
        // chapter's visit is given up.
        if (_tries >= 3) return Verdict::NotMine;
        game::GameController* gc = game::GameController::Instance();
        GameObject* diary = gc && gc->Diary() ? gc->Diary()->gameObject() : nullptr;
        GameObject* next = ui.btnNextStory();
        // The diary is at rest with its buttons up: the same moment the player would go on.
        if (!diary || !diary->activeInHierarchy() || !next || !next->activeInHierarchy()) return Verdict::NotMine;
        if (!p.TapObject(ui.btnBuild(), "visit the doll house")) return Verdict::NotMine;
        ++_tries;
        // Cleared on every tap at the door, since a new visit must not inherit the finished steps
        // of the last one.
        _room = -1;
        _chosenFree = _bought = _hung = false;
        _tabsTried = 0;
        p.ThinkFor(1.5);
        return Verdict::Acted;
    }

    // A camera that is missing counts as being at rest.
    static bool Gliding() {
        game::CameraController* cc = game::CameraController::Instance();
        Camera* main = cc ? cc->MainCam.Get() : nullptr;
        Camera* house = cc ? cc->Cam_DollHouse.Get() : nullptr;
        return (main && Tweens::IsTweening(main->transform())) || (house && Tweens::IsTweening(house->transform()));
    }
    static bool Moving(game::DollHouseScene* panel) {
        RectTransform* rt = panel->panel();
        // The panel is at rest at y = 0. More than one unit away counts as moving even with no
        // tween running.
        return rt && (Tweens::IsTweening(rt->transform()) || std::fabs(rt->anchoredPosition().y) > 1);
    }

    Verdict Overview(Player& p, game::DollHouseController& house, game::UIManager& ui) {
        // After a minute inside no new room is opened and only the way back is left.
        const bool tooLong = p.now() - _enteredAt > 60;
        if (_room < 0 && !tooLong) {
            std::vector<int> open;
            for (int r = 0; r < house.RoomCount(); ++r)
                if (house.Room(r) && !house.Room(r)->IsLockShown()) open.push_back(r);
            if (!open.empty()) {
                // The pick is an index into the open rooms, not a room number: with rooms 0 and 2
                // open, pick 1 gives room 2.
                const int r = open[p.Pick(open.size())];
                GameObject* room = house.Room(r)->gameObject();
                // The room's own picture, not a piece of furniture in front of it.
                GameObject* shell =
                    room->transform()->childCount() > 0 ? room->transform()->GetChild(0)->gameObject() : room;
                // The room is remembered only if it took the tap; otherwise this same decision
                // goes on to the back button.
                if (p.TapObject(shell, "open room " + std::to_string(r))) {
                    _room = r;
                    p.ThinkFor(1.5);
                    return Verdict::Acted;
                }
            }
        }
        if (p.TapObject(ui.btnBack(), "back to the home diary")) {
            p.ThinkFor(1.5);
            return Verdict::Acted;
        }
        return Verdict::Wait;
    }

    // Runs the steps in a fixed order: free variant, purchase, photograph, done. Each flag closes
    // its step, so the next decision falls through to the following one. After sixty seconds all
    // are skipped but the last.
    Verdict InRoom(Player& p, game::DollHouseController& house, game::DollHouseScene& panel, game::GameManager& gm) {
        (void)house;
        const bool tooLong = p.now() - _enteredAt > 60;
        std::vector<game::ItemPreview*> previews = panel.previews();
        if (!_chosenFree && !tooLong) {
            std::vector<game::ItemPreview*> free;
            for (game::ItemPreview* v : previews)
                if (!v->isLock() && !v->isSelected()) free.push_back(v);
            // Set before the tap, so there is one attempt, whether or not anything was free.
            _chosenFree = true;
            if (!free.empty() && p.TapObject(free[p.Pick(free.size())]->gameObject(), "choose a free variant")) {
                p.ThinkFor(1.0);
                return Verdict::Acted;
            }
        }
        if (!_bought && !tooLong) {
            const int coins = game::UserData::Coin();
            for (game::ItemPreview* v : previews) {
                if (!v->isLock() || v->itemSO()->_typeLock != Configs::TYPE_LOCK::COIN) continue;
                // Only coin locks are considered, and the price may equal the purse: with 100
                // coins a variant at 100 is bought and one at 120 is passed over.
                if (v->itemSO()->_requireCoin > coins) continue;
                // Set before the tap so that a purchase is not repeated. If the tap is not taken,
                // the loop still tries the next variant it can afford.
                _bought = true;
                if (p.TapObject(v->gameObject(), "buy a variant")) {
                    p.ThinkFor(1.0);
                    return Verdict::Acted;
                }
            }
            // None here the coins pay for: look under the next tab.
            std::vector<game::TabItem*> tabs;
            for (game::TabItem* t : panel.tabs())
                if (t->gameObject()->activeInHierarchy()) tabs.push_back(t);
            // Tab 0 is never tapped, as it is taken to be open already. With three active tabs, 1
            // and 2 are tapped in turn, and each time _bought stays false so the next decision
            // searches the new previews.
            if (_tabsTried + 1 < static_cast<int>(tabs.size())) {
                ++_tabsTried;
                game::TabItem* next = tabs[static_cast<size_t>(_tabsTried)];
                if (p.TapObject(next->gameObject(), "look under another tab")) {
                    p.ThinkFor(1.0);
                    return Verdict::Acted;
                }
            }
            // No tab is left, or the tab did not take its tap: the search for something to buy
            // ends.
            _bought = true;
        }
        if (!_hung && !tooLong) {
            _hung = true;
            if (!gm.ListSpriteDoll.empty() && p.TapObject(panel.btnPutDoll(), "hang the newest photograph")) {
                p.ThinkFor(1.2);
                return Verdict::Acted;
            }
        }
        // Everything done in this room: out, and so home (the overview has its room).
        if (p.TapObject(panel.btnDone(), "done with the room")) {
            p.ThinkFor(1.5);
            return Verdict::Acted;
        }
        return Verdict::Wait;
    }

    // The finished-chapter count at the last visit; a match keeps Enter from going in twice.
    int _visitedAfter = 0;
    int _tryingAfter = 0, _tries = 0;
    // Negative means not inside the house.
    double _enteredAt = -1;
    int _room = -1;
    bool _chosenFree = false, _bought = false, _hung = false;
    int _tabsTried = 0;
};

}  // namespace

// The memory of past visits lives in the instance, so a fresh driver would visit again after the
// same chapter.
std::unique_ptr<Driver> MakeDollHouseDriver() {
    return std::make_unique<DollHouseDriver>();
}

}  // namespace pd::app::autoplay
