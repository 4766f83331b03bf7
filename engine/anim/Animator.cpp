/*
 * Plays the states of an AnimatorController on a game object and its children. Advance takes the
 * time step, follows transitions, moves the clip time, writes the pose and then fires events. It,
 * Play and the parameter setters first call EnsureBound, which resolves the controller's bindings
 * to objects and records their original values. The running state is kept in rt_; its generation
 * counter rises on each bind, state entry and disable, so an event dispatch can tell that a
 * callback has moved the animator on and stop.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimTargets.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"

namespace pd {

namespace {
// Bounds the work of one Advance: chains of exit-time transitions and looping passes.
constexpr int kMaxHops = 8;
// Counted back from the pass in which a step ends, so FireEvents looks at up to 17 passes, that
// one included.
constexpr int kMaxLoopPasses = 16;

// Lets CurrentStateName return a reference even when no state is active.
const std::string kNoState;

// Replaces one component and keeps the other two; an axis outside 0..2 leaves the vector as it
// was.
Vec3 WithAxis(Vec3 v, int axis, float x) {
    if (axis == 0) v.x = x;
    else if (axis == 1) v.y = x;
    else if (axis == 2) v.z = x;
    return v;
}

const char* PropertyName(AnimProperty p) {
    switch (p) {
        case AnimProperty::Position: return "position";
        case AnimProperty::Rotation: return "rotation";
        case AnimProperty::Scale: return "scale";
        case AnimProperty::Alpha: return "alpha";
        case AnimProperty::Sprite: return "sprite";
    }
    return "?";
}
}  // namespace

// ---------------------------------------------------------------- set-up

void Animator::SetController(std::shared_ptr<AnimatorController> c) {
    controller_ = std::move(c);
    // Makes EnsureBound bind again even if the same controller is set twice. Values written by the
    // previous controller are not put back, so Bind records them as the new defaults.
    rt_.boundTo = nullptr;
    rt_.state = -1;
    if (EnsureBound()) WritePose();
}

// False means there is nothing to play: no controller, no states or no game object. A new binding
// starts in the default state with fresh parameters, but the pose is left for the caller to write.
bool Animator::EnsureBound() {
    if (!controller_ || controller_->states().empty() || !gameObject()) return false;
    if (rt_.boundTo != controller_.get()) {
        Bind();
        ResetParameters();
        Enter(controller_->defaultState(), 0);
    }
    return true;
}

void Animator::Bind() {
    controller_->ResolveSprites(world());
    rt_.boundTo = controller_.get();
    // A dispatch that is running while a callback causes this bind sees the new number and stops.
    ++rt_.generation;
    const auto& bindings = controller_->bindings();
    // One slot per binding, in the controller's order, because tracks refer to targets by index. A
    // binding that cannot be resolved keeps its slot and stays invalid.
    rt_.targets.assign(bindings.size(), Target{});
    Transform* root = transform();
    for (std::size_t i = 0; i < bindings.size(); ++i) {
        const AnimBinding& b = bindings[i];
        Target& tg = rt_.targets[i];
        Transform* t = root ? root->Find(b.path) : nullptr;
        if (!t) {
            Warn("", "no child \"" + b.path + "\" for its " + PropertyName(b.property) + " track");
            continue;
        }
        GameObject* g = t->gameObject();
        tg.object = g;
        switch (b.property) {
            case AnimProperty::Position: tg.defaultVec = t->localPosition(); break;
            case AnimProperty::Scale: tg.defaultVec = t->localScale(); break;
            case AnimProperty::Rotation: tg.defaultVec = tg.euler = t->localEulerAngles(); break;
            case AnimProperty::Alpha:
            case AnimProperty::Sprite: {
                bool alpha = b.property == AnimProperty::Alpha;
                for (auto& cp : g->components()) {
                    Component* c = cp.get();
                    // An empty component name accepts the first component on the object that can
                    // take the value.
                    if (!c->IsAlive() || (!b.component.empty() && b.component != c->TypeName())) continue;
                    // The built-in renderer is tried before the registered hooks and serves alpha
                    // and sprite tracks alike, so both defaults are recorded.
                    if (auto* sr = dynamic_cast<SpriteRenderer*>(c)) {
                        tg.component = c;
                        tg.defaultAlpha = sr->color().a;
                        tg.defaultSprite = sr->sprite();
                        break;
                    }
                    if (alpha) {
                        if (const AlphaHook* h = AnimTargets::FindAlpha(c->TypeName())) {
                            tg.component = c;
                            tg.alphaHook = h;
                            // A hook without a getter is taken to start fully opaque.
                            tg.defaultAlpha = h->get ? h->get(c) : 1.0f;
                            break;
                        }
                    } else if (const SpriteHook* h = AnimTargets::FindSprite(c->TypeName())) {
                        tg.component = c;
                        tg.spriteHook = h;
                        if (h->get) tg.defaultSprite = h->get(c);
                        break;
                    }
                }
                if (!tg.component) {
                    Warn("", std::string("no component on \"") + (b.path.empty() ? g->name() : b.path) +
                                 "\" takes its " + PropertyName(b.property) + " track" +
                                 (b.component.empty() ? "" : " (wanted " + b.component + ")"));
                    // Goes on with the next binding and skips the line that marks the target
                    // valid, so WritePose and RestoreDefaults pass over it.
                    continue;
                }
                break;
            }
        }
        tg.valid = true;
    }
    // Set after the loop, so the first bind reports all of its problems and later binds stay
    // quiet.
    rt_.warnedBinding = true;
}

void Animator::RestoreDefaults() {
    // The targets line up with the bindings of the controller they were made for; with another one
    // the indices would not match.
    if (!controller_ || rt_.boundTo != controller_.get()) return;
    const auto& bindings = controller_->bindings();
    for (std::size_t i = 0; i < rt_.targets.size() && i < bindings.size(); ++i) {
        Target& tg = rt_.targets[i];
        GameObject* g = tg.valid ? tg.object.Get() : nullptr;
        if (!g) continue;
        switch (bindings[i].property) {
            case AnimProperty::Position: g->transform()->SetLocalPosition(tg.defaultVec); break;
            case AnimProperty::Scale: g->transform()->SetLocalScale(tg.defaultVec); break;
            case AnimProperty::Rotation: g->transform()->SetLocalEulerAngles(tg.defaultVec); break;
            case AnimProperty::Alpha:
                if (Component* c = tg.component.Get()) {
                    if (tg.alphaHook) {
                        if (tg.alphaHook->set) tg.alphaHook->set(c, tg.defaultAlpha);
                    } else if (auto* sr = dynamic_cast<SpriteRenderer*>(c)) {
                        // Starts from the current colour so that only alpha is put back, not a
                        // tint that other code has set since.
                        Color col = sr->color();
                        col.a = tg.defaultAlpha;
                        sr->SetColor(col);
                    }
                }
                break;
            case AnimProperty::Sprite:
                if (Component* c = tg.component.Get()) {
                    if (tg.spriteHook) {
                        if (tg.spriteHook->set) tg.spriteHook->set(c, tg.defaultSprite);
                    } else if (auto* sr = dynamic_cast<SpriteRenderer*>(c)) {
                        sr->SetSprite(tg.defaultSprite);
                    }
                }
                break;
        }
    }
}

// Fills one value per parameter in the controller's order, so a parameter's index is valid for
// both lists. Triggers start cleared; only a bool with a true default starts as 1.
void Animator::ResetParameters() {
    rt_.params.clear();
    if (!controller_) return;
    for (const auto& p : controller_->parameters())
        rt_.params.push_back(p.type == AnimParamType::Bool && p.defaultValue ? 1 : 0);
}

// The flags set here change the next step: justEntered lets events at the starting time itself
// fire, and poseDirty forces a pose write even if the state and time match the last one written.
void Animator::Enter(int state, float time) {
    rt_.state = state;
    rt_.time = std::max(0.0f, time);
    rt_.justEntered = true;
    rt_.poseDirty = true;
    ++rt_.generation;
}

void Animator::Rebind() {
    if (!controller_ || controller_->states().empty() || !gameObject()) return;
    // Has to come before Bind, which would otherwise record the half-played pose as the default.
    // The pose of the default state is written by the next Advance.
    RestoreDefaults();
    Bind();
    ResetParameters();
    Enter(controller_->defaultState(), 0);
}

void Animator::OnEnable() {
    if (!controller_ || controller_->states().empty()) return;
    // Binds only for a new controller, so switching the object off and on keeps the defaults
    // recorded earlier. Playback and parameters start over in either case.
    if (rt_.boundTo != controller_.get()) Bind();
    ResetParameters();
    Enter(controller_->defaultState(), 0);
    WritePose();
}

void Animator::OnDisable() {
    // Stops a dispatch whose callback disabled the animator; Advance then returns without touching
    // the state.
    ++rt_.generation;
}

void Animator::Update() {
    const Time& t = world().time();
    Advance(unscaledTime_ ? t.unscaledDeltaTime : t.deltaTime);
}

// ---------------------------------------------------------------- playing

void Animator::Play(const std::string& stateName, float normalizedTime) {
    if (!EnsureBound()) {
        Warn("play", "cannot play \"" + stateName + "\": no controller");
        return;
    }
    int s = controller_->FindState(stateName);
    if (s < 0) {
        Warn("state:" + stateName, "no state named \"" + stateName + "\"");
        return;
    }
    float len =
        controller_->clips()[static_cast<std::size_t>(controller_->states()[static_cast<std::size_t>(s)].clip)].length;
    // Negative, infinite and NaN positions become 0. Values above 1 are kept: 1.5 on a looping
    // 2-second clip enters at 3 seconds, which WritePose wraps to 1.
    float n = std::isfinite(normalizedTime) ? std::max(0.0f, normalizedTime) : 0.0f;
    Enter(s, n * len);
    WritePose();
}

// Null while no state is active or the controller is not bound yet. Other methods use this as
// their check before they index the state list.
const AnimationClip* Animator::CurrentClip() const {
    if (!controller_ || rt_.boundTo != controller_.get() || rt_.state < 0) return nullptr;
    const AnimState& st = controller_->states()[static_cast<std::size_t>(rt_.state)];
    return &controller_->clips()[static_cast<std::size_t>(st.clip)];
}

const std::string& Animator::CurrentStateName() const {
    if (!CurrentClip()) return kNoState;
    return controller_->states()[static_cast<std::size_t>(rt_.state)].name;
}

// Not wrapped for loops: halfway through the third pass gives 2.5. A clip without length counts as
// finished and gives 1.
float Animator::normalizedTime() const {
    const AnimationClip* c = CurrentClip();
    if (!c) return 0;
    return c->length > 0 ? rt_.time / c->length : 1.0f;
}

// All conditions must match, so an empty list holds. A condition with an unknown parameter index
// fails, which blocks its transition.
bool Animator::ConditionsHold(const AnimTransition& t) const {
    for (const AnimCondition& c : t.conditions) {
        if (c.parameter < 0 || static_cast<std::size_t>(c.parameter) >= rt_.params.size()) return false;
        if ((rt_.params[static_cast<std::size_t>(c.parameter)] != 0) != c.value) return false;
    }
    return true;
}

// Clears just the triggers that the taken transition used; others stay set until a transition
// needs them. The indices are not checked here because ConditionsHold has already refused bad
// ones.
void Animator::Consume(const AnimTransition& t) {
    const auto& ps = controller_->parameters();
    for (const AnimCondition& c : t.conditions)
        if (ps[static_cast<std::size_t>(c.parameter)].type == AnimParamType::Trigger)
            rt_.params[static_cast<std::size_t>(c.parameter)] = 0;
}

// A transition that may be taken now, without time moving: conditions only, or an exit
// point of a clip that does not loop already behind us. "Any" transitions come first.
const AnimTransition* Animator::ReadyTransition() const {
    const AnimationClip* clip = CurrentClip();
    if (!clip) return nullptr;
    // The first pass looks at transitions from any state, marked by from == -1, and the second at
    // those of the current state. Within a pass the controller's order decides.
    for (int pass = 0; pass < 2; ++pass)
        for (const AnimTransition& t : controller_->transitions()) {
            if (pass == 0 ? t.from != -1 : t.from != rt_.state) continue;
            // Without toSelf, an "any" transition whose bool stays true would restart its own
            // target again and again.
            if (t.from == -1 && t.to == rt_.state && !t.toSelf) continue;
            if (!ConditionsHold(t)) continue;
            if (t.hasExitTime) {
                // On a looping clip such a point comes round on every pass, so it counts only when
                // time crosses it, which ExitTransition finds. Otherwise a 2-second clip with exit
                // time 0.75 is ready from 1.5 seconds on.
                bool periodic = clip->loop && clip->length > 0 && t.exitTime < 1;
                if (periodic || rt_.time < t.exitTime * clip->length) continue;
            }
            return &t;
        }
    return nullptr;
}

// The earliest exit point in (from, to] whose transition's conditions hold. Looping clips
// offer an exit below 1 on every pass.
const AnimTransition* Animator::ExitTransition(float from, float to, float* point) const {
    const AnimationClip* clip = CurrentClip();
    if (!clip) return nullptr;
    const float len = clip->length;
    const AnimTransition* best = nullptr;
    float bestPoint = 0;
    for (int pass = 0; pass < 2; ++pass)
        for (const AnimTransition& t : controller_->transitions()) {
            if (!t.hasExitTime) continue;
            if (pass == 0 ? t.from != -1 : t.from != rt_.state) continue;
            if (t.from == -1 && t.to == rt_.state && !t.toSelf) continue;
            if (!ConditionsHold(t)) continue;
            float p = t.exitTime * len;
            if (clip->loop && len > 0 && t.exitTime < 1) {
                // Takes the point in the current pass and moves it on if it is behind. With length
                // 2, exit time 0.5 and from = 3.5, the point is 3 and then 5. A point exactly at
                // from counts only right after entering; otherwise the previous step has already
                // reached it.
                p = (std::floor(from / len) + t.exitTime) * len;
                for (int guard = 0; guard < 3 && (p < from || (p == from && !rt_.justEntered)); ++guard) p += len;
                if (p < from) continue;
            } else if (!(p > from)) {
                // A point already reached is left to ReadyTransition, which Advance asks first.
                continue;
            }
            // The strict comparison keeps the first candidate on a tie, so "any" transitions win,
            // then the controller's order.
            if (p <= to && (!best || p < bestPoint)) {
                best = &t;
                bestPoint = p;
            }
        }
    if (best) *point = bestPoint;
    return best;
}

bool Animator::Dispatch(bool clipEnd, const std::string& name, unsigned generation) {
    bool stale = false;
    // Counts nested dispatches, since a callback can start another one. While it is above zero no
    // listener is erased, which keeps the indices of the outer loops valid.
    ++rt_.dispatching;
    // Listeners added by a callback lie beyond this count and wait for the next dispatch.
    const std::size_t n = rt_.listeners.size();
    for (std::size_t i = 0; i < n; ++i) {
        // The copy keeps the running function alive even if the callback grows the vector. An id
        // of 0 marks a listener that has been removed.
        std::shared_ptr<Listener> l = rt_.listeners[i];
        if (!l->id || l->clipEnd != clipEnd || (!clipEnd && l->event != name) || !l->fn) continue;
        l->fn(name);
        // The callback may have destroyed the animator or entered another state, in which case the
        // remaining listeners would hear about a state that is no longer playing.
        if (!IsAlive() || rt_.generation != generation) {
            stale = true;
            break;
        }
    }
    if (--rt_.dispatching == 0)
        rt_.listeners.erase(std::remove_if(rt_.listeners.begin(), rt_.listeners.end(),
                                           [](const std::shared_ptr<Listener>& l) { return l->id == 0; }),
                            rt_.listeners.end());
    return !stale;
}

// Events and the clip's end that lie in (from, to] ([from, to] right after entering), in
// time order. False once a callback has moved the animator elsewhere or destroyed it.
bool Animator::FireEvents(float from, float to, bool includeStart, unsigned generation) {
    const AnimationClip* clip = CurrentClip();
    if (!clip || rt_.listeners.empty()) return true;
    // A state without a clip has no end to report.
    if (clip->length <= 0 && clip->tracks.empty() && clip->events.empty()) return true;
    const std::string& state = controller_->states()[static_cast<std::size_t>(rt_.state)].name;
    // Leaving out the start and including the end makes an event on the border of two steps fire
    // once, in the step that reaches it.
    auto inside = [&](float x) { return (x > from || (includeStart && x == from)) && x <= to; };
    const float len = clip->length;
    if (!clip->loop || len <= 0) {
        for (const AnimEvent& e : clip->events)
            if (inside(e.time) && !Dispatch(false, e.name, generation)) return false;
        // Comes after the clip's events, so an event placed at the very end is heard before the
        // end itself. Time runs on past the length, so later steps do not report it again.
        if (inside(len) && !Dispatch(true, state, generation)) return false;
        return true;
    }
    // Finds the passes that the step touches. With length 2, from 3.5 to 4.5 covers passes 1 and
    // 2: the end of pass 1 fires at 4, then an event at 0.25 fires at 4.25.
    double c0 = std::floor(from / len), c1 = std::floor(to / len);
    if (c1 - c0 > kMaxLoopPasses) c0 = c1 - kMaxLoopPasses;  // a huge step skips old passes
    for (double c = c0; c <= c1; c += 1) {
        float base = static_cast<float>(c * len);
        for (const AnimEvent& e : clip->events)
            if (inside(base + e.time) && !Dispatch(false, e.name, generation)) return false;
        if (inside(base + len) && !Dispatch(true, state, generation)) return false;
    }
    return true;
}

void Animator::Advance(float dt) {
    if (!EnsureBound()) return;
    // Keeps the controller (and the state names callbacks receive) alive through callbacks.
    std::shared_ptr<AnimatorController> keep = controller_;
    float budget = dt > 0 ? dt : 0;  // also turns NaN into 0
    // Each hop plays one state up to its exit or to the end of the step, and time left over goes
    // to the next state. The limit stops states that lead to each other without using time.
    for (int hop = 0; hop < kMaxHops; ++hop) {
        if (const AnimTransition* t = ReadyTransition()) {
            Consume(*t);
            Enter(t->to, 0);
            continue;
        }
        const AnimState& st = controller_->states()[static_cast<std::size_t>(rt_.state)];
        float rate = speed_ * st.speed;
        // A negative or NaN rate freezes the state; clips do not run backwards.
        if (!(rate > 0)) rate = 0;
        const float from = rt_.time, to = from + budget * rate;
        float point = 0;
        const AnimTransition* exit = ExitTransition(from, to, &point);
        const float end = exit ? point : to;
        // Events wait for time to move: a paused or frozen state fires nothing, not even
        // the ones at its start.
        const bool moved = end > from;
        const bool includeStart = rt_.justEntered;
        // The time is set and the pose written before events fire, so a listener sees the animator
        // at the moment the hop has reached.
        rt_.time = end;
        if (moved) rt_.justEntered = false;
        WritePose();
        const unsigned gen = rt_.generation;
        // Returns at once because the callback may have destroyed this animator or chosen another
        // state. The rest of the step is dropped.
        if (moved && !FireEvents(from, end, includeStart, gen)) return;
        if (!exit) break;
        // Turns the unused clip time back into seconds, as the next state can run at another rate.
        // With to = 3, point = 2 and rate 2, half a second is left.
        budget = rate > 0 ? (to - point) / rate : 0;
        Consume(*exit);
        Enter(exit->to, 0);
    }
    // Needed when the last hop ended by entering a state, whose pose has not been written yet. In
    // other cases the check in WritePose makes this call do nothing.
    WritePose();
}

// ---------------------------------------------------------------- pose

void Animator::WritePose() {
    const AnimationClip* clip = CurrentClip();
    if (!clip) return;
    float t = rt_.time;
    // Looping time grows without wrapping, so it is reduced here; at exactly 4 seconds a 2-second
    // clip shows its first moment again.
    if (clip->loop && clip->length > 0) t = std::fmod(t, clip->length);
    else t = std::min(t, clip->length);
    // A clip that has ended (or a frozen one) stops writing, so tweens and code may move
    // what it animated until it plays again.
    if (!rt_.poseDirty && rt_.sampledState == rt_.state && rt_.sampledTime == t) return;
    rt_.poseDirty = false;
    rt_.sampledState = rt_.state;
    rt_.sampledTime = t;
    for (const AnimTrack& track : clip->tracks) {
        if (track.binding < 0 || static_cast<std::size_t>(track.binding) >= rt_.targets.size()) continue;
        Target& tg = rt_.targets[static_cast<std::size_t>(track.binding)];
        GameObject* g = tg.valid ? tg.object.Get() : nullptr;
        if (!g) continue;
        Transform* tr = g->transform();
        Vec3 v = AnimationClip::Sample(track, t);
        switch (track.property) {
            case AnimProperty::Position:
                // A single-axis track carries its number in x. The other axes are read back from
                // the transform, so tracks or code that move them are not overridden.
                tr->SetLocalPosition(track.axis < 0 ? v : WithAxis(tr->localPosition(), track.axis, v.x));
                break;
            case AnimProperty::Scale:
                tr->SetLocalScale(track.axis < 0 ? v : WithAxis(tr->localScale(), track.axis, v.x));
                break;
            case AnimProperty::Rotation:
                // Single-axis rotation builds on the stored angles, not on ones read back, because
                // a rotation has several equal sets of Euler angles and a different set would mix
                // wrongly with the new axis.
                tg.euler = track.axis < 0 ? v : WithAxis(tg.euler, track.axis, v.x);
                tr->SetLocalEulerAngles(tg.euler);
                break;
            case AnimProperty::Alpha: {
                Component* c = tg.component.Get();
                if (!c) break;
                if (tg.alphaHook) {
                    if (tg.alphaHook->set) tg.alphaHook->set(c, v.x);
                } else if (auto* sr = dynamic_cast<SpriteRenderer*>(c)) {
                    Color col = sr->color();
                    col.a = v.x;
                    sr->SetColor(col);
                }
                break;
            }
            case AnimProperty::Sprite: {
                Component* c = tg.component.Get();
                int k = static_cast<int>(v.x);
                // The range check also covers a track without keys, for which Sample returns 0.
                if (!c || k < 0 || k >= static_cast<int>(track.keys.size())) break;
                const auto& s = track.keys[static_cast<std::size_t>(k)].sprite;
                if (!s) break;  // a picture that failed to load keeps the one shown
                if (tg.spriteHook) {
                    if (tg.spriteHook->set) tg.spriteHook->set(c, s);
                } else if (auto* sr = dynamic_cast<SpriteRenderer*>(c)) {
                    // The same key stays in force over many frames, so the renderer is only told
                    // when the picture changes. Hooks are called on each write.
                    if (sr->sprite() != s) sr->SetSprite(s);
                }
                break;
            }
        }
    }
}

// ---------------------------------------------------------------- parameters

int Animator::FindParam(const std::string& name, const char* op) const {
    int i = controller_ ? controller_->FindParameter(name) : -1;
    if (i < 0) Warn("param:" + name, std::string(op) + ": no parameter named \"" + name + "\"");
    return i;
}

void Animator::SetTrigger(const std::string& name) {
    // Binding comes first because it resets the parameters and would wipe a value set before it.
    // The trigger stays set until a transition uses it, ResetTrigger clears it or the parameters
    // are reset.
    if (!EnsureBound()) return;
    int i = FindParam(name, "SetTrigger");
    if (i < 0) return;
    if (controller_->parameters()[static_cast<std::size_t>(i)].type != AnimParamType::Trigger) {
        Warn("type:" + name, "SetTrigger: \"" + name + "\" is a bool");
        return;
    }
    rt_.params[static_cast<std::size_t>(i)] = 1;
}

void Animator::ResetTrigger(const std::string& name) {
    if (!EnsureBound()) return;
    int i = FindParam(name, "ResetTrigger");
    // A bool of that name is left alone without a warning.
    if (i >= 0 && controller_->parameters()[static_cast<std::size_t>(i)].type == AnimParamType::Trigger)
        rt_.params[static_cast<std::size_t>(i)] = 0;
}

void Animator::SetBool(const std::string& name, bool value) {
    if (!EnsureBound()) return;
    int i = FindParam(name, "SetBool");
    if (i < 0) return;
    if (controller_->parameters()[static_cast<std::size_t>(i)].type != AnimParamType::Bool) {
        Warn("type:" + name, "SetBool: \"" + name + "\" is a trigger");
        return;
    }
    rt_.params[static_cast<std::size_t>(i)] = value ? 1 : 0;
}

bool Animator::GetBool(const std::string& name) const {
    // Being const, this cannot bind, so it gives false until the animator is bound. For a trigger
    // it tells whether one is still waiting.
    if (!controller_ || rt_.boundTo != controller_.get()) return false;
    int i = FindParam(name, "GetBool");
    return i >= 0 && static_cast<std::size_t>(i) < rt_.params.size() && rt_.params[static_cast<std::size_t>(i)] != 0;
}

bool Animator::HasParameter(const std::string& name) const {
    // Gives no warning for a missing name, so it can be used to ask before setting one.
    return controller_ && controller_->FindParameter(name) >= 0;
}

// ---------------------------------------------------------------- listeners

int Animator::AddClipEndListener(std::function<void(const std::string&)> fn) {
    // The callback receives the name of the state whose clip ended, not the clip's own name.
    auto l = std::make_shared<Listener>();
    l->id = rt_.nextListener++;
    l->clipEnd = true;
    l->fn = std::move(fn);
    rt_.listeners.push_back(l);
    return l->id;
}

int Animator::AddEventListener(const std::string& eventName, std::function<void()> fn) {
    auto l = std::make_shared<Listener>();
    l->id = rt_.nextListener++;
    l->event = eventName;
    // Gives the callback the signature shared by all listeners. The emptiness test has to be
    // inside, since the wrapper itself is never empty and passes the check in Dispatch.
    l->fn = [f = std::move(fn)](const std::string&) {
        if (f) f();
    };
    rt_.listeners.push_back(l);
    return l->id;
}

void Animator::RemoveListener(int id) {
    // Marking comes first, so a listener removed during a dispatch is not called any more even
    // though its entry stays until the outermost dispatch ends. An id of 0 matches nothing.
    for (auto& l : rt_.listeners)
        if (l->id == id && id != 0) l->id = 0;
    if (rt_.dispatching == 0)
        rt_.listeners.erase(std::remove_if(rt_.listeners.begin(), rt_.listeners.end(),
                                           [](const std::shared_ptr<Listener>& l) { return l->id == 0; }),
                            rt_.listeners.end());
}

// ---------------------------------------------------------------- misc

void Animator::Warn(const std::string& key, const std::string& message) const {
    if (key.empty()) {
        if (rt_.warnedBinding) return;  // binding problems are told on the first bind only
    } else {
        // One message per key for the life of the animator, so a wrong name used every frame does
        // not fill the log.
        if (std::find(rt_.warnedNames.begin(), rt_.warnedNames.end(), key) != rt_.warnedNames.end()) return;
        rt_.warnedNames.push_back(key);
    }
    std::string who = gameObject() ? gameObject()->Path() : std::string("(detached)");
    std::string ctl = controller_ && !controller_->name().empty() ? " (controller " + controller_->name() + ")" : "";
    Log::Warning("Animator on \"" + who + "\"" + ctl + ": " + message);
}

void Animator::RegisterType() {
    // Makes repeated registration harmless.
    if (TypeRegistry::Get().Find("Animator")) return;
    TypeBuilder<Animator>("Animator")
        .Field("controller", &Animator::controller_)
        .Field("speed", &Animator::speed_)
        .Field("unscaledTime", &Animator::unscaledTime_);
}

void RegisterAnimTypes() {
    Animator::RegisterType();
    ParticleSystem::RegisterType();
}

}  // namespace pd
