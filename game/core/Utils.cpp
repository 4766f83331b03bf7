/*
 * Formats numbers and time stamps, reads stamps back, decides when the daily reward may be
 * claimed, and wraps small device, pointer and layer tasks. A claim's time goes out through
 * SetTimeStamp, which stores local time as FormatTimeStamp writes it, and comes back through
 * CheckValidDailyBonus, which parses it with ParseTimeStamp and compares calendar days. Engine
 * services are looked up through the world at each call, and a world without them gets a fixed
 * answer or no action. The only state kept between calls is the last unreadable stamp that was
 * logged.
 */
#include "game/core/Utils.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>
#include <tuple>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/device/DeviceService.h"
#include "engine/input/InputService.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UISystem.h"
#include "game/core/Configs.h"
#include "game/core/UserData.h"

namespace pd::game {

namespace {

bool IsLeap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// The month must already be 1 to 12, since it indexes the table directly.
int DaysInMonth(int y, int m) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// Digits of |num| / 10^scaleDigits rounded half away from zero to `decimals` places, with
// trailing zeros (and a bare point) dropped.
std::string ScaledDigits(uint64_t magnitude, int scaleDigits, int decimals) {
    // One unit is the value of the last digit kept, so scaleDigits must not be below decimals. For
    // 1,234,567 with 6 and 2 it is 10,000: q is 123 and the remainder 4,567 stays under half,
    // giving 1.23.
    uint64_t unit = 1;
    for (int i = 0; i < scaleDigits - decimals; ++i) unit *= 10;
    uint64_t q = magnitude / unit;
    if (magnitude % unit >= (unit + 1) / 2) ++q;  // half away from zero (on the magnitude)
    uint64_t p = 1;
    for (int i = 0; i < decimals; ++i) p *= 10;
    std::string out = std::to_string(q / p);
    if (decimals > 0) {
        std::string frac = std::to_string(q % p);
        // Puts back the zeros to_string loses: 1,050,000 leaves 5 of 105 hundredths, which must
        // read "05" to give 1.05M and not 1.5M.
        frac.insert(0, static_cast<size_t>(decimals) - frac.size(), '0');
        while (!frac.empty() && frac.back() == '0') frac.pop_back();
        if (!frac.empty()) out += "." + frac;
    }
    return out;
}

}  // namespace

// Adds the full months before this one to the day: 1 March 2024 is 1 + 31 + 29 = 61.
int LocalDateTime::DayOfYear() const {
    int d = day;
    for (int m = 1; m < month && m <= 12; ++m) d += DaysInMonth(year, m);
    return d;
}

void Utils::Vibrate(const World& world) {
    if (!UserData::IsVibrate()) return;
    if (Device* d = DeviceService::Of(world)) d->Vibrate(100);
}

std::string Utils::FormatPath(const std::string& input) {
    if (input.empty()) return {};
    std::string out = input;
    if (out[0] >= 'a' && out[0] <= 'z') out[0] = static_cast<char>(out[0] - 'a' + 'A');
    return out;
}

std::string Utils::FormatNumber(int64_t num) {
    bool negative = num < 0;
    // Magnitude in unsigned arithmetic so the most negative number has one too.
    uint64_t mag = negative ? uint64_t{0} - static_cast<uint64_t>(num) : static_cast<uint64_t>(num);
    std::string body;
    // The size picks the suffix and its decimals, so 1,500 gives 1.5K and 1,234,567,890 gives
    // 1.235B. B has no upper bound: five trillion reads 5000B.
    if (mag <= 999) body = std::to_string(mag);
    else if (mag <= 999'999) body = ScaledDigits(mag, 3, 1) + "K";
    else if (mag <= 999'999'999) body = ScaledDigits(mag, 6, 2) + "M";
    else body = ScaledDigits(mag, 9, 3) + "B";
    return negative ? "-" + body : body;
}

bool Utils::IsOverUI(const World& world) {
    UISystem* ui = UISystem::Of(world);
    Input* input = InputService::Of(world);
    // Without an interface or input service the pointer counts as not over the interface.
    if (!ui || !input) return false;
    ScreenPoint p = input->MousePosition();
    std::vector<UIRaycastHit> hits;
    ui->RaycastAll({p.x, p.y}, hits);
    return IsOverUI(hits);
}

bool Utils::IsOverUI(const std::vector<UIRaycastHit>& hits) {
    for (const UIRaycastHit& h : hits)
        if (h.layer == Configs::LAYER_UI_OVERLAY || h.layer == Configs::LAYER_UI) return true;
    return false;
}

void Utils::SetLayer(GameObject* item, int layer) {
    if (!item) return;
    item->SetLayer(layer);
    for (Transform* child : item->transform()->children()) {
        child->gameObject()->SetLayer(layer);
        for (Transform* grandchild : child->children()) grandchild->gameObject()->SetLayer(layer);
    }
}

// The padding matters to ParseTimeStamp, which insists on exactly four digits for the year.
std::string Utils::FormatTimeStamp(const LocalDateTime& t) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", t.month, t.day, t.year, t.hour, t.minute, t.second);
    return buf;
}

// The helpers below share the cursor i and move it forward as they match; the fields are
// range-checked together at the end.
std::optional<LocalDateTime> Utils::ParseTimeStamp(const std::string& text) {
    size_t i = 0;
    auto skipSpaces = [&] {
        while (i < text.size() && text[i] == ' ') ++i;
    };
    // Fails on too few digits and also when another digit follows the longest run allowed, so
    // "123/" is no month.
    auto number = [&](int minDigits, int maxDigits, int& out) {
        size_t start = i;
        int v = 0;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) &&
               static_cast<int>(i - start) < maxDigits)
            v = v * 10 + (text[i++] - '0');
        int n = static_cast<int>(i - start);
        out = v;
        return n >= minDigits && !(i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])));
    };
    auto expect = [&](char c) {
        if (i < text.size() && text[i] == c) {
            ++i;
            return true;
        }
        return false;
    };
    LocalDateTime t;
    skipSpaces();
    if (!number(1, 2, t.month) || !expect('/') || !number(1, 2, t.day) || !expect('/') || !number(4, 4, t.year))
        return std::nullopt;
    skipSpaces();
    // The time may be missing, which leaves midnight from the defaults. Seconds may be missing
    // too, but a second colon must be followed by them.
    if (i < text.size()) {
        if (!number(1, 2, t.hour) || !expect(':') || !number(1, 2, t.minute)) return std::nullopt;
        if (expect(':') && !number(1, 2, t.second)) return std::nullopt;
        skipSpaces();
        // A 12-hour clock may end in AM or PM.
        if (i < text.size() && (text.compare(i, 2, "AM") == 0 || text.compare(i, 2, "PM") == 0)) {
            bool pm = text[i] == 'P';
            if (t.hour < 1 || t.hour > 12) return std::nullopt;
            // Taking the hour modulo 12 first makes 12 AM 0 and 12 PM 12, while 3 PM becomes 15.
            t.hour = t.hour % 12 + (pm ? 12 : 0);
            i += 2;
            skipSpaces();
        }
    }
    if (i != text.size()) return std::nullopt;
    // The month is tested before DaysInMonth uses it as an index. Hours, minutes and seconds need
    // no lower bound, as the parser takes no sign.
    if (t.year < 1 || t.month < 1 || t.month > 12 || t.day < 1 || t.day > DaysInMonth(t.year, t.month) || t.hour > 23 ||
        t.minute > 59 || t.second > 59)
        return std::nullopt;
    return t;
}

