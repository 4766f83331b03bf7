/*
 * Fills the settings from one JSON object, copying each known text key that is present and
 * reporting the first problem it meets.
 */
#include "game/sdk/SDKSettings.h"

#include "engine/store/Json.h"

namespace NimbrelSDK {

bool SDKSettings::Load(const std::filesystem::path& resourcesDir, SDKSettings& out, std::string* error) {
    out = SDKSettings{};
    auto file = resourcesDir / (std::string(kPath) + ".json");
    std::string err;
    auto doc = pd::LoadJsonFile(file, &err);
    if (!doc || !doc->is_object()) {
        if (error) *error = doc ? file.string() + ": expected a JSON object" : err;
        return false;
    }
    bool ok = true;
    // An absent key is no error and leaves its field as it was. Once ok is false, later problems
    // no longer touch the error text.
    auto text = [&](const char* key, std::string& field) {
        auto it = doc->find(key);
        if (it == doc->end()) return;
        if (!it->is_string()) {
            if (error && ok) *error = file.string() + ": " + key + ": expected a text";
            ok = false;
            return;
        }
        field = *it;
    };
    text("MediationAppKey", out.MediationAppKey);
    text("AttributionDevKey", out.AttributionDevKey);
    text("AttributionAppId", out.AttributionAppId);
    text("AppOpenAndroidUnitID", out.AppOpenAndroidUnitID);
    text("AppOpenIOSUnitID", out.AppOpenIOSUnitID);
    text("MrecAdsId", out.MrecAdsId);
    std::string pos;
    text("BannerPosition", pos);
    // Absent, empty or wrongly typed, the position stays Bottom. The match is exact, so "top" in
    // lower case makes the load return false.
    if (pos == "TOP") out.BannerPosition = pd::platform::BannerPosition::Top;
    else if (!pos.empty() && pos != "BOTTOM") {
        if (error && ok) *error = file.string() + ": BannerPosition: expected TOP or BOTTOM";
        ok = false;
    }
    return ok;
}

}  // namespace NimbrelSDK
