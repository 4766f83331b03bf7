/*
 * Runs the loading bar as a clock: StartLoading records where the bar and star stand, and Update
 * adds up frame time and places both through Progress and Apply. When the time is up, Update tells
 * the game manager to finish. CloseLoad ends the run early without that call.
 */
#include "game/core/Loading.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameManager.h"

namespace pd::game {

GameManager* Loading::Manager() const {
    if (GameManager* gm = _gameManager.Get()) return gm;
    return GameManager::Instance();
}

float Loading::Progress(float t) const {
    float x = std::clamp(t / DURATION, 0.0f, 1.0f);
    // A curve of fewer than two keys cannot shape anything: fill evenly.
    if (_curve.keys.size() < 2 || !(_curve.Duration() > 0)) return x;
    // Time is rescaled to the curve's own length: with a curve 2 long, t = 5 gives x = 0.5 and
    // reads the curve at 1.
    return _curve.Evaluate(x * _curve.Duration());
}

void Loading::Apply(float p) {
    // Fills the remainder from the starting value: from 0.2, p = 0.5 gives 0.6.
    if (Image* bar = _progressBar.Get()) bar->SetFillAmount(_startFill + (1.0f - _startFill) * p);
    if (RectTransform* star = _star.Get()) {
        Vec2 pos = star->anchoredPosition();
        star->SetAnchoredPosition({_startX + (_endPos - _startX) * p, pos.y});
    }
}

void Loading::StartLoading() {
    if (GameManager* gm = Manager()) gm->IsShowMrec = false;
    Image* bar = _progressBar.Get();
    RectTransform* star = _star.Get();
    _startFill = bar ? bar->fillAmount() : 0.0f;
    _startX = star ? star->anchoredPosition().x : 0.0f;
    _elapsed = 0;
    _running = true;
    if (!_progressBar) Log::Warning("Loading: no progress bar assigned");
    if (!_star) Log::Warning("Loading: no star assigned");
}

void Loading::Update() {
    if (!_running) return;
    _elapsed += world().time().deltaTime;
    // The tolerance absorbs rounding in the sum, so 600 frames of 1/60 s end on the 600th and not
    // one later.
    if (_elapsed < DURATION - 1e-4) {
        Apply(Progress(static_cast<float>(_elapsed)));
        return;
    }
    // Cleared before DoneLoading, so each run reports its end once.
    _running = false;
    Apply(Progress(DURATION));
    if (GameManager* gm = Manager()) gm->DoneLoading();
}

void Loading::CloseLoad() {
    _running = false;
    if (Image* bar = _progressBar.Get()) bar->SetFillAmount(1);
    if (RectTransform* star = _star.Get()) star->SetAnchoredPosition({_endPos, 0});
    if (GameManager* gm = Manager()) gm->IsShowMrec = true;
}

void Loading::RegisterType() {
    TypeBuilder<Loading>("Loading")
        .Field("_progressBar", &Loading::_progressBar)
        .Field("_gameManager", &Loading::_gameManager)
        .Field("_curve", &Loading::_curve)
        .Field("_star", &Loading::_star)
        .Field("_endPos", &Loading::_endPos);
}

}  // namespace pd::game
