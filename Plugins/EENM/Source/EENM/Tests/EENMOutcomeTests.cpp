/*
 * Tests what follows from a choice: which outcomes it selects, how they change data, and when
 * their scripts run. A choice yields a point (X, Y), and the outcomes whose ranges contain it are
 * selected, or the nearest one if none does. MakeEventChoice records the choice and either applies
 * the outcomes at once or leaves them for TriggerOutcomes. An event is cleared after its outcomes
 * are applied unless one of them is to be shown, so tests that inspect the record afterwards set
 * ShowOutcome. The fixture's helpers build small events with one choice and run them through these
 * steps.
 */
#include "EENMTestFixture.h"
#include "EENM_CachedTarget.h"

#include <cfloat>
#include <cmath>
#include <limits>

namespace
{
// The listener is created but not bound. A test binds it after its activation, which keeps the
// activation's own broadcasts out of the log.
class OutcomeTest : public FEENMTest
{
protected:
    UEENMTestFamily* House = nullptr;
    UEENMTestListener* Listener = nullptr;

    void SetUp() override
    {
        FEENMTest::SetUp();
        House = MakeFamily("House", 12.f);
        Manager->Balancer->SetCategoryObject(House, false);
        Listener = Make<UEENMTestListener>();
    }

    // An event on the family whose only choice points at (X, Y).
    UEENM_Event* ChoiceEvent(const char* Name, float X, float Y)
    {
        // Name may be null, as in the tests that create one event per table row and need no
        // particular name.
        UEENM_Event* Event = MakeEvent(Name);
        AddTarget(Event, "Family", "Lord");
        // Any choices the new event already has are dropped, so that the one added below has index
        // 0.
        Event->Choices.Empty();
        AddChoice(Event, X, Y);
        return Event;
    }

    // Targets must follow the order of the event's target slots. If the trigger is refused, the
    // test fails and the index returned is -1.
    int32 Activate(UEENM_Event* Event, TArray<UObject*> Targets)
    {
        EXPECT_TRUE(Manager->TriggerSpecificEvent(Event, Targets)) << *Event->GetName();
        return Manager->GetActiveEventIndex(Event);
    }

    // Asks the event directly, so it need not be active and no record in the manager is involved.
    // The result holds indices into the event's Outcomes.
    TArray<int32> Chosen(UEENM_Event* Event, int32 Choice = 0)
    {
        TArray<int32> Outcomes;
        Event->ChooseOutcomes(Manager, Choice, Outcomes, false);
        return Outcomes;
    }

    // Makes the choice with outcomes applied at once; returns whether the event was cleared.
    bool Choose(int32 Index, int32 Choice = 0)
    {
        // A refused choice leaves this variable untouched, so it needs a defined starting value.
        bool bCleared = false;
        EXPECT_TRUE(Manager->MakeEventChoice(Index, Choice, bCleared, true));
        return bCleared;
    }

    // Adds a script node to the event and a selector for it to Scripts, which may belong to a
    // choice or to an outcome. Targets are names that are looked up when the script runs, so they
    // may refer to objects that do not exist yet.
    UEENMTestScript* AddScript(UEENM_Event* Event, TArray<FEENM_ScriptSelector>& Scripts, std::initializer_list<FName> Targets)
    {
        UEENMTestScript* Script = Node<UEENMTestScript>(Event);
        FEENM_ScriptSelector& Selector = Scripts.AddDefaulted_GetRef();
        Selector.ScriptClass = UEENMTestScript::StaticClass();
        Selector.ScriptInstance = Script;
        Selector.Targets = TArray<FName>(Targets.begin(), Targets.end());
        return Script;
    }
};
} // namespace

