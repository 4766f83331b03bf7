// tools/doll_templates.py on small data sets of its own: what it writes, what it removes when
// an item goes, and the one-line error (file and field) for each kind of bad data.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A file that cannot be opened reads as empty text, which json::parse then rejects with an
// exception, so a missing output fails the test that wanted it.
std::string ReadText(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The stream is a temporary, so the file is flushed and closed by the end of the statement and the
// generator can read it straight away.
void WriteText(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << text;
}

// A status of -1 means that the command could not be started or did not exit by itself. It differs
// from both the 0 and the 1 that the tests expect.
struct RunResult {
    int status = -1;
    std::string output;  // stdout and stderr
};

// Holds a small but complete data set in memory. A test edits the JSON members or the art folder
// and then calls Generate, which writes the members out and runs the tool on them.
struct Generator : ::testing::Test {
    fs::path dir, art, out;
    json skeleton, dolls, wardrobe;

    void SetUp() override {
        // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char tmpl[] = "/tmp/pd_dolltpl_XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir = tmpl;
        art = dir / "art";
        out = dir / "resources";
        // The project's own skeleton is used, so slot ids, anchors and orders are the real ones.
        // Tests change only this copy, which Generate writes into the temporary folder.
        skeleton = json::parse(ReadText(fs::path(PD_SOURCE_DIR) / "art/data/skeleton.json"));
        // Each picture named in the data needs both its drawing and its sidecar here, because the
        // generator refuses a picture that lacks either.
        for (const char* pic :
             {"dolls/d1/body", "dolls/d1/hair", "wardrobe/s/hat", "wardrobe/s/hat_back", "wardrobe/s/skirt"}) {
            WriteText(art / (std::string(pic) + ".svg"),
                      "<svg xmlns='http://www.w3.org/2000/svg' width='4' height='4'/>");
            WriteText(art / (std::string(pic) + ".sprite.json"), "{\"ppu\": 64, \"pivot\": [0.5, 0.5]}");
        }
        // One layer without a slot and one in slot 1 cover the two places a layer can go: directly
        // under the doll, or under a slot's "Default".
        dolls = json::parse(R"({"dolls": [{"id": "d1", "name": "Dee", "display": {"en": "Dee", "vi": "Dee"},
            "layers": [
              {"name": "body", "picture": "Art/dolls/d1/body", "slot": null, "slotName": null, "order": 10, "offset": [0, 0]},
              {"name": "hair", "picture": "Art/dolls/d1/hair", "slot": 1, "slotName": "HAIR", "order": 90, "offset": [0, 0.5]}
            ]}]})");
        // The two items differ on purpose: the hat has a price and an attachment, the skirt an ad
        // lock and a conflict with slot 5. Cases further down rely on their positions, items[0]
        // and items[1].
        wardrobe = json::parse(R"({"sets": [{"key": "s", "name": "Some Set", "display": {"en": "Some", "vi": "Vài"},
            "isHalfSet": false, "otherSet": "", "items": [
              {"name": "S_Hat", "slot": 0, "slotName": "HEAD", "picture": "Art/wardrobe/s/hat", "orderOffset": 0,
               "localPos": [0, 1], "conflicts": [], "price": 10, "ads": false,
               "attachments": [{"picture": "Art/wardrobe/s/hat_back", "orderOffset": -94, "localPos": [0, -0.5]}]},
              {"name": "S_Skirt", "slot": 7, "slotName": "LOWER", "picture": "Art/wardrobe/s/skirt", "orderOffset": 0,
               "localPos": [0, 0.3], "conflicts": [5], "price": 0, "ads": true, "attachments": []}
            ]}]})");
    }
    // The error_code form does not throw when removal fails. This matters because a test also
    // calls TearDown itself between cases.
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // The data files are rewritten from the members on every call, so an edit to a member takes
    // effect at the next run, while a file broken by hand would be overwritten. extra is added to
    // the shell command as it stands, outside any quotes.
    RunResult Generate(const std::string& extra = "") {
        WriteText(art / "data/skeleton.json", skeleton.dump());
        WriteText(art / "data/dolls.json", dolls.dump());
        WriteText(art / "data/wardrobe.json", wardrobe.dump());
        std::string cmd = std::string(PD_PYTHON3) + " " + PD_SOURCE_DIR + "/tools/doll_templates.py --art '" +
                          art.string() + "' --out '" + out.string() + "' --manifest '" + (dir / "manifest").string() +
                          "' " + extra + " 2>&1";
        RunResult r;
        FILE* p = ::popen(cmd.c_str(), "r");
        if (!p) return r;
        char buf[512];
        while (std::fgets(buf, sizeof buf, p)) r.output += buf;
        // The output is read to its end before pclose, so the tool cannot block on a full pipe.
        // pclose returns a wait status, from which the exit code still has to be extracted.
        int st = ::pclose(p);
        r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
        return r;
    }
};

