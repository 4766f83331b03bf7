/*
 * Turns one page object over the book, either with an animator clip or by tweening its angle and
 * swapping two face sprites. A turn shows the page, sets its starting angle, runs for kFlipTime,
 * then calls back and hides the page again. IsFlipping is the shared state that blocks a second
 * turn meanwhile. The timed work is tagged with this component, so Stop and OnDestroy can cancel
 * it together.
 */
#include "game/dressup/FlipMechanic.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/tween/Tweens.h"

namespace pd::game {

void FlipMechanic::Start() {
    if (Animator* a = _animator.Get()) a->gameObject()->SetActive(false);
    // A turn begun before Start has run keeps its page visible.
    if (GameObject* p = _rootSkeleton.Get(); p && !IsFlipping) p->SetActive(false);
}

void FlipMechanic::OnDestroy() {
    if (GameObject* p = _rootSkeleton.Get()) Tweens::Kill(p->transform());
    Tweens::Kill(this);
}

void FlipMechanic::SetTexture(int index, std::shared_ptr<Texture> texture) {
    // An index outside the authored materials is ignored, and so is an empty slot.
    if (index < 0 || index >= static_cast<int>(_pageMaterial.size())) return;
    if (auto& m = _pageMaterial[static_cast<size_t>(index)]) m->SetTexture("_MainTex", std::move(texture));
}

void FlipMechanic::DoFlip(bool isNext, std::function<void()> callBack) {
    // A request during a turn is dropped together with its callback; nothing is queued.
    if (IsFlipping) return;
    GameObject* page = _rootSkeleton.Get();
    if (!page) return;
    page->SetActive(true);
    // Forward starts at -360, which looks the same as 0, and backward at -180, the same as 180, so
    // these agree with the tween angles below.
    float start = ROOT_ANGLE[isNext ? 1 : 0];
    page->transform()->SetLocalEulerAngles({0, start, 0});
    if (Animator* a = _animator.Get()) {
        a->gameObject()->SetActive(true);
        a->Play(isNext ? "NextPage" : "PrevPage");
    } else {
        // No rig clip: turn the page half a turn about the spine and show the face that is
        // towards the camera.
        Ref<FlipMechanic> self = this;
        auto showFace = [self](float angle) {
            auto* me = self.Get();
            if (!me) return;
            float turned = std::fmod(std::fabs(angle), 360.0f);
            // At 120 degrees the back is showing, so face 1 is on and face 0 off; at 60 it is the
            // reverse.
            bool back = turned > 90.0f && turned < 270.0f;
            for (size_t i = 0; i < me->_faces.size(); ++i)
                if (SpriteRenderer* f = me->_faces[i].Get()) f->gameObject()->SetActive((i == 1) == back);
        };
        showFace(isNext ? 0.0f : 180.0f);
        float from = isNext ? 0.0f : 180.0f, to = isNext ? 180.0f : 0.0f;
        Ref<GameObject> pageRef = page;
        // At 95% of the turn time the page lies flat shortly before the delayed call ends the
        // turn.
        Tweens::Virtual(world(), from, to, kFlipTime * 0.95f,
                        [pageRef, showFace](float v) {
                            if (GameObject* p = pageRef.Get()) p->transform()->SetLocalEulerAngles({0, v, 0});
                            showFace(v);
                        })
            .SetTarget(this)
            .SetEase(Ease::InOutSine);
    }
    IsFlipping = true;
    Ref<FlipMechanic> self = this;
    Tweens::DelayedCall(world(), kFlipTime, [self, callBack] {
        auto* me = self.Get();
        if (!me) return;
        me->IsFlipping = false;
        // The callback runs before the page is hidden, so what it changes underneath is in place
        // when the page disappears.
        if (callBack) callBack();
        if (GameObject* p = me->_rootSkeleton.Get()) p->SetActive(false);
    }).SetTarget(this);
}

void FlipMechanic::Stop() {
    // Both the angle tween and the delayed call have this component as target, so neither can fire
    // later.
    Tweens::Kill(this);
    IsFlipping = false;
    if (GameObject* p = _rootSkeleton.Get()) p->SetActive(false);
}

void FlipMechanic::RegisterType() {
    if (TypeRegistry::Get().Find("FlipMechanic")) return;
    TypeBuilder<FlipMechanic>("FlipMechanic")
        .Field("_rootSkeleton", &FlipMechanic::_rootSkeleton)
        .Field("_pageMaterial", &FlipMechanic::_pageMaterial)
        .Field("_animator", &FlipMechanic::_animator)
        .Field("_faces", &FlipMechanic::_faces);
}

}  // namespace pd::game
