/*
 * Checks the life of relations between characters and between families: creation, renewal, fading,
 * ending, return to the object pool and the totals read from them. Relate and CreateRelation put a
 * relation into the participants' lists, and the daily passes, UpdateTimedRelations for characters
 * and UpdateRelations for families, then fade or end it. The first participant's pass does this
 * work for a shared relation, so the order of participants counts. Time moves only through
 * SetToday, and a pass has to be called by hand after it.
 */
#include "CharacterTestFixture.h"
#include "CharacterTestTypes.h"
#include "Families/TraditionData.h"

namespace
{
// Anna belongs to one family, Bert and Cora to another. Anna with Bert can therefore stand for a
// relation of either kind, since family kinds need two different families.
class FRelationTest : public FCharacterTest
{
protected:
    UFamilyBase* Harlow = nullptr;
    UFamilyBase* Vey = nullptr;
    UCharacterBase* Anna = nullptr;
    UCharacterBase* Bert = nullptr;
    UCharacterBase* Cora = nullptr;

    void SetUp() override
    {
        FCharacterTest::SetUp();
        Harlow = MakeFamily("Harlow");
        Vey = MakeFamily("Vey");
        Anna = MakeCharacter("Anna", Harlow, 0, ETextGender::Feminine);
        Bert = MakeCharacter("Bert", Vey, 0);
        Cora = MakeCharacter("Cora", Vey, 0, ETextGender::Feminine);
        Harlow->HeadOfFamily = Anna;
        Vey->HeadOfFamily = Bert;
        // Relations made without another SetToday start on day 1000, and the days in the tests are
        // counted from there.
        SetToday(1000);
    }
    // Counts entries and does not just look for one, so an object returned twice shows up as 2.
    int32 PoolCount(const UObject* Object) const
    {
        return Controller->ObjectPool.FilterByPredicate([Object](const UObject* Entry) { return Entry == Object; }).Num();
    }
};
} // namespace

// The value runs in a straight line from the original to 1 or -1 over the length. After 50 of 100
// days, 20 has come to 10.5 and is stored as 11, while -20 has come to -10.5 and is stored as -10:
// halves go up on both sides of zero.
TEST_F(FRelationTest, ATimedValueFadesFromItsOriginalValueTowardsOneAndEndsTheDayAfter)
{
    URelationData* Friend = MakeRelationData("Friend", ERelationType::MyFriend);
    URelationData* Enemy = MakeRelationData("Enemy", ERelationType::MyEnemy);
    URelationBase* Friendship = Relate(Friend, Anna, Bert, 100, 20);
    URelationBase* Enmity = Relate(Enemy, Anna, Cora, 100, -20);
    ASSERT_TRUE(Friendship && Enmity);
    const struct
    {
        int32 Day;
        int32 Friendly;
        int32 Hostile;
    } Cases[] = {{1000, 20, -20}, {1050, 11, -10}, {1100, 1, -1}};
    for (const auto& Case : Cases)
    {
        SetToday(Case.Day);
        Anna->UpdateTimedRelations();
        EXPECT_EQ(Friendship->Value, Case.Friendly) << Case.Day;
        EXPECT_EQ(Enmity->Value, Case.Hostile) << Case.Day;
    }
    // The length is 100 days, so day 1100 still counts and the relation ends on 1101.
    SetToday(1101);
    Anna->UpdateTimedRelations();
    EXPECT_TRUE(Anna->Relations.IsEmpty());
    EXPECT_EQ(Friendship->Value, 0);
}

// The relation is shared, so both participants run the pass, and neither may fade or end it on the
// days from 1000 to 1350.
TEST_F(FRelationTest, ALengthBelowOneIsPermanentInEveryDailyPass)
{
    URelationData* Friend = MakeRelationData("Friend", ERelationType::MyFriend, true);
    URelationBase* Relation = Relate(Friend, Anna, Bert, -5, 30);
    ASSERT_NE(Relation, nullptr);
    for (int32 Day = 1000; Day < 1400; Day += 50)
    {
        SetToday(Day);
        Anna->UpdateTimedRelations();
        Bert->UpdateTimedRelations();
    }
    EXPECT_EQ(Relation->Value, 30);
    EXPECT_TRUE(Anna->Relations.Contains(Relation));
    EXPECT_TRUE(Bert->Relations.Contains(Relation));
}

