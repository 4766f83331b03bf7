/*
 * Types out the text already standing in a label, hiding the rest with ChatBox's reveal markup.
 * Awake takes the text over and blanks the label; after that ShowText types it step by step, or
 * ShowWritten puts it up whole.
 */
#include "game/story_base/FillText.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/story_base/ChatBox.h"

namespace pd::game {

void FillText::Awake() {
    _text = GetComponent<Text>();
    if (Text* t = _text.Get()) {
        _textToWrite = t->text();
        if (!_written) t->SetText("");
    }
    _lastCharIndex = ChatBox::Utf16Length(_textToWrite);
    _currentCharIndex = _written ? _lastCharIndex : 0;
}

void FillText::ShowWritten() {
    // A line of a holder not shown yet wakes later, and must not blank itself then.
    _written = true;
    Text* t = _text.Get();
    if (!t) return;
    StopAllRoutines(this);
    _currentCharIndex = _lastCharIndex;
    t->SetText(_textToWrite);
}

void FillText::ShowText() {
    // Typing goes on from the current index, so a line already complete is not typed again.
    if (gameObject()->activeInHierarchy()) StartRoutine(this, Typing());
}

Routine FillText::Typing() {
    while (_currentCharIndex < _lastCharIndex) {
        co_await Wait(INTERVAL);
        _currentCharIndex = std::min(_currentCharIndex + SPEED, _lastCharIndex);
        if (Text* t = _text.Get()) t->SetText(ChatBox::RevealText(_textToWrite, _currentCharIndex));
    }
}

PathData FillText::GetPath() const {
    PathData path;
    // One INTERVAL per unit, so 40 units give 40 times INTERVAL. The destination lies to the right
    // of the label by its width scaled with kWidthToWorld, or on the label itself when it has no
    // RectTransform.
    path.Duration = static_cast<float>(_lastCharIndex) * INTERVAL;
    float width = 0;
    if (auto* rt = GetComponent<RectTransform>()) width = rt->rect().size().x;
    path.Destination = transform()->position() + Vec3{width * kWidthToWorld, 0, 0};
    return path;
}

void FillText::RegisterType() {
    if (TypeRegistry::Get().Find("FillText")) return;
    TypeBuilder<FillText>("FillText").Field("_page", &FillText::_page);
}

}  // namespace pd::game
