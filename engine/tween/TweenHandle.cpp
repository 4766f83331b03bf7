/*
 * Every call here turns the handle's manager, slot and generation back into a tween record through
 * Find, so the handle itself holds no tween state. A null manager or a failed lookup leaves the
 * call without effect, and setters still return the handle so that a chain carries on. Plain
 * settings are written straight into the record, while calls that concern indexes, captured
 * values, children or the end of a tween go through the manager. A sequence is built with two
 * cursors in its record: duration, where the next append goes, and lastInsertAt, where the next
 * join goes.
 */
#include "engine/tween/TweenHandle.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Signal.h"
#include "engine/tween/TweenData.h"
#include "engine/tween/TweenManager.h"

namespace pd {

using tween_detail::Kind;
using tween_detail::SeqItem;

namespace {
constexpr const char* kChildLocked = "tween: a tween inside a sequence keeps the timing it joined with";
}

// Clears what an earlier overload left behind: the curve goes, and NaN and 0 select the default
// shape for Back and Elastic.
TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (auto* t = m_ ? m_->Find(slot_, gen_) : nullptr) {
        t->ease = ease;
        t->curve.reset();
        t->easeParam = std::numeric_limits<float>::quiet_NaN();
        t->easePeriod = 0;
    }
    return *this;
}

TweenHandle& TweenHandle::SetEase(Ease ease, float overshootOrAmplitude, float period) {
    if (auto* t = m_ ? m_->Find(slot_, gen_) : nullptr) {
        t->ease = ease;
        t->curve.reset();
        t->easeParam = overshootOrAmplitude;
        t->easePeriod = period;
    }
    return *this;
}

TweenHandle& TweenHandle::SetEase(const AnimationCurve& curve) {
    if (auto* t = m_ ? m_->Find(slot_, gen_) : nullptr) {
        // The curve is copied, so the caller may change or drop its own afterwards. An empty curve
        // only removes the stored one; the named ease and its parameters stay as they were.
        if (curve.empty()) t->curve.reset();
        else t->curve = std::make_shared<const AnimationCurve>(curve);
    }
    return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
    if (auto* t = m_ ? m_->Find(slot_, gen_) : nullptr) {
        // Both fields are set together, so a second call replaces the delay instead of adding to
        // it. Once the tween has started the call is ignored without a warning.
        if (t->parent) Log::Warning(kChildLocked);
        else if (!t->started) t->delay = t->delayLeft = seconds > 0 ? seconds : 0;
    }
    return *this;
}

TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
    if (auto* t = m_ ? m_->Find(slot_, gen_) : nullptr) {
        if (t->parent) {
            Log::Warning(kChildLocked);
        } else {
            // Any negative count is stored as -1, the value for endless, and 0 becomes one play:
            // -5 gives -1, 0 gives 1, 3 stays 3.
            t->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
            t->loopType = type;
        }
    }
    return *this;
}

TweenHandle& TweenHandle::SetRelative(bool relative) {
    // Start and end values are captured once; after that the flag can no longer change them, so it
    // is left alone.
    if (auto* t = m_ ? m_->Find(slot_, gen_) : nullptr)
        if (!t->valuesReady) t->relative = relative;
    return *this;
}

TweenHandle& TweenHandle::From(bool relative) {
    if (auto* t = m_ ? m_->Find(slot_, gen_) : nullptr) m_->MakeFrom(*t, relative);
    return *this;
}

TweenHandle& TweenHandle::SetUpdate(bool realtime) {
    if (auto* t = m_ ? m_->Find(slot_, gen_) : nullptr) t->realtime = realtime;
    return *this;
}

TweenHandle& TweenHandle::SetId(std::string id) {
    if (auto* t = m_ ? m_->Find(slot_, gen_) : nullptr) t->id = std::move(id);
    return *this;
}

// Stored as decimal text, so 42 and "42" are the same id.
TweenHandle& TweenHandle::SetId(long long id) {
    return SetId(std::to_string(id));
}

