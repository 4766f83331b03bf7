#pragma once
// A world with the interface service and a 1080 x 1920 screen, plus helpers that build
// interface objects the way templates do.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace pd::test {

class UiFixture : public ::testing::Test {
protected:
    UiFixture() : ui(world) { ui.SetScreenSize(1080, 1920); }

    GameObject* MakeCanvas(const char* name = "Canvas", int sortingOrder = 0) {
        GameObject* go = world.CreateGameObject(name);
        Canvas* c = go->AddComponent<Canvas>();
        c->SetSortingOrder(sortingOrder);
        go->SetLayer(5);
        ui.UpdateCanvases();
        return go;
    }
    // A child rect: anchors and pivot centred unless changed, size w x h at (x, y).
    RectTransform* MakeRect(GameObject* parent, const char* name, Vec2 pos, Vec2 size, int layer = 5) {
        GameObject* go = world.CreateGameObject(name, parent->transform());
        go->SetLayer(layer);
        RectTransform* rt = go->AddComponent<RectTransform>();
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(pos);
        return rt;
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Frame(1.0f / 60.0f);
    }

    World world;
    UISystem ui;
};

}  // namespace pd::test