TEST_F(OutcomeTest, TheChoicePointSelectsOutcomesByRangeOrTheNearest)
{
    // Coordinates are limited to -100 to 100 and cut to whole numbers before ranges are compared.
    // The huge and infinite rows need the limit to be applied before the conversion, since
    // converting a float beyond the integer range is undefined in C++.
    const struct
    {
        float X;
        float Y;
        TArray<int32> Expected;
    } Cases[] = {
        {20.f, 30.f, {0}},   {60.f, -90.f, {1}}, {20.f, 80.f, {0}} /* nearest: A at 30, B at 31 */,
        {250.7f, 0.f, {1}} /* X clamps to 100 */, {-0.9f, 0.f, {0}} /* truncates to 0 */,
        {std::nanf(""), 0.f, {0}} /* not-a-number becomes -100, nearest is A */,
        {50.f, 51.f, {0}} /* A and B both at 1: the first outcome wins the tie */,
        {3e9f, 0.f, {1}} /* past the integer range X stays at 100 */,
        {std::numeric_limits<float>::infinity(), 0.f, {1}},
        {FLT_MAX, 0.f, {1}} /* what a division by zero gives */,
        {0.f, 3e9f, {0}} /* Y at 100: A at 50, B at 51 */,
        {-std::numeric_limits<float>::infinity(), 0.f, {0}} /* X at -100 */,
    };
    for (const auto& Case : Cases)
    {
        UEENM_Event* Event = ChoiceEvent(nullptr, Case.X, Case.Y);
        // This is A, index 0, with X and Y both from 0 to 50. B below is index 1, with X from 51
        // to 100 and Y from -100 to 100. Point (20, 80) misses A by 30 in Y and B by 31 in X, so A
        // is taken.
        AddOutcome(Event, 0, 50, 0, 50);
        AddOutcome(Event, 51, 100, -100, 100);
        EXPECT_EQ(Chosen(Event), Case.Expected) << Case.X << ", " << Case.Y;
    }
}

TEST_F(OutcomeTest, OverlappingRangesInEitherOrderAllApply)
{
    UEENM_Event* Event = ChoiceEvent("E_Overlap", 20.f, 30.f);
    // Both ranges are given backwards and are read as X from -20 to 40 and Y from 0 to 50, which
    // contain (20, 30). The second outcome contains the point too, the third does not, hence {0,
    // 1}.
    AddOutcome(Event, 40, -20, 50, 0);
    AddOutcome(Event, 0, 100, 0, 100);
    AddOutcome(Event, 90, 100, 90, 100);
    EXPECT_EQ(Chosen(Event), (TArray<int32>{0, 1}));
    Event->Outcomes.Empty();
    EXPECT_TRUE(Chosen(Event).IsEmpty()) << "an event without outcomes yields none";
    // Starts with an entry to show that a refused choice index still empties the output array.
    TArray<int32> Unchanged = {7};
    EXPECT_FALSE(Event->ChooseOutcomes(Manager, 3, Unchanged, false));
    EXPECT_TRUE(Unchanged.IsEmpty());
}

TEST_F(OutcomeTest, MakingAChoiceRecordsItAndClearsTheEvent)
{
    UEENM_Event* Event = ChoiceEvent("E_Choice", 10.f, 10.f);
    AddOutcome(Event, 0, 50, 0, 50);
    // The callback target is a family other than the event's target, so its counters can only rise
    // through the CallbackTarget link.
    UEENMTestFamily* Callback = MakeFamily("Callback");
    const int32 Index = Activate(Event, {House});
    Manager->ActiveEvents[Index].CallbackTarget = Callback;
    // Bound after the activation, so the log starts with the choice. The expected order is the
    // choice, its outcomes, the changed list and then the removal.
    Listener->BindTo(Manager);

    bool bCleared = false;
    EXPECT_FALSE(Manager->MakeEventChoice(Index, 5, bCleared, true)) << "no such choice";
    EXPECT_FALSE(Manager->MakeEventChoice(Index + 1, 0, bCleared, true)) << "no such event";
    EXPECT_TRUE(Choose(Index));
    EXPECT_EQ(Manager->GetNumActiveEvents(), 0);
    EXPECT_EQ(Callback->OutcomeCalls, 1);
    EXPECT_EQ(Callback->CompletedCalls, 1);
    EXPECT_EQ(Listener->Calls, (TArray<FString>{"Choice 0 0", "Outcomes 0", "ListChanged", "Removed"}));
    EXPECT_TRUE(Manager->WidgetRefreshPending);
}

