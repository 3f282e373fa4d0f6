/*
 * Runs the battle tree from the bundled content on small boards and on the bundled hill. The base
 * fixture gives two families, a conflict and board helpers; SetUp mounts the real content and
 * copies the tree and its thinking interval from the bundled conflict class onto that conflict.
 * Some tests look at the loaded assets or ask a single node for its choice, while others tick the
 * conflict frame by frame until it is over. CampaignTreeBattle adds Fight, which plays a whole
 * battle from a seed and returns a log, so that two runs can be compared.
 */
#include "../AI/ConflictAIBoardFixture.h"
#include "AssetManager.h"
#include "CameraComponent.h"
#include "Conflicts/PlaygroundSlotActor.h"
#include "Conflicts/PlaygroundUnit.h"
#include "CampaignMainJob.h"
#include "ContentStartup.h"
#include "GameThreadTasks.h"
#include "Misc/Paths.h"
#include "PackageName.h"
#include "Characters/ObjectiveUnit.h"
#include "Conflicts/WinningEffect.h"
#include "UtilityAITree.h"
#include "Widgets/UnitTooltips.h"

using E = EPlaygroundSlotType;

// The bundled battle tree on a hand-made board: the content mounted as /Game/.
class CampaignBattleTree : public FConflictAIBoardTest
{
protected:
    void SetUp() override
    {
        FConflictAIBoardTest::SetUp();
        // Waiting tasks and the earlier content go first, because /Game/ is about to stand for
        // another directory. The project's content directory is set before Initialize, which loads
        // from the same place.
        FGameThreadTasks::DiscardAll();
        FContentStartup::Shutdown();
        FPackageName::UnRegisterMountPoint("/Game/");
        FPaths::SetProjectContentDir(FString(BundledContent()));
        FContentStartup::FOptions Options;
        Options.ProjectDir = FString(BundledContent());
        Options.ContentDir = FString(BundledContent());
        FString Error;
        ASSERT_TRUE(FContentStartup::Initialize(Options, Error)) << *Error;

        const TSoftClassPtr<AConflictResolutionState> StateClass(FSoftObjectPath("/Game/Classes/BP_ConflictState.BP_ConflictState_C"));
        UClass* Class = StateClass.LoadSynchronous();
        ASSERT_TRUE(Class);
        Defaults = Cast<AConflictResolutionState>(Class->GetDefaultObject());
        ASSERT_TRUE(Defaults && Defaults->AITree);
        // The conflict under test was made by the base fixture and not from the bundled class, so
        // the values the tree needs are copied over from that class's defaults.
        Conflict->AITree = Defaults->AITree;
        Conflict->SelectActionInterval = Defaults->SelectActionInterval;
        for (UFamilyBase* Family : {Red, Blue})
        {
            Family->GameState = State;
        }
        State->ActiveStates.Add(Conflict);
        MakePlayer(Blue);
    }

    void TearDown() override
    {
        // The reverse of SetUp: the board and its conflict are taken down while the content they
        // refer to is still mounted.
        FConflictAIBoardTest::TearDown();
        FGameThreadTasks::DiscardAll();
        FContentStartup::Shutdown();
        FPackageName::UnRegisterMountPoint("/Game/");
    }

    // A unit waiting in a reserve slot of its own.
    UMilitaryUnitBase* Waiting(UFamilyBase* Family, float InHealth, float InStamina)
    {
        // The reserve slot's type comes from the family's side, so the conflict must already know
        // which side the family is on.
        UMilitaryUnitBase* Unit = Stand(Family, AddReserve(Conflict->GetPlaygroundSlotTypeForFamily(Family)));
        Unit->Health = InHealth;
        Unit->SocialStamina = InStamina;
        return Unit;
    }

