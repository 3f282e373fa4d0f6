#include "BoardFixture.h"
#include "BoardRulesAuditTypes.h"
#include "ConflictTestTypes.h"

#include "AI/ConflictAIActionNode.h"
#include "Characters/TraitTypes.h"
#include "Conflicts/PlaygroundEffect.h"
#include "Locations/LocationBase.h"
#include "Map/MapManager.h"
#include "UtilityAITree.h"

#include <functional>
#include <tuple>

using E = EPlaygroundSlotType;

class FBoardRulesTest : public FBoardTest
{
protected:
    void SetUp() override
    {
        FBoardTest::SetUp();
        Red = MakeSide("Red");
        MakePlayer(Red);
        Blue = MakeSide("Blue");
    }

    static TArray<UUnitBase*> Units(std::initializer_list<UUnitBase*> List) { return TArray<UUnitBase*>(List); }

    UFamilyBase* Red = nullptr;
    UFamilyBase* Blue = nullptr;
};

// Who counts as living, fallen or out of the conflict, for each of the state's unit queries:
// standing needs both values above 0, the family split reads only the pool of the conflict's
// type, and a humiliated player unit is also among the fallen of a social conflict.
TEST_F(FBoardRulesTest, UnitQueriesSplitTheStandingTheFallenAndTheHumiliated)
{
    UPlaygroundBase* Board = AddBoard({E::A, E::B}, {{0, 1}});
    UMilitaryUnitBase* Fighting = Place(Red, SlotOf(Board, 0));
    UMilitaryUnitBase* Fallen = Place(Red, nullptr);
    Fallen->Health = 0.f;
    UMilitaryUnitBase* Shamed = Place(Red, nullptr);
    Conflict->HumiliatedParticipants.Add(Shamed);
    UMilitaryUnitBase* Spent = Place(Blue, SlotOf(Board, 1));
    Spent->SocialStamina = 0.f;
    UMilitaryUnitBase* Waiting = Place(Blue, nullptr);
    Conflict->Participants.Insert(nullptr, 2);

    TArray<UFamilyBase*> Families;
    EXPECT_TRUE(Conflict->GetAliveTeamBase(Families));
    EXPECT_EQ(Families, (TArray<UFamilyBase*>{Red, Blue}));
    TArray<UUnitBase*> Found;
    EXPECT_TRUE(Conflict->GetUnitsForFamily(Red, Found));
    EXPECT_EQ(Found, Units({Fighting, Fallen, Shamed}));
    EXPECT_FALSE(Conflict->GetUnitsForFamily(nullptr, Found));
    EXPECT_EQ(Conflict->GetUnitDeadAllies(Fighting), 2) << "the fallen and the humiliated";
    EXPECT_EQ(Conflict->GetUnitDeadAllies(Waiting), 1) << "an exhausted ally counts";
    EXPECT_EQ(Conflict->GetUnitDeadAllies(nullptr), 0);

    struct FCase
    {
        EPlaygroundType Type;
        TArray<UUnitBase*> BlueAlive, BlueDead, PlayerAlive, PlayerDead, OthersAlive, OthersDefeated;
    };
    for (const FCase& Case : {
             FCase{EPlaygroundType::Military, Units({Spent, Waiting}), {}, Units({Fighting, Shamed}), Units({Fallen}), Units({Waiting}), Units({Spent})},
             FCase{EPlaygroundType::Social, Units({Waiting}), Units({Spent}), Units({Fighting, Shamed}), Units({Fallen, Shamed}), Units({Waiting}),
                   Units({Spent})},
         })
    {
        SCOPED_TRACE(static_cast<int32>(Case.Type));
        Conflict->Type = Case.Type;
        TArray<UUnitBase*> Alive;
        TArray<UUnitBase*> Dead;
        EXPECT_TRUE(Conflict->GetAliveUnitsForFamilyNew(Blue, Alive, Dead));
        EXPECT_EQ(Alive, Case.BlueAlive);
        EXPECT_EQ(Dead, Case.BlueDead);
        EXPECT_TRUE(Conflict->GetPlayerUnits(Alive, Dead));
        EXPECT_EQ(Alive, Case.PlayerAlive);
        EXPECT_EQ(Dead, Case.PlayerDead);
        EXPECT_TRUE(Conflict->GetNonPlayerUnits(Alive, Dead));
        EXPECT_EQ(Alive, Case.OthersAlive);
        EXPECT_EQ(Dead, Case.OthersDefeated);
    }
    TArray<UUnitBase*> Alive = {Fighting};
    TArray<UUnitBase*> Dead = {Fighting};
    EXPECT_FALSE(Conflict->GetAliveUnitsForFamilyNew(nullptr, Alive, Dead));
    EXPECT_TRUE(Alive.IsEmpty() && Dead.IsEmpty());
}

