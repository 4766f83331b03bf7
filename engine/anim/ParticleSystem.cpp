/*
 * Simulates a pool of particles for one component and draws them as camera-facing quads. Simulate
 * ages and moves the live particles, lets EmitStep add new ones, and calls Finish once nothing is
 * left; Submit turns the survivors into quads. Live particles are packed into the first rt_.count
 * slots of rt_.pool, so emitting, killing and clearing all come down to changing that count.
 * rt_.emitting means new particles are still being produced, while rt_.playing stays set until the
 * last particle has died. EnsurePool has to run before slots are used, because maxParticles can
 * change between steps.
 */
#include "engine/anim/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace pd {

namespace {
// A step longer than this many passes of a looping duration drops the excess passes.
constexpr int kMaxPassesPerStep = 4;
// A looping pass of zero length would use up no time: each step would run through all its passes,
// repeating bursts at time 0 and emitting nothing by rate.
constexpr float kMinLoopDuration = 0.01f;
constexpr int kPoolLimit = 100000;

// Walks depth first and tests only IsAlive, so inactive objects are visited too. fn must not add
// or remove components or children, because the walk is iterating over them.
template <class F> void VisitSystems(const Transform* t, F& fn) {
    for (auto& c : t->gameObject()->components())
        if (c->IsAlive())
            if (auto* ps = dynamic_cast<ParticleSystem*>(c.get())) fn(ps);
    for (Transform* ch : t->children())
        if (ch->gameObject()->IsAlive()) VisitSystems(ch, fn);
}

// The walk starts at self's own transform, so withChildren covers self as well. Self is a template
// parameter so that the const isAlive can share this with the mutating calls.
template <class Self, class F> void ForSystems(Self* self, bool withChildren, F fn) {
    if (withChildren && self->transform()) VisitSystems(self->transform(), fn);
    else fn(self);
}

float Range(Vec2 r) {
    return Random::Range(r.x, r.y);
}

// Keys are expected in ascending time, and t outside them takes the nearest end key. No keys gives
// white, which leaves the particle's own colour unchanged when multiplied. With keys at 0.2 and
// 0.6, t = 0.3 blends a quarter of the way to the second.
Color EvalGradient(const std::vector<ParticleColorKey>& k, float t) {
    if (k.empty()) return Color::White();
    if (t <= k.front().time) return k.front().color;
    for (std::size_t i = 0; i + 1 < k.size(); ++i)
        if (t <= k[i + 1].time) {
            // Getting here means t is past key i, so the weight is above 0 and at most 1. Two keys
            // at the same time make a hard step: t equal to it gives the first, anything later
            // blends from the second.
            float span = k[i + 1].time - k[i].time;
            return Color::Lerp(k[i].color, k[i + 1].color, span > 0 ? (t - k[i].time) / span : 1.0f);
        }
    return k.back().color;
}

// Same lookup as EvalGradient, but no keys gives 1, so the size stays as it was at birth.
float EvalCurve(const std::vector<ParticleCurveKey>& k, float t) {
    if (k.empty()) return 1;
    if (t <= k.front().time) return k.front().value;
    for (std::size_t i = 0; i + 1 < k.size(); ++i)
        if (t <= k[i + 1].time) {
            float span = k[i + 1].time - k[i].time;
            return Lerp(k[i].value, k[i + 1].value, span > 0 ? (t - k[i].time) / span : 1.0f);
        }
    return k.back().value;
}
}  // namespace

// The renderer was given this pointer, so the registration must end before the object does.
ParticleSystem::~ParticleSystem() {
    RemoveSourceNow();
}

// ---------------------------------------------------------------- lifecycle

void ParticleSystem::Awake() {
    EnsurePool();
}

void ParticleSystem::OnEnable() {
    AddSource();
    if (playOnAwake) {
        // Enabling restarts from an empty system. emitting has to be cleared first, since PlaySelf
        // returns early while it is set. Without playOnAwake, the state kept from before the
        // disable simply carries on.
        rt_.count = 0;
        rt_.emitting = false;
        PlaySelf();
    }
}

