/*
 * Checks what a conflict answers about its boards: the slots a unit may attack from, the units
 * that pass a filter, who captures or secures ground, and which side a family is on. Where a query
 * has several filters, the test arranges one board and runs a table of cases over it, so the rows
 * differ in the arguments and not in the setup. Units are given differing traits, so that a wrong
 * filter shows up as a missing or extra one. Results are compared as arrays, which makes their
 * order part of the check.
 */
#include "BoardFixture.h"

#include "Characters/ObjectiveUnit.h"
#include "Components/CanvasPanel.h"
#include "Conflicts/PlaygroundUnit.h"

#include <initializer_list>

using E = EPlaygroundSlotType;

class FBoardQueriesTest : public FBoardTest
{
protected:
    // The unit stands on the slot for the rules too, settled into the fight.
    UMilitaryUnitBase* Stand(UFamilyBase* Family, UPlaygroundSlot* Slot, EUnitState InState = EUnitState::Attacking)
    {
        // Writes NewSlot and UnitState directly instead of going through SetUnit, so no journey
        // starts and no other unit is displaced. It also hides the fixture's own Stand in these
        // tests.
        UMilitaryUnitBase* Unit = Place(Family, Slot);
        Unit->NewSlot = Slot;
        Unit->UnitState = InState;
        return Unit;
    }

    void GiveBow(UUnitBase* Unit)
    {
        auto* Bow = NewObject<USpecialAbility>(GameInstance);
        Bow->Effect = EPlaygroundEffect::Damage;
        Bow->RangedAttack = EPlaygroundRanged::RangedOnly;
        Unit->PlaygroundSpecialAbilities.Add(Bow);
        // The two arrays run in parallel, one ammo entry for each ability, so both must grow
        // together. The entry is 0, and the unit still counts as ranged in the tests below.
        Unit->PlaygroundSpecialAbilitiesAmmo.Add(0);
    }

    static TArray<UPlaygroundSlot*> Nodes(UPlaygroundBase* Board, std::initializer_list<int32> InNodes)
    {
        TArray<UPlaygroundSlot*> Slots;
        for (int32 Node : InNodes)
        {
            Slots.Add(SlotOf(Board, Node));
        }
        return Slots;
    }
};

