// Draws the home HUD and the settings, rate, unlock, connection and reward views headless in both
// languages and writes one PNG each:  ui_screens OUT_DIR [WxH] [RESOURCES]
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/host/EngineHost.h"
#include "game/core/Session.h"
#include "game/core/UserData.h"
#include "game/localization/Localization.h"
#include "game/ui/Popup.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiServices.h"
#include "game/ui/UiTypes.h"
#include "tests/game/core/GameFakes.h"

using namespace pd;

// Exit codes: 2 for missing arguments or an unreadable size, 1 when the engine or the HUD cannot
// start, otherwise 0. A picture that fails to save does not change the code; shot only prints its
// error.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: ui_screens OUT_DIR [WxH] [RESOURCES]\n");
        return 2;
    }
    std::filesystem::path out = argv[1];
    int w = 1080, hgt = 1920;
    // Both numbers must parse: "1080x1920" fills two fields and goes on, while "1080" fills one
    // and ends the run with code 2.
    if (argc > 2 && std::sscanf(argv[2], "%dx%d", &w, &hgt) != 2) return 2;
    std::filesystem::path res = argc > 3 ? argv[3] : PD_SCREENS_RESOURCES;
    std::filesystem::create_directories(out);
    // The process id in the name keeps two runs at the same time from sharing one settings folder.
    auto data = std::filesystem::temp_directory_path() / ("pd-ui-screens-" + std::to_string(::getpid()));
    std::filesystem::create_directories(data);

    EngineOptions eo;
    eo.dataDir = data;
    eo.resourcesDir = res;
    ContextOptions co;
    co.mode = RenderMode::Headless;
    co.width = w;
    co.height = hgt;
    eo.graphics = co;
    eo.device.useHaptics = false;
    eo.device.logger = [](const std::string&) {};
    auto host = std::make_unique<EngineHost>(eo);
    if (!host->ok()) {
        std::fprintf(stderr, "%s\n", host->error().c_str());
        return 1;
    }
    auto session = std::make_unique<game::Session>(*host);
    game::RegisterUiTypes();
    World* world = &host->world();
    Renderer* renderer = &host->renderer();
    game::InstallUiResources(host->ui());
    std::string err;

    // A stand-in for the home screen behind the HUD.
    GameObject* back = world->CreateGameObject("Backdrop");
    back->SetLayer(5);
    std::string backJson;
    // A backdrop that cannot be loaded does not stop the run; the shots are then taken without it.
    if (GameObject* b = Resources::Instantiate(*world, "Views/ScreensBackdrop", nullptr, &err)) (void)b;

    game::UIManager* hud = game::UIManager::Create(*world, nullptr, &err);
    if (!hud) {
        std::fprintf(stderr, "HUD: %s\n", err.c_str());
        return 1;
    }
    auto step = [&](float seconds) {
        // Runs whole frames of 1/60 s until their sum reaches the wanted time, so step(0.1f) is
        // about six frames. No real time is waited for, which keeps the animation at the same
        // point in each run.
        for (float t = 0; t < seconds; t += 1.0f / 60.0f) world->Frame(1.0f / 60.0f);
    };
    step(0.1f);
    game::UserData::SetCoin(12500);
    // Answers true to every remote switch the UI asks about, so no button is left out of the
    // pictures because its switch is off.
    world->CreateGameObject("AdsStandIn")->AddComponent<test::FakeAds>()->remoteBool = [](const std::string&) {
        return true;
    };
    auto shot = [&](const std::string& name) {
        std::string e;
        auto file = out / (name + ".png");
        if (!renderer->SaveScreenshot(file, &e)) std::fprintf(stderr, "%s: %s\n", file.c_str(), e.c_str());
        else std::printf("%s\n", file.c_str());
    };
    // Each turn writes ten pictures under the same base names, kept apart by the suffix. The turn
    // must leave the HUD as it found it, or leftovers from English show up in the Vietnamese
    // shots.
    for (int lang : {0, 1}) {
        game::Localization::ChangeLanguage(lang);
        std::string suffix = lang == 0 ? "_en" : "_vi";
        hud->EnableTextCoin(true);
        hud->EnableSetting(true);
        hud->EnableDailyReward(true);
        hud->SetActiveButtonDaily(true);
        hud->SetActiveBtnBuildHome(true);
        hud->SetDataTag(nullptr,
                        lang == 0 ? "Dress Mia for her first day at school" : "Chọn đồ cho Mia đi học ngày đầu tiên");
        step(0.5f);
        shot("hud" + suffix);
        hud->SetActiveTag(false);
        // Opens one popup, photographs it and clears it away. The field comes by reference and is
        // read only after open() has run, so a popup created by that call is found.
        auto view = [&](const char* name, auto open, Ref<game::Popup>& field) {
            open();
            step(0.8f);
            shot(std::string(name) + suffix);
            if (game::Popup* p = field.Get()) {
                // The popup gets half a second to hide and is then switched off outright, so it
                // cannot show in the next picture.
                p->OnClickHide(false);
                step(0.5f);
                p->gameObject()->SetActive(false);
            }
            // Showing a view can leave these flags set, as the connection view does with the
            // block; clearing them lets the next view start from the same state.
            hud->SetBlockConnection(false);
            hud->IsShowPopup = false;
        };
        view(
            "settings", [&] { hud->ShowSettingView(); }, hud->SettingView);
        view(
            "rate", [&] { hud->ShowRateView(); }, hud->RateView);
        view(
            "unlock", [&] { hud->ShowUnlockView(Resources::Load<Sprite>(*world, "Art/ui/hud/heart"), [] {}); },
            hud->UnlockView);
        view(
            "connection", [&] { hud->ShowConnectionView(); }, hud->ConnectionView);
        view(
            "reward_battle", [&] { hud->ShowRewardView(1); }, hud->RewardView);
        view(
            "reward_free", [&] { hud->ShowRewardView(0); }, hud->RewardView);
        // Inside the doll house: the back button and the hint; then play with the skip button.
        hud->ActiveButtonClickDollHouse(true);
        hud->ActiveButtonWhenBuildHome(false);
        hud->ShowDollHouseHint(true);
        step(0.3f);
        shot("dollhouse" + suffix);
        // Undoes the doll house buttons before the play picture, which uses the same HUD.
        hud->ActiveButtonClickDollHouse(false);
        hud->ActiveButtonWhenBuildHome(true);
        game::UserData::SetFirstClickSkip(true);
        hud->ActiveButtonSkipStory(true);
        hud->SetDataTag(Resources::Load<Sprite>(*world, "Art/ui/hud/star"),
                        lang == 0 ? "Goal: a sunny picnic look" : "Mục tiêu: phong cách dã ngoại");
        step(0.3f);
        shot("play" + suffix);
        hud->ActiveButtonSkipStory(false);
        hud->SetActiveTag(false);
        // A toast over the HUD.
        hud->ShowToast(game::Localization::Instance()->GetStr(game::TextId::TOAST_NO_INTERNET));
        step(0.4f);
        shot("toast" + suffix);
        // With the 0.4 s before the shot this makes 3.4 s, longer than the 3.1 s a toast lives, so
        // it is gone before the next language's first picture.
        step(3.0f);
    }
    // The session was built on the host and so goes first. The data folder is removed last, when
    // the host that used it no longer exists.
    session.reset();
    host.reset();
    std::filesystem::remove_all(data);
    return 0;
}
