#pragma once
// The authored rows of remote values, loaded from "RemoteConfig/RemoteConfigData":
//   {"type":"NB_RemoteConfig","Data":[{"VariableName":"ads_interval","Type":"NUMBER",
//                                      "DefaultValue":"30"}, ...]}
// Type is NUMBER, BOOLEAN or STRING (or 0, 1, 2).
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/sdk/RemoteConfigData.h"

namespace NimbrelSDK {

class NB_RemoteConfig {
public:
    static constexpr const char* kPath = "RemoteConfig/RemoteConfigData";

    std::vector<RemoteConfigData> Data;

    // The first row with that name (ordinal comparison), or null.
    const RemoteConfigData* Find(const std::string& variableName) const;

    // Reads <resources>/RemoteConfig/RemoteConfigData.json. Null, with one line naming the
    // file (and the field) in `error`, when it is missing or malformed.
    static std::shared_ptr<NB_RemoteConfig> Load(const std::filesystem::path& resourcesDir, std::string* error);
};

}  // namespace NimbrelSDK