TEST_F(FBoardQueriesTest, AttackSlotsAreTheVictimsNeighboursOrItsWholePlaygroundWithFreeReach)
{
    UFamilyBase* Red = MakeSide("Red");
    UFamilyBase* Blue = MakeSide("Blue");
    // Back row: 0, 4, 5; front row: 1, 2 (neutral), 3. The victim on 3 is linked to 1, 2 and 4.
    UPlaygroundBase* Board = AddBoard({E::A, E::A, E::N, E::B, E::B, E::A}, {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {1, 3}, {5, 0}});
    // A null entry among the slots, which GetAttackSlots has to pass over.
    Board->Playground->Slots.Add(nullptr);
    UMilitaryUnitBase* Attacker = Place(Red, SlotOf(Board, 1));
    UMilitaryUnitBase* Victim = Place(Blue, SlotOf(Board, 3));

    struct FCase
    {
        const char* Name;
        EConflictResolutionState Phase;
        bool FreeSlotsOnly;
        bool AllowCurrentSlot;
        ESelectSlotType SlotType;
        bool IgnoreDistance;
        std::initializer_list<int32> Expected;
    };
    // Neighbours of 3 come back in slot order, 1, 2, 4, not in the order of the links. Slot 1 is
    // left out of the first row because the attacker itself takes it. The whole-playground row
    // leaves out 1 and 3, the two occupied slots. In the last row neutral slot 2 drops out as
    // well, leaving 4.
    const FCase Cases[] = {
        {"free neighbours of the victim", EConflictResolutionState::Conflict, true, false, ESelectSlotType::Any, false, {2, 4}},
        {"the attacker's own slot when allowed", EConflictResolutionState::Conflict, true, true, ESelectSlotType::Any, false, {1, 2, 4}},
        {"taken neighbours too", EConflictResolutionState::Conflict, false, false, ESelectSlotType::Any, false, {1, 2, 4}},
        {"the whole playground", EConflictResolutionState::Conflict, true, false, ESelectSlotType::Any, true, {0, 2, 4, 5}},
        {"front row only", EConflictResolutionState::Conflict, true, true, ESelectSlotType::FrontRowOnly, true, {1, 2}},
        {"back row only", EConflictResolutionState::Conflict, true, false, ESelectSlotType::BackRowOnly, true, {0, 4, 5}},
        {"no neutral ground while setting up", EConflictResolutionState::PlayerChoosePositions, true, false, ESelectSlotType::Any, false, {4}},
    };
    TArray<UPlaygroundSlot*> Slots;
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        Conflict->State = Case.Phase;
        const bool Found =
            Conflict->GetAttackSlots(Attacker, Victim, Slots, Case.FreeSlotsOnly, Case.AllowCurrentSlot, Case.SlotType, Case.IgnoreDistance);
        EXPECT_EQ(Slots, Nodes(Board, Case.Expected));
        EXPECT_EQ(Found, !Slots.IsEmpty());
    }

    // The last case left the setup phase on, which would keep neutral slot 2 out of the next
    // result.
    Conflict->State = EConflictResolutionState::Conflict;
    GiveBow(Attacker);
    // IgnoreDistance is false here, yet the bow gives the same four slots as the whole-playground
    // case.
    Conflict->GetAttackSlots(Attacker, Victim, Slots, true, false, ESelectSlotType::Any, false);
    EXPECT_EQ(Slots, Nodes(Board, {0, 2, 4, 5})) << "a ranged attack reaches the whole playground";

    Board->WasKilled = true;
    EXPECT_FALSE(Conflict->GetAttackSlots(Attacker, Victim, Slots, true, false, ESelectSlotType::Any, true)) << "a decided playground";
    Board->WasKilled = false;
    EXPECT_FALSE(Conflict->GetAttackSlots(nullptr, Victim, Slots, true, false, ESelectSlotType::Any, true));
    // The victim leaves the board before it enters the reserve; otherwise two slots would name it
    // and it could still be found on 3.
    SlotOf(Board, 3)->Unit = nullptr;
    AddReserve(E::B)->Unit = Victim;
    EXPECT_FALSE(Conflict->GetAttackSlots(Attacker, Victim, Slots, true, false, ESelectSlotType::Any, true)) << "a victim in the reserve";
    EXPECT_TRUE(Slots.IsEmpty());
}

