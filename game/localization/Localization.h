#pragma once
// The two languages (0 English, 1 Vietnamese): the interface text table, fonts per
// language, speech-bubble lines, result banners, the language chosen at start and the
// switch that every localized component follows through "change_lang".
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/ui/text/Font.h"
#include "game/core/Configs.h"
#include "game/core/Singleton.h"

namespace pd::game {

// One speech-bubble line in one language.
struct LocalizeInfo {
    std::string TextData;
    std::string AudioData;  // voice clip resource path; may be empty
};

// Data asset, one per speech-bubble line: the line in each language.
struct LocalizeSO {
    std::vector<LocalizeInfo> _listLocalizeInfo;
    const LocalizeInfo* GetLocalizeInfo(int languageId) const;
};

class Localization : public Singleton<Localization> {
    PD_COMPONENT(Localization)
public:
    struct MultipleLang {
        int textId = 0;  // carried, not used for look-up
        std::vector<std::string> stringData;
    };
    struct LanguageList {
        std::vector<MultipleLang> languageData;
    };

    // UserData.LanguageId := langId, then "change_lang" (also for the current id).
    // Works without a Localization object, so the settings view can always switch.
    static void ChangeLanguage(int langId);

    // Position labelKind of the table in the current language; "" beyond the end.
    std::string GetStr(int labelKind);
    // The font of the current language; bold asks for the heading weight.
    std::shared_ptr<Font> GetFont(bool bold = false) const;
    std::optional<LocalizeInfo> GetBoxChatLocalizeData(Configs::LOCALIZE_TYPE localizeType, int localizeId) const;
    std::shared_ptr<Sprite> GetBannerSprite(int rank) const;

    // "BoxChatLocalizeData/Emote/Emote07"; storyId is the chapter (1..10) for STORY lines.
    static std::string LinePath(Configs::LOCALIZE_TYPE localizeType, int localizeId, int storyId);
    // Parses the table text; false with a one-line reason naming the field.
    static bool ParseTable(const std::string& text, LanguageList& out, std::string* error);
    // The start rule: the device language decides until the player has switched by hand.
    static int StartLanguage(int checkLanguage, int storedLanguageId, const std::string& deviceLanguage);

    const LanguageList& langArr() const { return _langArr; }
    // Replaces the table (tools and tests).
    void SetTable(LanguageList table) {
        _langArr = std::move(table);
        _parsed = true;
        ReportGaps();
    }
    // Loads and parses the table now if it has not been (components may ask before Start).
    void EnsureTable();

    static void RegisterType();

protected:
    void Start() override;

private:
    std::string _localizeData = "Localization/LocalizeData";
    std::vector<std::shared_ptr<Font>> _listFontData;
    std::vector<std::shared_ptr<Font>> _listFontDataBold;
    std::vector<std::shared_ptr<Sprite>> _bannerType_ENG;
    std::vector<std::shared_ptr<Sprite>> _bannerType_VN;
    // Says once, in the log, which language has no texts (or none at all), so labels that
    // fall back to the other language, or stay blank, are never a silent surprise.
    void ReportGaps() const;
    LanguageList _langArr;
    bool _parsed = false;
};

// The interface text table by position (every localized label names its position here).
namespace TextId {
inline constexpr int SETTINGS = 0;
inline constexpr int MUSIC = 1;
inline constexpr int SOUND = 2;
inline constexpr int VIBRATION = 3;
inline constexpr int LANGUAGE = 4;
inline constexpr int LANGUAGE_NAME = 5;
inline constexpr int RATE_TITLE = 6;
inline constexpr int RATE_BODY = 7;
inline constexpr int UNLOCK_TITLE = 8;
inline constexpr int UNLOCK_BODY = 9;
inline constexpr int WATCH_AD = 10;
inline constexpr int NO_CONNECTION_TITLE = 11;
inline constexpr int DAY = 12;  // the word before a daily-reward day number
inline constexpr int NO_CONNECTION_BODY = 13;
inline constexpr int RETRY = 14;
inline constexpr int NEXT_STORY = 15;
inline constexpr int BATTLE = 16;
inline constexpr int DOLL_HOUSE = 17;
inline constexpr int BACK = 18;
inline constexpr int SKIP = 19;
inline constexpr int DOLL_HOUSE_HINT = 20;
inline constexpr int TOAST_NO_INTERNET = 21;
inline constexpr int RATE_LATER = 22;
inline constexpr int TAP_TO_BUILD = 23;
inline constexpr int ENGLISH = 24;
inline constexpr int VIETNAMESE = 25;
inline constexpr int DAILY_GIFT = 26;
inline constexpr int CHOOSE_DOLL = 39;
}  // namespace TextId

}  // namespace pd::game

namespace pd {
template <> struct ResourceTraits<game::LocalizeSO> { static constexpr const char* kKind = "LocalizeSO"; };
}  // namespace pd
