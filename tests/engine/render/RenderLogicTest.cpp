// Drawing logic that needs no GPU: ordering and batching of draw lists, materials,
// resources and their errors, camera maths, screen size. Runs on the null backend.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "RenderTestUtil.h"
#include "engine/render/Material.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/Shader.h"
#include "engine/render/SortingLayers.h"

using namespace pd;
using pdtest::LogCapture;
using pdtest::SceneFixture;

namespace {

// Submits the same unit quad each time, with corners running lower left, upper left, upper right,
// lower right and UVs in step. As geometry and colour never vary, tests can put a change in order
// or batch count down to the texture, material, sort key or clip alone.
void Square(DrawList& list, TextureId tex, const Material* m, SortKey key) {
    const Vec3 c[4] = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
    const Vec2 uv[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    list.SubmitQuad(tex, m, c, uv, Color::White(), key);
}

}  // namespace

TEST(DrawListTest, SortsByLayerThenOrderThenFartherFirstThenSubmission) {
    DrawList list;
    // Submitted out of order; the expected draw position is the comment.
    Square(list, 1, nullptr, {1, 0, 5});    // 4: higher layer beats everything
    Square(list, 1, nullptr, {0, 2, 50});   // 3: higher order beats distance
    Square(list, 1, nullptr, {0, 0, 1});    // 2: nearer draws later
    Square(list, 1, nullptr, {0, 0, 9});    // 0: farthest
    Square(list, 1, nullptr, {0, 0, 1});    // 2b: equal keys keep submission order
    Square(list, 1, nullptr, {0, 0, 8});    // 1
    Square(list, 1, nullptr, {-1, 99, 0});  // first of all: lower layer rank
    list.Build(nullptr);
    // The numbers are submission indices listed in drawing order. Quad 6 is in layer -1, so its
    // order of 99 does not matter. Quads 3, 5, 2 and 4 share layer 0 and order 0 and go by
    // distance 9, 8, 1, 1. Quad 1 follows with order 2 and quad 0 with layer 1.
    std::vector<std::uint32_t> expected = {6, 3, 5, 2, 4, 1, 0};
    EXPECT_EQ(list.DrawOrder(), expected);
}

// Only neighbours in the sorted order can share a batch. Each case therefore picks sort keys that
// decide who ends up next to whom, and counts the runs left after Build.
TEST(DrawListTest, BatchesRunsOfSameTextureMaterialAndClip) {
    auto backend = CreateNullBackend();
    Material a(nullptr), b(nullptr);
    struct Case {
        const char* name;
        std::function<void(DrawList&)> fill;
        std::size_t batches;
    };
    std::vector<Case> cases = {
        {"one texture",
         [&](DrawList& l) {
             // The rising order value keeps all 50 keys distinct, which shows that a differing key
             // alone does not split a batch.
             for (int i = 0; i < 50; ++i) Square(l, 1, &a, {0, i, 0});
         },
         1},
        {"two textures interleaved by order",
         [&](DrawList& l) {
             // After sorting by order the textures run 1, 2, 1, 2, 1, 2. No two neighbours match,
             // and merging across the gap would change what is drawn on top, so six batches
             // remain.
             for (int i = 0; i < 6; ++i) Square(l, static_cast<TextureId>(1 + i % 2), &a, {0, i, 0});
         },
         6},
        {"two textures in separate layers",
         [&](DrawList& l) {
             // Submission alternates as above, but i % 2 is now the layer. Sorting gathers the
             // three quads of texture 1 in layer 0 and the three of texture 2 in layer 1, giving
             // two runs.
             for (int i = 0; i < 6; ++i) Square(l, static_cast<TextureId>(1 + i % 2), &a, {i % 2, 0, 0});
         },
         2},
        {"material splits",
         [&](DrawList& l) {
             // Empty keys are equal, so these quads stay in submission order and only the material
             // differs.
             Square(l, 1, &a, {});
             Square(l, 1, &b, {});
         },
         2},
        {"null material is the default one",
         [&](DrawList& l) {
             // The null is resolved to the material given to Build, here &a, before batches are
             // compared. Comparing the raw pointers would give two batches.
             Square(l, 1, nullptr, {});
             Square(l, 1, &a, {});
         },
         1},
        {"clip splits",
         [&](DrawList& l) {
             // The clip in force at submission belongs to the quad. The sequence is unclipped,
             // clipped, clipped, unclipped, which makes three runs: the first and last quads have
             // equal state but are not adjacent.
             Square(l, 1, &a, {});
             l.SetClip({0, 0, 10, 10});
             Square(l, 1, &a, {});
             Square(l, 1, &a, {});
             l.ClearClip();
             Square(l, 1, &a, {});
         },
         3},
    };
    for (auto& c : cases) {
        DrawList list;
        c.fill(list);
        list.Build(&a);  // &a doubles as the default material
        EXPECT_EQ(list.Batches().size(), c.batches) << c.name;
    }
}

TEST(DrawListTest, ABackdropEndsAtItsLastQuadInDrawOrderAndNoBatchCrossesIt) {
    struct Case {
        const char* what;
        std::function<void(DrawList&)> fill;
        int backdrop;  // batches in it, -1 without an end
        std::size_t batches;
    };
    const std::vector<Case> cases = {
        {"no end", [](DrawList& l) { Square(l, 1, nullptr, {}); }, -1, 1},
        {"an end cuts a run of one texture",
         [](DrawList& l) {
             Square(l, 1, nullptr, {});
             Square(l, 1, nullptr, {});
             l.MarkBackdropEnd();
             Square(l, 1, nullptr, {});
         },
         1, 2},
        {"an end before any quad",
         [](DrawList& l) {
             l.MarkBackdropEnd();
             Square(l, 1, nullptr, {});
         },
         0, 1},
        {"a quad submitted later but sorted below lies inside",
         [](DrawList& l) {
             Square(l, 2, nullptr, {0, 5, 0});
             l.MarkBackdropEnd();
             Square(l, 3, nullptr, {0, 1, 0});  // draws first
             Square(l, 4, nullptr, {0, 9, 0});
         },
         2, 3},
        {"the first end counts",
         [](DrawList& l) {
             Square(l, 1, nullptr, {});
             l.MarkBackdropEnd();
             Square(l, 2, nullptr, {});
             if (!l.HasBackdropEnd()) l.MarkBackdropEnd();
         },
         1, 2},
    };
    for (const Case& c : cases) {
        DrawList list;
        c.fill(list);
        list.Build(nullptr);
        EXPECT_EQ(list.BackdropBatches(), c.backdrop) << c.what;
        EXPECT_EQ(list.Batches().size(), c.batches) << c.what;
        list.Clear();
        EXPECT_FALSE(list.HasBackdropEnd()) << c.what;
    }
}

TEST(DrawListTest, MaterialMainTexOverridesQuadTexture) {
    auto backend = CreateNullBackend();
    auto tex = std::make_shared<Texture>(backend, backend->CreateTexture(2, 2, nullptr), 2, 2, "t");
    Material m(nullptr);
    m.SetTexture("_MainTex", tex);
    DrawList list;
    // Id 77 is just a marker passed with the quad. The batch must report the id of the material's
    // _MainTex instead, so batching has to look at the material before it compares textures.
    Square(list, 77, &m, {});
    list.Build(nullptr);
    ASSERT_EQ(list.Batches().size(), 1u);
    EXPECT_EQ(list.Batches()[0].texture, tex->Id());
}

// A rank is the position in the name list, and -1 means the name is unknown. Adding a known name
// returns its present rank instead of making a second entry.
TEST(SortingLayersTest, DefaultFirstThenRegisteredInOrder) {
    SortingLayers s;
    EXPECT_EQ(s.Rank("Default"), 0);
    EXPECT_EQ(s.Add("Background"), 1);
    EXPECT_EQ(s.Add("Front"), 2);
    EXPECT_EQ(s.Add("Background"), 1);  // already there: keeps its place
    EXPECT_EQ(s.Rank("Nope"), -1);
    // Front is not in the new order, yet it is kept and moves behind the listed names, so a
    // partial order never drops a layer.
    s.SetOrder({"Background", "Default"});
    EXPECT_EQ(s.Names(), (std::vector<std::string>{"Background", "Default", "Front"}));
    // UI was not registered before and is added by being listed. Default is left out of this list
    // and goes to the front, while the other unlisted names follow UI in their earlier relative
    // order.
    s.SetOrder({"UI"});
    EXPECT_EQ(s.Names(), (std::vector<std::string>{"Default", "UI", "Background", "Front"}));
}

TEST(ShaderTest, ParsesDefaultAnnotations) {
    auto d = Shader::ParseDefaults(
        "uniform float _Opacity;  // = 1.0\n"
        "uniform vec4 _Color; // = 0.5, 0.25, 1, 1\n"
        "uniform float _NoDefault; // just a note\n"
        "uniform int _IsGetNewImage; //= 0\n"
        "uniform lowp float _Prec;  // = -2.5\n");
    // Five uniforms give four entries, because a comment without "=" sets no default. The later
    // entries move up, so _IsGetNewImage is at index 2 and not 3.
    ASSERT_EQ(d.size(), 4u);
    EXPECT_EQ(d[0].name, "_Opacity");
    EXPECT_FLOAT_EQ(d[0].values[0], 1.0f);
    // count tells how many of the values are in use: four for a vec4.
    EXPECT_EQ(d[1].count, 4);
    EXPECT_FLOAT_EQ(d[1].values[1], 0.25f);
    EXPECT_EQ(d[2].name, "_IsGetNewImage");
    // A precision word between "uniform" and the type must not be taken for the type or the name.
    EXPECT_EQ(d[3].name, "_Prec");
    EXPECT_FLOAT_EQ(d[3].values[0], -2.5f);
}

// Googletest builds a new fixture object and calls SetUp for each test, so changes to the world,
// renderer or resource folder members do not carry over through the fixture.
struct NullScene : SceneFixture {
    void SetUp() override { StartNull(); }
};

TEST_F(NullScene, MaterialReadsShaderDefaultsUntilSet) {
    auto m = renderer->CreateMaterial("S_Opacity");
    EXPECT_EQ(m->GetShader()->Name(), "S_Opacity");
    EXPECT_TRUE(m->HasProperty("_Opacity"));
    // Nothing has been set on the material yet, so this value comes from the shader's annotated
    // default. SetFloat below then takes precedence over it.
    EXPECT_FLOAT_EQ(m->GetFloat("_Opacity"), 1.0f);
    m->SetFloat("_Opacity", 0.25f);
    EXPECT_FLOAT_EQ(m->GetFloat("_Opacity"), 0.25f);
    // Ints and floats read across, as shaders may declare either.
    m->SetInt("_IsGetNewImage", 1);
    EXPECT_FLOAT_EQ(m->GetFloat("_IsGetNewImage"), 1.0f);
    // Hostile values read back without undefined behaviour.
    m->SetFloat("_Wild", std::nanf(""));
    // Converting NaN or an out-of-range float to int with a plain cast is undefined in C++. GetInt
    // has to test first: NaN becomes 0 and 1e30 is clamped to the largest int.
    EXPECT_EQ(m->GetInt("_Wild"), 0);
    m->SetFloat("_Wild", 1e30f);
    EXPECT_EQ(m->GetInt("_Wild"), 2147483647);
    // Channels are clamped to 0..1, with NaN as 0, then scaled to bytes. Green 2 becomes FF, blue
    // -1 becomes 00, and alpha 0.5 * 255 = 127.5 rounds to 128, or 80 in hex. Alpha sits in the
    // top byte.
    EXPECT_EQ(PackColor({std::nanf(""), 2, -1, 0.5f}), 0x80'00'FF'00u);
    EXPECT_FALSE(m->HasProperty("_Nothing"));
    // Reading an unknown property is not an error. It yields zero, or white for a colour, so
    // HasProperty is the way to tell an absent value from a real zero.
    EXPECT_FLOAT_EQ(m->GetFloat("_Nothing"), 0.0f);
    EXPECT_EQ(m->GetColor("_Nothing"), Color::White());
}

TEST_F(NullScene, RendererMaterialInstanceLeavesSharedAlone) {
    auto shared = renderer->CreateMaterial("S_Opacity");
    res.WriteSolid("Art/a", 4, 4, 255, 0, 0);
    auto* one = MakeSprite("Art/a", {});
    auto* two = MakeSprite("Art/a", {});
    one->SetSharedMaterial(shared);
    two->SetSharedMaterial(shared);
    // GetMaterial gives this renderer its own copy on first use, whereas sharedMaterial leaves it
    // on the common one. Edits through mine must therefore not show up in shared or in two.
    Material* mine = one->GetMaterial();
    EXPECT_EQ(one->GetMaterial(), mine);  // the instance is made once
    mine->SetFloat("_Opacity", 0.0f);
    EXPECT_FLOAT_EQ(shared->GetFloat("_Opacity"), 1.0f);
    EXPECT_EQ(two->sharedMaterial(), shared);
    // The separation holds the other way too: a later edit of the shared material reaches two,
    // which still refers to it, but not the instance made earlier.
    shared->SetFloat("_Opacity", 0.5f);
    EXPECT_FLOAT_EQ(two->sharedMaterial()->GetFloat("_Opacity"), 0.5f);
    EXPECT_FLOAT_EQ(mine->GetFloat("_Opacity"), 0.0f);
}

TEST_F(NullScene, MissingShaderFallsBackToDefaultAndSaysWhich) {
    LogCapture log;
    auto s = renderer->FindShader("S_DoesNotExist");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Name(), kDefaultShaderName);
    // The caller gets a usable shader and no error, so the log is what reveals the file that was
    // looked for.
    EXPECT_TRUE(log.Mentions("Shaders/S_DoesNotExist.frag"));
}

TEST_F(NullScene, ResourcePathsStayInsideTheResourcesFolder) {
    LogCapture log;
    res.WriteSolid("Art/ok", 2, 2, 1, 2, 3);
    // "Art//ok" and "Art/./ok" would reach the picture written above if handed to the file system.
    // They still have to fail, which shows that the path text itself is checked and not just
    // whether a file exists.
    for (const char* bad : {"../escape", "/etc/passwd", "Art/../../x", "Art//ok", "Art/./ok", ""}) {
        EXPECT_EQ(renderer->LoadSprite(bad), nullptr) << bad;
        EXPECT_EQ(renderer->LoadMaterial(bad), nullptr) << bad;
    }
    EXPECT_NE(renderer->LoadSprite("Art/ok"), nullptr);
    EXPECT_TRUE(log.Mentions("must not contain"));
}

TEST_F(NullScene, BrokenPicturesGiveNullAndNameTheFile) {
    LogCapture log;
    res.WriteText("Art/garbage.png", "this is not a png");
    // The length of 16 is needed because the literal contains zero bytes; without it the string
    // would end after the 8-byte signature. What is written is a valid PNG signature and the start
    // of a header chunk that announces 13 bytes, none of which follow.
    res.WriteText("Art/truncated.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
    EXPECT_EQ(renderer->LoadSprite("Art/garbage"), nullptr);
    EXPECT_EQ(renderer->LoadSprite("Art/truncated"), nullptr);
    EXPECT_EQ(renderer->LoadSprite("Art/missing"), nullptr);
    EXPECT_TRUE(log.Mentions("garbage.png"));
    EXPECT_TRUE(log.Mentions("truncated.png"));
    EXPECT_TRUE(log.Mentions("missing.png"));
}

TEST_F(NullScene, SpriteSidecarSetsPixelsPerUnitAndPivot) {
    LogCapture log;
    res.WriteSolid("Art/plain", 64, 32, 9, 9, 9);
    res.WriteSolid("Art/custom", 64, 32, 9, 9, 9);
    res.WriteText("Art/custom.sprite.json", R"({"ppu":64,"pivot":[0,1]})");
    res.WriteSolid("Art/bad", 64, 32, 9, 9, 9);
    // Both fields have the wrong shape: text for a number, and one pivot coordinate where two are
    // needed. Each is reported under its own name, and the picture still loads.
    res.WriteText("Art/bad.sprite.json", R"({"ppu":"lots","pivot":[0.5]})");

    auto plain = renderer->LoadSprite("Art/plain");
    ASSERT_NE(plain, nullptr);
    // At the default 32 pixels per unit, 64 x 32 pixels make 2 x 1 units. The default pivot is the
    // centre, so the lower bound is minus half the size.
    EXPECT_EQ(plain->Size(), (Vec2{2, 1}));
    EXPECT_EQ(plain->BoundsMin(), (Vec2{-1, -0.5f}));

    auto custom = renderer->LoadSprite("Art/custom");
    ASSERT_NE(custom, nullptr);
    EXPECT_EQ(custom->Size(), (Vec2{1, 0.5f}));
    // Pivot (0, 1) is the upper left corner. With a size of 1 x 0.5 units the sprite spans x from
    // 0 to 1 and y from -0.5 to 0.
    EXPECT_EQ(custom->BoundsMin(), (Vec2{0, -0.5f}));
    EXPECT_EQ(custom->BoundsMax(), (Vec2{1, 0}));

    auto bad = renderer->LoadSprite("Art/bad");  // falls back to the defaults
    ASSERT_NE(bad, nullptr);
    EXPECT_FLOAT_EQ(bad->PixelsPerUnit(), 32.0f);
    EXPECT_TRUE(log.Mentions("bad.sprite.json: field \"ppu\""));
    EXPECT_TRUE(log.Mentions("bad.sprite.json: field \"pivot\""));

    EXPECT_EQ(renderer->LoadSprite("Art/plain"), plain);  // cached while held
    EXPECT_EQ(plain->GetTexture(), renderer->LoadTexture("Art/plain"));
}

TEST_F(NullScene, MaterialFileLoadsSharedAndReportsBadFields) {
    LogCapture log;
    res.WriteSolid("Art/skin", 4, 4, 1, 1, 1);
    // Good and bad entries are mixed on purpose. "_Frac" is not a whole number and "_Bad" is not a
    // hex colour; each is logged, and the remaining entries must still load.
    res.WriteText("Materials/Hand.json",
                  R"({"shader":"S_Opacity","floats":{"_Opacity":0.5,"_Huge":1e300},"ints":{"_Mode":2,"_Frac":1.5},
                      "colors":{"_Tint":"#FF000080","_Bad":"red"},"vectors":{"_V":[1,2]},
                      "textures":{"_MainTex":"Art/skin"}})");
    res.WriteText("Materials/NoShader.json", R"({"floats":{}})");
    res.WriteText("Materials/NotJson.json", "{");

    auto m = renderer->LoadMaterial("Materials/Hand");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->GetShader()->Name(), "S_Opacity");
    EXPECT_FLOAT_EQ(m->GetFloat("_Opacity"), 0.5f);
    EXPECT_EQ(m->GetInt("_Mode"), 2);
    // The last two hex digits are alpha: 80 is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(m->GetColor("_Tint").a, 128 / 255.0f, 1e-6);
    // Two components are given, and the missing ones are filled with zero.
    EXPECT_EQ(m->GetVector("_V"), (Vec4{1, 2, 0, 0}));
    ASSERT_NE(m->MainTexture(), nullptr);
    EXPECT_EQ(m->MainTexture()->Name(), "Art/skin");
    EXPECT_TRUE(log.Mentions("Hand.json: field \"_Bad\""));
    EXPECT_TRUE(log.Mentions("Hand.json: field \"_Frac\""));
    // 1e300 does not fit in a float, whose largest finite value is about 3.4e38. The check asks
    // only for a huge result, so either a clamped value or infinity passes.
    EXPECT_GT(m->GetFloat("_Huge"), 1e37f);
    EXPECT_EQ(renderer->LoadMaterial("Materials/Hand"), m);  // one shared object per path

