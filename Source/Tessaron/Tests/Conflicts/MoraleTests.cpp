/*
 * Checks how a unit's battle morale is summed, changed and acted on. The fixture gives a conflict
 * two sides and three modifier classes, and Stand puts units on slots with a known starting
 * morale. The tests add modifiers directly or through the conflict's notifications, then compare
 * the stored Morale or a fresh CalculateMorale with sums worked out by hand. The last test turns
 * that number into a level title and a verdict on panic.
 */
#include "BoardFixture.h"
#include "ConflictTestTypes.h"

#include "Conflicts/PlaygroundMoraleModifier.h"
#include "DataTable.h"

using E = EPlaygroundSlotType;

class FMoraleTest : public FBoardTest
{
protected:
    void SetUp() override
    {
        // The base goes first because the lines below already use Conflict. The class list is
        // filled before LoadMoraleModifiers, which takes no arguments and so has to find it on the
        // conflict.
        FBoardTest::SetUp();
        Red = MakeSide("Red");
        MakePlayer(Red);
        Blue = MakeSide("Blue");
        Conflict->Type = EPlaygroundType::Military;
        Conflict->MoraleModifiers = {UTestGriefModifier::StaticClass(), UTestOutnumberModifier::StaticClass(),
                                     UTestSilentOutnumberModifier::StaticClass()};
        Conflict->LoadMoraleModifiers();
    }

    // The starting morale is written to Kind, not to the unit, so a second call with another value
    // would also shift what earlier units of that kind compute. Morale is calculated last, once
    // both kind and slot are settled.
    UMilitaryUnitBase* Stand(UFamilyBase* Family, UPlaygroundSlot* Slot, int32 StartingMorale = 50)
    {
        UMilitaryUnitBase* Unit = Place(Family, nullptr);
        Kind->PlaygroundMorale = StartingMorale;
        Slot->SetUnit(Unit, false);
        Unit->Morale = Unit->CalculateMorale();
        return Unit;
    }

    UFamilyBase* Red = nullptr;
    UFamilyBase* Blue = nullptr;
};

TEST_F(FMoraleTest, MoraleSumsStartTraitsModifiersAndWearinessWithinTheBounds)
{
    UPlaygroundBase* Board = AddBoard({E::A, E::B}, {{0, 1}});
    UMilitaryUnitBase* Unit = Stand(Red, SlotOf(Board, 0));
    EXPECT_EQ(Unit->Morale, 50);
    // Adding the same class twice stacks it at -20 each: 50 - 20 - 20 = 10.
    Unit->AddPlaygroundMoraleModifier(Conflict, UTestGriefModifier::StaticClass(), true);
    Unit->AddPlaygroundMoraleModifier(Conflict, UTestGriefModifier::StaticClass(), true);
    EXPECT_EQ(Unit->Morale, 10);
    // Writing the field does not refresh the stored Morale, so the sum is asked for anew. A
    // weariness of 500 costs 15, which leaves -5.
    Red->WarWeariness = 500;
    EXPECT_EQ(Unit->CalculateMorale(), 50 - 40 - 15);
    Unit->UseSocialStamina = true;
    EXPECT_EQ(Unit->CalculateMorale(), 50 - 40) << "war weariness is a soldier's burden only";
    Unit->UseSocialStamina = false;

    auto* Grief = Cast<UPlaygroundMoraleModifier>(Unit->PlaygroundMoraleModifiers[0]);
    // Three stacks of -2000000000 make -6000000000, more than an int32 can hold, so the sum needs
    // a wider type before it is cut to -100 or 100.
    Grief->Value = -2000000000;
    Grief->Stack = 3;
    EXPECT_EQ(Unit->CalculateMorale(), -100) << "the sum runs wide and is clamped at the end";
    Grief->Value = 2000000000;
    EXPECT_EQ(Unit->CalculateMorale(), 100);
}

