/*
 * Plays the entrances and exits of a layer made of two parts, a background image and a content
 * group. A show method returns at once while _isAllowClick is false; otherwise it runs Reset,
 * which leaves the layer invisible, and then brings alpha, scale or position to the visible state.
 * A hide method ends in EndHide, which runs the caller's callback and destroys the object, so a
 * layer goes through one hide at the end of its life. _sequence holds the tween whose end the
 * layer waits for.
 */
#include "game/ui/Scene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/UiServices.h"

namespace pd::game {

CanvasGroup* Scene::content() const {
    return _sceneContent.Get();
}

void Scene::SetBackAlpha(float a) {
    if (Image* b = _backGround.Get()) {
        Color c = b->color();
        c.a = a;
        b->SetColor(c);
    }
}

void Scene::SetContentAlpha(float a) {
    if (CanvasGroup* g = _sceneContent.Get()) g->SetAlpha(a);
}

void Scene::SetColorBackGround(float alpha) {
    SetBackAlpha(alpha);
}

TweenHandle Scene::FadeBack(float to, float d) {
    return UiServices::FadeImage(_backGround.Get(), to, d);
}

TweenHandle Scene::FadeContent(float to, float d) {
    return UiServices::FadeGroup(_sceneContent.Get(), to, d);
}

// Puts the layer in a known hidden state: both alphas 0 and the content scaled to nothing, so a
// show method has to raise all three itself. The frame size is read again here because the slide
// offsets are computed from it, also by a later SlideHide.
void Scene::Reset() {
    _sequence.Kill();
    _sequence = {};
    if (RectTransform* rt = GetComponent<RectTransform>()) {
        Vec2 s = rt->size();
        _frameWidth = s.x;
        _frameHeight = s.y;
    }
    SetBackAlpha(0);
    SetContentAlpha(0);
    if (CanvasGroup* g = _sceneContent.Get()) g->transform()->SetLocalScale({0, 0, 0});
    transform()->SetLocalScale({1, 1, 1});
    transform()->SetLocalPosition({0, 0, 0});
}

// Tweens are stopped on every object a show or hide may have animated, the content's transform and
// its group separately, so that none goes on driving an object that is about to be destroyed.
void Scene::DestroyScene() {
    Tweens::Kill(transform());
    if (CanvasGroup* g = _sceneContent.Get()) {
        Tweens::Kill(g->transform());
        Tweens::Kill(g);
    }
    if (Image* b = _backGround.Get()) Tweens::Kill(b);
    _sequence.Kill();
    world().Destroy(gameObject());
}

// The callback runs before the destroy, so it can still use the layer. An empty callback is
// allowed.
void Scene::EndHide(const Callback& callback) {
    if (callback) callback();
    _isAllowClick = true;
    DestroyScene();
}

namespace {
// Runs fn when the tween completes while owner lives, or now when there is no tween to wait for.
template <class Fn> void WhenDone(TweenHandle t, const Object* owner, Fn fn) {
    // The owner is passed along because the callbacks capture the scene by pointer. A handle that
    // is not active would never report its end, so fn runs directly and the show or hide still
    // finishes.
    if (t.IsActive()) t.OnComplete(owner, std::move(fn));
    else fn();
}
}  // namespace

void Scene::NormalShow() {
    if (!_isAllowClick) return;
    Reset();
    if (CanvasGroup* g = _sceneContent.Get()) g->transform()->SetLocalScale({1, 1, 1});
    SetBackAlpha(1);
    SetContentAlpha(1);
    _isAllowClick = true;
}

void Scene::NormalHide(Callback callback) {
    EndHide(callback);
}

// With w = 1080, LEFT_TO_RIGHT starts at x = -1080 and slides to 0; SlideExitOffset negates that,
// so the layer leaves at x = +1080, going on in the same direction.
Vec2 Scene::SlideStartOffset(Configs::SLIDE_DIRECTION d, float w, float h) {
    switch (d) {
        case Configs::SLIDE_DIRECTION::LEFT_TO_RIGHT: return {-w, 0};
        case Configs::SLIDE_DIRECTION::RIGHT_TO_LEFT: return {w, 0};
        case Configs::SLIDE_DIRECTION::DOWN_TO_UP: return {0, -h};
        case Configs::SLIDE_DIRECTION::UP_TO_DOWN: return {0, h};
    }
    return {0, 0};
}

Vec2 Scene::SlideExitOffset(Configs::SLIDE_DIRECTION d, float w, float h) {
    Vec2 s = SlideStartOffset(d, w, h);
    return {-s.x, -s.y};
}

void Scene::SlideShow(Configs::SLIDE_DIRECTION direction) {
    if (!_isAllowClick) return;
    Reset();
    SetBackAlpha(1);
    if (CanvasGroup* g = _sceneContent.Get()) g->transform()->SetLocalScale({1, 1, 1});
    SetContentAlpha(1);
    _currentDirection = direction;
    Vec2 start = SlideStartOffset(direction, _frameWidth, _frameHeight);
    transform()->SetLocalPosition({start.x, start.y, 0});
    _sequence = Tweens::LocalMove(transform(), {0, 0, 0}, 0.6f).SetEase(Ease::OutCubic);
    WhenDone(_sequence, this, [this] { _isAllowClick = true; });
}

// Leaves in the direction stored by the last SlideShow, or in the registered field's value when
// none ran.
void Scene::SlideHide(Callback callback) {
    Vec2 end = SlideExitOffset(_currentDirection, _frameWidth, _frameHeight);
    _sequence = Tweens::LocalMove(transform(), {end.x, end.y, 0}, 0.6f).SetEase(Ease::OutCubic);
    WhenDone(_sequence, this, [this, callback = std::move(callback)] { EndHide(callback); });
}

void Scene::ScaleIn() {
    if (!_isAllowClick) return;
    Reset();
    _isAllowClick = false;
    CanvasGroup* g = _sceneContent.Get();
    auto done = [this] { _isAllowClick = true; };
    if (!g) {
        done();
        return;
    }
    g->transform()->SetLocalScale({0.01f, 0.01f, 0.01f});
    _sequence = Tweens::Scale(g->transform(), 1.0f, 0.3f).SetEase(Ease::OutSine).SetUpdate(true);
    // Both fades last 0.3 s like the scale tween and share its update mode, so waiting for the
    // scale alone is enough.
    FadeContent(1, 0.3f).SetUpdate(true);
    FadeBack(1, 0.3f).SetUpdate(true);
    WhenDone(_sequence, this, done);
}

void Scene::ScaleOut(Callback callback) {
    _isAllowClick = false;
    CanvasGroup* g = _sceneContent.Get();
    auto done = [this, callback = std::move(callback)] { EndHide(callback); };
    if (!g) {
        done();
        return;
    }
    // Grows the content to 1.3 and then shrinks it to 0.01, 0.3 s each, so EndHide comes after
    // about 0.6 s.
    _sequence = Tweens::Sequence(world());
    _sequence.Append(Tweens::Scale(g->transform(), 1.3f, 0.3f).SetEase(Ease::InCubic))
        .Append(Tweens::Scale(g->transform(), 0.01f, 0.3f).SetEase(Ease::OutCubic));
    WhenDone(_sequence, this, std::move(done));
}

void Scene::FadeIn() {
    if (!_isAllowClick) return;
    Reset();
    _isAllowClick = false;
    if (CanvasGroup* g = _sceneContent.Get()) g->transform()->SetLocalScale({1, 1, 1});
    FadeBack(1, 0.8f);
    _sequence = FadeContent(1, 0.8f);
    WhenDone(_sequence, this, [this] { _isAllowClick = true; });
}

void Scene::FadeOut(Callback callback) {
    _isAllowClick = false;
    FadeBack(0, 0.8f);
    // Both fades take 0.8 s; the content's handle stands for the pair.
    _sequence = FadeContent(0, 0.8f);
    WhenDone(_sequence, this, [this, callback = std::move(callback)] { EndHide(callback); });
}

void Scene::RotateShow() {
    if (!_isAllowClick) return;
    Reset();
    _isAllowClick = false;
    SetBackAlpha(1);
    SetContentAlpha(1);
    CanvasGroup* g = _sceneContent.Get();
    if (!g) return;
    g->transform()->SetLocalScale({0.01f, 0.01f, 0.01f});
    g->transform()->SetLocalEulerAngles({0, 0, 0});
    // Two full turns; the layer stays locked until a hide has run.
    _sequence = Tweens::LocalRotate(g->transform(), {0, 0, -720}, 1.0f, RotateMode::FastBeyond360);
    Tweens::Scale(g->transform(), 1.0f, 1.0f);
}

void Scene::RotateHide(Callback callback) {
    _isAllowClick = false;
    CanvasGroup* g = _sceneContent.Get();
    auto done = [this, callback = std::move(callback)] { EndHide(callback); };
    if (!g) {
        done();
        return;
    }
    // This turn is not kept in _sequence: it lasts 1 s like the scale below, and DestroyScene
    // stops it through the content's transform.
    Tweens::LocalRotate(g->transform(), {0, 0, -720}, 1.0f, RotateMode::FastBeyond360);
    _sequence = Tweens::Scale(g->transform(), 0.01f, 1.0f);
    WhenDone(_sequence, this, std::move(done));
}

// Only the references and the direction are registered; the lock, the tween handle and the frame
// size are state of the running layer.
void Scene::RegisterType() {
    TypeBuilder<Scene>("Scene")
        .Field("_backGround", &Scene::_backGround)
        .Field("_sceneContent", &Scene::_sceneContent)
        .Field("_currentDirection", &Scene::_currentDirection);
}

}  // namespace pd::game