    // A shader is required. Unlike a bad property, its absence makes the whole load fail with
    // null.
    EXPECT_EQ(renderer->LoadMaterial("Materials/NoShader"), nullptr);
    EXPECT_TRUE(log.Mentions("NoShader.json: field \"shader\""));
    EXPECT_EQ(renderer->LoadMaterial("Materials/NotJson"), nullptr);
    EXPECT_TRUE(log.Mentions("NotJson.json: not a JSON object"));
}

TEST_F(NullScene, RenderTextureAssetIsSharedAndValidated) {
    LogCapture log;
    res.WriteText("Textures/Photo.json", R"({"width":1060,"height":2048,"depth":24})");
    res.WriteText("Textures/Bad.json", R"({"width":"wide","height":10})");
    auto rt = renderer->LoadRenderTexture("Textures/Photo");
    ASSERT_NE(rt, nullptr);
    EXPECT_EQ(rt->Width(), 1060);
    EXPECT_EQ(rt->DepthBits(), 24);
    EXPECT_EQ(renderer->LoadRenderTexture("Textures/Photo"), rt);
    // There is no default size to fall back on, so an unusable width rejects the whole asset,
    // unlike a bad field in a sprite sidecar.
    EXPECT_EQ(renderer->LoadRenderTexture("Textures/Bad"), nullptr);
    EXPECT_TRUE(log.Mentions("Bad.json: field \"width\""));
    EXPECT_EQ(renderer->CreateRenderTexture(0, 10, 16), nullptr);
    EXPECT_EQ(renderer->CreateRenderTexture(100000, 10, 16), nullptr);
}

