/*
 * Runs the conflict action and condition nodes against small boards and checks what they select,
 * score and perform. Some tests run a whole pass with RunAITree over a tree of one or more nodes.
 * The others fill the node's selections by hand and call its bool tests, scorers and pickers
 * directly. The answers depend on the unit's state and slots, on the node's ConflictResolution and
 * on the global random generator. Steps within a test build on each other, so moving a line can
 * change what a later expectation sees.
 */
#include "ConflictAIBoardFixture.h"
#include "ConflictAITestTypes.h"

#include "Characters/CharacterBase.h"
#include "Conflicts/PlaygroundEffect.h"
#include "UtilityAIScoring.h"
#include "UtilityAITree.h"

using E = EPlaygroundSlotType;

// Both families share the state that has the conflict as an active state, which is what lets a
// pass find the conflict. Node itself starts without a ConflictResolution, so a test that calls it
// directly has to assign one first.
class FConflictAINodeTest : public FConflictAIBoardTest
{
protected:
    void SetUp() override
    {
        // Has to come first, because the lines below already use the families, the state and the
        // conflict of the base fixture.
        FConflictAIBoardTest::SetUp();
        Red->GameState = State;
        Blue->GameState = State;
        State->ActiveStates.Add(Conflict);
        Node = NewObject<UTestConflictAction>(GameInstance);
    }

    // A tree whose root offers the nodes.
    UUtilityAITree* MakeTree(std::initializer_list<UUtilityAIBaseNode*> Choices)
    {
        // The choices are linked as children of a plain root but keep the outer they were created
        // with, so a test can go on reading their counters after the pass.
        auto* Tree = NewObject<UUtilityAITree>(GameInstance);
        Tree->TreeRoot = NewObject<UUtilityAIBaseNode>(Tree);
        for (UUtilityAIBaseNode* Choice : Choices)
        {
            Tree->TreeRoot->ChildNodes.Add(Choice);
        }
        return Tree;
    }

    // Builds a modifier that is found by its name: on the node when NodeFunction is true,
    // otherwise on a controller. Max matters for ScaledValue, where it is the input that earns the
    // whole Score: an input of 60 with Max 100 and Score 50 gives 30.
    static FAIModifier UnitModifier(const char* Name, EModifierType Type, int32 Score, bool NodeFunction = true, float Max = 1.f)
    {
        FAIModifier Modifier;
        Modifier.Name = FName(Name);
        Modifier.Type = Type;
        Modifier.Score = Score;
        Modifier.Max = Max;
        Modifier.NodeFunction = NodeFunction;
        return Modifier;
    }

    // The out value starts as true, so an expected false shows that the test really wrote its
    // answer and did not return early.
    bool Ask(void (UConflictAIActionNode::*Test)(bool&) const) const
    {
        bool Return = true;
        (Node->*Test)(Return);
        return Return;
    }

    UTestConflictAction* Node = nullptr;
};

