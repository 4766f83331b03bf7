#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "game/core/Singleton.h"

using namespace pd;
using namespace pd::game;

namespace {

// Takes the base creation step: the instance is whatever the search finds first.
class Panel : public Singleton<Panel> {
    PD_COMPONENT(Panel)
public:
    int id = 0;
};

// Provides its own creation step: valid at once, instance filled on first ask.
class Board : public Singleton<Board> {
    PD_COMPONENT(Board)
protected:
    void Awake() override { SetValid(true); }
};

class SingletonTest : public ::testing::Test {
protected:
    SingletonTest() {
        Panel::Reset();
        Board::Reset();
    }
    Panel* MakePanel(int id, bool active = true) {
        GameObject* go = s.world().CreateGameObject("Panel" + std::to_string(id));
        go->SetActive(active);
        Panel* p = go->AddComponent<Panel>();
        p->id = id;
        return p;
    }
    pd::test::CoreServices s;
};

TEST_F(SingletonTest, FindsTheFirstActiveObjectAndKeepsIt) {
    EXPECT_EQ(Panel::Instance(), nullptr);
    EXPECT_FALSE(Panel::Exists());
    MakePanel(1, false);  // inactive objects are not found
    EXPECT_EQ(Panel::Instance(), nullptr);
    Panel* a = MakePanel(2);
    EXPECT_TRUE(Panel::IsValid());
    EXPECT_EQ(Panel::Instance(), a);
    Panel* b = MakePanel(3);  // a second one is neither destroyed nor handed out
    EXPECT_EQ(Panel::Instance(), a);
    EXPECT_TRUE(b->IsAlive());
    s.harness.Step();
    EXPECT_TRUE(b->gameObject()->IsAlive());
}

TEST_F(SingletonTest, ADestroyedInstanceReadsAsNoneAndTheNextAskSearchesAgain) {
    Panel* a = MakePanel(1);
    Panel* b = MakePanel(2);
    ASSERT_EQ(Panel::Instance(), a);
    s.world().Destroy(a->gameObject());
    EXPECT_FALSE(Panel::Exists());
    EXPECT_EQ(Panel::Instance(), b);  // at once, before the frame ends
    s.harness.Step();
    EXPECT_EQ(Panel::Instance(), b);
    s.world().Destroy(b->gameObject());
    s.harness.Step();
    EXPECT_FALSE(Panel::IsValid());
    EXPECT_EQ(Panel::Instance(), nullptr);
}

// A miss is not remembered: what wakes, turns active or comes with a scene later is found.
TEST_F(SingletonTest, AMissIsAskedAgainAfterActivationAndAdds) {
    Panel* hidden = MakePanel(1, false);
    EXPECT_EQ(Panel::Instance(), nullptr);
    hidden->gameObject()->SetActive(true);
    EXPECT_EQ(Panel::Instance(), hidden);
    s.world().Destroy(hidden->gameObject());
    s.harness.Step();
    EXPECT_EQ(Panel::Instance(), nullptr);
    Panel* later = MakePanel(2);
    EXPECT_EQ(Panel::Instance(), later);
    // Of two live ones the first in the scene is handed out, as a search would find it.
    s.world().Destroy(later->gameObject());
    Panel* a = MakePanel(3);
    MakePanel(4);
    EXPECT_EQ(Panel::Instance(), a);
}

TEST_F(SingletonTest, OwnCreationStepFillsTheInstanceLazily) {
    GameObject* go = s.world().CreateGameObject("Board");
    Board* board = go->AddComponent<Board>();
    EXPECT_TRUE(Board::IsValid());
    EXPECT_FALSE(Board::Exists());
    EXPECT_EQ(Board::Instance(), board);
    EXPECT_TRUE(Board::Exists());
    Board::Reset();
    EXPECT_FALSE(Board::Exists());
    EXPECT_EQ(Board::Instance(), board);
}

// A handle kept from an earlier world never stands for an object of a later one.
TEST(SingletonWorlds, AStaleInstanceFromAnotherWorldIsNone) {
    {
        pd::test::CoreServices first;
        first.world().CreateGameObject("P")->AddComponent<Panel>();
        ASSERT_NE(Panel::Instance(), nullptr);
    }
    pd::test::CoreServices second;
    GameObject* other = second.world().CreateGameObject("Other");
    other->AddComponent<Board>();
    EXPECT_EQ(Panel::Instance(), nullptr);
}

}  // namespace