TEST_F(NullScene, ResourcesByKindForTheTemplateLoader) {
    res.WriteSolid("Art/x", 2, 2, 0, 0, 0);
    std::string err;
    EXPECT_NE(renderer->LoadResource("Sprite", "Art/x", &err), nullptr);
    // The same path serves two kinds: the kind string, not the file, decides which sort of object
    // comes back.
    EXPECT_NE(renderer->LoadResource("Texture", "Art/x", &err), nullptr);
    EXPECT_NE(renderer->LoadResource("Shader", "S_GrayScale", &err), nullptr);
    EXPECT_EQ(renderer->LoadResource("Sound", "Art/x", &err), nullptr);
    EXPECT_NE(err.find("Sound"), std::string::npos);
}

TEST_F(NullScene, CameraMapsBetweenWorldScreenAndViewport) {
    // The story camera: z = -65 looking down +z, 50 degrees, a 9:16 screen.
    renderer->SetScreenSize(1080, 1920);
    auto* go = world->CreateGameObject("Main");
    go->transform()->SetPosition({0, 0, -65});
    auto* cam = go->AddComponent<Camera>();
    EXPECT_FLOAT_EQ(cam->fieldOfView(), 50.0f);
    EXPECT_FLOAT_EQ(cam->aspect(), 0.5625f);

    // The visible height at z = 0 is 2 * 65 * tan(25 deg) ~ 60.6 units.
    Vec3 top = cam->ViewportToWorldPoint({0.5f, 1, 65});
    // Viewport y = 1 is the upper edge, and z is the distance from the camera, not a world
    // coordinate. Half the visible height at 65 units is 65 * 0.4663 = 30.31.
    EXPECT_NEAR(top.y, 30.31f, 0.01f);
    Vec3 s = cam->WorldToScreenPoint({0, 0, 0});
    // The world origin lies on the view axis, so it lands in the middle of 1080 x 1920. The
    // returned z is again the distance, 65.
    EXPECT_NEAR(s.x, 540, 0.01f);
    EXPECT_NEAR(s.y, 960, 0.01f);
    EXPECT_NEAR(s.z, 65, 1e-3f);
    // Top-left origin: a point above the centre has a smaller y.
    EXPECT_LT(cam->WorldToScreenPoint({0, 10, 0}).y, 960);
    // The round trip works because the screen point carries its depth in z. The points differ in
    // depth so that a fixed distance could not pass.
    for (Vec3 p : {Vec3{3, -7, 0}, Vec3{-12, 20, 5}, Vec3{0.5f, 0.5f, -30}}) {
        Vec3 back = cam->ScreenToWorldPoint(cam->WorldToScreenPoint(p));
        EXPECT_NEAR(back.x, p.x, 1e-3f);
        EXPECT_NEAR(back.y, p.y, 1e-3f);
        EXPECT_NEAR(back.z, p.z, 1e-3f);
    }
    // A depth of -65 lies behind the camera: the point mirrors through it.
    Vec3 behind = cam->ViewportToWorldPoint({0, -1, -65});
    float halfH = 65 * std::tan(25 * kDeg2Rad);
    // Viewport (0, -1) is one half-width left of the axis and three half-heights below it. The
    // negative depth flips both signs, giving +halfW and +3 * halfH, and z is -65 - 65 = -130.
    EXPECT_NEAR(behind.x, halfH * 0.5625f, 1e-3f);
    EXPECT_NEAR(behind.y, 3 * halfH, 1e-3f);
    EXPECT_NEAR(behind.z, -130, 1e-3f);

    Ray r = cam->ScreenPointToRay({540, 960});
    EXPECT_NEAR(r.direction.z, 1, 1e-5f);
    // Rays start on the near plane rather than at the camera's position.
    EXPECT_NEAR(r.origin.z, -65 + cam->nearClipPlane(), 1e-4f);
    Ray corner = cam->ScreenPointToRay({0, 0});
    // Solves origin.z + t * direction.z = 0 for t, which gives the hit on the plane z = 0. Pixel
    // (0, 0) is the upper left corner, so the hit has negative x and positive y.
    Vec3 hit = corner.GetPoint((0 - corner.origin.z) / corner.direction.z);
    EXPECT_NEAR(hit.y, halfH, 1e-3f);
    EXPECT_NEAR(hit.x, -halfH * 0.5625f, 1e-3f);
}

