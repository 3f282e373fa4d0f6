/*
 * Checks how the battle AI moves a unit forward: whether it is already engaged, which slot it
 * steps to next, and what that step costs. Engagement comes from a neighbour of another family or
 * from a usable ranged ability. The step search returns the next slot together with the route
 * length, and the cost function takes both as arguments, so each is tested on its own here with
 * hand-picked values.
 */
#include "ConflictAIBoardFixture.h"

#include "Characters/ObjectiveUnit.h"
#include "Characters/TraitTypes.h"

using E = EPlaygroundSlotType;

class FMoveForwardTest : public FConflictAIBoardTest
{
};

// The target is three links away, so adjacency plays no part and both checks below depend on the
// ability alone. That is why one expected value serves for CanRangeAttack and for being engaged.
TEST_F(FMoveForwardTest, RangedReachNeedsAUsableRangedDamageAbility)
{
    // 0 - 1 - 2 - 3: the archer on 0, its target three slots away on 3.
    UPlaygroundBase* Board = AddBoard({E::A, E::A, E::B, E::B}, {{0, 1}, {1, 2}, {2, 3}});
    UMilitaryUnitBase* Archer = Stand(Red, SlotOf(Board, 0));
    UMilitaryUnitBase* Target = Stand(Blue, SlotOf(Board, 3));
    Target->PlaygroundTags = Tags({"Unit.Cavalry"});

    struct FCase
    {
        const char* Name;
        EPlaygroundEffect Effect;
        EPlaygroundRanged Ranged;
        const char* GoodAgainst;
        bool UsesAmmo;
        // Counts only for an ability that uses ammunition: 0 rounds still allow the attack when
        // UsesAmmo is false.
        int32 Ammo;
        // Counted in slots, with 0 meaning no limit. The target is 3 away, so 3 reaches it and 2
        // does not.
        int32 MaxDistance;
        bool Expected;
    };
    for (const FCase& Case : {
             FCase{"ranged damage against anything", EPlaygroundEffect::Damage, EPlaygroundRanged::RangedOnly, nullptr, false, 0, 0, true},
             FCase{"both ways counts as ranged", EPlaygroundEffect::DamageSpeed, EPlaygroundRanged::Both, nullptr, false, 0, 0, true},
             FCase{"melee only", EPlaygroundEffect::Damage, EPlaygroundRanged::MeleeOnly, nullptr, false, 0, 0, false},
             FCase{"a defense ability", EPlaygroundEffect::Defense, EPlaygroundRanged::RangedOnly, nullptr, false, 0, 0, false},
             FCase{"good against the target's tag", EPlaygroundEffect::Damage, EPlaygroundRanged::RangedOnly, "Unit.Cavalry", false, 0, 0, true},
             FCase{"good against other tags", EPlaygroundEffect::Damage, EPlaygroundRanged::RangedOnly, "Unit.Infantry", false, 0, 0, false},
             FCase{"out of ammunition", EPlaygroundEffect::Damage, EPlaygroundRanged::RangedOnly, nullptr, true, 0, 0, false},
             FCase{"ammunition left", EPlaygroundEffect::Damage, EPlaygroundRanged::RangedOnly, nullptr, true, 2, 0, true},
             FCase{"target within reach", EPlaygroundEffect::Damage, EPlaygroundRanged::RangedOnly, nullptr, false, 0, 3, true},
             FCase{"target beyond reach", EPlaygroundEffect::Damage, EPlaygroundRanged::RangedOnly, nullptr, false, 0, 2, false},
         })
    {
        SCOPED_TRACE(Case.Name);
        // Both arrays are emptied together because they are matched by index; GiveAbility then
        // adds one entry to each.
        Archer->PlaygroundSpecialAbilities.Empty();
        Archer->PlaygroundSpecialAbilitiesAmmo.Empty();
        USpecialAbility* Ability = MakeAbility(Case.Effect, Case.Ranged);
        // Without included tags the ability works against any target; with them, the target must
        // carry one that matches.
        if (Case.GoodAgainst)
        {
            Ability->GoodAgainstIncluded = Tags({Case.GoodAgainst});
        }
        Ability->UsesAmmo = Case.UsesAmmo;
        Ability->MaxDistance = Case.MaxDistance;
        GiveAbility(Archer, Ability, Case.Ammo);
        EXPECT_EQ(Conflict->CanRangeAttack(Archer, Target, false), Case.Expected);
        EXPECT_EQ(UConflictAIActionNode::IsEngagedWithOtherFamily(Archer, SlotOf(Board, 0)), Case.Expected);
    }
    EXPECT_FALSE(Conflict->CanRangeAttack(nullptr, Target, false));
}

