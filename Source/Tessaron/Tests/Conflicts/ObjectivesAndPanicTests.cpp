/*
 * Plays out fights on small boards to check two things: neutral objectives that occupy slots,
 * walk, are drawn, saved and weighed by the AI, and shaken units that flee by way of their
 * reserve. Boards come either from a banner template through StartConflict, which then needs Start
 * twice to reach the fight, or from AddBoard with units placed by hand and State set directly.
 * Some tests drive the conflict with Tick in small time steps, while others call a single query or
 * step. The last tests cover how a unit's choice of slots is narrowed.
 */
#include "BoardFixture.h"
#include "ConflictTestTypes.h"

#include "Characters/ObjectiveUnit.h"
#include "Families/TraditionData.h"
#include "SaveUtils.h"

#include <string>
#include <vector>

using E = EPlaygroundSlotType;

// Adds a banner objective and a template to stand it on. Tests that need the whole course of a
// conflict call StartBannerConflict; the others build a bare board and add their objectives by
// hand.
class FObjectiveBoardTest : public FRedAgainstBlueBoardTest
{
protected:
    void SetUp() override
    {
        FRedAgainstBlueBoardTest::SetUp();
        Banner = NewObject<UObjectiveData>(GameInstance, FName("DA_Banner"));
        // One second of waiting is what the frame counts in the walking and saving tests are
        // worked out from, so a change here moves both.
        Banner->WaitBeforeMovingTime = 1.f;
    }

    // 0 A - 1 N - 2 banner - 3 N - 4 B; objective slots 5 (beside the middle) and 6 (behind 5).
    UPlaygroundTemplate* MakeBannerTemplate()
    {
        auto* Template = NewObject<UPlaygroundTemplate>(GameInstance);
        // Each row is a slot's type and its links, and the row's position is its number. Links are
        // written from both ends, as 1 lists 5 and 5 lists 1, so a new one needs an entry in two
        // rows.
        const std::vector<std::pair<E, std::vector<int32>>> Layout = {
            {E::A, {1}}, {E::N, {0, 2, 5}}, {E::O, {1, 3, 5}}, {E::N, {2, 4, 5}}, {E::B, {3}}, {E::O, {1, 2, 3, 6}}, {E::O, {5}}};
        for (const auto& [Type, Links] : Layout)
        {
            // Objective ground has to be a UObjectiveSlot, as the cast below reads a field that
            // plain slots lack.
            UPlaygroundSlot* Slot = Type == E::O ? NewObject<UObjectiveSlot>(Template) : NewObject<UPlaygroundSlot>(Template);
            Slot->Type = Type;
            for (int32 Link : Links)
            {
                Slot->ConnectedNodes.Add(Link);
            }
            Template->Slots.Add(Slot);
        }
        // Slots 5 and 6 name no objective. They are ground the banner can walk to, and nothing is
        // placed on them at the start.
        Cast<UObjectiveSlot>(Template->Slots[2])->ObjectiveType = Banner;
        return Template;
    }

    // A fresh conflict over the banner board between one unit of each side.
    UPlaygroundBase* StartBannerConflict()
    {
        // The kind is made once and reused, while the units are new on each call, so one test can
        // start several conflicts.
        if (!Kind)
        {
            Kind = MakeUnitKind("DA_BannerInfantry", 100);
        }
        RedUnit = MakeUnit(Kind, Red);
        BlueUnit = MakeUnit(Kind, Blue);
        // The counter keeps the names apart (DA_Hill_1, DA_Hill_2), because creating an object
        // under a name already used in the same outer would take over the earlier one.
        const std::string Name = "DA_Hill_" + std::to_string(++Conflicts);
        UPlaygroundData* Hill = MakePlayground(Name.c_str(), EPlaygroundType::Military, {}, {MakeBannerTemplate()});
        Conflict->StartConflict(EPlaygroundType::Military, {RedUnit, BlueUnit}, FVector(), {}, false, nullptr, {Hill});
        // Null stands for a conflict that built no board, which is why callers assert the result
        // before using it.
        return Conflict->Playgrounds.IsEmpty() ? nullptr : Conflict->Playgrounds[0];
    }

    UObjectiveData* Banner = nullptr;
    UMilitaryUnitBase* RedUnit = nullptr;
    UMilitaryUnitBase* BlueUnit = nullptr;
    int32 Conflicts = 0;
};

