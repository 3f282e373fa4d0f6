/*
 * Checks child events: follow-ups that wait on a host object with a timer, targets and values,
 * until the manager triggers them. They are made in two ways, by a direct call to
 * TriggerChildEventFor or by a choice on a running parent event whose outcome holds a selector.
 * Either way the new child lands in the host's ChildEvents, where the tests pick it up. Its timer
 * moves only when UpdateTimer is called, and TriggerChildEvent then binds the stored targets and
 * lets the stored values replace the event's own.
 */
#include "EENMTestFixture.h"
#include "EENM_CachedTarget.h"

#include <cmath>

namespace
{
// House is both the host of the child events and the first target of parent and follow-up; Heir is
// a character made with House as its family.
class ChildEventTest : public FEENMTest
{
protected:
    UEENMTestFamily* House = nullptr;
    UEENMTestCharacter* Heir = nullptr;
    UEENM_Event* FollowUp = nullptr;

    void SetUp() override
    {
        FEENMTest::SetUp();
        House = MakeFamily("House", 10.f);
        Heir = MakeCharacter("Heir", House);
        Manager->Balancer->SetCategoryObject(House, false);
        FollowUp = MakeEvent("E_FollowUp", "Aftermath");
        // The order of these two calls matters: selectors fill the slots by position, so Family is
        // slot 0 and Person is slot 1.
        AddTarget(FollowUp, "Family", "Family");
        AddTarget(FollowUp, "Character", "Person");
        FEENM_CustomData& Reward = FollowUp->CustomData.AddDefaulted_GetRef();
        Reward.Name = "Reward";
        // The event's own Reward is 1, so a test that stores another value can tell which of the
        // two was used.
        Reward.Data = Scalar(FollowUp, 1.f);
    }

    // A parent event on (House, Heir) whose outcome schedules FollowUp with the given timer bounds.
    UEENM_Event* Parent(float TimerMin, float TimerMax)
    {
        UEENM_Event* Event = MakeEvent(nullptr);
        AddTarget(Event, "Family", "Lord");
        AddTarget(Event, "Character", "Heir");
        FEENM_ChildEventSelector& Selector = AddOutcome(Event, 0, 0, 0, 0).ChildEvents.AddDefaulted_GetRef();
        Selector.ID = "Next";
        Selector.Event = FollowUp;
        // Names a slot of the parent event, not of FollowUp; here it resolves to House.
        Selector.HostTarget = "Lord";
        Selector.TimerMin = Scalar(Event, TimerMin);
        Selector.TimerMax = Scalar(Event, TimerMax);
        // The entry's position picks the slot to fill and its name picks the source: as entry 0,
        // it puts the parent's Lord into FollowUp's Family slot.
        FEENM_CustomChildTarget& First = Selector.Targets.AddDefaulted_GetRef();
        First.TargetName = "Lord";
        First.Override = true;
        return Event;
    }

    // Runs the event to its first choice and returns the child event this added, or null if there
    // was none. It uses EXPECT because the ASSERT macros return without a value and don't compile
    // in a function that has a result.
    UEENM_ChildEvent* RunParent(UEENM_Event* Event)
    {
        // House keeps the children of earlier runs, so only a grown count shows that this run made
        // one; Last() alone could return an old child.
        const int32 Before = House->ChildEvents.Num();
        EXPECT_TRUE(Manager->TriggerSpecificEvent(Event, {House, Heir}));
        bool bCleared = false;
        EXPECT_TRUE(Manager->MakeEventChoice(Manager->GetActiveEventIndex(Event), 0, bCleared, true));
        return House->ChildEvents.Num() > Before ? House->ChildEvents.Last() : nullptr;
    }
};
} // namespace