// The team's numbers answer neutrally for a family without team or a playground of another
// conflict; the player's reserve is told from the others' only while the player has a team.
TEST_F(FBoardRulesTest, TeamNumbersAndReservesAnswerNeutrallyOutsideTheConflict)
{
    UPlaygroundBase* Board = AddBoard({E::A, E::B}, {});
    UPlaygroundBase* Other = AddBoard({E::A}, {});
    UMilitaryUnitBase* Own = Place(Red, nullptr);
    Place(Blue, nullptr);
    UFamilyBase* Teamless = MakeSide("Green");
    auto* Elsewhere = NewObject<UPlaygroundBase>(GameInstance);
    FConflictResolutionTeam* Team = Conflict->FindTeam(Red);
    ASSERT_NE(Team, nullptr);
    Team->PlaygroundTargetUnitCounts = {3, 1};

    struct FCase
    {
        const char* Name;
        UFamilyBase* Family;
        UPlaygroundBase* Playground;
        int32 Target;
    };
    for (const FCase& Case : {FCase{"own team, first board", Red, Board, 3}, FCase{"own team, second board", Red, Other, 1},
                              FCase{"a board of no conflict", Red, Elsewhere, 0}, FCase{"no board", Red, nullptr, 0},
                              FCase{"a family without team", Teamless, Board, 0}, FCase{"no family", nullptr, Board, 0}})
    {
        EXPECT_EQ(Conflict->GetFamilyPlaygroundTargetCount(Case.Family, Case.Playground), Case.Target) << Case.Name;
    }

    EXPECT_TRUE(Conflict->AddConflictScore(Red, 7));
    EXPECT_TRUE(Conflict->AddConflictScore(Red, -2));
    EXPECT_EQ(Conflict->GetConflictScore(Red), 5);
    EXPECT_FALSE(Conflict->AddConflictScore(Teamless, 7));
    EXPECT_EQ(Conflict->GetConflictScore(Teamless), 0);

    // An empty focus leaves every board open to the team; a family without team has none.
    EXPECT_TRUE(Conflict->IsFocusedPlaygroundForFamily(Red, Other));
    Team->FocusedPlaygrounds = {Board};
    EXPECT_TRUE(Conflict->IsFocusedPlaygroundForFamily(Red, Board));
    EXPECT_FALSE(Conflict->IsFocusedPlaygroundForFamily(Red, Other));
    EXPECT_FALSE(Conflict->IsFocusedPlaygroundForFamily(Teamless, Board));

    UPlaygroundSlot* OwnReserve = AddReserve(E::A);
    UPlaygroundSlot* TheirReserve = AddReserve(E::B);
    UPlaygroundSlot* Spare = AddReserve(E::A);
    OwnReserve->OwnerUnit = Own;
    TArray<UPlaygroundSlot*> Slots;
    EXPECT_TRUE(Conflict->GetReserveSlotsForPlayer(Slots));
    EXPECT_EQ(Slots, (TArray<UPlaygroundSlot*>{OwnReserve, Spare}));
    EXPECT_TRUE(Conflict->GetReserveSlotsForEnemies(Slots));
    EXPECT_EQ(Slots, TArray<UPlaygroundSlot*>{TheirReserve});
    EXPECT_EQ(Conflict->GetFirstReserveSlotForUnit(Own), OwnReserve);
    OwnReserve->Unit = Own;
    EXPECT_EQ(Conflict->GetFirstReserveSlotForUnit(Own), OwnReserve) << "its own slot, where it stands";
    EXPECT_EQ(Conflict->GetFirstReserveSlotForUnit(nullptr), nullptr);

    MakePlayer(Teamless);
    EXPECT_FALSE(Conflict->GetReserveSlotsForPlayer(Slots));
    EXPECT_FALSE(Conflict->GetReserveSlotsForEnemies(Slots));
    EXPECT_TRUE(Slots.IsEmpty());
}

// Moving is the player's only while placing or fighting on at least one board, and the speed
// factor follows the conflict's type.
TEST_F(FBoardRulesTest, PlayerMovesAndTheSpeedFactorFollowTheConflict)
{
    using S = EConflictResolutionState;
    Conflict->MilitaryConflictSpeedMultiplier = 3.f;
    Conflict->SocialConflictSpeedMultiplier = 0.5f;
    Conflict->Type = EPlaygroundType::Military;
    EXPECT_FLOAT_EQ(Conflict->GetSpeedMultiplier(), 3.f);
    Conflict->Type = EPlaygroundType::Social;
    EXPECT_FLOAT_EQ(Conflict->GetSpeedMultiplier(), 0.5f);

    struct FCase
    {
        S State;
        bool Moves;
    };
    for (const bool WithBoard : {false, true})
    {
        if (WithBoard)
        {
            AddBoard({E::A}, {});
        }
        for (const FCase& Case : {FCase{S::EnemyChoosePositions, false}, FCase{S::PlayerChoosePositions, true}, FCase{S::WaitStart, false},
                                  FCase{S::Conflict, true}, FCase{S::GameOver, false}, FCase{S::Victory, false}})
        {
            Conflict->State = Case.State;
            EXPECT_EQ(Conflict->CanPlayerMoveUnits(), WithBoard && Case.Moves) << static_cast<int32>(Case.State) << (WithBoard ? " with" : " without");
        }
    }
}