TEST_F(FObjectiveBoardTest, TheBoardPlacesItsObjectivesWhichCountOnlyWhenAsked)
{
    UPlaygroundBase* Board = StartBannerConflict();
    ASSERT_TRUE(Board);
    // The template has three objective slots, 2, 5 and 6, but only 2 was given an ObjectiveType.
    ASSERT_EQ(Conflict->Objectives.Num(), 1) << "only the slot that names a kind gets one";
    UObjectiveBase* Objective = Conflict->Objectives[0];
    EXPECT_EQ(Objective->ObjectiveData, Banner);
    EXPECT_EQ(Objective->Playground.Get(), Board);
    EXPECT_FALSE(Objective->AttachedCharacter.IsValid());
    EXPECT_EQ(Objective->Health, static_cast<float>(Banner->PlaygroundHealth));
    EXPECT_EQ(Objective->GetFamily(), nullptr);
    UPlaygroundSlot* Middle = SlotOf(Board, 2);
    EXPECT_EQ(Middle->Unit.Get(), Objective);
    EXPECT_EQ(Objective->NewSlot.Get(), Middle);
    EXPECT_EQ(Objective->UnitState, EUnitState::Attacking);
    EXPECT_EQ(Middle->Type, E::N) << "objective ground is neutral on the built board";
    EXPECT_TRUE(AConflictResolutionState::IsObjectiveSlot(Middle));
    EXPECT_FALSE(AConflictResolutionState::IsObjectiveSlot(SlotOf(Board, 1)));

    // The second argument lets objectives in, and they follow the units in the result. Alive is
    // reused between calls, so each call has to replace its contents rather than append.
    TArray<UUnitBase*> Alive;
    Conflict->GetAliveParticipants(Alive, false, false);
    EXPECT_EQ(Alive, (TArray<UUnitBase*>{RedUnit, BlueUnit}));
    Conflict->GetAliveParticipants(Alive, true, false);
    EXPECT_EQ(Alive, (TArray<UUnitBase*>{RedUnit, BlueUnit, Objective}));
    TArray<UObjectiveBase*> OnBoard;
    EXPECT_TRUE(Conflict->GetObjectivesForPlayground(Board, OnBoard));
    EXPECT_EQ(OnBoard, (TArray<UObjectiveBase*>{Objective}));
    EXPECT_FALSE(Conflict->GetObjectivesForPlayground(nullptr, OnBoard));
    // An objective without health is left out even when objectives are asked for, as a dead unit
    // would be.
    Objective->Health = 0.f;
    Conflict->GetAliveParticipants(Alive, true, false);
    EXPECT_EQ(Alive, (TArray<UUnitBase*>{RedUnit, BlueUnit}));
}

TEST_F(FObjectiveBoardTest, ObjectivesAreShownByTheActorOfTheirKindOrElseTheStatesUnitActor)
{
    // The actor classes have to be set before the conflict starts, because the board's actors are
    // spawned on the way.
    Conflict->BackgroundBlueprint = AConflictTestBackground::StaticClass();
    Conflict->PlaygroundBlueprint = APlaygroundBaseActor::StaticClass();
    Conflict->SlotBlueprint = AConflictTestSlotActor::StaticClass();
    Conflict->UnitBlueprint = APlaygroundUnit::StaticClass();
    Banner->ActorClass = AConflictTestUnitActor::StaticClass();
    UPlaygroundBase* Board = StartBannerConflict();
    ASSERT_TRUE(Board);
    UObjectiveBase* Objective = Conflict->Objectives[0];
    APlaygroundUnit* Shown = Objective->PlaygroundActor.Get();
    ASSERT_TRUE(Shown);
    EXPECT_TRUE(Shown->IsA<AConflictTestUnitActor>());
    EXPECT_EQ(Shown->Unit.Get(), Objective);
    EXPECT_TRUE(Conflict->UnitActors.Contains(Shown));
    ASSERT_TRUE(SlotOf(Board, 2)->SlotActor.IsValid());
    EXPECT_EQ(Shown->GetActorLocation(), SlotOf(Board, 2)->SlotActor->GetActorLocation()) << "drawn on its slot";

    // A slot actor cannot show a unit, so this class must be passed over. Spawning again gives the
    // objective a new actor, now of the conflict's UnitBlueprint.
    Banner->ActorClass = AConflictTestSlotActor::StaticClass();
    Conflict->SpawnConflictActors();
    ASSERT_TRUE(Objective->PlaygroundActor.IsValid());
    EXPECT_EQ(Objective->PlaygroundActor->GetClass(), APlaygroundUnit::StaticClass()) << "not a unit actor: the state's own";
}

TEST_F(FObjectiveBoardTest, AnObjectiveWaitsThenWalksItsSlotsTurningBackOnlyAtAnEnd)
{
    UPlaygroundBase* Board = StartBannerConflict();
    ASSERT_TRUE(Board);
    // The first Start leads to the choice of positions, the second to the fight. The objective's
    // wait is counted in fight time.
    Conflict->Start();
    Conflict->Start();
    ASSERT_EQ(Conflict->State, EConflictResolutionState::Conflict);
    UObjectiveBase* Objective = Conflict->Objectives[0];

    std::vector<int32> Visited = {2};
    // 400 steps of 0.05 make 20 seconds, enough for the five stops compared below. Frame 17 is the
    // eighteenth step, so 18 * 0.05 = 0.9 s have passed, just short of the one second wait.
    for (int32 Frame = 0; Frame < 400; ++Frame)
    {
        Conflict->Tick(0.05f);
        if (Frame == 17)
        {
            EXPECT_EQ(Objective->NewSlot.Get(), SlotOf(Board, 2)) << "still waiting at 0.9 s";
        }
        // NewSlot is turned into its index on the board, and a stop is recorded only when that
        // index changes, so waiting in place adds no entries.
        const int32 Node = Board->Playground->Slots.Find(Objective->NewSlot.Get());
        if (Node != Visited.back())
        {
            Visited.push_back(Node);
        }
    }
    // From the middle to 5, on to the dead end 6 rather than back, then back through 5 to 2.
    ASSERT_GE(Visited.size(), 5u);
    // Slot 2 also touches 1 and 3, but the template drew those as neutral ground, not objective
    // ground, so 5 is the one way on. The walk does not end here, hence the comparison of just the
    // first five stops.
    EXPECT_EQ(std::vector<int32>(Visited.begin(), Visited.begin() + 5), (std::vector<int32>{2, 5, 6, 5, 2}));
    EXPECT_EQ(SlotOf(Board, 6)->Type, E::N) << "nobody conquers for the objective";
}