TEST_F(FMoraleTest, EventsStackUpToTheirLimitAndTimedModifiersExpireStrictlyAfterTheirLength)
{
    UPlaygroundBase* Board = AddBoard({E::A, E::B}, {{0, 1}});
    UMilitaryUnitBase* Unit = Stand(Red, SlotOf(Board, 0));
    Conflict->CurrentPlaygroundTime = 10.f;
    // Four events meet a limit of three stacks, so the fourth adds nothing: 50 - 3 * 20 = -10.
    for (int32 Time = 0; Time < 4; ++Time)
    {
        Unit->AddPlaygroundMoraleModifier(Conflict, UTestGriefModifier::StaticClass(), true);
    }
    ASSERT_EQ(Unit->PlaygroundMoraleModifiers.Num(), 1);
    UPlaygroundMoraleModifier* Grief = Unit->PlaygroundMoraleModifiers[0];
    EXPECT_EQ(Grief->Stack, 3);
    EXPECT_EQ(Unit->Morale, 50 - 60);
    // With the limit at 1 a reset moves StartTime to 12 but neither adds a stack nor trims the
    // three already there.
    Grief->MaxStackValue = 1;
    Conflict->CurrentPlaygroundTime = 12.f;
    Grief->Reset(12.f, true);
    EXPECT_EQ(Grief->Stack, 3) << "a single-stack kind only restarts its time";
    EXPECT_EQ(Grief->StartTime, 12.f);
    Grief->MaxStackValue = 3;

    // Restarted at 12 with a length of 5, the modifier has its last moment at 17. Expiry must also
    // refresh Morale, which returns to 50.
    Unit->ExpireMoraleModifiers(17.f);
    EXPECT_EQ(Unit->PlaygroundMoraleModifiers.Num(), 1) << "still counts at its last moment";
    EXPECT_TRUE(Grief->IsValid(17.f));
    Unit->ExpireMoraleModifiers(17.05f);
    EXPECT_TRUE(Unit->PlaygroundMoraleModifiers.IsEmpty());
    EXPECT_EQ(Unit->Morale, 50);
    EXPECT_FALSE(Unit->HasMoraleModifier(UTestGriefModifier::StaticClass()));
}

// The hooks are asked on the class defaults: a death grieves every standing participant but the
// dead, a side that outnumbers the other on its board takes heart while it does, and a class that
// does not claim its hook keeps its modifier whatever the hook says later.
TEST_F(FMoraleTest, HooksAddAndRemoveModifiersByTheirKind)
{
    UPlaygroundBase* Board = AddBoard({E::A, E::A, E::B}, {{0, 1}, {1, 2}});
    UMilitaryUnitBase* First = Stand(Red, SlotOf(Board, 0));
    UMilitaryUnitBase* Second = Stand(Red, SlotOf(Board, 1));
    UMilitaryUnitBase* Enemy = Stand(Blue, SlotOf(Board, 2));

    // Enemy is dead only by being named here: its Health and slot are untouched, so it still
    // counts as one opponent on the board below.
    Conflict->NotifyUnitDead(Enemy);
    EXPECT_TRUE(First->HasMoraleModifier(UTestGriefModifier::StaticClass()));
    EXPECT_TRUE(Second->HasMoraleModifier(UTestGriefModifier::StaticClass()));
    EXPECT_FALSE(Enemy->HasMoraleModifier(UTestGriefModifier::StaticClass()));

    Conflict->State = EConflictResolutionState::PlayerChoosePositions;
    Conflict->NotifyPlaygroundUnitsChanged(Board);
    EXPECT_FALSE(First->HasMoraleModifier(UTestOutnumberModifier::StaticClass())) << "conditions wait for the fight";

    // The same notification now counts two reds against one blue. Grief took 20 and the two
    // outnumbering classes give 10 each, so First is back at 50.
    Conflict->State = EConflictResolutionState::Conflict;
    Conflict->NotifyPlaygroundUnitsChanged(Board);
    for (UUnitBase* Unit : {First, Second})
    {
        EXPECT_TRUE(Unit->HasMoraleModifier(UTestOutnumberModifier::StaticClass()));
        EXPECT_TRUE(Unit->HasMoraleModifier(UTestSilentOutnumberModifier::StaticClass()));
    }
    EXPECT_FALSE(Enemy->HasMoraleModifier(UTestOutnumberModifier::StaticClass()));
    EXPECT_EQ(First->Morale, 50 - 20 + 10 + 10);

    // Second keeps its slot but has no health, so a count of the living finds one against one.
    Second->Health = 0.f;
    Conflict->NotifyPlaygroundUnitsChanged(Board);
    EXPECT_FALSE(First->HasMoraleModifier(UTestOutnumberModifier::StaticClass())) << "an even board takes the claimed condition away";
    EXPECT_TRUE(First->HasMoraleModifier(UTestSilentOutnumberModifier::StaticClass())) << "an unclaimed no changes nothing";
}

