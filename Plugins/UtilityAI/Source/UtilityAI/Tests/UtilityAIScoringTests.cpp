/*
 * Checks the arithmetic below the nodes: bringing a value into 0..1, bending it with a curve,
 * turning it into points, and drawing a child with a chance that follows its points. The draw
 * functions take the random number as an argument, so all 32768 possible draws can be counted
 * instead of sampled. The wrappers that fetch the number themselves are compared with a known
 * generator sequence.
 */
#include "UtilityAIScoring.h"
#include "UtilityAITestFixture.h"

#include <cmath>
#include <limits>

using namespace UtilityAIScoring;

// Compares the curves with their formulas at 21 points from 0 to 1, both ends included. For
// SmoothStop2 at 0.5 the forward value is 1 - 0.25 = 0.75 and the reverse 0.25.
TEST(UtilityAIScoringTest, EachCurveIsItsClosedFormAndEachReverseIsOneMinusTheForward)
{
    const struct
    {
        EAICurve Forward;
        EAICurve Reverse;
        float (*Closed)(float);
    } Curves[] = {
        {EAICurve::Linear, EAICurve::LinearReverse, [](float T) { return T; }},
        {EAICurve::SmoothStart2, EAICurve::SmoothStart2Reverse, [](float T) { return T * T; }},
        {EAICurve::SmoothStop2, EAICurve::SmoothStop2Reverse, [](float T) { return 1.f - (1.f - T) * (1.f - T); }},
        {EAICurve::SmoothStep, EAICurve::SmoothStepReverse, [](float T) { return T * T * (3.f - 2.f * T); }},
    };
    for (const auto& Curve : Curves)
    {
        for (int32 Step = 0; Step <= 20; ++Step)
        {
            const float T = static_cast<float>(Step) / 20.f;
            EXPECT_NEAR(ApplyCurve(Curve.Forward, T), Curve.Closed(T), 1e-6f) << static_cast<int32>(Curve.Forward) << " at " << T;
            EXPECT_NEAR(ApplyCurve(Curve.Reverse, T), 1.f - Curve.Closed(T), 1e-6f) << static_cast<int32>(Curve.Reverse) << " at " << T;
        }
    }
    EXPECT_EQ(ApplyCurve(static_cast<EAICurve>(8), 0.3f), 0.3f) << "outside the enumeration is Linear";
    EXPECT_EQ(ApplyCurve(static_cast<EAICurve>(255), 0.7f), 0.7f);
}

TEST(UtilityAIScoringTest, ScalingToTheUnitRange)
{
    const float NaN = std::numeric_limits<float>::quiet_NaN();
    const float Inf = std::numeric_limits<float>::infinity();
    // When Min equals Max there is no width to divide by, so the result is a step: 1 above the
    // limit, 0 at or below it. A reversed range works too: 0 in 10..0 is -10 / -10 = 1. With
    // infinite limits the division yields NaN, which ends as 0 like a NaN input.
    const struct
    {
        float Value, Min, Max, Expected;
    } Cases[] = {
        {5.f, 0.f, 10.f, 0.5f},   {12.f, 0.f, 10.f, 1.f},  {-3.f, 0.f, 10.f, 0.f}, {NaN, 0.f, 10.f, 0.f},
        {Inf, 0.f, 10.f, 1.f},    {-Inf, 0.f, 10.f, 0.f},  {3.5f, 3.f, 3.f, 1.f},  {3.f, 3.f, 3.f, 0.f},
        {2.f, 3.f, 3.f, 0.f},     {NaN, 3.f, 3.f, 0.f},    {5.f, 10.f, 0.f, 0.5f}, {0.f, 10.f, 0.f, 1.f},
        {Inf, -Inf, Inf, 0.f},
    };
    for (const auto& Case : Cases)
    {
        EXPECT_EQ(ScaleToUnit(Case.Value, Case.Min, Case.Max), Case.Expected) << Case.Value << " in " << Case.Min << ".." << Case.Max;
    }
}

TEST(UtilityAIScoringTest, ScaledScoresTruncateTowardZeroAndSaturate)
{
    // Truncation goes toward zero on both sides, so -2.5 becomes -2 and not -3. MAX_int32 has no
    // exact float and rounds up to 2147483648; half of that is the 1073741824 in the table, and
    // the whole has to be brought back into range.
    const struct
    {
        int32 Score;
        float T;
        int32 Expected;
    } Cases[] = {
        {10, 0.5f, 5}, {10, 0.25f, 2}, {-10, 0.25f, -2}, {10, 0.f, 0}, {7, 1.f, 7},
        {MAX_int32, 1.f, MAX_int32}, {MAX_int32, 0.5f, 1073741824}, {MIN_int32, 1.f, MIN_int32},
    };
    for (const auto& Case : Cases)
    {
        EXPECT_EQ(ScaleScore(Case.Score, Case.T), Case.Expected) << Case.Score << " x " << Case.T;
    }
    // The sum is formed in 64 bits, because adding 1 to the int32 maximum would itself overflow.
    EXPECT_EQ(Saturate(int64(MAX_int32) + 1), MAX_int32);
    EXPECT_EQ(Saturate(int64(MIN_int32) - 1), MIN_int32);
}

TEST(UtilityAIScoringTest, TheFifteenBitDrawStaysBelowTheCount)
{
    // The largest draw must land on the last index and not on Count. 16777217 is the first whole
    // number that a float cannot hold exactly, which makes it and MAX_int32 good probes for
    // rounding past the end.
    for (const int32 Count : {1, 2, 4, 10, 1000, 32768, 16777217, MAX_int32})
    {
        EXPECT_EQ(ScaleDraw15(32767, Count), Count - 1) << Count;
        EXPECT_EQ(ScaleDraw15(0, Count), 0) << Count;
    }
    EXPECT_EQ(ScaleDraw15(0x7FFF | 0x18000, 4), 3) << "only the low 15 bits count";
    // A count of zero or less yields index 0, so a caller has to rule out an empty list before
    // using the result.
    EXPECT_EQ(ScaleDraw15(100, 0), 0);
    EXPECT_EQ(ScaleDraw15(100, -5), 0);
}