TEST_F(OutcomeTest, AChoiceIsMadeOnceAndAShownOutcomeKeepsTheEvent)
{
    UEENM_Event* Event = ChoiceEvent("E_Shown", 10.f, 10.f);
    // A shown outcome keeps the record alive after the choice, which is what makes the choice and
    // outcome queries below possible.
    AddOutcome(Event, 0, 50, 0, 50).ShowOutcome = true;
    const int32 Index = Activate(Event, {House});
    EXPECT_FALSE(Choose(Index));
    EXPECT_EQ(Manager->GetNumActiveEvents(), 1);
    EXPECT_EQ(Manager->GetEventChoiceMade(Index), 0);
    EXPECT_TRUE(Manager->HasMadeChoiceForEvent(Index));
    TArray<int32> Outcomes;
    EXPECT_EQ(Manager->GetEventOutcomes(Index, Outcomes), Event);
    EXPECT_EQ(Outcomes, TArray<int32>{0});
    // Starts as true so that a write by the refused call would be noticed.
    bool bCleared = true;
    EXPECT_FALSE(Manager->MakeEventChoice(Index, 0, bCleared, true)) << "the second choice is refused";
    EXPECT_TRUE(bCleared) << "a refusal leaves EventCleared untouched";
}

TEST_F(OutcomeTest, ValueChangesOfGlobalDataAndTargetFloats)
{
    // An unknown change type and a division by zero both leave 12 unchanged. In the last row Gold
    // is 30 but its base is 12, so an increase by 4 gives 16 and not 34.
    const struct
    {
        EEENM_ValueChange Type;
        float Value;
        float Expected;
        float CurrentGold = 12.f;
    } Cases[] = {
        {EEENM_ValueChange::Set, 4.f, 4.f},      {EEENM_ValueChange::Increase, 4.f, 16.f}, {EEENM_ValueChange::Decrease, 4.f, 8.f},
        {EEENM_ValueChange::Multiply, 4.f, 48.f}, {EEENM_ValueChange::Divide, 4.f, 3.f},   {EEENM_ValueChange::Divide, 0.f, 12.f},
        {static_cast<EEENM_ValueChange>(9), 4.f, 12.f},
        {EEENM_ValueChange::Increase, 4.f, 16.f, 30.f} /* a target float changes from its base value */,
    };
    for (const auto& Case : Cases)
    {
        Manager->Treasury = 12.f;
        House->Gold = Case.CurrentGold;
        House->BaseGold = 12.f;
        UEENM_Event* Event = ChoiceEvent(nullptr, 0.f, 0.f);
        // The range is the single point (0, 0), exactly where the choice points, so this outcome
        // is the one selected.
        FEENM_Outcome& Outcome = AddOutcome(Event, 0, 0, 0, 0);
        FEENM_GlobalDataChange& Global = Outcome.GlobalDataChanges.AddDefaulted_GetRef();
        Global.GlobalData.Name = "Treasury";
        Global.ChangeType = Case.Type;
        Global.Value = Case.Value;
        FEENM_TargetFloatChange& Float = Outcome.TargetFloatChanges.AddDefaulted_GetRef();
        Float.TargetFloat.TargetName = "Lord";
        Float.TargetFloat.FloatName = "Gold";
        Float.ChangeType = Case.Type;
        Float.Value = Case.Value;
        // Nothing is shown, so the event is cleared here and the next row starts with an empty
        // list.
        Choose(Activate(Event, {House}));
        EXPECT_FLOAT_EQ(Manager->Treasury, Case.Expected) << static_cast<int32>(Case.Type) << " by " << Case.Value;
        EXPECT_FLOAT_EQ(House->Gold, Case.Expected) << static_cast<int32>(Case.Type) << " by " << Case.Value;
    }
}

