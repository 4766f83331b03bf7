/*
 * Tests how Resources turns a path into a file, a file into a typed object, and a failure into a
 * message. Tests write small files into the fixture's folder, load them, and compare the values or
 * the exact error text, so rewording a message means changing the tables here. Tests that reuse
 * one file name clear the cache before each case. RegisterTestTypes describes the fixture's types
 * to the registry and must run before any of them is loaded by name or by field.
 */
#include "AssetsFixture.h"

using namespace pd;

namespace assets_test {

int Waker::awakes = 0;

// The flag lasts as long as the process, like the registry, so a second fixture does not register
// the types again.
void RegisterTestTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    TypeRegistry::Get().AddEnum<Mood>("Mood", {{"Calm", 0}, {"Happy", 1}, {"Sad", 2}});
    TypeBuilder<Slot>("Slot").Field("name", &Slot::name).Field("index", &Slot::index).Field("offset", &Slot::offset);
    TypeBuilder<Marker>("Marker").Field("id", &Marker::id);
    // Adds no field of its own; id comes from Marker through the base.
    TypeBuilder<SubMarker>("SubMarker").Base<Marker>();
    TypeBuilder<Holder>("Holder")
        .Field("count", &Holder::count)
        .Field("speed", &Holder::speed)
        .Field("flag", &Holder::flag)
        .Field("label", &Holder::label)
        .Field("v2", &Holder::v2)
        .Field("v3", &Holder::v3)
        .Field("tint", &Holder::tint)
        .Field("rot", &Holder::rot)
        .Field("mood", &Holder::mood)
        .Field("target", &Holder::target)
        .Field("marker", &Holder::marker)
        .Field("list", &Holder::list)
        .Field("slots", &Holder::slots)
        .Field("picture", &Holder::picture);
    TypeBuilder<Waker>("Waker").Field("buddy", &Waker::buddy);
    // Not a component: it is registered as a plain record, which is what lets LoadAsset create one
    // from a file.
    TypeBuilder<StoryInfo>("StoryInfo")
        .Field("title", &StoryInfo::title)
        .Field("mood", &StoryInfo::mood)
        .Field("slots", &StoryInfo::slots)
        .Field("cover", &StoryInfo::cover)
        .Field("prefab", &StoryInfo::prefab);
}

namespace {

TEST_F(AssetsFixture, PathsGetTheirKindsExtension) {
    Write("Stories/Story3.json", R"({"title":"three"})");
    Write("Stories/Story3.txt", "plain");
    Write("Notes/readme.txt", "notes");
    Write("Sounds/click.wav", "RIFF");
    Write("Sounds/music.ogg", "OggS");
    Write("Sounds/music.wav", "RIFF");

    EXPECT_EQ(Resources::LoadText(*world, "Stories/Story3"), R"({"title":"three"})");  // .json before .txt
    EXPECT_EQ(Resources::LoadText(*world, "Notes/readme"), "notes");
    // There is no click.ogg, so the search goes on to the next extension.
    EXPECT_EQ(Resources::FindFile(*world, "Sounds/click", {".ogg", ".wav"}), dir / "Sounds/click.wav");
    // Both files exist here, and the order of the list decides, not the order on disk.
    EXPECT_EQ(Resources::FindFile(*world, "Sounds/music", {".ogg", ".wav"}), dir / "Sounds/music.ogg");
    auto json = Resources::LoadJson(*world, "Stories/Story3");
    ASSERT_TRUE(json);
    EXPECT_EQ((*json)["title"], "three");

    std::string err;
    // The message names each file that was tried, in the order of the list.
    EXPECT_FALSE(Resources::FindFile(*world, "Sounds/none", {".ogg", ".wav"}, &err));
    EXPECT_EQ(err, "Sounds/none: none of Sounds/none.ogg, Sounds/none.wav found");
    // The extension is added even when the path already has one, so this looks for
    // Story3.json.json and misses the file that exists.
    EXPECT_FALSE(Resources::LoadJson(*world, "Stories/Story3.json", &err));
    EXPECT_EQ(err, "Stories/Story3.json.json: not found (resource paths have no extension)");
}

TEST_F(AssetsFixture, PathsCannotLeaveTheResourcesFolder) {
    // Really written, one level above the resources folder, so a refusal below cannot be put down
    // to a missing file.
    Write("../outside.json", "{}");
    // Climbing out, an absolute path, an empty part, a dot part, climbing out after a harmless
    // start, a backslash and an empty path. For instance "a/../../outside" goes down one level and
    // up two, which would reach the file above.
    for (std::string bad : {"../outside", "/etc/passwd", "a//b", "./x", "a/../../outside", "a\\b", ""}) {
        std::string err;
        EXPECT_FALSE(Resources::LoadJson(*world, bad, &err)) << bad;
        EXPECT_NE(err.find("bad resource path"), std::string::npos) << err;
        EXPECT_FALSE(Resources::Load<Picture>(*world, bad)) << bad;
    }
    EXPECT_EQ(pictureLoads, 0);  // refused before any loader sees the path
    // TearDown deletes only the folder itself, so this file has to be removed by hand.
    std::filesystem::remove(dir / "../outside.json");
}

TEST_F(AssetsFixture, DataAssetReadsItsFieldsAndIsShared) {
    Write("Art/covers/c3.png", "png");
    Write("Items/Hat.json", R"({"name":"Hat","components":[{"type":"Marker","id":4}]})");
    Write("Stories/Story3.json", R"({"type":"StoryInfo","title":"The Ball","mood":"Happy",
        "slots":[{"name":"hat","index":2,"offset":[1,2]},{"name":"shoe","offset":{"y":-1}}],
        "cover":"Art/covers/c3","prefab":"Items/Hat"})");