TEST_F(FConflictAINodeTest, TheCurrentSlotAndThePoolFollowTheUnit)
{
    UPlaygroundBase* Board = AddBoard({E::A}, {});
    UPlaygroundSlot* Reserve = AddReserve(E::A);
    UMilitaryUnitBase* Unit = Place(Red, nullptr);
    // The two slots differ in kind, reserve against board, so the reserve test reveals which of
    // them the node takes as the current one.
    Unit->NewSlot = Reserve;
    Unit->OldSlot = SlotOf(Board, 0);
    Node->SetSelectedUnit(Unit);
    for (EUnitState UnitState : {EUnitState::None, EUnitState::Attacking, EUnitState::Disengaging, EUnitState::Moving, EUnitState::Engaging,
                                 EUnitState::BeingPursued, EUnitState::Panicking})
    {
        SCOPED_TRACE(static_cast<int>(UnitState));
        Unit->UnitState = UnitState;
        // In these three states the unit counts as standing on NewSlot, in the other four as still
        // being on OldSlot. While Moving, for example, the current slot is the board slot, so
        // Unit_IsInReserve is false and Unit_NotInReserve is true.
        const bool OnNewSlot = UnitState == EUnitState::None || UnitState == EUnitState::Attacking || UnitState == EUnitState::Engaging;
        EXPECT_EQ(Ask(&UConflictAIActionNode::Unit_IsInReserve), OnNewSlot);
        EXPECT_EQ(Ask(&UConflictAIActionNode::Unit_NotInReserve), !OnNewSlot);
        EXPECT_EQ(Ask(&UConflictAIActionNode::Unit_IsIdling), OnNewSlot);
    }

    // Attacking makes NewSlot the current slot. Clearing NewSlot further down therefore leaves the
    // unit without a slot, although OldSlot is still set.
    Unit->UnitState = EUnitState::Attacking;
    Unit->Health = 40.f;
    Unit->SocialStamina = 70.f;
    float Pool = 0.f;
    Node->Unit_Health(Pool);
    EXPECT_FLOAT_EQ(Pool, 40.f);
    Unit->UseSocialStamina = true;
    Node->Unit_Health(Pool);
    EXPECT_FLOAT_EQ(Pool, 70.f) << "social units fight with their stamina";
    Unit->NewSlot = nullptr;
    Node->Unit_Health(Pool);
    EXPECT_FLOAT_EQ(Pool, 0.f) << "no slot, no pool to count";
    // Without a slot both answers are false, so neither test may be written as the plain negation
    // of the other.
    EXPECT_FALSE(Ask(&UConflictAIActionNode::Unit_IsInReserve));
    EXPECT_FALSE(Ask(&UConflictAIActionNode::Unit_NotInReserve));
}

TEST_F(FConflictAINodeTest, APassSelectsOncePerformsAndEndsWithPostPerformAction)
{
    Conflict->AITree = MakeTree({Node});
    // Filled before the pass on purpose, so that there is something for the pass to clear.
    Node->SetSelectedUnit(Place(Red, nullptr));
    Node->SetSelectedFamily(Blue);

    Conflict->RunAITree(Red);
    EXPECT_EQ(Node->PreCount, 1) << "tested several times, selected once";
    EXPECT_EQ(Node->PerformCount, 1);
    EXPECT_EQ(Node->PostCount, 1);
    EXPECT_EQ(Node->PerformedFor, Red);
    // Captured inside PerformAction: during a conflict pass the current controller is the family
    // the pass runs for.
    EXPECT_EQ(Node->ControllerWhilePerforming, Red);
    EXPECT_EQ(Node->ConflictResolution.Get(), Conflict);
    EXPECT_FALSE(Node->SelectedUnit.IsValid()) << "the selections start empty each pass";
    EXPECT_FALSE(Node->SelectedFamily.IsValid());
    EXPECT_FALSE(Node->DidSelectPositions);

    Conflict->RunAITree(Red);
    EXPECT_EQ(Node->PreCount, 2);
    EXPECT_EQ(Node->PostCount, 2);

    // Not the conflict on top: the node finds none and a refusing node is not performed.
    State->ActiveStates.Add(SpawnSetup());
    Node->CanPerform = false;
    Conflict->RunAITree(Red);
    EXPECT_EQ(Node->ConflictResolution.Get(), nullptr);
    // Still 2 from the two passes before. The state added last is the top one, so Conflict is now
    // hidden beneath it.
    EXPECT_EQ(Node->PerformCount, 2);
}