TEST(UtilityAIScoringTest, TheUniformPickDrawsFromTheCLibraryGenerator)
{
    for (const int32 Seed : {1, 7, 12345})
    {
        FMath::RandInit(Seed);
        // The generator as documented: next = next * 1103515245 + 12345, result (next / 65536) % 32768.
        uint32 Next = static_cast<uint32>(Seed);
        for (int32 i = 0; i < 20; ++i)
        {
            // Unsigned arithmetic wraps at 32 bits, as the generator requires. RandomIndex15 must
            // use up exactly one number per call, or the two sequences would drift apart.
            Next = Next * 1103515245u + 12345u;
            const int32 Random = static_cast<int32>((Next / 65536u) % 32768u);
            EXPECT_EQ(RandomIndex15(6), ScaleDraw15(Random, 6)) << "seed " << Seed << " draw " << i;
        }
    }
}

namespace
{
// How often each child wins over all 32768 draws.
TArray<int32> CountPicks(const TArray<FScoredChild>& Children)
{
    TArray<int32> Picks;
    // The extra slot at the end counts the draws that pick no child.
    Picks.SetNumZeroed(Children.Num() + 1);
    for (int32 R = 0; R < 32768; ++R)
    {
        UUtilityAIBaseNode* Picked = PickWeighted(Children, R);
        const int32 Index = Children.IndexOfByPredicate([Picked](const FScoredChild& Child) { return Picked && Child.Node == Picked; });
        ++Picks[Index == INDEX_NONE ? Children.Num() : Index];
    }
    return Picks;
}
} // namespace

// The draw looks at a node's OnlySelectIfOnlyValid flag and the score stored beside it, so the
// children are loose nodes without a tree. Each entry is a score followed by that flag.
class UtilityAIDrawTest : public FUtilityAITest
{
protected:
    TArray<FScoredChild> Children(std::initializer_list<TPair<int32, bool>> Entries)
    {
        TArray<FScoredChild> Result;
        for (const auto& Entry : Entries)
        {
            UUtilityAIActionNode* Node = Make<UUtilityAIActionNode>();
            Node->OnlySelectIfOnlyValid = Entry.Value;
            Result.Add({Node, Entry.Key});
        }
        return Result;
    }
};

// With scores 2, 3 and 5 a draw is scaled to 0..9: 0 and 1 go to the first child, 2 to 4 to the
// second, the rest to the third. 32768 draws do not divide evenly by 10, hence 6554, 9830 and
// 16384. Children at 0 or below get no share and do not count as rivals.
TEST_F(UtilityAIDrawTest, EveryDrawValueSplitsTheChildrenByTheirScores)
{
    const struct
    {
        std::initializer_list<TPair<int32, bool>> Entries;
        TArray<int32> Picks; // per child, then "none"
    } Cases[] = {
        {{{1, false}, {3, false}}, {8192, 24576, 0}},
        {{{2, false}, {3, false}, {5, false}}, {6554, 9830, 16384, 0}},
        {{{1, false}}, {32768, 0}},
        {{{0, false}, {-4, false}, {3, false}}, {0, 0, 32768, 0}},
        // A single positive child is chosen even when it wants to be the only one.
        {{{5, true}}, {32768, 0}},
        {{{5, true}, {0, false}}, {32768, 0, 0}},
        // Otherwise such children are left out; two of them give no choice.
        {{{5, true}, {5, true}}, {0, 0, 32768}},
        {{{5, true}, {1, false}}, {0, 32768, 0}},
        {{}, {32768}},
        {{{0, false}}, {0, 32768}},
    };
    for (const auto& Case : Cases)
    {
        EXPECT_EQ(CountPicks(Children(Case.Entries)), Case.Picks);
    }
}

// The two scores together exceed int32, so the total is held at INT_MAX. The first child's range
// already covers all of that, which leaves the second one without a chance.
TEST_F(UtilityAIDrawTest, TotalsBeyondInt32Saturate)
{
    const TArray<FScoredChild> Big = Children({{MAX_int32, false}, {MAX_int32, false}});
    EXPECT_EQ(PickWeighted(Big, 0), Big[0].Node);
    EXPECT_EQ(PickWeighted(Big, 32767), Big[0].Node) << "the draw stays below INT_MAX, inside the first score";
}

TEST_F(UtilityAIDrawTest, TheGeneratorIsTouchedOnlyWhenThereIsAChoice)
{
    // Notes the first number for this seed, then seeds again so that the sequence restarts at the
    // same place.
    FMath::RandInit(3);
    const int32 Before = FMath::Rand();
    FMath::RandInit(3);
    const TArray<FScoredChild> One = Children({{4, false}});
    EXPECT_EQ(DrawWeighted(One), One[0].Node);
    EXPECT_EQ(DrawWeighted(Children({{5, true}, {5, true}})), nullptr);
    // Had either draw above used a random number, this call would return the second number of the
    // sequence and not the first.
    EXPECT_EQ(FMath::Rand(), Before);
    // The check above used up a number, so the seed is set once more before the draw that really
    // needs one.
    FMath::RandInit(3);
    const TArray<FScoredChild> Two = Children({{1, false}, {3, false}});
    EXPECT_EQ(DrawWeighted(Two), PickWeighted(Two, Before));
}