TEST_F(OutcomeTest, ADivisionByAnAmountOfZeroOrNotANumberIsSkipped)
{
    const float Amounts[] = {0.f, std::nanf("")};
    for (const float Amount : Amounts)
    {
        Manager->Treasury = 12.f;
        House->BaseGold = 12.f;
        House->Gold = 12.f;
        UEENM_Event* Event = ChoiceEvent(nullptr, 0.f, 0.f);
        FEENM_CustomData& Custom = Event->CustomData.AddDefaulted_GetRef();
        Custom.Name = "Amount";
        Custom.Data = Scalar(Event, Amount);
        FEENM_Outcome& Outcome = AddOutcome(Event, 0, 0, 0, 0);
        FEENM_GlobalDataChange& Global = Outcome.GlobalDataChanges.AddDefaulted_GetRef();
        Global.GlobalData.Name = "Treasury";
        Global.ChangeType = EEENM_ValueChange::Divide;
        // The fixed value 5 would turn 12 into 2.4. The expected 12 therefore shows that an
        // unusable custom amount skips the change and does not fall back to Value.
        Global.Value = 5.f;
        Global.CustomValue = "Amount";
        FEENM_TargetFloatChange& Float = Outcome.TargetFloatChanges.AddDefaulted_GetRef();
        Float.TargetFloat.TargetName = "Lord";
        Float.TargetFloat.FloatName = "Gold";
        Float.ChangeType = EEENM_ValueChange::Divide;
        Float.Value = 5.f;
        Float.CustomValue = "Amount";
        Choose(Activate(Event, {House}));
        EXPECT_FLOAT_EQ(Manager->Treasury, 12.f) << "global data divided by " << Amount;
        EXPECT_FLOAT_EQ(House->Gold, 12.f) << "target float divided by " << Amount;
    }
}

TEST_F(OutcomeTest, AmountsComeFromCustomValuesAndChangesAreRecordedTruncated)
{
    Manager->Treasury = 10.8f;
    UEENM_Event* Event = ChoiceEvent("E_Custom", 0.f, 0.f);
    FEENM_CustomData& Bonus = Event->CustomIntegers.AddDefaulted_GetRef();
    Bonus.Name = "Bonus";
    // The entry is in CustomIntegers, so 2.4 is cut to 2 before it is used as an amount: 10.8 + 2
    // = 12.8. Using the fixed value instead would give 110.8.
    Bonus.Data = Scalar(Event, 2.4f);
    FEENM_Outcome& Outcome = AddOutcome(Event, 0, 0, 0, 0);
    Outcome.ShowOutcome = true;
    FEENM_GlobalDataChange& Change = Outcome.GlobalDataChanges.AddDefaulted_GetRef();
    Change.GlobalData.Name = "Treasury";
    Change.ChangeType = EEENM_ValueChange::Increase;
    Change.Value = 100.f;
    Change.CustomValue = "Bonus";
    // Adding this entry may move the array's storage, so the Change reference above must not be
    // used from here on.
    FEENM_GlobalDataChange& Fallback = Outcome.GlobalDataChanges.AddDefaulted_GetRef();
    Fallback.GlobalData.Name = "Piety";
    Fallback.ChangeType = EEENM_ValueChange::Increase;
    Fallback.Value = 3.f;
    Fallback.CustomValue = "Unknown";

    const int32 Index = Activate(Event, {House});
    Choose(Index);
    EXPECT_FLOAT_EQ(Manager->Treasury, 12.8f) << "the custom integer 2 is the amount";
    EXPECT_FLOAT_EQ(Manager->Piety, 3.f) << "an unknown custom value falls back to Value";
    TMap<FName, float> Changes;
    ASSERT_TRUE(Manager->GetEventGlobalDataChanges(Index, Changes));
    // Both values are cut before they are subtracted, 12 - 10 = 2, so the record shows whole
    // numbers even though the treasury keeps its fraction.
    EXPECT_EQ(Changes.FindRef("Treasury"), 2.f) << "trunc(12.8) - trunc(10.8)";
    EXPECT_EQ(Changes.FindRef("Piety"), 3.f);
    EXPECT_FLOAT_EQ(Manager->GlobalDataTypes[0].CachedValue, 12.8f) << "writing refreshes the cached value";
}

