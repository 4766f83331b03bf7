/*
 * Reads remote values in two steps: the running SDKContext supplies the authored row, then the
 * settings store supplies the value kept under that row's VariableName, with the authored default
 * as fallback. Find does the lookup for the three typed getters. The named properties use fixed
 * keys and need no row.
 */
#include "game/sdk/NB_Data.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "engine/store/SettingsStore.h"
#include "game/sdk/NB_Utils.h"
#include "game/sdk/SDKContext.h"
#include "platform/PlatformServices.h"

namespace NimbrelSDK {

namespace {
struct Lookup {
    const RemoteConfigData* row = nullptr;
    pd::SettingsStore* store = nullptr;
};

Lookup Find(const std::string& key) {
    Lookup l;
    SDKContext* ctx = SDKContext::Running();
    // Without a running context both pointers stay null and no warning is logged; the getters then
    // return their empty result.
    if (!ctx) return l;
    l.store = &ctx->platform().settings();
    if (const NB_RemoteConfig* cfg = ctx->RemoteConfig()) l.row = cfg->Find(key);
    if (!l.row) NB_Utils::Log("Fetching Remote Config Data Key " + key + " not found!", LogType::Warning);
    return l;
}

pd::SettingsStore* Store() {
    SDKContext* ctx = SDKContext::Running();
    return ctx ? &ctx->platform().settings() : nullptr;
}
}  // namespace

bool NB_Data::ParseDecimalInt(const std::string& text, int& out) {
    if (text.empty()) return false;
    size_t i = (text[0] == '-' || text[0] == '+') ? 1 : 0;
    if (i == text.size()) return false;
    // Checked by hand because strtoll skips leading spaces and stops quietly at trailing text;
    // "30s" must fail, not read as 30.
    for (size_t k = i; k < text.size(); ++k)
        if (text[k] < '0' || text[k] > '9') return false;
    errno = 0;
    long long v = std::strtoll(text.c_str(), nullptr, 10);
    // errno catches values beyond long long and the bounds catch the rest, so "2147483648" fails
    // and out keeps its old value.
    if (errno != 0 || v < INT_MIN || v > INT_MAX) return false;
    out = static_cast<int>(v);
    return true;
}

int NB_Data::GetIntData(const std::string& key) {
    Lookup l = Find(key);
    if (!l.row || !l.store) return 0;
    int def = 0;
    if (!ParseDecimalInt(l.row->DefaultValue, def)) {
        NB_Utils::Log("Remote Config default of " + key + " is not a whole number: \"" + l.row->DefaultValue + "\"",
                      LogType::Error);
        def = 0;
    }
    return l.store->GetInt(l.row->VariableName, def);
}

bool NB_Data::GetBoolData(const std::string& key) {
    Lookup l = Find(key);
    if (!l.row || !l.store) return false;
    int def = NB_Utils::StringToBool(l.row->DefaultValue) ? 1 : 0;
    // Only a stored 1 reads as true; a stored 2 is false.
    return NB_Utils::IntToBool(l.store->GetInt(l.row->VariableName, def));
}

std::optional<std::string> NB_Data::GetStringData(const std::string& key) {
    Lookup l = Find(key);
    if (!l.row || !l.store) return std::nullopt;
    return l.store->GetString(l.row->VariableName, l.row->DefaultValue);
}

int NB_Data::InterDisplayedTimes() {
    auto* s = Store();
    return s ? s->GetInt(kInterDisplayedTimesKey, 0) : 0;
}
void NB_Data::SetInterDisplayedTimes(int value) {
    if (auto* s = Store()) s->SetInt(kInterDisplayedTimesKey, value);
}
bool NB_Data::MediationEnableAd() {
    auto* s = Store();
    // Enabled is the answer until something else is stored, and also when no context is running.
    return s ? NB_Utils::IntToBool(s->GetInt(kMediationEnableAdKey, 1)) : true;
}
void NB_Data::SetMediationEnableAd(bool value) {
    if (auto* s = Store()) s->SetInt(kMediationEnableAdKey, NB_Utils::BoolToInt(value));
}

}  // namespace NimbrelSDK
