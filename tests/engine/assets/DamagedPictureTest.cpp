// A picture that will not load costs only its own field: the object around it still loads,
// with the loader's one error naming the picture and a warning naming the field. Other
// resources still fail the load.
#include "AssetsFixture.h"

namespace assets_test {
// A type apart from Picture, because the resource kind hangs on the type and this one must load as
// "Sprite".
struct Pic {
    std::string path;
};
}  // namespace assets_test

namespace pd {
// Has to come before Figure and its registration use the type, which is why the namespace is
// closed and opened again around it.
template <> struct ResourceTraits<assets_test::Pic> { static constexpr const char* kKind = "Sprite"; };
}  // namespace pd

namespace assets_test {
namespace {

// One field of each kind: a sprite that fails is skipped, a cover that fails takes the whole load
// with it.
class Figure : public pd::Component {
    PD_COMPONENT(Figure)
public:
    std::shared_ptr<Pic> sprite;
    std::shared_ptr<Picture> cover;
};

class DamagedPictureTest : public AssetsFixture {
protected:
    void SetUp() override {
        AssetsFixture::SetUp();
        // The type registry outlives a test while SetUp runs before each one, so Figure is
        // registered only if it is not there yet.
        if (!pd::TypeRegistry::Get().Find("Figure"))
            pd::TypeBuilder<Figure>("Figure").Field("sprite", &Figure::sprite).Field("cover", &Figure::cover);
        // Loaders belong to a world, and each test has a new one, so this is done every time.
        pd::Resources::RegisterLoader(*world, "Sprite",
                                      [this](const std::string& path, std::string& error) -> std::shared_ptr<void> {
                                          auto file = pd::Resources::FindFile(*world, path, {".png"});
                                          // As the renderer does: the loader names the file in its own error line.
                                          if (!file) {
                                              // The failure is both logged here and handed back in
                                              // error. The test expects one logged error in all,
                                              // so the text handed back must not be logged as a
                                              // second one.
                                              pd::Log::Error(path + ".png: cannot open");
                                              error = "cannot load Sprite \"" + path + "\"";
                                              return nullptr;
                                          }
                                          // The size alone decides: "bad" has 3 bytes and is
                                          // refused, "a whole picture" has 15 and passes.
                                          if (std::filesystem::file_size(*file) < 8) {
                                              pd::Log::Error(file->string() + ": not a PNG file");
                                              error = "cannot load Sprite \"" + path + "\"";
                                              return nullptr;
                                          }
                                          return std::make_shared<Pic>(Pic{path});
                                      });
    }
};

TEST_F(DamagedPictureTest, ABrokenOrMissingPictureIsSkippedWithOneErrorAndTheRestLoads) {
    Write("Art/doll/body.png", "a whole picture");
    Write("Art/doll/cover.png", "png");
    Write("Art/doll/hair.png", "bad");
    struct Case {
        const char* sprite;
        const char* says;
    };
    // The first file exists but is too short, the second was never written, so both ways of
    // failing in the loader are covered.
    const Case cases[] = {{"Art/doll/hair", "hair.png: not a PNG file"}, {"Art/doll/shoes", "shoes.png: cannot open"}};
    std::vector<std::string> warnings;
    // The fixture's own sink keeps errors only. This one refers to the local list, so it must be
    // removed before the test returns.
    const int warn = pd::Log::AddSink([&](pd::LogLevel l, const std::string& m) {
        if (l == pd::LogLevel::Warning) warnings.push_back(m);
    });
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sprite);
        errors.clear();
        warnings.clear();
        // A new file name for each case, d0 then d1, so no template loaded earlier can stand in
        // for it.
        const std::string name = "Dolls/d" + std::to_string(n++);
        Write(name + ".json", std::string(R"({"name":"Doll","children":[
            {"name":"Body","components":[{"type":"Figure","sprite":"Art/doll/body"}]},
            {"name":"Hair","components":[{"type":"Figure","sprite":")") +
                                  c.sprite + R"("}]}]})");
        pd::GameObject* doll = pd::Resources::LoadTemplate(*world, name);
        ASSERT_TRUE(doll);
        // The sibling with a good picture keeps it.
        ASSERT_TRUE(doll->transform()->Find("Body")->gameObject()->GetComponent<Figure>()->sprite);
        pd::GameObject* hair = doll->transform()->Find("Hair")->gameObject();
        // The component itself is there; only its sprite is left empty.
        ASSERT_TRUE(hair->GetComponent<Figure>());
        EXPECT_FALSE(hair->GetComponent<Figure>()->sprite);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(c.says), std::string::npos) << errors[0];
        ASSERT_EQ(warnings.size(), 1u);
        // Indices count from 0: Hair is the second child, so its first component is
        // children[1].components[0].
        EXPECT_NE(warnings[0].find(name + ".json: children[1].components[0].sprite"), std::string::npos) << warnings[0];
    }
    pd::Log::RemoveSink(warn);
    // Not a picture: the load fails as before.
    Write("Dolls/e.json", R"({"name":"Doll","components":[{"type":"Figure","cover":"Art/doll/none"}]})");
    // The cover goes through the Picture loader, and its failure leaves no template at all.
    EXPECT_FALSE(pd::Resources::LoadTemplate(*world, "Dolls/e"));
}

}  // namespace
}  // namespace assets_test