    // One more slot of the type on the board, linked to the node.
    static UPlaygroundSlot* AddBoardSlot(UPlaygroundBase* Board, EPlaygroundSlotType Type, int32 LinkedTo)
    {
        UPlaygroundTemplate* Template = Board->Playground;
        auto* Slot = NewObject<UPlaygroundSlot>(Template);
        Slot->Type = Type;
        Slot->CurrentChangeType = Type;
        Slot->StartSlotType = Type;
        Slot->ConnectedNodes.Add(LinkedTo);
        // Links are indexes kept at both ends. Slots.Num() is the index the new slot is about to
        // get, so this must run before the Add below: on a board of four slots the new one is 4,
        // and LinkedTo now points to it.
        Template->Slots[LinkedTo]->ConnectedNodes.Add(Template->Slots.Num());
        Template->Slots.Add(Slot);
        return Slot;
    }

    // The default object of the bundled conflict class, filled in by SetUp. The class shares it,
    // so tests read from it and write to their own Conflict.
    AConflictResolutionState* Defaults = nullptr;
};

TEST_F(CampaignBattleTree, TheConflictStateNamesTheBattleTreeAndThinksAFewTimesASecond)
{
    EXPECT_EQ(Defaults->AITree->GetPathName(), FString("/Game/AI/AI_Battle.AI_Battle"));
    EXPECT_GT(Defaults->SelectActionInterval, 0.f);
    EXPECT_LT(Defaults->SelectActionInterval, 1.f);
    TArray<UUtilityAIBaseNode*> Nodes;
    Defaults->AITree->GetAllNodes(Nodes);
    int32 Actions = 0;
    for (const UUtilityAIBaseNode* Node : Nodes)
    {
        // Counts the conflict actions in the whole tree, at whatever depth they hang.
        Actions += Node->IsA<UConflictAIActionNode>() ? 1 : 0;
    }
    EXPECT_GE(Actions, 3) << "bring reserves on, advance, take objectives";
    EXPECT_TRUE(Defaults->AITree->FindCycle().IsEmpty());
}

TEST_F(CampaignBattleTree, TheConflictStateShowsItsBoardThroughABackgroundWithACamera)
{
    UClass* Backdrop = Defaults->BackgroundBlueprint.LoadSynchronous();
    ASSERT_TRUE(Backdrop && Backdrop->IsChildOf(APlaygroundBackgroundActor::StaticClass()));
    EXPECT_TRUE(Cast<AActor>(Backdrop->GetDefaultObject())->FindComponentByClass<UCameraComponent>());
    for (const TSoftClassPtr<APlaygroundActor>* Class : {&Defaults->PlaygroundBlueprint, &Defaults->SlotBlueprint})
    {
        EXPECT_TRUE(Class->LoadSynchronous()) << *Class->ToString();
    }
    EXPECT_TRUE(Defaults->SlotBlueprint.LoadSynchronous()->IsChildOf(APlaygroundSlotActor::StaticClass()));
    EXPECT_TRUE(Defaults->UnitBlueprint.LoadSynchronous());
    EXPECT_GE(Defaults->OtherTeamReserves.Num(), 4) << "a reserve layout for every team of a five-team board";
    UClass* Tooltip = Defaults->UnitTooltipClass.LoadSynchronous();
    EXPECT_TRUE(Tooltip && Tooltip->IsChildOf(UUnitTooltip::StaticClass())) << "a hovered unit shows its tooltip";
}