// The objective belongs to no side: a board is won by the side holding its start slots even
// with the objective still on it, and a unit barred from conquering takes nothing.
TEST_F(FObjectiveBoardTest, ABoardWithItsObjectiveIsWonByConquestUnlessTheConquerorIsBarred)
{
    struct FCase
    {
        const char* Name;
        bool Barred;
        EConflictResolutionState Expected;
    };
    for (const FCase& Case : {FCase{"conquering", false, EConflictResolutionState::Victory},
                              FCase{"barred from conquering", true, EConflictResolutionState::Conflict}})
    {
        SCOPED_TRACE(Case.Name);
        // Each case needs a fresh conflict because the first ends in victory. The spawned state is
        // wired to the game state and controller by hand before anything is started on it.
        Conflict = World->SpawnActor<AConflictResolutionState>();
        Conflict->Tessaron_GameState = State;
        Conflict->StrategyController = Controller;
        Conflict->IsCurrent = true;
        UPlaygroundBase* Board = StartBannerConflict();
        ASSERT_TRUE(Board);
        Conflict->Start();
        ASSERT_EQ(Conflict->State, EConflictResolutionState::PlayerChoosePositions);
        // Red is put straight onto slot 4, the one slot of type B, between the two Starts, so the
        // fight opens with the conquest already under way.
        SlotOf(Board, 4)->SetUnit(RedUnit, false);
        Conflict->Start();
        if (Case.Barred)
        {
            RedUnit->AddTraitMultiplier(ETraitMultiplier::DisableDoingDamageToObjective, 1.f, 0.f, nullptr, false);
        }
        // The loop stops as soon as the conflict is decided. The barred case has to run through
        // all 400 steps, 40 seconds, and still be undecided.
        for (int32 Frame = 0; Frame < 400 && Conflict->State == EConflictResolutionState::Conflict; ++Frame)
        {
            Conflict->Tick(0.1f);
        }
        EXPECT_EQ(Conflict->State, Case.Expected);
        EXPECT_EQ(Board->WasKilled, !Case.Barred);
        // Conquest changes the slot's type, so it is still B only where the red unit was barred.
        EXPECT_EQ(SlotOf(Board, 4)->Type == E::B, Case.Barred) << "the enemy's start slot is taken from it";
        EXPECT_EQ(Board->DidFamilyWin(Red), !Case.Barred);
        EXPECT_TRUE(Conflict->Objectives[0]->NewSlot.IsValid()) << "the objective stays on the board";
    }
}

TEST_F(FObjectiveBoardTest, TheClosestObjectiveIsTheNearestLinkedOneWithAnActor)
{
    // Slot 3 has no links at all, which makes whatever stands on it unreachable from slot 0.
    UPlaygroundBase* Board = AddBoard({E::A, E::N, E::N, E::N}, {{0, 1}, {0, 2}});
    auto* Near = NewObject<UObjectiveBase>(GameInstance);
    auto* Far = NewObject<UObjectiveBase>(GameInstance);
    auto* Unlinked = NewObject<UObjectiveBase>(GameInstance);
    // Far comes before Near on purpose, since the order in which they join Objectives settles the
    // tie below.
    const std::pair<UObjectiveBase*, int32> Placed[] = {{Far, 1}, {Near, 2}, {Unlinked, 3}};
    for (const auto& [Objective, Node] : Placed)
    {
        Objective->Playground = Board;
        Objective->Health = 10.f;
        SlotOf(Board, Node)->SetUnit(Objective, false);
        Conflict->Objectives.Add(Objective);
    }
    UMilitaryUnitBase* Unit = Place(Red, nullptr);
    SlotOf(Board, 0)->SetUnit(Unit, false);
    EXPECT_EQ(Conflict->GetClosestObjective(Unit), nullptr) << "no actor to measure from";
    // Distance is taken between actors, not slots, so each unit gets one at a chosen place. They
    // are added step by step to show that both ends of the measurement need an actor.
    auto Show = [this](UUnitBase* InUnit, FVector Location) { InUnit->PlaygroundActor = World->SpawnActor<APlaygroundUnit>(Location, FRotator()); };
    Show(Unit, FVector(0.f, 0.f, 0.f));
    EXPECT_EQ(Conflict->GetClosestObjective(Unit), nullptr) << "objectives without actors are not measured";
    Show(Far, FVector(50.f, 0.f, 0.f));
    Show(Near, FVector(0.f, 0.f, 30.f));
    Show(Unlinked, FVector(1.f, 0.f, 0.f));
    // Near is 30 away and Far 50. Unlinked is just 1 away, but its slot has no link to the unit's.
    EXPECT_EQ(Conflict->GetClosestObjective(Unit), Near) << "measured in three dimensions";
    // Now both are exactly 50 away, so a later objective must be strictly closer to replace an
    // earlier one.
    Near->PlaygroundActor->SetActorLocation(FVector(0.f, 50.f, 0.f));
    EXPECT_EQ(Conflict->GetClosestObjective(Unit), Far) << "a tie goes to the first listed";
    Far->Playground = nullptr;
    EXPECT_EQ(Conflict->GetClosestObjective(Unit), Near) << "only the unit's playground's objectives";
}

