/*
 * Turns the player's named values into reads and writes of the one settings store that a
 * StoreBinding has put in store_. The integer and flag accessors run through GetInt and SetInt,
 * which fetch the store with Store(); with none bound, reads give their defaults and writes keep
 * nothing. Changes that touch coins together with something else run inside a store transaction,
 * so their reads and writes stand or fall together. Unlock records also pass through an object's
 * _cacheUnlock: CheckUnlockData loads it for one catalog and SaveUnlockData extends it, so the
 * check has to come first, for the same catalog.
 */
#include "game/core/UserData.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/store/Json.h"
#include "engine/store/SettingsStore.h"
#include "game/core/Configs.h"
#include "game/core/GameManager.h"
#include "game/core/Utils.h"

namespace pd::game {

namespace {

// One line per run when the game has no store to talk to (a tool, a broken start).
void ReportNoStore() {
    static bool reported = false;
    if (!reported) {
        reported = true;
        Log::Warning("UserData: no settings store; progress is neither read nor kept");
    }
}

int ReadInt(const char* key, int def) {
    return UserData::GetInt(key, def);
}

// A stored value outside what the game can mean (a Coin of -1, a level of 0) reads as the
// nearest value it can, with one warning naming the key and the value.
int ReadClamped(const char* key, int def, int lo, int hi) {
    // Only the value handed out is clamped; the store keeps what it held. A Coin of -1 reads as 0
    // on each call until something writes a new one.
    const int v = UserData::GetInt(key, def);
    if (v >= lo && v <= hi) return v;
    const int clamped = std::clamp(v, lo, hi);
    // Key and value together mark a warning as given, so a getter called every frame logs once,
    // while a different bad value under the same key is still reported.
    static std::set<std::string> reported;
    if (reported.insert(std::string(key) + '=' + std::to_string(v)).second)
        Log::Warning("UserData: '" + std::string(key) + "' in settings.db holds " + std::to_string(v) +
                     ", out of range; reading it as " + std::to_string(clamped));
    return clamped;
}

constexpr int kIntMax = std::numeric_limits<int>::max();
void WriteInt(const char* key, int v) {
    UserData::SetInt(key, v);
}
bool ReadFlag(const char* key, bool def) {
    return UserData::GetFlag(key, def);
}
void WriteFlag(const char* key, bool v) {
    UserData::SetFlag(key, v);
}

}  // namespace

// Callers must handle null: without a binding this logs once per run and still returns null.
SettingsStore* UserData::Store() {
    if (!store_) ReportNoStore();
    return store_;
}

// Remembers the binding it covers, so a nested one hands the outer store back when it goes.
// Bindings must therefore end in the reverse order they were made. The store is not owned and has
// to outlive the binding.
UserData::StoreBinding::StoreBinding(SettingsStore& store) : previous_(store_) {
    store_ = &store;
}
UserData::StoreBinding::~StoreBinding() {
    store_ = previous_;
}

int UserData::GetInt(const std::string& key, int def) {
    SettingsStore* s = Store();
    SettingsStore::ReadState state = SettingsStore::ReadState::Missing;
    return s ? s->ReadInt(key, def, &state) : def;
}

// False means the value was not stored, either because no store is bound or because the store
// refused it; the transactions below rely on this result to give up.
bool UserData::SetInt(const std::string& key, int value) {
    SettingsStore* s = Store();
    return s && s->SetInt(key, value);
}

bool UserData::Transact(const std::function<bool()>& body) {
    SettingsStore* s = Store();
    return s && s->Transact(body);
}

bool UserData::AddCoins(int amount) {
    // The one way coins are credited: read and written in one transaction, held to the int
    // range, and announced only once stored.
    return Transact([&] { return SetCoin(Utils::SaturatingAdd(Coin(), amount)); });
}

// Short-circuits: if the level cannot be written the coins are not tried, and the false result
// drops the transaction. Level 4 with 120 coins and 30 earned becomes level 5 with 150. Coins go
// in through SetInt rather than SetCoin, which is what keeps COIN_CHANGED from being raised here.
bool UserData::CompleteLevel(int coins) {
    return Transact([&] {
        return SetInt(Configs::CURRENT_LEVEL, Utils::SaturatingAdd(CurrentLevel(), 1)) &&
               SetInt(Configs::COIN, Utils::SaturatingAdd(Coin(), coins));
    });
}

UserData::Purchase UserData::BuyWithCoins(const std::string& unlockKey, int price) {
    // A negative price would pass the balance check and then add coins through the subtraction.
    if (price < 0) return Purchase::Failed;
    // What is bought shows as owned at once, so it is stored at once or not bought at all.
    SettingsStore* s = Store();
    bool owned = false;
    const bool stored = s && s->TransactNow([&] {
        // Read under the write lock, so two taps (or two copies of the item) pay once.
        if (CheckUniqueKey(unlockKey)) {
            // An owned item leaves the transaction as a success that wrote nothing; the flag is
            // what tells it apart from a purchase once the transaction is over.
            owned = true;
            return true;
        }
        const int coins = Coin();
        // Having exactly the price is enough: 30 coins buy an item at 30 and leave 0. After this
        // check the subtraction cannot go below zero.
        if (coins < price) return false;
        return SetCoin(coins - price) && SetUniqueKey(unlockKey);
    });
    if (!stored) return Purchase::Failed;
    return owned ? Purchase::Owned : Purchase::Bought;
}

bool UserData::GetFlag(const std::string& key, bool def) {
    SettingsStore* s = Store();
    // The default stands only for a missing key. One that exists is read with 0 as the fallback,
    // so a stored 2 counts as no even where the default is yes, as with IsSound.
    if (!s || !s->HasKey(key)) return def;
    return GetInt(key, 0) == 1;
}

void UserData::SetFlag(const std::string& key, bool value) {
    SetInt(key, value ? 1 : 0);
}

// ---------------------------------------------------------------- properties

int UserData::CurrentLevel() {
    return ReadClamped(Configs::CURRENT_LEVEL, 1, 1, kIntMax);
}
void UserData::SetCurrentLevel(int v) {
    WriteInt(Configs::CURRENT_LEVEL, v);
}
// Reads the store directly because CurrentLevel would blur the cases: a stored 0 is clamped to 1
// there, yet here it is not a first level. With no store at all the answer is yes.
bool UserData::IsFirstLevel() {
    SettingsStore* s = Store();
    if (!s) return true;
    SettingsStore::ReadState state = SettingsStore::ReadState::Missing;
    const int level = s->ReadInt(Configs::CURRENT_LEVEL, 1, &state);
    return state == SettingsStore::ReadState::Missing || (state == SettingsStore::ReadState::Value && level == 1);
}
// Works from the read state and the raw number, since CurrentLevel would hide the damage behind
// its clamp. A missing level belongs to a new player and is left alone. Once the recovered level
// is stored, a further call finds it sound and gives 0.
int UserData::RecoverLevel() {
    SettingsStore* s = Store();
    if (!s) return 0;
    SettingsStore::ReadState state = SettingsStore::ReadState::Missing;
    const int stored = s->ReadInt(Configs::CURRENT_LEVEL, 1, &state);
    if (state == SettingsStore::ReadState::Missing || (state == SettingsStore::ReadState::Value && stored >= 1))
        return 0;
    int finished = 0;
    const std::string prefix = "Finish_story_";
    for (const std::string& key : s->KeysWithPrefix(prefix)) {
        const std::string digits = key.substr(prefix.size());
        int n = 0;
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
        // The whole rest of the key must be a number that fits an int, and its flag must be set:
        // "Finish_story_7" counts as 7, while "Finish_story_7b" or a bare prefix is passed over.
        if (ec == std::errc() && end == digits.data() + digits.size() && CheckUniqueKey(key))
            finished = std::max(finished, n);
    }
    // The level after the last chapter finished; at least the level of the last photograph.
    const int level = std::max({1, Utils::SaturatingAdd(finished, 1), CaptureDoll()});
    Log::Warning("UserData: the stored level " +
                 (state == SettingsStore::ReadState::Value ? std::to_string(stored) : std::string("does not read")) +
                 "; recovered level " + std::to_string(level) + " from the last finished chapter (" +
                 (finished > 0 ? prefix + std::to_string(finished) : std::string("none")) + ") and the " +
                 std::to_string(CaptureDoll()) + " photographs");
    SetCurrentLevel(level);
    return level;
}

int UserData::ModelIndex() {
    return ReadInt(Configs::SELECTED_MODEL_INDEX, 0);
}
void UserData::SetModelIndex(int v) {
    WriteInt(Configs::SELECTED_MODEL_INDEX, v);
}
int UserData::BookTutStage() {
    return ReadInt(Configs::BOOK_TUT_STAGE, 0);
}
void UserData::SetBookTutStage(int v) {
    WriteInt(Configs::BOOK_TUT_STAGE, v);
}
int UserData::LastRateLevel() {
    return ReadInt(Configs::LAST_RATE_LEVEL, 0);
}
void UserData::SetLastRateLevel(int v) {
    WriteInt(Configs::LAST_RATE_LEVEL, v);
}
int UserData::BattleCount() {
    return ReadInt(Configs::BATTLE_COUNT, 0);
}
void UserData::SetBattleCount(int v) {
    WriteInt(Configs::BATTLE_COUNT, v);
}

int UserData::Coin() {
    return ReadClamped(Configs::COIN, 0, 0, kIntMax);
}
bool UserData::SetCoin(int v) {
    const bool ok = SetInt(Configs::COIN, v);
    auto announce = [] {
        // With no game manager in the loaded scenes the coins are stored all the same and no event
        // goes out.
        if (GameManager* gm = GameManager::Instance()) gm->EmitEvent(Configs::EVEN_TYPE::COIN_CHANGED);
    };
    // Inside a transaction the counter waits for the outcome, so it shows what was stored.
    if (SettingsStore* s = Store()) s->AfterTransaction(announce);
    else announce();
    return ok;
}

bool UserData::IsSound() {
    return ReadFlag(Configs::IS_SOUND, true);
}
void UserData::SetIsSound(bool v) {
    WriteFlag(Configs::IS_SOUND, v);
}
bool UserData::IsMusic() {
    return ReadFlag(Configs::IS_MUSIC, true);
}
void UserData::SetIsMusic(bool v) {
    WriteFlag(Configs::IS_MUSIC, v);
}
bool UserData::IsVibrate() {
    return ReadFlag(Configs::IS_VIBRATE, true);
}
void UserData::SetIsVibrate(bool v) {
    WriteFlag(Configs::IS_VIBRATE, v);
}
int UserData::StoryConsecutive() {
    return ReadClamped(Configs::STORY_CONSECUTIVE, 1, 1, kIntMax);
}
void UserData::SetStoryConsecutive(int v) {
    WriteInt(Configs::STORY_CONSECUTIVE, v);
}
int UserData::BattleConsecutive() {
    return ReadClamped(Configs::BATTLE_CONSECUTIVE, 1, 1, kIntMax);
}
void UserData::SetBattleConsecutive(int v) {
    WriteInt(Configs::BATTLE_CONSECUTIVE, v);
}
int UserData::LastScene() {
    return ReadInt(Configs::LAST_SCENE, 0);
}
void UserData::SetLastScene(int v) {
    WriteInt(Configs::LAST_SCENE, v);
}

int UserData::CurrentDialogSet() {
    return ReadInt(Configs::CURRENT_DIALOG_SET, 1);
}
void UserData::SetCurrentDialogSet(int v) {
    // Lets a caller simply store the current set plus one: 10 is kept, 11 becomes 1.
    WriteInt(Configs::CURRENT_DIALOG_SET, v > 10 ? 1 : v);
}

std::string UserData::TimeDailyReward() {
    SettingsStore* s = Store();
    // A row that is not text reads as no stamp, with one warning naming the key.
    SettingsStore::ReadState state = SettingsStore::ReadState::Missing;
    return s ? s->ReadString(Configs::TIME_DAILY_REWARD, "", &state) : std::string();
}
void UserData::SetTimeDailyReward(const std::string& v) {
    if (SettingsStore* s = Store()) s->SetString(Configs::TIME_DAILY_REWARD, v);
}

int UserData::DailyRewardCount() {
    return ReadClamped(Configs::DAILY_REWARD_COUNT, 0, 0, kIntMax);
}
void UserData::SetDailyRewardCount(int v) {
    WriteInt(Configs::DAILY_REWARD_COUNT, v);
}
bool UserData::IsNotifyNewCollection() {
    return ReadFlag(Configs::NOTIFY_NEW_COLLECTION, false);
}
void UserData::SetIsNotifyNewCollection(bool v) {
    WriteFlag(Configs::NOTIFY_NEW_COLLECTION, v);
}
bool UserData::FirstClickSkip() {
    return ReadFlag(Configs::FIRST_SKIP, false);
}
void UserData::SetFirstClickSkip(bool v) {
    WriteFlag(Configs::FIRST_SKIP, v);
}
int UserData::LanguageId() {
    return ReadInt(Configs::LANGUAGE_ID, 0);
}
void UserData::SetLanguageId(int v) {
    WriteInt(Configs::LANGUAGE_ID, v);
}
int UserData::CheckLanguage() {
    return ReadInt(Configs::CHECK_LANGUAGE, 0);
}
void UserData::SetCheckLanguage(int v) {
    WriteInt(Configs::CHECK_LANGUAGE, v);
}
int UserData::CaptureDoll() {
    return ReadClamped(Configs::CAPTURE_DOLL, 0, 0, kIntMax);
}
void UserData::SetCaptureDoll(int v) {
    WriteInt(Configs::CAPTURE_DOLL, v);
}
int UserData::IndexUnlockRoom() {
    return ReadInt(Configs::INDEX_UNLOCK_ROOM, 0);
}
void UserData::SetIndexUnlockRoom(int v) {
    WriteInt(Configs::INDEX_UNLOCK_ROOM, v);
}
int UserData::LevelUnLockNextRoom() {
    return ReadInt(Configs::LEVEL_UNLOCK_NEXT_ROOM, 2);
}
void UserData::SetLevelUnLockNextRoom(int v) {
    WriteInt(Configs::LEVEL_UNLOCK_NEXT_ROOM, v);
}
int UserData::CountOfDoll() {
    return ReadInt(Configs::COUNT_OF_DOLL, 0);
}
void UserData::SetCountOfDoll(int v) {
    WriteInt(Configs::COUNT_OF_DOLL, v);
}

// ---------------------------------------------------------------- flags and slots

bool UserData::CheckUniqueKey(const std::string& name) {
    return GetInt(name, 0) == 1;
}
bool UserData::SetUniqueKey(const std::string& name) {
    return SetInt(name, 1);
}
// Uses TransactNow, as BuyWithCoins does, so the answer is known before the unlock is shown.
bool UserData::SetUniqueKeyNow(const std::string& name) {
    SettingsStore* s = Store();
    return s && s->TransactNow([&] { return SetUniqueKey(name); });
}

void UserData::SetCollectionData(int index, int value) {
    SetInt(std::string(Configs::COLLECTION_ITEM_DATA) + std::to_string(index), value);
}
// A slot never written gives -1, which keeps it apart from a stored 0.
int UserData::GetCollectionData(int index) {
    return GetInt(std::string(Configs::COLLECTION_ITEM_DATA) + std::to_string(index), -1);
}

// ---------------------------------------------------------------- unlock records

std::string UserData::ToJson(const UnlockData& data) {
    Json j = Json::object();
    // Made an array before the loop so that an empty list is still written as one; ParseUnlockData
    // rejects a record whose "Data" is anything else.
    j["Data"] = Json::array();
    for (int id : data.Data) j["Data"].push_back(id);
    return JsonDump(j);
}

// On failure out is left empty, even when some ids had already been read, so a half-read record
// cannot be mistaken for a full one. The error text is written only on failure, and repeated ids
// are kept as they come.
bool UserData::ParseUnlockData(const std::string& text, UnlockData& out, std::string* error) {
    out.Data.clear();
    std::string err;
    auto j = JsonParse(text, &err);
    auto fail = [&](const std::string& why) {
        out.Data.clear();
        if (error) *error = why;
        return false;
    };
    if (!j) return fail(err);
    if (!j->is_object()) return fail("not a JSON object");
    auto it = j->find("Data");
    if (it == j->end()) return fail("no \"Data\" member");
    if (!it->is_array()) return fail("\"Data\" is not an array");
    for (const auto& v : *it) {
        if (!v.is_number_integer()) return fail("\"Data\" holds a value that is not an integer");
        // Unsigned values are capped before the cast: 18446744073709551615 would otherwise turn
        // into -1 and pass the range check below as a valid id. Capped, it stays far above the int
        // range and is refused.
        long long n = v.is_number_unsigned()
                          ? static_cast<long long>(std::min<unsigned long long>(
                                v.get<unsigned long long>(),
                                static_cast<unsigned long long>(std::numeric_limits<long long>::max())))
                          : v.get<long long>();
        if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
            return fail("\"Data\" holds an id out of range");
        out.Data.push_back(static_cast<int>(n));
    }
    return true;
}

bool UserData::CheckUnlockData(const std::string& catalogName, int itemId) {
    _cacheUnlock.clear();
    std::string key = std::string(Configs::PREFIX_DATA_UNLOCK) + catalogName;
    SettingsStore* s = Store();
    std::string text = s ? s->GetString(key, "{}") : std::string("{}");
    // The default "{}" is two characters long and means nothing is unlocked yet. Parsing it would
    // fail for want of "Data" and log a warning for a healthy new player, so it is skipped.
    if (text.size() > 2) {
        UnlockData data;
        std::string err;
        if (ParseUnlockData(text, data, &err)) {
            _cacheUnlock = std::move(data.Data);
        } else if (_reportedBadRecords.insert(key + '\n' + text).second) {
            // Read as empty; the record is only replaced when the player unlocks something.
            Log::Warning("UserData: unlock record \"" + key + "\" in settings.db cannot be read (" + err +
                         "); treating it as empty");
        }
    }
    return std::find(_cacheUnlock.begin(), _cacheUnlock.end(), itemId) != _cacheUnlock.end();
}

// Writes the whole cache, not just the new id: after a check that loaded 3 and 7, saving 12 stores
// {"Data":[3,7,12]}. If another catalog was checked last, its ids would be written under this
// name. The id is appended without looking for a duplicate, so callers save only what the check
// did not find.
void UserData::SaveUnlockData(const std::string& catalogName, int itemId) {
    _cacheUnlock.push_back(itemId);
    UnlockData data{_cacheUnlock};
    if (SettingsStore* s = Store()) s->SetString(std::string(Configs::PREFIX_DATA_UNLOCK) + catalogName, ToJson(data));
}

// ---------------------------------------------------------------- lifecycle

void UserData::Awake() {
    SetValid(true);
    _cacheUnlock.clear();
}

void UserData::Start() {
    SettingsStore* s = Store();
    if (!s) return;
    for (int room = 0; room < MAX_ROOM; ++room) {
        std::string key = std::string(Configs::DOLL_IN_ROOM) + std::to_string(room);
        // Only rooms without a key get the starting value, so a room the player has already
        // changed keeps its own, and running this at each start is harmless.
        if (!s->HasKey(key)) s->SetInt(key, -2);
    }
}

void UserData::RegisterType() {
    TypeBuilder<UserData>("UserData");
}

}  // namespace pd::game
