/*
 * Tests what happens when a war ends and what it leaves behind in the families. Ending a war
 * object settles the winners, the cooldown between the primaries, the relations between the heads,
 * the conquests and the armies still in the field. A family can also leave a war that goes on, or
 * make peace head to head, which leaves the war object in place. Further tests count won wars and
 * carry a family's war records through a save. Four headed families on day 50 serve all of them,
 * and wars are built fresh in each test.
 */
#include "WarFixture.h"
#include "WarTestTypes.h"

#include "GameInstance/SavedObjectClasses.h"
#include "Map/CaravanBase.h"
#include "Locations/LocationBase.h"
#include "SaveUtils.h"
#include "SplineComponent.h"

class FWarEndingTest : public FWarTest
{
protected:
    UFamilyBase* A = nullptr;
    UFamilyBase* B = nullptr;
    UFamilyBase* C = nullptr;
    UFamilyBase* D = nullptr;

    void SetUp() override
    {
        FWarTest::SetUp();
        // All four get a head, since relations after a war and peace between families are made
        // between the heads.
        A = MakeHeadedFamily("A");
        B = MakeHeadedFamily("B");
        C = MakeHeadedFamily("C");
        D = MakeHeadedFamily("D");
        SetToday(50);
    }

    int32 RelationsOfKind(const UFamilyBase* Family, const URelationData* Kind) const
    {
        int32 Count = 0;
        for (const URelationBase* Relation : Family->Relations)
        {
            Count += Relation && Relation->RelationData == Kind ? 1 : 0;
        }
        return Count;
    }
};

TEST_F(FWarEndingTest, WinnersByTheAttackersBalance)
{
    struct FCase
    {
        float Balance;
        int32 AttackersWon, DefendersWon;
    };
    // A side wins from a balance of 25 in its favour, the limit included. At 24 and -24 nobody
    // wins, and at -25 the defenders do.
    for (const FCase& Case : {FCase{25.f, 1, 0}, FCase{24.f, 0, 0}, FCase{-24.f, 0, 0}, FCase{-25.f, 0, 1}})
    {
        SCOPED_TRACE(Case.Balance);
        // The counters and cooldowns live on the families and outlast the war, so they are cleared
        // before each case. Otherwise a win from an earlier case would be counted again.
        for (UFamilyBase* Family : {A, B, C, D})
        {
            Family->RankOffensiveWarsWon = 0;
            Family->RankDefensiveWarsWon = 0;
            Family->WarCooldowns.Reset();
        }
        UWarBase* War = MakeWar({A, B}, {C, D});
        // Only the first attacker gets a score, yet B is counted as a winner too: the balance
        // belongs to the team, and each member shares the result.
        War->Team1[0].WarScoreInput = Case.Balance;
        War->EndWar();
        EXPECT_FALSE(War->IsActive);
        EXPECT_EQ(A->RankOffensiveWarsWon, Case.AttackersWon);
        EXPECT_EQ(B->RankOffensiveWarsWon, Case.AttackersWon);
        EXPECT_EQ(C->RankDefensiveWarsWon, Case.DefendersWon);
        EXPECT_EQ(D->RankDefensiveWarsWon, Case.DefendersWon);
        EXPECT_EQ(War->GetTeam1(), TArray<UFamilyBase*>({A, B})) << "the teams stay as they were";
        // The ended war leaves the game's list and the families' lists, while the object itself
        // stays readable through War.
        EXPECT_FALSE(GameInstance->Wars.Contains(War));
        for (UFamilyBase* Family : {A, B, C, D})
        {
            EXPECT_TRUE(Family->GetWars().IsEmpty());
        }
    }
}

