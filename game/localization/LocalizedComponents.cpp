// The four localized components: StaticText, UITextLanguage, UIImageLanguage, TagController.
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/UserData.h"
#include "game/localization/LanguageEvent.h"
#include "game/localization/Localization.h"
#include "game/localization/StaticText.h"
#include "game/localization/TagController.h"
#include "game/localization/UIImageLanguage.h"
#include "game/localization/UITextLanguage.h"

namespace pd::game {

namespace {
// The language's font, when the table object has one for it; otherwise the label keeps its own.
void ApplyFont(Text* text, bool bold) {
    if (!text) return;
    if (Localization* loc = Localization::Instance())
        if (auto f = loc->GetFont(bold)) text->SetFont(std::move(f));
}

// A negative stored id counts as language 0. There is no upper limit here, so every caller has to
// check the index against its own list before using it.
size_t LangIndex() {
    int l = UserData::LanguageId();
    return l < 0 ? 0 : static_cast<size_t>(l);
}

// T must offer ChangeLanguage() to this helper. The callback holds self as a bare pointer, so self
// is also handed over as the owner and the callback must not run after it is gone.
template <class T> void Listen(T* self) {
    LanguageEvent::OnChange(self, [self] { self->ChangeLanguage(); });
}
}  // namespace

// ---- StaticText

void StaticText::Awake() {
    if (!_text) _text = GetComponent<Text>();
    // Without a text asset there is no subscription either: an asset assigned after Awake would
    // not make this label follow a switch.
    if (!_textData) return;
    // The other components here refill in OnEnable; this one fills itself once in Awake and then
    // relies on the switch event alone.
    ChangeLanguage();
    Listen(this);
}

void StaticText::ChangeLanguage() {
    Text* t = _text.Get();
    if (!t || !_textData) return;
    size_t i = LangIndex();
    // An asset with too few texts keeps the text already shown: with one entry and language 1, 1 <
    // 1 fails, yet the font below still changes.
    if (i < _textData->TextData.size()) t->SetText(_textData->TextData[i]);
    ApplyFont(t, _bold);
}

void StaticText::RegisterType() {
    TypeBuilder<StaticTextSO>("StaticTextSO").Field("TextData", &StaticTextSO::TextData);
    TypeBuilder<StaticText>("StaticText")
        .Field("_text", &StaticText::_text)
        .Field("_textData", &StaticText::_textData)
        .Field("_bold", &StaticText::_bold);
}

// ---- UITextLanguage

void UITextLanguage::Awake() {
    if (!_text) _text = GetComponent<Text>();
    Listen(this);
}

void UITextLanguage::OnEnable() {
    _isFirstLoad = false;
    // SetTextId only stores a number, so a new position becomes visible with the next refill,
    // either here or on a language switch.
    ChangeLanguage();
}

void UITextLanguage::ChangeLanguage() {
    Text* t = _text.Get();
    if (!t) return;
    Localization* loc = Localization::Instance();
    // Without the table object the label keeps the text it has. With it, a position beyond the
    // table blanks the label, because GetStr then gives an empty string.
    if (!loc) return;
    t->SetText(loc->GetStr(_textId));
    ApplyFont(t, _bold);
}

void UITextLanguage::RegisterType() {
    TypeBuilder<UITextLanguage>("UITextLanguage")
        .Field("_textId", &UITextLanguage::_textId)
        .Field("_isFirstLoad", &UITextLanguage::_isFirstLoad)
        .Field("_text", &UITextLanguage::_text)
        .Field("_bold", &UITextLanguage::_bold);
}

// ---- UIImageLanguage

void UIImageLanguage::Awake() {
    if (!_imageUI) _imageUI = GetComponent<Image>();
    Listen(this);
}

void UIImageLanguage::OnEnable() {
    _isFirstLoad = false;
    ChangeLanguage();
}

// Picture, children and own position are three independent steps, and each is skipped when its
// list has no entry for the language.
void UIImageLanguage::ChangeLanguage() {
    size_t i = LangIndex();
    if (Image* img = _imageUI.Get()) {
        if (i < _imageSpriteData.size()) {
            img->SetSprite(_imageSpriteData[i]);
            // The sprites may differ in size between languages, so the image takes the new
            // sprite's size instead of stretching it into the old one.
            img->SetNativeSize();
        }
    }
    for (auto& c : _listChild) {
        GameObject* g = c._child.Get();
        if (!g || i >= c._childPos.size()) continue;
        // The position is read back first so that y and z survive; only x depends on the language.
        Vec3 p = g->transform()->localPosition();
        p.x = c._childPos[i].x;
        g->transform()->SetLocalPosition(p);
    }
    if (i < _listPos.size()) {
        Vec3 p = transform()->localPosition();
        p.x = _listPos[i].x;
        transform()->SetLocalPosition(p);
    }
}

void UIImageLanguage::RegisterType() {
    TypeBuilder<LanguageChild>("LanguageChild")
        .Field("_child", &LanguageChild::_child)
        .Field("_childPos", &LanguageChild::_childPos);
    TypeBuilder<UIImageLanguage>("UIImageLanguage")
        .Field("_imageUI", &UIImageLanguage::_imageUI)
        .Field("_isFirstLoad", &UIImageLanguage::_isFirstLoad)
        .Field("_imageSpriteData", &UIImageLanguage::_imageSpriteData)
        .Field("_listChild", &UIImageLanguage::_listChild)
        .Field("_listPos", &UIImageLanguage::_listPos);
}

// ---- TagController

void TagController::Awake() {
    // The tag never stops listening: it lives as long as the HUD.
    Listen(this);
}

void TagController::OnEnable() {
    _isFirstLoad = false;
    ChangeLanguage();
}

// SetData keeps no copy of its text, so a switch has to ask the provider for the goal again. The
// provider is static and thus shared by every tag.
void TagController::ChangeLanguage() {
    if (!goalTextProvider) return;
    std::optional<std::string> goal = goalTextProvider();
    if (!goal) return;
    if (Text* t = _nameTag.Get()) {
        t->SetText(*goal);
        ApplyFont(t, true);
    }
}

void TagController::SetData(std::shared_ptr<Sprite> sprite, const std::string& text) {
    if (Image* i = _icon.Get()) {
        // No picture: no white square in its place.
        i->gameObject()->SetActive(sprite != nullptr);
        // The null test above has to come before this move, which leaves sprite empty.
        i->SetSprite(std::move(sprite));
    }
    if (Text* t = _nameTag.Get()) {
        t->SetText(text);
        ApplyFont(t, true);
    }
}

void TagController::RegisterType() {
    TypeBuilder<TagController>("TagController")
        .Field("_icon", &TagController::_icon)
        .Field("_nameTag", &TagController::_nameTag)
        .Field("_isFirstLoad", &TagController::_isFirstLoad);
}

}  // namespace pd::game