void ParticleSystem::OnDisable() {
    RemoveSourceNow();
}

void ParticleSystem::Update() {
    if (!rt_.sourceAdded) AddSource();  // the renderer may have joined the world after us
    const Time& t = world().time();
    Simulate(unscaledTime ? t.unscaledDeltaTime : t.deltaTime);
}

// With no renderer the flag stays false, and Update tries again on its next call.
void ParticleSystem::AddSource() {
    if (rt_.sourceAdded) return;
    if (Renderer* r = Renderer::Of(world())) {
        r->AddSource(this, RenderStage::Cameras);
        rt_.sourceAdded = true;
    }
}

void ParticleSystem::RemoveSourceNow() {
    if (!rt_.sourceAdded) return;
    if (Renderer* r = Renderer::Of(world())) r->RemoveSource(this);
    rt_.sourceAdded = false;
}

// Reallocates only when the clamped limit differs from the current size. Shrinking drops the
// particles in the highest slots: with 80 alive and maxParticles lowered to 50, the first 50
// remain.
void ParticleSystem::EnsurePool() {
    std::size_t want = static_cast<std::size_t>(std::clamp(maxParticles, 0, kPoolLimit));
    if (rt_.pool.size() == want) return;
    rt_.pool.resize(want);
    rt_.count = std::min(rt_.count, static_cast<int>(want));
}

// ---------------------------------------------------------------- control

void ParticleSystem::Play(bool withChildren) {
    ForSystems(this, withChildren, [](ParticleSystem* ps) { ps->PlaySelf(); });
}

void ParticleSystem::Stop(bool withChildren, ParticleStopMode mode) {
    ForSystems(this, withChildren, [mode](ParticleSystem* ps) { ps->StopSelf(mode); });
}

void ParticleSystem::Clear(bool withChildren) {
    // Only the live count is reset; a system that is emitting goes on emitting.
    ForSystems(this, withChildren, [](ParticleSystem* ps) { ps->rt_.count = 0; });
}

bool ParticleSystem::isAlive(bool withChildren) const {
    bool alive = false;
    ForSystems(this, withChildren, [&alive](const ParticleSystem* ps) { alive = alive || ps->AliveSelf(); });
    return alive;
}

// Does nothing while already emitting. After a stop it restarts the clock but leaves older
// particles to live out their time.
void ParticleSystem::PlaySelf() {
    EnsurePool();
    if (rt_.emitting) return;
    rt_.playing = true;
    rt_.emitting = true;
    rt_.time = 0;
    rt_.cycle = 0;
    rt_.emitCarry = 0;
    // Cycles count from 0, so -1 marks a burst that has not fired yet.
    rt_.burstCycle.assign(bursts.size(), -1);
    // Forgetting the old position keeps a move made between two plays from smearing the first
    // particles along the path.
    rt_.hasLastEmitterPos = false;
}

// playing stays set on purpose of the ending sequence: the next Simulate that finds no particles
// left calls Finish, even after a clear.
void ParticleSystem::StopSelf(ParticleStopMode mode) {
    rt_.emitting = false;
    if (mode == ParticleStopMode::StopEmittingAndClear) rt_.count = 0;
}

// Works without Play and leaves playing alone, so these particles do not by themselves lead to
// Finish. Requests beyond the pool's free slots are dropped.
void ParticleSystem::Emit(int count) {
    EnsurePool();
    for (int i = 0; i < count && rt_.count < static_cast<int>(rt_.pool.size()); ++i) EmitOne(0, {});
}

void ParticleSystem::Finish() {
    // Cleared before the callback, so that a Play made inside it is not undone here.
    rt_.playing = false;
    if (rt_.onStopped) {
        auto fn = rt_.onStopped;  // it may replace itself
        fn();
    }
    // The callback may have destroyed this object, so this has to be tested after it and before
    // the stop action.
    if (!Object::IsAlive() || !gameObject()) return;
    if (stopAction == ParticleStopAction::Destroy) {
        world().Destroy(gameObject());
    } else if (stopAction == ParticleStopAction::Disable) {
        gameObject()->SetActive(false);
    }
}