// The template's own unit queries: front-row presence by family data, the only family on the
// board, and a fight between two slots either way.
TEST_F(FBoardRulesTest, TemplateQueriesReadTheOccupantsOfItsSlots)
{
    // 0 (A) faces 1 (B); 2 (A) stands behind 0.
    UPlaygroundBase* Board = AddBoard({E::A, E::B, E::A}, {{0, 1}, {0, 2}});
    UPlaygroundTemplate* Template = Board->Playground;
    UMilitaryUnitBase* Front = Place(Red, SlotOf(Board, 0));
    UMilitaryUnitBase* Back = Place(Red, SlotOf(Board, 2));

    EXPECT_TRUE(Template->HasUnitsInFrontRow(Red->FamilyData, nullptr));
    EXPECT_FALSE(Template->HasUnitsInFrontRow(Red->FamilyData, Front)) << "the unit behind is not in the front row";
    EXPECT_FALSE(Template->HasUnitsInFrontRow(Blue->FamilyData, nullptr));

    EXPECT_TRUE(Template->IsTheOnlyFamily(Red->FamilyData, false));
    EXPECT_FALSE(Template->IsTheOnlyFamily(Blue->FamilyData, false));
    EXPECT_FALSE(Template->IsTheOnlyFamily(nullptr, false));
    UMilitaryUnitBase* Foe = Place(Blue, SlotOf(Board, 1));
    EXPECT_FALSE(Template->IsTheOnlyFamily(Red->FamilyData, false));
    Foe->UnitState = EUnitState::Moving;
    EXPECT_TRUE(Template->IsTheOnlyFamily(Red->FamilyData, true)) << "a unit still on its way is not counted";
    SlotOf(Board, 0)->Unit = nullptr;
    SlotOf(Board, 2)->Unit = nullptr;
    EXPECT_FALSE(Template->IsTheOnlyFamily(Blue->FamilyData, true)) << "no unit counted at all";

    SlotOf(Board, 0)->Unit = Front;
    SlotOf(Board, 2)->Unit = Back;
    EXPECT_FALSE(Template->AttackingBetweenSlots(0, 1));
    Foe->Enemy = Front;
    EXPECT_TRUE(Template->AttackingBetweenSlots(0, 1));
    EXPECT_TRUE(Template->AttackingBetweenSlots(1, 0));
    EXPECT_FALSE(Template->AttackingBetweenSlots(1, 2));
    EXPECT_FALSE(Template->AttackingBetweenSlots(1, 9)) << "a node outside the template";
}

// The forward step of the automatic advance stays put for a unit that is not settled into the
// fight, is held by an enemy beside it, or has nothing left to go for.
TEST_F(FBoardRulesTest, TheForwardStepIsWithheldUntilTheUnitIsFreeToGo)
{
    // 0 (A) - 1 (A) - 2 (B) - 3 (B), and 4 (B) beside 0.
    UPlaygroundBase* Board = AddBoard({E::A, E::A, E::B, E::B, E::B}, {{0, 1}, {1, 2}, {2, 3}, {0, 4}});
    Conflict->Type = EPlaygroundType::Military;
    Conflict->State = EConflictResolutionState::Conflict;
    auto* Move = NewObject<UScriptedPlaygroundAction>(Conflict);
    Move->ConflictResolutionState = Conflict;
    Conflict->Actions.Add(Move);
    UMilitaryUnitBase* Mover = Place(Red, SlotOf(Board, 0));
    Mover->PlaygroundActor = World->SpawnActor<APlaygroundUnit>();
    UMilitaryUnitBase* Foe = Place(Blue, nullptr);

    struct FCase
    {
        const char* Name;
        std::function<void()> Arrange;
        int32 Step;
    };
    const FCase Cases[] = {
        // Beside it 10 + 1000 + 3 for enemy ground; two steps on toward 2 costs 20 + 1000.
        {"free: onto the enemy's ground beside it", [] {}, 4},
        {"moving", [&] { Mover->UnitState = EUnitState::Moving; }, -1},
        {"on a saved path", [&] { Mover->SavedPath.Add(SlotOf(Board, 1)); }, -1},
        {"an enemy beside it", [&] { SlotOf(Board, 4)->Unit = Foe; }, -1},
        {"an enemy beside it that it may ignore",
         [&]
         {
             SlotOf(Board, 4)->Unit = Foe;
             Mover->AddTraitMultiplier(ETraitMultiplier::IgnoreEngangedInCombat, 1.f, 10.f, nullptr, false);
         },
         1},
        {"its slot still being taken", [&] { SlotOf(Board, 0)->ChangeProgress = 0.2f; }, -1},
        {"every slot its side's",
         [&]
         {
             for (int32 Node : {2, 3, 4})
             {
                 SlotOf(Board, Node)->Type = SlotOf(Board, Node)->CurrentChangeType = E::A;
             }
         },
         -1},
        {"an enemy two slots on", [&] { SlotOf(Board, 2)->Unit = Foe; }, 1},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        for (int32 Node = 0; Node < 5; ++Node)
        {
            UPlaygroundSlot* Slot = SlotOf(Board, Node);
            Slot->Unit = Node == 0 ? Mover : nullptr;
            Slot->Type = Slot->CurrentChangeType = Slot->StartSlotType;
            Slot->ChangeProgress = 0.f;
        }
        Mover->UnitState = EUnitState::Attacking;
        Mover->NewSlot = SlotOf(Board, 0);
        Mover->SavedPath.Empty();
        Mover->Modifiers.Empty();
        Case.Arrange();
        EXPECT_EQ(UConflictAIActionNode::SelectUnitBestMoveForward(Mover, false), Case.Step < 0 ? nullptr : SlotOf(Board, Case.Step));
    }
}

