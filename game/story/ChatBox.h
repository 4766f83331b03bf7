#pragma once
// A speech bubble with a tail. This part carries the run-time line (the fashion book's
// remarks, battle dialogue): the line is shown at once with its voice, held, then the bubble
// shrinks into its tail's tip and destroys itself. The scripted path joins with the story.
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "game/core/Configs.h"

namespace pd {
class SpriteRenderer;
class Text;
}  // namespace pd

namespace pd::game {

class ChatBox : public Component {
    PD_COMPONENT(ChatBox)
public:
    static constexpr int SPEED = 1;
    static constexpr float INTERVAL = 0.05f;
    static constexpr const char* kHiddenOpen = "<color=#00000000>";
    static constexpr const char* kHiddenClose = "</color>";

    Text* DialogText() const { return _text.Get(); }
    // Shows the whole line at once with the pop-in; never completes by itself.
    void OnManualShow();
    // A line supplied at run time: show, speak, hold, shrink and destroy.
    void SetCustomData(const std::string& text, AudioClipPtr audio);
    // Records the resting scale and position and the tail's tip, then hides the bubble.
    void SaveData();
    // Mirrors every tail sprite horizontally.
    void FlipTail();
    void StartJiggling() {}

    // The label text after revealing n of the line's UTF-16 code units.
    static std::string RevealText(const std::string& line, int n);
    // Length of a UTF-8 line in UTF-16 code units.
    static int Utf16Length(const std::string& line);

    Vec3 startPos() const { return _startPos; }
    Vec3 endPos() const { return _endPos; }
    Vec3 restScale() const { return _scale; }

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
    void OnDisable() override;

private:
    Routine ShowCustomData();

    std::string _textToWrite;
    int _currentCharIndex = 0;
    int _lastCharIndex = 0;
    bool _isEnable = false;
};

}  // namespace pd::game