TEST_F(NullScene, ACameraRectLaysTheViewOutInPartOfTheScreenAndTouchesFollowIt) {
    // The bottom 200 pixels of a 1080 x 1920 screen are left to a banner.
    renderer->SetScreenSize(1080, 1920);
    auto* go = world->CreateGameObject("Main");
    go->transform()->SetPosition({0, 0, -65});
    auto* cam = go->AddComponent<Camera>();
    cam->SetRect({0, 200.0f / 1920, 1, 1720.0f / 1920});
    EXPECT_NEAR(cam->aspect(), 1080.0f / 1720, 1e-5f);

    // The view's centre and top edge land in the middle and at the top of the part above.
    const float halfH = 65 * std::tan(25 * kDeg2Rad);
    EXPECT_NEAR(cam->WorldToScreenPoint({0, 0, 0}).y, 860, 0.01f);
    EXPECT_NEAR(cam->WorldToScreenPoint({0, halfH, 0}).y, 0, 0.01f);
    EXPECT_NEAR(cam->WorldToScreenPoint({0, -halfH, 0}).y, 1720, 0.01f);
    // What the renderer draws agrees with the screen maths, under the banner too.
    RenderView view = cam->MakeView(1080, 1920);
    for (Vec3 p : {Vec3{4, 9, 0}, Vec3{-10, -halfH - 3, 0}, Vec3{2, -5, 12}}) {
        Vec4 clip = view.viewProjection * Vec4(p, 1);
        Vec3 s = cam->WorldToScreenPoint(p);
        EXPECT_NEAR((clip.x / clip.w + 1) * 0.5f * 1080, s.x, 0.05f);
        EXPECT_NEAR((1 - (clip.y / clip.w + 1) * 0.5f) * 1920, s.y, 0.05f);
        Vec3 back = cam->ScreenToWorldPoint(s);
        EXPECT_NEAR(back.x, p.x, 1e-3f);
        EXPECT_NEAR(back.y, p.y, 1e-3f);
    }
    // A tap at a pixel finds what is drawn there.
    Ray r = cam->ScreenPointToRay({540, 860});
    EXPECT_NEAR(r.direction.z, 1, 1e-5f);
    Ray top = cam->ScreenPointToRay({0, 0});
    Vec3 hit = top.GetPoint((0 - top.origin.z) / top.direction.z);
    EXPECT_NEAR(hit.y, halfH, 1e-3f);
    EXPECT_NEAR(hit.x, -halfH * 1080 / 1720, 1e-3f);
}

