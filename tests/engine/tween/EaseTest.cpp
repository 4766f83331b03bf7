/*
 * Checks the maths behind tweens, and how its types are described to the field registry. Each ease
 * is compared with a table of reference values, then tried at its ends, outside its range and with
 * NaN. Curves are evaluated at points whose results can be worked out by hand from the Hermite
 * formula. The last test registers a small struct and walks its field descriptions from the curve
 * down to a single key's tangent.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Reflect.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenTypes.h"

using namespace pd;

namespace {

struct EaseRow {
    Ease ease;
    // Expected results at 0.3, 0.5 and 0.7. The outer inputs mirror each other around 0.5, which
    // ties each In ease to its Out partner: InQuad at 0.3 is 0.09, and OutQuad at 0.7 is 1 - 0.09
    // = 0.91.
    float at03, at05, at07;
};

// Reference values from the published Penner formulas, computed apart from this code.
const EaseRow kTable[] = {
    {Ease::Linear, 0.3000000f, 0.5000000f, 0.7000000f},      {Ease::InSine, 0.1089935f, 0.2928932f, 0.5460095f},
    {Ease::OutSine, 0.4539905f, 0.7071068f, 0.8910065f},     {Ease::InOutSine, 0.2061074f, 0.5000000f, 0.7938926f},
    {Ease::InQuad, 0.0900000f, 0.2500000f, 0.4900000f},      {Ease::OutQuad, 0.5100000f, 0.7500000f, 0.9100000f},
    {Ease::InOutQuad, 0.1800000f, 0.5000000f, 0.8200000f},   {Ease::InCubic, 0.0270000f, 0.1250000f, 0.3430000f},
    {Ease::OutCubic, 0.6570000f, 0.8750000f, 0.9730000f},    {Ease::InOutCubic, 0.1080000f, 0.5000000f, 0.8920000f},
    {Ease::InQuart, 0.0081000f, 0.0625000f, 0.2401000f},     {Ease::OutQuart, 0.7599000f, 0.9375000f, 0.9919000f},
    {Ease::InOutQuart, 0.0648000f, 0.5000000f, 0.9352000f},  {Ease::InQuint, 0.0024300f, 0.0312500f, 0.1680700f},
    {Ease::OutQuint, 0.8319300f, 0.9687500f, 0.9975700f},    {Ease::InOutQuint, 0.0388800f, 0.5000000f, 0.9611200f},
    {Ease::InExpo, 0.0078125f, 0.0312500f, 0.1250000f},      {Ease::OutExpo, 0.8750000f, 0.9687500f, 0.9921875f},
    {Ease::InOutExpo, 0.0312500f, 0.5000000f, 0.9687500f},   {Ease::InCirc, 0.0460608f, 0.1339746f, 0.2858572f},
    {Ease::OutCirc, 0.7141428f, 0.8660254f, 0.9539392f},     {Ease::InOutCirc, 0.1000000f, 0.5000000f, 0.9000000f},
    {Ease::InBack, -0.0801995f, -0.0876975f, 0.0928677f},    {Ease::OutBack, 0.9071323f, 1.0876975f, 1.0801995f},
    {Ease::InOutBack, -0.0788335f, 0.5000000f, 1.0788335f},  {Ease::InElastic, -0.0039062f, -0.0156250f, 0.1250000f},
    {Ease::OutElastic, 0.8750000f, 1.0156250f, 1.0039062f},  {Ease::InOutElastic, 0.0239389f, 0.5000000f, 0.9760611f},
    {Ease::InBounce, 0.0693750f, 0.2343750f, 0.3193750f},    {Ease::OutBounce, 0.6806250f, 0.7656250f, 0.9306250f},
    {Ease::InOutBounce, 0.0450000f, 0.5000000f, 0.9550000f},
};

TEST(EaseTest, MatchesThePennerFormulas) {
    // A newly added ease fails here until it gets a row, so none can go untested.
    ASSERT_EQ(std::size(kTable), static_cast<size_t>(kEaseCount)) << "every ease has a row";
    for (const EaseRow& r : kTable) {
        SCOPED_TRACE(EaseName(r.ease));
        EXPECT_NEAR(EvaluateEase(r.ease, 0.3f), r.at03, 2e-5f);
        EXPECT_NEAR(EvaluateEase(r.ease, 0.5f), r.at05, 2e-5f);
        EXPECT_NEAR(EvaluateEase(r.ease, 0.7f), r.at07, 2e-5f);
        // Ends are exact and out-of-range input is clamped.
        EXPECT_EQ(EvaluateEase(r.ease, 0.0f), 0.0f);
        EXPECT_EQ(EvaluateEase(r.ease, 1.0f), 1.0f);
        EXPECT_EQ(EvaluateEase(r.ease, -3.0f), 0.0f);
        EXPECT_EQ(EvaluateEase(r.ease, 7.0f), 1.0f);
        // NaN compares false with both bounds and would slip through an ordinary clamp, so it
        // needs its own handling to end at 0.
        EXPECT_EQ(EvaluateEase(r.ease, NAN), 0.0f);
    }
}

// With overshoot 0, OutBack at 0.5 is 1 + (-0.5)^3 = 0.875, the same as OutCubic in the table.
TEST(EaseTest, ParametersChangeBackAndElastic) {
    // No overshoot turns Back into a cubic.
    EXPECT_NEAR(EvaluateEase(Ease::OutBack, 0.5f, 0.0f), 0.875f, 1e-6f);
    // Overshoot 3 gives 1 + 0.25 * (4 * -0.5 + 3) = 1.25, above the 1.0877 of the default.
    EXPECT_GT(EvaluateEase(Ease::OutBack, 0.5f, 3.0f), EvaluateEase(Ease::OutBack, 0.5f));
    // Amplitude 2 and a longer period give a different wave that still ends on 1.
    EXPECT_NE(EvaluateEase(Ease::OutElastic, 0.3f, 2.0f, 0.5f), EvaluateEase(Ease::OutElastic, 0.3f));
    EXPECT_EQ(EvaluateEase(Ease::OutElastic, 1.0f, 2.0f, 0.5f), 1.0f);
}

TEST(EaseTest, NamesRoundTripAndParseLoosely) {
    for (int i = 0; i < kEaseCount; ++i) {
        Ease e{};
        // The cast relies on the eases being numbered from 0 to kEaseCount - 1 without gaps.
        ASSERT_TRUE(ParseEase(EaseName(static_cast<Ease>(i)), e));
        EXPECT_EQ(static_cast<int>(e), i);
    }
    Ease e{};
    // Case and hyphens do not matter when parsing, but an unknown name returns false.
    EXPECT_TRUE(ParseEase("out-back", e));
    EXPECT_EQ(e, Ease::OutBack);
    EXPECT_TRUE(ParseEase("in-out-sine", e));
    EXPECT_EQ(e, Ease::InOutSine);
    EXPECT_TRUE(ParseEase("LINEAR", e));
    EXPECT_EQ(e, Ease::Linear);
    EXPECT_FALSE(ParseEase("wobbly", e));
}

TEST(AnimationCurveTest, HermiteSegmentsWithTangents) {
    AnimationCurve linear = AnimationCurve::Linear(0, 0, 2, 4);
    // The line runs from (0, 0) to (2, 4), a slope of 2, so time 0.5 gives 1 and 1.5 gives 3.
    EXPECT_NEAR(linear.Evaluate(0.5f), 1.0f, 1e-6f);
    EXPECT_NEAR(linear.Evaluate(1.5f), 3.0f, 1e-6f);

    AnimationCurve smooth = AnimationCurve::EaseInOut(0, 0, 1, 1);
    // With s = 0.25 this is 0.1875 - 0.03125.
    EXPECT_NEAR(smooth.Evaluate(0.25f), 0.15625f, 1e-6f);  // 3s^2 - 2s^3
    EXPECT_NEAR(smooth.Evaluate(0.5f), 0.5f, 1e-6f);

    // A rise and fall with tangents: slope 4 out of the first key overshoots early on.
    AnimationCurve punch({{0, 0, 0, 4}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}});
    EXPECT_NEAR(punch.Evaluate(0.25f), 0.75f, 1e-5f);  // h01(0.5) + h10(0.5) * slope * span = 0.5 + 0.25
    EXPECT_NEAR(punch.Evaluate(0.5f), 1.0f, 1e-6f);
    // Halfway down from 1 to 0 with flat tangents at both ends, so the result is the plain
    // midpoint.
    EXPECT_NEAR(punch.Evaluate(0.75f), 0.5f, 1e-6f);

    // Held outside the keys; an infinite tangent is a step.
    EXPECT_EQ(punch.Evaluate(-1), 0.0f);
    EXPECT_EQ(punch.Evaluate(5), 0.0f);
    // The value stays at 1 until the second key's time is reached. Infinity put through the
    // Hermite formula would not give a finite result, so steps need a path of their own.
    AnimationCurve step({{0, 1, 0, INFINITY}, {1, 3, INFINITY, 0}});
    EXPECT_EQ(step.Evaluate(0.99f), 1.0f);
    EXPECT_EQ(step.Evaluate(1.0f), 3.0f);

    EXPECT_EQ(AnimationCurve().Evaluate(0.5f), 0.0f);
    AnimationCurve added;
    // The keys arrive out of order, and AddKey has to sort them by time for front() to be the key
    // at 0.
    added.AddKey({1, 10});
    added.AddKey({0, 0});
    EXPECT_EQ(added.keys.front().time, 0.0f);
    EXPECT_NEAR(added.Evaluate(0.5f), 5.0f, 1e-6f);
}

// Components author eases by name and curves as key lists through the field registry.
struct Authored {
    Ease ease = Ease::Linear;
    AnimationCurve curve;
};

TEST(TweenTypesTest, EasesAndCurvesAreRegisteredForTemplates) {
    RegisterTweenTypes();
    RegisterTweenTypes();  // twice is harmless
    TypeBuilder<Authored>("TweenTypesTest.Authored").Field("ease", &Authored::ease).Field("curve", &Authored::curve);
    const TypeInfo* t = TypeRegistry::Get().Find("TweenTypesTest.Authored");
    ASSERT_NE(t, nullptr);
    const FieldInfo* ease = t->FindField("ease");
    // The && chain stops at a null pointer before it is dereferenced, and ASSERT keeps the lines
    // below from using a missing field.
    ASSERT_TRUE(ease && ease->kind == FieldKind::Enum && ease->enumInfo);
    // No ease has the number -1, so a lookup that leaves v untouched fails the comparison.
    int v = -1;
    EXPECT_TRUE(ease->enumInfo->ValueOf("OutBack", v));
    EXPECT_EQ(v, static_cast<int>(Ease::OutBack));
    const FieldInfo* curve = t->FindField("curve");
    ASSERT_TRUE(curve && curve->kind == FieldKind::Struct && curve->structType);
    // Follows the description downwards: the curve is a struct, its keys are an array, and the
    // array's element is a struct with its own fields.
    const FieldInfo* keys = curve->structType->FindField("keys");
    ASSERT_TRUE(keys && keys->kind == FieldKind::Array && keys->element);
    ASSERT_EQ(keys->element->kind, FieldKind::Struct);
    ASSERT_NE(keys->element->structType, nullptr);
    EXPECT_NE(keys->element->structType->FindField("outTangent"), nullptr);
}

}  // namespace