// Leaving the board drops every binding the playground's effects hold on its events, while
// other listeners are the widgets' own business.
TEST_F(FBoardRulesTest, ClearingTheBoardsDropsTheEffectsBindings)
{
    UPlaygroundBase* Board = AddBoard({E::A}, {});
    auto* Fighting = NewObject<UFightingEffect>(Board);
    auto* Winning = NewObject<UWinningEffect>(Board);
    Board->Effects.Add(Fighting);
    Board->WinningEffects.Add(Winning);
    for (UPlaygroundEffect* Effect : {static_cast<UPlaygroundEffect*>(Fighting), static_cast<UPlaygroundEffect*>(Winning)})
    {
        Board->OnUnitAttacked.AddUniqueDynamic(Effect, &UPlaygroundEffect::OnUnitAttacked);
        Board->OnUnitKilled.AddUniqueDynamic(Effect, &UPlaygroundEffect::OnUnitKilled);
        Board->OnPlaygroundFinished.AddUniqueDynamic(Effect, &UPlaygroundEffect::OnPlaygroundStarted);
    }
    ASSERT_TRUE(Board->OnUnitKilled.IsBound());
    Conflict->IsActive = true;
    Conflict->Deactivate();
    for (UPlaygroundEffect* Effect : {static_cast<UPlaygroundEffect*>(Fighting), static_cast<UPlaygroundEffect*>(Winning)})
    {
        EXPECT_FALSE(Board->OnUnitAttacked.Contains(Effect, "OnUnitAttacked"));
        EXPECT_FALSE(Board->OnUnitKilled.Contains(Effect, "OnUnitKilled"));
        EXPECT_FALSE(Board->OnPlaygroundFinished.Contains(Effect, "OnPlaygroundStarted"));
    }
    EXPECT_TRUE(Board->Effects.IsEmpty());
    EXPECT_EQ(Board->Playground, nullptr);
}

// The strength a lost cause compares is a sum of truncated parts, kept within the integer's
// range however large content makes a unit.
TEST_F(FBoardRulesTest, UnitsStrengthTruncatesEachPartAndSaturates)
{
    UMilitaryUnitBase* First = Place(Red, nullptr);
    UMilitaryUnitBase* Second = Place(Red, nullptr);
    First->Health = 50.9f;
    Second->Health = 10.5f;
    const int32 Defense = FMath::TruncToInt(First->GetPlaygroundDefense());
    const int32 Attack = FMath::TruncToInt(First->GetPlaygroundAttackDamage());
    const int32 One = FMath::TruncToInt(50.f + 0.8f * static_cast<float>(Defense) + 0.5f * static_cast<float>(Attack));
    EXPECT_EQ(AConflictResolutionState::CalculateUnitsStrength({First}), One);
    EXPECT_EQ(AConflictResolutionState::CalculateUnitsStrength({First, Second}),
              FMath::TruncToInt(static_cast<float>(One) + 10.f + 0.8f * static_cast<float>(Defense) + 0.5f * static_cast<float>(Attack)));
    EXPECT_EQ(AConflictResolutionState::CalculateUnitsStrength({}), 0);
    First->Health = 3e9f;
    EXPECT_EQ(AConflictResolutionState::CalculateUnitsStrength({First, Second}), MAX_int32);
}

// The fight samples each living unit's value into a history as long as the content's time over
// its interval: 15 with the defaults, nothing without an interval, and at most a million
// however small the interval.
TEST_F(FBoardRulesTest, TheHealthHistoryKeepsTheContentsLengthWithinBounds)
{
    Conflict->IsCurrent = true;
    UPlaygroundBase* Board = AddBoard({E::A, E::B}, {});
    UMilitaryUnitBase* Own = Place(Red, nullptr);
    UMilitaryUnitBase* Foe = Place(Blue, nullptr);
    SlotOf(Board, 0)->SetUnit(Own, false);
    SlotOf(Board, 1)->SetUnit(Foe, false);
    Conflict->State = EConflictResolutionState::Conflict;
    const float Time = GetDefault<AConflictResolutionState>()->RecordHealthTime;
    const float Interval = GetDefault<AConflictResolutionState>()->RecordHealthInterval;

    struct FCase
    {
        const char* Name;
        float Time;
        float Interval;
        int32 Kept;
    };
    for (const FCase& Case : {FCase{"the defaults", Time, Interval, 15}, FCase{"no interval", 3.f, 0.f, 0}, FCase{"a vanishing interval", 3.f, 1e-30f, 100},
                              FCase{"a negative length", -3.f, 0.2f, 0}})
    {
        SCOPED_TRACE(Case.Name);
        Conflict->RecordHealthTime = Case.Time;
        Conflict->RecordHealthInterval = Case.Interval;
        Conflict->NextRecordHealth = 0.f;
        Own->PlaygroundHealthPast.Empty();
        // A hundred steps sample at least twenty times, at every interval of this table.
        for (int32 Frame = 0; Frame < 100; ++Frame)
        {
            Conflict->Tick(0.05f);
        }
        ASSERT_EQ(Conflict->State, EConflictResolutionState::Conflict);
        EXPECT_EQ(Own->PlaygroundHealthPast.Num(), Case.Kept);
    }
}

// After an action the modifiers that answer for it reach the living units standing on the board
// the move went to, and only in the fight.
TEST_F(FBoardRulesTest, AnActionsMoraleReachesTheLivingOnTheBoardItWentTo)
{
    UPlaygroundBase* Board = AddBoard({E::A, E::A, E::B}, {{0, 1}, {1, 2}});
    UPlaygroundBase* Other = AddBoard({E::A}, {});
    Conflict->Type = EPlaygroundType::Military;
    Conflict->MoraleModifiers = {UTestRallyModifier::StaticClass()};
    Conflict->LoadMoraleModifiers();
    auto Stand = [this](UFamilyBase* Family, UPlaygroundSlot* Slot)
    {
        UMilitaryUnitBase* Unit = Place(Family, Slot);
        Unit->NewSlot = Slot;
        Unit->UnitState = EUnitState::Attacking;
        return Unit;
    };
    UMilitaryUnitBase* Mover = Stand(Red, SlotOf(Board, 1));
    UMilitaryUnitBase* Beside = Stand(Red, SlotOf(Board, 0));
    UMilitaryUnitBase* Foe = Stand(Blue, SlotOf(Board, 2));
    UMilitaryUnitBase* Away = Stand(Red, SlotOf(Other, 0));
    UMilitaryUnitBase* Fallen = Stand(Red, AddReserve(E::A));
    Fallen->NewSlot = SlotOf(Board, 0);
    Fallen->Health = 0.f;
    auto Heard = [](const UUnitBase* Unit) { return Unit->PlaygroundMoraleModifiers.Num(); };

    Conflict->State = EConflictResolutionState::PlayerChoosePositions;
    Conflict->ApplyActionMoraleModifiers(Mover, SlotOf(Board, 0), SlotOf(Board, 1), nullptr);
    EXPECT_EQ(Heard(Beside), 0) << "not before the fight";

    Conflict->State = EConflictResolutionState::Conflict;
    Conflict->ApplyActionMoraleModifiers(Mover, SlotOf(Board, 0), SlotOf(Board, 1), nullptr);
    EXPECT_EQ(Heard(Beside), 1);
    EXPECT_EQ(Beside->Morale, Beside->CalculateMorale());
    for (const UUnitBase* Unit : {static_cast<UUnitBase*>(Mover), static_cast<UUnitBase*>(Foe), static_cast<UUnitBase*>(Away),
                                  static_cast<UUnitBase*>(Fallen)})
    {
        EXPECT_EQ(Heard(Unit), 0) << *Unit->GetName();
    }
}

