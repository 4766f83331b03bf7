/*
 * Draws and animates the battle's look: two background halves that meet at a slanted line, name
 * tags with running totals, and the closing banner with its buttons. The split position lives in
 * the half's material, where SetPercent and the Transition routine write it and Submit reads it
 * back for every camera pass. A score joins PlayerScore when its flying effect arrives, not when
 * UpdateScore is called. Tween callbacks hold a Ref and look the object up again when they fire,
 * and each class stops routines or tweens of its own in OnDisable.
 */
#include "game/battle/BattleViews.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/battle/BattleRules.h"
#include "game/core/Configs.h"
#include "game/core/SFXManager.h"
#include "game/core/ScreenPictures.h"
#include "game/dressup/ObjectsManager.h"
#include "game/localization/Localization.h"
#include "game/ui/AnimateText.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiServices.h"

namespace pd::game {

namespace {
void Show(GameObject* g, bool on) {
    if (g) g->SetActive(on);
}
// Switches the component's whole object, not just the component; an unset reference is skipped.
template <class T> void ShowOf(const Ref<T>& r, bool on) {
    if (T* c = r.Get()) c->gameObject()->SetActive(on);
}
}  // namespace

// ---------------------------------------------------------------- BgSplit

namespace {

// A point of the half's quad in its own (s, t) from the bottom-left corner, s across.
struct ST {
    float s, t;
};

// An affine function of (s, t): the split condition in the quad's own coordinates.
struct Affine {
    // c is the value at the bottom-left corner, ds and dt the change over the full width and
    // height, so the top-right corner has c + ds + dt.
    float c, ds, dt;
    float At(ST p) const { return c + ds * p.s + dt * p.t; }
};

// Keeps the part of a convex polygon where sign * f >= bound (Sutherland-Hodgman).
std::vector<ST> Clip(const std::vector<ST>& poly, const Affine& f, float sign, float bound) {
    // Walks the edges in order and keeps the winding, so a convex polygon comes out convex and can
    // be drawn as a fan. An empty input gives an empty result.
    std::vector<ST> out;
    const std::size_t n = poly.size();
    for (std::size_t i = 0; i < n; ++i) {
        ST a = poly[i], b = poly[(i + 1) % n];
        float da = sign * f.At(a) - bound, db = sign * f.At(b) - bound;
        if (da >= 0) out.push_back(a);
        // The edge crosses the bound, so the crossing point is added. One distance is negative and
        // the other is not, so da - db cannot be zero. With da = 0.3 and db = -0.1, k is 0.75,
        // three quarters of the way from a to b.
        if ((da >= 0) != (db >= 0)) {
            float k = da / (da - db);
            out.push_back({a.s + (b.s - a.s) * k, a.t + (b.t - a.t) * k});
        }
    }
    return out;
}

}  // namespace

void BgSplit::OnEnable() {
    AddSource();
}

// Leaves the renderer's list and drops both kinds of motion, the split routine and the slide
// tween. A slide cut short here never reaches its callback, so the select button stays hidden.
void BgSplit::OnDisable() {
    RemoveSource();
    if (_transition) StopRoutine(_transition);
    _transition = {};
    Tweens::Kill(transform());
}

void BgSplit::Update() {
    if (!_source.added) AddSource();  // the renderer may have joined the world after us
}

// The flag keeps the half from being listed twice, since both OnEnable and Update come here. It is
// set only once a renderer was found, which lets Update go on trying.
void BgSplit::AddSource() {
    if (_source.added) return;
    if (Renderer* r = Renderer::Of(world())) {
        r->AddSource(this, RenderStage::Cameras);
        _source.added = true;
    }
}

// The flag is cleared even if the renderer is already gone, so enabling the half again registers
// it afresh.
void BgSplit::RemoveSource() {
    if (!_source.added) return;
    if (Renderer* r = Renderer::Of(world())) r->RemoveSource(this);
    _source.added = false;
}

// The material's look, as the split shaders define it: with p the split position and
// f = u - p - (v - 0.5) * lean (u, v the picture's coordinates), the left half shows its
// picture where f < -w/2, the right half where f > w/2, and both draw the line colour where
// |f| <= w/2 while 0 < p < 1. Those regions are convex, so each goes out as a plain textured
// rectangle (square to the screen, so an opaque picture is drawn without blending) and the
// slanted rest as fan quads.
void BgSplit::Submit(const RenderView& view, DrawList& list) {
    SpriteRenderer* r = _image.Get();
    const Sprite* sprite = r ? r->sprite().get() : nullptr;
    if (!sprite || view.IsOverlay() || !isActiveAndEnabled() || !view.SeesLayer(gameObject()->layer())) return;
    Color color = r->color();
    // At zero alpha the dividing line goes too, as its own alpha is multiplied by this one below.
    if (color.a <= 0) return;
    Vec3 corners[4];
    if (!r->GetWorldCorners(corners)) return;
    Vec2 uvs[4];
    sprite->Uvs(uvs, r->flipX(), r->flipY());
    Renderer* renderer = Renderer::Of(world());
    if (!renderer) return;
    // One key serves all the pieces, so the strip, the slanted rest and the line sort as a single
    // thing. Its depth is measured from this object, not from the sprite renderer's.
    SortKey key{renderer->SortingRank(r->sortingLayerName()), r->sortingOrder(),
                view.Distance(transform()->position())};
    const Texture* tex = sprite->GetTexture().get();
    const TextureId texId = tex ? tex->Id() : kNoTexture;

    // Corners go bottom-left, top-left, top-right, bottom-right.
    auto pos = [&](ST p) { return corners[0] + (corners[3] - corners[0]) * p.s + (corners[1] - corners[0]) * p.t; };
    // Uses the same weights as pos, so a cut piece shows exactly the part of the picture it covers
    // and the seams between pieces match.
    auto uv = [&](ST p) { return uvs[0] + (uvs[3] - uvs[0]) * p.s + (uvs[1] - uvs[0]) * p.t; };
    auto emit = [&](const std::vector<ST>& poly, TextureId id, Color c) {
        // Each step takes two triangles of the fan around poly[0]. Five points give the quads
        // 0,1,2,3 and 0,3,4,4; the repeated last index folds the second quad into a triangle.
        for (std::size_t i = 1; i + 1 < poly.size(); i += 2) {
            ST q[4] = {poly[0], poly[i], poly[i + 1], poly[std::min(i + 2, poly.size() - 1)]};
            Vec3 cs[4];
            Vec2 us[4];
            for (int k = 0; k < 4; ++k) {
                cs[k] = pos(q[k]);
                us[k] = uv(q[k]);
            }
            list.SubmitQuad(id, nullptr, cs, us, c, key);
        }
    };

    // Without a material the split stands in the middle with no line. The clamp also keeps the
    // lean below from turning negative, which would tilt the line the other way.
    const float p = std::clamp(_material ? _material->GetFloat("_Percent") : 0.5f, 0.0f, 1.0f);
    const float halfWidth = std::max(_material ? _material->GetFloat("_Thickness") : 0.0f, 0.0f) * 0.5f;
    // 4p(1 - p) is 1 at the middle and 0 at both ends, so the lean is 0.12 at p = 0.5, 0.09 at p =
    // 0.25, and the line is upright when it reaches a screen edge.
    const float lean = 0.12f * 4.0f * p * (1.0f - p);
    // f in (s, t): u and v are affine in them.
    const Vec2 u0 = uvs[0], us = uvs[3] - uvs[0], ut = uvs[1] - uvs[0];
    // Putting the corner coordinates into f = u - p - (v - 0.5) * lean gives the three terms. For
    // p = 0.5 and coordinates running plainly from 0 to 1, c = -0.5 + 0.06 = -0.44, ds = 1 and dt
    // = -0.12. Flipped sprites need no special case, because us and ut then change sign.
    const Affine f{u0.x - p - (u0.y - 0.5f) * lean, us.x - us.y * lean, ut.x - ut.y * lean};
    const std::vector<ST> square{{0, 0}, {0, 1}, {1, 1}, {1, 0}};

    // The picture: sign * f > halfWidth, the left half's sign -1.
    const float sign = _side == 0 ? -1.0f : 1.0f;
    // The columns (whole t range) inside are a strip of s; it goes as one rectangle.
    const float sf = sign * f.ds, worstT = std::min(0.0f, sign * f.dt);
    float from = 0, to = 1;
    if (sf != 0) {
        // worstT is the least the height can add, so a column that passes here passes from bottom
        // to top. With the numbers above and halfWidth 0.01, the left half gets (0.01 - 0.44) / -1
        // = 0.43 and draws s from 0 to 0.43; the right half gets 0.01 + 0.44 + 0.12 = 0.57 and
        // draws from 0.57 to 1.
        float edge = (halfWidth - sign * f.c - worstT) / sf;  // sign * f == halfWidth there, worst t
        if (sf > 0) from = std::clamp(edge, 0.0f, 1.0f);
        else to = std::clamp(edge, 0.0f, 1.0f);
    } else if (sign * f.c + worstT <= halfWidth) {
        // f does not change across the width here, so either every column is inside or none is.
        // With none, the whole square is left to the clipping below.
        from = to = 0;
    }
    if (to > from) {
        emit({{from, 0}, {from, 1}, {to, 1}, {to, 0}}, texId, color);
    }
    // Only the part beside the strip is clipped, so no area of the picture is drawn twice, which
    // would show with a see-through colour.
    std::vector<ST> rest;
    if (to > from)
        rest = sf > 0 ? std::vector<ST>{{0, 0}, {0, 1}, {from, 1}, {from, 0}}
                      : std::vector<ST>{{to, 0}, {to, 1}, {1, 1}, {1, 0}};
    else rest = square;
    // In the example the left half's remainder becomes the triangle (0.43, 0), (0.43, 1), (0.55,
    // 1). Fewer than three points enclose no area and are not sent.
    std::vector<ST> slanted = Clip(rest, f, sign, halfWidth);
    if (slanted.size() >= 3) emit(slanted, texId, color);

    if (halfWidth > 0 && p > 0 && p < 1) {
        // The first cut keeps f >= -halfWidth, the second f <= halfWidth. Either half draws the
        // full width of the line, not just its own side of it.
        std::vector<ST> band = Clip(Clip(square, f, 1, -halfWidth), f, -1, -halfWidth);
        Color line = _material ? _material->GetColor("_LineColor") : Color::White();
        line.a *= color.a;
        if (band.size() >= 3) emit(band, kNoTexture, line);
    }
}

GameObject* BgSplit::SelectButton() const {
    return _btnSelect.Get();
}

// Does not stop a running transition, which would write its own value again on its next step.
void BgSplit::SetPercent(float value) {
    if (_material) _material->SetFloat("_Percent", value);
}

float BgSplit::Percent() const {
    return _material ? _material->GetFloat("_Percent") : 0.5f;
}

// Replaces a transition still under way; the new one starts from the split position reached so
// far, so nothing jumps. An inactive half cannot run the routine, so it takes the target value at
// once.
void BgSplit::ShowBgTransition(float target, bool isDeactive) {
    if (_transition) StopRoutine(_transition);
    _transition = {};
    if (!gameObject()->activeInHierarchy()) {
        SetPercent(target);
        if (isDeactive) gameObject()->SetActive(false);
        return;
    }
    _transition = StartRoutine(this, Transition(target, isDeactive));
}

// Eases the split over kTransition seconds. Going from 0.5 to 1 without a curve, 0.25 seconds in
// gives t = 0.5 and a split of 0.75. An authored curve has to end at 1 for the split to land on
// the target.
Routine BgSplit::Transition(float target, bool isDeactive) {
    float start = Percent();
    float elapsed = 0;
    while (true) {
        float t = std::clamp(elapsed / kTransition, 0.0f, 1.0f);
        float k = _curve.keys.empty() ? t : _curve.Evaluate(t);
        SetPercent(start + (target - start) * k);
        if (t >= 1) break;
        co_await NextFrame();
        elapsed += world().time().deltaTime;
    }
    // The handle is cleared before the object is switched off, so OnDisable finds nothing to stop
    // while this routine is still running its last lines.
    _transition = {};
    if (isDeactive) {
        gameObject()->SetActive(false);
        // A half that gave way is not seen again until the next show; the one that filled
        // the screen hands its picture on to the full background, which keeps it.
        if (target == _range[0]) ScreenPictures::Closed(gameObject());
    }
}

// Prepares the half for ShowBgSlideIn, which brings it from here to the centre. The offset is 1800
// / 1920 of the screen height, about 56.8 units for a height of 60.6.
void BgSplit::SetBackground(std::shared_ptr<Sprite> sprite) {
    Show(_btnSelect.Get(), false);
    if (SpriteRenderer* r = _image.Get()) r->SetSprite(std::move(sprite));
    SetPercent(0.5f);
    // Off the screen below (a half whose far end is 0) or above.
    float away = kSlideCanvas / 1920.0f * _screenHeight;
    Vec3 p = transform()->localPosition();
    transform()->SetLocalPosition({0, _range[0] == 0 ? -away : away, p.z});
}

// The select button appears only when the half has arrived, so a side cannot be picked while it is
// still moving.
void BgSplit::ShowBgSlideIn() {
    Ref<BgSplit> self(this);
    Vec3 p = transform()->localPosition();
    Tweens::LocalMove(transform(), {0, 0, p.z}, 0.4f).SetEase(Ease::InSine).OnComplete([self] {
        if (BgSplit* b = self.Get()) Show(b->_btnSelect.Get(), true);
    });
}

// The chosen half goes to _range[1], the other to _range[0], and both are switched off at the end.
// Transition compares its target with _range[0] exactly, which works because the value is passed
// on unchanged.
void BgSplit::MoveBg(bool isEnable) {
    Show(_btnSelect.Get(), false);
    ShowBgTransition(isEnable ? _range[1] : _range[0], true);
}

// A split at 0 leaves the screen to the right half, a split at 1 to the left. Unlike MoveBg, this
// keeps the object active.
void BgSplit::SetFullBG(bool isRight) {
    ShowBgTransition(isRight ? 0.0f : 1.0f, false);
}

void BgSplit::ResetBG() {
    ShowBgTransition(0.5f, false);
}

// Brings back a half that MoveBg switched off. Activation comes first, because ShowBgTransition
// would otherwise jump straight to the target.
void BgSplit::SetupBattleBackground(std::shared_ptr<Sprite> sprite) {
    gameObject()->SetActive(true);
    Show(_btnSelect.Get(), false);
    if (SpriteRenderer* r = _image.Get()) r->SetSprite(std::move(sprite));
    Vec3 p = transform()->localPosition();
    transform()->SetLocalPosition({0, 0, p.z});
    // Side 0 starts at 1 and side 1 at 0, so each half begins at its full extent and draws back to
    // the middle.
    SetPercent(1.0f - static_cast<float>(_side));
    ShowBgTransition(0.5f, false);
}

void BgSplit::RegisterType() {
    if (TypeRegistry::Get().Find("BgSplit")) return;
    TypeBuilder<BgSplit>("BgSplit")
        .Field("_range", &BgSplit::_range)
        .Field("_btnSelect", &BgSplit::_btnSelect)
        .Field("_curve", &BgSplit::_curve)
        .Field("_image", &BgSplit::_image)
        .Field("_material", &BgSplit::_material)
        .Field("_screenHeight", &BgSplit::_screenHeight)
        .Field("_side", &BgSplit::_side);
}

// ---------------------------------------------------------------- BattleUI

void BattleUI::OnDisable() {
    if (CanvasGroup* g = _battleGroup.Get()) Tweens::Kill(g);
    if (GameObject* v = _versusIcon.Get()) Tweens::Kill(v->transform());
}

// Zeroes the totals themselves. SetUpGroupInfo later resets only the shown numbers, so this has to
// run before a new battle's scores come in.
void BattleUI::SetupBattleUIBegin() {
    ShowOf(_battleGroup, false);
    PlayerScore = {0, 0};
    for (int i = 0; i < 2; ++i)
        if (AnimateText* t = _group[static_cast<size_t>(i)].TextPoint.Get()) t->SetText(0, false);
}

// Fades the group in over a second after a half-second delay, then the versus icon spins in,
// swelling to double size for 0.35 seconds and settling for 0.25, about 2.1 seconds in all. The
// bot's name is read at once, so SetupBotName must come first.
void BattleUI::SetupBattleUISequence() {
    CanvasGroup* group = _battleGroup.Get();
    if (!group) return;
    group->gameObject()->SetActive(true);
    group->SetAlpha(0);
    if (GameObject* v = _versusIcon.Get()) v->SetActive(false);
    Ref<BattleUI> self(this);
    UiServices::FadeGroup(group, 1.0f, 1.0f).SetDelay(0.5f).OnComplete([self] {
        BattleUI* ui = self.Get();
        GameObject* vg = ui ? ui->_versusIcon.Get() : nullptr;
        if (!vg) return;
        Transform* v = vg->transform();
        vg->SetActive(true);
        v->SetLocalScale({0, 0, 0});
        v->SetLocalEulerAngles({0, 0, 90});
        Ref<GameObject> icon(vg);
        Tweens::LocalRotate(v, {0, 0, -10}, 0.35f).SetEase(Ease::OutSine).OnComplete([icon] {
            if (GameObject* g = icon.Get()) Tweens::LocalRotate(g->transform(), {0, 0, 0}, 0.25f).SetEase(Ease::InSine);
        });
        Tweens::Scale(v, 2.0f, 0.35f).SetEase(Ease::OutSine).OnComplete([icon] {
            if (GameObject* g = icon.Get()) Tweens::Scale(g->transform(), 1.0f, 0.25f).SetEase(Ease::InSine);
        });
    });
    SetUpGroupInfo(0, battle::kPlayerName);
    SetUpGroupInfo(1, _botName);
}

void BattleUI::SetUpGroupInfo(int index, const std::string& name) {
    UIGroup& g = _group[static_cast<size_t>(index)];
    if (Text* t = g.TextName.Get()) t->SetText(name);
    if (AnimateText* p = g.TextPoint.Get()) p->SetText(0, false);
}

// Only stores the name; the tag shows it when SetupBattleUISequence next runs.
void BattleUI::SetupBotName(const std::string& name) {
    _botName = name;
    Log::Info("Setup Name " + name);
}

// Index 0 is the player's tag and 1 the bot's. The shown one slides to a fixed x, reading y afresh
// at each step so that only x changes.
void BattleUI::MoveTagName(bool isRight) {
    int shown = isRight ? 1 : 0;
    UIGroup& g = _group[static_cast<size_t>(shown)];
    Show(g.Object.Get(), true);
    Show(_group[static_cast<size_t>(1 - shown)].Object.Get(), false);
    if (RectTransform* r = g.Rect.Get()) {
        float to = isRight ? -150.0f : 200.0f;
        Ref<RectTransform> rr(r);
        Tweens::To<float>(
            r, [rr] { return rr.Get() ? rr.Get()->anchoredPosition().x : 0.0f; },
            [rr](float x) {
                if (RectTransform* t = rr.Get()) t->SetAnchoredPosition({x, t->anchoredPosition().y});
            },
            to, 0.5f);
    }
}

void BattleUI::ResetTagName() {
    for (int i = 0; i < 2; ++i) {
        UIGroup& g = _group[static_cast<size_t>(i)];
        Show(g.Object.Get(), true);
        if (RectTransform* r = g.Rect.Get()) {
            // A slide still running would overwrite the x set on the next line.
            Tweens::Kill(r);
            r->SetAnchoredPosition({0, r->anchoredPosition().y});
        }
    }
}

void BattleUI::SetActiveVS(bool isActive) {
    if (GameObject* v = _versusIcon.Get()) v->SetActive(isActive);
}

// index must be 0 or 1. The total grows in arrive, so reading PlayerScore while the effect is in
// flight gives the old sum. Without an ObjectsManager the score is added at once.
void BattleUI::UpdateScore(int index, Vec3 startPos, int value) {
    SFXManager::Play(Configs::SOUND_INDEX::SCORE_PARTICLE);
    UIGroup& g = _group[static_cast<size_t>(index)];
    Ref<BattleUI> self(this);
    auto arrive = [self, index, value] {
        BattleUI* ui = self.Get();
        if (!ui) return;
        UIGroup& grp = ui->_group[static_cast<size_t>(index)];
        ui->PlayerScore[static_cast<size_t>(index)] += value;
        if (AnimateText* t = grp.TextPoint.Get()) t->SetText(ui->PlayerScore[static_cast<size_t>(index)], true);
        if (ParticleSystem* e = grp.Effect.Get()) e->Play();
    };
    // The name label is on the screen's canvas: where it shows in the world at the dolls' depth.
    Vec3 end = startPos;
    if (Text* label = g.TextName.Get())
        if (Camera* cam = Camera::main(world())) {
            // Overlay canvases are laid out in screen pixels from the bottom left.
            Vec3 sp = label->transform()->position();
            // The depth is the camera's distance from the plane z = 0: a camera at z = -10 looking
            // along z asks for the point 10 units ahead, which lies on that plane.
            end = cam->ScreenToWorldPoint({sp.x, sp.y, std::fabs(cam->transform()->position().z)});
        }
    ObjectsManager* om = ObjectsManager::Instance();
    if (!om) {
        arrive();
        return;
    }
    om->ShowScoreEffect(startPos, {end.x, end.y, 0}, arrive);
}

// Only fades the group; the totals in PlayerScore stay as they are.
void BattleUI::HideBattleUI() {
    UiServices::FadeGroup(_battleGroup.Get(), 0.0f, 0.5f);
}

void BattleUI::RegisterType() {
    if (TypeRegistry::Get().Find("BattleUI")) return;
    TypeBuilder<BattleUI>("BattleUI")
        .Field("_battleGroup", &BattleUI::_battleGroup)
        .Field("_versusIcon", &BattleUI::_versusIcon)
        .Field("_tagRestX", &BattleUI::_tagRestX);
}

// ---------------------------------------------------------------- BattleResultUI

void BattleResultUI::OnDisable() {
    if (_sequence) StopRoutine(_sequence);
    _sequence = {};
    if (CanvasGroup* b = _buttons.Get()) Tweens::Kill(b);
}

// Both conditions turn true together at the end of ResultSequence, so this stays false while the
// result is still playing out.
bool BattleResultUI::ButtonsReady() const {
    CanvasGroup* b = _buttons.Get();
    return b && b->interactable() && b->alpha() >= 1;
}

void BattleResultUI::ShowBattleResult(int ranking) {
    if (Image* banner = _resultBanner.Get()) {
        // The sprite is set before SetNativeSize, which takes the size from it.
        if (Localization* loc = Localization::Instance()) banner->SetSprite(loc->GetBannerSprite(ranking));
        banner->SetNativeSize();
        banner->gameObject()->SetActive(false);
    }
    if (CanvasGroup* b = _buttons.Get()) {
        b->SetAlpha(0);
        b->SetInteractable(false);
    }
    _isWin = ranking == battle::WIN;
    if (_isWin) {
        if (ParticleSystem* c = _confeti.Get()) c->Play();
        SFXManager::Play(Configs::SOUND_INDEX::CONFETI);
    }
    // Showing a result again drops the earlier sequence, which could otherwise enable the buttons
    // too soon.
    if (_sequence) StopRoutine(_sequence);
    _sequence = StartRoutine(this, ResultSequence(ranking));
}

// Shows the banner after half a second, then waits a time that depends on the ranking. A reward
// view, where the ranking opens one, comes up before the buttons are enabled, and the routine does
// not wait for it to close.
Routine BattleResultUI::ResultSequence(int ranking) {
    co_await Wait(0.5f);
    if (Image* banner = _resultBanner.Get()) banner->gameObject()->SetActive(true);
    co_await Wait(battle::ResultWait(ranking));
    if (battle::OpensReward(ranking))
        if (UIManager* ui = UIManager::Instance()) ui->ShowRewardView(1);
    if (CanvasGroup* b = _buttons.Get()) {
        b->SetInteractable(true);
        b->SetAlpha(1);
    }
    _sequence = {};
}

void BattleResultUI::RegisterType() {
    if (TypeRegistry::Get().Find("BattleResultUI")) return;
    TypeBuilder<BattleResultUI>("BattleResultUI")
        .Field("_resultBanner", &BattleResultUI::_resultBanner)
        .Field("_buttons", &BattleResultUI::_buttons)
        .Field("_confeti", &BattleResultUI::_confeti)
        .Field("_btnStory", &BattleResultUI::_btnStory)
        .Field("_btnReplay", &BattleResultUI::_btnReplay);
}

}  // namespace pd::game
