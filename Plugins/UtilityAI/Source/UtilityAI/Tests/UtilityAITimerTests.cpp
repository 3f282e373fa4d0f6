/*
 * Tests the timer node, which counts in a controller variable and opens its child once the count
 * reaches a threshold drawn from a seed. The fixture puts one timer under the root with one
 * action, Opened, below it, and binds it to the controller's Counter and Seed. Tests either call
 * CheckTimer for a single check or run whole passes until Opened is returned. Expected thresholds
 * are computed apart from the node. CheckTimer itself can move the counter, so a test has to set
 * it again before it counts passes.
 */
#include "UtilityAITestFixture.h"

#include <bit>

namespace
{
// The seeded stream as documented beside the engine's generators: one step, then the float
// made of the new seed's low 23 bits.
struct FSeededDraw
{
    float Value;
    int32 NextSeed;
};
// The step is done in uint32, where overflow wraps, while int32 overflow would be undefined.
// Adding the exponent bits of 1.0f gives a float in [1, 2), so Value lies in [0, 1). Seed 0 leads
// to 907633515, whose low 23 bits are 1663851, and 1663851 / 8388608 is about 0.198.
FSeededDraw StepSeed(int32 Seed)
{
    const uint32 Next = static_cast<uint32>(Seed) * 196314165u + 907633515u;
    return {std::bit_cast<float>(0x3F800000u | (Next & 0x007FFFFFu)) - 1.f, static_cast<int32>(Next)};
}

// Maps the draw onto Low to High, both included; equal or reversed bounds give Low without a draw.
// Seed 0 with 3 and 8 has a span of 6, and 0.198 * 6 is about 1.19, cut to 1, so the threshold is
// 4. The span is an int64 because MIN_int32 to MAX_int32 makes 4294967296, and the cap at Span - 1
// keeps the result from passing High.
int32 ExpectedThreshold(int32 Seed, int32 Low, int32 High)
{
    const int64 Span = int64(High) - Low + 1;
    if (Span <= 1)
    {
        return Low;
    }
    return static_cast<int32>(Low + FMath::Min<int64>(Span - 1, static_cast<int64>(StepSeed(Seed).Value * static_cast<float>(Span))));
}

class UtilityAITimerTest : public FUtilityAITest
{
protected:
    UUtilityAITree* Tree = nullptr;
    UUtilityAITimerNode* Timer = nullptr;
    UUtilityAITestActionNode* Opened = nullptr;

    void SetUp() override
    {
        FUtilityAITest::SetUp();
        Tree = MakeTree();
        Timer = AddNode<UUtilityAITimerNode>(Tree->TreeRoot);
        Timer->Timer.IncreasingValue = "Counter";
        Timer->Timer.RandomSeed = "Seed";
        Opened = AddNode<UUtilityAITestActionNode>(Timer);
    }

    // Passes until the timer opens; 0 when it does not within the limit.
    int32 PassesUntilOpen(int32 Limit = 50)
    {
        for (int32 Pass = 1; Pass <= Limit; ++Pass)
        {
            if (RunPass(Tree, Controller) == Opened)
            {
                return Pass;
            }
        }
        return 0;
    }
};
} // namespace

TEST_F(UtilityAITimerTest, ATimerOfThreeToEightOpensAtItsSeedsThresholdAndStoresTheNextSeed)
{
    for (const int32 Seed : {0, 1, 7, 12345, -99, MAX_int32})
    {
        Controller->Counter = 0;
        Controller->Seed = Seed;
        // Min and Max are not set in this test, so the 3 and 8 have to match the node's own
        // defaults.
        const int32 Threshold = ExpectedThreshold(Seed, 3, 8);
        EXPECT_EQ(Timer->CheckTimer(Controller).Threshold, Threshold);
        // The check above moved the counter but left Seed alone, so the same threshold holds for
        // the passes that follow.
        Controller->Counter = 0;
        EXPECT_EQ(PassesUntilOpen(), Threshold) << "seed " << Seed;
        EXPECT_EQ(Controller->Counter, 0) << "the counter starts again";
        EXPECT_EQ(Controller->Seed, StepSeed(Seed).NextSeed) << "the seed the draw left";
    }
}

