/*
 * Picks the language at start and serves texts, fonts, dialogue lines and banners in it. The
 * language id is kept in UserData and read again at each request, so nothing here has to be
 * rebuilt on a change; LanguageEvent tells the listeners to ask again. The text table is read from
 * JSON once, by Start or by the first GetStr, whichever comes first. Its rows are found by their
 * position in the array, not by textId, so reordering them changes which label gets which text.
 */
#include "game/localization/Localization.h"

#include <nlohmann/json.hpp>

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/device/DeviceService.h"
#include "game/core/UserData.h"
#include "game/localization/LanguageEvent.h"

namespace pd::game {

// The pointer leads into this asset's own list, so it is good only while the asset lives and the
// list is unchanged.
const LocalizeInfo* LocalizeSO::GetLocalizeInfo(int languageId) const {
    if (languageId < 0 || static_cast<size_t>(languageId) >= _listLocalizeInfo.size()) return nullptr;
    return &_listLocalizeInfo[static_cast<size_t>(languageId)];
}

void Localization::ChangeLanguage(int langId) {
    // Stored before the event goes out, because listeners that ask for texts get them by the
    // stored id.
    UserData::SetLanguageId(langId);
    LanguageEvent::TriggerChange();
}

// Rows are gathered in a local list and moved to out only at the end, so a failed parse leaves out
// untouched. A missing textId is accepted, a missing stringData is not, and an empty languageData
// array passes.
bool Localization::ParseTable(const std::string& text, LanguageList& out, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    // With exceptions turned off, bad JSON comes back as a discarded value, which the next line
    // tests.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) return fail("not valid JSON");
    if (!j.is_object() || !j.contains("languageData") || !j["languageData"].is_array())
        return fail("field languageData: expected an array");
    LanguageList list;
    const auto& arr = j["languageData"];
    for (size_t i = 0; i < arr.size(); ++i) {
        const auto& e = arr[i];
        std::string where = "field languageData[" + std::to_string(i) + "]";
        if (!e.is_object()) return fail(where + ": expected an object");
        MultipleLang m;
        if (e.contains("textId")) {
            if (!e["textId"].is_number_integer()) return fail(where + ".textId: expected an integer");
            m.textId = e["textId"].get<int>();
        }
        if (!e.contains("stringData") || !e["stringData"].is_array())
            return fail(where + ".stringData: expected an array of texts");
        for (const auto& s : e["stringData"]) {
            if (!s.is_string()) return fail(where + ".stringData: expected texts");
            m.stringData.push_back(s.get<std::string>());
        }
        list.languageData.push_back(std::move(m));
    }
    out = std::move(list);
    return true;
}

int Localization::StartLanguage(int checkLanguage, int storedLanguageId, const std::string& deviceLanguage) {
    // The match is exact: "vi" gives 1, while "en" or "fr" gives 0.
    if (checkLanguage == 0) return deviceLanguage == "vi" ? 1 : 0;
    return storedLanguageId;
}

void Localization::EnsureTable() {
    if (_parsed) return;
    // Set before loading, so a table that fails to load is logged once and not tried again at each
    // GetStr; the texts are then empty.
    _parsed = true;
    std::string err;
    auto text = Resources::LoadText(world(), _localizeData, &err);
    if (!text) {
        Log::Error("language table " + _localizeData + ".json: " + err);
        return;
    }
    if (!ParseTable(*text, _langArr, &err)) {
        Log::Error("language table " + _localizeData + ".json: " + err);
        return;
    }
    ReportGaps();
}

void Localization::ReportGaps() const {
    const std::string name = "language table " + _localizeData + ".json";
    const auto& rows = _langArr.languageData;
    if (rows.empty()) {
        Log::Error(name + " holds no texts; every label is blank");
        return;
    }
    for (size_t lang = 0; lang < 2; ++lang) {
        size_t empty = 0;
        // A row too short for the language counts as a gap just like an empty text: both {"Play"}
        // and {"Play", ""} add one for language 1.
        for (const auto& r : rows) empty += lang >= r.stringData.size() || r.stringData[lang].empty();
        if (empty == 0) continue;
        Log::Warning(name + ": language " + std::to_string(lang) + " has no text at " + std::to_string(empty) +
                     " of its " + std::to_string(rows.size()) + " positions; they show the other language's text");
    }
}

void Localization::Start() {
    EnsureTable();
    if (UserData::CheckLanguage() == 0) {
        Device* d = DeviceService::Of(world());
        UserData::SetLanguageId(StartLanguage(0, UserData::LanguageId(), d ? d->DeviceLanguage() : "en"));
    }
    // Called even if the id has not changed, so listeners connected before this point get their
    // first notice.
    ChangeLanguage(UserData::LanguageId());
}

std::string Localization::GetStr(int labelKind) {
    EnsureTable();
    if (labelKind < 0 || static_cast<size_t>(labelKind) >= _langArr.languageData.size()) return "";
    const auto& data = _langArr.languageData[static_cast<size_t>(labelKind)].stringData;
    int lang = UserData::LanguageId();
    if (lang >= 0 && static_cast<size_t>(lang) < data.size() && !data[static_cast<size_t>(lang)].empty())
        return data[static_cast<size_t>(lang)];
    // A row without this language's text shows the other language's rather than nothing
    // (told once in the log when the table is read).
    for (const std::string& other : data)
        if (!other.empty()) return other;
    return "";
}

std::shared_ptr<Font> Localization::GetFont(bool bold) const {
    // The regular fonts stand in only when the bold list is wholly empty. A bold list too short
    // for the language gives null.
    const auto& list = (bold && !_listFontDataBold.empty()) ? _listFontDataBold : _listFontData;
    int lang = UserData::LanguageId();
    if (lang < 0 || static_cast<size_t>(lang) >= list.size()) return nullptr;
    return list[static_cast<size_t>(lang)];
}

static std::string TwoDigits(int n) {
    return (n <= 9 ? "0" : "") + std::to_string(n);
}

std::string Localization::LinePath(Configs::LOCALIZE_TYPE type, int id, int storyId) {
    std::string nn = TwoDigits(id);
    switch (type) {
        case Configs::LOCALIZE_TYPE::SELLECT: return "BoxChatLocalizeData/Sellect/Sellect" + nn;
        case Configs::LOCALIZE_TYPE::SCRIPTED_EVENT: return "BoxChatLocalizeData/ScriptedEvent/ScriptedEvent" + nn;
        case Configs::LOCALIZE_TYPE::STORY: {
            std::string ss = (storyId < 10 ? "0" : "") + std::to_string(storyId);
            return "BoxChatLocalizeData/Story/Story" + ss + "/Story" + nn;
        }
        case Configs::LOCALIZE_TYPE::EMOTE: return "BoxChatLocalizeData/Emote/Emote" + nn;
        case Configs::LOCALIZE_TYPE::BATTLE: return "BoxChatLocalizeData/Battle/Battle" + nn;
    }
    return "";
}

// Any failure gives nullopt without a log line. Unlike GetStr, it does not fall back to another
// language.
std::optional<LocalizeInfo> Localization::GetBoxChatLocalizeData(Configs::LOCALIZE_TYPE type, int id) const {
    int storyId = Configs::StoryIdForLevel(UserData::CurrentLevel());
    std::string path = LinePath(type, id, storyId);
    if (path.empty() || !Resources::IsValidPath(path)) return std::nullopt;
    std::string err;
    auto asset = Resources::LoadAsset<LocalizeSO>(world(), path, &err);
    if (!asset) return std::nullopt;
    const LocalizeInfo* info = asset->GetLocalizeInfo(UserData::LanguageId());
    if (!info) return std::nullopt;
    // Returned as a copy, since info points into the asset and the local handle to it ends here.
    return *info;
}

std::shared_ptr<Sprite> Localization::GetBannerSprite(int rank) const {
    // Language 1 uses the VN list; every other id uses the ENG one.
    const auto& list = UserData::LanguageId() == 1 ? _bannerType_VN : _bannerType_ENG;
    if (rank < 0 || static_cast<size_t>(rank) >= list.size()) return nullptr;
    return list[static_cast<size_t>(rank)];
}

void Localization::RegisterType() {
    if (TypeRegistry::Get().Find("Localization")) return;
    TypeBuilder<LocalizeInfo>("LocalizeInfo")
        .Field("TextData", &LocalizeInfo::TextData)
        .Field("AudioData", &LocalizeInfo::AudioData);
    TypeBuilder<LocalizeSO>("LocalizeSO").Field("_listLocalizeInfo", &LocalizeSO::_listLocalizeInfo);
    TypeBuilder<Localization>("Localization")
        .Field("_localizeData", &Localization::_localizeData)
        .Field("_listFontData", &Localization::_listFontData)
        .Field("_listFontDataBold", &Localization::_listFontDataBold)
        .Field("_bannerType_ENG", &Localization::_bannerType_ENG)
        .Field("_bannerType_VN", &Localization::_bannerType_VN);
}

}  // namespace pd::game
