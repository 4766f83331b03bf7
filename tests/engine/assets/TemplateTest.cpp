/*
 * Writes JSON templates, loads them as prototypes, copies those into live objects and compares
 * fields, references and error text. A prototype is built once and cached under its path; copies
 * come from it, with references inside the template redirected to the copy. A load that fails
 * returns null, gives its message both to the caller's string and to the fixture's errors list,
 * and leaves the world's object count as it was.
 */
#include "AssetsFixture.h"

using namespace pd;

namespace assets_test {
namespace {

TEST_F(AssetsFixture, TemplateBuildsObjectsComponentsAndFields) {
    // The file holds plain text, not image data: the picture field needs the file to exist, and
    // loading the template doesn't decode it.
    Write("Art/ui/coin.png", "png");
    Write("Views/Coin.json", R"({"name":"Coin","layer":5,"tag":"Money","position":[1,2,3],"rotation":[0,0,90],
        "scale":[2,2,1],"active":false,
        "components":[{"type":"Holder","count":-3,"speed":1.5,"flag":true,"label":"gold",
            "v2":{"x":4,"y":5},"v3":[6,7],"tint":"#FF000080","rot":[0,0,0,2],"mood":"Sad",
            "list":[1,2,3],"slots":[{"name":"a","index":1}],"picture":"Art/ui/coin"},
          {"type":"Marker","enabled":false,"id":9}],
        "children":[{"name":"Shine","components":[{"type":"Holder","tint":[0,0.5,1]}]}]})");

    // The path has no extension; the loader adds .json, just as the picture "Art/ui/coin" is found
    // as coin.png.
    GameObject* proto = Resources::LoadTemplate(*world, "Views/Coin");
    ASSERT_TRUE(proto) << (errors.empty() ? "" : errors[0]);
    EXPECT_TRUE(proto->isPrototype());
    EXPECT_EQ(Resources::LoadTemplate(*world, "Views/Coin"), proto);  // cached

    EXPECT_EQ(proto->name(), "Coin");
    EXPECT_EQ(proto->layer(), 5);
    EXPECT_EQ(proto->tag(), "Money");
    EXPECT_FALSE(proto->activeSelf());
    EXPECT_EQ(proto->transform()->localPosition(), (Vec3{1, 2, 3}));
    EXPECT_NEAR(proto->transform()->localEulerAngles().z, 90, 1e-3);
    EXPECT_EQ(proto->transform()->localScale(), (Vec3{2, 2, 1}));

    auto* h = proto->GetComponent<Holder>();
    ASSERT_TRUE(h);
    EXPECT_EQ(h->count, -3);
    EXPECT_FLOAT_EQ(h->speed, 1.5f);
    EXPECT_TRUE(h->flag);
    EXPECT_EQ(h->label, "gold");
    EXPECT_EQ(h->v2, (Vec2{4, 5}));
    // Two numbers are enough for a Vec3; the missing z becomes 0.
    EXPECT_EQ(h->v3, (Vec3{6, 7, 0}));
    // Hex colours are read as red, green, blue, alpha, so the final 80 is alpha 128.
    EXPECT_EQ(h->tint, Color::FromRGBA8(255, 0, 0, 128));
    // The file gives [0,0,0,2], a quaternion of length 2; dividing by its length yields [0,0,0,1],
    // the identity.
    EXPECT_EQ(h->rot, Quat::Identity());  // normalised
    EXPECT_EQ(h->mood, Mood::Sad);
    EXPECT_EQ(h->list, (std::vector<int>{1, 2, 3}));
    ASSERT_EQ(h->slots.size(), 1u);
    EXPECT_EQ(h->slots[0].index, 1);
    ASSERT_TRUE(h->picture);
    EXPECT_EQ(h->picture->path, "Art/ui/coin");
    EXPECT_FALSE(proto->GetComponent<Marker>()->enabled());
    EXPECT_EQ(proto->GetComponent<Marker>()->id, 9);