    auto story = Resources::LoadAsset<StoryInfo>(*world, "Stories/Story3");
    // On failure this prints the first logged error; the list may be empty, so it is checked
    // first.
    ASSERT_TRUE(story) << (errors.empty() ? "" : errors[0]);
    EXPECT_EQ(story->title, "The Ball");
    EXPECT_EQ(story->mood, Mood::Happy);
    ASSERT_EQ(story->slots.size(), 2u);
    EXPECT_EQ(story->slots[0].index, 2);
    // Two numbers are enough for a Vec3; z keeps its 0.
    EXPECT_EQ(story->slots[0].offset, (Vec3{1, 2, 0}));
    // In the object form, parts that are not named keep their 0 as well.
    EXPECT_EQ(story->slots[1].offset, (Vec3{0, -1, 0}));
    ASSERT_TRUE(story->cover);
    EXPECT_EQ(story->cover->path, "Art/covers/c3");
    ASSERT_TRUE(story->prefab);
    // The field points to the template itself, marked as a prototype, not to a copy placed in the
    // world.
    EXPECT_TRUE(story->prefab.Get()->isPrototype());
    EXPECT_EQ(story->prefab.Get()->GetComponent<Marker>()->id, 4);

    // The same object, not an equal one: the pointers are compared.
    EXPECT_EQ(Resources::LoadAsset<StoryInfo>(*world, "Stories/Story3"), story);
    // A kind without a loader that names a record type loads as that data asset.
    EXPECT_EQ(TypeRegistry::Get().Find("StoryInfo")->makeRecord != nullptr, true);
    EXPECT_EQ(Resources::LoadResource(*world, "StoryInfo", "Stories/Story3"), story);
    EXPECT_TRUE(errors.empty());
}

// A number counts as an enum value only if it is whole and listed: 0.0 passes as 0, 1.5 is not
// whole, and 7 is whole but no Mood has it.
TEST_F(AssetsFixture, EnumsReadByNameOrValue) {
    struct Case {
        const char* json;
        bool ok;
        Mood mood;
        const char* error;
    } cases[] = {
        {R"("Sad")", true, Mood::Sad, nullptr},
        {R"(1)", true, Mood::Happy, nullptr},
        {R"(0.0)", true, Mood::Calm, nullptr},
        {R"("Angry")", false, Mood::Calm, R"(Data/M.json: mood: Mood has no value "Angry")"},
        {R"(7)", false, Mood::Calm, "Data/M.json: mood: Mood has no value 7"},
        {R"(1.5)", false, Mood::Calm, "Data/M.json: mood: expected a name or a whole number"},
        {R"(true)", false, Mood::Calm, "Data/M.json: mood: expected an enum name or number, got a bool"},
    };
    for (const Case& c : cases) {
        // Each case rewrites the same file, so nothing kept from the case before may answer for
        // it.
        Resources::ClearCache(*world);
        Write("Data/M.json", std::string(R"({"mood":)") + c.json + "}");
        std::string err;
        auto a = Resources::LoadAsset<StoryInfo>(*world, "Data/M", &err);
        // Calm is also the default, so for the 0.0 case it is this check that shows the value was
        // accepted.
        EXPECT_EQ(static_cast<bool>(a), c.ok) << c.json;
        if (c.ok && a) {
            EXPECT_EQ(a->mood, c.mood) << c.json;
        } else if (!c.ok) {
            EXPECT_EQ(err, c.error) << c.json;
        }
    }
}