TEST_F(FMoraleTest, MoraleLevelsPanicSlotsAndForcedPanic)
{
    auto* Levels = NewObject<UDataTable>(GameInstance);
    // The row type has to be known before AddRow, since the table stores its rows by that struct.
    Levels->SetRowStruct(FMoraleLevel::StaticStruct());
    // Calm shares threshold 0 with Steady but belongs to social conflicts, so a lookup that
    // ignored the type could return the wrong title.
    for (auto [Name, Threshold, Kind] : {std::tuple{"Bold", 50, EPlaygroundType::Military}, std::tuple{"Steady", 0, EPlaygroundType::Military},
                                         std::tuple{"Calm", 0, EPlaygroundType::Social}, std::tuple{"Shaken", -50, EPlaygroundType::Military}})
    {
        FMoraleLevel Row;
        Row.Tresshold = Threshold;
        Row.ConflictType = Kind;
        Row.Title.Text = FText::FromString(Name);
        Levels->AddRow(FName(Name), Row);
    }
    UPlaygroundBase* Board = AddBoard({E::A, E::B}, {{0, 1}});
    UMilitaryUnitBase* Unit = Stand(Red, SlotOf(Board, 0));
    EXPECT_TRUE(Conflict->GetMoraLevelTitle(Unit).IsEmpty()) << "no table, no level";
    Conflict->MoraLevels = Levels;
    struct FCase
    {
        int32 Morale;
        const char* Expected;
    };
    // A threshold is reached at its exact value, so 50 is already Bold. At -80 no threshold is
    // reached and the lowest level, Shaken, is used.
    for (const FCase& Case : {FCase{60, "Bold"}, FCase{50, "Bold"}, FCase{10, "Steady"}, FCase{-80, "Shaken"}})
    {
        SCOPED_TRACE(Case.Morale);
        Unit->Morale = Case.Morale;
        EXPECT_EQ(Conflict->GetMoraLevelTitle(Unit).ToString(), Case.Expected);
    }
    EXPECT_EQ(Conflict->GetMoraLevelIcon(Unit, true), nullptr);

    UPlaygroundSlot* Taken = NewObject<UPlaygroundSlot>(Conflict);
    Taken->Type = E::A;
    Taken->Unit = Unit;
    UPlaygroundSlot* Free = NewObject<UPlaygroundSlot>(Conflict);
    Free->Type = E::A;
    UPlaygroundSlot* Theirs = NewObject<UPlaygroundSlot>(Conflict);
    Theirs->Type = E::B;
    // Taken is of the right type but occupied and Theirs is free but of the other type, which
    // leaves Free.
    Conflict->PanicSlots = {Taken, Theirs, Free};
    TArray<UPlaygroundSlot*> Slots;
    EXPECT_TRUE(Conflict->GetPanicSlotForUnit(Unit, Slots));
    EXPECT_EQ(Slots, (TArray<UPlaygroundSlot*>{Free}));

    Conflict->CheckPanic.Empty();
    Conflict->CheckPanic.Add(Unit);
    Conflict->ForcePanicked(Unit);
    EXPECT_EQ(Conflict->CheckPanic.Num(), 2) << "forcing lists the unit again";
    EXPECT_EQ(Unit->Morale, -100);
    EXPECT_TRUE(Conflict->IsInPanic(Unit));
    // Having been forced leaves no lasting mark: the answer follows the current Morale and the
    // pool in use, so -24 clears it.
    Unit->Morale = -25;
    EXPECT_TRUE(Conflict->IsInPanic(Unit)) << "a soldier panics at -25";
    Unit->Morale = -24;
    EXPECT_FALSE(Conflict->IsInPanic(Unit));
    Unit->UseSocialStamina = true;
    Unit->Morale = 0;
    EXPECT_TRUE(Conflict->IsInPanic(Unit)) << "a speaker at 0";
}