TEST_F(FWarEndingTest, TheDefaultClassLeavesACooldownOfAYearAndNoRelations)
{
    UWarBase* War = StartWar(A, C);
    ASSERT_TRUE(War);
    // B joins as a helper, so that the cooldown can be seen to pass it by.
    ASSERT_TRUE(War->AddParticipantOnSideOf(B, A));
    War->EndWar();
    // Read from the settings instead of written as a number, so the test holds for any length of
    // the year.
    const int32 Year = UDaySettings::GetDaysInYear(War);
    EXPECT_EQ(A->GetWarCooldown(C), Year);
    EXPECT_EQ(C->GetWarCooldown(A), Year);
    EXPECT_EQ(B->GetWarCooldown(C), 0) << "only the primaries";
    EXPECT_EQ(A->GetCanDeclareWarWith(C, Handle("Humiliate")), ECanDeclareWar::WarCooldown);
    // The cooldown was set on day 50, so it ends on this day, and its last day no longer blocks.
    SetToday(50 + Year);
    EXPECT_EQ(A->GetCanDeclareWarWith(C, Handle("Humiliate")), ECanDeclareWar::CanDeclare);
    EXPECT_TRUE(A->Relations.IsEmpty());

    // A second ending on this day would set a new cooldown of a full year. The remaining 0 shows
    // that it does nothing.
    War->EndWar();
    EXPECT_EQ(A->GetWarCooldown(C), 0) << "an ended war ends once";
}

TEST_F(FWarEndingTest, EndRelationsNeedASharedKindAndAValue)
{
    URelationData* Enmity = MakeRelationKind("Enmity", ERelationType::MyEnemy, true);
    URelationData* Comrades = MakeRelationKind("Comrades", ERelationType::MyFriend, true);
    URelationData* Unshared = MakeRelationKind("Unshared", ERelationType::MyFriend, false);
    struct FCase
    {
        URelationData* EnemyKind;
        int32 EnemyValue;
        URelationData* AllyKind;
        int32 AllyValue;
        int32 EnemyRelationsOfA, AllyRelationsOfA;
    };
    // A has two enemies, C and D, and one ally, B, hence 2 and 1. A value of 0 creates no relation
    // at all, not one worth 0, and a kind that is not shared creates none even with values of -50
    // and 10.
    for (const FCase& Case : {FCase{Enmity, -50, Comrades, 10, 2, 1}, FCase{Enmity, 0, Comrades, 0, 0, 0}, FCase{Unshared, -50, Unshared, 10, 0, 0}})
    {
        SCOPED_TRACE(Case.EnemyValue);
        for (UFamilyBase* Family : {A, B, C, D})
        {
            // Relations stay on the characters after a war, so those of the previous case are
            // removed before counting.
            for (const TWeakObjectPtr<UCharacterBase>& Member : Family->Members)
            {
                Member->Relations.Reset();
            }
        }
        UWarBase* War = MakeWar({A, B}, {C, D});
        // Kinds and values are read when the war ends, so they must be set on the war before
        // EndWar.
        War->EnemyRelationOnEnded = Case.EnemyKind;
        War->EnemyRelationValue = Case.EnemyValue;
        War->AllyRelationOnEnded = Case.AllyKind;
        War->AllyRelationValue = Case.AllyValue;
        War->EndWar();
        const UCharacterBase* HeadA = A->HeadOfFamily.Get();
        int32 Enemies = 0;
        int32 Allies = 0;
        for (const URelationBase* Relation : HeadA->Relations)
        {
            // Kind and value must both match. In the last case both kinds are the same object, and
            // the value alone tells enemies from allies.
            Enemies += Relation && Relation->RelationData == Case.EnemyKind && Relation->Value == Case.EnemyValue ? 1 : 0;
            Allies += Relation && Relation->RelationData == Case.AllyKind && Relation->Value == Case.AllyValue ? 1 : 0;
        }
        EXPECT_EQ(Enemies, Case.EnemyRelationsOfA) << "one with each enemy head";
        EXPECT_EQ(Allies, Case.AllyRelationsOfA) << "one with its ally";
    }
}