// ---------------------------------------------------------------- simulation

void ParticleSystem::Simulate(float dt) {
    // Written as a negation so that NaN becomes 0 along with negative steps. A zero step can still
    // fire bursts and finish the system.
    if (!(dt > 0)) dt = 0;
    EnsurePool();
    const float g = gravity;
    int n = rt_.count;
    for (int i = 0; i < n;) {
        Particle& p = rt_.pool[static_cast<std::size_t>(i)];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last live particle fills the gap, and i stays put so that it gets its own
            // update. With 5 alive and slot 1 expiring, slot 4 moves to slot 1 and n becomes 4.
            // Slot order is therefore not birth order.
            p = rt_.pool[static_cast<std::size_t>(--n)];
            continue;
        }
        // Gravity acts along y of the simulation space, so in Local space it turns with the
        // emitter.
        p.velocity.y -= g * dt;
        p.position += p.velocity * dt;
        p.rotation += p.angularVelocity * dt;
        ++i;
    }
    rt_.count = n;
    // Emission follows the ageing loop because EmitOne already advances newborns to the end of the
    // step; the other order would move them twice. Finish comes last, as it may destroy the
    // object.
    if (rt_.emitting) EmitStep(dt);
    if (rt_.playing && !rt_.emitting && rt_.count == 0) Finish();
}

// Emission over this step, pass by pass of the duration. Each particle is born at its own
// moment inside the step and aged by the rest of it, so trails stay even at any frame rate.
void ParticleSystem::EmitStep(float dt) {
    Transform* tr = transform();
    if (!tr) return;
    Vec3 emitterPos = tr->position();
    Vec3 moved = rt_.hasLastEmitterPos ? emitterPos - rt_.lastEmitterPos : Vec3{};
    rt_.lastEmitterPos = emitterPos;
    rt_.hasLastEmitterPos = true;
    const bool world = simulationSpace == ParticleSimulationSpace::World;
    // A one-shot may have duration 0: it fires its bursts at time 0 and stops in the same step.
    const float dur = looping ? std::max(duration, kMinLoopDuration) : std::max(duration, 0.0f);
    const int cap = static_cast<int>(rt_.pool.size());
    // If the number of bursts changed during play, all of them count as unfired again.
    if (rt_.burstCycle.size() != bursts.size()) rt_.burstCycle.assign(bursts.size(), -1);

    // A particle born `age` seconds before the step's end sat where the emitter was then.
    auto born = [&](float age) {
        // With dt 0.1 and an emitter that moved 4 along x, a particle of age 0.025 is shifted by
        // -1. Local positions follow the emitter and need no shift.
        Vec3 offset = world && dt > 0 ? moved * (-std::min(age / dt, 1.0f)) : Vec3{};
        EmitOne(age, offset);
    };

    // elapsed is the part of the step used by earlier passes. With duration 1, time 0.9 and dt
    // 0.3, the first pass covers 0.1 and wraps, and the second covers 0.2 and ends the step.
    float elapsed = 0, remaining = dt;
    for (int pass = 0; pass < kMaxPassesPerStep && rt_.emitting; ++pass) {
        const float from = rt_.time;
        const float span = std::min(remaining, std::max(0.0f, dur - from));
        const float to = from + span;
        for (std::size_t b = 0; b < bursts.size(); ++b) {
            const ParticleBurst& burst = bursts[b];
            // burstCycle limits a burst to once per cycle. There is no lower bound on its time, so
            // an unfired burst already behind the clock still goes out, and one later than the
            // duration does not.
            if (rt_.burstCycle[b] == rt_.cycle || burst.time > to || burst.time > dur) continue;
            rt_.burstCycle[b] = rt_.cycle;
            // In the example above, a burst at time 0 of the second pass has age 0.3 - 0.1 = 0.2.
            float age = dt - (elapsed + std::max(0.0f, burst.time - from));
            for (int k = 0; k < burst.count && rt_.count < cap; ++k) born(age);
        }
        if (rateOverTime > 0 && span > 0) {
            // The carry is the fraction of a particle left from before. At rate 10, span 0.25 and
            // carry 0.3 the total is 2.8: two are born, 0.07 and 0.17 into the span, and 0.8 is
            // carried on.
            double carry = rt_.emitCarry;
            double total = carry + static_cast<double>(rateOverTime) * span;
            long long whole = static_cast<long long>(std::floor(total));
            long long emit = std::min<long long>(whole, cap);  // a hostile rate cannot spin here
            for (long long k = 1; k <= emit; ++k) {
                float at = static_cast<float>((static_cast<double>(k) - carry) / rateOverTime);
                born(dt - (elapsed + at));
            }
            // Subtracts whole, not emit, so particles cut off by the cap are dropped instead of
            // piling up for later steps.
            rt_.emitCarry = total - static_cast<double>(whole);
        }
        elapsed += span;
        remaining -= span;
        rt_.time = to;
        if (to < dur) break;
        if (!looping) {
            rt_.emitting = false;
            break;
        }
        // The next pass starts now: a burst at its time 0 goes out in this step, even
        // when the step ended exactly on the wrap.
        rt_.time = 0;
        // A new cycle number makes every burst eligible again.
        ++rt_.cycle;
    }
}