TEST_F(FConflictAINodeTest, AConditionRoutesTheFamilyAndFindsTheConflict)
{
    auto* Condition = NewObject<UTestConflictCondition>(GameInstance);
    auto* Yes = NewObject<UTestConflictAction>(GameInstance);
    auto* No = NewObject<UTestConflictAction>(GameInstance);
    // Both nodes are children, and NegativeConnections marks No as the branch for a false answer.
    // One pass with true and one with false therefore leave each counter at 1.
    Condition->ChildNodes = {Yes, No};
    Condition->NegativeConnections.Add(No);
    Conflict->AITree = MakeTree({Condition});

    for (bool Answer : {true, false})
    {
        SCOPED_TRACE(Answer);
        Condition->Answer = Answer;
        Conflict->RunAITree(Red);
        EXPECT_EQ(Condition->ConflictResolution.Get(), Conflict);
        EXPECT_FALSE(Condition->DidSelectPositions) << "cleared at the end of the pass";
    }
    EXPECT_EQ(Yes->PerformCount, 1);
    EXPECT_EQ(No->PerformCount, 1);
}

// A set flag means that the related selection is overwritten, even with null; a cleared flag
// leaves it as it was. For SetSelectedEnemy the flags are family, then slot. For SetSelectedSlot
// the first is the playground and the other two cover enemy and family.
TEST_F(FConflictAINodeTest, SettersFillWhatTheirFlagsSay)
{
    UPlaygroundBase* Board = AddBoard({E::A, E::B}, {{0, 1}});
    UMilitaryUnitBase* Enemy = Stand(Blue, SlotOf(Board, 1));

    // The family is known from the unit itself, but its slot is looked up through the conflict,
    // which is not assigned yet.
    Node->SetSelectedEnemy(Enemy, true, true);
    EXPECT_EQ(Node->SelectedFamily.Get(), Blue);
    EXPECT_EQ(Node->SelectedSlot.Get(), nullptr) << "no slot without the conflict";
    Node->ConflictResolution = Conflict;
    Node->SetSelectedEnemy(Enemy, true, true);
    EXPECT_EQ(Node->SelectedEnemy.Get(), Enemy);
    EXPECT_EQ(Node->SelectedFamily.Get(), Blue);
    EXPECT_EQ(Node->SelectedSlot.Get(), SlotOf(Board, 1));
    Node->SetSelectedEnemy(nullptr, false, true);
    EXPECT_EQ(Node->SelectedFamily.Get(), Blue) << "left alone without its flag";
    EXPECT_EQ(Node->SelectedSlot.Get(), nullptr);

    Node->SetSelectedSlot(SlotOf(Board, 1), true, true, true);
    EXPECT_EQ(Node->SelectedPlayground.Get(), Board);
    EXPECT_EQ(Node->SelectedEnemy.Get(), Enemy);
    EXPECT_EQ(Node->SelectedFamily.Get(), Blue);
    // The playground flag is off, so Board remains from the call before. Enemy and family are
    // written because their flags are on, and an empty slot gives null for both.
    Node->SetSelectedSlot(SlotOf(Board, 0), false, true, true);
    EXPECT_EQ(Node->SelectedPlayground.Get(), Board);
    EXPECT_EQ(Node->SelectedEnemy.Get(), nullptr) << "an empty slot has no enemy";
    EXPECT_EQ(Node->SelectedFamily.Get(), nullptr);
    Node->SetSelectedSlot(nullptr, true, false, false);
    EXPECT_EQ(Node->SelectedPlayground.Get(), nullptr);
}