// A second relation of the same data between the same two is added to the first when both are
// permanent or both are timed. The values are summed; the dates change only if the new length
// exceeds the time left.
TEST_F(FRelationTest, TheSameDataAndPermanenceRenewInsteadOfDoubling)
{
    URelationData* Friend = MakeRelationData("Friend", ERelationType::MyFriend);
    URelationBase* Permanent = Relate(Friend, Anna, Bert, 0, 10);
    Relate(Friend, Anna, Bert, 0, 5);
    EXPECT_EQ(Anna->Relations.Num(), 1);
    EXPECT_EQ(Permanent->Value, 15);
    URelationBase* Timed = Relate(Friend, Anna, Bert, 30, 8);
    EXPECT_EQ(Anna->Relations.Num(), 2) << "a timed one is not a permanent one";
    SetToday(1010);
    // On day 1010 the timed relation has 20 of its 30 days left, and 40 is more. No daily pass has
    // run, so the value is still 8 and the sum is 10.
    Relate(Friend, Anna, Bert, 40, 2);
    EXPECT_EQ(Timed->Value, 10);
    EXPECT_EQ(Timed->OriginalValue, 10);
    EXPECT_EQ(Timed->StartDay, 1010) << "more new time than was left: the new dates";
    EXPECT_EQ(Timed->Length, 40);
    // Five days are fewer than the 40 left, so just the value grows.
    Relate(Friend, Anna, Bert, 5, 1);
    EXPECT_EQ(Timed->StartDay, 1010) << "more time left: the dates stay";
    // A permanent sum of 0 ends the relation.
    Relate(Friend, Anna, Bert, 0, -15);
    // The permanent value was 15, and adding -15 brings it to 0.
    EXPECT_FALSE(Anna->Relations.Contains(Permanent));
}

// The counting class records how often the relation is started and ended, which shows a second
// ending that the lists alone would hide.
TEST_F(FRelationTest, ASharedRelationIsOneObjectInBothListsAndOnlyItsFirstParticipantEndsIt)
{
    URelationData* Lover = MakeRelationData("Lover", ERelationType::MyLover, true, false, UCountingRelation::StaticClass());
    auto* Relation = Cast<UCountingRelation>(Relate(Lover, Anna, Bert, 10, 20));
    ASSERT_NE(Relation, nullptr);
    EXPECT_EQ(Bert->Relations.Last(), Relation);
    EXPECT_EQ(Relation->Activated, 1);
    EXPECT_EQ(Relation->GetName(), FString::Printf("Lover_ID%d", Relation->GetUniqueID()));
    // The second participant's pass neither fades nor ends it.
    SetToday(1005);
    // Half of the ten days are over, so a pass that faded the value would no longer leave 20.
    Bert->UpdateTimedRelations();
    EXPECT_EQ(Relation->Value, 20);
    SetToday(1011);
    Anna->UpdateTimedRelations();
    EXPECT_EQ(Relation->Deactivated, 1);
    EXPECT_EQ(Relation->DeactivatedByTimer, 1);
    EXPECT_FALSE(Bert->Relations.Contains(Relation)) << "ended by its first participant, it leaves both lists at once";
    EXPECT_EQ(PoolCount(Relation), 1);
    // The relation has already left Bert's list, so his pass must not end it or return it to the
    // pool a second time.
    Bert->UpdateTimedRelations();
    EXPECT_EQ(Relation->Deactivated, 1);
    EXPECT_EQ(PoolCount(Relation), 1);
}

// An ended relation goes back to the pool and may be handed out for other characters. If a former
// participant still held the pointer, he would suddenly have a relation that is not his; here Bert
// would appear to be married.
TEST_F(FRelationTest, AReusedPoolObjectNeverTurnsUpInAnotherPairsList)
{
    // Both data use the same class, so an object that served one can be handed out for the other.
    URelationData* Married = MakeRelationData("Married", ERelationType::Married, true, false, UCountingRelation::StaticClass());
    URelationData* Friend = MakeRelationData("Friend", ERelationType::MyFriend, true, false, UCountingRelation::StaticClass());
    UCharacterBase* Dora = MakeCharacter("Dora", Harlow, 0, ETextGender::Feminine);
    URelationBase* Courting = Relate(Friend, Anna, Bert, 5, 10);
    SetToday(1006);
    Anna->UpdateTimedRelations();
    // Taken again from the pool for a marriage of two others.
    URelationBase* Wedding = Relate(Married, Cora, Dora, 0, 50);
    ASSERT_NE(Wedding, nullptr);
    EXPECT_EQ(Bert->GetSpouse(), nullptr);
    EXPECT_FALSE(Bert->Relations.Contains(Courting));
    // Removal by the first participant: both lists, one end, one return.
    auto* Shared = Cast<UCountingRelation>(Relate(Friend, Anna, Cora, 0, 10));
    ASSERT_TRUE(Shared);
    EXPECT_TRUE(Anna->RemoveRelation(Cora, Friend));
    EXPECT_FALSE(Cora->Relations.Contains(Shared));
    EXPECT_EQ(Shared->Deactivated, 1);
    EXPECT_EQ(PoolCount(Shared), 1);
    // Removal by the other takes a shared relation out of both lists, but neither ends nor returns it.
    auto* Other = Cast<UCountingRelation>(Relate(Friend, Anna, Dora, 0, 10));
    ASSERT_TRUE(Other);
    EXPECT_EQ(Other, Shared) << "the pool hands the returned object out again";
    // The object has been used before, so its counter is compared with its state now and not with
    // zero.
    const int32 Before = Other->Deactivated;
    EXPECT_TRUE(Dora->RemoveRelation(Anna, Friend));
    EXPECT_EQ(Other->Deactivated, Before);
    EXPECT_FALSE(Anna->Relations.Contains(Other));
    // It left the pool when it was handed out and has not been put back.
    EXPECT_EQ(PoolCount(Other), 0);
}