TEST_F(NullScene, MainCameraIsTheFirstTaggedOneInDrawOrder) {
    EXPECT_EQ(Camera::main(*world), nullptr);
    auto* a = MakeCamera("A");
    auto* b = MakeCamera("B");
    auto* c = MakeCamera("C");
    b->gameObject()->SetTag("MainCamera");
    c->gameObject()->SetTag("MainCamera");
    // Camera a comes first but has no tag. Between b and c, whose depths have not been changed,
    // the one created first wins.
    EXPECT_EQ(Camera::main(*world), b);
    // A lower depth draws earlier, so c moves ahead of b although it was created later.
    c->SetDepth(-1);
    EXPECT_EQ(Camera::main(*world), c);
    c->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(*world), b);
    // The list leaves out the inactive c but keeps the untagged a, as the tag matters only to
    // Camera::main.
    EXPECT_EQ(renderer->Cameras(), (std::vector<Camera*>{a, b}));
}

TEST_F(NullScene, OrthographicCameraFollowsItsTransformAndSize) {
    auto* cam = MakeCamera();
    cam->transform()->SetPosition({10, 20, -10});
    cam->SetOrthographicSize(8);
    // An orthographic size of 8 is half the visible height, so y runs from 12 to 28 around the
    // camera. World y = 28 is the upper edge, pixel row 0, and x = 10 is the centre of a 90-pixel
    // width.
    Vec3 s = cam->WorldToScreenPoint({10, 28, 0});
    EXPECT_NEAR(s.x, 45, 1e-3f);
    EXPECT_NEAR(s.y, 0, 1e-3f);
    Ray r = cam->ScreenPointToRay({0, 160});
    // Pixel (0, 160) is the lower left corner: x is 10 - 8 * 0.5625 = 5.5 and y is 20 - 8 = 12.
    // Rays run parallel to the view axis, so the pixel shifts the origin and not the direction.
    EXPECT_NEAR(r.origin.x, 10 - 8 * 0.5625f, 1e-3f);
    EXPECT_NEAR(r.origin.y, 12, 1e-3f);
    EXPECT_NEAR(r.direction.z, 1, 1e-6f);
}

