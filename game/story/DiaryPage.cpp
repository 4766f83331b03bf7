/*
 * Turns a diary page into a picture for the turning page, and plays the right page's lines one
 * after another under the diary hand. Writing is a chain of callbacks: StartShowText starts the
 * narration and calls NextLine, the hand moves to the line, WriteLine reveals it and follows its
 * path, and the end of that path calls NextLine again or waits out the narration. AttachDiary has
 * to come before StartShowText, or the lines appear at once with no hand and the story is not
 * continued. Drawing is a separate routine that shares just the camera and texture.
 */
#include "game/story/DiaryPage.h"

#include <algorithm>

#include "engine/assets/Resources.h"
#include "engine/audio/AudioService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/ui/Canvas.h"
#include "game/core/SFXManager.h"
#include "game/core/UserData.h"
#include "game/localization/LanguageEvent.h"
#include "game/story/DiaryController.h"
#include "game/story/PageContent.h"
#include "game/story_base/FillText.h"
#include "game/ui/UIManager.h"

namespace pd::game {

// Takes over the authored fields alone. A copied page starts with no texture, no diary attached,
// no photograph and no chosen lines; its own Awake picks the lines.
DiaryPage::DiaryPage(const DiaryPage& o)
    : Component(o),
      _camera(o._camera),
      _canvas(o._canvas),
      _allText(o._allText),
      _audioData(o._audioData),
      _diaryTextDataHolder(o._diaryTextDataHolder) {}

void DiaryPage::Awake() {
    if (Canvas* c = _canvas.Get()) c->SetWorldCamera(Camera::main(world()));
    ChangeLanguageData();
    LanguageEvent::OnChange(this, [this] { ChangeLanguageData(); });
}

void DiaryPage::OnDestroy() {
    // The turning page may still hold the picture; nothing shows it again.
    ReleaseTexture();
}

void DiaryPage::ReleaseTexture() {
    if (_texture) _texture->Release();
}

bool DiaryPage::TextureReady() const {
    return _texture && _texture->HoldsPixels();
}

bool DiaryPage::NeedsDrawing() const {
    return _camera && gameObject()->activeInHierarchy() && !TextureReady();
}

void DiaryPage::AttachDiary(DiaryController* controller) {
    _controller = controller;
}

// Returns without a word when the page is inactive or the world has no scheduler, and otherwise
// returns before anything is drawn. Callers find out from TextureReady, not from this call.
void DiaryPage::UpdateTexture() {
    if (!gameObject()->activeInHierarchy() || !RoutineScheduler::Of(world())) return;
    StartRoutine(this, RenderPage());
}

Routine DiaryPage::RenderPage() {
    Camera* cam = _camera.Get();
    if (!cam) co_return;
    int w = 0, h = 0;
    // Makes a new texture only when there is none or the wanted size has changed, so a redraw at
    // the same size reuses the old one.
    auto fit = [this, &w, &h] {
        PictureSize(&w, &h);
        if (!_texture || _texture->Width() != w || _texture->Height() != h)
            if (Renderer* r = Renderer::Of(world()))
                _texture = r->CreateRenderTexture(w, h, kTextureDepth, "DiaryPage");
    };
    // The target is set before the camera wakes, so its first frame never lands on the screen.
    fit();
    cam->SetTargetTexture(_texture);
    cam->gameObject()->SetActive(true);
    co_await EndOfFrame();
    // Measured again because the page or the main camera may have moved during the wait. A new
    // size means a new texture object, so the camera is given its target again before the explicit
    // render.
    fit();
    // The camera is looked up afresh after each wait, since the page's objects can be destroyed
    // while the routine is suspended.
    if ((cam = _camera.Get())) {
        cam->SetTargetTexture(_texture);
        cam->Render();
    }
    // The camera stays awake until this second frame end and is then switched off, so it does not
    // go on drawing the page each frame.
    co_await EndOfFrame();
    if ((cam = _camera.Get())) cam->gameObject()->SetActive(false);
}

void DiaryPage::PictureSize(int* width, int* height) const {
    *width = kTextureWidth;
    *height = kTextureHeight;
    if (const Camera* cam = _camera.Get())
        cam->ShownPictureSize(Camera::main(world()), transform()->position().z, kTextureWidth, kTextureHeight, width,
                              height);
}

// Two layouts are supported: one holder per language, or a flat list. With three holders and
// language 1, holder 1 is shown, the others are hidden, and its direct children with a FillText
// become the lines, in child order. With language 3 there is no such holder, so _allText is used
// and the holders stay as they are.
void DiaryPage::ChangeLanguageData() {
    _allDiaryText.clear();
    // Clamped before the cast: a negative id would otherwise become a huge index.
    auto lang = static_cast<size_t>(std::max(0, UserData::LanguageId()));
    if (_diaryTextDataHolder.size() > lang) {
        for (size_t i = 0; i < _diaryTextDataHolder.size(); ++i)
            if (GameObject* h = _diaryTextDataHolder[i].Get()) h->SetActive(i == lang);
        if (GameObject* holder = _diaryTextDataHolder[lang].Get())
            for (Transform* child : holder->transform()->children())
                if (FillText* line = child->gameObject()->GetComponent<FillText>()) _allDiaryText.push_back(line);
        return;
    }
    for (const auto& line : _allText)
        if (line) _allDiaryText.push_back(line);
}

// Searches the whole subtree instead of _allDiaryText, which holds the current language's lines
// only.
void DiaryPage::ShowWritten() {
    for (FillText* line : gameObject()->GetComponentsInChildren<FillText>(true)) line->ShowWritten();
}

namespace {
// The doll stands in the middle of its photograph: the snapshot keeps the doll, not the margins.
constexpr PixelRect kPhotoCrop{150, 100, 420, 880};
// Sets the doll's height on the page: 880 pixels of crop over 7.6 gives about 116 pixels per unit,
// so the 420 pixel width comes to about 3.6 units and fits the 4.5 by 8.7 card.
constexpr float kPhotoHeight = 7.6f;
constexpr Vec3 kSnapshotPos{-1.5f, -5.3f, -0.05f};  // clear of the picture, the sticker and the ribbon
constexpr float kSnapshotTilt = 5.0f;
constexpr Vec2 kSnapshotSize{4.5f, 8.7f};
}  // namespace

// The old snapshot goes before the new photo is checked, so passing null simply removes it.
void DiaryPage::PinPhotograph(std::shared_ptr<Sprite> photo) {
    if (GameObject* old = _photograph.Get()) world().Destroy(old);
    _photograph = nullptr;
    Renderer* r = Renderer::Of(world());
    if (!photo || !photo->GetTexture() || !r) return;
    // Every piece gets the page's own layer, because the page camera draws that layer and the
    // snapshot belongs in the page picture.
    const int layer = gameObject()->layer();
    GameObject* snap = world().CreateGameObject("Photograph", transform());
    snap->SetLayer(layer);
    snap->transform()->SetLocalPosition(kSnapshotPos);
    snap->transform()->SetLocalEulerAngles({0, 0, kSnapshotTilt});
    // A white card with a soft shadow, so the snapshot stands off the cream paper.
    std::shared_ptr<Sprite> card = r->LoadSprite("Art/story/photo");
    auto piece = [&](const char* name, std::shared_ptr<Sprite> sprite, Vec3 at, Vec3 scale, Color color, int order) {
        GameObject* g = world().CreateGameObject(name, snap->transform());
        g->SetLayer(layer);
        g->transform()->SetLocalPosition(at);
        g->transform()->SetLocalScale(scale);
        auto* sr = g->AddComponent<SpriteRenderer>();
        sr->SetSprite(std::move(sprite));
        sr->SetColor(color);
        sr->SetSortingOrder(order);
    };
    // Without the card sprite the doll is still pinned, just with no card or shadow behind it.
    if (card) {
        const Vec2 size = card->Size();
        const Vec3 cardScale{kSnapshotSize.x / size.x, kSnapshotSize.y / size.y, 1};
        piece("Shadow", card, {0.25f, -0.25f, 0.01f}, cardScale, {0.43f, 0.25f, 0.33f, 0.25f}, 23);
        piece("Card", card, {0, 0, 0}, cardScale, Color::White(), 24);
    }
    const std::shared_ptr<pd::Texture>& tex = photo->GetTexture();
    const auto w = static_cast<float>(tex->Width()), h = static_cast<float>(tex->Height());
    PixelRect crop = kPhotoCrop;
    // The crop needs a picture of at least 570 by 980 pixels (150 + 420, 100 + 880). A smaller one
    // is used whole, and still stands 7.6 units tall because the scale comes from the crop's
    // height.
    if (w < crop.x + crop.width || h < crop.y + crop.height) crop = {0, 0, w, h};
    auto doll = std::make_shared<Sprite>(tex, crop, Vec2{0.5f, 0.5f}, crop.height / kPhotoHeight, photo->Name());
    piece("Doll", std::move(doll), {0, 0.3f, -0.01f}, {1, 1, 1}, Color::White(), 25);
    _photograph = snap;
}

void DiaryPage::StartShowText() {
    if (_allDiaryText.empty()) {
        Log::Warning("Diary: page " + gameObject()->name() + " has no lines to write");
        return;
    }
    auto lang = static_cast<size_t>(std::max(0, UserData::LanguageId()));
    // A missing path, file or clip never stops the writing; the page is then written in silence.
    if (lang < _audioData.size() && !_audioData[lang].empty()) {
        AudioSystem* audio = AudioService::Of(world());
        const auto file = Resources::FileFor(world(), _audioData[lang], "Diary narration");
        AudioClipPtr clip = audio && file ? audio->LoadClip(file->string()) : nullptr;
        if (!clip) Log::Warning("Diary: no narration " + _audioData[lang]);
        SFXManager* sfx = SFXManager::Instance();
        if (clip && sfx) sfx->PlayDialog(clip);
    }
    _currentText = 0;
    NextLine();
    if (UIManager* ui = UIManager::Instance()) ui->EnableSetting(false);
}

void DiaryPage::NextLine() {
    if (_currentText >= static_cast<int>(_allDiaryText.size())) return;
    Ref<FillText> line = _allDiaryText[static_cast<size_t>(_currentText)];
    DiaryController* diary = _controller.Get();
    FillText* l = line.Get();
    if (!l) return;
    Ref<DiaryPage> self(this);
    // Holds Refs, not raw pointers: the page or the line can be destroyed while the hand is on its
    // way, and then nothing is written.
    auto write = [self, line] {
        DiaryPage* p = self.Get();
        if (p && line) p->WriteLine(line.Get());
    };
    if (diary) diary->MoveHand(l->transform()->position(), kMoveToLine, write);
    else write();
}

// The count goes up before the hand starts along the path. With three lines it reads 3 when the
// last path ends, which equals the list's size, so the narration wait starts instead of another
// NextLine.
void DiaryPage::WriteLine(FillText* line) {
    line->ShowText();
    ++_currentText;
    PathData path = line->GetPath();
    Ref<DiaryPage> self(this);
    auto arrived = [self] {
        DiaryPage* p = self.Get();
        if (!p) return;
        if (p->_currentText < static_cast<int>(p->_allDiaryText.size())) p->NextLine();
        else StartRoutine(p, p->WaitNarration());
    };
    if (DiaryController* diary = _controller.Get()) diary->WriteAction(path.Destination, path.Duration, arrived);
    else arrived();
}

// A missing SFXManager counts as finished narration, so the story still goes on.
Routine DiaryPage::WaitNarration() {
    co_await Until([] {
        SFXManager* s = SFXManager::Instance();
        return !s || !s->IsDialogPlaying();
    });
    if (DiaryController* diary = _controller.Get()) diary->ContinueStory();
}

void DiaryPage::RegisterType() {
    if (TypeRegistry::Get().Find("DiaryPage")) return;
    TypeBuilder<DiaryPage>("DiaryPage")
        .Field("_camera", &DiaryPage::_camera)
        .Field("_canvas", &DiaryPage::_canvas)
        .Field("_allText", &DiaryPage::_allText)
        .Field("_audioData", &DiaryPage::_audioData)
        .Field("_diaryTextDataHolder", &DiaryPage::_diaryTextDataHolder);
}

void PageContent::RegisterType() {
    if (TypeRegistry::Get().Find("PageContent")) return;
    TypeBuilder<PageContent>("PageContent");
}

}  // namespace pd::game
