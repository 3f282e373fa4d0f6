/*
 * Checks the questions a UConflictAIActionNode answers about its selected unit and playground, and
 * the searches it runs for slots worth going to. Each test draws a small board as slot types and
 * links, stands Red and Blue units on it, selects a unit and puts the questions through Ask. The
 * tests then move units, add links or give abilities and ask again, so the checks inside a test
 * build on one another and cannot be reordered freely.
 */
#include "ConflictAIBoardFixture.h"

#include "AI/ConflictAIActionNode.h"
#include "Conflicts/PlaygroundTemplate.h"

using E = EPlaygroundSlotType;

// Adds one fresh action node per test to the Red and Blue board; it starts with nothing selected.
class FBoardScorerTest : public FConflictAIBoardTest
{
protected:
    void SetUp() override
    {
        FConflictAIBoardTest::SetUp();
        Node = NewObject<UConflictAIActionNode>(GameInstance);
    }

    // The node's questions answer through a reference parameter, so they are passed as member
    // pointers. Return starts false, which means a question that never writes its answer reads as
    // no.
    bool Ask(void (UConflictAIActionNode::*Test)(bool&) const) const
    {
        bool Return = false;
        (Node->*Test)(Return);
        return Return;
    }

    // A melee damage ability with an edge over units carrying the tag. Which unit has the
    // advantage is decided by giving this ability to one side and the matching tag to the other.
    USpecialAbility* GoodAgainst(const char* InTag)
    {
        USpecialAbility* Ability = MakeAbility(EPlaygroundEffect::Damage, EPlaygroundRanged::MeleeOnly);
        Ability->GoodAgainstIncluded = Tags({InTag});
        return Ability;
    }

    UConflictAIActionNode* Node = nullptr;
};