TEST_F(FConflictAINodeTest, TestsOfTheSelections)
{
    // 0 A front (linked to B) - 1 B; 2 A back row.
    UPlaygroundBase* Board = AddBoard({E::A, E::B, E::A}, {{0, 1}, {0, 2}});
    // Red becomes the player, so Red's own unit can later serve as the selected enemy and make the
    // two player tests answer true.
    MakePlayer(Red);
    UMilitaryUnitBase* Mine = Stand(Red, SlotOf(Board, 0));
    UMilitaryUnitBase* Theirs = Stand(Blue, SlotOf(Board, 1));
    using F = void (UConflictAIActionNode::*)(bool&) const;
    // Empty is the answer before anything is selected, Filled the answer once the selections below
    // are made. With nothing selected each test must give false.
    struct FCase
    {
        const char* Name;
        F Test;
        bool Empty;
        bool Filled;
    };
    const FCase Cases[] = {
        {"enemy is the player's", &UConflictAIActionNode::SelectedEnemyIsPlayer, false, true},
        {"family is the player", &UConflictAIActionNode::SelectedFamilyIsPlayer, false, true},
        {"slot in the front row", &UConflictAIActionNode::SelectedSlotIsFrontRow, false, true},
        {"slot in the back row", &UConflictAIActionNode::SelectedSlotIsBackRow, false, false},
        {"a character", &UConflictAIActionNode::SelectedUnitIsCharacter, false, false},
        {"a companion", &UConflictAIActionNode::SelectedUnitIsCompanion, false, false},
        {"a military unit", &UConflictAIActionNode::SelectedUnitIsMilitaryUnit, false, true},
        {"the unit can act", &UConflictAIActionNode::CanSelectedUnitDoAction, false, true},
        {"an enemy to attack", &UConflictAIActionNode::CanAttackFromSelectedSlot, false, true},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        EXPECT_EQ(Ask(Case.Test), Case.Empty);
    }
    // Assigned by hand, since no pass runs here that would find it.
    Node->ConflictResolution = Conflict;
    Node->SetSelectedUnit(Theirs);
    Node->SetSelectedEnemy(Mine, true, false);
    Node->SetSelectedSlot(SlotOf(Board, 0), false, false, false);
    Node->SetSelectedUnit(Mine);
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        EXPECT_EQ(Ask(Case.Test), Case.Filled);
    }

    Node->SetSelectedSlot(SlotOf(Board, 2), false, false, false);
    EXPECT_TRUE(Ask(&UConflictAIActionNode::SelectedSlotIsBackRow));
    EXPECT_FALSE(Ask(&UConflictAIActionNode::CanAttackFromSelectedSlot)) << "only its own side next to it";
    Node->SetSelectedUnit(Red->HeadOfFamily.Get());
    EXPECT_TRUE(Ask(&UConflictAIActionNode::SelectedUnitIsCharacter));
    Mine->UnitState = EUnitState::Moving;
    Node->SetSelectedUnit(Mine);
    EXPECT_FALSE(Ask(&UConflictAIActionNode::CanSelectedUnitDoAction)) << "on its way";
    // The state goes back to one that allows actions, so the next false comes from the empty
    // stamina and not from the movement.
    Mine->UnitState = EUnitState::Attacking;
    Mine->UseSocialStamina = true;
    Mine->SocialStamina = 0.f;
    EXPECT_FALSE(Ask(&UConflictAIActionNode::CanSelectedUnitDoAction)) << "a social unit with no stamina left";
    // Slot 0 answered true in the table above while the conflict was set.
    Node->ConflictResolution = nullptr;
    Node->SetSelectedSlot(SlotOf(Board, 0), false, false, false);
    EXPECT_FALSE(Ask(&UConflictAIActionNode::CanAttackFromSelectedSlot)) << "no conflict to fight in";
}