TEST_F(FWarEndingTest, LeavingAndEndingAllWars)
{
    UWarBase* Led = MakeWar({A}, {C});
    // The first family of a team is its primary: here D leads and A only helps, while A leads the
    // war above.
    UWarBase* Helped = MakeWar({D, A}, {B});
    EXPECT_FALSE(Helped->RemoveParticipant(D)) << "a primary cannot leave";
    EXPECT_FALSE(Helped->RemoveParticipant(C)) << "not in the war";
    // What happens depends on A's role. The war it leads ends for both sides, and from the one it
    // helps in A merely withdraws while D and B fight on.
    A->EndAllWars();
    EXPECT_FALSE(Led->IsActive);
    EXPECT_TRUE(Helped->IsActive);
    EXPECT_EQ(Helped->GetTeam1(), TArray<UFamilyBase*>({D}));
    EXPECT_TRUE(A->GetWars().IsEmpty());
    EXPECT_EQ(D->GetWars(), TArray<UWarBase*>({Helped}));

    // C is free again since the war led by A has ended, so it can join B here and then leave.
    ASSERT_TRUE(Helped->AddParticipantOnSideOf(C, B));
    EXPECT_TRUE(Helped->RemoveParticipant(C));
    EXPECT_TRUE(C->GetWars().IsEmpty());
    EXPECT_TRUE(Helped->ResolvedAlliances.ContainsByPredicate([this](const TWeakObjectPtr<UFamilyBase>& Entry) { return Entry.Get() == C; }))
        << "a family that left stays settled";
}

TEST_F(FWarEndingTest, ThePlayerIsToldOfEachWarItJoinsAndLeaves)
{
    auto* Listener = NewObject<UWarTestListener>(GameInstance);
    // Bound before the war starts, because the first of the two expected calls comes from
    // StartWar.
    State->OnPlayerWarChanged.AddDynamic(Listener, &UWarTestListener::OnPlayerWarChanged);
    C->bIsPlayer = true;
    UWarBase* War = StartWar(A, C);
    War->EndWar();
    // One call for the start and one for the end, both with the player first and the opponent
    // second.
    ASSERT_EQ(Listener->Told.Num(), 2);
    for (const auto& [Player, Other] : Listener->Told)
    {
        EXPECT_EQ(Player, C);
        EXPECT_EQ(Other, A);
    }
}

TEST_F(FWarEndingTest, ConquestsEndWithTheWar)
{
    UWarBase* War = StartWar(A, C);
    ASSERT_TRUE(C->MarkConqueredBy(A));
    // The repeated conquest is refused and pays nothing, so the score stays at 1 instead of rising
    // to 2.
    EXPECT_FALSE(C->MarkConqueredBy(A)) << "conquered once";
    EXPECT_FLOAT_EQ(War->Team1[0].WarScoreInput, 1.f) << "CastleConqueredStart paid once";
    // A conquest needs a war between the two families. B gets its own war with C, while D has none
    // and is refused.
    UWarBase* Second = StartWar(B, C);
    EXPECT_FALSE(C->MarkConqueredBy(D)) << "not at war";
    ASSERT_TRUE(C->MarkConqueredBy(B));
    EXPECT_FLOAT_EQ(Second->Team1[0].WarScoreInput, 1.f);
    EXPECT_TRUE(C->HasBeenConqueredBy(A));
    // A conquest is recorded on both sides, in the conquered family and in the conqueror's
    // ConqueredFiefdoms. Whatever clears one has to clear the other.
    EXPECT_TRUE(A->ConqueredFiefdoms.ContainsByPredicate([this](const TWeakObjectPtr<UFamilyBase>& Entry) { return Entry.Get() == C; }));

    // Removes only the conquest that belongs to this war. B's conquest of the same family rests on
    // the second war.
    War->EndWar();
    EXPECT_FALSE(C->HasBeenConqueredBy(A));
    EXPECT_TRUE(A->ConqueredFiefdoms.IsEmpty());
    EXPECT_TRUE(C->HasBeenConqueredBy(B)) << "still at war with B";

    EXPECT_TRUE(C->ClearConqueredBy(B));
    EXPECT_TRUE(B->ConqueredFiefdoms.IsEmpty());
    EXPECT_FALSE(C->ClearConqueredBy(B));
    // Clearing a conquest does not end the war, so B may conquer C again at once.
    ASSERT_TRUE(C->MarkConqueredBy(B));
    // Drops every conqueror in one go, where ClearConqueredBy drops a single one. Both return
    // false when there was nothing to clear.
    EXPECT_TRUE(C->ClearConquered());
    EXPECT_FALSE(C->HasBeenConquered());
    EXPECT_TRUE(B->ConqueredFiefdoms.IsEmpty());
    EXPECT_FALSE(C->ClearConquered());

    UFamilyBase* Bandits = MakeHeadedFamily("Bandits", EFamilyType::Bandits);
    EXPECT_FALSE(C->MarkConqueredBy(Bandits)) << "the bandits never conquer";
}