TEST_F(OutcomeTest, RecordedChangesOfValuesPastTheIntegerRangeOrNotANumber)
{
    // In the first row 3e9 is held at 2147483647 before 10 is subtracted. In the second, 0 -
    // (-2147483648) is one more than a 32-bit integer can hold, so the difference itself must not
    // be computed in that type.
    const struct
    {
        float Before;
        float After;
        float Change;
    } Cases[] = {
        {10.f, 3e9f, static_cast<float>(MAX_int32 - 10)} /* the larger value saturates */,
        {-3e9f, 0.f, 2147483648.f} /* and so does the smaller one */,
        {10.f, std::nanf(""), -10.f} /* an unreadable value counts as 0 */,
    };
    for (const auto& Case : Cases)
    {
        Manager->Treasury = Case.Before;
        UEENM_Event* Event = ChoiceEvent(nullptr, 0.f, 0.f);
        FEENM_Outcome& Outcome = AddOutcome(Event, 0, 0, 0, 0);
        Outcome.ShowOutcome = true;
        FEENM_GlobalDataChange& Change = Outcome.GlobalDataChanges.AddDefaulted_GetRef();
        Change.GlobalData.Name = "Treasury";
        Change.ChangeType = EEENM_ValueChange::Set;
        Change.Value = Case.After;
        const int32 Index = Activate(Event, {House});
        Choose(Index);
        TMap<FName, float> Changes;
        ASSERT_TRUE(Manager->GetEventGlobalDataChanges(Index, Changes)) << Case.Before << " to " << Case.After;
        EXPECT_FLOAT_EQ(Changes.FindRef("Treasury"), Case.Change) << Case.Before << " to " << Case.After;
        // The shown outcome kept the event active, so it is removed by hand before the next row.
        Manager->ClearActiveEvent(Index);
    }
}

TEST_F(OutcomeTest, BooleanChangesAndTags)
{
    const struct
    {
        EEENM_BooleanChange Type;
        bool Before;
        bool After;
    } Cases[] = {{EEENM_BooleanChange::SetToTrue, false, true},
                 {EEENM_BooleanChange::SetToFalse, true, false},
                 {EEENM_BooleanChange::Toggle, true, false},
                 {EEENM_BooleanChange::Toggle, false, true}};
    for (const auto& Case : Cases)
    {
        House->Ruler = Case.Before;
        // Emptied for each row, so that the single expected tag must come from this row's outcome.
        House->Tags.Empty();
        UEENM_Event* Event = ChoiceEvent(nullptr, 0.f, 0.f);
        FEENM_Outcome& Outcome = AddOutcome(Event, 0, 0, 0, 0);
        FEENM_TargetBooleanChange& Change = Outcome.TargetBooleanChanges.AddDefaulted_GetRef();
        Change.TargetBoolean.TargetName = "Lord";
        Change.TargetBoolean.BooleanName = "Ruler";
        Change.ChangeType = Case.Type;
        FEENM_TargetTagSelector& Tag = Outcome.TargetTags.AddDefaulted_GetRef();
        Tag.TargetName = "Lord";
        Tag.TagName = "Crowned";
        Choose(Activate(Event, {House}));
        EXPECT_EQ(House->Ruler, Case.After) << static_cast<int32>(Case.Type);
        EXPECT_EQ(House->Tags, TArray<FName>{"Crowned"});
    }
}

