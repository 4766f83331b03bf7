#pragma once
// The battle's rules on their own, with no scene: the theme draw order, the opponent's name
// spin, the judges' scores, the winner, which boards show which score, the opponent's second
// set and the waits of the result. The battle's components call these; tests check them
// with a seeded random source.
#include <array>
#include <string>
#include <vector>

namespace pd::game::battle {

// Pairs of theme numbers (left, right) the first three battles of an install always draw.
inline constexpr std::array<std::array<int, 2>, 3> FIXED_DATA{{{3, 1}, {0, 5}, {2, 7}}};
inline constexpr int kNameSpins = 30;
inline constexpr float kNameSpinStep = 0.075f;
inline constexpr int kJudges = 3;
// Analytics of a battle are sent for an install's first five battles only.
inline constexpr int kTrackedBattles = 5;

// The opponents' names; the player's side is always "You".
inline constexpr std::array<const char*, 25> BOT_NAME{
    "Cecelia",  "Lorie", "Jannina",  "Chloe", "Mia",     "Poppy",    "Ellie", "Alice", "Sophie",
    "Molly",    "Amy",   "Isabella", "Emma",  "Anna",    "Niki",     "Lixue", "Ushi",  "Xing",
    "Zhengqiu", "Giang", "Trang",    "Hong",  "Natalie", "Veronica", "Sarah"};
inline constexpr const char* kPlayerName = "You";

enum Rank : int { TIE = 0, WIN = 1, LOSS = 2 };

// Every theme number in a shuffled order; with fewer than three battles behind the player,
// that battle's fixed pair is moved to the front (left at 0, right at 1).
std::vector<int> RandomizeListIndex(int themeCount, int battleCount);

// The icons the two rollers show: the drawn theme first, then four decoys (the rollers
// share two of them).
struct RollerIcons {
    int main = 0;
    std::array<int, 4> decoys{};
};
// Needs at least eight entries in order; a shorter order repeats from its start.
std::array<RollerIcons, 2> RollerIconsFor(const std::vector<int>& order);

// The doll template a side draws: any of listSize, the last left out before the fourth battle.
int DrawTemplate(int listSize, int battleCount);

// One step of the name spin: the next name's index from the current one and a roll r in [0, 25).
int NextSpinIndex(int index, int r);
// The 30 name indices the spin shows, in order (the last is the opponent's name).
std::vector<int> NameSpin();

// Three judges each: the player never below the doll's base, the opponent always 7 to 10.
std::array<int, kJudges> GeneratePlayerScore(int baseScore);
std::array<int, kJudges> GenerateBotScore(int baseScore);
int RankOf(int playerTotal, int botTotal);

// One board of a side: the board's position in its layout and the score it shows.
struct BoardScore {
    int board = 0;
    int score = 0;
};
// Classic layout: board i shows score i. The new layout shares its middle boards: the player
// uses boards 0 .. count-3, the opponent 2 .. count-1, each from its first score on.
std::vector<BoardScore> BoardsFor(bool newLayout, int boardCount, int playerId);
// The total a side reaches: only the scores its boards show count.
int ShownTotal(const std::array<int, kJudges>& scores, bool newLayout, int boardCount, int playerId);

// The inspector of an item at this position of the doll's list, standing at height y.
int InspectType(int indexInList);
int InspectVariant(int type, float worldY);
float InspectShiftX(int type, bool newLayout);

// A set as the opponent's dresser sees it.
struct SetInfo {
    std::string name;
    bool isHalfSet = false;
    std::string otherSet;
};
// Which set completes the first one when it is a half set: the first half set from index 1 on
// naming it as its partner, else index 1; -1 when there is no second set.
int SecondarySetIndex(const std::vector<SetInfo>& shuffled);

// The dialogue set after this one (1 to 10, stored through UserData).
int NextDialogSet(int current);
bool TracksBattle(int battleCount);

// The result screen: how long the banner shows before the buttons, and whether the coin
// reward opens first.
float ResultWait(int rank);
bool OpensReward(int rank);

// "Setup_battle_{n}", "Start_battle_{n}_{theme}", "Finish_battle_{n}_{theme}".
std::string SetupEvent(int battleCount);
std::string StartEvent(int battleCount, const std::string& theme);
std::string FinishEvent(int battleCount, const std::string& theme);

}  // namespace pd::game::battle
