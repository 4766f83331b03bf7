#pragma once
// Typed remote values. Each lives in the settings store under its own key: the last
// fetched value survives restarts, and the authored default applies before any fetch.
#include <optional>
#include <string>

namespace NimbrelSDK {

class NB_Data {
public:
    static constexpr const char* kInterDisplayedTimesKey = "af_inters_displayed_times";
    static constexpr const char* kMediationEnableAdKey = "mediation_enable_ad";

    // A key without an authored row logs a warning and reads 0, false or no text.
    static int GetIntData(const std::string& key);
    static bool GetBoolData(const std::string& key);
    static std::optional<std::string> GetStringData(const std::string& key);

    static int InterDisplayedTimes();
    static void SetInterDisplayedTimes(int value);
    static bool MediationEnableAd();
    static void SetMediationEnableAd(bool value);

    // A plain decimal integer ("30", "-2"); nothing else parses.
    static bool ParseDecimalInt(const std::string& text, int& out);
};

}  // namespace NimbrelSDK