TEST_F(OutcomeTest, ScriptsGetTheirTargetsAndCreatedObjectsAndRunAfterTheOutcomes)
{
    UEENMTestCharacter* Heir = MakeCharacter("Heir", House);
    UEENM_Event* Event = ChoiceEvent("E_Scripts", 0.f, 0.f);
    AddTarget(Event, "Character", "Heir");
    FEENM_Outcome& Outcome = AddOutcome(Event, 0, 0, 0, 0);
    Outcome.ShowOutcome = true;
    UEENMTestScript* Creator = AddScript(Event, Outcome.Scripts, {"Lord"});
    Creator->CreateName = "Newcomer";
    // "Newcomer" is not a target slot of the event. The name can be resolved only because the
    // script before this one has created the object, so the order of the two matters.
    UEENMTestScript* User = AddScript(Event, Outcome.Scripts, {"Newcomer", "Heir"});
    // Overrides are matched to Targets by position. NAME_None keeps the created object as it is,
    // while "GetFamily" is called on Heir and its result, House, is passed instead.
    Outcome.Scripts.Last().TargetOverrides = {NAME_None, "GetFamily"};
    // A selector without a script instance has to be passed over without disturbing the others.
    Outcome.Scripts.AddDefaulted();
    UEENMTestScript* ChoiceScript = AddScript(Event, Event->Choices[0].Scripts, {"Heir"});

    const int32 Index = Activate(Event, {House, Heir});
    Choose(Index);
    ASSERT_EQ(Creator->Runs, 1);
    EXPECT_EQ(Creator->LastTargets, TArray<UObject*>{House});
    ASSERT_EQ(User->LastTargets.Num(), 2);
    UObject* Created = Creator->CreatedObject.Get();
    ASSERT_NE(Created, nullptr);
    EXPECT_EQ(User->LastTargets[0], Created) << "a later script reaches the created object by its name";
    EXPECT_EQ(User->LastTargets[1], House) << "the override function's result replaces the target";
    EXPECT_EQ(ChoiceScript->Runs, 1);
    EXPECT_EQ(ChoiceScript->Event.Get(), Event);
    EXPECT_EQ(ChoiceScript->Manager.Get(), Manager);
    EXPECT_EQ(ChoiceScript->GetWorld(), World());
    EXPECT_EQ(Manager->ActiveEvents[Index].CreatedObjects.FindRef("Newcomer").Get(), Created);
    // The manager must not go on pointing at a script that has finished.
    EXPECT_EQ(Manager->CurrentScript, nullptr);
}

TEST_F(OutcomeTest, ChoiceScriptsRunAfterTheOutcomesOrBeforeThemWhenTheEventSaysSo)
{
    for (const bool bBefore : {false, true})
    {
        UEENM_Event* Event = ChoiceEvent(nullptr, 0.f, 0.f);
        Event->TriggerChoiceScriptsBeforeOutcomes = bBefore;
        UEENMTestScript* ChoiceScript = AddScript(Event, Event->Choices[0].Scripts, {});
        UEENMTestScript* OutcomeScript = AddScript(Event, AddOutcome(Event, 0, 0, 0, 0).Scripts, {});
        TArray<FName> Log;
        // Both scripts write to the same log, so its order is the order in which they ran. The log
        // is local to the loop body, so the choice has to be made within the same pass.
        ChoiceScript->RunLog = &Log;
        OutcomeScript->RunLog = &Log;
        Choose(Activate(Event, {House}));
        const FName Choice = ChoiceScript->GetFName();
        const FName Outcome = OutcomeScript->GetFName();
        EXPECT_EQ(Log, bBefore ? (TArray<FName>{Choice, Outcome}) : (TArray<FName>{Outcome, Choice})) << (bBefore ? "before" : "after");
    }
}

// A script target that is neither a slot nor a created object is a fatal error and is not skipped.
// The message names both the target and the event, which is why this event has a fixed name.
TEST_F(OutcomeTest, AScriptTargetThatCannotBeFoundEndsTheProgram)
{
    UEENM_Event* Event = ChoiceEvent("E_Ghost", 0.f, 0.f);
    AddScript(Event, AddOutcome(Event, 0, 0, 0, 0).Scripts, {"Ghost"});
    const int32 Index = Activate(Event, {House});
    EXPECT_EQ(FatalMessageOf([&] { Choose(Index); }), FString("Target \"Ghost\" not found from event \"E_Ghost\"!"));
}

