/*
 * Places a battle dialogue bubble over a doll and fills it with the line and voice clip for the
 * player's current language, and registers the theme and dialogue data types with the reflection
 * registry. The bubble comes from the shared ObjectsManager, is moved and scaled first, and gets
 * its content last. Without a manager or a bubble nothing is shown.
 */
#include "game/battle/BattleData.h"

#include "engine/assets/Resources.h"
#include "engine/audio/AudioService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/core/UserData.h"
#include "game/dressup/ObjectsManager.h"
#include "game/story_base/ChatBox.h"

namespace pd::game {

void BattleDialogSO::ShowCustomDialog(World& world, Vec3 modelPos) const {
    ObjectsManager* om = ObjectsManager::Instance();
    if (!om) return;
    // The bubble's body sits over the doll's head, towards the middle of the stage; the
    // template's root is its tail's far point, so the root goes where that puts the body.
    Vec3 offset = _isPlayer ? Vec3{3.5f, 17.5f, -1.0f} : Vec3{-3.5f, 17.5f, -1.0f};
    ChatBox* box = om->ShowCustomChatbox(modelPos + offset);
    if (!box) return;
    Vec3 body{};
    for (Transform* child : box->transform()->children())
        if (child->gameObject()->name() == "Body") body = child->localPosition();
    // Detached first, so that with no parent and no rotation the local scale is also the world
    // scale, which the position below relies on.
    box->transform()->SetParent(nullptr, false);
    box->transform()->SetLocalRotation({});
    box->transform()->SetLocalScale({kBubbleScale, kBubbleScale, kBubbleScale});
    // Body lands at root + body * kBubbleScale, so subtracting that puts it exactly on modelPos +
    // offset. With no "Body" child, body stays zero and the root itself goes there.
    box->transform()->SetPosition(modelPos + offset - body * kBubbleScale);
    if (!_isPlayer) box->FlipTail();
    int lang = UserData::LanguageId();
    // Both lists need an entry for the language: with three texts but two clips, language 2 stops
    // here and the placed bubble gets no custom text.
    if (lang < 0 || static_cast<size_t>(lang) >= _textData.size() || static_cast<size_t>(lang) >= _audioClipData.size())
        return;
    AudioClipPtr clip;
    const std::string& voice = _audioClipData[static_cast<size_t>(lang)];
    // An empty or invalid voice path, or no audio system, leaves clip null; the text is still set.
    if (!voice.empty() && Resources::IsValidPath(voice))
        if (AudioSystem* audio = AudioService::Of(world))
            clip = audio->LoadClip((Resources::Root(world) / (voice + ".ogg")).string());
    box->SetCustomData(_textData[static_cast<size_t>(lang)], std::move(clip));
}

void ThemeDataSO::RegisterType() {
    // Makes repeated calls harmless, as the type is built only once.
    if (TypeRegistry::Get().Find("ThemeDataSO")) return;
    TypeBuilder<ThemeDataSO>("ThemeDataSO")
        .Field("_name", &ThemeDataSO::_name)
        .Field("Background", &ThemeDataSO::Background)
        .Field("Preview", &ThemeDataSO::Preview)
        .Field("ItemSets", &ThemeDataSO::ItemSets)
        .Field("_title", &ThemeDataSO::_title);
}

void BattleDialogSO::RegisterType() {
    if (TypeRegistry::Get().Find("BattleDialogSO")) return;
    TypeBuilder<BattleDialogSO>("BattleDialogSO")
        .Field("_text", &BattleDialogSO::_text)
        .Field("_textData", &BattleDialogSO::_textData)
        .Field("_audioClip", &BattleDialogSO::_audioClip)
        .Field("_audioClipData", &BattleDialogSO::_audioClipData)
        .Field("_isPlayer", &BattleDialogSO::_isPlayer);
}

}  // namespace pd::game