// age is the time since birth, and offset is a world-space shift used only in World space. A full
// pool returns before any random draw.
void ParticleSystem::EmitOne(float age, Vec3 offset) {
    if (rt_.count >= static_cast<int>(rt_.pool.size())) return;
    const float life = Range(startLifetime);
    // Every draw happens whether or not the particle survives, so runs stay in step.
    Vec3 local{};
    // A box with any non-zero side takes precedence over the radius; both are centred on the
    // emitter.
    if (shapeBox.x != 0 || shapeBox.y != 0 || shapeBox.z != 0) {
        local = {Random::Range(-0.5f * std::fabs(shapeBox.x), 0.5f * std::fabs(shapeBox.x)),
                 Random::Range(-0.5f * std::fabs(shapeBox.y), 0.5f * std::fabs(shapeBox.y)),
                 planar ? 0.0f : Random::Range(-0.5f * std::fabs(shapeBox.z), 0.5f * std::fabs(shapeBox.z))};
    } else if (shapeRadius > 0) {
        float a = Random::Range(0.0f, 2 * kPi);
        if (planar) {
            // The square root spreads points evenly over the disc: a draw of 0.25 gives half the
            // radius, which encloses a quarter of the area. The cube root below does the same for
            // a ball's volume.
            float r = shapeRadius * std::sqrt(Random::Value());
            local = {r * std::cos(a), r * std::sin(a), 0};
        } else {
            float z = Random::Range(-1.0f, 1.0f);
            float s = std::sqrt(std::max(0.0f, 1 - z * z));
            float r = shapeRadius * std::cbrt(Random::Value());
            local = Vec3{s * std::cos(a), s * std::sin(a), z} * r;
        }
    }
    Vec3 d = direction.Length() > 1e-6f ? direction.Normalized() : Vec3{0, 1, 0};
    if (spread > 0) {
        // spread is the angle to either side of the direction, so 180 covers every direction.
        float half = std::min(spread, 180.0f) * kDeg2Rad;
        if (planar) {
            float base = std::atan2(d.y, d.x);
            float a = base + Random::Range(-half, half);
            d = {std::cos(a), std::sin(a), 0};
        } else {
            // Drawing the cosine evenly, not the angle, keeps directions from crowding around the
            // cone's axis.
            float cosT = Random::Range(std::cos(half), 1.0f);
            float sinT = std::sqrt(std::max(0.0f, 1 - cosT * cosT));
            float phi = Random::Range(0.0f, 2 * kPi);
            // The cross product with a nearly parallel axis would be close to zero, so x replaces
            // y once d is within about 26 degrees of the y axis.
            Vec3 helper = std::fabs(d.y) < 0.9f ? Vec3{0, 1, 0} : Vec3{1, 0, 0};
            Vec3 u = Vec3::Cross(d, helper).Normalized();
            Vec3 v = Vec3::Cross(d, u);
            d = d * cosT + (u * std::cos(phi) + v * std::sin(phi)) * sinT;
        }
    }
    const float speed = Range(startSpeed);
    const float size = Range(startSize);
    const float rot = Range(startRotation);
    const float spin = Range(angularVelocity);
    Color color = startColor;
    if (!startColorPalette.empty())
        color =
            color *
            startColorPalette[static_cast<std::size_t>(Random::Range(0, static_cast<int>(startColorPalette.size())))];

    // Rounding in EmitStep can make the age slightly negative. A particle whose life would already
    // be over never takes a slot.
    if (age < 0) age = 0;
    if (!(life > 0) || age >= life) return;

    Particle& p = rt_.pool[static_cast<std::size_t>(rt_.count++)];
    Vec3 vel = d * speed;
    if (simulationSpace == ParticleSimulationSpace::World) {
        const Transform* tr = transform();
        p.position = tr->TransformPoint(local) + offset;
        // Velocity is only rotated, so the emitter's scale affects where particles start but not
        // their speed.
        vel = tr->rotation() * vel;
    } else {
        p.position = local;
    }
    p.velocity = vel;
    p.age = age;
    p.lifetime = life;
    p.size = size;
    p.rotation = rot;
    p.angularVelocity = spin;
    p.color = color;
    // Catch up with the part of the step since its birth.
    p.position += vel * age + Vec3{0, -0.5f * gravity * age * age, 0};
    // The position line above uses the starting velocity plus the exact fall, so velocity is
    // updated after it. With gravity 10 and age 0.1, the particle drops 0.05 and its y velocity
    // falls by 1.
    p.velocity.y -= gravity * age;
    p.rotation += spin * age;
}