TEST_F(CampaignBattleTree, AFamilyWithReservesBringsOnItsFittestUnitByTheConflictsPool)
{
    // The first list gives the slots in index order and the second links them by index, so both A
    // slots lead to 2, then over 3 to the two B slots.
    UPlaygroundBase* Board = AddBoard({E::A, E::A, E::N, E::O, E::B, E::B}, {{0, 2}, {1, 2}, {2, 3}, {3, 4}, {3, 5}});
    // Set by hand because this test runs the tree directly, without the step that gives a team its
    // focus.
    Conflict->FindTeam(Red)->FocusedPlaygrounds = {Board};
    // The units are opposites, 90 health with 30 stamina against 50 with 80, so looking at the
    // wrong pool picks the wrong unit.
    UMilitaryUnitBase* Strong = Waiting(Red, 90.f, 30.f);
    UMilitaryUnitBase* Eloquent = Waiting(Red, 50.f, 80.f);
    // The node is found by name in the tree that runs, and it keeps its last choice in its own
    // fields, which are read after the run.
    auto* BringOn = Cast<UConflictAIActionNode>(FindObjectFast(Conflict->AITree, FName("BringOn")));
    ASSERT_TRUE(BringOn);

    struct FCase
    {
        const char* Name;
        EPlaygroundType Type;
        UUnitBase* Expected;
    };
    for (const FCase& Case : {FCase{"a battle: by health", EPlaygroundType::Military, Strong},
                              FCase{"a social contest: by stamina", EPlaygroundType::Social, Eloquent}})
    {
        SCOPED_TRACE(Case.Name);
        Conflict->Type = Case.Type;
        for (UMilitaryUnitBase* Unit : {Strong, Eloquent})
        {
            // The units carry the choice of pool themselves, so it has to change together with the
            // conflict's type.
            Unit->UseSocialStamina = Case.Type == EPlaygroundType::Social;
        }
        Conflict->RunAITree(Red);
        EXPECT_EQ(BringOn->ConflictResolution.Get(), Conflict);
        EXPECT_EQ(BringOn->SelectedUnit.Get(), Case.Expected);
    }
}

TEST_F(CampaignBattleTree, TheHillIsFoughtAroundABannerWithObjectiveGroundToWalk)
{
    auto* Hill = Cast<UPlaygroundData>(FSoftObjectPath("/Game/Data/Playgrounds/DA_Playground_Hill.DA_Playground_Hill").TryLoad());
    ASSERT_TRUE(Hill);
    const TArray<UPlaygroundTemplate*> Templates = Hill->LoadTemplates();
    ASSERT_EQ(Templates.Num(), 1);
    EXPECT_TRUE(Templates[0]->SupportsTeamsCount(2));
    UObjectiveData* Banner = nullptr;
    int32 ObjectiveGround = 0;
    for (const UPlaygroundSlot* Slot : Templates[0]->Slots)
    {
        if (const auto* Place = Cast<UObjectiveSlot>(Slot))
        {
            ++ObjectiveGround;
            // Not every objective slot has to name a type. A slot without one keeps the type found
            // before it, and the count above includes both kinds.
            Banner = Place->ObjectiveType ? Place->ObjectiveType : Banner;
        }
    }
    EXPECT_GE(ObjectiveGround, 2) << "room for the banner to move";
    ASSERT_TRUE(Banner);
    EXPECT_EQ(Banner->GetPrimaryAssetId(), FPrimaryAssetId(FPrimaryAssetType("Objective"), "DA_Objective_Banner"));
    EXPECT_GT(Banner->WaitBeforeMovingTime, 0.f);
    UClass* Shown = Banner->ActorClass.LoadSynchronous();
    ASSERT_TRUE(Shown);
    EXPECT_TRUE(Shown->IsChildOf(APlaygroundUnit::StaticClass()));
}

// Two families played only by the bundled tree, on a fresh conflict of the type on one board
// with an objective between the sides: each places its reserves, advances and fights through
// the real fixed-step frame until the board is decided. The log notes every frame's standing
// slots, unit states, pools, morale and the board's conquest, and the outcome, so two runs from
// one seed can be compared.
struct FTreeBattle
{
    FString Log;
    // Frames is also the sign of a battle that hung, since Fight stops at a cap and then leaves
    // Ended false. Decided is about the board and Ended about the conflict. Hurt and
    // StoodOnObjective stay true once a frame has set them.
    int32 Frames = 0;
    int32 Moves = 0;
    bool Decided = false;
    bool Ended = false;
    bool Hurt = false;
    bool StoodOnObjective = false;
};

