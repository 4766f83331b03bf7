/*
 * Lays pictures out in a column 420 units apart, slides the whole strip past the view for a number
 * of passes, then eases it to rest on the main picture and flashes a copy of it. SetupItem must
 * run before RollItem, since it computes the length of a pass and resets the pass count. RollItem
 * starts itself again from its tween's completion until the count is reached, then hands over to
 * StopRoll. The rolling tweens move the strip, while the pictures keep their places on it.
 */
#include "game/dressup/ItemRoller.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/render/Material.h"
#include "engine/tween/Tweens.h"
#include "game/core/SFXManager.h"
#include "game/core/UserData.h"

namespace pd::game {

namespace {
RectTransform* RectOf(Image* img) {
    return img ? img->rectTransform() : nullptr;
}
}  // namespace

void ItemRoller::Awake() {
    if (!_rect) _rect = GetComponent<RectTransform>();
}

RectTransform* ItemRoller::strip() const {
    return _rect.Get();
}

void ItemRoller::OnDisable() {
    // The strip and blur tweens are retargeted to this component, so this one call ends both, even
    // in mid-roll.
    Tweens::Kill(this);
    Tweens::Kill(transform());
    if (CanvasGroup* c = _coverGroup.Get()) Tweens::Kill(c);
    if (Image* f = _flash.Get()) Tweens::Kill(f->transform());
}

void ItemRoller::SetupItem(std::shared_ptr<Sprite> mainSprite,
                           const std::vector<std::shared_ptr<Sprite>>& listPropSprite) {
    _isEnableSFX = UserData::IsSound();
    _rollCount = 0;
    if (CanvasGroup* c = _coverGroup.Get()) {
        c->gameObject()->SetActive(true);
        c->transform()->SetLocalScale({1, 1, 1});
        c->SetAlpha(1);
    }
    if (Image* f = _flash.Get()) f->gameObject()->SetActive(false);
    float dir = static_cast<float>(_direction);
    for (size_t i = 0; i < _listPropImg.size(); ++i) {
        Image* img = _listPropImg[i].Get();
        if (!img) continue;
        if (i < listPropSprite.size()) img->SetSprite(listPropSprite[i]);
        // With three sprites and _direction 1 the pictures sit at 0, 420 and 840, the main one at
        // 1260 and the loop picture at 1680; -1 mirrors them and reverses the travel.
        if (RectTransform* r = RectOf(img)) r->SetAnchoredPosition({0, static_cast<float>(i) * dir * BOX_SIZE});
    }
    float n = static_cast<float>(listPropSprite.size());
    if (Image* m = _mainImg.Get()) {
        m->SetSprite(mainSprite);
        if (RectTransform* r = RectOf(m)) r->SetAnchoredPosition({0, dir * n * BOX_SIZE});
    }
    if (Image* f = _flash.Get()) {
        f->SetSprite(mainSprite);
        f->transform()->SetLocalScale({1, 1, 1});
    }
    // The loop picture repeats the first sprite one box past the main one. A pass ends on it, so
    // the jump back to 0 shows the same picture and goes unnoticed.
    if (Image* l = _loopProp.Get()) {
        if (!listPropSprite.empty()) l->SetSprite(listPropSprite[0]);
        if (RectTransform* r = RectOf(l)) r->SetAnchoredPosition({0, dir * (n + 1) * BOX_SIZE});
    }
    _targetY = -(dir * (n + 1) * BOX_SIZE);
    if (_blurMat) _blurMat->SetFloat("_BlurAmount", 0);
}

void ItemRoller::Blur(float from, float to) {
    if (!_blurMat) return;
    // The tween holds its own share of the material, which keeps it alive until the tween is gone.
    std::shared_ptr<Material> mat = _blurMat;
    Tweens::Virtual(world(), from, to, DURATION, [mat](float v) { mat->SetFloat("_BlurAmount", v); }).SetTarget(this);
}

void ItemRoller::RollItem() {
    RectTransform* r = _rect.Get();
    if (!r) return;
    r->SetAnchoredPosition({r->anchoredPosition().x, 0});
    // Only the first pass lifts the cover, brings in the blur and speeds up from rest; later ones
    // run at an even pace so the passes join up.
    bool first = _rollCount == 0;
    if (first) {
        if (CanvasGroup* c = _coverGroup.Get()) {
            Tweens::Scale(c->transform(), 1.5f, 0.5f);
            Tweens::To<float>(
                c, [c] { return c->alpha(); }, [c](float a) { c->SetAlpha(a); }, 0.0f, 0.5f);
        }
        Blur(0, 1);
    }
    if (_isEnableSFX)
        if (SFXManager* sfx = SFXManager::Instance()) sfx->PlaySound(Configs::SOUND_INDEX::SPIN);
    Ref<ItemRoller> self = this;
    Tweens::To<float>(
        r, [r] { return r->anchoredPosition().y; },
        [r](float y) {
            r->SetAnchoredPosition({r->anchoredPosition().x, y});
        },
        _targetY, first ? 0.75f : 0.5f)
        .SetEase(first ? Ease::InSine : Ease::Linear)
        .SetTarget(this)
        .OnComplete([self] {
            auto* me = self.Get();
            if (!me) return;
            // The count rises after a pass, so one pass runs even with _totalRoll at 0; with 2,
            // the second completion calls StopRoll.
            me->_rollCount += 1;
            if (me->_rollCount < me->_totalRoll) me->RollItem();
            else me->StopRoll();
        });
}

void ItemRoller::StopRoll() {
    RectTransform* r = _rect.Get();
    if (!r) return;
    Blur(1, 0);
    r->SetAnchoredPosition({r->anchoredPosition().x, 0});
    // Negating the main picture's offset brings it into view: at 1260 the strip stops at -1260,
    // short of the full pass to -1680.
    float mainY = 0;
    if (Image* m = _mainImg.Get())
        if (RectTransform* mr = RectOf(m)) mainY = mr->anchoredPosition().y;
    Ref<ItemRoller> self = this;
    auto tween = Tweens::To<float>(
        r, [r] { return r->anchoredPosition().y; },
        [r](float y) {
            r->SetAnchoredPosition({r->anchoredPosition().x, y});
        },
        -mainY, 1.0f);
    if (!_curve.keys.empty()) tween.SetEase(_curve);
    tween.SetTarget(this).OnComplete([self] {
        auto* me = self.Get();
        if (!me) return;
        if (Image* f = me->_flash.Get()) {
            f->gameObject()->SetActive(true);
            // An earlier flash left the alpha at 0, so it returns to 1 before fading again.
            Color c = f->color();
            c.a = 1;
            f->SetColor(c);
            Ref<GameObject> flash = f->gameObject();
            Tweens::Scale(f->transform(), 1.5f, 0.5f);
            Tweens::Fade(
                f, [f] { return f->color(); }, [f](Color col) { f->SetColor(col); }, 0.0f, 0.5f)
                .OnComplete([flash] {
                    if (GameObject* g = flash.Get()) g->SetActive(false);
                });
        }
        if (SFXManager* sfx = SFXManager::Instance()) sfx->PlaySound(Configs::SOUND_INDEX::SPIN_COMPLETED);
    });
}

void ItemRoller::RegisterType() {
    if (TypeRegistry::Get().Find("ItemRoller")) return;
    TypeBuilder<ItemRoller>("ItemRoller")
        .Field("_listPropImg", &ItemRoller::_listPropImg)
        .Field("_mainImg", &ItemRoller::_mainImg)
        .Field("_loopProp", &ItemRoller::_loopProp)
        .Field("_direction", &ItemRoller::_direction)
        .Field("_curve", &ItemRoller::_curve)
        .Field("_coverGroup", &ItemRoller::_coverGroup)
        .Field("_totalRoll", &ItemRoller::_totalRoll)
        .Field("_flash", &ItemRoller::_flash)
        .Field("_blurMat", &ItemRoller::_blurMat)
        .Field("_rect", &ItemRoller::_rect);
}

}  // namespace pd::game
