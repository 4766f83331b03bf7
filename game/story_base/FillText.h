#pragma once
// One written line of a diary page: types itself out character by character while the diary
// hand moves along it, and gives the hand that path.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "game/story_base/PathData.h"

namespace pd {
class GameObject;
class Text;
}  // namespace pd

namespace pd::game {

class FillText : public Component {
    PD_COMPONENT(FillText)
public:
    static constexpr int SPEED = 1;
    static constexpr float INTERVAL = 0.05f;
    // Canvas units to world units along the line, for the hand's end point.
    static constexpr float kWidthToWorld = 0.05f;

    // Starts typing the line (a timed sequence on this object).
    void ShowText();
    void ShowContent() { ShowText(); }
    // The line as it stands once written: a finished chapter's page is read, not written again.
    void ShowWritten();
    bool IsWritten() const { return _written; }
    PathData GetPath() const;

    const std::string& TextToWrite() const { return _textToWrite; }
    int CurrentCharIndex() const { return _currentCharIndex; }
    int LastCharIndex() const { return _lastCharIndex; }

    static void RegisterType();

    // ---- authored: the page object the line sits on (not read by the behaviour)
    Ref<GameObject> _page;

protected:
    void Awake() override;

private:
    Routine Typing();

    Ref<Text> _text;
    std::string _textToWrite;
    int _currentCharIndex = 0;
    int _lastCharIndex = 0;
    bool _written = false;
};

}  // namespace pd::game