TEST_F(NullScene, ScreenSizeChangeReachesListenersAndCameras) {
    auto* cam = MakeCamera();
    std::vector<std::pair<int, int>> seen;
    int id = renderer->AddScreenSizeListener([&](int w, int h) { seen.emplace_back(w, h); });
    renderer->SetScreenSize(200, 100);
    renderer->SetScreenSize(200, 100);  // no change, no call
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{200, 100}}));
    EXPECT_FLOAT_EQ(cam->aspect(), 2.0f);
    EXPECT_EQ(cam->pixelWidth(), 200);
    // The listener writes to a local vector by reference, so it must be removed while that vector
    // still exists. The resize below still takes effect, but seen no longer grows.
    renderer->RemoveScreenSizeListener(id);
    renderer->SetScreenSize(50, 50);
    EXPECT_EQ(seen.size(), 1u);
    std::vector<std::uint8_t> px;
    ASSERT_TRUE(renderer->ReadScreen(px));
    EXPECT_EQ(px.size(), 50u * 50u * 4u);
}

TEST_F(NullScene, FrameDrawsOnlyWhatEachCameraSees) {
    res.WriteSolid("Art/a", 4, 4, 1, 1, 1);
    auto* cam = MakeCamera();
    cam->SetCullingMask(1u << 0);
    MakeSprite("Art/a", {}, 0);
    MakeSprite("Art/a", {}, 0);
    auto* hidden = MakeSprite("Art/a", {}, 5);
    world->Frame(1 / 60.0f);
    EXPECT_EQ(renderer->Stats().quads, 2);
    // Both visible sprites use the same picture and material, so their quads merge into one batch.
    EXPECT_EQ(renderer->Stats().batches, 1);
    cam->SetCullingMask(0xFFFFFFFFu);
    // The mask now admits every layer, so from here on the sprite's own state decides whether it
    // is drawn: first an inactive object, then a disabled component.
    hidden->gameObject()->SetActive(false);
    world->Frame(1 / 60.0f);
    EXPECT_EQ(renderer->Stats().quads, 2);
    hidden->gameObject()->SetActive(true);
    hidden->SetEnabled(false);
    world->Frame(1 / 60.0f);
    EXPECT_EQ(renderer->Stats().quads, 2);
    hidden->SetEnabled(true);
    world->Frame(1 / 60.0f);
    EXPECT_EQ(renderer->Stats().quads, 3);
    world->Destroy(hidden->gameObject());
    world->Frame(1 / 60.0f);
    // The count is read after a second frame, so the check does not depend on whether the
    // destroyed object leaves before or after the first one is drawn.
    world->Frame(1 / 60.0f);
    EXPECT_EQ(renderer->Stats().quads, 2);
    cam->gameObject()->SetActive(false);
    world->Frame(1 / 60.0f);
    // Stats describe the latest frame only. With no active camera nothing is submitted and the
    // count drops to zero.
    EXPECT_EQ(renderer->Stats().quads, 0);
}

