#include "CharacterTestFixture.h"

namespace
{
class FDeathTest : public FCharacterTest
{
protected:
    UFamilyBase* Harlow = nullptr;
    UFamilyBase* Vey = nullptr;
    UCharacterBase* Head = nullptr;
    UCharacterBase* Wife = nullptr;
    UCharacterBase* Elder = nullptr;
    UCharacterBase* Friend = nullptr;
    URelationData* Married = nullptr;
    URelationData* Child = nullptr;
    URelationData* Friendship = nullptr;

    void SetUp() override
    {
        FCharacterTest::SetUp();
        SetToday(DaysInYears(60));
        Harlow = MakeFamily("Harlow");
        Vey = MakeFamily("Vey");
        Head = MakeCharacter("Aldo", Harlow, DaysInYears(20));
        Wife = MakeCharacter("Cora", Harlow, DaysInYears(22), ETextGender::Feminine);
        Elder = MakeCharacter("Osric", Harlow, 0);
        Friend = MakeCharacter("Bert", Vey, DaysInYears(20));
        Harlow->SetHeadOfFamily(Head);
        Married = MakeRelationData("Married", ERelationType::Married, true, true);
        Child = MakeRelationData("Child", ERelationType::MyChild, false, true);
        Friendship = MakeRelationData("Friendship", ERelationType::MyFriend, true);
        Relate(Married, Head, Wife);
        Relate(Friendship, Friend, Head);
        Relate(Child, Elder, Head);
    }
};
} // namespace

TEST_F(FDeathTest, DeathEndsWhatDoesNotOutliveItAndHandsTheFamilyOn)
{
    Head->Death();
    EXPECT_TRUE(Head->Dead);
    EXPECT_EQ(Head->DeathDay, DaysInYears(60));
    EXPECT_EQ(Head->Health, 0.f);
    EXPECT_FALSE(GameInstance->Characters.Contains(Head));
    EXPECT_TRUE(GameInstance->DeadCharacters.Contains(Head));
    EXPECT_EQ(Harlow->HeadOfFamily.Get(), Wife) << "the living spouse in the family";
    TArray<UCharacterBase*> Members;
    Harlow->GetFamilyMembers(Members);
    EXPECT_FALSE(Members.Contains(Head));
    EXPECT_EQ(Harlow->DeadMembers.Num(), 1);
    // Kept: the marriage and the parent's child relation; gone: the friendship, on both sides.
    EXPECT_EQ(Wife->GetSpouse(), Head);
    EXPECT_TRUE(Elder->HasChildren());
    EXPECT_TRUE(Friend->Relations.IsEmpty());
    EXPECT_EQ(Head->Relations.Num(), 1);
    EXPECT_EQ(Head->GetAgeCallable(), 40);
    SetToday(DaysInYears(90));
    EXPECT_EQ(Head->GetAgeCallable(), 40);
}

TEST_F(FDeathTest, KillingTheDeadChangesNothing)
{
    Head->Death();
    SetToday(DaysInYears(61));
    Head->Death();
    EXPECT_EQ(Head->DeathDay, DaysInYears(60));
    EXPECT_EQ(GameInstance->DeadCharacters.Num(), 1);
}

TEST_F(FDeathTest, WithoutSpouseTheOldestLivingChildInTheFamilySucceeds)
{
    Harlow->SetHeadOfFamily(Elder);
    UCharacterBase* Younger = MakeCharacter("Ivo", Harlow, DaysInYears(30));
    Relate(Child, Elder, Younger);
    Elder->Death();
    EXPECT_EQ(Harlow->HeadOfFamily.Get(), Head);
    // A temporary character leaves no trace among the dead.
    UCharacterBase* Passing = MakeCharacter("Temp", Vey, DaysInYears(30));
    Passing->TemporaryCharacter = true;
    Passing->Death();
    EXPECT_FALSE(GameInstance->DeadCharacters.Contains(Passing));
    EXPECT_FALSE(GameInstance->Characters.Contains(Passing));
    EXPECT_TRUE(Vey->DeadMembers.IsEmpty());
}
