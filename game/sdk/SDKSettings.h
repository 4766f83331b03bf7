#pragma once
// The SDK's keys and ad unit ids. They are settings, read from
// "RemoteConfig/NimbrelSDKSettings" in the resources folder, never literals in the code;
// log lines show only their last four characters.
#include <filesystem>
#include <string>

#include "platform/AdTypes.h"

namespace NimbrelSDK {

struct SDKSettings {
    static constexpr const char* kPath = "RemoteConfig/NimbrelSDKSettings";

    std::string MediationAppKey;
    pd::platform::BannerPosition BannerPosition = pd::platform::BannerPosition::Bottom;
    std::string AttributionDevKey;
    std::string AttributionAppId;
    std::string AppOpenAndroidUnitID;
    std::string AppOpenIOSUnitID;
    std::string MrecAdsId;

    // Missing file: empty settings and false with the reason. A field of the wrong kind is
    // named in `error` and left empty; the rest still load.
    static bool Load(const std::filesystem::path& resourcesDir, SDKSettings& out, std::string* error);
};

}  // namespace NimbrelSDK