TweenHandle& TweenHandle::SetTarget(const Object* target) {
    // Goes through Retarget instead of writing the field, because the manager also keeps a list of
    // slots by target that has to match.
    if (auto* t = m_ ? m_->Find(slot_, gen_) : nullptr) {
        // Transform and value tweens read their target; only target-less ones take a new one.
        if (t->kind == Kind::Sequence || t->kind == Kind::Interval || !t->target)
            m_->Retarget(slot_, target ? target->Id() : ObjectId{});
        else if (!target || target->Id() != t->target)
            Log::Warning("tween: SetTarget ignored, this tween already animates its target");
    }
    return *this;
}

TweenHandle& TweenHandle::SetLink(const GameObject* object, LinkBehaviour behaviour) {
    if (auto* t = m_ ? m_->Find(slot_, gen_) : nullptr) {
        t->link = object ? object->Id() : ObjectId{};
        t->linkBehaviour = behaviour;
    }
    return *this;
}

#define PD_TWEEN_CALLBACK(Name, field)                                                \
    TweenHandle& TweenHandle::Name(std::function<void()> fn) {                        \
        if (auto* t = m_ ? m_->Find(slot_, gen_) : nullptr) t->field = std::move(fn); \
        return *this;                                                                 \
    }
PD_TWEEN_CALLBACK(OnStart, onStart)
PD_TWEEN_CALLBACK(OnUpdate, onUpdate)
PD_TWEEN_CALLBACK(OnStepComplete, onStepComplete)
PD_TWEEN_CALLBACK(OnComplete, onComplete)
PD_TWEEN_CALLBACK(OnKill, onKill)
#undef PD_TWEEN_CALLBACK

TweenHandle& TweenHandle::OnComplete(const Object* owner, std::function<void()> fn) {
    return OnComplete(OwnedBy(owner, std::move(fn)));
}

TweenHandle& TweenHandle::Append(TweenHandle tween) {
    auto* s = m_ ? m_->Find(slot_, gen_) : nullptr;
    // Slot and generation mean something only within one manager, so a tween from another manager
    // is refused. The extra test of m_ covers two empty handles, whose null managers compare
    // equal.
    auto* c = tween.m_ == m_ && m_ ? m_->Find(tween.slot_, tween.gen_) : nullptr;
    if (!s || !c) return *this;
    // Read before the child is added, so that lastInsertAt holds the child's start and not the
    // sequence's new end. With 2 seconds built so far the child starts at 2, and a following Join
    // starts at 2 as well.
    const double at = s->duration;
    if (m_->AddToSequence(slot_, tween.slot_, at)) s->lastInsertAt = at;
    return *this;
}

TweenHandle& TweenHandle::Join(TweenHandle tween) {
    auto* s = m_ ? m_->Find(slot_, gen_) : nullptr;
    auto* c = tween.m_ == m_ && m_ ? m_->Find(tween.slot_, tween.gen_) : nullptr;
    if (!s || !c) return *this;
    // lastInsertAt is not moved, so several joins in a row share one start; in a sequence without
    // earlier tweens that is 0.
    m_->AddToSequence(slot_, tween.slot_, s->lastInsertAt);
    return *this;
}

TweenHandle& TweenHandle::Insert(float at, TweenHandle tween) {
    auto* s = m_ ? m_->Find(slot_, gen_) : nullptr;
    auto* c = tween.m_ == m_ && m_ ? m_->Find(tween.slot_, tween.gen_) : nullptr;
    if (!s || !c) return *this;
    const double pos = at > 0 ? at : 0;
    if (m_->AddToSequence(slot_, tween.slot_, pos)) s->lastInsertAt = pos;
    return *this;
}

TweenHandle& TweenHandle::AppendInterval(float seconds) {
    auto* s = m_ ? m_->Find(slot_, gen_) : nullptr;
    if (!s) return *this;
    if (s->kind != Kind::Sequence || s->started) {
        Log::Warning("tween: AppendInterval needs a sequence that has not started");
        return *this;
    }
    // Only the end moves. After a 1 second tween and an interval of 0.5, the next Append starts at
    // 1.5, but a Join still lines up with that tween at 0.
    if (seconds > 0) s->duration += seconds;
    return *this;
}

