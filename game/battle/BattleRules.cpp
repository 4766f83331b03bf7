/*
 * Works out the battle's draws, scores and result in free functions that keep no state between
 * calls; the random ones take their rolls from Random and Utils::Shuffle. An order such as
 * RandomizeListIndex returns feeds RollerIconsFor. ShownTotal asks BoardsFor which of a side's
 * scores count, and RankOf compares two totals. Random::Range leaves out its upper bound, and the
 * index draws and score ranges rely on that.
 */
#include "game/battle/BattleRules.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "game/core/Utils.h"

namespace pd::game::battle {

std::vector<int> RandomizeListIndex(int themeCount, int battleCount) {
    std::vector<int> order;
    for (int i = 0; i < themeCount; ++i) order.push_back(i);
    Utils::Shuffle(order);
    if (battleCount >= 0 && battleCount < static_cast<int>(FIXED_DATA.size())) {
        const auto& pair = FIXED_DATA[static_cast<size_t>(battleCount)];
        // A list too short for the pair keeps its shuffled order.
        if (pair[0] < themeCount && pair[1] < themeCount) {
            // The pair is taken out before it goes back in, so neither theme appears twice.
            // Inserting the right one first leaves the left one in front: battleCount 1 gives 0,
            // 5, then the rest.
            std::erase(order, pair[0]);
            std::erase(order, pair[1]);
            order.insert(order.begin(), pair[1]);
            order.insert(order.begin(), pair[0]);
        }
    }
    return order;
}

std::array<RollerIcons, 2> RollerIconsFor(const std::vector<int>& order) {
    std::array<RollerIcons, 2> out{};
    if (order.empty()) return out;
    // The modulo makes a short order repeat; the empty return above keeps it from dividing by
    // zero.
    auto at = [&order](size_t i) { return order[i % order.size()]; };
    out[0].main = at(0);
    out[1].main = at(1);
    // Positions 2 to 5 go to the left roller and 4 to 7 to the right, so 4 and 5 are shared.
    for (size_t k = 0; k < 4; ++k) {
        out[0].decoys[k] = at(2 + k);
        out[1].decoys[k] = at(4 + k);
    }
    return out;
}

int DrawTemplate(int listSize, int battleCount) {
    int n = listSize - (battleCount < 3 ? 1 : 0);
    // A single template in an early battle would leave n at 0; this brings it back to 1, so index
    // 0 is drawn.
    if (n < 1) n = std::min(listSize, 1);
    return Random::Range(0, n);
}

int NextSpinIndex(int index, int r) {
    int next = index + r;
    // Overshooting restarts at 0 instead of wrapping by the remainder: 20 + 7 gives 0, not 2.
    return next < static_cast<int>(BOT_NAME.size()) ? next : 0;
}

std::vector<int> NameSpin() {
    std::vector<int> shown;
    int index = 0;
    for (int i = 0; i < kNameSpins; ++i) {
        index = NextSpinIndex(index, Random::Range(0, static_cast<int>(BOT_NAME.size())));
        shown.push_back(index);
    }
    return shown;
}

std::array<int, kJudges> GeneratePlayerScore(int baseScore) {
    std::array<int, kJudges> s{};
    for (int& v : s) v = std::min(10, baseScore + Random::Range(0, 3));
    return s;
}

std::array<int, kJudges> GenerateBotScore(int baseScore) {
    std::array<int, kJudges> s{};
    // The roll adds -2 to 1, so base 9 spans 7 to 10, while base 6 comes out as 7 each time.
    for (int& v : s) v = std::clamp(baseScore + Random::Range(-2, 2), 7, 10);
    return s;
}

int RankOf(int playerTotal, int botTotal) {
    if (playerTotal < botTotal) return LOSS;
    if (playerTotal > botTotal) return WIN;
    return TIE;
}

std::vector<BoardScore> BoardsFor(bool newLayout, int boardCount, int playerId) {
    std::vector<BoardScore> out;
    if (!newLayout) {
        for (int i = 0; i < boardCount && i < kJudges; ++i) out.push_back({i, i});
        return out;
    }
    int first = playerId == 0 ? 0 : 2;
    int last = playerId == 0 ? boardCount - 3 : boardCount - 1;
    // Four boards give the player 0 and 1 and the opponent 2 and 3, both with scores 0 and 1; the
    // third score then has no board and ShownTotal leaves it out.
    for (int b = first, k = 0; b <= last && k < kJudges; ++b, ++k) out.push_back({b, k});
    return out;
}

int ShownTotal(const std::array<int, kJudges>& scores, bool newLayout, int boardCount, int playerId) {
    int total = 0;
    for (const BoardScore& b : BoardsFor(newLayout, boardCount, playerId))
        total += scores[static_cast<size_t>(b.score)];
    return total;
}

int InspectType(int indexInList) {
    return indexInList % 2 == 0 ? 0 : 2;
}

int InspectVariant(int type, float worldY) {
    // Type 0 gives 0 or 1 and type 2 gives 2 or 3, so the variants don't overlap; height 0 counts
    // as low.
    return worldY > 0 ? type + 1 : type;
}

float InspectShiftX(int type, bool newLayout) {
    if (newLayout) return 0;
    return type == 0 ? -1.0f : 1.0f;
}

int SecondarySetIndex(const std::vector<SetInfo>& shuffled) {
    if (shuffled.size() < 2) return -1;
    const std::string& first = shuffled[0].name;
    for (size_t i = 1; i < shuffled.size(); ++i)
        if (shuffled[i].isHalfSet && shuffled[i].otherSet == first) return static_cast<int>(i);
    return 1;
}

int NextDialogSet(int current) {
    return current + 1 > 10 ? 1 : current + 1;
}

bool TracksBattle(int battleCount) {
    return battleCount <= kTrackedBattles;
}

float ResultWait(int rank) {
    return rank == WIN ? 3.5f : 3.0f;
}

bool OpensReward(int rank) {
    return rank == WIN;
}

std::string SetupEvent(int battleCount) {
    return "Setup_battle_" + std::to_string(battleCount);
}
std::string StartEvent(int battleCount, const std::string& theme) {
    return "Start_battle_" + std::to_string(battleCount) + "_" + theme;
}
std::string FinishEvent(int battleCount, const std::string& theme) {
    return "Finish_battle_" + std::to_string(battleCount) + "_" + theme;
}

}  // namespace pd::game::battle