// A board every slot of which started neutral fits any number of teams, yet no unit may enter it
// and it is never decided: such a playground is dropped with a content error like one without a
// board, so the battle can still end.
TEST_F(FBoardRulesTest, ABoardWithoutAnyTeamsStartSlotIsDroppedFromTheFight)
{
    UMilitaryUnitBase* Own = Place(Red, nullptr);
    UMilitaryUnitBase* Foe = Place(Blue, nullptr);
    Conflict->Participants.Empty();
    Conflict->Teams.Empty();
    Conflict->IsCurrent = true;
    UPlaygroundData* Fits = MakePlayground("DA_Fits", EPlaygroundType::Military, {}, {MakeTemplate({E::A, E::B})});
    UPlaygroundData* Neutral = MakePlayground("DA_Neutral", EPlaygroundType::Military, {}, {MakeTemplate({E::N, E::O})});
    UPlaygroundData* Bare = MakePlayground("DA_Bare", EPlaygroundType::Military, {}, {MakeTemplate({})});
    auto* Callback = NewObject<UConflictTestCallback>(GameInstance);

    struct FCase
    {
        const char* Name;
        TArray<UPlaygroundData*> Asked;
        TArray<UPlaygroundData*> Kept;
        int32 Errors;
    };
    for (const FCase& Case : {FCase{"a neutral board beside a fitting one", {Neutral, Fits}, {Fits}, 1},
                              FCase{"a board without slots", {Bare, Fits, Neutral}, {Fits}, 2}, FCase{"nothing left", {Neutral, Bare}, {}, 3}})
    {
        SCOPED_TRACE(Case.Name);
        auto* Fight = World->SpawnActor<AConflictResolutionState>();
        Fight->StrategyController = Controller;
        Fight->Tessaron_GameState = State;
        Fight->IsCurrent = true;
        const int32 Errors = GameInstance->EventCounters.ContentErrors;
        const int32 Told = Callback->Completed;
        Fight->StartConflict(EPlaygroundType::Military, {Own, Foe}, FVector(), {}, false, Callback, Case.Asked);
        TArray<UPlaygroundData*> Kept;
        Fight->GetPlaygroundDatas(Kept);
        EXPECT_EQ(Kept, Case.Kept);
        EXPECT_EQ(GameInstance->EventCounters.ContentErrors, Errors + Case.Errors);
        EXPECT_EQ(Callback->Completed, Told + (Case.Kept.IsEmpty() ? 1 : 0)) << "the caller hears only when nothing is left";
        EXPECT_EQ(Fight->ReserveSlots.Num(), Case.Kept.IsEmpty() ? 0 : 2);
        Fight->IsActive = true;
        Fight->Deactivate();
    }
}

// A state destroyed before it ever began play still lets go of its boards, side slots and actors.
TEST_F(FBoardRulesTest, DestroyingTheStateReleasesItsBoardEvenBeforePlay)
{
    UPlaygroundBase* Board = AddBoard({E::A, E::B}, {});
    AddReserve(E::A);
    Conflict->PanicSlots.Add(NewObject<UPlaygroundSlot>(Conflict));
    APlaygroundSlotActor* Shown = ShowSlot(SlotOf(Board, 0), FVector());
    Conflict->SlotActors.Add(Shown);
    ASSERT_FALSE(Conflict->HasActorBegunPlay());
    Conflict->Destroy();
    EXPECT_TRUE(Conflict->Playgrounds.IsEmpty());
    EXPECT_EQ(Board->Playground, nullptr);
    EXPECT_TRUE(Conflict->ReserveSlots.IsEmpty());
    EXPECT_TRUE(Conflict->PanicSlots.IsEmpty());
    EXPECT_TRUE(Conflict->SlotActors.IsEmpty());
    EXPECT_TRUE(Shown->IsActorBeingDestroyed());
}