TEST_F(OutcomeTest, AChoiceWithoutAppliedOutcomesLeavesThemForTriggerOutcomes)
{
    UEENM_Event* Event = ChoiceEvent("E_Later", 0.f, 0.f);
    FEENM_GlobalDataChange& Change = AddOutcome(Event, 0, 0, 0, 0).GlobalDataChanges.AddDefaulted_GetRef();
    Change.GlobalData.Name = "Treasury";
    Change.ChangeType = EEENM_ValueChange::Increase;
    Change.Value = 5.f;
    const int32 Index = Activate(Event, {House});
    EXPECT_FALSE(Manager->TriggerOutcomes(Index)) << "no choice made yet";

    // Starts as true, so the false checked below shows that an accepted choice writes the result
    // even when its outcomes are put off.
    bool bCleared = true;
    ASSERT_TRUE(Manager->MakeEventChoice(Index, 0, bCleared, false));
    EXPECT_FALSE(bCleared) << "the event waits for its outcomes";
    EXPECT_EQ(Manager->Treasury, 0.f);
    EXPECT_FALSE(Manager->ActiveEvents[Index].DidTriggerOutcomes);
    // The selection is already made and stored at this point. Only its effects are missing, so the
    // treasury is still 0.
    EXPECT_EQ(Manager->ActiveEvents[Index].Outcomes, TArray<int32>{0});

    // Bound only now, so the log shows that TriggerOutcomes reports the outcomes without repeating
    // the choice.
    Listener->BindTo(Manager);
    ASSERT_TRUE(Manager->TriggerOutcomes(Index));
    EXPECT_EQ(Manager->Treasury, 5.f);
    EXPECT_TRUE(Manager->ActiveEvents[Index].DidTriggerOutcomes);
    EXPECT_EQ(Manager->ActiveEvents[Index].GlobalDataChanges.FindRef("Treasury"), 5.f);
    EXPECT_EQ(Listener->Calls, TArray<FString>{"Outcomes 0"});
    EXPECT_FALSE(Manager->TriggerOutcomes(Index)) << "outcomes apply once";
    EXPECT_EQ(Manager->Treasury, 5.f);
}

TEST_F(OutcomeTest, ChoiceQueriesForWidgetsAndTheAI)
{
    UEENMTestFamily* Resource = MakeFamily("Resource");
    UEENM_Event* Event = ChoiceEvent("E_Queries", 0.f, 0.f);
    // This is choice 1, hidden because its requirement answers false. Choice 0 keeps its defaults
    // and serves for comparison in the checks below.
    FEENM_Choice& Hidden = AddChoice(Event, 0.f, 0.f);
    UEENMTestRequirement* UsesResource = Node<UEENMTestRequirement>(Event);
    UsesResource->UsedAsset = Resource;
    Hidden.Requirement = UsesResource;
    UsesResource->Answer = false;
    Cast<UEENM_Scalar>(Hidden.WeightForAI)->Value = 2.f;
    // The script adds 0.5 to the weight of 2 set above, which gives the expected 2.5.
    AddScript(Event, Hidden.Scripts, {})->WeightBonus = 0.5f;
    FEENM_Outcome& Rejecting = AddOutcome(Event, 0, 0, 0, 0);
    // The rejection mark is on the outcome's script, so the query for a choice has to look at the
    // outcome which that choice leads to.
    AddScript(Event, Rejecting.Scripts, {})->Rejection = true;

    const int32 Index = Activate(Event, {House});
    EXPECT_TRUE(Manager->IsChoiceVisible(Index, 0));
    EXPECT_FALSE(Manager->IsChoiceVisible(Index, 1));
    EXPECT_FALSE(Manager->IsChoiceVisible(Index, 2));
    EXPECT_FLOAT_EQ(Manager->GetChoiceWeightForAI(House, Index, 0), 1.f);
    EXPECT_FLOAT_EQ(Manager->GetChoiceWeightForAI(House, Index, 1), 2.5f) << "a script may change the weight";
    EXPECT_EQ(Manager->GetChoiceWeightForAI(House, Index + 1, 0), 0.f);
    EXPECT_TRUE(Event->DoesChoiceMarkAsRejection(Manager, 0));
    // Resource is used only by the requirement of choice 1, so choice 0 reports false, and so does
    // a call without a manager.
    EXPECT_TRUE(Event->IsAssetUsedInChoice(Manager, House, Resource, 1));
    EXPECT_FALSE(Event->IsAssetUsedInChoice(Manager, House, Resource, 0));
    EXPECT_FALSE(Event->IsAssetUsedInChoice(nullptr, House, Resource, 1));
    // The two results differ in meaning: 0 says that the choice exists but has no such data, and
    // -1 that there is no such choice.
    EXPECT_EQ(Manager->GetChoiceCustomData(Index, 1, "Any"), 0);
    EXPECT_EQ(Manager->GetChoiceCustomData(Index, 4, "Any"), -1);
}