TEST_F(UtilityAITimerTest, OnlyChecksOfADrawnTimerCount)
{
    // 100 passes cannot reach 1000, so the timer never opens and its count is never reset.
    Timer->Timer.Min = Timer->Timer.Max = 1000;
    UUtilityAITestActionNode* Other = AddNode<UUtilityAITestActionNode>(Tree->TreeRoot, 3);
    SetFixedScore(Timer, 1);
    for (int32 i = 0; i < 10; ++i)
    {
        Tree->ResetSelectionState(Controller);
        EXPECT_TRUE(Tree->CanSelectAction(Controller, true));
        Tree->ResetSelectionCache(Controller);
    }
    EXPECT_EQ(Controller->Counter, 0) << "validity does not look at the timer";
    int32 Drawn = 0;
    for (int32 i = 0; i < 100; ++i)
    {
        // A pass that draws the unopened timer does not return Other, so the comparison adds 1 for
        // it.
        Drawn += RunPass(Tree, Controller) != Other;
    }
    EXPECT_GT(Drawn, 0);
    EXPECT_EQ(Controller->Counter, Drawn);
}

TEST_F(UtilityAITimerTest, TheThreeModesOfCounting)
{
    Timer->Timer.Min = Timer->Timer.Max = 3;
    // Counting: every check one step; a negative counter starts again at 0 without a step.
    Controller->Counter = -4;
    EXPECT_EQ(Timer->CheckTimer(Controller).Current, 0);
    EXPECT_EQ(Controller->Counter, 0);
    EXPECT_EQ(Timer->CheckTimer(Controller).Current, 1);
    EXPECT_EQ(Controller->Counter, 1);
    Controller->Counter = MAX_int32;
    EXPECT_EQ(Timer->CheckTimer(Controller).Current, MAX_int32) << "a full counter stays full";

    // Only checking: the counter is read as it stands.
    Timer->DontIncreaseTimerOnlyCheck = true;
    // 2 stays below 3 however often it is read; at 3 the first pass opens the timer.
    Controller->Counter = 2;
    EXPECT_EQ(PassesUntilOpen(5), 0);
    EXPECT_EQ(Controller->Counter, 2);
    Controller->Counter = 3;
    EXPECT_EQ(PassesUntilOpen(1), 1);
    EXPECT_EQ(Controller->Counter, 0);

    // A time function: the counter holds the start time, the value is the time since.
    Timer->DontIncreaseTimerOnlyCheck = false;
    Timer->Timer.TimeFunction = "GetClock";
    Controller->Clock = 100;
    // At 0 the timer counts as not started, so the next check stores the clock's 100. After that
    // 102 - 100 = 2 is too early and 103 - 100 = 3 opens.
    Controller->Counter = 0;
    const UUtilityAITimerNode::FCheck Started = Timer->CheckTimer(Controller);
    EXPECT_TRUE(Started.bSuccess);
    EXPECT_EQ(Started.Current, 0);
    EXPECT_EQ(Controller->Counter, 100);
    Controller->Clock = 102;
    EXPECT_EQ(PassesUntilOpen(1), 0);
    Controller->Clock = 103;
    EXPECT_EQ(PassesUntilOpen(1), 1);
    EXPECT_EQ(Controller->Counter, 103) << "the reset stores the time";
    // MIN_int32 - 103 does not fit in an int32.
    Controller->Clock = MIN_int32;
    EXPECT_EQ(Timer->CheckTimer(Controller).Current, MIN_int32) << "the difference saturates";
}

TEST_F(UtilityAITimerTest, BoundFunctionsShiftTheBoundsAndEqualBoundsDrawNothing)
{
    Timer->Timer.Min = 3;
    Timer->Timer.Max = 8;
    Timer->Timer.MinFunction = "GetMinExtra";
    Timer->Timer.MaxFunction = "GetMaxExtra";
    Controller->MinExtra = 10;
    Controller->MaxExtra = 20;
    Controller->Seed = 77;
    // The bounds are 3 + 10 = 13 and 8 + 20 = 28.
    EXPECT_EQ(Timer->CheckTimer(Controller).Threshold, ExpectedThreshold(77, 13, 28));
    Controller->MaxExtra = 5;
    // The stream is put at 5 so that finding 77 afterwards proves the check seeded it; a draw
    // would have moved it on to the next seed. Both bounds are 13 here, 3 + 10 and 8 + 5.
    FMath::SRandInit(5);
    EXPECT_EQ(Timer->CheckTimer(Controller).Threshold, 13);
    EXPECT_EQ(FMath::GetRandSeed(), 77) << "seeded, but no draw";
    Controller->MaxExtra = 0;
    EXPECT_EQ(Timer->CheckTimer(Controller).Threshold, 13) << "bounds the wrong way round give the lower";

    Timer->Timer.Min = MAX_int32;
    Timer->Timer.Max = MAX_int32;
    EXPECT_EQ(Timer->CheckTimer(Controller).Threshold, MAX_int32) << "bounds saturate";
    Timer->Timer.Min = MIN_int32;
    // With the function still bound, the minimum would rise by 10 and the range would no longer
    // span the whole int32.
    Timer->Timer.MinFunction = FName();
    const UUtilityAITimerNode::FCheck Wide = Timer->CheckTimer(Controller);
    EXPECT_TRUE(Wide.bSuccess);
    EXPECT_EQ(Wide.Threshold, ExpectedThreshold(77, MIN_int32, MAX_int32));
}