TEST_F(FWarEndingTest, PeaceBetweenTheHeadsNeedsTheirWarRelation)
{
    MakeWar({A}, {C});
    // A and C are at war, but this call works on the war relation between their heads, and without
    // one it fails.
    EXPECT_FALSE(A->EndWar(C)) << "no shared war relation";
    EXPECT_FALSE(A->EndWar(B)) << "not at war";
    EXPECT_FALSE(A->EndWar(A));
    URelationData* WarKind = MakeRelationKind("WarRelation", ERelationType::War, true);
    ASSERT_TRUE(GameInstance->CreateRelation(WarKind, {A->HeadOfFamily.Get(), C->HeadOfFamily.Get()}, 0, -50, nullptr));
    State->NotificationsSystem->WarEnded.Text = FText::FromString("{Name1} made peace with {Name2}");
    EXPECT_TRUE(A->EndWar(C));
    // The message puts the other family first: A makes the call, and the text names C before A.
    EXPECT_TRUE(LogTexts().Contains("C made peace with A"));
    EXPECT_EQ(A->GetWars().Num(), 1) << "the war object itself stays";
}

TEST_F(FWarEndingTest, WonWarsAreCountedByRowAndLevel)
{
    FDataTableRowHandle Humiliate = Handle("Humiliate");
    FDataTableRowHandle OtherTable = Humiliate;
    // Differs from the first handle in the table alone, so the separate count below proves that
    // the table is part of the key along with the row and the level.
    OtherTable.DataTable = NewObject<UDataTable>(GameInstance, "OtherTable");
    EXPECT_EQ(A->AddTypeOfWarWon(Humiliate, EFeudalLevel::Count), 1);
    EXPECT_EQ(A->AddTypeOfWarWon(Humiliate, EFeudalLevel::Count), 2);
    EXPECT_EQ(A->AddTypeOfWarWon(Humiliate, EFeudalLevel::Duke), 1);
    EXPECT_EQ(A->AddTypeOfWarWon(OtherTable, EFeudalLevel::Count), 1) << "same row name, other table";
    EXPECT_EQ(A->GetCountWarsWon(Humiliate, EFeudalLevel::Count), 2);
    // A combination that was never counted reads as 0.
    EXPECT_EQ(A->GetCountWarsWon(Humiliate, EFeudalLevel::Baron), 0);
}