TEST_F(FBoardQueriesTest, UnitsOnAPlaygroundAndInTheReservePassEveryFilter)
{
    UFamilyBase* Red = MakeSide("Red");
    UFamilyBase* Blue = MakeSide("Blue");
    // Front row: 1 (linked to B's 3) and the neutral 2; the rest is back row.
    UPlaygroundBase* Board = AddBoard({E::A, E::A, E::N, E::B, E::A, E::A}, {{0, 1}, {1, 2}, {2, 3}, {1, 3}});
    // The filters on the action timer compare against this time: the archer's 5 lies after it and
    // is not due, and neither is the 3 given to Rested at the end.
    Conflict->CurrentPlaygroundTime = 2.f;
    UMilitaryUnitBase* Ready = Stand(Red, SlotOf(Board, 0));
    UMilitaryUnitBase* Engaging = Stand(Red, SlotOf(Board, 1), EUnitState::Engaging);
    UMilitaryUnitBase* Archer = Stand(Red, SlotOf(Board, 2));
    GiveBow(Archer);
    Archer->NextActionTime = 5.f;
    Stand(Red, SlotOf(Board, 4))->Health = 0.f;
    UMilitaryUnitBase* Speaker = Stand(Red, SlotOf(Board, 5));
    // Its life is counted in social stamina, so it passes as living with 50 left although Health
    // is 0.
    Speaker->UseSocialStamina = true;
    Speaker->Health = 0.f;
    Speaker->SocialStamina = 50.f;
    UMilitaryUnitBase* Rival = Stand(Blue, SlotOf(Board, 3));

    // Sets the full pool to 100, so Tired's 50 is exactly half: it passes the 0.5 limit and fails
    // the limit of 1.
    Kind->PlaygroundSocialStamina = 100;
    UMilitaryUnitBase* Rested = Stand(Red, AddReserve(E::A));
    UMilitaryUnitBase* Wounded = Stand(Red, AddReserve(E::A));
    Wounded->Health = 40.f;
    GiveBow(Wounded);
    UMilitaryUnitBase* Unplaced = Place(Red, nullptr);
    Stand(Red, AddReserve(E::A))->Health = 0.f;
    UMilitaryUnitBase* Tired = Stand(Red, AddReserve(E::A));
    Tired->UseSocialStamina = true;
    Tired->Health = 0.f;
    Tired->SocialStamina = 50.f;
    UMilitaryUnitBase* Fled = Place(Red, nullptr);
    // AddReserve also puts the slot in ReserveSlots, so it is first copied to PanicSlots and then
    // popped. It ends up in the panic list alone, and Fled must appear in no result.
    Conflict->PanicSlots.Add(AddReserve(E::A));
    Conflict->ReserveSlots.Pop();
    Conflict->PanicSlots.Last()->Unit = Fled;
    Conflict->HumiliatedParticipants.Add(Fled);

    struct FPlaygroundCase
    {
        const char* Name;
        UFamilyBase* Family;
        ESelectSlotType SlotType;
        EPlaygroundUnitType UnitType;
        bool RequireCanDoActions;
        bool CheckNextActionTimer;
        TArray<UUnitBase*> Expected;
    };
    using U = EPlaygroundUnitType;
    // The results follow the slot order 0, 1, 2, 5; the unit without health on 4 is missing
    // throughout. Readiness drops Engaging but keeps Archer, whose timer is not due; the timer
    // check does the reverse, so the two filters are independent.
    const FPlaygroundCase OnBoard[] = {
        {"all living", Red, ESelectSlotType::Any, U::Any, false, false, {Ready, Engaging, Archer, Speaker}},
        {"front row", Red, ESelectSlotType::FrontRowOnly, U::Any, false, false, {Engaging, Archer}},
        {"back row", Red, ESelectSlotType::BackRowOnly, U::Any, false, false, {Ready, Speaker}},
        {"melee", Red, ESelectSlotType::Any, U::MeleeOnly, false, false, {Ready, Engaging, Speaker}},
        {"ranged", Red, ESelectSlotType::Any, U::RangedOnly, false, false, {Archer}},
        {"ready to act", Red, ESelectSlotType::Any, U::Any, true, false, {Ready, Archer, Speaker}},
        {"action timer due", Red, ESelectSlotType::Any, U::Any, false, true, {Ready, Engaging, Speaker}},
        {"the other family", Blue, ESelectSlotType::Any, U::Any, false, false, {Rival}},
    };
    TArray<UUnitBase*> Units;
    for (const FPlaygroundCase& Case : OnBoard)
    {
        SCOPED_TRACE(Case.Name);
        EXPECT_EQ(Conflict->GetUnitsInPlayground(Board, Case.Family, Units, Case.SlotType, Case.UnitType, Case.RequireCanDoActions,
                                                 Case.CheckNextActionTimer),
                  !Case.Expected.IsEmpty());
        EXPECT_EQ(Units, Case.Expected);
    }
    EXPECT_FALSE(Conflict->GetUnitsInPlayground(nullptr, Red, Units, ESelectSlotType::Any, U::Any, false, false));

    struct FReserveCase
    {
        const char* Name;
        float Fraction;
        EPlaygroundUnitType UnitType;
        bool RequireCanDoActions;
        TArray<UUnitBase*> Expected;
    };
    // Unplaced stands on no slot at all and still counts as reserve, but it is not ready to act.
    // Wounded, with 40 health, falls below half; Fled and the unit without health are in no row.
    const FReserveCase InReserve[] = {
        {"all living off the boards", 0.f, U::Any, false, {Rested, Wounded, Unplaced, Tired}},
        {"at least half their pool", 0.5f, U::Any, false, {Rested, Unplaced, Tired}},
        {"at full strength", 1.f, U::Any, false, {Rested, Unplaced}},
        {"ready to act", 0.f, U::Any, true, {Rested, Wounded, Tired}},
        {"ranged", 0.f, U::RangedOnly, false, {Wounded}},
    };
    for (const FReserveCase& Case : InReserve)
    {
        SCOPED_TRACE(Case.Name);
        EXPECT_EQ(Conflict->GetUnitsInReserveForFamily(Red, Units, Case.UnitType, Case.Fraction, Case.RequireCanDoActions, false),
                  !Case.Expected.IsEmpty());
        EXPECT_EQ(Units, Case.Expected);
    }
    Rested->NextActionTime = 3.f;
    Conflict->GetUnitsInReserveForFamily(Red, Units, U::Any, 0.f, false, true);
    EXPECT_EQ(Units, (TArray<UUnitBase*>{Wounded, Unplaced, Tired})) << "the action timer";
}