// Follows one rider through slots that are good or bad for it, then through direct enemies. Being
// good against a foe takes an ability whose included tags match the foe's; being bad means the foe
// has such an ability against the rider.
TEST_F(FBoardScorerTest, GoodAndBadAgainstSlots)
{
    // The rider beats archers (on 2, next to 0); pikes (on 3, next to 1) beat riders.
    UPlaygroundBase* Board = AddBoard({E::A, E::A, E::B, E::B}, {{0, 2}, {1, 3}});
    UMilitaryUnitBase* Archer = Stand(Blue, SlotOf(Board, 2));
    Archer->PlaygroundTags = Tags({"Unit.Archer"});
    UMilitaryUnitBase* Pike = Stand(Blue, SlotOf(Board, 3));
    Pike->PlaygroundTags = Tags({"Unit.Infantry"});
    GiveAbility(Pike, GoodAgainst("Unit.Cavalry"));
    // The rider stands on no slot yet, so both free Red slots, 0 and 1, are open to it.
    UMilitaryUnitBase* Rider = Place(Red, nullptr);
    Rider->PlaygroundTags = Tags({"Unit.Cavalry"});
    GiveAbility(Rider, GoodAgainst("Unit.Archer"));

    TArray<UPlaygroundSlot*> Slots;
    EXPECT_TRUE(UConflictAIActionNode::GetGoodAgainstSlots(Rider, Board, Slots));
    // The list holds the slot where the beaten enemy stands, 2, and not slot 0 from which the
    // rider would fight it.
    EXPECT_EQ(Slots, TArray<UPlaygroundSlot*>({SlotOf(Board, 2)}));
    EXPECT_FALSE(UConflictAIActionNode::IsBadAgainstSlot(Rider, SlotOf(Board, 0)));
    EXPECT_TRUE(UConflictAIActionNode::IsBadAgainstSlot(Rider, SlotOf(Board, 1)));

    Node->SetSelectedPlayground(Board);
    // Without a selected unit this question answers yes, so a caller cannot read yes as proof that
    // a unit was examined.
    EXPECT_TRUE(Ask(&UConflictAIActionNode::Unit_CanOnlyMoveSlotWhereIsBadAgainstEnemy)) << "nothing selected";
    Node->SetSelectedUnit(Rider);
    EXPECT_TRUE(Ask(&UConflictAIActionNode::Unit_PossibleToMoveSlotWhereIsGoodAgainstEnemy));
    EXPECT_FALSE(Ask(&UConflictAIActionNode::Unit_CanOnlyMoveSlotWhereIsBadAgainstEnemy));
    // Fills the free slot next to the archers. Slot 1 by the pikes remains, which turns both
    // answers round.
    Stand(Red, SlotOf(Board, 0));
    EXPECT_TRUE(Ask(&UConflictAIActionNode::Unit_CanOnlyMoveSlotWhereIsBadAgainstEnemy)) << "only the slot by the pikes is left";
    EXPECT_FALSE(Ask(&UConflictAIActionNode::Unit_PossibleToMoveSlotWhereIsGoodAgainstEnemy));

    struct FCase
    {
        const char* Name;
        UUnitBase* Enemy;
        bool Good;
        bool Bad;
    };
    // The archers have no ability yet and so no edge over the rider, while the pikes have one.
    // Without an enemy both answers are no.
    for (const FCase& Case : {FCase{"against archers", Archer, true, false}, FCase{"against pikes", Pike, false, true}, FCase{"no enemy", nullptr, false, false}})
    {
        SCOPED_TRACE(Case.Name);
        Rider->Enemy = Case.Enemy;
        EXPECT_EQ(Ask(&UConflictAIActionNode::Unit_IsGoodAgainstCurrentEnemy), Case.Good);
        EXPECT_EQ(Ask(&UConflictAIActionNode::Unit_IsBadAgainstCurrentEnemy), Case.Bad);
    }
    GiveAbility(Archer, GoodAgainst("Unit.Cavalry"));
    Rider->Enemy = Archer;
    EXPECT_FALSE(Ask(&UConflictAIActionNode::Unit_IsGoodAgainstCurrentEnemy)) << "both have the edge: neither counts";

    // A spent ability that uses ammunition ends the search.
    USpecialAbility* Spent = GoodAgainst("Unit.Archer");
    // The abilities and their ammunition are parallel arrays, so both get an entry at index 0. The
    // spent ability now comes first with 0 rounds, and the usable one behind it at index 1 is not
    // reached.
    Spent->UsesAmmo = true;
    Rider->PlaygroundSpecialAbilities.Insert(Spent, 0);
    Rider->PlaygroundSpecialAbilitiesAmmo.Insert(0, 0);
    EXPECT_FALSE(Rider->HasSpecialAbilityAgainst(Archer, false));
    EXPECT_FALSE(UConflictAIActionNode::GetGoodAgainstSlots(Rider, nullptr, Slots));
}

