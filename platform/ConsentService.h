#pragma once
// The local user-consent service. On a first launch it asks with an in-game form (accept
// or decline) and remembers the answer in the settings store; --consent answers it without
// the form ("error" makes the information update fail).
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pd::platform {

class PlatformServices;

enum class ConsentStatus { Unknown, Required, NotRequired, Obtained };
enum class DebugGeography { Disabled, EEA, NotEEA };

struct ConsentDebugSettings {
    DebugGeography geography = DebugGeography::Disabled;
    std::vector<std::string> testDeviceHashedIds;
};

struct ConsentRequestParameters {
    bool tagForUnderAgeOfConsent = false;
    std::optional<ConsentDebugSettings> debugSettings;
};

struct FormError {
    int code = 0;
    std::string message;
};

class ConsentService {
public:
    // Settings-store key of the remembered answer: 1 accepted, 0 declined.
    static constexpr const char* kStoreKey = "platform_consent";
    static constexpr double kUpdateDelay = 0.3;

    explicit ConsentService(PlatformServices& services);

    using Done = std::function<void(std::optional<FormError>)>;
    void Update(const ConsentRequestParameters& params, Done done);
    // Shows the form when consent is still required; done runs once it is answered (or at
    // once when no form is needed).
    void LoadAndShowConsentFormIfRequired(Done done);
    // Ads may be requested: consent settled (accepted or declined), or not required. A
    // decline only turns personalisation off.
    bool CanRequestAds() const;
    // Ads may use the player's data: consent accepted, or not required.
    bool CanShowPersonalizedAds() const;
    ConsentStatus status() const { return status_; }

    // ---- the form, for the game to draw and answer
    bool IsFormShowing() const { return formShowing_; }
    void AnswerForm(bool accept);

private:
    int StoredAnswer() const;  // -1 none, 0 declined, 1 accepted

    PlatformServices& services_;
    ConsentStatus status_ = ConsentStatus::Unknown;
    bool formShowing_ = false;
    Done formDone_;
};

}  // namespace pd::platform
