/*
 * Pins down the JSON layer: compact output in insertion order, parse failures returned as messages
 * rather than thrown, and file errors that carry the path. The first two tests work on strings in
 * memory, the last on a temporary file.
 */
#include "engine/store/Json.h"

#include <gtest/gtest.h>

#include <string>

#include "TempDir.h"
#include "engine/store/Files.h"

namespace {

TEST(Json, DumpsCompactlyInFieldOrder) {
    pd::Json record;
    record["Data"] = {3, 7, 12};
    EXPECT_EQ(pd::JsonDump(record), R"({"Data":[3,7,12]})");

    const auto parsed = pd::JsonParse(R"({ "z": 1, "a": [true, null], "m": {"k": "v"} })");
    ASSERT_TRUE(parsed);
    // z still comes before a, so fields are not sorted by name.
    EXPECT_EQ(pd::JsonDump(*parsed), R"({"z":1,"a":[true,null],"m":{"k":"v"}})");

    // Invalid UTF-8 in a string must not throw out of the writer.
    pd::Json bad = std::string("caf\xC3");
    EXPECT_FALSE(pd::JsonDump(bad).empty());
}

TEST(Json, HostileTextGivesAnErrorNotAnException) {
    struct Case {
        std::string text;
        std::string errorPart;
    };
    // The @ sits after one newline, so the message must count lines to say 2. The last row is
    // balanced and fails purely on its depth of 100000.
    const Case cases[] = {
        {"", "line 1"},
        {"{\"Data\":[3,7,", "line 1"},
        {"{\n  \"a\": @\n}", "line 2"},
        {"[1] trailing", "line 1"},
        {std::string(100000, '[') + std::string(100000, ']'), "nesting"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(pd::JsonParse(c.text, &error)) << c.text.substr(0, 40);
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
    }
    // Two hundred levels must still parse, which keeps the depth limit from being set too low.
    EXPECT_TRUE(pd::JsonParse(std::string(200, '[') + std::string(200, ']')));
}

TEST(Json, FilesRoundTripAndErrorsNameTheFile) {
    TempDir dir;
    const auto file = dir.path() / "configItem.json";
    pd::Json value = pd::Json::parse(R"({"rooms":[{"id":2,"items":[1,2]}]})");
    std::string error;
    ASSERT_TRUE(pd::SaveJsonFile(file, value, &error)) << error;
    EXPECT_EQ(pd::LoadJsonFile(file, &error), value);

    // The write itself succeeds; it is the unfinished array inside that makes loading fail.
    ASSERT_TRUE(pd::WriteFileAtomic(file, std::string_view("{\"rooms\": [")));
    EXPECT_FALSE(pd::LoadJsonFile(file, &error));
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
}

}  // namespace