// ---------------------------------------------------------------- drawing

void ParticleSystem::Submit(const RenderView& view, DrawList& list) {
    if (rt_.count == 0 || view.IsOverlay() || !Object::IsAlive() || !isActiveAndEnabled()) return;
    GameObject* g = gameObject();
    if (!view.SeesLayer(g->layer())) return;
    if (Renderer* r = Renderer::Of(world())) {
        // The rank is looked up again only when the layer name or the renderer's layer table
        // version changes.
        if (rt_.rankVersion != r->GetSortingLayers().Version() || rt_.rankName != sortingLayer) {
            rt_.rank = r->SortingRank(sortingLayer);
            rt_.rankName = sortingLayer;
            rt_.rankVersion = r->GetSortingLayers().Version();
        }
    }
    const Transform* tr = transform();
    // One key serves the whole system, so its particles sort against other drawables by the
    // emitter's distance, not their own.
    const SortKey key{rt_.rank, order, view.Distance(tr->position())};

    TextureId tex = kNoTexture;
    // The order is bottom left, top left, top right, bottom right, and must match the corners
    // array below.
    Vec2 uvs[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    float aspect = 1;
    if (sprite) {
        if (const Texture* t = sprite->GetTexture().get()) tex = t->Id();
        sprite->Uvs(uvs);
        const PixelRect& rc = sprite->Rect();
        if (rc.width > 0 && rc.height > 0) aspect = rc.width / rc.height;
    }

    // Quads face the camera: its right and up axes are the view matrix's first rows.
    const Mat4& v = view.view;
    Vec3 right{v.at(0, 0), v.at(0, 1), v.at(0, 2)};
    Vec3 up{v.at(1, 0), v.at(1, 1), v.at(1, 2)};
    // A view matrix with a collapsed axis cannot be normalized, so the quads fall back to the
    // world x and y axes.
    if (right.Length() < 1e-6f || up.Length() < 1e-6f) {
        right = {1, 0, 0};
        up = {0, 1, 0};
    } else {
        right = right.Normalized();
        up = up.Normalized();
    }

    const bool local = simulationSpace == ParticleSimulationSpace::Local;
    const Mat4& m = tr->localToWorldMatrix();
    // Only the x scale is used, so a non-uniform scale does not stretch the quads. It applies to
    // the size in World space too.
    const float scale = std::fabs(tr->lossyScale().x);
    for (int i = 0; i < rt_.count; ++i) {
        const Particle& p = rt_.pool[static_cast<std::size_t>(i)];
        float life = p.lifetime > 0 ? p.age / p.lifetime : 1.0f;
        Color c = p.color * EvalGradient(colorOverLifetime, life);
        if (c.a <= 0) continue;
        float s = p.size * EvalCurve(sizeOverLifetime, life) * scale;
        if (!(s > 0)) continue;
        Vec3 centre = local ? m.MultiplyPoint(p.position) : p.position;
        // Size is the quad's height; the width follows from the sprite's aspect.
        float hh = 0.5f * s, hw = hh * aspect;
        float a = p.rotation * kDeg2Rad, cs = std::cos(a), sn = std::sin(a);
        // Both axes turn together in the camera plane, with positive angles taking right towards
        // up: at 90 degrees the quad's width runs along up.
        Vec3 rx = (right * cs + up * sn) * hw;
        Vec3 uy = (up * cs - right * sn) * hh;
        const Vec3 corners[4] = {centre - rx - uy, centre - rx + uy, centre + rx + uy, centre + rx - uy};
        list.SubmitQuad(tex, material.get(), corners, uvs, c, key);
    }
}

// ---------------------------------------------------------------- reflection

void ParticleSystem::RegisterType() {
    auto& reg = TypeRegistry::Get();
    // ParticleSystem is registered last and stands for the whole group, so a repeated call changes
    // nothing.
    if (reg.Find("ParticleSystem")) return;
    reg.AddEnum<ParticleStopAction>("ParticleStopAction", {{"None", 0}, {"Disable", 1}, {"Destroy", 2}});
    reg.AddEnum<ParticleSimulationSpace>("ParticleSimulationSpace", {{"Local", 0}, {"World", 1}});
    TypeBuilder<ParticleBurst>("ParticleBurst")
        .Field("time", &ParticleBurst::time)
        .Field("count", &ParticleBurst::count);
    TypeBuilder<ParticleCurveKey>("ParticleCurveKey")
        .Field("time", &ParticleCurveKey::time)
        .Field("value", &ParticleCurveKey::value);
    TypeBuilder<ParticleColorKey>("ParticleColorKey")
        .Field("time", &ParticleColorKey::time)
        .Field("color", &ParticleColorKey::color);
    // Only the settings are registered; the running state in rt_ is not exposed to reflection.
    TypeBuilder<ParticleSystem>("ParticleSystem")
        .Field("duration", &ParticleSystem::duration)
        .Field("looping", &ParticleSystem::looping)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("rateOverTime", &ParticleSystem::rateOverTime)
        .Field("bursts", &ParticleSystem::bursts)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("startRotation", &ParticleSystem::startRotation)
        .Field("angularVelocity", &ParticleSystem::angularVelocity)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("startColorPalette", &ParticleSystem::startColorPalette)
        .Field("colorOverLifetime", &ParticleSystem::colorOverLifetime)
        .Field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime)
        .Field("gravity", &ParticleSystem::gravity)
        .Field("direction", &ParticleSystem::direction)
        .Field("spread", &ParticleSystem::spread)
        .Field("planar", &ParticleSystem::planar)
        .Field("shapeRadius", &ParticleSystem::shapeRadius)
        .Field("shapeBox", &ParticleSystem::shapeBox)
        .Field("simulationSpace", &ParticleSystem::simulationSpace)
        .Field("stopAction", &ParticleSystem::stopAction)
        .Field("unscaledTime", &ParticleSystem::unscaledTime)
        .Field("sprite", &ParticleSystem::sprite)
        .Field("material", &ParticleSystem::material)
        .Field("sortingLayer", &ParticleSystem::sortingLayer)
        .Field("order", &ParticleSystem::order);
}

}  // namespace pd