TEST_F(ChildEventTest, TriggerChildEventForHandsAChildEventToTheHost)
{
    UEENMTestCharacter* Dead = MakeCharacter("Dead");
    Dead->MarkPendingKill();
    ASSERT_TRUE(UEENM_Event::TriggerChildEventFor(House, FollowUp, "Gift", 5, 2, {{"Family", House}, {"Person", Dead}}, {{"Reward", 4.f}},
                                                  {{"Happy", true}}));
    UEENM_ChildEvent* Child = House->ChildEvents.Last();
    EXPECT_EQ(Child->Timer, 5) << "a maximum below the minimum gives the minimum";
    EXPECT_EQ(Child->ID, FName("Gift"));
    EXPECT_EQ(Child->Event.Get(), FollowUp);
    EXPECT_EQ(Child->GetOuter(), House);
    // The unique id in the name keeps several children of the same event apart under one host: id
    // 812 would give E_FollowUp_ID812.
    EXPECT_EQ(Child->GetName(), FString::Printf("E_FollowUp_ID%d", Child->GetUniqueID()));
    EXPECT_EQ(Child->Targets.Num(), 1) << "dead objects are left out";
    EXPECT_EQ(Child->CustomFloats.FindRef("Reward"), 4.f);
    EXPECT_TRUE(Child->CustomBooleans.FindRef("Happy"));

    for (int32 i = 0; i < 20; ++i)
    {
        // Both ends of the range are allowed, so 2, 3 and 4 are all valid timers.
        ASSERT_TRUE(UEENM_Event::TriggerChildEventFor(House, FollowUp, "Range", 2, 4, {}, {}, {}));
        EXPECT_GE(House->ChildEvents.Last()->Timer, 2);
        EXPECT_LE(House->ChildEvents.Last()->Timer, 4);
    }
    EXPECT_FALSE(UEENM_Event::TriggerChildEventFor(Make<UEENMTestLocation>(), FollowUp, "Gift", 1, 1, {}, {}, {})) << "a host without the interface";
    EXPECT_FALSE(UEENM_Event::TriggerChildEventFor(House, TSoftObjectPtr<UEENM_Event>(), "Gift", 1, 1, {}, {}, {}));
    EXPECT_FALSE(UEENM_Event::TriggerChildEventFor(nullptr, FollowUp, "Gift", 1, 1, {}, {}, {}));
}

TEST_F(ChildEventTest, TimersCountDownToZeroAndStay)
{
    ASSERT_TRUE(UEENM_Event::TriggerChildEventFor(House, FollowUp, "Gift", 2, 2, {}, {}, {}));
    UEENM_ChildEvent* Child = House->ChildEvents.Last();
    // The third step shows the floor. A child event that is due but cannot trigger yet stays at 0,
    // so a caller testing for 0 can try it again later.
    const int32 Expected[] = {1, 0, 0};
    for (const int32 Value : Expected)
    {
        Child->UpdateTimer();
        EXPECT_EQ(Child->Timer, Value);
    }
}

TEST_F(ChildEventTest, OutcomesScheduleChildEventsWithTimersFromTheirFormulas)
{
    // Negative bounds end at 0, a minimum that is not a number gives 0 even though the maximum is
    // 2, and 1e10, too large for an int32, gives MAX_int32. The 3..7 case is random, so only its
    // limits are checked.
    const struct
    {
        float Min;
        float Max;
        int32 Low;
        int32 High;
    } Cases[] = {{2.f, 2.f, 2, 2}, {-3.f, -1.f, 0, 0}, {3.f, 7.f, 3, 7}, {std::nanf(""), 2.f, 0, 0}, {1e10f, 1e10f, MAX_int32, MAX_int32}};
    for (const auto& Case : Cases)
    {
        UEENM_ChildEvent* Child = RunParent(Parent(Case.Min, Case.Max));
        ASSERT_NE(Child, nullptr) << Case.Min << ".." << Case.Max;
        EXPECT_GE(Child->Timer, Case.Low) << Case.Min << ".." << Case.Max;
        EXPECT_LE(Child->Timer, Case.High) << Case.Min << ".." << Case.Max;
        EXPECT_EQ(Child->ID, FName("Next"));
    }
}