TEST_F(FRelationTest, TotalsAreClampedCachedPerFlagAndEmptiedByCreateRelation)
{
    URelationData* Friend = MakeRelationData("Friend", ERelationType::MyFriend);
    URelationData* War = MakeRelationData("War", ERelationType::War);
    Relate(Friend, Anna, Bert, 0, 90);
    Relate(Friend, Anna, Bert, 0, 40);
    EXPECT_EQ(Anna->GetRelationTotalValue(Bert, false), 100);
    // Writing the field directly goes past the cache, so the old total is still returned.
    Anna->Relations[0]->Value = 5;
    EXPECT_EQ(Anna->GetRelationTotalValue(Bert, false), 100) << "cached";
    // War is held by the families and not by the two characters. Creating it empties the cached
    // totals, so the next read adds the changed 5 and -30 to -25.
    Relate(War, Anna, Bert, 0, -30);
    EXPECT_EQ(Harlow->Relations.Num(), 1);
    EXPECT_EQ(Anna->GetRelationTotalValue(Bert, false), -25);
    // The flag skips own war relations only; the family's count either way.
    EXPECT_EQ(Anna->GetRelationTotalValue(Bert, true), -25);
    EXPECT_EQ(Anna->GetFamilyRelationTotalValue(Bert, true), 0);
    EXPECT_EQ(Anna->GetFamilyRelationTotalValue(Bert, false), -30);
    EXPECT_EQ(Harlow->GetFamilyRelationTotalValue(Vey), -30);
    EXPECT_EQ(Anna->GetRelationTotalValue(Cora, false), -30) << "a family relation involves every member";
    EXPECT_EQ(Bert->GetRelationTotalValue(Anna, false), 0) << "not shared: only the first family holds it";
}

// A family total is the relation's value plus the viewer's family's own modifiers plus the other
// family's modifiers towards itself. In the last case Anna's view is -30 + (5 - 2) + (7 - 1) =
// -21, and Bert's is 0 + (0 + 3) + (0 + 8) = 11.
TEST_F(FRelationTest, TraditionsShiftTheFamilyTotalOfTheirOwnersViewAndOfOthersTowardsThem)
{
    struct FModifiers
    {
        int32 Own;
        int32 TowardsMe;
    };
    // The list is emptied first, so modifiers do not pile up from case to case.
    auto Give = [this](UFamilyBase* Family, const TArray<FModifiers>& List) {
        Family->Traditions.Reset();
        for (const FModifiers& Entry : List)
        {
            auto* Tradition = NewObject<UTraditionData>(GameInstance);
            Tradition->FamilyRelationsModifier = Entry.Own;
            Tradition->OtherRelationsTowardsMeModifier = Entry.TowardsMe;
            Family->Traditions.Add(Tradition);
        }
    };
    const struct
    {
        TArray<FModifiers> HarlowHas;
        TArray<FModifiers> VeyHas;
        int32 AnnaTowardsBert;
        int32 BertTowardsAnna;
    } Cases[] = {
        {{}, {}, -30, 0},
        {{{5, 100}}, {}, -25, 100},
        {{{5, 0}, {-2, 8}}, {{0, 7}, {3, -1}}, -21, 11},
    };
    // The war is not shared, so Harlow alone holds it and Bert's side starts from 0.
    Relate(MakeRelationData("War", ERelationType::War), Anna, Bert, 0, -30);
    UCharacterBase* Dora = MakeCharacter("Dora", Harlow, 0, ETextGender::Feminine);
    for (size_t Index = 0; Index < std::size(Cases); ++Index)
    {
        Give(Harlow, Cases[Index].HarlowHas);
        Give(Vey, Cases[Index].VeyHas);
        EXPECT_EQ(Anna->GetFamilyRelationTotalValue(Bert, false), Cases[Index].AnnaTowardsBert) << Index;
        EXPECT_EQ(Bert->GetFamilyRelationTotalValue(Anna, false), Cases[Index].BertTowardsAnna) << Index;
        EXPECT_EQ(Anna->GetFamilyRelationTotalValue(Dora, false), 0) << Index << ": not inside one family";
    }
    // An empty entry must be skipped; the total stays that of the last case.
    Harlow->Traditions.Add(nullptr);
    EXPECT_EQ(Anna->GetFamilyRelationTotalValue(Bert, false), -21);
}

