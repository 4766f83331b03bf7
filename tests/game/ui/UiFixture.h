#pragma once
// A game world with the interface running: the harness's services, the interface system on
// the null renderer, the game's types, and the HUD made from its template.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "game/core/Session.h"
#include "game/core/UserData.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiServices.h"
#include "game/ui/UiTypes.h"
#include "tests/game/core/GameFakes.h"
#include "tests/harness/GameHarness.h"

namespace pd::test {

class UiFixture : public ::testing::Test {
protected:
    void SetUp() override { Boot({}); }
    void TearDown() override { Shutdown(); }

    void Boot(HarnessOptions o) {
        Shutdown();
        h = std::make_unique<GameHarness>(o);
        session = std::make_unique<game::Session>(h->host());
        game::RegisterUiTypes();
        ui = std::make_unique<UISystem>(h->world());
        ui->SetRenderer(&h->renderer());
        game::InstallUiResources(*ui);
        FakeAds* a = h->world().CreateGameObject("AdsStandIn")->AddComponent<FakeAds>();
        a->remoteBool = [this](const std::string&) { return remoteSkip; };
        ads_ = a;
    }
    void Shutdown() {
        // The answers may hold a finished test's locals: none after the test.
        if (FakeAds* a = ads_.Get()) a->Reset();
        ads_ = nullptr;
        if (h) h->world().Clear();
        ui.reset();
        session.reset();
        h.reset();
    }
    game::UIManager* MakeHud() {
        game::UIManager* m = game::UIManager::Create(h->world());
        EXPECT_NE(m, nullptr);
        h->Step();
        return m;
    }
    // The centre of an interface element in screen pixels (top-left origin).
    Vec2 ScreenCentre(GameObject* go) {
        ui->UpdateCanvases();
        Vec3 c[4];
        RectTransform::Of(go)->GetWorldCorners(c);
        Vec3 m = (c[0] + c[2]) * 0.5f;
        return {m.x, ui->screenSize().y - m.y};
    }
    void TapOn(GameObject* go) {
        Vec2 p = ScreenCentre(go);
        h->Tap(p.x, p.y);
        h->Step();
    }
    static void Click(GameObject* go) { go->GetComponent<Button>()->onClick().Emit(); }

    std::unique_ptr<GameHarness> h;
    std::unique_ptr<game::Session> session;
    std::unique_ptr<UISystem> ui;
    // The ads side; gone with the world.
    FakeAds* ads() { return ads_.Get(); }
    Ref<FakeAds> ads_;
    bool remoteSkip = true;
};

}  // namespace pd::test