TEST_F(NullScene, UnknownSortingLayerDrawsAsDefaultAndWarnsOnce) {
    LogCapture log;
    res.WriteSolid("Art/a", 4, 4, 1, 1, 1);
    MakeCamera();
    auto* sr = MakeSprite("Art/a", {});
    sr->SetSortingLayerName("Nowhere");
    world->Frame(1 / 60.0f);
    world->Frame(1 / 60.0f);
    EXPECT_EQ(renderer->Stats().quads, 1);
    int warnings = 0;
    // Each comparison adds 0 or 1, so this counts the lines that quote the layer name. A warning
    // per frame would give 2 after the two frames above.
    for (auto& l : log.lines) warnings += l.find("\"Nowhere\"") != std::string::npos;
    EXPECT_EQ(warnings, 1);
}

TEST_F(NullScene, RendererAttachedLatePicksUpRunningComponents) {
    res.WriteSolid("Art/a", 4, 4, 1, 1, 1);
    MakeCamera();
    MakeSprite("Art/a", {});
    auto late = std::make_unique<Renderer>(90, 160, res.path());
    // The first renderer lets go of the world before the second one attaches. The camera and
    // sprite already exist by then, so Attach has to find them rather than wait for their
    // creation.
    renderer->Detach();
    late->Attach(*world);
    late->RenderFrame();
    EXPECT_EQ(late->Stats().quads, 1);
    late.reset();  // leaves the world; components keep working without a renderer
    world->Frame(1 / 60.0f);
}

TEST_F(NullScene, NullReadBackKeepsCaptureCodePathsWorking) {
    auto rt = renderer->CreateRenderTexture(32, 16, 16);
    ASSERT_NE(rt, nullptr);
    std::vector<std::uint8_t> px;
    ASSERT_TRUE(renderer->ReadPixels(*rt, px));
    EXPECT_EQ(px.size(), 32u * 16u * 4u);
    auto copy = renderer->CopyToTexture(*rt, "copy");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Width(), 32);
    std::string err;
    // The test does not create the "out" folder itself, so saving is expected to work when the
    // target folder is not there yet.
    EXPECT_TRUE(renderer->SavePng(*rt, res.path() / "out" / "photo.png", &err)) << err;
    EXPECT_TRUE(std::filesystem::exists(res.path() / "out" / "photo.png"));
}