TEST_F(UtilityAITimerTest, MissingNamesAndFunctionsFailQuietlyButAMissingTimeFunctionIsFatal)
{
    const struct
    {
        const char* Counter;
        const char* Seed;
        const char* MinFunction;
        const char* MaxFunction;
    } Cases[] = {
        {"Nope", "Seed", nullptr, nullptr},
        {"Counter", "FloatVariable", nullptr, nullptr}, // not an int32
        {"Counter", "WideVariable", nullptr, nullptr},
        {"Counter", "Seed", "Missing", nullptr},
        {"Counter", "Seed", nullptr, "GetClockAsFloat"}, // not an int32 result
    };
    // Each case breaks one name, which must fail a direct check and also keep the timer shut in
    // full passes.
    for (const auto& Case : Cases)
    {
        Timer->Timer.IncreasingValue = Case.Counter;
        Timer->Timer.RandomSeed = Case.Seed;
        Timer->Timer.MinFunction = Case.MinFunction ? FName(Case.MinFunction) : FName();
        Timer->Timer.MaxFunction = Case.MaxFunction ? FName(Case.MaxFunction) : FName();
        EXPECT_FALSE(Timer->CheckTimer(Controller).bSuccess) << Case.Counter << " " << Case.Seed;
        EXPECT_EQ(PassesUntilOpen(10), 0);
    }

    // Clears the MaxFunction left by the last case, so that the counter's name is the only thing
    // missing.
    Timer->Timer.MinFunction = Timer->Timer.MaxFunction = FName();
    Timer->Timer.IncreasingValue = FName();
    Tree->ResetSelectionState(Controller);
    EXPECT_FALSE(Timer->IsValidForSelection(Controller, true));
    Timer->Timer.IncreasingValue = "Counter";
    EXPECT_FALSE(Timer->IsValidForSelection(Controller, true)) << "invalid for the whole pass";
    Tree->ResetSelectionState(Controller);
    EXPECT_TRUE(Timer->IsValidForSelection(Controller, true));

    Timer->Timer.TimeFunction = "NoClock";
    // The fatal error arrives as an exception that the test can catch. If nothing is thrown,
    // Message is never set and the comparison after the try fails.
    FScopedFatalErrorCatcher Catcher;
    FString Message;
    try
    {
        Timer->CheckTimer(Controller);
    }
    catch (const FFatalErrorException& Error)
    {
        Message = Error.Message;
    }
    EXPECT_EQ(Message, FString("Failed to get timer function!"));
}

TEST_F(UtilityAITimerTest, ChildrenDecideValidityOnlyWhenSelectingWithoutThemIsRefused)
{
    // With a threshold of 1 a single check is enough, so only the child can keep the timer from
    // opening.
    Timer->Timer.Min = Timer->Timer.Max = 1;
    Opened->bCanPerform = false;
    Tree->ResetSelectionState(Controller);
    EXPECT_TRUE(Timer->IsValidForSelection(Controller, true)) << "allowed without valid children";
    EXPECT_EQ(Timer->SelectAction(Controller), nullptr);
    EXPECT_EQ(Controller->Counter, 1) << "counted, not opened";

    Timer->AllowSelectingEvenIfNoValidChildren = false;
    // The answer is kept for the whole pass, so each change of a flag needs a reset before
    // validity is asked again.
    Tree->ResetSelectionState(Controller);
    EXPECT_FALSE(Timer->IsValidForSelection(Controller, true));
    Opened->bCanPerform = true;
    Tree->ResetSelectionState(Controller);
    EXPECT_TRUE(Timer->IsValidForSelection(Controller, true));
    // This check takes the counter from 1 to 2, past the threshold, and opening puts it back to 0.
    EXPECT_EQ(Timer->SelectAction(Controller), Opened);
    EXPECT_EQ(Controller->Counter, 0);
}