// An objective does not fight: beside it a unit is not engaged, and it is nobody's enemy on the
// board the AI weighs.
TEST_F(FObjectiveBoardTest, AnObjectiveIsNoEnemyOfTheUnitsAroundIt)
{
    // 0 is back row; 2 touches the enemy's slot 3; 1 holds the objective.
    UPlaygroundBase* Board = AddBoard({E::A, E::A, E::A, E::B}, {{0, 1}, {0, 2}, {2, 3}});
    // Slot 1 is preferred but holds the objective, so a unit that is free to advance has to settle
    // for 2.
    SlotOf(Board, 0)->HighPriorityConnections = {1, 2};
    UMilitaryUnitBase* Unit = Place(Red, nullptr);
    SlotOf(Board, 0)->SetUnit(Unit, false);
    auto* Objective = NewObject<UObjectiveBase>(GameInstance);
    // The slot is filled directly, not through SetUnit, so the board shows an occupant while the
    // objective's own slot fields stay as they were.
    SlotOf(Board, 1)->Unit = Objective;
    Conflict->State = EConflictResolutionState::Conflict;
    TArray<UPlaygroundBase*> Contested;
    EXPECT_EQ(Conflict->ShouldMoveToFrontRow(Unit, SlotOf(Board, 0)), SlotOf(Board, 2));
    EXPECT_FALSE(Conflict->IsUnitSavingAPlayground(Unit, false));
    EXPECT_FALSE(Conflict->GetPlaygroundsNotLostYet(Red, Contested, true, 1));

    // The same slot now holds a blue unit next to slot 0. All three answers turn around, which
    // shows that they depend on who stands there and not on the slot being full.
    SlotOf(Board, 1)->Unit = Place(Blue, nullptr);
    EXPECT_EQ(Conflict->ShouldMoveToFrontRow(Unit, SlotOf(Board, 0)), nullptr) << "an enemy there does engage";
    EXPECT_TRUE(Conflict->IsUnitSavingAPlayground(Unit, false));
    EXPECT_TRUE(Conflict->GetPlaygroundsNotLostYet(Red, Contested, true, 1));
}

TEST_F(FObjectiveBoardTest, ASaveMidFightKeepsTheObjectiveWhereItWas)
{
    EXPECT_TRUE(FSavedObjectClasses::IsRestorableClass(UObjectiveBase::StaticClass()));
    UPlaygroundBase* Board = StartBannerConflict();
    ASSERT_TRUE(Board);
    Conflict->Start();
    Conflict->Start();
    UObjectiveBase* Objective = Conflict->Objectives[0];
    // 22 steps of 0.05 make 1.1 seconds: the wait of one second is over and the walk to slot 5 has
    // just begun.
    for (int32 Frame = 0; Frame < 22; ++Frame)
    {
        Conflict->Tick(0.05f);
    }
    ASSERT_EQ(Objective->UnitState, EUnitState::Moving) << "caught between two slots";
    const float Timer = Objective->StateTimer;

    // Saved collects the objects the records refer to, and a record finds an object again by its
    // place in that list. Both records are therefore written against the same list.
    TArray<UObject*> Saved;
    FSaveData StateRecord;
    USaveUtils::SaveData(Conflict, StateRecord, Saved, true, false);
    const int32 Index = Saved.Find(Objective);
    ASSERT_NE(Index, INDEX_NONE);
    FSaveData ObjectiveRecord;
    USaveUtils::SaveData(Objective, ObjectiveRecord, Saved, true, false);

    // Only the objective's entry is swapped for a new object. References to the board, its slots
    // and the banner still lead to the originals, so they can be compared directly below.
    TArray<UObject*> Restored = Saved;
    auto* NewObjective = NewObject<UObjectiveBase>(GameInstance);
    Restored[Index] = NewObjective;
    USaveUtils::LoadData(NewObjective, ObjectiveRecord, Restored, false);
    auto* NewState = World->SpawnActor<AConflictResolutionState>();
    NewState->Tessaron_GameState = State;
    NewState->StrategyController = Controller;
    USaveUtils::LoadData(NewState, StateRecord, Restored, false);

    EXPECT_EQ(NewState->Objectives, (TArray<UObjectiveBase*>{NewObjective}));
    EXPECT_EQ(NewObjective->ObjectiveData, Banner);
    EXPECT_EQ(NewObjective->Playground.Get(), Board);
    EXPECT_EQ(NewObjective->UnitState, EUnitState::Moving);
    // A unit on the move is tied to two slots, the one it left and the one it is heading for. Both
    // must survive together with the timer, or it would resume from the wrong point.
    EXPECT_EQ(NewObjective->OldSlot.Get(), SlotOf(Board, 2));
    EXPECT_EQ(NewObjective->NewSlot.Get(), SlotOf(Board, 5));
    EXPECT_FLOAT_EQ(NewObjective->StateTimer, Timer);
    FString Error;
    // Loading fills in the fields, and RestoreConflict then makes the state playable again. It
    // comes back paused.
    ASSERT_TRUE(NewState->RestoreConflict(GameInstance, Controller, Error)) << *Error;
    EXPECT_TRUE(NewState->Paused);
}