class CampaignTreeBattle : public CampaignBattleTree
{
protected:
    // With BlueIsThePlayer, Blue is the player's family and nobody plays: the tree places and
    // moves the player's side too, and nobody presses start.
    FTreeBattle Fight(EPlaygroundType InType, int32 InSeed, bool BlueIsThePlayer = false)
    {
        // Replaces the fixture's conflict with a new one, so a test can call Fight several times.
        // The tree and the interval have to be copied again, as SetUp gave them to the conflict
        // before. After the call, Conflict is the one just fought.
        Conflict = World->SpawnActor<AConflictResolutionState>();
        Conflict->Tessaron_GameState = State;
        Conflict->StrategyController = Controller;
        Conflict->AITree = Defaults->AITree;
        Conflict->SelectActionInterval = Defaults->SelectActionInterval;
        Conflict->Type = InType;
        State->ActiveStates.Add(Conflict);
        // Red takes side A and Blue side B before their reserves are laid out.
        Conflict->GetOrCreateTeam(Red);
        Conflict->GetOrCreateTeam(Blue);
        // Otherwise the player only looks on: both sides belong to the tree.
        Onlooker->bIsPlayer = false;
        Blue->bIsPlayer = false;
        // SetUp made Blue the player, and an earlier Fight may have chosen Blue or Onlooker. Both
        // flags are cleared above so that one player is left.
        MakePlayer(BlueIsThePlayer ? Blue : Onlooker);
        Conflict->PlayerSideByTree = BlueIsThePlayer;
        UPlaygroundBase* Board = AddBoard({E::A, E::A, E::N, E::O, E::N, E::B, E::B}, {{0, 2}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {4, 6}});
        Board->WinningEffects.Add(NewObject<UWinningEffect>(Board));
        TArray<UMilitaryUnitBase*> Units;
        for (UFamilyBase* Family : {Red, Red, Blue, Blue})
        {
            UMilitaryUnitBase* Unit = Waiting(Family, 100.f, 100.f);
            Unit->InitializeForPlayground(Conflict);
            // Set again after the unit is initialized, so the contest starts from 100 whatever
            // that step did to the pool. Hurt is measured against this figure.
            Unit->SocialStamina = 100.f;
            Unit->PlaygroundActor = World->SpawnActor<APlaygroundUnit>();
            // The families outlive a call to Fight. A time left over from the last battle would
            // hold back the first action of this one, and two runs from one seed would differ.
            Family->NextActionTime = 0.f;
            Units.Add(Unit);
        }
        for (UFamilyBase* Family : {Red, Blue})
        {
            Conflict->UpdateTeamFocus(Family);
        }
        Conflict->CreateActions();
        Conflict->IsCurrent = true;
        Conflict->State = EConflictResolutionState::EnemyChoosePositions;
        // Seeded after the set-up and just before the first frame, so random numbers drawn while
        // building the board can't shift the battle.
        FMath::RandInit(InSeed);

        FTreeBattle Battle;
        auto Over = [this] { return Conflict->State == EConflictResolutionState::Victory || Conflict->State == EConflictResolutionState::GameOver; };
        // The cap is 20000 frames of 0.05, or 1000 seconds of battle. Reaching it ends the loop
        // with Over() still false.
        for (; !Over() && Battle.Frames < 20000; ++Battle.Frames)
        {
            // Nobody sits at the screen to press start once the tree has placed.
            if (Conflict->State == EConflictResolutionState::PlayerChoosePositions && !BlueIsThePlayer)
            {
                // Needed when Onlooker is the player. When Blue is, the conflict must leave this
                // state by itself, and that is part of what the test checks.
                Conflict->Start();
            }
            Conflict->Tick(0.05f);
            for (UMilitaryUnitBase* Unit : Units)
            {
                const UPlaygroundSlot* Standing = AConflictResolutionState::GetStandingSlot(Unit);
                // The pool that counts depends on the type of contest, so the wear and the log
                // follow stamina in a social one and health otherwise.
                const float Pool = Unit->UseSocialStamina ? Unit->SocialStamina : Unit->Health;
                Battle.Hurt |= Pool < 100.f;
                // Looks at the type the slot started with, because its current type changes as the
                // sides conquer it.
                Battle.StoodOnObjective |= Standing && Standing->StartSlotType == E::O;
                Battle.Log += FString::Printf("%d:%d:%.2f:%d ", Standing ? Board->Playground->Slots.Find(const_cast<UPlaygroundSlot*>(Standing)) : -1,
                                              static_cast<int32>(Unit->UnitState), Pool, Unit->Morale);
            }
            // The conquest of every slot: its side, the side it turns to and how far.
            Battle.Log += "|";
            for (const UPlaygroundSlot* Slot : Board->Playground->Slots)
            {
                Battle.Log += FString::Printf(" %d>%d:%.3f", static_cast<int32>(Slot->Type), static_cast<int32>(Slot->CurrentChangeType), Slot->ChangeProgress);
            }
            Battle.Log += "\n";
        }
        Battle.Ended = Over();
        Battle.Decided = Board->WasKilled;
        // The outcome: how the battle ended, who won the board and the sides' conflict scores.
        Battle.Log += FString::Printf("end %d winners", static_cast<int32>(Conflict->State));
        for (const TWeakObjectPtr<UFamilyBase>& Winner : Board->Winners)
        {
            Battle.Log += FString::Printf(" %s", Winner.IsValid() ? *Winner->GetName() : "none");
        }
        for (UFamilyBase* Family : {Red, Blue})
        {
            Battle.Log += FString::Printf(" score %d", Conflict->GetConflictScore(Family));
        }
        for (UPlaygroundActionBase* Action : Conflict->Actions)
        {
            for (UMilitaryUnitBase* Unit : Units)
            {
                // Moves adds up the uses of every action by the four units, so it is a total for
                // both sides together.
                Battle.Moves += Action->GetCountUsedBy(Unit);
            }
        }
        return Battle;
    }