TEST_F(FConflictAINodeTest, UnitScoresCountOnlyUnitModifiers)
{
    UPlaygroundBase* Board = AddBoard({E::A}, {});
    UMilitaryUnitBase* Unit = Stand(Red, SlotOf(Board, 0));
    Unit->Health = 60.f;
    // A second unit, so that the last check can tell a restored selection from one left on the
    // scored unit.
    UMilitaryUnitBase* Selected = Place(Red, nullptr);
    Node->SetSelectedUnit(Selected);

    // 1 is a fallback for a node without unit modifiers, not a base that is added: with the health
    // modifier below the result is 30, not 31. It keeps units eligible for SelectBestUnit, which
    // wants at least 1.
    EXPECT_EQ(Node->CalculateUnitScoreFromModifiers(Unit), 1) << "the fixed node score is no unit modifier";
    EXPECT_EQ(Node->CalculateUnitScoreFromModifiers(nullptr), 0);

    Node->Modifiers.Add(UnitModifier("Unit_Health", EModifierType::ScaledValue, 50, true, 100.f));
    EXPECT_EQ(Node->CalculateUnitScoreFromModifiers(Unit), 30) << "60 of 100 health scales 50 to 30";
    // True because the unit stands on the board. A true bool adds 1 and not its Score of 40, so
    // the sum goes from 30 to 31.
    Node->Modifiers.Add(UnitModifier("unit_NotInReserve", EModifierType::SingleValue, 40));
    EXPECT_EQ(Node->CalculateUnitScoreFromModifiers(Unit), 31) << "a one-slot bool counts 1, whatever the case of its name";
    Node->Veteran = true;
    Node->Modifiers.Add(UnitModifier("Text_Veteran", EModifierType::SingleValue, 5));
    EXPECT_EQ(Node->CalculateUnitScoreFromModifiers(Unit), 32) << "the older prefix still counts";
    EXPECT_EQ(Node->CalculateUnitScore(Unit), 32);
    EXPECT_EQ(Node->SelectedUnit.Get(), Selected) << "the selection comes back";

    // A controller modifier asked through a unit without family has nobody to ask.
    Node->Modifiers = {UnitModifier("Unit_FamilyStanding", EModifierType::SingleValue, 7, false)};
    // With NodeFunction false the question goes to a controller reached through the unit's family.
    // The modifier still counts as a unit modifier, so the result is 0 and not the fallback of 1.
    Unit->Families.Empty();
    EXPECT_EQ(Node->CalculateUnitScoreFromModifiers(Unit), 0);
}

// A pick is made predictable by seeding the global generator just before it. This holds only while
// the node draws once and scales the draw as the seed search does, so an extra draw before the
// pick would break these expectations.
TEST_F(FConflictAINodeTest, PicksUnderFixedSeeds)
{
    UMilitaryUnitBase* A = Place(Red, nullptr);
    UMilitaryUnitBase* B = Place(Red, nullptr);
    UMilitaryUnitBase* C = Place(Red, nullptr);
    const TArray<UUnitBase*> Units = {A, B, C};
    // The seed whose first draw of the C-library generator among three lands on the index.
    auto SeedFor = [](int32 Index) {
        // Each try seeds anew, so the tested draw is the first one after that seed. The loop has
        // no upper limit and ends only for an index that a draw among three can give.
        for (int32 Seed = 1;; ++Seed)
        {
            FMath::RandInit(Seed);
            if (UtilityAIScoring::ScaleDraw15(FMath::Rand(), 3) == Index)
            {
                return Seed;
            }
        }
    };

    // Start is the index the draw is made to land on. A refused unit passes the pick to the next
    // index: starting at 1 with B refused gives C, starting at 2 with C refused wraps round to A.
    // After a full round without a valid unit the result is null.
    struct FRandomCase
    {
        const char* Name;
        int32 Start;
        TArray<UUnitBase*> Refused;
        UUnitBase* Expected;
    };
    for (const FRandomCase& Case : {FRandomCase{"the drawn unit", 1, {}, B}, FRandomCase{"the next one moves down", 1, {B}, C},
                                    FRandomCase{"wrapping to the start", 2, {C}, A}, FRandomCase{"none left", 0, {A, B, C}, nullptr}})
    {
        SCOPED_TRACE(Case.Name);
        Node->Refused = Case.Refused;
        // SeedFor has already used up the draw it found, so the generator is set back to that
        // seed.
        FMath::RandInit(SeedFor(Case.Start));
        EXPECT_EQ(Node->SelectRandomUnit(Units), Case.Expected);
    }

    // Without unit modifiers every unit scores 1: the best is a uniform draw among the valid.
    Node->Refused = {A};
    // With A refused two candidates remain, so the draw is scaled to 2: index 0 is B and index 1
    // is C.
    for (int32 Index : {0, 1})
    {
        int32 Seed = 1;
        for (;; ++Seed)
        {
            FMath::RandInit(Seed);
            if (UtilityAIScoring::ScaleDraw15(FMath::Rand(), 2) == Index)
            {
                break;
            }
        }
        FMath::RandInit(Seed);
        EXPECT_EQ(Node->SelectBestUnit(Units), Index == 0 ? B : C);
    }

    // Only the highest score of at least 1 counts.
    Node->Refused.Empty();
    A->Health = 90.f;
    B->Health = 90.f;
    C->Health = 0.f;
    // Unit_Health gives 0 to a unit without a current slot, so each unit needs one before health
    // can separate them.
    for (UMilitaryUnitBase* Unit : {A, B, C})
    {
        Unit->NewSlot = AddReserve(E::A);
    }
    // Once B drops to 80 the scores are 9 for A, 8 for B and 0 for C, which leaves a single best
    // and no tie to draw.
    Node->Modifiers.Add(UnitModifier("Unit_Health", EModifierType::ScaledValue, 10, true, 100.f));
    B->Health = 80.f;
    EXPECT_EQ(Node->SelectBestUnit(Units), A);
    A->Health = 0.f;
    B->Health = 0.f;
    EXPECT_EQ(Node->SelectBestUnit(Units), nullptr) << "scores of 0 never count";
}

