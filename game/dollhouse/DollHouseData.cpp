/*
 * Converts the furniture choices and the photograph list between memory and JSON text, and moves
 * that text to and from disk. On reading, the result is cleared, a shared helper loads the file,
 * and a parser drops unfit entries one by one and sums them up in the report. On writing, the
 * record becomes text that replaces the file in one atomic step. Nothing here keeps state or logs:
 * the caller gets a report or an error string and decides what to do with it.
 */
#include "game/dollhouse/DollHouseData.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <set>
#include <utility>

#include "engine/store/Files.h"
#include "engine/store/Json.h"

namespace pd::game::dollhouse {

namespace {

// Far beyond what six rooms of spots can write; a bigger file is damage.
constexpr std::size_t kMaxFileBytes = std::size_t{1} << 20;

// Only true integers that fit an int pass; 3.0 and "3" are refused rather than converted.
std::optional<int> AsInt(const Json& v) {
    if (!v.is_number_integer()) return std::nullopt;
    // Unsigned values are tested on their own, since one beyond the signed 64-bit range could turn
    // negative when read as long long and slip past the lower check. 3000000000 is above
    // 2147483647 and gives nothing.
    if (v.is_number_unsigned()) {
        auto u = v.get<unsigned long long>();
        if (u > static_cast<unsigned long long>(std::numeric_limits<int>::max())) return std::nullopt;
        return static_cast<int>(u);
    }
    auto n = v.get<long long>();
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(n);
}

// An absent member and one of the wrong type both come back empty, so the caller can count either
// as a malformed record.
std::optional<int> Member(const Json& record, const char* name) {
    auto it = record.find(name);
    if (it == record.end()) return std::nullopt;
    return AsInt(*it);
}

ReadReport Unusable(std::string why) {
    ReadReport r;
    r.ok = false;
    r.problem = std::move(why);
    return r;
}

// The list member of a record file, or the reason there is none.
const Json* ListOf(const Json& root, const char* name, std::string& why) {
    if (!root.is_object()) {
        why = "not a JSON object";
        return nullptr;
    }
    auto it = root.find(name);
    if (it == root.end()) {
        why = std::string("no \"") + name + "\" list";
        return nullptr;
    }
    if (!it->is_array()) {
        why = std::string("\"") + name + "\" is not a list";
        return nullptr;
    }
    // The pointer leads into root, so the caller must keep the parsed document alive while it
    // walks the list.
    return &*it;
}

std::string Plural(std::size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

template <class Parse> ReadReport ReadFile(const std::filesystem::path& path, Parse parse) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        ReadReport r;
        // ok stays true and parse is not called, so an absent file is told apart from a damaged
        // one.
        r.missing = true;
        return r;
    }
    std::string err;
    auto text = ReadText(path, &err, kMaxFileBytes);
    if (!text) return Unusable(err);
    return parse(*text);
}

}  // namespace

std::string ToJson(const MyJson& data) {
    // Starting from an explicit array makes an empty record write [] instead of null, which ListOf
    // would refuse on the next read.
    Json list = Json::array();
    for (const SaveItemDataDollHouse& r : data.ListDataToJson) {
        Json j = Json::object();
        j["Id"] = r.Id;
        j["IdSprite"] = r.IdSprite;
        j["IdRoom"] = r.IdRoom;
        list.push_back(std::move(j));
    }
    Json root = Json::object();
    root["ListDataToJson"] = std::move(list);
    return JsonDump(root);
}

std::string ToJson(const DataDollInIndexRoom& data) {
    Json list = Json::array();
    for (int room : data.ListIndexDollInRoom) list.push_back(room);
    Json root = Json::object();
    root["ListIndexDollInRoom"] = std::move(list);
    return JsonDump(root);
}