TEST_F(ChildEventTest, AnOutcomeDrawsTheTimerFromTheUnseededGeneratorNotTheCategoryStream)
{
    UEENM_Event* Event = Parent(0.f, 1000.f);
    ASSERT_TRUE(Manager->TriggerSpecificEvent(Event, {House, Heir}));
    UEENM_EventBalancer* Balancer = Manager->Balancer;
    // Copied by value before the choice, because a draw from the stream would change the seed
    // stored in the entry.
    const int32 StreamSeed = Balancer->TargetWeightObjects[Balancer->FindOrAddTargetWeights(House)].RandomSeed;
    // Seeded after the event was triggered, so that nothing drawn while triggering comes between
    // the seed and the timer. The timer must use the first number after it: a draw of 0.25 gives
    // 250.
    FMath::RandInit(11);
    bool bCleared = false;
    ASSERT_TRUE(Manager->MakeEventChoice(Manager->GetActiveEventIndex(Event), 0, bCleared, true));
    ASSERT_EQ(House->ChildEvents.Num(), 1);
    FMath::RandInit(11);
    EXPECT_EQ(House->ChildEvents[0]->Timer, FMath::TruncToInt(1000.f * FMath::FRand()));
    EXPECT_EQ(Balancer->TargetWeightObjects[Balancer->FindOrAddTargetWeights(House)].RandomSeed, StreamSeed) << "the category stream is not drawn";
}

TEST_F(ChildEventTest, SelectorTargetsMapToSlotsByPositionAndNeedOverride)
{
    UEENM_Event* Event = Parent(1.f, 1.f);
    FEENM_ChildEventSelector& Selector = Event->Outcomes[0].ChildEvents[0];
    // A switched-off entry still takes up its position. The Family slot stays empty and the next
    // entry still counts as the second, filling Person.
    Selector.Targets[0].Override = false;
    FEENM_CustomChildTarget& Second = Selector.Targets.AddDefaulted_GetRef();
    Second.TargetName = "Heir";
    Second.Override = true;
    // FollowUp has two slots, so a third entry has nowhere to go and must be ignored.
    FEENM_CustomChildTarget& Surplus = Selector.Targets.AddDefaulted_GetRef();
    Surplus.TargetName = "Lord";
    Surplus.Override = true;
    FEENM_CustomChildFloat& Float = Selector.CustomFloats.AddDefaulted_GetRef();
    Float.DataName = "Reward";
    Float.Override = true;
    Float.Data = Scalar(Event, 2.5f);
    // Override is not switched on here, so this value must not reach the child event, which ends
    // up with one float.
    FEENM_CustomChildFloat& Ignored = Selector.CustomFloats.AddDefaulted_GetRef();
    Ignored.DataName = "Ignored";
    Ignored.Data = Scalar(Event, 9.f);
    FEENM_CustomChildBoolean& Boolean = Selector.CustomBooleans.AddDefaulted_GetRef();
    Boolean.RequirementName = "Grateful";
    Boolean.Override = true;
    // The qualifier is needed because the local variable Boolean hides the fixture's function of
    // the same name.
    Boolean.Requirement = FEENMTest::Boolean(Event, true);

    UEENM_ChildEvent* Child = RunParent(Event);
    ASSERT_NE(Child, nullptr);
    EXPECT_EQ(Child->Targets.Num(), 1);
    EXPECT_EQ(Child->Targets.FindRef("Person").Get(), Heir) << "the second entry fills the child event's second slot";
    EXPECT_EQ(Child->CustomFloats.Num(), 1);
    EXPECT_EQ(Child->CustomFloats.FindRef("Reward"), 2.5f);
    EXPECT_TRUE(Child->CustomBooleans.FindRef("Grateful"));
}

TEST_F(ChildEventTest, AChildEventNeedsTimersAndALiveHost)
{
    UEENM_Event* Event = Parent(1.f, 1.f);
    // Without one of its timer formulas the selector is skipped, while the choice itself still
    // succeeds, as RunParent checks.
    Event->Outcomes[0].ChildEvents[0].TimerMax = nullptr;
    EXPECT_EQ(RunParent(Event), nullptr);
    UEENM_Event* Hostless = Parent(1.f, 1.f);
    // The parent has only the slots Lord and Heir, so this name finds no host.
    Hostless->Outcomes[0].ChildEvents[0].HostTarget = "Nobody";
    EXPECT_EQ(RunParent(Hostless), nullptr);
}

