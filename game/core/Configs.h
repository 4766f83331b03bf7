#pragma once
// The game's shared numbers, render layers, settings-store key texts and enumerations.
// Enumeration values are stored and index authored lists: never renumber them.
#include <cstdint>

#include "game/core/Layers.h"

namespace pd::game {

struct Configs {
    Configs() = delete;

    // ---- shared values
    // Render layers: tools/layers.json, shared with the template bakers.
    static constexpr int LAYER_MODEL = layers::LAYER_MODEL;
    static constexpr int TOTAL_STORY = 10;
    static constexpr int LAYER_2D = layers::LAYER_2D;
    static constexpr int LAYER_3D = layers::LAYER_3D;
    static constexpr int LAYER_3D_OVERLAY = layers::LAYER_3D_OVERLAY;
    static constexpr int LAYER_UI = layers::LAYER_UI;
    static constexpr int LAYER_UI_OVERLAY = layers::LAYER_UI_OVERLAY;
    // The art is drawn for a 1080 x 1920 screen.
    static constexpr int ART_SCREEN_HEIGHT = 1920;
    // The doll's photograph, as it is rendered and saved; a saved one of another size is refused.
    static constexpr int PHOTO_WIDTH = 720;
    static constexpr int PHOTO_HEIGHT = 1080;
    static constexpr float TRANSITION_TIME = 0.75f;
    static constexpr float CAM_Z = -65.0f;
    static constexpr float CAM_Z_DAILY = -65.0f;
    static constexpr float CAM_Y = -1.5f;
    static constexpr float MODEL_SCALE = 1.2f;
    static constexpr float MODEL_SCALE_SELETED = 1.5f;
    static constexpr int TOTAL_REWARD = 14;
    static constexpr const char* LANGUAGE_ID = "languageId";
    static constexpr const char* CHECK_LANGUAGE = "checkLanguage";

    // ---- settings-store keys
    static constexpr const char* SELECTED_MODEL_INDEX = "SelectedModelIndex";
    static constexpr const char* BOOK_TUT_STAGE = "BookTutStage";
    static constexpr const char* IS_TUT_BATTLE = "IsTutBattle";
    static constexpr const char* IS_TUT_MAKEUP = "IsTutMakeup";
    static constexpr const char* CURRENT_LEVEL = "CurrentLevel";
    static constexpr const char* CURRENT_DIALOG_SET = "CurrentDialogSet";
    static constexpr const char* BATTLE_COUNT = "BattleCount";
    static constexpr const char* LAST_RATE_LEVEL = "LastRateLevel";
    static constexpr const char* IS_RATED = "IsRated";
    static constexpr const char* COIN = "Coin";
    static constexpr const char* IS_SOUND = "IsSound";
    static constexpr const char* IS_MUSIC = "IsMusic";
    static constexpr const char* IS_VIBRATE = "IsVibrate";
    static constexpr const char* IS_FIST_OPEN = "IsFirstOpen";
    static constexpr const char* RATE_BUFFER = "RateBuffer";
    static constexpr const char* IS_PLAYED = "IsPlayed";
    static constexpr const char* STORY_CONSECUTIVE = "StoryConsecutive";
    static constexpr const char* BATTLE_CONSECUTIVE = "BattleConsecutive";
    static constexpr const char* LAST_SCENE = "LastScene";
    static constexpr const char* TIME_DAILY_REWARD = "TimeDailyReward";
    static constexpr const char* DAILY_REWARD_COUNT = "DailyRewardCount";
    static constexpr const char* NOTIFY_NEW_COLLECTION = "NotifyNewCollection";
    static constexpr const char* COLLECTION_ITEM_DATA = "CollectionItemData";  // + collection index
    static constexpr const char* IS_RECEIVED_FIRST_REWARD = "IsReceivedFirstReward";
    static constexpr const char* PREFIX_DATA_UNLOCK = "Unlock_";  // + catalog name
    // The same text as PREFIX_DATA_UNLOCK: alone it is the photograph count. Saved data relies
    // on both as they are.
    static constexpr const char* CAPTURE_DOLL = "Unlock_";
    static constexpr const char* INDEX_UNLOCK_ROOM = "index_unlock";
    static constexpr const char* DOLL_IN_ROOM = "doll_in_room";  // + room index
    static constexpr const char* COUNT_OF_DOLL = "countOfDoll";
    static constexpr const char* LEVEL_UNLOCK_NEXT_ROOM = "levelUnlockNextRoom";
    static constexpr const char* FIRST_SKIP = "first_skip";
    static constexpr const char* DOLLHOUSE_TAP = "Dollhouse_tap";    // also its analytics event
    static constexpr const char* TUT_CLICK_HOUSE = "tutclickHouse";  // also its analytics event
    static constexpr const char* PREFIX_SKIP_STORY = "Skip_story_";  // + level; an analytics event