    // A third family that Fight gives no team. Making it the player leaves both Red and Blue to
    // the tree.
    UFamilyBase* Onlooker = nullptr;

    void SetUp() override
    {
        CampaignBattleTree::SetUp();
        Onlooker = MakeSide("Onlooker");
    }
};

TEST_F(CampaignTreeBattle, BothSidesPlayedByTheTreeFightToAnEndAndRepeatForTheSeed)
{
    for (EPlaygroundType Type : {EPlaygroundType::Military, EPlaygroundType::Social})
    {
        SCOPED_TRACE(Type == EPlaygroundType::Military ? "a battle" : "a social contest");
        const FTreeBattle First = Fight(Type, 11);
        EXPECT_TRUE(First.Ended) << "still going after " << First.Frames << " frames";
        EXPECT_TRUE(First.Decided);
        EXPECT_GE(First.Moves, 4) << "every unit was brought on and came forward";
        EXPECT_TRUE(First.Hurt) << "and they fought";
        EXPECT_TRUE(First.StoodOnObjective);
        // A second battle with the same type and seed on a new conflict and board; anything
        // carried over from the first would show up as a difference.
        const FTreeBattle Again = Fight(Type, 11);
        EXPECT_EQ(Again.Frames, First.Frames);
        // Compared as a truth value, because a failed EXPECT_EQ would print both logs, which hold
        // a line for every frame.
        EXPECT_TRUE(Again.Log == First.Log) << "the same seed, the same battle";
    }
}

TEST_F(CampaignTreeBattle, WithNobodyAtTheScreenTheTreePlacesAndFightsThePlayersSide)
{
    for (EPlaygroundType Type : {EPlaygroundType::Military, EPlaygroundType::Social})
    {
        SCOPED_TRACE(Type == EPlaygroundType::Military ? "a battle" : "a social contest");
        // With the last argument true, Blue is the player and nobody calls Start, so the battle
        // gets under way only if the conflict starts by itself.
        const FTreeBattle Battle = Fight(Type, 5, true);
        EXPECT_TRUE(Battle.Ended) << "still going after " << Battle.Frames << " frames";
        EXPECT_TRUE(Battle.Decided);
        EXPECT_GE(Battle.Moves, 4) << "the player's units were brought on too";
        EXPECT_TRUE(Battle.Hurt);
        // Fight left its own conflict in this member, so the counters belong to the battle just
        // fought.
        EXPECT_GT(Conflict->TreeActionsPerformed, 0);
        EXPECT_GT(Conflict->HitsStruck, 0);
    }
}