TEST_F(FBoardQueriesTest, CapturingEnemiesStandUnopposedOnGroundNotTheUnitsSides)
{
    UFamilyBase* Red = MakeSide("Red");
    UFamilyBase* Blue = MakeSide("Blue");
    // 0 the unit; 1 a free capturer; 2 fights only the unit; 3 fights the unit and could fight its
    // mate on 4; 5 an objective; 6 walks; 7 an enemy on the unit's own ground; 8 a unit of its own
    // family on enemy ground.
    UPlaygroundBase* Board = AddBoard({E::A, E::B, E::B, E::B, E::A, E::N, E::B, E::A, E::B}, {{0, 2}, {0, 3}, {3, 4}});
    Conflict->State = EConflictResolutionState::Conflict;
    UMilitaryUnitBase* Unit = Stand(Red, SlotOf(Board, 0));
    UMilitaryUnitBase* Capturer = Stand(Blue, SlotOf(Board, 1));
    UMilitaryUnitBase* Duelist = Stand(Blue, SlotOf(Board, 2));
    Duelist->Enemy = Unit;
    // It fights the unit just as Duelist does, but the link to 4 gives it a second opponent. That
    // is why it is missing even when the unit is left out of account.
    Stand(Blue, SlotOf(Board, 3))->Enemy = Unit;
    Stand(Red, SlotOf(Board, 4));
    auto* Banner = NewObject<UObjectiveBase>(GameInstance);
    // The objective is given health, stamina and a settled state, so that it is left out for being
    // an objective and not for being dead or busy.
    Banner->Health = 100.f;
    Banner->SocialStamina = 100.f;
    Banner->UnitState = EUnitState::Attacking;
    SlotOf(Board, 5)->Unit = Banner;
    Stand(Blue, SlotOf(Board, 6), EUnitState::Moving);
    Stand(Blue, SlotOf(Board, 7));
    Stand(Red, SlotOf(Board, 8));

    TArray<UUnitBase*> Enemies;
    // The last argument decides how the unit itself counts. With false, its presence opposes
    // Duelist on the linked slot 2; with true it is taken as gone, and Duelist joins the result.
    EXPECT_TRUE(Conflict->GetCapturingEnemies(Unit, Enemies, false));
    EXPECT_EQ(Enemies, TArray<UUnitBase*>{Capturer});
    EXPECT_TRUE(Conflict->GetCapturingEnemies(Unit, Enemies, true));
    EXPECT_EQ(Enemies, (TArray<UUnitBase*>{Capturer, Duelist})) << "the one fighting only the unit would capture without it";

    SlotOf(Board, 0)->Unit = nullptr;
    AddReserve(E::A)->Unit = Unit;
    EXPECT_FALSE(Conflict->GetCapturingEnemies(Unit, Enemies, true)) << "a unit in the reserve";
    EXPECT_TRUE(Enemies.IsEmpty());
}