TEST_F(Generator, WritesDollItemsAndIndexAndListsExactlyThose) {
    RunResult r = Generate();
    ASSERT_EQ(r.status, 0) << r.output;

    json doll = json::parse(ReadText(out / "Dolls/d1.json"));
    EXPECT_EQ(doll["name"], "d1");
    EXPECT_EQ(doll["layer"], 3);
    // Slots come first, so a slot's id is also its child index, 0 to 13, and the body layer lands
    // at index 14.
    ASSERT_EQ(doll["children"].size(), 15u);  // 14 slots, then the body
    EXPECT_EQ(doll["children"][1]["name"], "HAIR");
    EXPECT_EQ(doll["children"][1]["position"],
              json::array({skeleton["slots"][1]["anchor"][0], skeleton["slots"][1]["anchor"][1], 0.0}));
    // A slot's default look is nested: slot, then "Default", then one child for each picture. The
    // sprite and its order are therefore one level below hair.
    const json& hair = doll["children"][1]["children"][0];
    EXPECT_EQ(hair["name"], "Default");
    EXPECT_EQ(hair["children"][0]["components"][0]["sprite"], "Art/dolls/d1/hair");
    EXPECT_EQ(hair["children"][0]["components"][0]["order"], 90);
    EXPECT_FALSE(doll["children"][0].contains("children")) << "HEAD has no default";
    EXPECT_EQ(doll["children"][14]["name"], "body");

    json hat = json::parse(ReadText(out / "Wardrobe/s/S_Hat.json"));
    // Slot 0 has order 100 in the skeleton: the hat's offset of 0 gives 100 and its back part's
    // offset of -94 gives 6.
    EXPECT_EQ(hat["components"][0]["order"], 100);
    EXPECT_EQ(hat["children"][0]["name"], "hat_back");
    EXPECT_EQ(hat["children"][0]["components"][0]["order"], 6);
    EXPECT_EQ(hat["children"][0]["position"], json::array({0.0, -0.5, 0.0}));

    json index = json::parse(ReadText(out / "Wardrobe/index.json"));
    ASSERT_EQ(index["items"].size(), 2u);
    // Conflict id 5 from the data is turned into the name of slot 5.
    EXPECT_EQ(index["items"][1]["conflictNames"], json::array({"UPPER"}));
    EXPECT_EQ(index["items"][1]["icon"], "Art/wardrobe/s/skirt") << "the picture stands in for a missing icon";
    EXPECT_EQ(index["sets"][0]["display"]["vi"], "Vài");
    EXPECT_EQ(index["sets"][0]["items"], json::array({"S_Hat", "S_Skirt"}));

    // The build's output list is what a run writes.
    RunResult list = Generate("--list");
    ASSERT_EQ(list.status, 0) << list.output;
    // The listing is compared as one string, so the order of the paths and the newline after the
    // last one count as well as the names.
    std::string expect;
    for (const char* f : {"Dolls/d1.json", "Dolls/index.json", "Wardrobe/index.json", "Wardrobe/s/S_Hat.json",
                          "Wardrobe/s/S_Skirt.json"})
        expect += (out / f).string() + "\n";
    EXPECT_EQ(list.output, expect);
}

TEST_F(Generator, AnItemTakenOutOfTheDataLosesItsTemplate) {
    // Both runs use the same output folder and manifest path. The second one therefore meets the
    // first one's files and has to remove the template that no longer has an item.
    ASSERT_EQ(Generate().status, 0);
    ASSERT_TRUE(fs::exists(out / "Wardrobe/s/S_Skirt.json"));
    wardrobe["sets"][0]["items"].erase(1);
    RunResult r = Generate();
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_FALSE(fs::exists(out / "Wardrobe/s/S_Skirt.json"));
    EXPECT_TRUE(fs::exists(out / "Wardrobe/s/S_Hat.json"));
}