// The battle takes place at the map location nearest to its position within 1000 units.
TEST_F(FBoardRulesTest, TheBattleTakesTheNearestLocationWithinReach)
{
    auto* Map = World->SpawnActor<AMapManager>();
    Controller->MapManager = Map;
    AFiefdom* Near = World->SpawnActor<AFiefdom>(FVector(900.f, 0.f, 0.f), FRotator());
    World->SpawnActor<AFiefdom>(FVector(0.f, 1500.f, 0.f), FRotator());
    Map->GatherMapActors();
    UMilitaryUnitBase* Own = Place(Red, nullptr);
    UMilitaryUnitBase* Foe = Place(Blue, nullptr);
    UPlaygroundData* Fits = MakePlayground("DA_Fits", EPlaygroundType::Military, {}, {MakeTemplate({E::A, E::B})});

    struct FCase
    {
        const char* Name;
        FVector Position;
        ALocationBase* Expected;
    };
    for (const FCase& Case : {FCase{"within reach", FVector(0.f, 0.f, 0.f), Near}, FCase{"out of reach", FVector(-1200.f, 0.f, 0.f), nullptr}})
    {
        SCOPED_TRACE(Case.Name);
        auto* Fight = World->SpawnActor<AConflictResolutionState>();
        Fight->StrategyController = Controller;
        Fight->Tessaron_GameState = State;
        Fight->StartConflict(EPlaygroundType::Military, {Own, Foe}, Case.Position, {}, false, nullptr, {Fits});
        EXPECT_EQ(Fight->GetLocation(), Case.Expected);
        Fight->IsActive = true;
        Fight->Deactivate();
    }
}

// Every frame of a battle on its boards tells its listeners that the movement and the
// disengagement timers ran, while paused too; a state without boards tells nothing.
TEST_F(FBoardRulesTest, EachFrameTellsThatTheMovementAndDisengagementTimersRan)
{
    auto* Listener = NewObject<UTestTimerListener>(GameInstance);
    Conflict->OnMovementUpdated.AddDynamic(Listener, &UTestTimerListener::OnMoves);
    Conflict->OnDisengagingUpdated.AddDynamic(Listener, &UTestTimerListener::OnDisengagements);
    Conflict->IsCurrent = true;
    Conflict->State = EConflictResolutionState::Conflict;
    Conflict->Tick(0.05f);
    EXPECT_EQ(Listener->Moves, 0);
    EXPECT_EQ(Listener->Disengagements, 0);

    AddBoard({E::A, E::B}, {});
    Conflict->Tick(0.05f);
    EXPECT_EQ(Listener->Moves, 1);
    EXPECT_EQ(Listener->Disengagements, 1);
    Conflict->Paused = true;
    Conflict->Tick(0.05f);
    EXPECT_EQ(Listener->Moves, 2);
    EXPECT_EQ(Listener->Disengagements, 2);
}

// Among open entries of equal cost the search takes the first in storage, where a taken entry's
// place goes to the next one added, the latest freed place first. From 0, slots 1 and 3 lead
// nowhere; 2 opens 4 into 2's freed place and 5 into 1's, before 4, so 5 is taken first and
// the tied route to 6 runs through it.
TEST_F(FBoardRulesTest, EqualCostsGoToTheFirstOpenEntryInStorageWhereFreedPlacesAreReused)
{
    UPlaygroundBase* Board = AddBoard({E::A, E::A, E::A, E::A, E::A, E::A, E::A}, {{0, 1}, {0, 2}, {0, 3}, {2, 4}, {2, 5}, {4, 6}, {5, 6}});
    UMilitaryUnitBase* Mover = Place(Red, SlotOf(Board, 0));
    TArray<UPlaygroundSlot*> Path;
    int32 Cost = 0;
    ASSERT_TRUE(Conflict->PerformPathFinding(Mover, SlotOf(Board, 0), SlotOf(Board, 6), Path, Cost, true));
    EXPECT_EQ(Cost, 3000);
    EXPECT_EQ(Path, (TArray<UPlaygroundSlot*>{SlotOf(Board, 2), SlotOf(Board, 5), SlotOf(Board, 6)}));
}

// A side with nothing worth fighting for calls its ready units back to their reserve, a side
// with a focus leaves them to its tree, and either waits an interval before it decides again;
// the player's side is never decided for.
TEST_F(FBoardRulesTest, ASideWithoutFocusCallsItsReadyUnitsBackToTheReserve)
{
    UPlaygroundBase* Board = AddBoard({E::A, E::B}, {});
    Conflict->IsCurrent = true;
    Conflict->State = EConflictResolutionState::Conflict;
    Conflict->AITree = NewObject<UUtilityAITree>(GameInstance);
    Conflict->SelectActionInterval = 0.5f;
    UMilitaryUnitBase* Own = Place(Red, SlotOf(Board, 0));
    UMilitaryUnitBase* Foe = Place(Blue, SlotOf(Board, 1));
    UPlaygroundSlot* OwnReserve = AddReserve(E::A);
    UPlaygroundSlot* FoeReserve = AddReserve(E::B);
    OwnReserve->OwnerUnit = Own;
    FoeReserve->OwnerUnit = Foe;
    FConflictResolutionTeam* OwnTeam = Conflict->FindTeam(Red);
    FConflictResolutionTeam* FoeTeam = Conflict->FindTeam(Blue);

    struct FCase
    {
        const char* Name;
        bool Focused;
        float UnitReady;
        float SideReady;
        bool Recalled;
    };
    for (const FCase& Case : {FCase{"no focus: called back", false, 0.f, 0.f, true}, FCase{"no focus, the unit not ready", false, 9.f, 0.f, false},
                              FCase{"no focus, the side not ready", false, 0.f, 9.f, false}, FCase{"a focus: the tree decides", true, 0.f, 0.f, false}})
    {
        SCOPED_TRACE(Case.Name);
        Conflict->CurrentPlaygroundTime = 0.f;
        Conflict->PlaygroundTimeDelta = 0.f;
        for (const auto& [Unit, Slot, Reserve] : {std::make_tuple(Own, SlotOf(Board, 0), OwnReserve), std::make_tuple(Foe, SlotOf(Board, 1), FoeReserve)})
        {
            Reserve->Unit = nullptr;
            Slot->Unit = Unit;
            Unit->NewSlot = Slot;
            Unit->OldSlot = nullptr;
            Unit->UnitState = EUnitState::Attacking;
            Unit->NextActionTime = Case.UnitReady;
            Unit->GetFamily()->NextActionTime = Case.SideReady;
        }
        for (FConflictResolutionTeam* Team : {OwnTeam, FoeTeam})
        {
            Team->FocusedPlaygrounds.Reset();
            if (Case.Focused)
            {
                Team->FocusedPlaygrounds.Add(Board);
            }
            Team->RecalculateFocusedPlaygroundsTime = 1e6f;
        }
        Conflict->Tick(0.05f);
        EXPECT_EQ(Foe->NewSlot.Get(), Case.Recalled ? FoeReserve : SlotOf(Board, 1));
        EXPECT_EQ(Own->NewSlot.Get(), SlotOf(Board, 0)) << "the player's own units are the player's to move";
        EXPECT_FLOAT_EQ(Blue->NextActionTime, Case.SideReady > 0.05f ? Case.SideReady : 0.05f + 0.5f);
        EXPECT_FLOAT_EQ(Red->NextActionTime, Case.SideReady);
    }
}