TEST_F(FBoardQueriesTest, PlayerSecuringSlotsAndTheBoardsActors)
{
    UFamilyBase* Red = MakeSide("Red");
    UFamilyBase* Blue = MakeSide("Blue");
    UPlaygroundBase* First = AddBoard({E::A, E::A, E::A}, {});
    UPlaygroundBase* Second = AddBoard({E::B, E::A}, {});
    UPlaygroundBase* Third = AddBoard({E::A, E::A}, {});
    TArray<UPlaygroundSlot*> Slots;
    TArray<UPlaygroundBase*> Securing;
    Stand(Red, SlotOf(First, 0));
    EXPECT_FALSE(Conflict->GetPlayerSecuringSlots(Slots)) << "no player";
    MakePlayer(Red);
    UMilitaryUnitBase* Enemy = Stand(Blue, SlotOf(Second, 0));
    // Having an enemy is enough to stop a unit from securing its slot, even though that enemy
    // stands on another playground with no link to it.
    Stand(Red, SlotOf(First, 1))->Enemy = Enemy;
    Stand(Red, SlotOf(First, 2), EUnitState::Moving);
    Stand(Red, SlotOf(Third, 0));
    Stand(Red, SlotOf(Third, 1));
    Stand(Red, AddReserve(E::A));

    EXPECT_TRUE(Conflict->GetPlayerSecuringSlots(Slots));
    // Left are the settled units without an enemy, in board and then slot order. Of First's three
    // only slot 0 remains, while both slots of Third count; the unit in the reserve does not.
    EXPECT_EQ(Slots, (TArray<UPlaygroundSlot*>{SlotOf(First, 0), SlotOf(Third, 0), SlotOf(Third, 1)}));
    EXPECT_TRUE(Conflict->GetPlayerSecuringPlaygrounds(Securing));
    EXPECT_EQ(Securing, (TArray<UPlaygroundBase*>{First, Third}));

    APlaygroundSlotActor* Kept = ShowSlot(SlotOf(First, 0), FVector());
    APlaygroundSlotActor* Gone = ShowSlot(SlotOf(First, 1), FVector());
    auto* Figure = World->SpawnActor<APlaygroundUnit>();
    Conflict->SlotActors = {Kept, Gone};
    Conflict->UnitActors = {Figure};
    // Destroyed after it was stored. Its place in the result stays as null rather than closing up,
    // so callers must check each entry and can rely on the positions.
    Gone->Destroy();
    EXPECT_EQ(Conflict->GetSlotActors(), (TArray<APlaygroundSlotActor*>{Kept, nullptr}));
    EXPECT_EQ(Conflict->GetPlaygroundUnits(), TArray<APlaygroundUnit*>{Figure});

    auto* Canvas = NewObject<UCanvasPanelSlot>(GameInstance);
    FReserveSlotPositioning Positioning;
    Positioning.Alignment = FVector2D(1.f, 0.25f);
    Positioning.WidgetPosition = FVector2D(-40.f, 12.f);
    AConflictResolutionState::SetCanvasPositioning(Canvas, Positioning);
    // Both anchor corners take the same Alignment, so the widget hangs on one point and does not
    // stretch with the canvas.
    EXPECT_EQ(Canvas->GetAnchors().Minimum, FVector2D(1.f, 0.25f));
    EXPECT_EQ(Canvas->GetAnchors().Maximum, FVector2D(1.f, 0.25f));
    EXPECT_TRUE(Canvas->GetAutoSize());
    EXPECT_EQ(Canvas->GetPosition(), FVector2D(-40.f, 12.f));
    AConflictResolutionState::SetCanvasPositioning(nullptr, Positioning);
}