// Puts an ally, an objective and then a foe around the unit on slot 1. None of them has a ranged
// ability to decide the answer, so adjacency does.
TEST_F(FMoveForwardTest, EngagedMeansAnotherFamilyNextToTheSlot)
{
    UPlaygroundBase* Board = AddBoard({E::A, E::A, E::B, E::B}, {{0, 1}, {1, 2}, {2, 3}});
    UMilitaryUnitBase* Unit = Stand(Red, SlotOf(Board, 1));
    Stand(Red, SlotOf(Board, 0));
    EXPECT_FALSE(UConflictAIActionNode::IsEngagedWithOtherFamily(Unit, SlotOf(Board, 1))) << "an own unit alongside";
    // An objective belongs to no family: standing next to it engages nobody.
    auto* Banner = NewObject<UObjectiveBase>(GameInstance);
    Banner->Health = 50.f;
    Banner->SocialStamina = 50.f;
    // Written straight to the slot and cleared again below, so that the foe can later take slot 2.
    SlotOf(Board, 2)->Unit = Banner;
    EXPECT_FALSE(UConflictAIActionNode::IsEngagedWithOtherFamily(Unit, SlotOf(Board, 1))) << "an objective alongside";
    SlotOf(Board, 2)->Unit = nullptr;
    UMilitaryUnitBase* Far = Stand(Blue, SlotOf(Board, 3));
    EXPECT_FALSE(UConflictAIActionNode::IsEngagedWithOtherFamily(Unit, SlotOf(Board, 1))) << "another family two slots away";
    // One slot nearer, from 3 to 2, makes the foe a direct neighbour and the unit engaged.
    SlotOf(Board, 2)->SetUnit(Far, false);
    EXPECT_TRUE(UConflictAIActionNode::IsEngagedWithOtherFamily(Unit, SlotOf(Board, 1)));
    // The unit is still beside the foe on the board, so the slot passed in decides the answer, not
    // where the unit stands.
    EXPECT_FALSE(UConflictAIActionNode::IsEngagedWithOtherFamily(Unit, AddReserve(E::A))) << "a reserve slot is on no playground";
}