// The step decides a playground when the slots that did not start neutral are held, or being
// taken, by exactly one of the living sides' types and no other side's unit stands on them.
TEST_F(FBoardRulesTest, APlaygroundIsDecidedWhenOneLivingSideHoldsItsStartedGroundAlone)
{
    Conflict->IsCurrent = true;
    Conflict->State = EConflictResolutionState::Conflict;
    UMilitaryUnitBase* Own = Place(Red, nullptr);
    UMilitaryUnitBase* Foe = Place(Blue, nullptr);
    UPlaygroundSlot* OwnReserve = AddReserve(E::A);
    UPlaygroundSlot* FoeReserve = AddReserve(E::B);

    struct FSlotState
    {
        E Type;
        E Change;
        float Progress;
    };
    struct FCase
    {
        const char* Name;
        // Slots 0 (started A), 1 (started B) and 2 (started neutral).
        FSlotState Slots[3];
        UUnitBase* OnSlotOne;
        bool Decided;
    };
    const FCase Cases[] = {
        {"each side on its own ground", {{E::A, E::A, 0.f}, {E::B, E::B, 0.f}, {E::N, E::N, 0.f}}, nullptr, false},
        {"one side holds all started ground", {{E::A, E::A, 0.f}, {E::A, E::A, 0.f}, {E::N, E::N, 0.f}}, nullptr, true},
        {"the other's start slot turned neutral", {{E::A, E::A, 0.f}, {E::N, E::N, 0.f}, {E::N, E::N, 0.f}}, nullptr, true},
        {"ground that started neutral does not count", {{E::A, E::A, 0.f}, {E::A, E::A, 0.f}, {E::B, E::B, 0.f}}, nullptr, true},
        {"a slot being taken toward the other side", {{E::A, E::A, 0.f}, {E::A, E::B, 0.3f}, {E::N, E::N, 0.f}}, nullptr, false},
        {"a type no living side holds does not count", {{E::A, E::A, 0.f}, {E::C, E::C, 0.f}, {E::N, E::N, 0.f}}, nullptr, true},
        {"the other side still stands on it", {{E::A, E::A, 0.f}, {E::A, E::A, 0.f}, {E::N, E::N, 0.f}}, Foe, false},
        {"only the holder stands on it", {{E::A, E::A, 0.f}, {E::A, E::A, 0.f}, {E::N, E::N, 0.f}}, Own, true},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        Conflict->Playgrounds.Empty();
        UPlaygroundBase* Board = AddBoard({E::A, E::B, E::N}, {});
        for (int32 Node = 0; Node < 3; ++Node)
        {
            UPlaygroundSlot* Slot = SlotOf(Board, Node);
            Slot->Type = Case.Slots[Node].Type;
            Slot->CurrentChangeType = Case.Slots[Node].Change;
            Slot->ChangeProgress = Case.Slots[Node].Progress;
        }
        for (const auto& [Unit, Reserve] : {std::make_pair(Own, OwnReserve), std::make_pair(Foe, FoeReserve)})
        {
            const bool OnBoard = Unit == Case.OnSlotOne;
            Reserve->Unit = OnBoard ? nullptr : Unit;
            Unit->NewSlot = OnBoard ? SlotOf(Board, 1) : Reserve;
            Unit->UnitState = EUnitState::Attacking;
        }
        if (Case.OnSlotOne)
        {
            SlotOf(Board, 1)->Unit = Case.OnSlotOne;
        }
        Conflict->PlaygroundTimeDelta = 0.f;
        Conflict->Tick(0.05f);
        EXPECT_EQ(Board->WasKilled, Case.Decided);
        EXPECT_EQ(Conflict->State, EConflictResolutionState::Conflict) << "the end waits for the next step";
    }
}