// Sets up fights in which units may flee. Boards, reserves and panic slots are left to each test,
// because the way a unit flees depends on which of them exist.
class FPanicTest : public FRedAgainstBlueBoardTest
{
protected:
    void SetUp() override
    {
        FRedAgainstBlueBoardTest::SetUp();
        Conflict->Type = EPlaygroundType::Military;
    }

    // AddReserve does the building but also lists the slot as a reserve. It has to leave that
    // list, or one slot would serve as both the first and the second stage of a flight.
    UPlaygroundSlot* AddPanicSlot(E Type)
    {
        UPlaygroundSlot* Slot = AddReserve(Type);
        Conflict->ReserveSlots.Remove(Slot);
        Conflict->PanicSlots.Add(Slot);
        return Slot;
    }
};

// A unit shaken below -25 flees one stage a step: into its reserve, and if still shaken there,
// into a panic slot where it is out of the conflict. Morale that recovers on the way keeps it in
// the reserve; a tradition against fleeing keeps it in place.
TEST_F(FPanicTest, AShakenUnitFleesToItsReserveThenToAPanicSlotUnlessItRecovers)
{
    struct FCase
    {
        const char* Name;
        float GriefLength;
        bool Steady;
        int32 Expected; // 0 the board slot, 1 the reserve, 2 the panic slot
    };
    // A length of 0 means the grief does not run out. With a length of 1 it is gone before the
    // second stage, so the unit stays in its reserve.
    for (const FCase& Case : {FCase{"lasting grief", 0.f, false, 2}, FCase{"grief that passes on the way", 1.f, false, 1},
                              FCase{"a steady family", 0.f, true, 0}})
    {
        SCOPED_TRACE(Case.Name);
        Conflict = World->SpawnActor<AConflictResolutionState>();
        Conflict->Tessaron_GameState = State;
        Conflict->StrategyController = Controller;
        Conflict->IsCurrent = true;
        Conflict->Type = EPlaygroundType::Military;
        // Red is shared by the cases, so a tradition left over from an earlier one would change
        // the next.
        Red->Traditions.Empty();
        if (Case.Steady)
        {
            auto* Tradition = NewObject<UTraditionData>(GameInstance);
            Tradition->PreventMilitaryUnitsPanicking = true;
            Red->Traditions.Add(Tradition);
        }
        UPlaygroundBase* Board = AddBoard({E::A, E::N, E::B}, {{0, 1}, {1, 2}});
        UPlaygroundSlot* Reserve = AddReserve(E::A);
        UPlaygroundSlot* Panic = AddPanicSlot(E::A);
        UMilitaryUnitBase* Unit = Place(Red, nullptr);
        // A flight leads to the reserve owned by the unit, so the owner must be set although the
        // unit does not stand there yet.
        Reserve->OwnerUnit = Unit;
        SlotOf(Board, 0)->SetUnit(Unit, false);
        Conflict->AddUnitToCheckPanic(Unit);
        SlotOf(Board, 2)->SetUnit(Place(Blue, nullptr), false);
        Conflict->State = EConflictResolutionState::Conflict;
        Conflict->MoraleModifiers = {UTestRoutModifier::StaticClass()};
        Conflict->LoadMoraleModifiers();
        // The count is a global that the rout modifier raises, so it has to start from zero in
        // each case.
        GRoutHumiliationsHeard = 0;
        // Three griefs at -20 take 60 off the morale, and the assertion below makes sure this
        // reaches the panic threshold.
        for (int32 Stack = 0; Stack < 3; ++Stack)
        {
            Unit->AddPlaygroundMoraleModifier(Conflict, UTestGriefModifier::StaticClass(), true);
        }
        Unit->PlaygroundMoraleModifiers[0]->Length = Case.GriefLength;
        ASSERT_LE(Unit->Morale, -25);
        // The unit was listed by hand and again by its morale changes, yet appears once: this way
        // of listing skips duplicates, whereas ForcePanicked does not.
        ASSERT_EQ(Conflict->CheckPanic.Num(), 1) << "a morale change lists the unit";

        Conflict->Tick(0.05f);
        EXPECT_TRUE(Conflict->CheckPanic.IsEmpty());
        if (Case.Expected > 0)
        {
            EXPECT_EQ(Reserve->Unit.Get(), Unit) << "the flight starts at once";
            EXPECT_EQ(Unit->UnitState, EUnitState::Moving);
        }
        // 200 steps of 0.05 give ten seconds, enough for both stages of the flight and for the
        // short grief to pass.
        for (int32 Frame = 0; Frame < 200; ++Frame)
        {
            Conflict->Tick(0.05f);
        }
        // Expected is the index into this array, so the order must match the note on the FCase
        // field.
        UPlaygroundSlot* Where[] = {SlotOf(Board, 0), Reserve, Panic};
        EXPECT_EQ(Unit->NewSlot.Get(), Where[Case.Expected]);
        EXPECT_EQ(Where[Case.Expected]->Unit.Get(), Unit);
        EXPECT_EQ(Unit->UnitState, EUnitState::Attacking);
        EXPECT_EQ(Conflict->HumiliatedParticipants.Contains(Unit), Case.Expected == 2);
        EXPECT_EQ(GRoutHumiliationsHeard, Case.Expected == 2 ? 2 : 0) << "both units on the field hear of it, once";
        EXPECT_EQ(Unit->PlaygroundMoraleModifiers.IsEmpty(), Case.GriefLength > 0.f) << "spent grief is dropped in the fight";
        if (Case.Expected == 2)
        {
            // The second stage has to clear the reserve, or the unit would stand in two slots at
            // once.
            EXPECT_FALSE(Reserve->HasUnit());
            TArray<UUnitBase*> Living;
            Conflict->GetLivingUnits(Living);
            EXPECT_FALSE(Living.Contains(Unit)) << "out of the conflict";
        }
    }
}

