/*
 * Simulates sparks by hand as child images of the object. Play appends a ring of them to _sparks,
 * so bursts may overlap; Update moves, fades and retires them, and OnDisable clears whatever is
 * left. The list holds Refs, so a spark whose image was destroyed elsewhere is skipped and then
 * dropped.
 */
#include "game/story/SparkBurst.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace pd::game {

void SparkBurst::Play() {
    // The sprite is loaded once and kept; if there was no renderer or no sprite, the next burst
    // tries again.
    if (!_loaded)
        if (Renderer* r = Renderer::Of(world())) _loaded = r->LoadSprite(_sprite);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const float kTau = 6.2831853f;
    // With the default 24 sparks each has a slot of 15 degrees, and the jitter adds up to 6 of
    // them. A count of zero makes no sparks and never reaches the division.
    for (int i = 0; i < _count; ++i) {
        GameObject* go = world().CreateGameObject("Spark", transform());
        go->SetLayer(gameObject()->layer());
        RectTransform* rt = go->AddComponent<RectTransform>();
        float size = _sizeMin + (_sizeMax - _sizeMin) * unit(_random);
        rt->SetSizeDelta({size, size});
        rt->SetAnchoredPosition({0, 0});
        Image* img = go->AddComponent<Image>();
        img->SetSprite(_loaded);
        // Sparks fly over the interface and must not catch taps meant for the buttons below.
        img->SetRaycastTarget(false);
        Spark s;
        s.image = img;
        // Evenly round the circle with a little jitter, so every burst reads as a ring.
        float a = (static_cast<float>(i) + 0.4f * unit(_random)) * kTau / static_cast<float>(_count);
        float speed = _speedMin + (_speedMax - _speedMin) * unit(_random);
        s.velocity = {std::cos(a) * speed, std::sin(a) * speed};
        // Lives vary from 0.75 to 1.25 times _lifetime, so the ring doesn't vanish all at once.
        s.life = _lifetime * (0.75f + 0.5f * unit(_random));
        // Each burst starts one colour further on: with three colours, spark 0 takes colour 0 in
        // the first burst and colour 1 in the second.
        s.color = _colors.empty() ? Color::White() : _colors[static_cast<size_t>(_played + i) % _colors.size()];
        img->SetColor(s.color);
        _sparks.push_back(s);
    }
    ++_played;
}

int SparkBurst::LiveSparks() const {
    return static_cast<int>(
        std::count_if(_sparks.begin(), _sparks.end(), [](const Spark& s) { return s.image.Get(); }));
}

void SparkBurst::Update() {
    if (_sparks.empty()) return;
    float dt = world().time().deltaTime;
    for (Spark& s : _sparks) {
        Image* img = s.image.Get();
        if (!img) continue;
        s.age += dt;
        if (s.age >= s.life) {
            world().Destroy(img->gameObject());
            // The cleared Ref marks the spark for removal after the loop, so the list doesn't
            // change while it is walked.
            s.image = nullptr;
            continue;
        }
        // A little drag so the ring opens fast and then hangs before it falls.
        s.velocity = s.velocity * std::exp(-2.2f * dt);
        s.velocity.y -= _gravity * dt;
        s.position = s.position + s.velocity * dt;
        if (RectTransform* rt = RectTransform::Of(img->gameObject())) rt->SetAnchoredPosition(s.position);
        Color c = s.color;
        float t = s.age / s.life;
        // Opaque for the first 60% of life, then a linear fade: at t = 0.8 alpha is 1 - 0.2 / 0.4
        // = 0.5.
        c.a = t < 0.6f ? 1.0f : std::max(0.0f, 1.0f - (t - 0.6f) / 0.4f);
        img->SetColor(c);
    }
    _sparks.erase(std::remove_if(_sparks.begin(), _sparks.end(), [](const Spark& s) { return !s.image.Get(); }),
                  _sparks.end());
}

// Destroys the images as well as the entries, so no spark is left hanging in mid-flight.
void SparkBurst::OnDisable() {
    for (Spark& s : _sparks)
        if (Image* img = s.image.Get()) world().Destroy(img->gameObject());
    _sparks.clear();
}

void SparkBurst::RegisterType() {
    if (TypeRegistry::Get().Find("SparkBurst")) return;
    TypeBuilder<SparkBurst>("SparkBurst")
        .Field("_sprite", &SparkBurst::_sprite)
        .Field("_count", &SparkBurst::_count)
        .Field("_speedMin", &SparkBurst::_speedMin)
        .Field("_speedMax", &SparkBurst::_speedMax)
        .Field("_sizeMin", &SparkBurst::_sizeMin)
        .Field("_sizeMax", &SparkBurst::_sizeMax)
        .Field("_lifetime", &SparkBurst::_lifetime)
        .Field("_gravity", &SparkBurst::_gravity)
        .Field("_colors", &SparkBurst::_colors);
}

}  // namespace pd::game