// Moves one Red unit and one Blue foe around two objectives. Blocking depends on a foe beside the
// unit that itself borders an objective, fighting on neighbours or ranged reach, and attacking
// alone on the absence of other Red units by the objective.
TEST_F(FBoardScorerTest, ObjectivesAndFightsAroundTheUnit)
{
    // 0 A - 1 B - 2 O, and 0 - 3 O; 4 B stands apart.
    UPlaygroundBase* Board = AddBoard({E::A, E::B, E::O, E::O, E::B}, {{0, 1}, {1, 2}, {0, 3}});
    UPlaygroundBase* Elsewhere = AddBoard({E::A}, {});
    UMilitaryUnitBase* Unit = Stand(Red, SlotOf(Board, 0));
    UMilitaryUnitBase* Foe = Stand(Blue, SlotOf(Board, 1));
    Node->SetSelectedUnit(Unit);

    EXPECT_TRUE(Ask(&UConflictAIActionNode::Unit_IsBlockingEnemyFromAttackingObjective)) << "the foe next to it borders an objective";
    EXPECT_FALSE(Ask(&UConflictAIActionNode::Unit_HasNoEnemiesItIsFighting));
    EXPECT_TRUE(Ask(&UConflictAIActionNode::Unit_AloneAttackingObjective)) << "nobody of Red by objective 3";
    // Slot 4 has no links, so the foe now neither touches the unit nor borders an objective.
    SlotOf(Board, 4)->SetUnit(Foe, false);
    EXPECT_FALSE(Ask(&UConflictAIActionNode::Unit_IsBlockingEnemyFromAttackingObjective));
    EXPECT_TRUE(Ask(&UConflictAIActionNode::Unit_HasNoEnemiesItIsFighting));
    // The ability sets no maximum distance, so it reaches the foe on slot 4 although no link leads
    // there.
    GiveAbility(Unit, MakeAbility(EPlaygroundEffect::Damage, EPlaygroundRanged::RangedOnly));
    EXPECT_FALSE(Ask(&UConflictAIActionNode::Unit_HasNoEnemiesItIsFighting)) << "the foe is within its reach";

    // A link is stored as a slot index on both ends, so both lists need the entry. Objective 3 now
    // borders slot 1, where the ally is about to stand.
    SlotOf(Board, 3)->ConnectedNodes.Add(1);
    SlotOf(Board, 1)->ConnectedNodes.Add(3);
    Stand(Red, SlotOf(Board, 1));
    EXPECT_FALSE(Ask(&UConflictAIActionNode::Unit_AloneAttackingObjective)) << "an ally stands by the objective";

    Node->SetSelectedPlayground(Board);
    EXPECT_TRUE(Ask(&UConflictAIActionNode::Unit_IsInPlayground));
    Node->SetSelectedPlayground(Elsewhere);
    EXPECT_FALSE(Ask(&UConflictAIActionNode::Unit_IsInPlayground));
    UPlaygroundSlot* Reserve = AddReserve(E::A);
    // From the reserve the unit has no neighbours or objectives, so attacking alone becomes no and
    // having no fights becomes yes.
    Reserve->SetUnit(Unit, false);
    EXPECT_FALSE(Ask(&UConflictAIActionNode::Unit_AloneAttackingObjective)) << "not from the reserve";
    EXPECT_TRUE(Ask(&UConflictAIActionNode::Unit_HasNoEnemiesItIsFighting)) << "the reserve is on no playground";
    // Unlike the reserve case, a missing unit makes this question answer no.
    Node->SetSelectedUnit(nullptr);
    EXPECT_FALSE(Ask(&UConflictAIActionNode::Unit_HasNoEnemiesItIsFighting));
}

// With all three slot types neutral, the objective can be recognised by its class alone and not by
// an O type.
TEST_F(FBoardScorerTest, ABuiltBoardsNeutralObjectiveGroundIsStillAnObjective)
{
    // Objective ground linked to the given node, neutral as every built board leaves it.
    auto AddGround = [](UPlaygroundBase* Board, int32 LinkedTo) {
        auto* Ground = NewObject<UObjectiveSlot>(Board->Playground);
        Ground->Type = Ground->CurrentChangeType = Ground->StartSlotType = E::N;
        Ground->ConnectedNodes.Add(LinkedTo);
        // The new slot's index is the slot count before it is added, so this link must be written
        // before the Add below. On the two-slot board the ground becomes slot 2.
        SlotOf(Board, LinkedTo)->ConnectedNodes.Add(Board->Playground->Slots.Num());
        Board->Playground->Slots.Add(Ground);
    };
    // 0 A - 1 B - ground: the foe on 1 goes for it.
    UPlaygroundBase* Blocking = AddBoard({E::A, E::B}, {{0, 1}});
    AddGround(Blocking, 1);
    Node->SetSelectedUnit(Stand(Red, SlotOf(Blocking, 0)));
    Stand(Blue, SlotOf(Blocking, 1));
    EXPECT_TRUE(Ask(&UConflictAIActionNode::Unit_IsBlockingEnemyFromAttackingObjective));
    // 0 A - ground: nobody of its family helps.
    UPlaygroundBase* Alone = AddBoard({E::A}, {});
    AddGround(Alone, 0);
    Node->SetSelectedUnit(Stand(Red, SlotOf(Alone, 0)));
    EXPECT_TRUE(Ask(&UConflictAIActionNode::Unit_AloneAttackingObjective));
}

