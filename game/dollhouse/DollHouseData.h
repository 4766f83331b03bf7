#pragma once
// The doll house's two saved records and their files: the furniture chosen per spot
// ("configItem.json") and the rooms that show a photograph, oldest first
// ("listDollData.json"). Compact JSON, fields in declaration order:
//   {"ListDataToJson":[{"Id":2,"IdSprite":1,"IdRoom":0}]}
//   {"ListIndexDollInRoom":[0,3]}
// A file that cannot be read never stops the house: what fits is kept, the rest is
// reported in one line naming the file, and the next save writes a clean file.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace pd::game {

// One furnished spot.
struct SaveItemDataDollHouse {
    int Id = 0;        // the spot's index in its room's spot list
    int IdSprite = 0;  // the chosen variant's index in the spot's variant list
    int IdRoom = 0;    // the room's index, 0-5

    bool operator==(const SaveItemDataDollHouse&) const = default;
};

struct MyJson {
    std::vector<SaveItemDataDollHouse> ListDataToJson;
};

// Rooms that show a doll photograph, oldest placement first, each at most once.
struct DataDollInIndexRoom {
    std::vector<int> ListIndexDollInRoom;
};

// Where the doll-house camera goes for a room (authored per room).
struct DataMoveCamera {
    int IndexRoom = 0;
    float FOV = 30;      // orthographic size
    Vec3 PosMoveCamera;  // local position
};

namespace dollhouse {

inline constexpr const char* kConfigItemFile = "configItem.json";
inline constexpr const char* kListDollFile = "listDollData.json";
inline constexpr int kRoomCount = 6;

std::string ToJson(const MyJson& data);
std::string ToJson(const DataDollInIndexRoom& data);

// What a read found. `ok` is false when the file as a whole was unusable (not JSON, not
// the record's shape); `problem` then, or when some entries were dropped, says what was
// wrong in one phrase. A missing file is ok with nothing read and no problem.
struct ReadReport {
    bool ok = true;
    bool missing = false;
    std::string problem;
};

// Parses text into out (cleared first). Furniture records that are not three 32-bit
// integers are dropped, as is an earlier record for the same spot (the later one is the
// one the player saw); room and spot ranges are checked when the records are applied.
ReadReport ParseMyJson(const std::string& text, MyJson& out);
// Rooms outside 0-5 and repeats are dropped; the first placement of a room is kept.
ReadReport ParseDollList(const std::string& text, DataDollInIndexRoom& out);

ReadReport ReadMyJson(const std::filesystem::path& path, MyJson& out);
ReadReport ReadDollList(const std::filesystem::path& path, DataDollInIndexRoom& out);

// Replaces the file atomically; false with the reason (naming the file) in error.
bool WriteMyJson(const std::filesystem::path& path, const MyJson& data, std::string* error = nullptr);
bool WriteDollList(const std::filesystem::path& path, const DataDollInIndexRoom& data, std::string* error = nullptr);

}  // namespace dollhouse
}  // namespace pd::game