    Transform* shine = proto->transform()->Find("Shine");
    ASSERT_TRUE(shine);
    // A colour array with three channels gets alpha 1.
    EXPECT_EQ(shine->gameObject()->GetComponent<Holder>()->tint, (Color{0, 0.5f, 1, 1}));

    // A root-level copy is live; the copy of an inactive root stays inactive until shown.
    GameObject* coin = Resources::Instantiate(*world, "Views/Coin");
    ASSERT_TRUE(coin);
    EXPECT_FALSE(coin->isPrototype());
    // The copy shares the prototype's picture; equal handles show that no second one was loaded.
    EXPECT_EQ(coin->GetComponent<Holder>()->picture, h->picture);
    coin->SetActive(true);
    EXPECT_TRUE(coin->activeInHierarchy());
    EXPECT_TRUE(errors.empty());
}

TEST_F(AssetsFixture, RefsInsideATemplatePointAtTheInstancesOwnObjects) {
    // Forward references (to objects later in the file), explicit and inferred component
    // types, a subtype through its base, and a template naming itself.
    Write("Views/Card.json", R"({"name":"Card",
        "components":[{"type":"Holder","target":{"ref":"Body/Face"},
                       "marker":{"ref":"Body","component":"SubMarker"}},
                      {"type":"Waker","buddy":"Views/Card"}],
        "children":[{"name":"Body","components":[{"type":"Marker","id":1},{"type":"SubMarker","id":2}],
                     "children":[{"name":"Face","components":[{"type":"Holder","marker":null,
                                  "target":{"ref":"Body"}}]}]}]})");
    // No component type is given here, so the field's own type, Marker, decides what to look for
    // on M, and the SubMarker there has to satisfy it.
    Write("Views/Plain.json", R"({"name":"Plain","components":[{"type":"Holder","marker":{"ref":"M"}}],
        "children":[{"name":"M","components":[{"type":"SubMarker","id":7}]}]})");

    GameObject* proto = Resources::LoadTemplate(*world, "Views/Card");
    ASSERT_TRUE(proto) << (errors.empty() ? "" : errors[0]);
    // Paths start below the root and don't include its name. References follow the same rule
    // wherever they are written: Face names its parent as "Body", not by a path relative to
    // itself.
    Transform* protoFace = proto->transform()->Find("Body/Face");
    ASSERT_TRUE(protoFace);
    EXPECT_EQ(proto->GetComponent<Holder>()->target.Get(), protoFace->gameObject());

    // One copy is made from the prototype pointer and one by path; both must redirect references
    // in the same way.
    GameObject* a = world->Instantiate(proto);
    GameObject* b = Resources::Instantiate(*world, "Views/Card");
    for (GameObject* inst : {a, b}) {
        ASSERT_TRUE(inst);
        GameObject* body = inst->transform()->Find("Body")->gameObject();
        GameObject* face = inst->transform()->Find("Body/Face")->gameObject();
        auto* h = inst->GetComponent<Holder>();
        EXPECT_EQ(h->target.Get(), face);
        ASSERT_TRUE(h->marker);
        EXPECT_EQ(h->marker.Get(), body->GetComponent<SubMarker>());
        // Body carries a Marker with id 1 ahead of the SubMarker with id 2, so the 2 proves that
        // the explicit component type was honoured rather than the first match taken.
        EXPECT_EQ(h->marker.Get()->id, 2);
        EXPECT_EQ(inst->GetComponent<Waker>()->buddy.Get(), inst);  // self reference follows the copy
        auto* fh = face->GetComponent<Holder>();
        EXPECT_EQ(fh->target.Get(), body);
        // An explicit null in the JSON is accepted and leaves the reference empty.
        EXPECT_EQ(fh->marker.Get(), nullptr);
    }
    // Guards against copies that share a target: each must point into its own hierarchy, not into
    // its sibling's or the prototype's.
    EXPECT_NE(a->GetComponent<Holder>()->target.Get(), b->GetComponent<Holder>()->target.Get());

    GameObject* plain = Resources::LoadTemplate(*world, "Views/Plain");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->GetComponent<Holder>()->marker.Get()->id, 7);  // a SubMarker is a Marker
}