TEST_F(ChildEventTest, TriggeringBindsTheStoredTargetsAndFillsTheRest)
{
    UEENMTestCharacter* Other = MakeCharacter("Other", House);
    // The pool from which the empty Person slot is filled. House is no character, which leaves
    // Heir and Other as possible results.
    Manager->Universe = {House, Heir, Other};
    ASSERT_TRUE(UEENM_Event::TriggerChildEventFor(House, FollowUp, "Gift", 0, 0, {{"Family", House}}, {{"Reward", 3.f}}, {{"Proud", true}}));
    UEENM_ChildEvent* Child = House->ChildEvents.Last();
    Manager->Player = House;
    Manager->DebuggingEvent = FollowUp;
    ASSERT_TRUE(Manager->TriggerChildEvent(Child));
    EXPECT_EQ(Manager->DebuggingEvent.Get(), FollowUp) << "the debugging event is put back";
    const int32 Index = Manager->GetActiveEventIndex(FollowUp);
    ASSERT_NE(Index, INDEX_NONE);
    const FEENM_ActiveEvent& Record = Manager->ActiveEvents[Index];
    EXPECT_EQ(Record.Targets[0]->Object, House);
    EXPECT_TRUE(Record.Targets[1]->Object == Heir || Record.Targets[1]->Object == Other) << "the empty slot is filled at random";
    EXPECT_EQ(Record.CachedCustomData.FindRef("Reward"), 3.f) << "the child's values override the event's own";
    EXPECT_TRUE(Record.CachedCustomRequirement.FindRef("Proud"));
    // The lower-case placeholder finds the value stored as "Reward": argument names match without
    // regard to case.
    EXPECT_EQ(Manager->FormatEventText(Index, FText::FromString("{reward}")).ToString(), FString("3"));
}

TEST_F(ChildEventTest, ChildCustomFloatsBecomeTextArguments)
{
    const struct
    {
        float Value;
        const char* Text;
    } Cases[] = {{3.f, "3"}, {2.5f, "2.5"}, {-1.5f, "-1.5"}};
    Manager->Player = House;
    for (const auto& Case : Cases)
    {
        ASSERT_TRUE(UEENM_Event::TriggerChildEventFor(House, FollowUp, "Gift", 0, 0, {{"Family", House}, {"Person", Heir}}, {{"Reward", Case.Value}},
                                                      {}));
        ASSERT_TRUE(Manager->TriggerChildEvent(House->ChildEvents.Last()));
        const int32 Index = Manager->GetActiveEventIndex(FollowUp);
        EXPECT_EQ(Manager->FormatEventText(Index, FText::FromString("{Reward}")).ToString(), FString(Case.Text)) << Case.Value;
        // Without this, the next round's lookup could find the record of the earlier round, since
        // all of them use the same event.
        Manager->ClearAllActiveEvents();
    }
}

TEST_F(ChildEventTest, AChildEventWhoseTargetDiedCannotTrigger)
{
    UEENMTestCharacter* Doomed = MakeCharacter("Doomed", House);
    ASSERT_TRUE(UEENM_Event::TriggerChildEventFor(House, FollowUp, "Gift", 0, 0, {{"Family", House}, {"Person", Doomed}}, {}, {}));
    // Dies after being stored, unlike a target that is already dead when the child is made and is
    // simply left out. A stored target that is gone makes the trigger fail instead of leaving the
    // slot to be filled at random.
    Doomed->MarkPendingKill();
    EXPECT_FALSE(Manager->TriggerChildEvent(House->ChildEvents.Last()));
    EXPECT_EQ(Manager->GetNumActiveEvents(), 0);
    // A refused trigger must leave no trace, neither an active event nor a selected category.
    EXPECT_TRUE(Manager->CurrentSelectedCategory.IsNone());
    EXPECT_FALSE(Manager->TriggerChildEvent(nullptr));
}