// Ties under the bundled actions, on 0 A and 1 A (Red) each linked to empty B slots: going for a
// slot costs the same from either, so only a better unit score takes over; of two equal steps
// forward the first stays.
TEST_F(CampaignBattleTree, TiesKeepTheEarlierPairUnlessTheLaterUnitScoresHigher)
{
    // Slot 0 leads to both 2 and 3, slot 1 to 3 alone. That gives First two equal steps to choose
    // from and Second just one.
    UPlaygroundBase* Board = AddBoard({E::A, E::A, E::B, E::B}, {{0, 2}, {1, 3}, {0, 3}});
    Conflict->Type = EPlaygroundType::Military;
    UMilitaryUnitBase* First = Stand(Red, SlotOf(Board, 0));
    UMilitaryUnitBase* Second = Stand(Red, SlotOf(Board, 1));
    for (UMilitaryUnitBase* Unit : {First, Second})
    {
        Unit->InitializeForPlayground(Conflict);
        // The units need actors because moves are made through them, and none are shown on this
        // board.
        Unit->PlaygroundActor = World->SpawnActor<APlaygroundUnit>();
    }
    Conflict->CreateActions();
    Conflict->State = EConflictResolutionState::Conflict;
    auto* Objective = Cast<UConflictAIActionNode>(FindObjectFast(Conflict->AITree, FName("Objective")));
    ASSERT_TRUE(Objective);

    struct FCase
    {
        const char* Name;
        float FirstHealth;
        float SecondHealth;
        UUnitBase* Best;
        int32 Slot;
    };
    for (const FCase& Case : {FCase{"equal scores: the earlier pair", 80.f, 80.f, First, 2},
                              FCase{"the later unit scores higher", 50.f, 90.f, Second, 3},
                              FCase{"the earlier unit scores higher", 90.f, 50.f, First, 2}})
    {
        SCOPED_TRACE(Case.Name);
        First->Health = Case.FirstHealth;
        Second->Health = Case.SecondHealth;
        UUnitBase* Best = nullptr;
        UPlaygroundSlot* Slot = nullptr;
        // The units are weighed in the order given, and a later pair must be better to take over.
        // At 80 against 80 First keeps the choice and goes to 2, the earlier of its two slots. At
        // 50 against 90 Second wins, and 3 is its single way on.
        ASSERT_TRUE(Objective->SelectBestUnitToObjective({First, Second}, Best, Slot));
        EXPECT_EQ(Best, Case.Best);
        EXPECT_EQ(Slot, SlotOf(Board, Case.Slot));
    }

    // From 0, slots 2 and 3 are both one step on to enemy ground: 10 + 1000 + 3 each.
    EXPECT_EQ(UConflictAIActionNode::SelectUnitBestMoveForward(First, false), SlotOf(Board, 2)) << "the first of equal steps";
    // An objective beside the unit, of no family, neither holds it in a fight nor bars its way on.
    UPlaygroundSlot* Beside = AddBoardSlot(Board, E::O, 0);
    auto* Banner = NewObject<UObjectiveBase>(GameInstance);
    Banner->Health = 50.f;
    Banner->SocialStamina = 50.f;
    Beside->Unit = Banner;
    EXPECT_EQ(UConflictAIActionNode::SelectUnitBestMoveForward(First, false), SlotOf(Board, 2)) << "a banner alongside";
    EXPECT_TRUE(SlotOf(Board, 2)->CanUnitUseSlot(First, true, false));
    // Changing the start type of slot 2 alone is enough to break the tie with slot 3.
    SlotOf(Board, 2)->StartSlotType = E::N;
    EXPECT_EQ(UConflictAIActionNode::SelectUnitBestMoveForward(First, false), SlotOf(Board, 3)) << "+500 for neutral start ground";
    // The delay ends one second after the current clock, so slot 3 is barred for now. The expected
    // answer is null and not slot 2, although slot 2 is still free.
    SlotOf(Board, 3)->AutomoveDelay = Conflict->CurrentPlaygroundTime + 1.f;
    EXPECT_EQ(UConflictAIActionNode::SelectUnitBestMoveForward(First, false), nullptr) << "not before the slot's automove delay";
}