TEST_F(Generator, BadDataStopsWithOneLineNamingFileAndField) {
    // spoil makes one change to an otherwise good data set, and says is the part of the message
    // that must appear. The fixture is passed in, so a case can edit any of the three JSON members
    // or delete an art file.
    struct Case {
        const char* what;
        std::function<void(Generator&)> spoil;
        const char* says;
    };
    const Case cases[] = {
        {"slot out of range", [](Generator& g) { g.wardrobe["sets"][0]["items"][0]["slot"] = 14; },
         "art/data/wardrobe.json: sets[0].items[0].slot: 14 is not a slot id"},
        {"slot name disagrees", [](Generator& g) { g.wardrobe["sets"][0]["items"][0]["slotName"] = "HAIR"; },
         "sets[0].items[0].slotName: \"HAIR\" but slot 0 is HEAD"},
        {"picture not drawn",
         [](Generator& g) { g.wardrobe["sets"][0]["items"][1]["picture"] = "Art/wardrobe/s/nope"; },
         "sets[0].items[1].picture: \"Art/wardrobe/s/nope\": art/wardrobe/s/nope.svg not found"},
        {"picture escapes the art folder",
         [](Generator& g) { g.wardrobe["sets"][0]["items"][1]["picture"] = "Art/../../etc/passwd"; },
         "sets[0].items[1].picture: \"Art/../../etc/passwd\" is not a picture path"},
        {"sidecar missing", [](Generator& g) { fs::remove(g.art / "wardrobe/s/skirt.sprite.json"); },
         "art/wardrobe/s/skirt.sprite.json (its ppu and pivot) not found"},
        {"same name twice", [](Generator& g) { g.wardrobe["sets"][0]["items"][1]["name"] = "S_Hat"; },
         "sets[0].items[1].name: \"S_Hat\" is used twice"},
        {"name makes a path", [](Generator& g) { g.wardrobe["sets"][0]["items"][1]["name"] = "../S"; },
         "sets[0].items[1].name: \"../S\" must be letters"},
        {"price and ads", [](Generator& g) { g.wardrobe["sets"][0]["items"][0]["ads"] = true; },
         "sets[0].items[0]: has both a price and an ad lock"},
        {"conflict with itself", [](Generator& g) { g.wardrobe["sets"][0]["items"][1]["conflicts"] = {7}; },
         "sets[0].items[1].conflicts[0]: an item cannot conflict with its own slot"},
        {"localPos not a pair", [](Generator& g) { g.wardrobe["sets"][0]["items"][0]["localPos"] = {1}; },
         "sets[0].items[0].localPos: must be [x, y] numbers"},
        {"half set without partner",
         [](Generator& g) {
             // Both fields are set, so that the set does claim a partner and only the lookup of
             // that partner can fail.
             g.wardrobe["sets"][0]["isHalfSet"] = true;
             g.wardrobe["sets"][0]["otherSet"] = "Nobody";
         },
         "sets[0].otherSet: \"Nobody\" is not the name of another set"},
        {"doll layer slot", [](Generator& g) { g.dolls["dolls"][0]["layers"][1]["slot"] = "HAIR"; },
         "art/data/dolls.json: dolls[0].layers[1].slot: must be int or null"},
        {"skeleton short of slots", [](Generator& g) { g.skeleton["slots"].erase(13); },
         "art/data/skeleton.json: slots: has 13 slots, the doll has 14"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();  // a fresh folder and data set for each case
        SetUp();
        c.spoil(*this);
        RunResult r = Generate();
        EXPECT_EQ(r.status, 1) << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
        // The first newline must also be the last character, which means exactly one line. Empty
        // output would pass this comparison, since npos equals 0 - 1 in size_t, but the search for
        // says has failed by then.
        EXPECT_EQ(r.output.find('\n'), r.output.size() - 1) << "one line: " << r.output;
        // The output folder is new for each case, so an index found here could only come from this
        // run.
        EXPECT_FALSE(fs::exists(out / "Wardrobe/index.json")) << "nothing is written from bad data";
    }

    // Not JSON at all.
    TearDown();
    SetUp();
    // A good run first puts all three data files in place, so that the broken wardrobe is the only
    // thing wrong afterwards.
    RunResult r = Generate();
    ASSERT_EQ(r.status, 0);
    WriteText(art / "data/wardrobe.json", "{\"sets\": [");
    // Generate cannot be used here, as it would write the good wardrobe over the broken file.
    std::string cmd = std::string(PD_PYTHON3) + " " + PD_SOURCE_DIR + "/tools/doll_templates.py --art '" +
                      art.string() + "' --out '" + out.string() + "' 2>&1";
    FILE* p = ::popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    char buf[512] = {};
    // Only the first line is read; no output at all leaves an empty text, which fails the search
    // below.
    std::string text = std::fgets(buf, sizeof buf, p) ? buf : "";
    EXPECT_NE(::pclose(p), 0);
    EXPECT_NE(text.find("art/data/wardrobe.json: not valid JSON"), std::string::npos) << text;
}

}  // namespace
