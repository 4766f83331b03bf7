/*
 * Exercises ray and sphere casts against box and sphere colliders placed in a small world. Each
 * test starts with its own fixture and so an empty world, fills it through the fixture's box
 * helper or by hand, casts, and compares the hit's object, distance, point and normal with values
 * worked out from the geometry. The last test has no fixed answers: it draws random boxes and
 * casts, then measures the result with its own distance function, independent of the cast.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

using namespace pd;

namespace {

void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

struct PhysicsFixture : ::testing::Test {
    World world;
    // The position is the box's centre and the size its full width, so a default box at z = 2 has
    // its near face at 1.5. World scale stays 1 unless a test changes it.
    BoxCollider* Box(const char* name, Vec3 pos, Vec3 size = {1, 1, 1}, int layer = 0) {
        GameObject* g = world.CreateGameObject(name);
        g->transform()->SetPosition(pos);
        g->SetLayer(layer);
        auto* b = g->AddComponent<BoxCollider>();
        b->SetSize(size);
        return b;
    }
};

TEST_F(PhysicsFixture, RaycastFindsTheNearestHitWithinDistanceAndMask) {
    // Created farthest first, so a cast that answered in creation order would fail the checks
    // below.
    Box("Far", {0, 0, 10});
    Box("Mid", {0, 0, 5}, {1, 1, 1}, 8);
    Box("Near", {0, 0, 2}, {1, 1, 1}, 3);
    // Spans x 2.5 to 3.5, so rays along x = 0 miss it and RaycastAll finds three boxes, not four.
    Box("Aside", {3, 0, 4});

    auto hit = Physics::Raycast(world, {0, 0, -5}, {0, 0, 2});  // direction need not be unit
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject->name(), "Near");
    // Distance is in world units, not multiples of the direction: from z = -5 to the face at 1.5
    // is 6.5, though the direction has length 2.
    EXPECT_NEAR(hit->distance, 6.5f, 1e-4);
    ExpectNear(hit->point, {0, 0, 1.5f});
    ExpectNear(hit->normal, {0, 0, -1});

    auto all = Physics::RaycastAll(world, {0, 0, -5}, {0, 0, 1});
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].gameObject->name(), "Near");
    EXPECT_EQ(all[1].gameObject->name(), "Mid");
    EXPECT_EQ(all[2].gameObject->name(), "Far");
    EXPECT_LT(all[0].distance, all[1].distance);
    EXPECT_LT(all[1].distance, all[2].distance);

    // A mask holds one bit per layer. Clearing bit 3 removes Near and leaves Mid on layer 8 as the
    // closest; keeping only bit 0 leaves Far.
    EXPECT_EQ(Physics::Raycast(world, {0, 0, -5}, {0, 0, 1}, Physics::kInfinity, ~(1u << 3))->gameObject->name(),
              "Mid");
    EXPECT_EQ(Physics::Raycast(world, {0, 0, -5}, {0, 0, 1}, Physics::kInfinity, 1u << 0)->gameObject->name(), "Far");
    EXPECT_FALSE(Physics::Raycast(world, {0, 0, -5}, {0, 0, 1}, 6.4f));
    EXPECT_TRUE(Physics::Raycast(world, {0, 0, -5}, {0, 0, 1}, 6.6f));
    EXPECT_FALSE(Physics::Raycast(world, {0, 0, -5}, {0, 0, 1}, Physics::kInfinity, 0));
    // A direction without a usable length gives no hit, be it zero or NaN.
    EXPECT_FALSE(Physics::Raycast(world, {0, 0, -5}, {0, 0, 0}));
    EXPECT_FALSE(Physics::Raycast(world, {0, 0, -5}, {0, 0, NAN}));
}

TEST_F(PhysicsFixture, InactiveObjectsDisabledCollidersAndIgnoredLayerAreSkipped) {
    BoxCollider* a = Box("A", {0, 0, 1});
    BoxCollider* b = Box("B", {0, 0, 2});
    BoxCollider* c = Box("C", {0, 0, 3}, {1, 1, 1}, Physics::kIgnoreRaycastLayer);
    Box("D", {0, 0, 4});
    GameObject* parent = world.CreateGameObject("Parent");
    // B's own active flag stays on; only its parent is switched off, so the cast has to respect
    // the whole chain of parents.
    b->transform()->SetParent(parent->transform());
    a->SetEnabled(false);
    parent->SetActive(false);
    EXPECT_EQ(Physics::Raycast(world, {0, 0, -5}, {0, 0, 1})->gameObject->name(), "D");
    // Naming all layers brings C back but not the disabled A or the inactive B, both of which are
    // nearer.
    EXPECT_EQ(Physics::Raycast(world, {0, 0, -5}, {0, 0, 1}, Physics::kInfinity, Physics::kAllLayers)->collider, c);
    parent->SetActive(true);
    EXPECT_EQ(Physics::Raycast(world, {0, 0, -5}, {0, 0, 1})->collider, b);
    world.Destroy(b->gameObject());  // reads as gone at once
    EXPECT_EQ(Physics::Raycast(world, {0, 0, -5}, {0, 0, 1})->gameObject->name(), "D");
}

// The ray starts at the centre of a box reaching from -2 to 2, and its far face at z = 2 is not
// reported on the way out either.
TEST_F(PhysicsFixture, RayStartingInsideABoxDoesNotHitIt) {
    Box("Around", {0, 0, 0}, {4, 4, 4});
    Box("Ahead", {0, 0, 5});
    EXPECT_EQ(Physics::Raycast(world, {0, 0, 0}, {0, 0, 1})->gameObject->name(), "Ahead");
}

TEST_F(PhysicsFixture, BoxesFollowRotationAndScaleOfTheirHierarchy) {
    // A 2x1 box scaled by 2 and turned 90 degrees about z: 2 wide, 4 tall in the world.
    GameObject* parent = world.CreateGameObject("Parent");
    parent->transform()->SetLocalScale({2, 2, 2});
    parent->transform()->SetLocalEulerAngles({0, 0, 90});
    parent->transform()->SetPosition({10, 0, 0});
    GameObject* g = world.CreateGameObject("Box", parent->transform());
    auto* box = g->AddComponent<BoxCollider>();
    box->SetSize({2, 1, 1});
    box->SetCenter({0.5f, 0, 0});  // local +x becomes world +y, doubled: centre at (10, 1)

    // The box covers x 9 to 11, y -1 to 3 and z -1 to 1. So y = 2.9 hits and 3.1 misses, and the
    // near face is 9 units from z = -10.
    auto hit = Physics::Raycast(world, {10, 2.9f, -10}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 9, 1e-4);
    ExpectNear(hit->normal, {0, 0, -1});
    EXPECT_FALSE(Physics::Raycast(world, {10, 3.1f, -10}, {0, 0, 1}));
    EXPECT_TRUE(Physics::Raycast(world, {10.9f, -0.9f, -10}, {0, 0, 1}));
    EXPECT_FALSE(Physics::Raycast(world, {11.1f, 0, -10}, {0, 0, 1}));
    // From the side the normal comes back square to the face.
    auto side = Physics::Raycast(world, {20, 1, 0}, {-1, 0, 0});
    ASSERT_TRUE(side);
    EXPECT_NEAR(side->distance, 9, 1e-4);
    ExpectNear(side->normal, {1, 0, 0});

    // A zero scale removes the box, unlike the zero size in FlatBoxesAreHit, which still leaves a
    // face to hit.
    g->transform()->SetLocalScale({1, 0, 1});  // squashed flat: nothing left to hit
    EXPECT_FALSE(Physics::Raycast(world, {10, 1, -10}, {0, 0, 1}));
}

TEST_F(PhysicsFixture, FlatBoxesAreHit) {
    Box("Card", {0, 0, 0}, {2, 3, 0});
    auto hit = Physics::Raycast(world, {0.5f, 1, -65}, {0, 0, 1});
    ASSERT_TRUE(hit);
    ExpectNear(hit->point, {0.5f, 1, 0});
}

TEST_F(PhysicsFixture, SphereCastSweepsItsRadius) {
    Box("Beside", {0.8f, 0, 5});  // its face at x = 0.3: the ray misses, a 0.35 sphere does not
    Box("Behind", {0, 0, 10});
    GameObject* ball = world.CreateGameObject("Ball");
    // The ball reaches only to x = -0.5, so a 0.35 sphere passes it, while a 0.6 one touches it
    // because 0.6 + 0.5 exceeds the gap of 1.
    ball->transform()->SetPosition({-1, 0, 8});
    ball->AddComponent<SphereCollider>()->SetRadius(0.5f);

    EXPECT_EQ(Physics::Raycast(world, {0, 0, 0}, {0, 0, 1})->gameObject->name(), "Behind");
    auto hit = Physics::SphereCast(world, {0, 0, 0}, 0.35f, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject->name(), "Beside");
    // The sphere's edge meets the box's edge at z = 4.5: a corner contact, not the face.
    float expect = 4.5f - std::sqrt(0.35f * 0.35f - 0.3f * 0.3f);
    EXPECT_NEAR(hit->distance, expect, 1e-4);
    ExpectNear(hit->point, {0.3f, 0, 4.5f});

    auto all = Physics::SphereCastAll(world, {0, 0, 0}, 0.6f, {0, 0, 1});
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].gameObject->name(), "Beside");
    EXPECT_EQ(all[1].gameObject->name(), "Ball");
    EXPECT_EQ(all[2].gameObject->name(), "Behind");
    // At contact the centres are 1.1 apart, 1 of it sideways, which leaves sqrt(0.21) = 0.458
    // along z: the cast stops at about 7.542.
    EXPECT_NEAR(all[1].distance, 8 - std::sqrt(1.1f * 1.1f - 1.0f), 1e-4);
    ExpectNear(all[1].point, Vec3{-1, 0, 8} + (Vec3{0, 0, all[1].distance} - Vec3{-1, 0, 8}).Normalized() * 0.5f);

    // The contact with Beside comes at about 4.32, beyond this limit of 4.
    EXPECT_FALSE(Physics::SphereCast(world, {0, 0, 0}, 0.35f, {0, 0, 1}, 4.0f));
    EXPECT_EQ(Physics::SphereCast(world, {0, 0, 0}, 0.35f, {0, 0, 1}, Physics::kInfinity, ~1u), std::nullopt);
    // Starting overlapped: that box is not reported, the next one is.
    EXPECT_EQ(Physics::SphereCast(world, {0.1f, 0, 5}, 0.35f, {0, 0, 1})->gameObject->name(), "Behind");
    // A sphere that passes wide of everything hits nothing, however far it goes.
    EXPECT_FALSE(Physics::SphereCast(world, {5, 5, 0}, 0.35f, {0, 0, 1}));
}

TEST_F(PhysicsFixture, SphereCastMatchesRayCastOnFacesAtZeroRadius) {
    Box("Face", {0, 0, 5}, {2, 2, 2});
    auto ray = Physics::Raycast(world, {0.3f, 0.2f, 0}, {0, 0, 1});
    auto sphere = Physics::SphereCast(world, {0.3f, 0.2f, 0}, 0, {0, 0, 1});
    ASSERT_TRUE(ray && sphere);
    EXPECT_NEAR(ray->distance, sphere->distance, 1e-5);
    ExpectNear(ray->point, sphere->point);
    // A face contact: the sphere touches the face straight ahead.
    auto fat = Physics::SphereCast(world, {0.3f, 0.2f, 0}, 0.5f, {0, 0, 1});
    ASSERT_TRUE(fat);
    // The face is at z = 4 and the distance is that of the sphere's centre, which stops one radius
    // earlier, at 3.5.
    EXPECT_NEAR(fat->distance, 3.5f, 1e-5);
    ExpectNear(fat->point, {0.3f, 0.2f, 4});
    ExpectNear(fat->normal, {0, 0, -1});
}

// Against turned, stretched boxes: where the cast stops the sphere just touches the box,
// and nowhere before that does it overlap. Edges and corners get most of these.
TEST_F(PhysicsFixture, SphereCastStopsWhereTheSphereFirstTouchesTheBox) {
    // The fixed seed repeats the same cases on each run, so the case number in a failure message
    // can be found again.
    std::mt19937 rng(12345);
    std::uniform_real_distribution<float> u(-1, 1);
    int hits = 0;
    for (int n = 0; n < 300; ++n) {
        Quat q = Quat::Euler({u(rng) * 180, u(rng) * 180, u(rng) * 180});
        Vec3 scale{1.5f + u(rng), 1.5f + u(rng), 1.5f + u(rng)};
        Vec3 size{1 + u(rng) * 0.5f, 1 + u(rng) * 0.5f, 1 + u(rng) * 0.5f};
        GameObject* g = world.CreateGameObject("Box");
        g->transform()->SetLocalRotation(q);
        g->transform()->SetLocalScale(scale);
        g->AddComponent<BoxCollider>()->SetSize(size);
        Vec3 axes[3] = {q * Vec3{1, 0, 0}, q * Vec3{0, 1, 0}, q * Vec3{0, 0, 1}};
        Vec3 ext = Vec3::Scale(scale, size) * 0.5f;
        // Clamps p's offset along each box axis to the half extent, which gives the closest point
        // of the box; a p inside yields 0. This holds only because the box keeps its centre at the
        // world origin.
        auto distanceToBox = [&](Vec3 p) {
            Vec3 closest;
            float e[3] = {ext.x, ext.y, ext.z};
            for (int i = 0; i < 3; ++i) closest += axes[i] * std::clamp(Vec3::Dot(p, axes[i]), -e[i], e[i]);
            return (p - closest).Length();
        };
        // Half extents stay below 1.875, so no corner is more than 3.25 from the origin. With a
        // radius of at most 1, a start 6 units out cannot overlap the box.
        Vec3 origin = Vec3{u(rng), u(rng), u(rng)}.Normalized() * 6;
        Vec3 aim = Vec3{u(rng), u(rng), u(rng)} * 2.5f;
        Vec3 dir = (aim - origin).Normalized();
        float r = 0.2f + 0.4f * (u(rng) + 1);
        auto hit = Physics::SphereCast(world, origin, r, dir);
        // After a miss the whole pass is checked: 12 units from a start at distance 6, the sphere
        // is again at least 6 from the box's centre.
        float lastFree = hit ? hit->distance : 12.0f;
        for (int k = 0; k < 200; ++k) {
            // k ends at 199, so the samples stop just short of the contact itself.
            float t = lastFree * static_cast<float>(k) / 200.0f;
            EXPECT_GT(distanceToBox(origin + dir * t), r - 1e-3f) << "overlap before the hit, case " << n;
        }
        if (hit) {
            ++hits;
            Vec3 c = origin + dir * hit->distance;
            EXPECT_NEAR(distanceToBox(c), r, 1e-3f) << "case " << n;
            EXPECT_NEAR(distanceToBox(hit->point), 0, 1e-3f) << "case " << n;
            EXPECT_NEAR((c - hit->point).Length(), r, 1e-3f) << "case " << n;
        }
        // Removed at once, since the next case's cast would otherwise meet this box too.
        world.DestroyImmediate(g);
    }
    // Both outcomes get checked: the aim lands near the box, about half touch it.
    EXPECT_GT(hits, 100);
    EXPECT_LT(hits, 250);
}

}  // namespace
