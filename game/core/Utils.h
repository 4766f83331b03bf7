#pragma once
// Small shared operations: the yes/no encoding, vibration, two text formatters, whether the
// pointer is over the interface, moving an object tree to a layer,
// shuffling, the once-a-day rule of the daily reward and its time stamp, and the
// connectivity test.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Random.h"

namespace pd {
class GameObject;
struct UIRaycastHit;
}  // namespace pd

namespace pd {
class World;
}

namespace pd::game {

// A local calendar date and time of day.
struct LocalDateTime {
    int year = 1970, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0;
    // 1 for 1 January.
    int DayOfYear() const;
    bool operator==(const LocalDateTime&) const = default;
};

class Utils {
public:
    Utils() = delete;

    static int BoolToInt(bool input) { return input ? 1 : 0; }
    // a + b held to the int range: a stored count at the top stays there instead of wrapping.
    static int SaturatingAdd(int a, int b) {
        const long long sum = static_cast<long long>(a) + b;
        return static_cast<int>(
            std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    }
    static bool IntToBool(int input) { return input == 1; }

    // 100 ms when vibration is on.
    static void Vibrate(const World& world);

    // First character upper-cased when it is an ASCII a-z; nothing else changes.
    static std::string FormatPath(const std::string& input);
    // 999, 1.5K, 1.23M, 1.235B: rounded half away from zero, "." as the decimal point.
    static std::string FormatNumber(int64_t num);

    // Whether the pointer is over an interface element on LAYER_UI or LAYER_UI_OVERLAY.
    static bool IsOverUI(const World& world);
    // The same rule over hits in the order the interface ray cast returned them.
    static bool IsOverUI(const std::vector<UIRaycastHit>& hits);

    // item, its children and its children's children; deeper descendants keep their layer.
    static void SetLayer(GameObject* item, int layer);

    // In place: for i from 0 to count-2, swap i with a uniform pick from [i, count).
    template <class T> static void Shuffle(std::vector<T>& list) {
        int count = static_cast<int>(list.size());
        for (int i = 0; i + 1 < count; ++i) {
            int j = Random::Range(i, count);
            using std::swap;
            swap(list[static_cast<size_t>(i)], list[static_cast<size_t>(j)]);
        }
    }

    // Whether a daily reward can be claimed now (local calendar days).
    static bool CheckValidDailyBonus();
    // The rule itself: `stamp` is the stored time of the last claim ("" = none yet; a text
    // that does not parse counts as none yet), `count` the rewards claimed so far.
    static bool CheckValidDailyBonus(const LocalDateTime& now, int count, const std::string& stamp);
    // Stores now as the time of the last claim.
    static void SetTimeStamp();

    // "MM/dd/yyyy HH:mm:ss" (05/17/2026 14:03:09).
    static std::string FormatTimeStamp(const LocalDateTime& t);
    // Month/day/year hours:minutes:seconds, one or two digits a field (four for the year).
    static std::optional<LocalDateTime> ParseTimeStamp(const std::string& text);
    static LocalDateTime LocalNow();

    // Yes unless the device reports that the internet is not reachable.
    static bool CheckInternetConnection(const World& world);
};

}  // namespace pd::game