// Each message starts with the file, then the path to the field, such as slots[0].offset[1] for
// the second number of the first slot's offset. Syntax errors give line and column instead: in
// {"title":NaN} the N is the 10th character. 3000000000 is too big for an int, and 1e39 fits a
// double but not a float.
TEST_F(AssetsFixture, DataAssetErrorsNameFileAndField) {
    struct Case {
        const char* json;
        const char* error;
    } cases[] = {
        {R"({"type":"Other"})", R"(Data/A.json: type: this file holds a "Other", not a StoryInfo)"},
        {R"({"titel":"x"})", R"(Data/A.json: titel: StoryInfo has no field "titel")"},
        {R"({"title":5})", "Data/A.json: title: expected a text, got a number"},
        {R"({"slots":[{"index":"two"}]})", "Data/A.json: slots[0].index: expected a whole number, got a text"},
        {R"({"slots":[{"index":3000000000}]})", "Data/A.json: slots[0].index: 3000000000 is out of range"},
        {R"({"slots":[{"offset":[1,2,3,4]}]})", "Data/A.json: slots[0].offset: expected 2 to 3 numbers, got 4"},
        {R"({"slots":[{"offset":[1,"x"]}]})", "Data/A.json: slots[0].offset[1]: expected a number, got a text"},
        {R"({"slots":[{"offset":[1e39,0]}]})", "Data/A.json: slots[0].offset[0]: number out of range"},
        {R"({"slots":{}})", "Data/A.json: slots: expected an array, got an object"},
        {R"({"cover":"Art/none"})", R"(Data/A.json: cover: no picture "Art/none" (Art/none.png not found))"},
        {R"({"prefab":{"ref":"Child"}})",
         "Data/A.json: prefab: references to objects work only inside a template or scene"},
        {R"({"prefab":"Views/Missing"})", "Data/A.json: prefab: Views/Missing.json: not found"},
        {R"({"title":NaN})",
         "Data/A.json: line 1, column 10: syntax error while parsing value - invalid literal; last read: "
         "'\"title\":N'"},
        {R"({"title":"x")",
         "Data/A.json: line 1, column 13: syntax error while parsing object - unexpected end of input; expected '}'"},
        {R"([1,2])", "Data/A.json: expected an object of StoryInfo fields, got an array"},
    };
    for (const Case& c : cases) {
        Resources::ClearCache(*world);
        Write("Data/A.json", c.json);
        // Emptied for each case, so the comparison below sees this load's errors only.
        errors.clear();
        std::string err;
        EXPECT_FALSE(Resources::LoadAsset<StoryInfo>(*world, "Data/A", &err)) << c.json;
        EXPECT_EQ(err, c.error) << c.json;
        // The whole list is compared, so a second message would fail the test as surely as a wrong
        // one.
        EXPECT_EQ(errors, std::vector<std::string>{c.error}) << "logged once";
    }
}

// Oversized and malformed input must end in an ordinary error, not in a crash or an exception
// reaching the caller.
TEST_F(AssetsFixture, HostileJsonFailsCleanly) {
    // Never closed, so it is bad syntax as well, yet the depth limit is what gets reported.
    std::string deep(100000, '[');
    std::string wide = R"({"slots":[)";
    // 70000 empty slots, well over the limit of 65536; the first has no comma before it.
    for (int i = 0; i < 70000; ++i) wide += i ? ",{}" : "{}";
    wide += "]}";
    // The brackets are balanced, 200 each way, so the depth of 128 is the only reason left to
    // refuse it.
    std::string deepRecord = R"({"title":)" + std::string(200, '[') + std::string(200, ']') + "}";
    struct Case {
        // A std::string, because the long inputs are built at run time.
        std::string json;
        std::string error;
    } cases[] = {
        {deep, "Data/H.json: nested deeper than 128 levels"},
        {wide, "Data/H.json: slots: more than 65536 elements"},
        {deepRecord, "Data/H.json: nested deeper than 128 levels"},
        {"\xff\xfe{}",
         "Data/H.json: line 1, column 1: syntax error while parsing value - invalid literal; last read: '?'"},
        {R"({"slots":[{"index":1e400}]})", "Data/H.json: number overflow parsing '1e400'"},
        {"",
         "Data/H.json: line 1, column 1: syntax error while parsing value - unexpected end of input; expected '[', "
         "'{', or a literal"},
    };
    for (const Case& c : cases) {
        Resources::ClearCache(*world);
        Write("Data/H.json", c.json);
        std::string err;
        EXPECT_FALSE(Resources::LoadAsset<StoryInfo>(*world, "Data/H", &err));
        // 1e400 is too large even for a double and is refused while the number is parsed, so the
        // message names no field, unlike 1e39 in the test before.
        EXPECT_EQ(err, c.error);
    }
}