TEST_F(FPanicTest, ThePanicStepTakesListedFightersAtTheThresholdOfTheirPool)
{
    struct FCase
    {
        const char* Name;
        bool Social;
        int32 Morale;
        EUnitState UnitState;
        bool Flees;
    };
    // Each pool is tried on its threshold and one above it: -25 flees and -24 stays, 0 flees and 1
    // stays. The last case is far below but already moving, so it must not be sent off again.
    for (const FCase& Case : {FCase{"health at -25", false, -25, EUnitState::Attacking, true},
                              FCase{"health at -24", false, -24, EUnitState::Attacking, false},
                              FCase{"stamina at 0", true, 0, EUnitState::Attacking, true},
                              FCase{"stamina at 1", true, 1, EUnitState::Attacking, false},
                              FCase{"on the way somewhere", false, -100, EUnitState::Moving, false}})
    {
        SCOPED_TRACE(Case.Name);
        // The cases share one conflict, so the units, reserves and boards of the previous case are
        // removed first.
        Conflict->Participants.Empty();
        Conflict->ReserveSlots.Empty();
        Conflict->Playgrounds.Empty();
        UPlaygroundBase* Board = AddBoard({E::A, E::B}, {});
        UPlaygroundSlot* Reserve = AddReserve(E::A);
        UMilitaryUnitBase* Unit = Place(Red, nullptr);
        Reserve->OwnerUnit = Unit;
        SlotOf(Board, 0)->SetUnit(Unit, false);
        Conflict->State = EConflictResolutionState::Conflict;
        Unit->UseSocialStamina = Case.Social;
        Unit->Morale = Case.Morale;
        Unit->UnitState = Case.UnitState;
        Conflict->AddUnitToCheckPanic(Unit);

        // The step is called directly rather than through Tick, so that nothing else in a fight
        // step can touch the Morale and UnitState set above.
        Conflict->UpdatePanickingUnits(0.f);
        EXPECT_EQ(Reserve->Unit.Get() == Unit, Case.Flees);
        EXPECT_EQ(SlotOf(Board, 0)->Unit.Get() == Unit, !Case.Flees);
        EXPECT_TRUE(Conflict->CheckPanic.IsEmpty()) << "examined or not, the list is done";
    }

    // Forced panic needs no morale of its own.
    Conflict->Participants.Empty();
    Conflict->ReserveSlots.Empty();
    UPlaygroundBase* Board = AddBoard({E::A, E::B}, {});
    UPlaygroundSlot* Reserve = AddReserve(E::A);
    UMilitaryUnitBase* Unit = Place(Red, nullptr);
    Reserve->OwnerUnit = Unit;
    SlotOf(Board, 0)->SetUnit(Unit, false);
    // No call to AddUnitToCheckPanic is needed, as forcing lists the unit itself and drops its
    // Morale to -100.
    Conflict->ForcePanicked(Unit);
    Conflict->UpdatePanickingUnits(0.f);
    EXPECT_EQ(Reserve->Unit.Get(), Unit);
}

