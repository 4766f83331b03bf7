#pragma once
// A sprite particle emitter: emission over time and in bursts across a (looping) duration;
// each particle gets a life, speed, direction within a cone, size, colour and spin at
// birth, falls with gravity, and is sized and tinted over its life. The particles live in a
// fixed pool of maxParticles, so a running effect allocates nothing per frame.
//
// Drawn through the renderer as camera-facing quads in world space, in every camera pass
// whose culling mask holds the object's layer, sorted like a sprite (sorting layer, order,
// distance of the object from the camera).
//
// Random draws come from pd::Random, so a seeded run repeats exactly. The settings below
// are plain fields (templates set them by these names); change them between plays.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/RenderQueue.h"

namespace pd {

class Sprite;
class Material;

struct ParticleBurst {
    float time = 0;  // seconds into each pass of the duration
    int count = 10;
};

// Size-over-life point: time is a fraction of the particle's life (0..1).
struct ParticleCurveKey {
    float time = 0;
    float value = 1;
};

struct ParticleColorKey {
    float time = 0;
    Color color = Color::White();
};

enum class ParticleStopAction { None, Disable, Destroy };
enum class ParticleSimulationSpace { Local, World };
enum class ParticleStopMode { StopEmitting, StopEmittingAndClear };

class ParticleSystem : public Component, public IRenderSource {
    PD_COMPONENT(ParticleSystem)
public:
    ParticleSystem() = default;
    ~ParticleSystem() override;

    // ---- settings (ranges are [min, max])
    float duration = 1;
    bool looping = true;
    bool playOnAwake = true;
    int maxParticles = 100;
    float rateOverTime = 10;  // particles per second
    std::vector<ParticleBurst> bursts;
    Vec2 startLifetime{1, 1};
    Vec2 startSpeed{5, 5};
    Vec2 startSize{1, 1};        // world units (the sprite's height; width keeps its aspect)
    Vec2 startRotation{0, 0};    // degrees
    Vec2 angularVelocity{0, 0};  // degrees per second
    Color startColor = Color::White();
    std::vector<Color> startColorPalette;             // when set, each particle also takes one at random
    std::vector<ParticleColorKey> colorOverLifetime;  // multiplies the start colour
    std::vector<ParticleCurveKey> sizeOverLifetime;   // multiplies the start size
    float gravity = 0;                                // units per second squared along -y of the simulation space
    Vec3 direction{0, 1, 0};                          // local direction of travel
    float spread = 0;                                 // half-angle of the cone around it, degrees (180 = every way)
    bool planar = true;                               // directions and shapes stay in the local xy plane
    float shapeRadius = 0;                            // birth within this circle (sphere when not planar)
    Vec3 shapeBox{0, 0, 0};                           // or within this box (full size), when not zero
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
    ParticleStopAction stopAction = ParticleStopAction::None;
    bool unscaledTime = false;
    std::shared_ptr<Sprite> sprite;  // none: plain squares of the colour
    std::shared_ptr<Material> material;
    std::string sortingLayer = "Default";
    int order = 0;

    // ---- control; withChildren also drives the particle systems below this object
    // Starts emitting from the beginning of the duration (existing particles stay). Does
    // nothing while already emitting.
    void Play(bool withChildren = true);
    // StopEmitting: particles already out finish their lives; AndClear removes them too.
    void Stop(bool withChildren = true, ParticleStopMode mode = ParticleStopMode::StopEmitting);
    void Clear(bool withChildren = true);
    // Emits count particles now, playing or not.
    void Emit(int count);
    // Runs the simulation by dt seconds now (the frame does this on its own clock).
    void Simulate(float dt);

    // Emitting, or a play whose particles have not all died yet.
    bool isPlaying() const { return rt_.playing; }
    bool isEmitting() const { return rt_.emitting; }
    // Emitting or any particle alive (below this object too, when withChildren). Named
    // apart from Object::IsAlive, which says whether the component itself still exists.
    bool isAlive(bool withChildren = true) const;
    int particleCount() const { return rt_.count; }
    // Seconds into the current pass of the duration.
    float time() const { return rt_.time; }

    // Called once when a play has finished (emission over and every particle gone), before
    // the stop action.
    void SetOnStopped(std::function<void()> fn) { rt_.onStopped = std::move(fn); }

    // A live particle, for tests and tools (position in the simulation space).
    struct Particle {
        Vec3 position;
        Vec3 velocity;
        float age = 0;
        float lifetime = 1;
        float size = 1;
        float rotation = 0;
        float angularVelocity = 0;
        Color color = Color::White();
    };
    const Particle* particles() const { return rt_.pool.data(); }

    // IRenderSource
    void Submit(const RenderView& view, DrawList& list) override;

    static void RegisterType();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    // Pool and play state: a copy (Instantiate) starts with none of the original's particles.
    struct Runtime {
        Runtime() = default;
        Runtime(const Runtime&) {}
        Runtime& operator=(const Runtime&) { return *this; }

        std::vector<Particle> pool;
        int count = 0;
        bool playing = false;
        bool emitting = false;
        float time = 0;
        int cycle = 0;
        double emitCarry = 0;
        std::vector<int> burstCycle;  // the pass each burst last fired in
        Vec3 lastEmitterPos;
        bool hasLastEmitterPos = false;
        bool sourceAdded = false;
        std::function<void()> onStopped;
        std::string rankName;
        unsigned rankVersion = 0;
        int rank = 0;
    };

    void EnsurePool();
    void AddSource();
    void RemoveSourceNow();
    void PlaySelf();
    void StopSelf(ParticleStopMode mode);
    void EmitStep(float dt);
    void EmitOne(float age, Vec3 offset);
    void Finish();
    bool AliveSelf() const { return rt_.emitting || rt_.count > 0; }

    Runtime rt_;
};

}  // namespace pd
