/*
 * Pairs the text name of each enumeration member with its number in the type registry, one AddEnum
 * call for each enumeration in Configs. The pairs are typed by hand beside the header's own
 * values, and the compiler does not compare the two, so a member added or changed there needs the
 * same change here.
 */
#include "game/core/Configs.h"

#include "engine/core/Reflect.h"

namespace pd::game {

void Configs::RegisterEnums() {
    TypeRegistry& reg = TypeRegistry::Get();
    // SCENE_INDEX is the first one added and stands for the whole set: once it is found, the rest
    // is taken as registered. It must therefore stay unregistered elsewhere, or the others would
    // be skipped.
    if (reg.FindEnum(typeid(SCENE_INDEX))) return;
    reg.AddEnum<SCENE_INDEX>("SCENE_INDEX", {{"LOAD", 0}, {"MAIN", 1}, {"BATTLE", 2}});
    reg.AddEnum<SLIDE_DIRECTION>("SLIDE_DIRECTION",
                                 {{"LEFT_TO_RIGHT", 0}, {"RIGHT_TO_LEFT", 1}, {"DOWN_TO_UP", 2}, {"UP_TO_DOWN", 3}});
    reg.AddEnum<TYPE_LOCK>("TYPE_LOCK", {{"NONE", 0}, {"ADS", 1}, {"COIN", 2}});
    // The names are string literals, so TRUE and FALSE macros from C headers cannot change them.
    reg.AddEnum<BOOLEAN>("BOOLEAN", {{"FALSE", 0}, {"TRUE", 1}});
    // Data must spell these names exactly as here: TOLLET, PICUTRE and HOURSE are the keys for 1,
    // 12 and 13.
    reg.AddEnum<TYPE_ITEM_DOLL_HOUSE>(
        "TYPE_ITEM_DOLL_HOUSE",
        {{"BATH_TUB", 0}, {"TOLLET", 1},  {"FACE_TUB", 2}, {"MIRROR", 3}, {"WALL", 4},    {"BED", 5},
         {"DESK", 6},     {"TEDDY", 7},   {"LIGHT", 8},    {"TABLE", 9},  {"SOFA", 10},   {"LAMP", 11},
         {"PICUTRE", 12}, {"HOURSE", 13}, {"TOY", 14},     {"TENT", 15},  {"CARPET", 16}, {"CABINET", 17},
         {"STOVE", 18},   {"FRIDGE", 19}, {"CHAIR", 20},   {"PLANT", 21}});
    reg.AddEnum<SETTING_BUTTON>("SETTING_BUTTON", {{"MUSIC", 0}, {"SOUND", 1}, {"VIBRATE", 2}, {"LANGUAGE", 3}});
    reg.AddEnum<DAILY_BONUS_STATE>("DAILY_BONUS_STATE", {{"UNAVAILABLE", 0}, {"AVAILABLE", 1}, {"CLAIMED", 2}});
    reg.AddEnum<SLOT_ID>("SLOT_ID", {{"HEAD", 0},
                                     {"HAIR", 1},
                                     {"EYES", 2},
                                     {"CHEEK", 3},
                                     {"LIPS", 4},
                                     {"UPPER", 5},
                                     {"JACKET", 6},
                                     {"LOWER", 7},
                                     {"SOCK", 8},
                                     {"SHOE", 9},
                                     {"HAND", 10},
                                     {"PROP_CENTER", 11},
                                     {"PROP_LEFT", 12},
                                     {"PROP_RIGHT", 13}});
    // A name has its number only within its own enumeration: LIPS is 1 here but 4 in SLOT_ID,
    // CHEEK is 0 here but 3 there, and EYES is 2 in both.
    reg.AddEnum<MAKE_UP_TYPE>("MAKE_UP_TYPE", {{"CHEEK", 0}, {"LIPS", 1}, {"EYES", 2}});
    // Numbers 0 to 27 without a gap, which matches SOUND_COUNT at 28; a new sound goes at the end
    // and raises that count.
    reg.AddEnum<SOUND_INDEX>("SOUND_INDEX", {{"BUTTON", 0},         {"FLIP", 1},
                                             {"HAND_MOVE", 2},      {"ITEM_PICK_UP", 3},
                                             {"COIN", 4},           {"SHAKE", 5},
                                             {"STAR", 6},           {"DIP_BRUSH", 7},
                                             {"BRUSHING", 8},       {"SPARKLE", 9},
                                             {"CAMERA", 10},        {"SPIN", 11},
                                             {"ENTER_BATTLE", 12},  {"SCORE_REVEAL", 13},
                                             {"SCORE_NORMAL", 14},  {"SCORE_MEDIUM", 15},
                                             {"SCORE_HIGH", 16},    {"STORY_UNLOCKED", 17},
                                             {"CONFETI", 18},       {"SCORE_PARTICLE", 19},
                                             {"LIPSTICK_OPEN", 20}, {"LIPSTICK_CLOSE", 21},
                                             {"PAPER_TEAR", 22},    {"ITEM_INSPECT", 23},
                                             {"PHOTO_PASTED", 24},  {"SPIN_COMPLETED", 25},
                                             {"HAND_JIGGLE", 26},   {"REWARD_APPEAR", 27}});
    reg.AddEnum<LOCALIZE_TYPE>("LOCALIZE_TYPE",
                               {{"SELLECT", 0}, {"SCRIPTED_EVENT", 1}, {"STORY", 2}, {"EMOTE", 3}, {"BATTLE", 4}});
    reg.AddEnum<EVEN_TYPE>(
        "EVEN_TYPE", {{"WIN", 0}, {"RESET", 1}, {"COIN_CHANGED", 2}, {"AUDIO_CHANGED", 3}, {"REMOTE_FETCHED", 4}});
}

}  // namespace pd::game