LocalDateTime Utils::LocalNow() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    // tm counts years from 1900 and months from 0.
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

bool Utils::CheckValidDailyBonus(const LocalDateTime& now, int count, const std::string& stamp) {
    if (count >= Configs::TOTAL_REWARD) return false;
    // A stamp that does not read (empty, damaged, or not text at all) is no claim yet: read
    // as "now" it would compare today with today on every later day and close the reward
    // for good.
    const std::optional<LocalDateTime> parsed = stamp.empty() ? std::nullopt : ParseTimeStamp(stamp);
    if (!parsed) {
        static std::string reported = "\n";  // no stamp reads so
        // An empty stamp with no rewards is simply a new player and stays silent; the same bad
        // stamp is logged once, not on every check.
        if (!(stamp.empty() && count == 0) && reported != stamp) {
            reported = stamp;
            Log::Warning("Utils: stored daily-reward time \"" + stamp + "\" (TimeDailyReward in settings.db, with " +
                         std::to_string(count) + " rewards claimed) does not read; counting it as no claim yet");
        }
        return true;
    }
    const LocalDateTime& last = *parsed;
    // A claim stamped later than now is a clock put back (or a stamp from the future): closed
    // until the clock has passed its day, so one day never pays twice.
    const auto key = [](const LocalDateTime& t) {
        return std::tuple(t.year, t.month, t.day, t.hour, t.minute, t.second);
    };
    if (key(last) > key(now)) return false;
    // Day numbers compare only within one year: 31 December is 365 or 366, yet comes before day 1
    // of the next.
    if (last.year < now.year) return true;
    // A stamp from today with nothing claimed does not close the day. Otherwise the day must have
    // advanced: 16 May 2026 is 136, so the reward opens on day 137.
    if (last.DayOfYear() == now.DayOfYear() && count == 0) return true;
    return last.DayOfYear() < now.DayOfYear();
}

bool Utils::CheckValidDailyBonus() {
    return CheckValidDailyBonus(LocalNow(), UserData::DailyRewardCount(), UserData::TimeDailyReward());
}

// Stores only the time; the reward count is not touched here.
void Utils::SetTimeStamp() {
    UserData::SetTimeDailyReward(FormatTimeStamp(LocalNow()));
}

bool Utils::CheckInternetConnection(const World& world) {
    Device* d = DeviceService::Of(world);
    return !d || d->IsInternetReachable();
}

}  // namespace pd::game
