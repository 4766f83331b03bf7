/*
 * Turns the authored JSON file into rows and looks them up by name. Load checks the document first
 * and then each row in order, and gives up at the first error, so a caller gets either the
 * complete set or null with a reason. ParseType accepts a row's type as a word or as a number.
 */
#include "game/sdk/NB_RemoteConfig.h"

#include "engine/store/Json.h"

namespace NimbrelSDK {

const RemoteConfigData* NB_RemoteConfig::Find(const std::string& variableName) const {
    for (const auto& row : Data)
        if (row.VariableName == variableName) return &row;
    return nullptr;
}

namespace {
bool ParseType(const pd::Json& v, RemoteConfigData::DATA_TYPE& out) {
    using T = RemoteConfigData::DATA_TYPE;
    if (v.is_string()) {
        const auto& s = v.get_ref<const std::string&>();
        if (s == "NUMBER") out = T::NUMBER;
        else if (s == "BOOLEAN") out = T::BOOLEAN;
        else if (s == "STRING") out = T::STRING;
        else return false;
        return true;
    }
    if (v.is_number_integer()) {
        long long n = v.get<long long>();
        // The range matches the enum values, which makes the cast valid: 1 becomes BOOLEAN, 3 is
        // refused.
        if (n < 0 || n > 2) return false;
        out = static_cast<T>(n);
        return true;
    }
    return false;
}
}  // namespace

std::shared_ptr<NB_RemoteConfig> NB_RemoteConfig::Load(const std::filesystem::path& resourcesDir, std::string* error) {
    auto file = resourcesDir / (std::string(kPath) + ".json");
    std::string err;
    auto doc = pd::LoadJsonFile(file, &err);
    auto fail = [&](const std::string& why) -> std::shared_ptr<NB_RemoteConfig> {
        if (error) *error = why;
        return nullptr;
    };
    if (!doc) return fail(err);
    const std::string name = file.string();
    if (!doc->is_object()) return fail(name + ": expected a JSON object");
    // A document without a "type" field is accepted; only a different value is refused.
    if (auto t = doc->find("type"); t != doc->end() && *t != "NB_RemoteConfig")
        return fail(name + ": type: this file does not hold an NB_RemoteConfig");
    auto data = doc->find("Data");
    if (data == doc->end() || !data->is_array()) return fail(name + ": Data: expected an array of rows");
    auto cfg = std::make_shared<NB_RemoteConfig>();
    for (size_t i = 0; i < data->size(); ++i) {
        const pd::Json& r = (*data)[i];
        std::string where = name + ": Data[" + std::to_string(i) + "]";
        if (!r.is_object()) return fail(where + ": expected an object");
        RemoteConfigData row;
        auto vn = r.find("VariableName");
        if (vn == r.end() || !vn->is_string() || vn->get_ref<const std::string&>().empty())
            return fail(where + ".VariableName: expected a non-empty text");
        row.VariableName = *vn;
        auto ty = r.find("Type");
        // A row without a Type stays NUMBER, the member's initial value.
        if (ty != r.end() && !ParseType(*ty, row.Type))
            return fail(where + ".Type: expected NUMBER, BOOLEAN or STRING");
        auto dv = r.find("DefaultValue");
        if (dv != r.end()) {
            // Numbers must be quoted too: "30" passes, a bare 30 fails the whole load. A missing
            // default stays an empty text.
            if (!dv->is_string()) return fail(where + ".DefaultValue: expected a text");
            row.DefaultValue = *dv;
        }
        // Repeated names are not refused; Find returns the earlier row.
        cfg->Data.push_back(std::move(row));
    }
    return cfg;
}

}  // namespace NimbrelSDK
