/*
 * Checks how relations are handed out at the start of a game from a table of rows. Each test makes
 * characters in several families, puts one row into State->StartingRelations and runs
 * GenerateStartingRelationsWith with scripted numbers in place of chance, then counts the
 * relations held.
 */
#include "CharacterTestFixture.h"

namespace
{
// Raw draws from a list, then always the last one.
class FScriptedRandom : public FStartingRelationsRandom
{
public:
    TArray<int32> Raw;
    int32 Next = 0;
    // Next keeps growing, but the index stops at the last entry: {0, 16383} gives 0, then 16383
    // for every later draw. An empty list gives 0.
    int32 NextRaw() override { return Raw.IsEmpty() ? 0 : Raw[FMath::Min(Next++, Raw.Num() - 1)]; }
};

class FStartingRelationsTest : public FCharacterTest
{
protected:
    URelationData* Friend = nullptr;
    UFamilyBase* Harlow = nullptr;
    UFamilyBase* Vey = nullptr;
    UFamilyBase* Bandits = nullptr;

    void SetUp() override
    {
        FCharacterTest::SetUp();
        // The characters are born in year 70 and so are 30 years old, well above the minimum ages
        // of 16 in Row.
        SetToday(DaysInYears(100));
        Friend = MakeRelationData("Friend", ERelationType::MyFriend);
        Harlow = MakeFamily("Harlow");
        Vey = MakeFamily("Vey");
        Bandits = MakeFamily("Bandits", EFamilyType::Bandits);
    }
    FStartingRelation Row(int32 MinCount, int32 MaxCount) const
    {
        FStartingRelation Result;
        Result.Relation = Friend;
        Result.MinCount = MinCount;
        Result.MaxCount = MaxCount;
        Result.MinAge = 16;
        Result.OtherPersonMinAge = 16;
        return Result;
    }
    // The relation is not shared, so this counts what a character was given by his own family's
    // roll and not what others hold towards him.
    static int32 Given(const UCharacterBase* Character) { return Character->Relations.Num(); }
};
} // namespace

// The row asks for five, but a member gets one at most, so the supply of members ends the roll
// early.
TEST_F(FStartingRelationsTest, EachMemberGetsAtMostOneRelationPerRowAndOnlyNormalFamiliesTakePart)
{
    UCharacterBase* Anna = MakeCharacter("Anna", Harlow, DaysInYears(70), ETextGender::Feminine);
    UCharacterBase* Bert = MakeCharacter("Bert", Harlow, DaysInYears(70));
    UCharacterBase* Cora = MakeCharacter("Cora", Vey, DaysInYears(70), ETextGender::Feminine);
    UCharacterBase* Robber = MakeCharacter("Robber", Bandits, DaysInYears(70));
    State->StartingRelations = {Row(5, 5)};
    FScriptedRandom Random;
    ASSERT_TRUE(State->GenerateStartingRelationsWith(Random));
    EXPECT_EQ(Given(Anna), 1);
    EXPECT_EQ(Given(Bert), 1);
    EXPECT_EQ(Given(Cora), 1) << "Vey's own roll gives Cora one towards Harlow";
    EXPECT_EQ(Given(Robber), 0);
    for (const UCharacterBase* Member : {Anna, Bert, Cora})
    {
        EXPECT_NE(Member->Relations[0]->GetOtherCallable(Member), Robber);
    }
}

TEST_F(FStartingRelationsTest, AReversedCountIsTheMinimumAndTheOppositeGenderIsHonoured)
{
    UCharacterBase* Anna = MakeCharacter("Anna", Harlow, DaysInYears(70), ETextGender::Feminine);
    // Dora is a possible partner by age and family and is ruled out by her gender alone.
    MakeCharacter("Dora", Vey, DaysInYears(70), ETextGender::Feminine);
    UCharacterBase* Emil = MakeCharacter("Emil", Vey, DaysInYears(70));
    // The maximum lies below the minimum, so the count is 2; Anna still gets one, from this single
    // row.
    FStartingRelation Reversed = Row(2, 1);
    Reversed.OtherGender = ERequiredGender::OppositeGenderOnly;
    State->StartingRelations = {Reversed};
    FScriptedRandom Random;
    Random.Raw = {32767};
    ASSERT_TRUE(State->GenerateStartingRelationsWith(Random));
    ASSERT_EQ(Given(Anna), 1);
    EXPECT_EQ(Anna->Relations[0]->GetOtherCallable(Anna), Emil);
    EXPECT_EQ(Given(Emil), 1) << "Vey rolls too: its man towards Harlow's woman";
}

TEST_F(FStartingRelationsTest, AZeroValueRollCreatesNothing)
{
    UCharacterBase* Anna = MakeCharacter("Anna", Harlow, DaysInYears(70), ETextGender::Feminine);
    MakeCharacter("Bert", Vey, DaysInYears(70));
    FStartingRelation Zero = Row(1, 1);
    // The range lies evenly around 0, so a roll from its middle gives a value of 0.
    Zero.MinValue = -10;
    Zero.MaxValue = 10;
    State->StartingRelations = {Zero};
    FScriptedRandom Random;
    Random.Raw = {0, 16383};  // a count of one, then values of 0
    // The call reports success even though no relation comes of it.
    ASSERT_TRUE(State->GenerateStartingRelationsWith(Random));
    EXPECT_EQ(Given(Anna), 0);
}