    // ---- enumerations
    enum class SCENE_INDEX : int32_t { LOAD = 0, MAIN = 1, BATTLE = 2 };

    enum class SLIDE_DIRECTION : int32_t { LEFT_TO_RIGHT = 0, RIGHT_TO_LEFT = 1, DOWN_TO_UP = 2, UP_TO_DOWN = 3 };

    enum class TYPE_LOCK : int32_t { NONE = 0, ADS = 1, COIN = 2 };

    // Some C headers (FreeType's among them) define TRUE and FALSE as macros.
#pragma push_macro("TRUE")
#pragma push_macro("FALSE")
#undef TRUE
#undef FALSE
    enum class BOOLEAN : int32_t { FALSE = 0, TRUE = 1 };
#pragma pop_macro("FALSE")
#pragma pop_macro("TRUE")

    enum class TYPE_ITEM_DOLL_HOUSE : int32_t {
        BATH_TUB = 0,
        TOLLET = 1,
        FACE_TUB = 2,
        MIRROR = 3,
        WALL = 4,
        BED = 5,
        DESK = 6,
        TEDDY = 7,
        LIGHT = 8,
        TABLE = 9,
        SOFA = 10,
        LAMP = 11,
        PICUTRE = 12,
        HOURSE = 13,
        TOY = 14,
        TENT = 15,
        CARPET = 16,
        CABINET = 17,
        STOVE = 18,
        FRIDGE = 19,
        CHAIR = 20,
        PLANT = 21,
    };

    enum class SETTING_BUTTON : int32_t { MUSIC = 0, SOUND = 1, VIBRATE = 2, LANGUAGE = 3 };

    enum class DAILY_BONUS_STATE : int32_t { UNAVAILABLE = 0, AVAILABLE = 1, CLAIMED = 2 };

    enum class SLOT_ID : int32_t {
        HEAD = 0,
        HAIR = 1,
        EYES = 2,
        CHEEK = 3,
        LIPS = 4,
        UPPER = 5,
        JACKET = 6,
        LOWER = 7,
        SOCK = 8,
        SHOE = 9,
        HAND = 10,
        PROP_CENTER = 11,
        PROP_LEFT = 12,
        PROP_RIGHT = 13,
    };

    enum class MAKE_UP_TYPE : int32_t { CHEEK = 0, LIPS = 1, EYES = 2 };

    // Positions in the sound manager's effect list. STAR alone plays from the star list.
    enum class SOUND_INDEX : int32_t {
        BUTTON = 0,
        FLIP = 1,
        HAND_MOVE = 2,
        ITEM_PICK_UP = 3,
        COIN = 4,
        SHAKE = 5,
        STAR = 6,
        DIP_BRUSH = 7,
        BRUSHING = 8,
        SPARKLE = 9,
        CAMERA = 10,
        SPIN = 11,
        ENTER_BATTLE = 12,
        SCORE_REVEAL = 13,
        SCORE_NORMAL = 14,
        SCORE_MEDIUM = 15,
        SCORE_HIGH = 16,
        STORY_UNLOCKED = 17,
        CONFETI = 18,
        SCORE_PARTICLE = 19,
        LIPSTICK_OPEN = 20,
        LIPSTICK_CLOSE = 21,
        PAPER_TEAR = 22,
        ITEM_INSPECT = 23,
        PHOTO_PASTED = 24,
        SPIN_COMPLETED = 25,
        HAND_JIGGLE = 26,
        REWARD_APPEAR = 27,
    };
    static constexpr int SOUND_COUNT = 28;

    enum class LOCALIZE_TYPE : int32_t { SELLECT = 0, SCRIPTED_EVENT = 1, STORY = 2, EMOTE = 3, BATTLE = 4 };

    enum class EVEN_TYPE : int32_t { WIN = 0, RESET = 1, COIN_CHANGED = 2, AUDIO_CHANGED = 3, REMOTE_FETCHED = 4 };

    // The chapter a level plays: levels past TOTAL_STORY repeat chapters 1 to 10.
    static constexpr int StoryIdForLevel(int level) {
        long long m = (static_cast<long long>(level) - 1) % TOTAL_STORY;
        if (m < 0) m += TOTAL_STORY;
        return static_cast<int>(m) + 1;
    }

    // Makes the enumerations known to the field registry by their member names, so templates
    // and data assets can write "SLOT_ID":"PROP_LEFT". Calling again does nothing.
    static void RegisterEnums();
};

}  // namespace pd::game
