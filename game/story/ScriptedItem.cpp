/*
 * Carries out the steps of a chapter's scripted scene on one actor. A step arrives in OnTrigger,
 * which wakes the object, starts tweens or a timer for the step's type and returns at once. The
 * completion report goes out later through CompleteEvent, from a tween's callback or from
 * ReportAfter, except where an end step hides the actor immediately. Tweens run on two targets,
 * the transform and the sprite renderer, and StopTweens clears both before a conflicting motion
 * begins.
 */
#include "game/story/ScriptedItem.h"

#include "engine/assets/Resources.h"
#include "engine/audio/AudioService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/tween/Tweens.h"
#include "game/core/SFXManager.h"

namespace pd::game {

using SCRIPT_TYPE = ScriptedEvent::SCRIPT_TYPE;

SpriteRenderer* ScriptedItem::Sprite() const {
    return gameObject()->GetComponent<SpriteRenderer>();
}

void ScriptedItem::SetAlpha(float a) {
    if (SpriteRenderer* r = Sprite()) {
        Color c = r->color();
        c.a = a;
        r->SetColor(c);
    }
}

// Movement, rotation and scale tweens belong to the transform while fades belong to the renderer,
// so killing one target alone would leave the other running.
void ScriptedItem::StopTweens() {
    Tweens::Kill(transform());
    if (SpriteRenderer* r = Sprite()) Tweens::Kill(r);
}

// The jiggle restarts itself without end and the callbacks hold this actor, so nothing may keep
// running once it is disabled.
void ScriptedItem::OnDisable() {
    StopTweens();
}

// Loads the sound on first use and keeps it. An empty name gives null, and a failed lookup leaves
// the cache empty, so the next call tries again.
AudioClipPtr ScriptedItem::Clip() {
    if (!_clip && !_audioClip.empty())
        if (AudioSystem* audio = AudioService::Of(world()))
            if (const auto file = Resources::FileFor(world(), _audioClip, "Scripted item sound"))
                _clip = audio->LoadClip(file->string());
    return _clip;
}

void ScriptedItem::CompleteEvent() {
    ReportScriptedEventComplete(world());
}

// Each completed swing starts the opposite one, so the motion lasts until its tween is killed. The
// angles are absolute: the first swing from upright covers kJiggleAngle, later ones twice that in
// the same kJiggleStep.
void ScriptedItem::Jiggle(bool left) {
    Tweens::Rotate(transform(), {0, 0, left ? kJiggleAngle : -kJiggleAngle}, kJiggleStep).OnComplete([this, left] {
        Jiggle(!left);
    });
}

void ScriptedItem::StartJiggling() {
    Jiggle(true);
}

Routine ScriptedItem::ReportAfter(float seconds) {
    co_await Wait(seconds);
    CompleteEvent();
}

void ScriptedItem::OnTrigger(const ScriptedEvent& se) {
    // An earlier end step may have left the object inactive.
    gameObject()->SetActive(true);
    // An instant step still plays its effect but sends no completion report.
    const bool report = !se.IsInstant;
    Transform* t = transform();
    switch (se.ScriptType) {
        case SCRIPT_TYPE::START: {
            // A timer reports here because a jiggle never finishes and a plain start has no tween.
            // With a Duration of 2, a fading actor goes from alpha 0 to 1 while the report waits
            // the same 2 seconds.
            if (report) StartRoutine(this, ReportAfter(se.Duration));
            if (_startType == START_TYPE::JIGGLE) {
                StartJiggling();
            } else if (_startType == START_TYPE::FADE) {
                if (SpriteRenderer* r = Sprite()) {
                    SetAlpha(0);
                    Tweens::Fade(
                        r, [r] { return r->color(); }, [r](Color c) { r->SetColor(c); }, 1.0f, se.Duration);
                }
            }
            if (AudioClipPtr clip = Clip())
                if (SFXManager* sfx = SFXManager::Instance()) sfx->PlayScriptedAudio(clip);
            break;
        }
        case SCRIPT_TYPE::END: {
            if (_endType == END_TYPE::ACTIVE) {
                // The next step starts before this actor goes, so a clip it starts is stopped below.
                if (report) CompleteEvent();
                StopTweens();
                gameObject()->SetActive(false);
            } else if (_endType == END_TYPE::FADE) {
                StopTweens();
                if (SpriteRenderer* r = Sprite()) {
                    // A start fade cut short by StopTweens may leave the sprite half transparent;
                    // the fade out begins from opaque regardless.
                    SetAlpha(1);
                    // The report runs before the object is hidden, so the object is looked up
                    // again through this reference afterwards.
                    Ref<GameObject> self = gameObject();
                    Tweens::Fade(
                        r, [r] { return r->color(); }, [r](Color c) { r->SetColor(c); }, 0.0f, se.Duration)
                        .OnComplete([this, self, report] {
                            if (report) CompleteEvent();
                            if (GameObject* g = self.Get()) g->SetActive(false);
                        });
                }
            } else {
                StopTweens();
                // Cancels a report still pending from an earlier step. This must come before the
                // new ReportAfter, which it would otherwise cancel too. The actor stays visible in
                // this case.
                if (RoutineScheduler* rs = RoutineScheduler::Of(world())) rs->StopAll(this);
                Tweens::Rotate(t, {0, 0, 0}, kStraighten);
                if (report) StartRoutine(this, ReportAfter(kStopReport));
            }
            // Runs for every end type as soon as the step arrives, so a fading actor goes silent
            // before it has disappeared.
            if (SFXManager* sfx = SFXManager::Instance()) sfx->StopScriptedAudio();
            break;
        }
        case SCRIPT_TYPE::MOVE:
            StopTweens();
            // Started after StopTweens, which would kill it, and runs alongside the move on the
            // same transform.
            if (se.IsJiggling) StartJiggling();
            Tweens::LocalMove(t, se.MovePos, se.Duration).OnComplete([this, report] {
                // Ends the jiggle before straightening. The report comes last so that tweens the
                // next step starts on this actor are not killed here.
                StopTweens();
                Tweens::Rotate(transform(), {0, 0, 0}, kStraighten);
                if (report) CompleteEvent();
            });
            break;
        case SCRIPT_TYPE::JUMP:
            StopTweens();
            Tweens::Rotate(t, {0, 0, 0}, kStraighten);
            Tweens::LocalJump(t, se.MovePos, kJumpPower, 1, se.Duration).OnComplete([this, report] {
                StopTweens();
                if (report) CompleteEvent();
            });
            break;
        case SCRIPT_TYPE::SCALE:
            // MovePos holds the target scale here, and the target angles in the rotate step.
            // Neither step stops tweens already running.
            Tweens::Scale(t, se.MovePos, se.Duration).OnComplete([this, report] {
                if (report) CompleteEvent();
            });
            break;
        case SCRIPT_TYPE::ROTATE:
            Tweens::Rotate(t, se.MovePos, se.Duration).OnComplete([this, report] {
                if (report) CompleteEvent();
            });
            break;
        case SCRIPT_TYPE::DELAY: break;  // the chapter waits; actors never see it
    }
}

void ScriptedItem::RegisterType() {
    // Leaves at once when the type is already registered, so repeated calls add nothing twice.
    if (TypeRegistry::Get().Find("ScriptedItem")) return;
    TypeRegistry::Get().AddEnum<START_TYPE>("START_TYPE", {{"ACTIVE", 0}, {"FADE", 1}, {"JIGGLE", 2}});
    TypeRegistry::Get().AddEnum<END_TYPE>("END_TYPE", {{"ACTIVE", 0}, {"FADE", 1}, {"STOP", 2}});
    TypeBuilder<ScriptedItem>("ScriptedItem")
        .Field("_startType", &ScriptedItem::_startType)
        .Field("_endType", &ScriptedItem::_endType)
        .Field("_audioClip", &ScriptedItem::_audioClip);
}

}  // namespace pd::game