TEST_F(FPanicTest, UnitsSentHomeFromADecidedBoardTellTheSteadyTheyRetreated)
{
    // Only the A slot did not start neutral, so the red unit on the neutral slot decides the
    // board in the first step and is sent home.
    UPlaygroundBase* Board = AddBoard({E::A, E::N}, {{0, 1}});
    UPlaygroundSlot* RedReserve = AddReserve(E::A);
    UPlaygroundSlot* BlueReserve = AddReserve(E::B);
    UMilitaryUnitBase* Retreating = Place(Red, nullptr);
    RedReserve->OwnerUnit = Retreating;
    SlotOf(Board, 1)->SetUnit(Retreating, false);
    UMilitaryUnitBase* Shaken = Place(Blue, nullptr);
    BlueReserve->OwnerUnit = Shaken;
    // The shaken unit waits in its own reserve, so it takes no part in deciding the board. At -60
    // it is well past the -25 at which a soldier panics.
    BlueReserve->SetUnit(Shaken, false);
    Shaken->Morale = -60;
    Conflict->MoraleModifiers = {UTestRoutModifier::StaticClass()};
    Conflict->LoadMoraleModifiers();
    Conflict->State = EConflictResolutionState::Conflict;
    GRoutRetreatsHeard = 0;

    // One step has to do it all: decide the board, send the red unit back to its reserve and let
    // the modifiers hear of the retreat.
    Conflict->Tick(0.05f);
    EXPECT_TRUE(Board->WasKilled);
    EXPECT_EQ(RedReserve->Unit.Get(), Retreating);
    EXPECT_EQ(GRoutRetreatsHeard, 1) << "the retreating unit is asked, the shaken one is not";
}

TEST_F(FPanicTest, TheFightStartsWithTheMoraleOfWhoStandsWhere)
{
    UPlaygroundBase* Board = AddBoard({E::A, E::A, E::B}, {{0, 1}, {1, 2}});
    UMilitaryUnitBase* First = Place(Red, nullptr);
    UMilitaryUnitBase* Second = Place(Red, nullptr);
    UMilitaryUnitBase* Alone = Place(Blue, nullptr);
    SlotOf(Board, 0)->SetUnit(First, false);
    SlotOf(Board, 1)->SetUnit(Second, false);
    SlotOf(Board, 2)->SetUnit(Alone, false);
    // Two reds face one blue, so the condition already holds for both reds when the fight opens.
    Conflict->MoraleModifiers = {UTestOutnumberModifier::StaticClass()};
    Conflict->LoadMoraleModifiers();
    // Setting the state by hand skips the earlier stage, so a single Start opens the fight. No
    // Tick follows, so the modifiers found below must come from Start itself.
    Conflict->State = EConflictResolutionState::PlayerChoosePositions;
    Conflict->Start();
    ASSERT_EQ(Conflict->State, EConflictResolutionState::Conflict);
    EXPECT_TRUE(First->HasMoraleModifier(UTestOutnumberModifier::StaticClass()));
    EXPECT_TRUE(Second->HasMoraleModifier(UTestOutnumberModifier::StaticClass()));
    EXPECT_FALSE(Alone->HasMoraleModifier(UTestOutnumberModifier::StaticClass())) << "before any step ran";
}

TEST_F(FPanicTest, HealingInTheReserveIsHeardByMoraleOnlyWhenItHeals)
{
    AddBoard({E::A}, {});
    UPlaygroundSlot* Reserve = AddReserve(E::A);
    UMilitaryUnitBase* Unit = Place(Red, nullptr);
    Reserve->SetUnit(Unit, false);
    Conflict->MoraleModifiers = {UTestMendingModifier::StaticClass()};
    Conflict->LoadMoraleModifiers();
    Conflict->State = EConflictResolutionState::Conflict;
    // At full health HealInReserve has nothing to add, and the mending modifier must not hear of
    // it. At 50 the same call heals and is heard.
    Unit->Health = Unit->GetPlaygroundStartingHealth();
    Conflict->HealInReserve(Unit);
    EXPECT_FALSE(Unit->HasMoraleModifier(UTestMendingModifier::StaticClass())) << "nothing to heal at full health";
    Unit->Health = 50.f;
    Conflict->HealInReserve(Unit);
    EXPECT_GT(Unit->Health, 50.f);
    EXPECT_TRUE(Unit->HasMoraleModifier(UTestMendingModifier::StaticClass()));
}