TweenHandle& TweenHandle::AppendCallback(std::function<void()> fn) {
    auto* s = m_ ? m_->Find(slot_, gen_) : nullptr;
    if (!s) return *this;
    return InsertCallback(static_cast<float>(s->duration), std::move(fn));
}

TweenHandle& TweenHandle::InsertCallback(float at, std::function<void()> fn) {
    auto* s = m_ ? m_->Find(slot_, gen_) : nullptr;
    if (!s) return *this;
    if (s->kind != Kind::Sequence || s->started) {
        Log::Warning("tween: callbacks join a sequence before it starts");
        return *this;
    }
    const double pos = at > 0 ? at : 0;
    // Items are stored in the order of the calls. A callback at 0.5 added after an item at 1
    // clears the flag; an equal time keeps it.
    if (!s->items.empty() && pos < s->items.back().at) s->itemsSorted = false;
    SeqItem item;
    item.at = pos;
    item.callback = std::move(fn);
    s->items.push_back(std::move(item));
    // A callback past the end lengthens the sequence: at 3 in a 2 second sequence it makes it 3.
    // lastInsertAt stays, so callbacks do not affect where Join places a tween.
    s->duration = std::max(s->duration, pos);
    return *this;
}

TweenHandle& TweenHandle::Pause() {
    if (auto* t = m_ ? m_->Find(slot_, gen_) : nullptr)
        if (!t->parent) t->paused = true;
    return *this;
}

TweenHandle& TweenHandle::Play() {
    if (auto* t = m_ ? m_->Find(slot_, gen_) : nullptr)
        if (!t->parent) t->paused = false;
    return *this;
}

TweenHandle& TweenHandle::TogglePause() {
    if (auto* t = m_ ? m_->Find(slot_, gen_) : nullptr)
        if (!t->parent) t->paused = !t->paused;
    return *this;
}

void TweenHandle::Complete() {
    // An endless tween has no end to jump to, so it is left running, whereas Kill passes it on to
    // the manager whatever its loops.
    if (auto* t = m_ ? m_->Find(slot_, gen_) : nullptr)
        if (t->loops >= 0) m_->KillTween(*t, true);
}

void TweenHandle::Kill(bool complete) {
    if (auto* t = m_ ? m_->Find(slot_, gen_) : nullptr) m_->KillTween(*t, complete);
}

bool TweenHandle::IsActive() const {
    return m_ && m_->Find(slot_, gen_);
}

bool TweenHandle::IsPlaying() const {
    auto* t = m_ ? m_->Find(slot_, gen_) : nullptr;
    // A child's own paused flag is never set through a handle, so the answer comes from the
    // top-level tween that drives it.
    return t && !m_->Root(*t).paused;
}

float TweenHandle::Duration(bool includeLoops) const {
    auto* t = m_ ? m_->Find(slot_, gen_) : nullptr;
    if (!t) return 0;
    return static_cast<float>(includeLoops ? t->Full() : t->duration);
}

float TweenHandle::Elapsed(bool includeLoops) const {
    auto* t = m_ ? m_->Find(slot_, gen_) : nullptr;
    if (!t) return 0;
    if (includeLoops || t->duration <= 0) return static_cast<float>(t->pos);
    // With a duration of 2 and a position of 5, two loops are behind it and the result is 1. At
    // the very end of three loops Locate still names the last one, so the result is 2, not 0. Yoyo
    // loops count upwards too, since the direction is not looked at.
    return static_cast<float>(t->pos - static_cast<double>(tween_detail::Locate(*t, t->pos).loop) * t->duration);
}

int TweenHandle::CompletedLoops() const {
    auto* t = m_ ? m_->Find(slot_, gen_) : nullptr;
    return t ? static_cast<int>(t->loopsDone) : 0;
}

}  // namespace pd