// The base is 10 per step, and penalties are added to it. Large terms of 500 and 1000 outweigh
// route length on a small board, while the terms of 3 and 15 separate otherwise similar steps.
TEST_F(FMoveForwardTest, TheCostOfAStepTermByTerm)
{
    // 0 A (unit) - 1 A - 2 B (Blue) ; 3 O empty objective ; 4 conquered neutral.
    UPlaygroundBase* Board = AddBoard({E::A, E::A, E::B, E::O, E::B}, {{0, 1}, {1, 2}, {1, 3}, {1, 4}});
    UMilitaryUnitBase* Unit = Stand(Red, SlotOf(Board, 0));
    // Stands on no slot; the cases that need an ally on the step put it there by hand.
    UMilitaryUnitBase* Ally = Place(Red, nullptr);
    Stand(Blue, SlotOf(Board, 2));
    // The slot is still of type B but started neutral, which is what brings in the 500.
    SlotOf(Board, 4)->StartSlotType = E::N;

    struct FCase
    {
        const char* Name;
        int32 Candidate;
        int32 Step;
        // Handed to the cost function as it is, not measured on the board, so a case may say 3
        // where the shortest route is 2.
        int32 Length;
        bool AllyOnStep;
        bool StepIsOldSlot;
        // Stands for a change of side in progress, set as a ChangeProgress of 0.5.
        bool StepUnsettled;
        int32 Expected;
    };
    for (const FCase& Case : {
             // 10 x 1, +3 a unit on the step, +3 the step is not Red's side.
             FCase{"onto the enemy", 2, 2, 1, false, false, false, 16},
             // 10 x 2, +1000 no enemy on the objective.
             FCase{"toward the empty objective", 3, 1, 2, false, false, false, 1020},
             // 10 x 1, +500 neutral start, +1000 empty, +3 the step is Blue's.
             FCase{"onto conquered neutral ground", 4, 4, 1, false, false, false, 1513},
             // 10 x 3, +15 back where it came from.
             FCase{"back over the slot it left", 2, 1, 3, false, true, false, 45},
             // 10 x 2, +3 an ally stands on the step.
             FCase{"through an ally", 2, 1, 2, true, false, false, 23},
             // 10 x 2, +3 the step is still being conquered.
             FCase{"over unsettled ground", 2, 1, 2, false, false, true, 23},
         })
    {
        SCOPED_TRACE(Case.Name);
        UPlaygroundSlot* Step = SlotOf(Board, Case.Step);
        if (Case.AllyOnStep)
        {
            Step->Unit = Ally;
        }
        // Set or cleared for every case, so the 15 for going back applies to the one case that
        // asks for it.
        Unit->OldSlot = Case.StepIsOldSlot ? Step : nullptr;
        Step->ChangeProgress = Case.StepUnsettled ? 0.5f : 0.f;
        EXPECT_EQ(UConflictAIActionNode::GetMoveForwardCost(Unit, SlotOf(Board, Case.Candidate), Step, Case.Length), Case.Expected);
        // The cases share slot 1 as a step, so a left-over ally would add 3 to the next one: 20 +
        // 3 + 3 = 26 instead of 23.
        if (Case.AllyOnStep)
        {
            Step->Unit = nullptr;
        }
        Step->ChangeProgress = 0.f;
    }
}

// The search first looks for a route that avoids own units and falls back to one through them. A
// direct neighbour is returned at once, even when an own unit holds it.
TEST_F(FMoveForwardTest, TheStepTowardACandidate)
{
    // 0 (unit) - 1 (ally) - 2 target; a detour 0 - 3 - 4 - 2 that can be cut; 5 unlinked.
    UPlaygroundBase* Board = AddBoard({E::A, E::A, E::B, E::A, E::A, E::B}, {{0, 1}, {1, 2}, {0, 3}, {3, 4}, {4, 2}});
    UPlaygroundBase* Other = AddBoard({E::B}, {});
    UMilitaryUnitBase* Unit = Stand(Red, SlotOf(Board, 0));
    Stand(Red, SlotOf(Board, 1));
    UPlaygroundSlot* Current = SlotOf(Board, 0);

    int32 Length = 0;
    EXPECT_EQ(UConflictAIActionNode::FindMoveForwardStep(Unit, Current, SlotOf(Board, 1), Length), SlotOf(Board, 1));
    EXPECT_EQ(Length, 1) << "a linked slot is one step, own unit or not";
    // The detour 0 - 3 - 4 - 2 wins with three steps over the two through the ally on 1, so the
    // result need not be the shortest route.
    EXPECT_EQ(UConflictAIActionNode::FindMoveForwardStep(Unit, Current, SlotOf(Board, 2), Length), SlotOf(Board, 3));
    EXPECT_EQ(Length, 3) << "the first route goes round own units";
    // Links are stored on both slots, so both entries go to cut the detour.
    SlotOf(Board, 3)->ConnectedNodes.Remove(4);
    SlotOf(Board, 4)->ConnectedNodes.Remove(3);
    EXPECT_EQ(UConflictAIActionNode::FindMoveForwardStep(Unit, Current, SlotOf(Board, 2), Length), SlotOf(Board, 1));
    EXPECT_EQ(Length, 2) << "without a way round, the route goes through them";
    EXPECT_EQ(UConflictAIActionNode::FindMoveForwardStep(Unit, Current, SlotOf(Board, 5), Length), nullptr) << "no route at all";
    // A slot on another playground is its own next step, as no links join the two boards, and the
    // length is a fixed 10 instead of a count.
    EXPECT_EQ(UConflictAIActionNode::FindMoveForwardStep(Unit, Current, SlotOf(Other, 0), Length), SlotOf(Other, 0));
    EXPECT_EQ(Length, 10) << "another playground counts ten steps";
}