TEST_F(FBoardQueriesTest, OwnPlaygroundSlotsDisregardAConquestUnderWay)
{
    UFamilyBase* Red = MakeSide("Red");
    // 0 (back row) - 1 - 2 (neutral); 3 unlinked.
    UPlaygroundBase* Board = AddBoard({E::A, E::A, E::N, E::A}, {{0, 1}, {1, 2}});
    Conflict->State = EConflictResolutionState::Conflict;
    UMilitaryUnitBase* Unit = Place(Red, SlotOf(Board, 1));
    // Travelling, so the rules read its standing slot from OldSlot and ask no action.
    Unit->UnitState = EUnitState::Moving;
    Unit->OldSlot = SlotOf(Board, 1);
    // A conquest of 0.3 under way makes the unit's slot unsettled. GetAllMySlots then gives
    // nothing, while GetAllOwnPlaygroundSlots leaves the progress out of account and still finds
    // the neighbours.
    SlotOf(Board, 1)->ChangeProgress = 0.3f;

    TArray<UPlaygroundSlot*> Slots;
    EXPECT_FALSE(Conflict->GetAllMySlots(Unit, Slots, true, true, false, ESelectSlotType::Any, false, false)) << "its slot is not settled";
    EXPECT_TRUE(Conflict->GetAllOwnPlaygroundSlots(Unit, Board, Slots, true, false, ESelectSlotType::Any));
    EXPECT_EQ(Slots, Nodes(Board, {0, 2}));
    Conflict->GetAllOwnPlaygroundSlots(Unit, Board, Slots, true, false, ESelectSlotType::FrontRowOnly);
    EXPECT_EQ(Slots, Nodes(Board, {2}));
    EXPECT_FALSE(Conflict->GetAllOwnPlaygroundSlots(Unit, nullptr, Slots, true, false, ESelectSlotType::Any));

    // Without a path there is no target; with one, it is the last slot and not the next step.
    EXPECT_EQ(Unit->GetSavedPathTarget(), nullptr);
    Unit->SavedPath = {SlotOf(Board, 0), SlotOf(Board, 2)};
    EXPECT_EQ(Unit->GetSavedPathTarget(), SlotOf(Board, 2));
}

