#pragma once
// A speech bubble with a tail. Scripted (chapters, doll selection): it pops out of its tail's
// tip, types its localized line, speaks, lets a tap finish it, shrinks back and reports.
// Run-time (the fashion book's remarks, battle dialogue): the line is shown at once with its
// voice, held, then the bubble shrinks into its tail's tip and destroys itself.
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/tween/TweenHandle.h"
#include "game/core/Configs.h"
#include "game/localization/Localization.h"
#include "game/story_base/ScriptedEvent.h"

namespace pd {
class SpriteRenderer;
class Text;
}  // namespace pd

namespace pd::game {

class ChatBox : public Component, public IScriptedEvent {
    PD_COMPONENT(ChatBox)
public:
    static constexpr int SPEED = 1;
    static constexpr float INTERVAL = 0.05f;
    static constexpr const char* kHiddenOpen = "<color=#00000000>";
    static constexpr const char* kHiddenClose = "</color>";

    static constexpr float kPopTime = 0.5f;
    static constexpr float kMoveOutDelay = 0.25f;

    Text* DialogText() const { return _text.Get(); }
    // Scripted show: pop in, type, speak, wait for the dialogue voice, finish.
    void OnTrigger(const ScriptedEvent& se) override;
    // Finishes the line at once and moves out; a line completes once per show.
    void CompleteEvent() override;
    // Shrinks into the tail's tip, then reports and hides.
    void MoveOut();
    // Shows the whole line at once with the pop-in; never completes by itself.
    void OnManualShow();
    // A line supplied at run time: show, speak, hold, shrink and destroy.
    void SetCustomData(const std::string& text, AudioClipPtr audio);
    // Records the resting scale and position and the tail's tip, then hides the bubble.
    void SaveData();
    // Mirrors every tail sprite horizontally.
    void FlipTail();
    void StartJiggling() override {}

    // The label text after revealing n of the line's UTF-16 code units.
    static std::string RevealText(const std::string& line, int n);
    // Length of a UTF-8 line in UTF-16 code units.
    static int Utf16Length(const std::string& line);

    Vec3 startPos() const { return _startPos; }
    Vec3 endPos() const { return _endPos; }
    Vec3 restScale() const { return _scale; }
    int CurrentCharIndex() const { return _currentCharIndex; }
    int LastCharIndex() const { return _lastCharIndex; }
    bool IsEnable() const { return _isEnable; }

    static void RegisterType();

    // ---- authored
    Configs::LOCALIZE_TYPE _localizeType = Configs::LOCALIZE_TYPE::SELLECT;
    int _localizeId = 0;
    std::vector<Ref<SpriteRenderer>> _tail;
    Ref<Text> _text;
    AudioClipPtr _audio;
    Vec3 _startPos;
    Vec3 _endPos;
    Vec3 _scale{1, 1, 1};

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    Routine ShowCustomData();
    Routine ShowText(bool isTrigger);
    void RevealStep();
    void LookUpLine();
    void StopAll();

    std::string _textToWrite;
    int _currentCharIndex = 0;
    int _lastCharIndex = 0;
    bool _isEnable = false;
    std::optional<LocalizeInfo> _localizeData;
    TweenHandle _popIn;
};

}  // namespace pd::game