TEST_F(AssetsFixture, MalformedTemplateGivesOneErrorAndLeavesNoObjects) {
    Write("Art/ok.png", "png");
    // The root, both children and the first Holder are valid, so the failure comes from the second
    // component and the valid parts have to be cleaned up with it.
    Write("Views/Bad.json", R"({"name":"Bad","children":[{"name":"A"},{"name":"B"}],
        "components":[{"type":"Holder","picture":"Art/ok"},{"type":"Holder","picture":"Art/x"}]})");
    // Counted before the first attempt; both the failed load and the failed Instantiate must
    // return to this number.
    size_t before = world->objectCount();
    std::string err;
    EXPECT_FALSE(Resources::LoadTemplate(*world, "Views/Bad", &err));
    EXPECT_EQ(err, R"(Views/Bad.json: components[1].picture: no picture "Art/x" (Art/x.png not found))");
    // The caller's string and the shared list carry the same text, and the list has it only once.
    EXPECT_EQ(errors, std::vector<std::string>{err});
    EXPECT_EQ(world->objectCount(), before);
    EXPECT_FALSE(Resources::Instantiate(*world, "Views/Bad"));
    EXPECT_EQ(world->objectCount(), before);
}

TEST_F(AssetsFixture, TemplateErrorsNameTheFieldAndLeaveNothing) {
    // Helpers that are broken on purpose: Leaf uses an unknown component type, while Loop and
    // Loop2 each need the other. A template naming itself in a reference is fine, as Views/Card
    // shows; a cycle through a second template is not.
    Write("Views/Leaf.json", R"({"name":"Leaf","components":[{"type":"Nope"}]})");
    Write("Views/Loop.json", R"({"name":"Loop","components":[{"type":"Holder","target":"Views/Loop2"}]})");
    Write("Views/Loop2.json", R"({"name":"Loop2","components":[{"type":"Holder","target":"Views/Loop"}]})");
    // Paths are built from field names, with [n] for array positions, counted from 0. When another
    // template fails, its whole message is appended to the outer field's path. For the loop, T
    // asks for Loop, Loop asks for Loop2, and Loop2 asks for Loop while that is still loading, so
    // the text lists each step in turn. An instance with "components" gets that complaint even
    // though Leaf is broken as well, so the forbidden key is what gets reported.
    struct Case {
        const char* json;
        const char* error;
    } cases[] = {
        {R"({"name":"T","components":[{"type":"Blob"}]})",
         R"(Views/T.json: components[0].type: unknown component type "Blob")"},
        {R"({"name":"T","components":[{"id":1}]})", R"(Views/T.json: components[0]: missing "type")"},
        {R"({"name":"T","components":[{"type":"Marker","idd":1}]})",
         R"(Views/T.json: components[0].idd: Marker has no field "idd")"},
        {R"({"name":"T","postion":[0,0]})", R"(Views/T.json: postion: unknown object field "postion")"},
        {R"({"active":true})", R"(Views/T.json: missing "name")"},
        {R"({"name":"T","layer":40})", "Views/T.json: layer: expected a layer number from 0 to 31"},
        {R"({"name":"T","children":[{"name":"C","persistent":true}]})",
         "Views/T.json: children[0].persistent: only a root object can persist"},
        {R"({"name":"T","children":[{"name":"C","components":[{"type":"Holder","target":{"ref":"Nobody"}}]}]})",
         R"(Views/T.json: children[0].components[0].target: no object "Nobody" in this template)"},
        {R"({"name":"T","children":[{"name":"C"}],"components":[{"type":"Holder","marker":{"ref":"C"}}]})",
         R"(Views/T.json: components[0].marker: "C" has no Marker)"},
        {R"({"name":"T","components":[{"type":"Holder","marker":{"ref":"","component":"Holder"}}]})",
         "Views/T.json: components[0].marker: Holder is not a Marker"},
        {R"({"name":"T","components":[{"type":"Holder","target":{"ref":"","component":"Marker"}}]})",
         "Views/T.json: components[0].target.component: this field holds an object, not a component"},
        {R"({"name":"T","components":[{"type":"Holder","tint":[255,0,0,255]}]})",
         "Views/T.json: components[0].tint: colour channels run from 0 to 1"},
        {R"({"name":"T","components":[{"type":"Holder","tint":"#12345G"}]})",
         R"(Views/T.json: components[0].tint: bad hex colour "#12345G")"},
        {R"({"name":"T","components":[{"type":"Holder","flag":1}]})",
         "Views/T.json: components[0].flag: expected true or false, got a number"},
        {R"({"name":"T","children":[{"template":"Views/Leaf","components":[]}]})",
         R"(Views/T.json: children[0].components: a template instance cannot set "components")"},
        {R"({"name":"T","children":[{"template":"Views/Leaf"}]})",
         R"(Views/T.json: children[0].template: Views/Leaf.json: components[0].type: unknown component type "Nope")"},
        {R"({"name":"T","children":[{"template":"Views/T"}]})",
         "Views/T.json: children[0].template: a template cannot contain itself"},
        {R"({"name":"T","components":[{"type":"Holder","target":"Views/Loop"}]})",
         "Views/T.json: components[0].target: Views/Loop.json: components[0].target: Views/Loop2.json: "
         "components[0].target: "
         "Views/Loop.json: template needs itself through its references"},
        {R"({"template":"Views/Leaf"})",
         "Views/T.json: template: a template's root cannot be an instance of another template"},
        {R"("T")", "Views/T.json: expected an object, got a text"},
    };
    for (const Case& c : cases) {
        // Every case reuses the same path, so a failed load must not be remembered: otherwise the
        // second case would still see the first one's result.
        Write("Views/T.json", c.json);
        size_t before = world->objectCount();
        // Cleared for each case so that the count below covers this load alone.
        errors.clear();
        std::string err;
        EXPECT_FALSE(Resources::LoadTemplate(*world, "Views/T", &err)) << c.json;
        EXPECT_EQ(err, c.error) << c.json;
        // One report even when the cause lies in a nested template: the inner failure travels up
        // inside the outer message and isn't logged separately.
        EXPECT_EQ(errors.size(), 1u) << c.json;
        EXPECT_EQ(world->objectCount(), before) << c.json;
    }
}

TEST_F(AssetsFixture, NestedTemplateInstancesKeepTheirOwnRefs) {
    // "Icon" is resolved within Item itself, so each instance has to end up with its own Icon,
    // whatever the instance is called.
    Write("Views/Item.json", R"({"name":"Item","components":[{"type":"Holder","target":{"ref":"Icon"}}],
        "children":[{"name":"Icon"}]})");
    // The outer reference enters an instance through its overridden name, "Right", rather than the
    // template's name, "Item". The overrides must therefore be applied before this path is looked
    // up.
    Write("Views/Shelf.json", R"({"name":"Shelf","children":[
        {"template":"Views/Item","name":"Left","position":[-1,0,0]},
        {"template":"Views/Item","name":"Right","position":[1,0,0]}],
        "components":[{"type":"Holder","target":{"ref":"Right/Icon"}}]})");
    GameObject* shelf = Resources::Instantiate(*world, "Views/Shelf");
    ASSERT_TRUE(shelf) << (errors.empty() ? "" : errors[0]);
    Transform* left = shelf->transform()->Find("Left");
    Transform* right = shelf->transform()->Find("Right");
    ASSERT_TRUE(left && right);
    EXPECT_EQ(left->localPosition(), (Vec3{-1, 0, 0}));
    // Left and Right come from the same template under one parent, so a lookup by name from the
    // shelf's root, or a target left on the prototype, would fail here.
    EXPECT_EQ(left->gameObject()->GetComponent<Holder>()->target.Get(), left->Find("Icon")->gameObject());
    EXPECT_EQ(right->gameObject()->GetComponent<Holder>()->target.Get(), right->Find("Icon")->gameObject());
    // The shelf's Holder and Right's Holder share one target, reached by two different paths.
    EXPECT_EQ(shelf->GetComponent<Holder>()->target.Get(), right->Find("Icon")->gameObject());
}

}  // namespace
}  // namespace assets_test
