/*
 * Settles whether the player's consent is known, and keeps the answer in the settings so that it
 * outlasts the run. Update works out the status, LoadAndShowConsentFormIfRequired raises the form
 * only if that status is Required, and AnswerForm stores the answer and completes the waiting
 * callback. The two query methods let the configured test answer override the rest.
 */
#include "platform/ConsentService.h"

#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"
#include "platform/PlatformServices.h"

namespace pd::platform {

ConsentService::ConsentService(PlatformServices& services) : services_(services) {}

// Returns -1 for no answer, 1 for accepted and 0 for declined; a stored number other than 1 reads
// as declined.
int ConsentService::StoredAnswer() const {
    if (!services_.settings().HasKey(kStoreKey)) return -1;
    return services_.settings().GetInt(kStoreKey, 0) == 1 ? 1 : 0;
}

void ConsentService::Update(const ConsentRequestParameters& params, Done done) {
    if (params.debugSettings)
        Log::Info("consent: debug geography " + std::to_string(static_cast<int>(params.debugSettings->geography)) +
                  ", " + std::to_string(params.debugSettings->testDeviceHashedIds.size()) + " test device(s)");
    // The order matters: a configured answer comes first, then a stored one, and only then the
    // connection, so a player who has answered succeeds offline too. Both error paths leave the
    // status as it was.
    services_.scheduler().After(kUpdateDelay, [this, done] {
        const std::string& answer = services_.options().consent;
        if (answer == "error") {
            if (done) done(FormError{1, "Consent information could not be updated (test error)"});
            return;
        }
        if (answer == "accept" || answer == "decline") {
            services_.settings().SetInt(kStoreKey, answer == "accept" ? 1 : 0);
            status_ = ConsentStatus::Obtained;
        } else if (StoredAnswer() >= 0) {
            status_ = ConsentStatus::Obtained;
        } else if (!services_.IsOnline()) {
            if (done) done(FormError{2, "Consent information could not be updated: no internet connection"});
            return;
        } else {
            status_ = ConsentStatus::Required;
        }
        if (done) done(std::nullopt);
    });
}

void ConsentService::LoadAndShowConsentFormIfRequired(Done done) {
    // This includes the Unknown status before an update. The zero-delay scheduling hands the
    // callback to the scheduler instead of calling it here.
    if (status_ != ConsentStatus::Required) {
        services_.scheduler().After(0, [done] {
            if (done) done(std::nullopt);
        });
        return;
    }
    if (formShowing_) {
        services_.scheduler().After(0, [done] {
            if (done) done(FormError{3, "The consent form is already on screen"});
        });
        return;
    }
    Log::Info("consent: showing the consent form");
    formShowing_ = true;
    // Held until AnswerForm runs.
    formDone_ = std::move(done);
}

void ConsentService::AnswerForm(bool accept) {
    if (!formShowing_) return;
    formShowing_ = false;
    services_.settings().SetInt(kStoreKey, accept ? 1 : 0);
    status_ = ConsentStatus::Obtained;
    Log::Info(std::string("consent: ") + (accept ? "accepted" : "declined"));
    // Flag, stored answer and status are settled before the callback runs, so it sees the final
    // state.
    Done done = std::move(formDone_);
    formDone_ = nullptr;
    if (done) done(std::nullopt);
}

bool ConsentService::CanRequestAds() const {
    // The player's answer is about personalisation, not about ads: once consent is settled,
    // either way, ads may be requested (non-personalised after a decline).
    const std::string& answer = services_.options().consent;
    if (answer == "accept" || answer == "decline") return true;
    if (answer == "error") return false;
    if (status_ == ConsentStatus::NotRequired || status_ == ConsentStatus::Obtained) return true;
    // Before this run's update: a remembered answer still counts.
    return status_ == ConsentStatus::Unknown && StoredAnswer() >= 0;
}

bool ConsentService::CanShowPersonalizedAds() const {
    const std::string& answer = services_.options().consent;
    if (answer == "accept") return true;
    if (answer == "decline" || answer == "error") return false;
    if (status_ == ConsentStatus::NotRequired) return true;
    // No stored answer gives -1 and so counts as not personalised.
    return StoredAnswer() == 1;
}

}  // namespace pd::platform