// Owners tell a released target from a drawn one without a GPU too.
TEST_F(NullScene, TargetHoldsPixelsFromItsDrawUntilReleased) {
    auto rt = renderer->CreateRenderTexture(32, 16, 0);
    ASSERT_NE(rt, nullptr);
    EXPECT_FALSE(rt->HoldsPixels());
    auto* cam = MakeCamera();
    cam->SetTargetTexture(rt);
    cam->Render();
    EXPECT_TRUE(rt->HoldsPixels());
    // Release drops the pixels but leaves the object usable: reading fails until the next draw
    // fills it again. The camera keeps it as its target throughout.
    rt->Release();
    EXPECT_FALSE(rt->HoldsPixels());
    std::vector<std::uint8_t> px;
    EXPECT_FALSE(renderer->ReadPixels(*rt, px));
    renderer->RenderFrame();  // the camera runs: it draws into the target each frame
    EXPECT_TRUE(rt->HoldsPixels());
    EXPECT_TRUE(renderer->ReadPixels(*rt, px));
}

// The whole text must be two positive numbers joined by a single x or X. Zero, a sign, a missing
// side, trailing text and a size as large as 99999 are all refused.
TEST(ParseSizeTest, AcceptsWidthByHeightOnly) {
    struct Case {
        const char* text;
        bool ok;
        int w, h;
    } cases[] = {
        {"540x960", true, 540, 960}, {"1080X1920", true, 1080, 1920}, {"0x10", false, 0, 0},  {"10x", false, 0, 0},
        {"x10", false, 0, 0},        {"10x10x", false, 0, 0},         {"-5x10", false, 0, 0}, {"99999x10", false, 0, 0},
        {"abc", false, 0, 0}};
    for (auto& c : cases) {
        int w = 0, h = 0;
        EXPECT_EQ(ParseSize(c.text, &w, &h), c.ok) << c.text;
        // The outputs are checked only on success; on failure callers should not count on their
        // contents.
        if (c.ok) {
            EXPECT_EQ(w, c.w);
            EXPECT_EQ(h, c.h);
        }
    }
}

TEST(ContextTest, NoRenderModeUsesTheNullBackendAtTheHeadlessSize) {
    ContextOptions o;
    o.mode = RenderMode::None;
    std::string err;
    auto ctx = GraphicsContext::Create(o, &err);
    ASSERT_NE(ctx, nullptr);
    EXPECT_EQ(ctx->Width(), kDefaultHeadlessWidth);
    EXPECT_EQ(ctx->Height(), kDefaultHeadlessHeight);
    // No size is passed here, so the renderer takes it from the context. Being declared after ctx,
    // it is also destroyed before the context it was built from.
    Renderer r(*ctx, ".");
    EXPECT_TRUE(r.IsNull());
    EXPECT_EQ(r.ScreenWidth(), 1080);
}

TEST(ParseTimedFileTest, SplitsSecondsAndFile) {
    float t = -1;
    std::string f;
    EXPECT_TRUE(ParseTimedFile("2.5:shots/a.png", &t, &f));
    EXPECT_FLOAT_EQ(t, 2.5f);
    EXPECT_EQ(f, "shots/a.png");
    EXPECT_TRUE(ParseTimedFile("0:/tmp/x:y.png", &t, &f));  // only the first colon splits
    EXPECT_EQ(f, "/tmp/x:y.png");
    // The refused inputs cover a missing colon, an empty time or file, a negative or non-numeric
    // time, 1e99, which is beyond the range of float, and NaN, which a plain "less than zero" test
    // would let through.
    for (const char* bad : {"", "2.5", ":a.png", "2.5:", "-1:a.png", "abc:a.png", "1e99:a.png", "nan:a"})
        EXPECT_FALSE(ParseTimedFile(bad, &t, &f)) << bad;
}

TEST_F(NullScene, ScreenRectComesFromTheCameraThatShowsTheSprite) {
    res.WriteSolid("Art/a", 32, 32, 1, 1, 1);
    auto* cam = MakeCamera();
    cam->SetCullingMask(1u << 0);
    auto* sr = MakeSprite("Art/a", {1, 2, 0});
    float r[4];
    ASSERT_TRUE(renderer->ScreenRect(*sr, r));
    // The rectangle is left, top, right, bottom in pixels from the upper left. The screen is 90 x
    // 160 at 16 pixels per unit, so the centre (1, 2) lands at 45 + 16 = 61 and 80 - 32 = 48. The
    // one-unit sprite reaches 8 pixels each way.
    EXPECT_NEAR(r[0], 53, 1e-3f);
    EXPECT_NEAR(r[1], 40, 1e-3f);
    EXPECT_NEAR(r[2], 69, 1e-3f);
    EXPECT_NEAR(r[3], 56, 1e-3f);
    sr->gameObject()->SetLayer(4);  // no camera sees layer 4
    EXPECT_FALSE(renderer->ScreenRect(*sr, r));
    auto* zoom = MakeCamera("Zoom");
    zoom->SetCullingMask(1u << 4);
    zoom->SetOrthographicSize(2.5f);
    zoom->SetDepth(2);
    ASSERT_TRUE(renderer->ScreenRect(*sr, r));
    // Only the zoom camera's mask includes layer 4, so its scale applies: 160 pixels over 2 * 2.5
    // units is 32 pixels per unit, twice the first camera's.
    EXPECT_NEAR(r[2] - r[0], 32, 1e-3f);
}