TEST_F(FBoardQueriesTest, SidesFollowTheFirstTeamAndItsAllies)
{
    UFamilyBase* Red = MakeSide("Red");
    UFamilyBase* Blue = MakeSide("Blue");
    UFamilyBase* Green = MakeSide("Green");
    MakeWar({Red, Green}, {Blue});
    UCharacterBase* RedHead = Red->HeadOfFamily.Get();
    UCharacterBase* BlueHead = Blue->HeadOfFamily.Get();
    // Front row 0 (linked to B's 2), back row 1.
    UPlaygroundBase* Board = AddBoard({E::A, E::A, E::B}, {{0, 2}});
    // Red enters before Blue's team is made, so Red's is the first team and defends. Swapping
    // these lines would turn the sides around.
    UMilitaryUnitBase* Guard = Place(Red, SlotOf(Board, 1));
    Conflict->GetOrCreateTeam(Blue);
    Conflict->Participants.Add(BlueHead);
    // The red head joins after the blue one, which shows that the order of participants does not
    // decide the sides.
    Conflict->Participants.Add(RedHead);
    UMilitaryUnitBase* Friend = Place(Green, nullptr);
    UMilitaryUnitBase* Spent = Place(Blue, SlotOf(Board, 2));
    Spent->SocialStamina = 0.f;
    UMilitaryUnitBase* Front = Place(Red, SlotOf(Board, 0));

    TArray<UFamilyBase*> Families;
    Conflict->GetInvolvedFamilies(Families);
    EXPECT_EQ(Families, (TArray<UFamilyBase*>{Red, Blue, Green}));
    Conflict->GetDefenderFamilies(Families);
    EXPECT_EQ(Families, TArray<UFamilyBase*>{Red});
    Conflict->GetAttackerFamilies(Families);
    EXPECT_EQ(Families, (TArray<UFamilyBase*>{Blue, Green}));
    TArray<UCharacterBase*> Characters;
    Conflict->GetDefenderCharacters(Characters);
    EXPECT_EQ(Characters, TArray<UCharacterBase*>{RedHead});
    Conflict->GetAttackerCharacters(Characters);
    EXPECT_EQ(Characters, TArray<UCharacterBase*>{BlueHead});
    MakePlayer(Blue);
    Conflict->GetEnemyFamilies(Families);
    EXPECT_EQ(Families, (TArray<UFamilyBase*>{Red, Green}));

    struct FCase
    {
        const char* Name;
        bool UseAllies;
        bool Defenders;
        bool AliveOnly;
        bool UnassignedOnly;
        TArray<UUnitBase*> Expected;
    };
    // Without allies, Green is not on the first team and so attacks, although it is at war on
    // Red's side. With UseAllies, Friend moves over to the defenders and leaves the attackers. The
    // units keep the order in which they joined: Guard, the two heads, Friend, Spent, Front.
    const FCase Cases[] = {
        {"defenders", false, true, false, false, {Guard, RedHead, Front}},
        {"defenders with their allies", true, true, false, false, {Guard, RedHead, Friend, Front}},
        {"defenders off the boards", false, true, false, true, {RedHead}},
        {"attackers", false, false, false, false, {BlueHead, Friend, Spent}},
        {"living attackers: no stamina is out in a military conflict too", false, false, true, false, {BlueHead, Friend}},
        {"attackers without the allies", true, false, false, false, {BlueHead, Spent}},
    };
    Conflict->Type = EPlaygroundType::Military;
    TArray<UUnitBase*> Units;
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        Conflict->UseAllies = Case.UseAllies;
        const bool Found = Case.Defenders ? Conflict->GetAllDefenders(Units, Case.AliveOnly, Case.UnassignedOnly)
                                          : Conflict->GetAllAttackers(Units, Case.AliveOnly, Case.UnassignedOnly);
        EXPECT_EQ(Units, Case.Expected);
        EXPECT_EQ(Found, !Units.IsEmpty());
    }

    // The last case left UseAllies on, so it is set back before the first query.
    Conflict->UseAllies = false;
    Conflict->GetAllies(Guard, Units, false);
    EXPECT_EQ(Units, (TArray<UUnitBase*>{RedHead, Front})) << "allied families count only with allies";
    Conflict->UseAllies = true;
    Conflict->GetAllies(Guard, Units, false);
    EXPECT_EQ(Units, (TArray<UUnitBase*>{RedHead, Friend, Front}));
    Conflict->HumiliatedParticipants.Add(Front);
    Conflict->GetAllies(Guard, Units, true);
    EXPECT_EQ(Units, TArray<UUnitBase*>{RedHead});
    EXPECT_FALSE(Conflict->GetAllies(nullptr, Units, true));

    // Front was just marked as humiliated and is still returned, since this query goes by who
    // stands on the board. The order is by slot, 0 before 1, although Guard joined first.
    Conflict->GetAlliesInPlayground(Front, ESelectSlotType::Any, Units);
    EXPECT_EQ(Units, (TArray<UUnitBase*>{Front, Guard})) << "the unit itself is among them";
    Conflict->GetAlliesInPlayground(Front, ESelectSlotType::FrontRowOnly, Units);
    EXPECT_EQ(Units, TArray<UUnitBase*>{Front});
    Conflict->GetAlliesInPlayground(Front, ESelectSlotType::BackRowOnly, Units);
    EXPECT_EQ(Units, TArray<UUnitBase*>{Guard});
    EXPECT_FALSE(Conflict->GetAlliesInPlayground(RedHead, ESelectSlotType::Any, Units)) << "not on a playground";

    EXPECT_EQ(Conflict->GetLeaderForTeam(Red), RedHead) << "a character leads though a unit came first";
    EXPECT_EQ(Conflict->GetLeaderForTeam(Green), Friend) << "a family of units only";
    EXPECT_EQ(Conflict->GetLeaderForTeam(MakeSide("Absent")), nullptr);

    // Without teams both queries for units return false, and there are no defender families.
    // Attacker families are the exception: all three are returned, so callers cannot take the two
    // kinds of query to agree.
    Conflict->Teams.Empty();
    EXPECT_FALSE(Conflict->GetAllDefenders(Units, false, false));
    EXPECT_FALSE(Conflict->GetAllAttackers(Units, false, false));
    EXPECT_FALSE(Conflict->GetDefenderFamilies(Families));
    Conflict->GetAttackerFamilies(Families);
    EXPECT_EQ(Families, (TArray<UFamilyBase*>{Red, Blue, Green})) << "without teams everyone attacks";
}

