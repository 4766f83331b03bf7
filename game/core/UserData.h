#pragma once
// The player's progress and settings, read from and written to the settings store on every
// call (nothing is cached, so every reader sees the last write). Yes/no values are stored
// as 1 and 0 and read as yes only when exactly 1; a missing key reads as its default and
// reading never creates a key.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "game/core/Singleton.h"

namespace pd {
class SettingsStore;
}

namespace pd::game {

class UserData : public Singleton<UserData> {
    PD_COMPONENT(UserData)
public:
    static constexpr int MAX_ROOM = 6;

    // The record of one doll-house catalog's unlocked item ids.
    struct UnlockData {
        std::vector<int> Data;
    };

    // ---- properties (key, default)
    static int CurrentLevel();  // "CurrentLevel", 1
    static void SetCurrentLevel(int v);
    // The level really is 1: stored as 1, or not stored yet. An unreadable value is not.
    static bool IsFirstLevel();
    // A stored level that does not read, or is out of range, is recovered from what else the
    // store shows: the finished chapters ("Finish_story_" + level) and the photograph count.
    // Stores and gives the recovered level, or 0 when the stored one was sound.
    static int RecoverLevel();
    static int ModelIndex();  // "SelectedModelIndex", 0
    static void SetModelIndex(int v);
    static int BookTutStage();  // "BookTutStage", 0
    static void SetBookTutStage(int v);
    static int LastRateLevel();  // "LastRateLevel", 0
    static void SetLastRateLevel(int v);
    static int BattleCount();  // "BattleCount", 0
    static void SetBattleCount(int v);
    // Every assignment raises COIN_CHANGED after storing (after the transaction, inside one).
    static int Coin();  // "Coin", 0
    static bool SetCoin(int v);
    static bool IsSound();  // "IsSound", yes
    static void SetIsSound(bool v);
    static bool IsMusic();  // "IsMusic", yes
    static void SetIsMusic(bool v);
    static bool IsVibrate();  // "IsVibrate", yes
    static void SetIsVibrate(bool v);
    static int StoryConsecutive();  // "StoryConsecutive", 1
    static void SetStoryConsecutive(int v);
    static int BattleConsecutive();  // "BattleConsecutive", 1
    static void SetBattleConsecutive(int v);
    static int LastScene();  // "LastScene", 0
    static void SetLastScene(int v);
    // Values above 10 store 1: the battle dialogue sets go round.
    static int CurrentDialogSet();  // "CurrentDialogSet", 1
    static void SetCurrentDialogSet(int v);
    static std::string TimeDailyReward();  // "TimeDailyReward", ""
    static void SetTimeDailyReward(const std::string& v);
    static int DailyRewardCount();  // "DailyRewardCount", 0
    static void SetDailyRewardCount(int v);
    static bool IsNotifyNewCollection();  // "NotifyNewCollection", no
    static void SetIsNotifyNewCollection(bool v);
    static bool FirstClickSkip();  // "first_skip", no
    static void SetFirstClickSkip(bool v);
    static int LanguageId();  // "languageId", 0
    static void SetLanguageId(int v);
    static int CheckLanguage();  // "checkLanguage", 0
    static void SetCheckLanguage(int v);
    static int CaptureDoll();  // "Unlock_", 0: the number of saved photographs
    static void SetCaptureDoll(int v);
    static int IndexUnlockRoom();  // "index_unlock", 0
    static void SetIndexUnlockRoom(int v);
    static int LevelUnLockNextRoom();  // "levelUnlockNextRoom", 2
    static void SetLevelUnLockNextRoom(int v);
    static int CountOfDoll();  // "countOfDoll", 0
    static void SetCountOfDoll(int v);

    // ---- one-shot flags: yes exactly when the integer under name is 1
    static bool CheckUniqueKey(const std::string& name);
    static bool SetUniqueKey(const std::string& name);
    // The same for an unlock the player sees at once: stored now, or false with nothing kept
    // (the database held by another program, or writes waiting).
    static bool SetUniqueKeyNow(const std::string& name);

    // Runs body as one transaction of the settings store: every write in it is stored, or
    // none is. True when stored; false when body gave false or the store failed. Changes
    // that move coins and what they buy go through here, and are shown only when true.
    static bool Transact(const std::function<bool()>& body);
    // Credits coins (a pay-out, a reward): true once stored. The sum is held to the int range.
    static bool AddCoins(int amount);
    // The level raised by one and the chapter's coins, in one transaction: a kill never
    // leaves one without the other. The coin counter is not told here; the caller raises
    // COIN_CHANGED when it shows the coins arrive.
    static bool CompleteLevel(int coins);
    // Coins for a permanent unlock under unlockKey. Owned when the key is already stored
    // (another copy of the item was bought): nothing is charged. Failed (nothing charged or
    // stored) with too few coins or when the store fails.
    enum class Purchase { Bought, Owned, Failed };
    static Purchase BuyWithCoins(const std::string& unlockKey, int price);

    // ---- collection display slots 0..2 ("CollectionItemData" + index, default -1)
    static void SetCollectionData(int index, int value);
    static int GetCollectionData(int index);

    // ---- unlock records ("Unlock_" + catalog name, default "{}")
    // Reloads the catalog's record into the cache and answers whether itemId is in it.
    bool CheckUnlockData(const std::string& catalogName, int itemId);
    // Appends itemId to the cache (the catalog checked last) and stores the record.
    void SaveUnlockData(const std::string& catalogName, int itemId);
    const std::vector<int>& cacheUnlock() const { return _cacheUnlock; }

    // The record as stored: {"Data":[3,7,12]}, no spaces.
    static std::string ToJson(const UnlockData& data);
    // False for anything that is not an object whose "Data" is an array of 32-bit integers.
    static bool ParseUnlockData(const std::string& text, UnlockData& out, std::string* error = nullptr);

    // The running game's settings store, or null outside a game.
    static SettingsStore* Store();
    // Points the static accessors at the run's settings store while it lives: the app and
    // every test fixture that runs game code hold one, next to the engine host.
    class StoreBinding {
    public:
        explicit StoreBinding(SettingsStore& store);
        ~StoreBinding();
        StoreBinding(const StoreBinding&) = delete;
        StoreBinding& operator=(const StoreBinding&) = delete;

    private:
        SettingsStore* previous_;
    };
    // Integer and flag access with the house rules, for keys other game modules keep directly.
    // An unreadable value logs a warning naming the key and reads as def.
    static int GetInt(const std::string& key, int def);
    static bool SetInt(const std::string& key, int value);
    static bool GetFlag(const std::string& key, bool def);
    static void SetFlag(const std::string& key, bool value);

    static void RegisterType();

private:
    inline static SettingsStore* store_ = nullptr;

protected:
    void Awake() override;
    void Start() override;

private:
    std::vector<int> _cacheUnlock;
    // Damaged records already reported this run (key and text), so each is logged once.
    std::set<std::string> _reportedBadRecords;
};

}  // namespace pd::game