// The cost starts from the number of steps, or 10 for another playground, and grows by 1000 when
// the step holds no foe and by 500 when it leads onto neutral start ground. Going from 0 over 3 to
// 4 is thus 2 + 1000 = 1002.
TEST_F(FBoardScorerTest, TheCostOfGoingForASlotToWin)
{
    // 0 A (unit) - 1 A - 2 B (foe); 0 - 3 B; 3 - 4 B; 5 B alone; and another playground.
    UPlaygroundBase* Board = AddBoard({E::A, E::A, E::B, E::B, E::B, E::B}, {{0, 1}, {1, 2}, {0, 3}, {3, 4}});
    UPlaygroundBase* Other = AddBoard({E::B}, {});
    UMilitaryUnitBase* Unit = Stand(Red, SlotOf(Board, 0));
    Stand(Red, SlotOf(Board, 1));
    Stand(Blue, SlotOf(Board, 2));

    struct FCase
    {
        const char* Name;
        UPlaygroundSlot* Candidate;
        bool NeutralStartOn3;
        UPlaygroundSlot* Step;
        int32 Cost;
    };
    for (const FCase& Case : {
             // Linked: 1, +1000 nobody to fight there.
             FCase{"a linked empty slot", SlotOf(Board, 3), false, SlotOf(Board, 3), 1001},
             // Linked, +500 neutral start ground, +1000.
             FCase{"onto neutral start ground", SlotOf(Board, 3), true, SlotOf(Board, 3), 1501},
             // A route of 2 through the own unit on 1; the step holds no foe: +1000.
             FCase{"toward the foe two slots off", SlotOf(Board, 2), false, SlotOf(Board, 1), 1002},
             FCase{"a route of two", SlotOf(Board, 4), false, SlotOf(Board, 3), 1002},
             // Another playground counts 10, +1000.
             FCase{"on another playground", SlotOf(Other, 0), false, SlotOf(Other, 0), 1010},
             FCase{"no route", SlotOf(Board, 5), false, nullptr, 0},
         })
    {
        SCOPED_TRACE(Case.Name);
        // Written for every case, so the neutral ground of one case does not carry over into the
        // next.
        SlotOf(Board, 3)->StartSlotType = Case.NeutralStartOn3 ? E::N : E::B;
        // Starts at -1 so that the expected 0 of the case without a route proves the function
        // wrote it.
        int32 Cost = -1;
        EXPECT_EQ(UConflictAIActionNode::FindObjectiveStep(Unit, SlotOf(Board, 0), Case.Candidate, Cost), Case.Step);
        EXPECT_EQ(Cost, Case.Cost);
    }

    int32 Cost = 0;
    // Takes the place of the Red unit on slot 1, right beside the foe on 2.
    SlotOf(Board, 1)->SetUnit(Unit, false);
    EXPECT_EQ(UConflictAIActionNode::FindObjectiveStep(Unit, SlotOf(Board, 1), SlotOf(Board, 2), Cost), SlotOf(Board, 2));
    EXPECT_EQ(Cost, 1) << "next to the foe: one step, nothing added";

    // Any unit of the family in a fight stops the search at once.
    UPlaygroundSlot* Slot = SlotOf(Board, 5);
    // Best and Slot start filled, so finding them null afterwards shows that the failed search
    // clears both. The unit still stands next to the foe on 2, which is the fight that stops it.
    UUnitBase* Best = Unit;
    EXPECT_FALSE(Node->SelectBestUnitToObjective({Unit}, Best, Slot));
    EXPECT_EQ(Best, nullptr);
    EXPECT_EQ(Slot, nullptr);
}