ReadReport ParseMyJson(const std::string& text, MyJson& out) {
    out.ListDataToJson.clear();
    std::string err;
    auto root = JsonParse(text, &err);
    if (!root) return Unusable(err);
    const Json* list = ListOf(*root, "ListDataToJson", err);
    if (!list) return Unusable(err);
    std::size_t malformed = 0;
    for (const Json& j : *list) {
        std::optional<int> id, sprite, room;
        if (j.is_object()) {
            id = Member(j, "Id");
            sprite = Member(j, "IdSprite");
            room = Member(j, "IdRoom");
        }
        if (!id || !sprite || !room) {
            ++malformed;
            continue;
        }
        out.ListDataToJson.push_back({*id, *sprite, *room});
    }
    // One record per spot: a repeat would shadow the one the panel replaces.
    std::size_t repeats = 0;
    std::vector<SaveItemDataDollHouse> kept;
    std::set<std::pair<int, int>> seen;
    // Walking backwards meets the latest record of each spot first, so that one is kept. With
    // sprite 1 and later sprite 4 both saved for room 0, spot 2, sprite 4 stays and repeats
    // becomes 1.
    for (auto it = out.ListDataToJson.rbegin(); it != out.ListDataToJson.rend(); ++it) {
        if (!seen.insert({it->IdRoom, it->Id}).second) {
            ++repeats;
            continue;
        }
        kept.push_back(*it);
    }
    // The backward walk collected the records last to first; this restores file order.
    std::reverse(kept.begin(), kept.end());
    out.ListDataToJson = std::move(kept);
    ReadReport r;
    if (malformed) r.problem = Plural(malformed, "record is", "records are") + " not three whole numbers";
    if (repeats) {
        if (!r.problem.empty()) r.problem += "; ";
        r.problem += Plural(repeats, "spot is", "spots are") + " listed twice";
    }
    return r;
}

ReadReport ParseDollList(const std::string& text, DataDollInIndexRoom& out) {
    out.ListIndexDollInRoom.clear();
    std::string err;
    auto root = JsonParse(text, &err);
    if (!root) return Unusable(err);
    const Json* list = ListOf(*root, "ListIndexDollInRoom", err);
    if (!list) return Unusable(err);
    std::size_t outside = 0, repeats = 0;
    for (const Json& j : *list) {
        std::optional<int> room = AsInt(j);
        // [3,7,3,0] yields 3,0 with one entry outside and one repeat. The order must survive,
        // because the front of the list is the oldest photograph.
        if (!room || *room < 0 || *room >= kRoomCount) {
            ++outside;
            continue;
        }
        auto& l = out.ListIndexDollInRoom;
        if (std::find(l.begin(), l.end(), *room) != l.end()) {
            ++repeats;
            continue;
        }
        l.push_back(*room);
    }
    ReadReport r;
    if (outside) r.problem = Plural(outside, "entry is", "entries are") + " not a room 0-5";
    if (repeats) {
        if (!r.problem.empty()) r.problem += "; ";
        r.problem += Plural(repeats, "room is", "rooms are") + " listed twice";
    }
    return r;
}

ReadReport ReadMyJson(const std::filesystem::path& path, MyJson& out) {
    // Cleared here as well, because a missing or unreadable file never reaches the parser and old
    // entries would otherwise survive.
    out.ListDataToJson.clear();
    return ReadFile(path, [&](const std::string& text) { return ParseMyJson(text, out); });
}

ReadReport ReadDollList(const std::filesystem::path& path, DataDollInIndexRoom& out) {
    out.ListIndexDollInRoom.clear();
    return ReadFile(path, [&](const std::string& text) { return ParseDollList(text, out); });
}

bool WriteMyJson(const std::filesystem::path& path, const MyJson& data, std::string* error) {
    // The view points at a temporary string, which lives until this whole call has returned.
    return WriteFileAtomic(path, std::string_view(ToJson(data)), error);
}

bool WriteDollList(const std::filesystem::path& path, const DataDollInIndexRoom& data, std::string* error) {
    return WriteFileAtomic(path, std::string_view(ToJson(data)), error);
}

}  // namespace pd::game::dollhouse
