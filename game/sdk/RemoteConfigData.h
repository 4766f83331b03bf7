#pragma once
// One authored remote value: its key (also the settings-store key that caches it), its
// type and the default used until a fetch stored one.
#include <string>

namespace NimbrelSDK {

class RemoteConfigData {
public:
    enum class DATA_TYPE { NUMBER = 0, BOOLEAN = 1, STRING = 2 };

    std::string VariableName;
    DATA_TYPE Type = DATA_TYPE::NUMBER;
    // "true" in any letter case is true for a boolean; a number is a plain decimal integer.
    std::string DefaultValue;
};

}  // namespace NimbrelSDK
