/*
 * Checks how transforms combine with their parents, how Euler angles survive a trip through
 * quaternions, and how siblings are ordered. Positions and angles are compared with a small
 * tolerance, because they pass through float rotations.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"

using namespace pd;

namespace {
void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(Transform, WorldAndLocalFollowTheParent) {
    World world;
    GameObject* parent = world.CreateGameObject("P");
    GameObject* child = world.CreateGameObject("C", parent->transform());
    parent->transform()->SetLocalPosition({10, 0, 0});
    parent->transform()->SetLocalScale({2, 2, 2});
    parent->transform()->SetLocalEulerAngles({0, 0, 90});
    child->transform()->SetLocalPosition({1, 0, 0});
    // The parent's scale, rotation and position apply in that order: (1, 0, 0) doubles to (2, 0,
    // 0), turns 90 degrees about z to (0, 2, 0), then shifts to (10, 2, 0).
    ExpectNear(child->transform()->position(), {10, 2, 0});
    child->transform()->SetPosition({0, 0, 5});
    ExpectNear(child->transform()->position(), {0, 0, 5});
    ExpectNear(child->transform()->eulerAngles(), {0, 0, 90}, 1e-3f);
    // Re-parenting keeps the world position by default.
    child->transform()->SetParent(nullptr);
    ExpectNear(child->transform()->position(), {0, 0, 5});
    // With no parent left, the local scale takes over the 2 that came from the parent.
    ExpectNear(child->transform()->localScale(), {2, 2, 2});
}

TEST(Transform, EulerRoundTrip) {
    const Vec3 cases[] = {{0, 0, 0}, {30, 0, 0}, {0, 45, 0}, {0, 0, 350}, {10, 20, 30}, {300, 120, 45}};
    for (Vec3 e : cases) {
        Vec3 back = Quat::Euler(e).EulerAngles();
        Quat a = Quat::Euler(e), b = Quat::Euler(back);
        // Different angles can describe one rotation, so rotations are compared instead. A
        // quaternion and its negative mean the same turn, hence the absolute value.
        EXPECT_NEAR(std::fabs(Quat::Dot(a, b)), 1.0f, 1e-4f) << e.x << "," << e.y << "," << e.z;
    }
}

TEST(Transform, SiblingOrderAndMoveToFront) {
    World world;
    GameObject* p = world.CreateGameObject("P");
    GameObject* a = world.CreateGameObject("A", p->transform());
    GameObject* b = world.CreateGameObject("B", p->transform());
    GameObject* c = world.CreateGameObject("C", p->transform());
    // The order goes from A, B, C to B, C, A here, and to C, B, A once C is moved to index 0.
    a->transform()->SetAsLastSibling();
    EXPECT_EQ(p->transform()->GetChild(0)->gameObject(), b);
    EXPECT_EQ(p->transform()->GetChild(2)->gameObject(), a);
    c->transform()->SetSiblingIndex(0);
    EXPECT_EQ(c->transform()->GetSiblingIndex(), 0);
    EXPECT_EQ(p->transform()->Find("B"), b->transform());
    EXPECT_EQ(a->Path(), "P/A");
    // A parent cannot become its own descendant's child.
    p->transform()->SetParent(a->transform());
    EXPECT_EQ(p->transform()->parent(), nullptr);
}