// Three calls are refused: two members of one family, a single participant and missing data. None
// of them may leave anything in the family's list.
TEST_F(FRelationTest, ARelationBetweenMembersOfOneFamilyIsRefusedForFamilyKinds)
{
    URelationData* Alliance = MakeRelationData("Alliance", ERelationType::Alliance, true);
    UCharacterBase* Dora = MakeCharacter("Dora", Harlow, 0, ETextGender::Feminine);
    EXPECT_FALSE(GameInstance->CreateRelation(Alliance, {Anna, Dora}, 0, 10, nullptr));
    EXPECT_FALSE(GameInstance->CreateRelation(Alliance, {Anna}, 0, 10, nullptr));
    EXPECT_FALSE(GameInstance->CreateRelation(nullptr, {Anna, Bert}, 0, 10, nullptr));
    EXPECT_TRUE(Harlow->Relations.IsEmpty());
    ASSERT_TRUE(GameInstance->CreateRelation(Alliance, {Anna, Bert}, 20, 10, nullptr));
    ASSERT_EQ(Vey->Relations.Num(), 1);
    EXPECT_EQ(Vey->Relations[0], Harlow->Relations[0]);
    // Twenty days from day 1000 end on the day after 1020. Vey's pass runs first, to show that the
    // second family leaves the relation alone.
    SetToday(1021);
    Vey->UpdateRelations();
    EXPECT_EQ(Vey->Relations.Num(), 1) << "only the first family's pass ends it";
    Harlow->UpdateRelations();
    EXPECT_TRUE(Harlow->Relations.IsEmpty());
    EXPECT_TRUE(Vey->Relations.IsEmpty());
}

TEST_F(FRelationTest, RemovingWithoutAnotherCharacterDropsEveryRelationOfTheDataAndKeepsTheCaches)
{
    URelationData* Friend = MakeRelationData("Friend", ERelationType::MyFriend);
    Relate(Friend, Anna, Bert, 0, 10);
    Relate(Friend, Anna, Cora, 0, 10);
    EXPECT_EQ(Anna->GetRelationTotalValue(Bert, false), 10);
    // The result is false although both relations are dropped, so it must not be read as "nothing
    // removed".
    EXPECT_FALSE(Anna->RemoveRelation(nullptr, Friend));
    EXPECT_TRUE(Anna->Relations.IsEmpty());
    EXPECT_EQ(Anna->GetRelationTotalValue(Bert, false), 10) << "the cache stays";
    TArray<UCharacterBase*> Friends;
    EXPECT_FALSE(Anna->GetFriends(Friends));
}

TEST_F(FRelationTest, ASavedRelationWithoutTwoParticipantsOfOneKindIsDropped)
{
    URelationData* Friend = MakeRelationData("Friend", ERelationType::MyFriend);
    URelationBase* Good = Relate(Friend, Anna, Bert, 0, 10);
    URelationBase* Broken = Relate(Friend, Anna, Cora, 5, 10);
    // Two characters and one family mix the kinds, which makes the relation invalid.
    Broken->Families.Add(Harlow);
    // This relation is built directly and put into the list by hand; after Pop it has one
    // participant. Together with the null entry that makes three to drop and one to keep.
    URelationBase* Lonely = URelationBase::CreateRelation(GameInstance, Friend, {Anna, Bert}, 0, 0, 1);
    Lonely->Characters.Pop();
    Anna->Relations.Add(Lonely);
    Anna->Relations.Add(nullptr);
    UCharacterBase::RemoveInvalidRelations(Anna, Anna->Relations);
    EXPECT_EQ(Anna->Relations, (TArray<URelationBase*>{Good}));
}