// The bundled tree places its side, the player's unit takes its start slot, and the fight over
// the hill runs to its end while the banner walks its ground.
TEST_F(CampaignBattleTree, AFightOnTheHillEndsWhileItsBannerWalks)
{
    auto* Hill = Cast<UPlaygroundData>(FSoftObjectPath("/Game/Data/Playgrounds/DA_Playground_Hill.DA_Playground_Hill").TryLoad());
    ASSERT_TRUE(Hill);
    UMilitaryUnitData* Kind = MakeUnitKind("DA_HillInfantry", 100);
    UMilitaryUnitBase* Attacker = MakeUnit(Kind, Red);
    UMilitaryUnitBase* Defender = MakeUnit(Kind, Blue);
    // Set before StartConflict, so the conflict is already the current one when the board is laid
    // out and shown.
    Conflict->IsCurrent = true;
    // Moves need the units' actors, so the board is shown with the bundled classes.
    Conflict->BackgroundBlueprint = Defaults->BackgroundBlueprint;
    Conflict->PlaygroundBlueprint = Defaults->PlaygroundBlueprint;
    Conflict->SlotBlueprint = Defaults->SlotBlueprint;
    Conflict->UnitBlueprint = Defaults->UnitBlueprint;
    Conflict->StartConflict(EPlaygroundType::Military, {Attacker, Defender}, FVector(), {}, false, nullptr, {Hill});
    ASSERT_EQ(Conflict->Objectives.Num(), 1);
    UObjectiveBase* Banner = Conflict->Objectives[0];
    // Remembered before the first tick, as the starting place against which the banner's walk is
    // measured.
    const UPlaygroundSlot* BannerStart = Banner->NewSlot.Get();
    ASSERT_TRUE(BannerStart);
    // Gives the tree up to 100 ticks of 0.1, ten seconds, to place its side. If it hasn't finished
    // by then, the assertion after the loop fails.
    for (int32 Frame = 0; Frame < 100 && Conflict->IsInEnemySetupState(); ++Frame)
    {
        Conflict->Tick(0.1f);
    }
    ASSERT_TRUE(Conflict->IsInPlayerSetupState());
    for (UPlaygroundSlot* Slot : Conflict->Playgrounds[0]->Playground->Slots)
    {
        // Takes the first slot of the player's side that accepts the unit, then stops so that it
        // is placed once.
        if (Slot->Type == Conflict->GetPlayerSlotType() && Slot->CanUnitUseSlot(Defender, true, false))
        {
            Slot->SetUnit(Defender, false);
            break;
        }
    }
    Conflict->Start();
    ASSERT_TRUE(Conflict->IsInConflictState());
    // The player sends the unit at the other side's start slot, through the banner's ground.
    UPlaygroundSlot* Goal = Conflict->Playgrounds[0]->Playground->Slots[0];
    TArray<UPlaygroundSlot*> Route;
    int32 Cost = 0;
    // The route starts at the slot where the defender was just placed, so this has to come after
    // SetUnit. The steps found are copied into SavedPath, which the unit then follows during the
    // ticks.
    ASSERT_TRUE(Conflict->PerformPathFinding(Defender, AConflictResolutionState::GetStandingSlot(Defender), Goal, Route, Cost, true));
    for (UPlaygroundSlot* Step : Route)
    {
        Defender->SavedPath.Add(Step);
    }
    bool Walked = false;
    // At most 3000 ticks of 0.1, or 300 seconds. Leaving the conflict state is what counts as the
    // end; whichever side wins is fine.
    for (int32 Frame = 0; Frame < 3000 && Conflict->IsInConflictState(); ++Frame)
    {
        Conflict->Tick(0.1f);
        // Kept once true, because the banner may be back on its first slot when the fight ends.
        Walked |= Banner->NewSlot.Get() != BannerStart;
    }
    EXPECT_FALSE(Conflict->IsInConflictState()) << "the banner neither holds ground nor engages the units beside it";
    EXPECT_TRUE(Walked);
}