TEST_F(FConflictAINodeTest, AttackAndDefenseScoreTheUnitsDataTimesThePlaygroundsEffects)
{
    UPlaygroundBase* Board = AddBoard({E::A}, {});
    UMilitaryUnitBase* Unit = Stand(Red, SlotOf(Board, 0));
    Node->SetSelectedUnit(Unit);
    auto Score = [this](void (UConflictAIActionNode::*Scorer)(float&) const)
    {
        // Starts at a value no case expects, so a 0 must have been written by the scorer.
        float Return = -1.f;
        (Node->*Scorer)(Return);
        return Return;
    };
    Node->ConflictResolution = nullptr;
    EXPECT_FLOAT_EQ(Score(&UConflictAIActionNode::Unit_Attack), 0.f) << "no conflict";
    Node->ConflictResolution = Conflict;
    EXPECT_FLOAT_EQ(Score(&UConflictAIActionNode::Unit_Attack), 25.f);
    EXPECT_FLOAT_EQ(Score(&UConflictAIActionNode::Unit_Defense), 20.f);

    auto* Effect = NewObject<UFightingEffect>(Board);
    Effect->Role = EPlaygroundRole::Both;
    Effect->Effect = EPlaygroundEffect::Damage;
    // Strength is a percentage added to the plain value: an attack of 25 becomes 25 * 1.5 = 37.5,
    // and after the switch to Defense a defense of 20 becomes 30.
    Effect->Strength = 50;
    Board->Effects.Add(Effect);
    EXPECT_FLOAT_EQ(Score(&UConflictAIActionNode::Unit_Attack), 37.5f);
    EXPECT_FLOAT_EQ(Score(&UConflictAIActionNode::Unit_Defense), 20.f) << "a damage effect leaves the defense";
    Effect->Effect = EPlaygroundEffect::Defense;
    EXPECT_FLOAT_EQ(Score(&UConflictAIActionNode::Unit_Defense), 30.f);

    // The link is cut on both ends, since the slot holds the unit and the unit holds the slot.
    SlotOf(Board, 0)->SetUnit(nullptr, false);
    Unit->NewSlot = nullptr;
    EXPECT_FLOAT_EQ(Score(&UConflictAIActionNode::Unit_Attack), 0.f) << "no slot";
    EXPECT_FLOAT_EQ(Score(&UConflictAIActionNode::Unit_Defense), 0.f);
    Node->SetSelectedUnit(nullptr);
    EXPECT_FLOAT_EQ(Score(&UConflictAIActionNode::Unit_Attack), 0.f) << "no unit";
}