// With one family left the fight turns the free, non-neutral slots of an undecided board toward
// that family's type at twice the step times the conquest speed; slots with a unit on them and
// neutral slots are left alone.
TEST_F(FBoardRulesTest, TheLastFamilyLeftTakesTheFreeSlotsOfAnUndecidedBoard)
{
    Conflict->IsCurrent = true;
    Conflict->State = EConflictResolutionState::Conflict;
    Conflict->ConquerSpeed = 2.f;
    // 0 (A) holds the last living unit, 1 (B) is free, 2 is neutral, 3 (B) holds a fallen unit,
    // whose side keeps the board undecided.
    UPlaygroundBase* Board = AddBoard({E::A, E::B, E::N, E::B}, {});
    UMilitaryUnitBase* Own = Place(Red, SlotOf(Board, 0));
    Own->NewSlot = SlotOf(Board, 0);
    Own->UnitState = EUnitState::Attacking;
    UMilitaryUnitBase* Fallen = Place(Blue, SlotOf(Board, 3));
    Fallen->NewSlot = SlotOf(Board, 3);
    Fallen->Health = 0.f;

    // The first step turns the free slot's change toward neutral; the second adds 2 × 0.05 × 2.
    Conflict->Tick(0.05f);
    EXPECT_EQ(SlotOf(Board, 1)->CurrentChangeType, E::N);
    EXPECT_FLOAT_EQ(SlotOf(Board, 1)->ChangeProgress, 0.f);
    Conflict->Tick(0.05f);
    ASSERT_FALSE(Board->WasKilled);
    EXPECT_EQ(SlotOf(Board, 1)->Type, E::B);
    EXPECT_NEAR(SlotOf(Board, 1)->ChangeProgress, 0.2f, 1e-6f);
    EXPECT_TRUE(SlotOf(Board, 2)->IsSettled());
    EXPECT_EQ(SlotOf(Board, 2)->Type, E::N);
    EXPECT_TRUE(SlotOf(Board, 3)->IsSettled());
    EXPECT_TRUE(SlotOf(Board, 0)->IsSettled());
}

// The reach shown for a unit is 1, widened by each ranged ability it can use on anyone: a
// distance of 0 reaches every other slot of the board; an empty quiver, a melee ability or one
// only good against some does not widen it.
TEST_F(FBoardRulesTest, AttackReachGrowsWithTheRangedAbilitiesTheUnitCanUse)
{
    // A line 0 - 1 - 2 - 3 - 4, and 5 linked to nothing.
    UPlaygroundBase* Board = AddBoard({E::A, E::A, E::A, E::A, E::A, E::A}, {{0, 1}, {1, 2}, {2, 3}, {3, 4}});
    UMilitaryUnitBase* Archer = Place(Red, SlotOf(Board, 0));
    auto Ability = [this](EPlaygroundRanged Ranged, int32 Distance, bool UsesAmmo = false, bool Picky = false, bool TargetAll = false)
    {
        auto* Made = NewObject<USpecialAbility>(GameInstance);
        Made->RangedAttack = Ranged;
        Made->MaxDistance = Distance;
        Made->UsesAmmo = UsesAmmo;
        Made->TargetAll = TargetAll;
        if (Picky)
        {
            Made->GoodAgainstIncluded = Tags({"Unit.Cavalry"});
        }
        return Made;
    };
    using R = EPlaygroundRanged;
    struct FCase
    {
        const char* Name;
        TArray<USpecialAbility*> Abilities;
        TArray<int32> Ammo;
        int32 Farthest;
    };
    const FCase Cases[] = {
        {"no ability", {}, {}, 1},
        {"a bow of three", {Ability(R::RangedOnly, 3)}, {}, 3},
        {"a bow without limit: the whole board, linked or not", {Ability(R::Both, 0)}, {}, 5},
        {"an empty quiver", {Ability(R::RangedOnly, 3, true)}, {0}, 1},
        {"a full quiver", {Ability(R::RangedOnly, 3, true)}, {2}, 3},
        {"a melee ability", {Ability(R::MeleeOnly, 3)}, {}, 1},
        {"good only against some", {Ability(R::RangedOnly, 3, false, true)}, {}, 1},
        {"good against some, aimed at all", {Ability(R::RangedOnly, 3, false, true, true)}, {}, 3},
        {"the widest counts", {Ability(R::RangedOnly, 2), Ability(R::RangedOnly, 3), Ability(R::RangedOnly, 1)}, {}, 3},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        Archer->PlaygroundSpecialAbilities = Case.Abilities;
        Archer->PlaygroundSpecialAbilitiesAmmo = Case.Ammo;
        TArray<UPlaygroundSlot*> Expected;
        for (int32 Node = 1; Node <= Case.Farthest; ++Node)
        {
            Expected.Add(SlotOf(Board, Node));
        }
        TArray<UPlaygroundSlot*> Reach;
        EXPECT_TRUE(Conflict->GetSlotsInAttackReach(Archer, SlotOf(Board, 0), Reach));
        EXPECT_EQ(Reach, Expected);
    }
}

// A unit's own reserve slot held by another unit is a broken board the program does not go on
// with: looking for the unit's reserve, or placing someone else there, ends it.
TEST_F(FBoardRulesTest, AnOwnReserveSlotTakenByAnotherEndsTheProgram)
{
    UMilitaryUnitBase* Owner = Place(Red, nullptr);
    UMilitaryUnitBase* Intruder = Place(Red, nullptr);
    UPlaygroundSlot* Reserve = AddReserve(E::A);
    Reserve->OwnerUnit = Owner;
    EXPECT_DEATH(Reserve->SetUnit(Intruder, false), "Someone else trying to use MY reserve slot!!!!!!!");
    Reserve->Unit = Intruder;
    TArray<UPlaygroundSlot*> Slots;
    EXPECT_DEATH(Conflict->GetReserveSlotForUnit(Owner, Slots), "Someone else in MY reserve slot!!!!!!!");
    // Another unit's own slot is simply not offered.
    EXPECT_FALSE(Conflict->GetReserveSlotForUnit(Intruder, Slots));
}
