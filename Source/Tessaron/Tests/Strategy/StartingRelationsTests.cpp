#include "RecordsWorldFixture.h"
#include "Strategy/StartingRelations.h"
#include "UObject/PropertyText.h"

#include <gtest/gtest.h>

#include <deque>
#include <limits>

namespace
{
// Hands out the raw values it is given, then 0.
class FScriptedRandom : public FStartingRelationsRandom
{
public:
    std::deque<int32> Raw;
    int32 Draws = 0;

    int32 NextRaw() override
    {
        ++Draws;
        if (Raw.empty())
        {
            return 0;
        }
        const int32 Value = Raw.front();
        Raw.pop_front();
        return Value;
    }
};
} // namespace

TEST(TessaronStartingRelationsRandom, RangesAndIndicesFollowTheFifteenBitFraction)
{
    struct FCase
    {
        int32 A;
        int32 B;
        int32 Raw;
        int32 Expected;
        int32 Draws;
    };
    constexpr int32 Lowest = std::numeric_limits<int32>::min();
    constexpr int32 Highest = std::numeric_limits<int32>::max();
    const FCase Cases[] = {
        {1, 1, 0x7FFF, 1, 1},
        {-10, 10, 0, -10, 1},
        {-10, 10, 0x7FFF, 10, 1},
        // Only the low 15 bits count: 0x18000 is 0x8000 masked to 0.
        {0, 9, 0x18000, 0, 1},
        {0, 9, 16384, 5, 1},
        // A reversed range is empty: the lower end, without a draw.
        {2, 1, 0x7FFF, 2, 0},
        // b - a + 1 beyond 32 bits neither overflows nor leaves the range.
        {Lowest, Highest, 0x7FFF, Highest, 1},
        {Lowest, Highest, 0, Lowest, 1},
    };
    for (const FCase& Case : Cases)
    {
        FScriptedRandom Random;
        Random.Raw = {Case.Raw};
        EXPECT_EQ(Random.InRange(Case.A, Case.B), Case.Expected) << Case.A << ".." << Case.B << " raw " << Case.Raw;
        EXPECT_EQ(Random.Draws, Case.Draws) << Case.A << ".." << Case.B;
    }

    FScriptedRandom Random;
    Random.Raw = {0x7FFF};
    EXPECT_EQ(Random.Index(4), 3);
    EXPECT_EQ(Random.Index(0), 0);
    EXPECT_EQ(Random.Index(-3), 0);
    EXPECT_EQ(Random.Draws, 1);
}

// The launch seed reaches the roll: it draws from the engine's portable generator, never the
// platform's, whose sequence no seed option sets.
TEST(TessaronStartingRelationsRandom, TheRollDrawsTheSeededSequence)
{
    for (int32 Seed : {1, 7, 90210})
    {
        FMath::RandInit(Seed);
        const int32 Expected[] = {FMath::Rand(), FMath::Rand(), FMath::Rand()};
        FMath::RandInit(Seed);
        FStartingRelationsRandom Random;
        for (int32 Value : Expected)
        {
            EXPECT_EQ(Random.NextRaw(), Value) << Seed;
        }
    }
}

using FStartingRelationsTest = FRecordsWorldTest;

TEST_F(FStartingRelationsTest, RowsTakeTheirDefaultsAndContentGenders)
{
    const FStartingRelation Defaults;
    EXPECT_EQ(Defaults.MinCount, 1);
    EXPECT_EQ(Defaults.MinAge, 12);
    EXPECT_EQ(Defaults.Gender, ETextGender::Neuter);
    EXPECT_EQ(Defaults.MaxAgeDifference, 100);
    EXPECT_EQ(Defaults.MinValue, 10);
    EXPECT_EQ(Defaults.OtherGender, ERequiredGender::AnyGender);

    FString Error;
    ASSERT_TRUE(ImportObjectPropertyText(GameState, "StartingRelations", "((Gender=Feminine,OtherGender=OppositeGenderOnly,MaxCount=3))", PPF_None, &Error)) << *Error;
    ASSERT_EQ(GameState->StartingRelations.Num(), 1);
    const FStartingRelation& Row = GameState->StartingRelations[0];
    EXPECT_EQ(Row.Gender, ETextGender::Feminine);
    EXPECT_EQ(Row.OtherGender, ERequiredGender::OppositeGenderOnly);
    EXPECT_EQ(Row.MaxCount, 3);
}
