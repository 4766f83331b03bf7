// Any other pop-up (settings, collections, a reward, the rating, no connection): a player
// closes it with its close control once it has finished coming in.
#include "app/autoplay/Driver.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/ui/Popup.h"
#include "game/ui/UIManager.h"

namespace pd::app::autoplay {

namespace {
class PopupDriver final : public Driver {
public:
    const char* Name() const override { return "pop-up"; }
    Verdict Decide(Player& p) override {
        game::UIManager* ui = game::UIManager::Instance();
        if (!ui || !ui->IsPopupShowing()) return Verdict::NotMine;
        for (game::Popup* popup : p.world().FindObjectsOfType<game::Popup>())
            if (popup->IsAllowClick && p.TapObject(popup->btnClose(), "close the pop-up")) return Verdict::Acted;
        return Verdict::Wait;
    }
};
}  // namespace

std::unique_ptr<Driver> MakePopupDriver() {
    return std::make_unique<PopupDriver>();
}

}  // namespace pd::app::autoplay