TEST_F(FBoardQueriesTest, AliveUnitsOfAFamilyPassEveryFilter)
{
    UFamilyBase* Red = MakeSide("Red");
    UFamilyBase* Blue = MakeSide("Blue");
    UPlaygroundBase* Board = AddBoard({E::A, E::B}, {{0, 1}});
    Conflict->CurrentPlaygroundTime = 2.f;
    // Red's only unit on this board, so DisallowSaving leaves it out; taking it away would leave
    // the playground to Blue.
    UMilitaryUnitBase* Saving = Stand(Red, SlotOf(Board, 0));
    UMilitaryUnitBase* Waiting = Stand(Red, AddReserve(E::A));
    UMilitaryUnitBase* Unplaced = Place(Red, nullptr);
    // One unit fails several filters: Engaging keeps it from acting, 5 is after the current time
    // of 2, and being on no slot keeps it out of the reserve row.
    Unplaced->UnitState = EUnitState::Engaging;
    Unplaced->NextActionTime = 5.f;
    GiveBow(Unplaced);
    Place(Red, nullptr)->Health = 0.f;
    Stand(Blue, SlotOf(Board, 1));

    struct FCase
    {
        const char* Name;
        EPlaygroundUnitType UnitType;
        bool RequireCanDoActions;
        bool CheckNextActionTimer;
        bool DisallowSaving;
        bool OnlyInReserve;
        TArray<UUnitBase*> Expected;
    };
    using U = EPlaygroundUnitType;
    // The reserve row holds only Waiting. OnlyInReserve asks for a real reserve slot, unlike
    // GetUnitsInReserveForFamily, which also counts units that stand nowhere.
    const FCase Cases[] = {
        {"living", U::Any, false, false, false, false, {Saving, Waiting, Unplaced}},
        {"ready to act", U::Any, true, false, false, false, {Saving, Waiting}},
        {"action timer due", U::Any, false, true, false, false, {Saving, Waiting}},
        {"not holding a playground alone", U::Any, false, false, true, false, {Waiting, Unplaced}},
        {"in the reserve", U::Any, false, false, false, true, {Waiting}},
        {"ranged", U::RangedOnly, false, false, false, false, {Unplaced}},
    };
    TArray<UUnitBase*> Units;
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        Conflict->GetAliveUnitsForFamily(Red, Units, Case.UnitType, Case.RequireCanDoActions, Case.CheckNextActionTimer, Case.DisallowSaving,
                                         Case.OnlyInReserve);
        EXPECT_EQ(Units, Case.Expected);
    }

}