TEST_F(OutcomeTest, ScriptsThatChangeNothingAndNamesWithoutObjects)
{
    UEENM_Event* Event = ChoiceEvent("E_Plain", 0.f, 0.f);
    FEENM_Outcome& Outcome = AddOutcome(Event, 0, 0, 0, 0);
    Outcome.ShowOutcome = true;
    UEENMTestScript* Plain = AddScript(Event, Event->Choices[0].Scripts, {});
    UEENMTestScript* Namer = AddScript(Event, Outcome.Scripts, {"Lord"});
    Namer->CreateName = "Ghost";
    // The script now gives a name but no object. The outcome is still applied and the script still
    // runs, but CreatedObjects must not gain an empty entry.
    Namer->OnlyNameTheObject = true;
    const int32 Index = Activate(Event, {House});
    EXPECT_EQ(Manager->GetChoiceCustomData(Index, 0, "Any"), 0);
    EXPECT_FLOAT_EQ(Manager->GetChoiceWeightForAI(House, Index, 0), 1.f) << "the weight stays as the formula gives it";
    EXPECT_FALSE(Event->DoesChoiceMarkAsRejection(Manager, 0));
    Choose(Index);
    EXPECT_EQ(Plain->Runs, 1);
    EXPECT_EQ(Namer->Runs, 1);
    EXPECT_TRUE(Manager->ActiveEvents[Index].CreatedObjects.IsEmpty()) << "a name without an object records nothing";
}

TEST_F(OutcomeTest, AChoiceWithoutItsNodesPointsAtTheOriginIsShownAndWeighsNothing)
{
    UEENM_Event* Event = ChoiceEvent("E_Bare", 0.f, 0.f);
    // Removing the nodes tests the defaults: a missing X or Y counts as 0, a missing requirement
    // leaves the choice visible, and a missing weight gives 0.
    FEENM_Choice& Choice = Event->Choices[0];
    Choice.X = nullptr;
    Choice.Y = nullptr;
    Choice.Requirement = nullptr;
    Choice.WeightForAI = nullptr;
    // The first outcome does not contain the origin and the second does, so index 1 confirms that
    // the point is (0, 0) and not merely that some outcome was found.
    AddOutcome(Event, 10, 20, 10, 20);
    AddOutcome(Event, -5, 5, -5, 5);
    const int32 Index = Activate(Event, {House});
    EXPECT_EQ(Chosen(Event), TArray<int32>{1}) << "the point is (0, 0)";
    EXPECT_TRUE(Manager->IsChoiceVisible(Index, 0));
    EXPECT_EQ(Manager->GetChoiceWeightForAI(House, Index, 0), 0.f);
}
