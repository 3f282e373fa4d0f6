/*
 * Covers what a death changes: the character's own state, the lists of the living and the dead,
 * relations, and who leads the family next. The fixture builds two families around a married head
 * with a parent and a friend, and the tests then kill one of them and compare both sides.
 * Succession has its own table of child and member ages. Two groups of rules meet here: the
 * relation data decides which ties outlast a death, and the age group decides who may inherit
 * first.
 */
#include "CharacterTestFixture.h"

#include <vector>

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
        // Set before anyone is made, so that the birth days lie in the past. Today being year 60,
        // Head is 40, Wife 38, Elder 60 and Friend 40.
        SetToday(DaysInYears(60));
        Harlow = MakeFamily("Harlow");
        Vey = MakeFamily("Vey");
        Head = MakeCharacter("Aldo", Harlow, DaysInYears(20));
        Wife = MakeCharacter("Cora", Harlow, DaysInYears(22), ETextGender::Feminine);
        Elder = MakeCharacter("Osric", Harlow, 0);
        Friend = MakeCharacter("Bert", Vey, DaysInYears(20));
        Harlow->SetHeadOfFamily(Head);
        // The last two arguments are Shared and KeepAfterDeath. Marriage and child ties are kept,
        // while the friendship leaves the second at false and so ends with a death.
        Married = MakeRelationData("Married", ERelationType::Married, true, true);
        Child = MakeRelationData("Child", ERelationType::MyChild, false, true);
        Friendship = MakeRelationData("Friendship", ERelationType::MyFriend, true);
        Relate(Married, Head, Wife);
        Relate(Friendship, Friend, Head);
        // Runs from parent to child and is not shared, so it does not count among Head's own
        // relations.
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
    // Only the marriage remains of the two shared relations he had.
    EXPECT_EQ(Head->Relations.Num(), 1);
    EXPECT_EQ(Head->GetAgeCallable(), 40);
    // Thirty more years must not age him: his age is counted up to DeathDay.
    SetToday(DaysInYears(90));
    EXPECT_EQ(Head->GetAgeCallable(), 40);
}

TEST_F(FDeathTest, KillingTheDeadChangesNothing)
{
    Head->Death();
    // A later day makes a second death visible, because DeathDay would move from year 60 to year
    // 61 if the call did anything.
    SetToday(DaysInYears(61));
    Head->Death();
    EXPECT_EQ(Head->DeathDay, DaysInYears(60));
    EXPECT_EQ(GameInstance->DeadCharacters.Num(), 1);
}

TEST_F(FDeathTest, WithoutSpouseTheOldestAdultChildInTheFamilySucceeds)
{
    // Head is already a child of Elder through SetUp. At 40 he is in the middle-aged group, so
    // Ivo, who is 30 and in the adult group, goes first although he is younger.
    Harlow->SetHeadOfFamily(Elder);
    UCharacterBase* Younger = MakeCharacter("Ivo", Harlow, DaysInYears(30));
    Relate(Child, Elder, Younger);
    Elder->Death();
    EXPECT_EQ(Harlow->HeadOfFamily.Get(), Younger) << "an adult child of 30 before a middle-aged one of 40";
    // A temporary character leaves no trace among the dead.
    UCharacterBase* Passing = MakeCharacter("Temp", Vey, DaysInYears(30));
    Passing->TemporaryCharacter = true;
    Passing->Death();
    EXPECT_FALSE(GameInstance->DeadCharacters.Contains(Passing));
    EXPECT_FALSE(GameInstance->Characters.Contains(Passing));
    EXPECT_TRUE(Vey->DeadMembers.IsEmpty());
}

// Succession without a spouse in the family, by the ages (in years, today being year 60) of the
// dead head's children and of the family's other members.
TEST_F(FDeathTest, TheSuccessorIsTheFirstAdultOfTheChildrenElseOfTheMembers)
{
    const struct
    {
        const char* Case;
        std::vector<int32> ChildAges;
        std::vector<int32> MemberAges;
        bool bChildrenElsewhere;
        // In the first row the child of 40 is past the adult group, so index 1, aged 30, succeeds.
        // In the second row no child is an adult and the oldest, 50, still goes before the adult
        // member. In the fourth the child lives elsewhere and does not count; 12 is too young and
        // 45 too old, which leaves index 3, aged 20.
        int32 Successor; // index into children then members; -1 none
    } Cases[] = {
        {"oldest adult child", {40, 30, 20}, {25}, false, 1},
        {"no adult child: the oldest", {50, 12}, {25}, false, 0},
        {"no child: first adult member", {}, {3, 25, 20}, false, 1},
        {"children of another family", {30}, {12, 45, 20}, true, 3},
        {"no adult member: the first", {}, {3, 12}, false, 0},
        {"nobody", {}, {}, false, -1},
    };
    for (const auto& Case : Cases)
    {
        // The loop variable is a reference into the array, so the pointer difference is the row
        // number. It gives each row its own family name.
        UFamilyBase* Family = MakeFamily(FString::Printf("House%d", static_cast<int32>(&Case - Cases)));
        UCharacterBase* Old = MakeCharacter("Old", Family, 0);
        Family->SetHeadOfFamily(Old);
        std::vector<UCharacterBase*> People;
        for (const int32 Age : Case.ChildAges)
        {
            UCharacterBase* Kid = MakeCharacter("Kid", Case.bChildrenElsewhere ? Vey : Family, DaysInYears(60 - Age));
            // The relation is made for children in another family too, so that row tests the
            // family condition and not a missing relation.
            Relate(Child, Old, Kid);
            People.push_back(Kid);
        }
        for (const int32 Age : Case.MemberAges)
        {
            // Members join in the order of the table, which is what "first" means in the rows
            // without children: 25 goes before 20 because it was added earlier, not for being
            // older.
            People.push_back(MakeCharacter("Member", Family, DaysInYears(60 - Age)));
        }
        Old->Death();
        EXPECT_EQ(Family->HeadOfFamily.Get(), Case.Successor < 0 ? nullptr : People[Case.Successor]) << Case.Case;
    }
}

// Without any candidate the family is left without a head: a spouse who died before cannot take
// it, and the dead head must not keep it.
TEST_F(FDeathTest, WithNobodyLeftAWidowedHeadLeavesNoHead)
{
    UFamilyBase* Family = MakeFamily("Lone");
    UCharacterBase* Old = MakeCharacter("Old", Family, 0);
    UCharacterBase* Late = MakeCharacter("Late", Family, 0, ETextGender::Feminine);
    // The marriage is kept after a death, so Old still has Late as spouse when he dies himself.
    // The succession has to look at whether the spouse is alive.
    Relate(Married, Old, Late);
    Family->SetHeadOfFamily(Old);
    Late->Death();
    // The death of someone who is not the head leaves the headship alone. Without this check the
    // final null could have come from the first death.
    ASSERT_EQ(Family->HeadOfFamily.Get(), Old);
    Old->Death();
    EXPECT_EQ(Family->HeadOfFamily.Get(), nullptr);
}
