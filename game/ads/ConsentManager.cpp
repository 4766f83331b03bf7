/*
 * Carries the boot's consent exchange as two chained asynchronous requests: a refresh of the
 * consent information, then the form. InitConsent stores the caller's three functions because the
 * answers can arrive after it has returned. The pause covers just the form step, and the start
 * callback runs on permission or when a step fails. Each answer first checks that the manager
 * still lives.
 */
#include "game/ads/ConsentManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "platform/ConsentService.h"
#include "platform/PlatformServices.h"

namespace pd::game {

ConsentManager* ConsentManager::Instance() {
    return instance_ && instance_->IsAlive() ? instance_ : nullptr;
}

ConsentManager::~ConsentManager() {
    // A manager woken later may have taken the slot, and an older one going away must not clear
    // it.
    if (instance_ == this) instance_ = nullptr;
}

void ConsentManager::Awake() {
    instance_ = this;
    world().DontDestroyOnLoad(gameObject());
}

void ConsentManager::PauseGame() {
    if (_pauseFunc) _pauseFunc();
}

void ConsentManager::ResumeGame() {
    if (_resumeFunc) _resumeFunc();
}

void ConsentManager::InitConsent(std::function<void()> callback, std::function<void()> pauseFunc,
                                 std::function<void()> resumeFunc) {
    _callback = std::move(callback);
    _pauseFunc = std::move(pauseFunc);
    _resumeFunc = std::move(resumeFunc);

    auto* p = platform::PlatformServices::Of(world());
    if (!p) {
        Log::Error("consent: no platform services; starting without the consent step");
        if (_callback) _callback();
        return;
    }
    platform::ConsentRequestParameters params;
    params.tagForUnderAgeOfConsent = false;
    if (_isDebug) {
        platform::ConsentDebugSettings debug;
        debug.geography = platform::DebugGeography::EEA;
        debug.testDeviceHashedIds = _testDeviceIds;
        params.debugSettings = debug;
    }
    // The service may keep the lambda after this call returns, so it holds a Ref and stops when
    // the manager is gone.
    Ref<ConsentManager> self(this);
    p->consent().Update(params, [self](std::optional<platform::FormError> updateError) {
        auto* s = self.Get();
        if (!s) return;
        if (updateError) {
            Log::Warning("consent: information update failed: " + updateError->message);
            if (s->_callback) s->_callback();
            return;
        }
        s->PauseGame();
        auto* ps = platform::PlatformServices::Of(s->world());
        if (!ps) return;
        ps->consent().LoadAndShowConsentFormIfRequired([self](std::optional<platform::FormError> formError) {
            auto* s2 = self.Get();
            if (!s2) return;
            s2->ResumeGame();
            auto* ps2 = platform::PlatformServices::Of(s2->world());
            if (formError) Log::Warning("consent: form failed: " + formError->message);
            // A failed form runs the callback without asking CanRequestAds, as a failed update
            // does; a form that worked needs that permission.
            if (formError || (ps2 && ps2->consent().CanRequestAds())) {
                if (s2->_callback) s2->_callback();
            } else {
                Log::Info("consent: ads may not be requested; ad services stay off");
            }
        });
    });
}

}  // namespace pd::game