TEST_F(FWarEndingTest, TheFamilysWarRecordsComeBackFromItsSave)
{
    EXPECT_TRUE(FSavedObjectClasses::IsRestorableClass(UFamilyBase::StaticClass()));
    A->AddWarCooldown(C, 30);
    A->AddTypeOfWarWon(Handle("Humiliate"), EFeudalLevel::Count);
    A->WarWeariness = 321;
    A->HasDefeatedBandintsDay = 77;
    MakeWar({A}, {C});
    // Succeeds only because of the war made just before it, and gives A an entry in
    // ConqueredFiefdoms to save.
    ASSERT_TRUE(C->MarkConqueredBy(A));
    FSaveData Record;
    // The same list serves saving and loading. It holds C and WarTypes, the objects that the
    // restored references are compared with.
    TArray<UObject*> Saved = {A, C, WarTypes};
    USaveUtils::SaveData(A, Record, Saved, true, false);

    // Loaded into a new family and not back into A, so each value checked below can only have come
    // from the record.
    auto* Restored = NewObject<UFamilyBase>(GameInstance);
    USaveUtils::LoadData(Restored, Record, Saved, false);
    ASSERT_EQ(Restored->WarCooldowns.Num(), 1);
    EXPECT_EQ(Restored->WarCooldowns[0].Family.Get(), C);
    // Set on day 50 for 30 days. The record keeps the end date, 80, and not the days remaining.
    EXPECT_EQ(Restored->WarCooldowns[0].EndDate.DateInDays, 80);
    ASSERT_EQ(Restored->WarsWon.Num(), 1);
    EXPECT_EQ(Restored->WarsWon[0].Type.DataTable, WarTypes);
    EXPECT_EQ(Restored->WarsWon[0].Type.RowName, FName("Humiliate"));
    EXPECT_EQ(Restored->WarsWon[0].Count, 1);
    EXPECT_EQ(Restored->WarWeariness, 321);
    EXPECT_EQ(Restored->HasDefeatedBandintsDay, 77);
    ASSERT_EQ(Restored->ConqueredFiefdoms.Num(), 1);
    EXPECT_EQ(Restored->ConqueredFiefdoms[0].Get(), C);
}

// A straight road of the given length from one node to the other, laid as the map's content lays it.
static void LinkNodes(ANodeBase* From, ANodeBase* To, float Length)
{
    auto* Spline = NewObject<USplineComponent>(From);
    From->AddOwnedComponent(Spline);
    Spline->AttachToComponent(From->GetRootComponent(), FAttachmentTransformRules::KeepRelativeTransform);
    Spline->RegisterComponent();
    // The points are local to the starting node, so the road begins at that node wherever it was
    // spawned.
    Spline->SetSplinePoints({FVector::ZeroVector, FVector(Length, 0.f, 0.f)}, ESplineCoordinateSpace::Local, true);
    From->Links.Add({TSoftObjectPtr<ANodeBase>(To), false, true, 0.f, Spline});
    // The road can be looked up from both ends, but only the starting node's entry carries the
    // spline.
    To->Links.Add({TSoftObjectPtr<ANodeBase>(From), false, false, 0.f, nullptr});
    // Both entries are in place before either node refreshes, so neither refresh runs on a
    // half-made link.
    From->RefreshLinks();
    To->RefreshLinks();
}

TEST_F(FWarEndingTest, LeavingTheLastWarSendsActiveArmiesHome)
{
    A->Fiefdom = World->SpawnActor<AFiefdom>();
    auto* Field = World->SpawnActor<AFiefdom>(FVector(100.f, 0.f, 0.f), FRotator::ZeroRotator);
    LinkNodes(Field, A->Fiefdom.Get(), 100.f);
    auto MakeArmy = [this, Field](EArmyStatus Status)
    {
        auto* Army = NewObject<UCaravanBase>(GameInstance);
        Army->Family = A;
        Army->CaravanType = ECaravanType::Army;
        Army->ArmyStatus = Status;
        // The node from which the way home is worked out. The fiefdom is linked to it by a single
        // road.
        Army->CurrentNode = Field;
        A->Caravans.Add(Army);
        return Army;
    };
    UCaravanBase* Active = MakeArmy(EArmyStatus::Active);
    UCaravanBase* Defeated = MakeArmy(EArmyStatus::Defeated);
    UWarBase* First = MakeWar({A}, {C});
    UWarBase* Second = MakeWar({A}, {D});
    // The army stays put here, because leaving one war is not enough while the family still fights
    // another.
    First->EndWar();
    EXPECT_TRUE(Active->Path.IsEmpty()) << "still at war with D";
    Second->EndWar();
    // The path lists the nodes still to reach and leaves out the one the army stands on, so a
    // single road gives one entry, the fiefdom.
    ASSERT_EQ(Active->Path.Num(), 1);
    EXPECT_EQ(Active->Path.Last().Get(), A->Fiefdom.Get());
    EXPECT_TRUE(Defeated->Path.IsEmpty()) << "a defeated army stays where it is";
}