TEST_F(FObjectiveBoardTest, AUnitsSlotsNarrowToItsPlaygroundTheObjectiveAndWhereItsTeamIsWanted)
{
    // The unit stands on 0 and the objective on 2, so 1, 3 and 4 are free here, along with the
    // single slot of the other board.
    UPlaygroundBase* Board = AddBoard({E::A, E::N, E::N, E::N, E::B}, {{0, 1}, {1, 2}, {2, 3}, {3, 4}});
    UPlaygroundBase* Other = AddBoard({E::A}, {});
    UMilitaryUnitBase* Unit = Place(Red, SlotOf(Board, 0));
    auto* Objective = NewObject<UObjectiveBase>(GameInstance);
    Objective->Playground = Board;
    SlotOf(Board, 2)->SetUnit(Objective, false);
    Conflict->Objectives.Add(Objective);
    Conflict->State = EConflictResolutionState::Conflict;
    FConflictResolutionTeam* Team = Conflict->FindTeam(Red);
    UPlaygroundSlot* Elsewhere = SlotOf(Other, 0);

    struct FCase
    {
        const char* Name;
        bool SamePlayground;
        bool AllowCurrent;
        bool NextToObjective;
        TArray<int32> Wanted;
        TArray<UPlaygroundSlot*> Expected;
    };
    // Wanted holds one target per playground, in the order the boards were added. With {2, 0} the
    // first board wants two and has one red unit, so its slots stay open, while the other wants
    // none. With {1, 0} the first already has its one, so nothing is left.
    const FCase Cases[] = {
        {"every slot it may take", false, false, false, {}, {SlotOf(Board, 1), SlotOf(Board, 3), SlotOf(Board, 4), Elsewhere}},
        {"with the one it holds", false, true, false, {}, {SlotOf(Board, 0), SlotOf(Board, 1), SlotOf(Board, 3), SlotOf(Board, 4), Elsewhere}},
        {"its own playground", true, false, false, {}, {SlotOf(Board, 1), SlotOf(Board, 3), SlotOf(Board, 4)}},
        {"beside the objective", true, false, true, {}, {SlotOf(Board, 1), SlotOf(Board, 3)}},
        {"where more are wanted", false, false, false, {2, 0}, {SlotOf(Board, 1), SlotOf(Board, 3), SlotOf(Board, 4)}},
        {"nowhere it has enough", false, false, false, {1, 0}, {}},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        Team->PlaygroundTargetUnitCounts = Case.Wanted;
        TArray<UPlaygroundSlot*> Slots;
        // The last argument switches the team's targets on, and it is set only for the cases that
        // name some. The return value says whether any slot was found.
        EXPECT_EQ(Conflict->GetAllMySlots(Unit, Slots, true, Case.SamePlayground, Case.AllowCurrent, ESelectSlotType::Any, Case.NextToObjective,
                                          !Case.Wanted.IsEmpty()),
                  !Case.Expected.IsEmpty());
        EXPECT_EQ(Slots, Case.Expected);
    }
}

TEST_F(FObjectiveBoardTest, SafeSlotsHaveNoOneOnTheirOtherTypedNeighbours)
{
    // 0 A (the unit) - 1 A (a teammate) - 2 N - 3 B (an enemy); 0 - 4 N - 5 A.
    UPlaygroundBase* Board = AddBoard({E::A, E::A, E::N, E::B, E::N, E::A}, {{0, 1}, {1, 2}, {2, 3}, {0, 4}, {4, 5}});
    UPlaygroundBase* Other = AddBoard({E::A}, {});
    UMilitaryUnitBase* Unit = Place(Red, SlotOf(Board, 0));
    Place(Red, SlotOf(Board, 1));
    Place(Blue, SlotOf(Board, 3));
    Conflict->State = EConflictResolutionState::Conflict;
    TArray<UPlaygroundSlot*> Safe;

    // Slot 5 touches only the empty 4. Slot 4 touches 5, also empty, and 0, where the asking unit
    // itself stands. The fourth argument keeps the search to the unit's own board.
    EXPECT_TRUE(Conflict->GetSafeSlots(Unit, Safe, ESelectSlotType::Any, true, false));
    EXPECT_EQ(Safe, (TArray<UPlaygroundSlot*>{SlotOf(Board, 4), SlotOf(Board, 5)})) << "own-typed neighbours may be full; 2 borders the enemy";
    // Without that limit the other board's slot counts too; it has no links, so nobody can stand
    // beside it.
    Conflict->GetSafeSlots(Unit, Safe, ESelectSlotType::Any, false, false);
    EXPECT_EQ(Safe, (TArray<UPlaygroundSlot*>{SlotOf(Board, 4), SlotOf(Board, 5), SlotOf(Other, 0)}));
    Conflict->GetSafeSlots(Unit, Safe, ESelectSlotType::FrontRowOnly, true, false);
    EXPECT_EQ(Safe, (TArray<UPlaygroundSlot*>{SlotOf(Board, 4)}));
    Conflict->GetSafeSlots(Unit, Safe, ESelectSlotType::BackRowOnly, true, false);
    EXPECT_EQ(Safe, (TArray<UPlaygroundSlot*>{SlotOf(Board, 5)}));

    // Now 4 is taken and 5 borders it, while 2 still borders the enemy on 3, so no slot on this
    // board qualifies.
    Place(Red, SlotOf(Board, 4));
    EXPECT_FALSE(Conflict->GetSafeSlots(Unit, Safe, ESelectSlotType::Any, true, false)) << "even a teammate on neutral ground makes 5 unsafe";
    // A null unit gets a plain false even with the search open to both boards.
    EXPECT_FALSE(Conflict->GetSafeSlots(nullptr, Safe, ESelectSlotType::Any, false, false));
}