// A loaded resource is shared while in use and let go with its last user, so a closed
// screen's pictures leave memory; the next user loads it afresh.
TEST_F(AssetsFixture, LoadedResourcesLiveAsLongAsTheirUsers) {
    Write("Art/a.png", "png");
    // A weak pointer can watch the picture without keeping it alive.
    std::weak_ptr<Picture> gone;
    {
        auto a = Resources::Load<Picture>(*world, "Art/a");
        ASSERT_TRUE(a);
        // Shared because a still holds it; the loader does not run a second time.
        EXPECT_EQ(Resources::Load<Picture>(*world, "Art/a"), a);
        gone = a;
    }
    EXPECT_TRUE(gone.expired());
    EXPECT_TRUE(Resources::Load<Picture>(*world, "Art/a"));
    // One load inside the block and one after it. Had the cache kept the picture alive, this would
    // be 1.
    EXPECT_EQ(pictureLoads, 2);
}

TEST_F(AssetsFixture, LoadersAreCachedAndTheirErrorsReported) {
    Write("Art/a.png", "png");
    auto a = Resources::Load<Picture>(*world, "Art/a");
    ASSERT_TRUE(a);
    EXPECT_EQ(Resources::Load<Picture>(*world, "Art/a"), a);
    // Two calls, one run of the loader.
    EXPECT_EQ(pictureLoads, 1);

    std::string err;
    EXPECT_FALSE(Resources::Load<Picture>(*world, "Art/b", &err));
    EXPECT_EQ(err, R"(no picture "Art/b" (Art/b.png not found))");
    // No loader has this name and no record type does either, so there is nothing to fall back on.
    EXPECT_FALSE(Resources::LoadResource(*world, "Voice", "Sounds/x", &err));
    EXPECT_EQ(err, R"(no loader for resource kind "Voice")");

    Resources::RegisterLoader(*world, "Broken", [](const std::string&, std::string&) -> std::shared_ptr<void> {
        // The exception must stop inside Resources, which turns its text into the error message.
        throw std::runtime_error("decoder exploded");
    });
    EXPECT_FALSE(Resources::LoadResource(*world, "Broken", "Art/a", &err));
    EXPECT_EQ(err, R"(Broken loader failed on "Art/a": decoder exploded)");
    // Returns nothing and gives no reason, so Resources has to supply a message of its own.
    Resources::RegisterLoader(*world, "Quiet",
                              [](const std::string&, std::string&) { return std::shared_ptr<void>(); });
    EXPECT_FALSE(Resources::LoadResource(*world, "Quiet", "Art/a", &err));
    EXPECT_EQ(err, R"(no Quiet "Art/a")");

    // A failure is not remembered: the file may turn up later.
    Write("Art/b.png", "png");
    // The same path failed above; with the file now in place it loads without the cache being
    // cleared.
    EXPECT_TRUE(Resources::Load<Picture>(*world, "Art/b"));
}

// A plain TEST, since the fixture would create the Resources that must be absent here.
TEST(AssetsNoInstance, CallsWithoutResourcesFailAndSaySo) {
    Log::SetEcho(false);
    World world;
    std::string err;
    EXPECT_FALSE(Resources::LoadTemplate(world, "Views/X", &err));
    EXPECT_EQ(err, "no Resources for this world");
    // Registering fails too, as there is nothing to hold the loader.
    EXPECT_FALSE(Resources::RegisterLoader(world, "Picture", [](const std::string&, std::string&) { return nullptr; }));
    Log::SetEcho(true);
}

}  // namespace
}  // namespace assets_test
