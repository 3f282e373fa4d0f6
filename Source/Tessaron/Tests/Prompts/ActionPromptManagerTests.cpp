/*
 * Checks how action prompts find their targets, keep track of what is new or unseen, and are run,
 * counted, clicked, saved and answered by their manager. Now prompts are evaluated at once in each
 * Update, the others in one deferred pass that the next frame runs. A pass gathers candidates on
 * the manager, asks each prompt about them and empties them again. Tests that call Evaluate
 * directly skip that gathering and fill the candidates themselves. The scripted prompts take their
 * answers from Wanted and ForcedActive and record what they were asked and told.
 */
#include "MaterialInterface.h"
#include "Misc/FatalError.h"
#include "NotificationsTestTypes.h"
#include "PromptsWorldFixture.h"
#include "Events/Tessaron_Event.h"
#include "SaveUtils.h"
#include "TechTree.h"

#include <functional>
#include <string>
#include <vector>

namespace
{
using FNames = std::vector<std::string>;
} // namespace

// Turns object lists into lists of short names, so that a failed comparison prints who was in the
// list and in which order, instead of pointers.
class FActionPromptTest : public FPromptManagerTest
{
protected:
    // Null gives "gone", which is what a weak entry yields once its object is destroyed. An object
    // outside the named four gives "?", so an unexpected entry still shows up in the result.
    std::string Label(const UObject* Object) const
    {
        return !Object ? "gone" : Object == Ada ? "Ada" : Object == Bo ? "Bo" : Object == Other ? "Other" : Object == Family ? "Family" : "?";
    }
    // Keeps order, duplicates and dead entries, because the tests check all three.
    FNames Names(const TArray<TWeakObjectPtr<UObject>>& List) const
    {
        FNames Result;
        for (const TWeakObjectPtr<UObject>& Entry : List)
        {
            Result.push_back(Label(Entry.Get()));
        }
        return Result;
    }
    // The candidates of a pass, as the manager gathers them.
    void Candidates()
    {
        Manager->Members = {Ada, Bo};
        Manager->Families = {Family, Other};
    }
};

// Each trigger must run the Now prompts at once, once per Update, while the other prompts wait for
// the next frame and then run once however many updates came before.
TEST_F(FActionPromptTest, TriggersRunTheNowPassAtOnceAndOneDeferredPassInTheNextFrame)
{
    // The expected number of evaluations of the Now prompt and of the later one, and whether the
    // deferred pass must be a forced one.
    struct FCase
    {
        const char* Name;
        std::function<void(UScriptedPrompt* Now, UScriptedPrompt* Later)> Trigger;
        int32 NowPasses;
        int32 DeferredPasses;
        bool DeferredForced;
    };
    // Bound here so that the broadcast of a new day reaches the manager like any other update.
    GameState->OnDayChanged.AddDynamic(Manager, &UActionPromptManager::OnDayChanged);
    // A forced request sticks: Update(true) followed by Update(false) still gives a forced
    // deferred pass. A new day and an Update(true) together give two immediate passes but share
    // one deferred pass.
    const std::vector<FCase> Cases = {
        {"nothing", [](auto*, auto*) {}, 0, 0, false},
        {"two Update(false)", [this](auto*, auto*) { Manager->Update(false), Manager->Update(false); }, 2, 1, false},
        {"Update(true), Update(false)", [this](auto*, auto*) { Manager->Update(true), Manager->Update(false); }, 2, 1, true},
        {"a new day", [this](auto*, auto*) {
             GameState->OnDayChanged.Broadcast(960, 1, 2, 0);
             Manager->Update(true);
         }, 2, 1, true},
        {"the event list changes", [this](auto*, auto*) { Manager->OnEvent(); }, 1, 1, false},
        {"a click", [](auto*, UScriptedPrompt* Later) { Later->Click(nullptr, 0); }, 1, 1, false},
    };
    for (const FCase& Case : Cases)
    {
        // New prompts for each case, so that no state or count carries over.
        Manager->ActionPrompts.Reset();
        UScriptedPrompt* Now = AddPrompt<UScriptedNowPrompt>();
        UScriptedPrompt* Later = AddPrompt<UScriptedSuggestion>();
        Now->ForcedActive = true;
        Later->Wanted = {Ada};
        // Brings both prompts into their active state and uses up the deferred pass before the
        // counters are cleared. Without this the first activation would be counted as part of the
        // case.
        Manager->Update(false);
        Frame();
        ASSERT_TRUE(Now->IsActive && Later->IsActive) << Case.Name;
        Now->Evaluations = Later->Evaluations = Now->Activations = Later->Activations = 0;

        Case.Trigger(Now, Later);
        EXPECT_EQ(Now->Evaluations, Case.NowPasses) << Case.Name;
        // Still zero: the trigger has only asked for the deferred pass.
        EXPECT_EQ(Later->Evaluations, 0) << Case.Name;
        Frame();
        // The second frame shows that the request was used up by the first; a request that stayed
        // would count twice.
        Frame();
        EXPECT_EQ(Now->Evaluations, Case.NowPasses) << Case.Name;
        EXPECT_EQ(Later->Evaluations, Case.DeferredPasses) << Case.Name;
        // Only a forced evaluation announces an unchanged state again.
        EXPECT_EQ(Later->Activations, Case.DeferredForced ? 1 : 0) << Case.Name;
        // The tick is switched on only for a waiting pass, so it must be off again, and the forced
        // flag must not leak into the next pass.
        EXPECT_FALSE(Manager->IsComponentTickEnabled()) << Case.Name;
        EXPECT_FALSE(Manager->ShouldForceUpdate) << Case.Name;
    }
}

TEST_F(FActionPromptTest, APassWithoutAPlayerFiefdomLeavesThePromptsAndEveryPassEmptiesItsCandidates)
{
    UScriptedPrompt* Later = AddPrompt<UScriptedSuggestion>();
    Later->Wanted = {Ada, Other};
    Manager->EvaluatePrompts(false, false);
    EXPECT_EQ(Names(Later->ActiveObjects), FNames({"Ada", "Other"}));
    // Candidates in kind order: members first, then families; each kind asked only once a pass.
    EXPECT_EQ(Later->Asked.Num(), 4);
    EXPECT_TRUE(Manager->Members.IsEmpty() && Manager->Families.IsEmpty() && !Manager->Fiefdom);
    // The candidate arrays are emptied but keep their memory, so the next pass can fill them
    // without allocating again.
    EXPECT_GE(Manager->Members.Max(), 2);
    // Counts prompts, not targets: one prompt with two targets is one.
    EXPECT_EQ(Manager->ActiveActionPromptsCount, 1);

    // The prompt now wants nothing, so if it were evaluated it would lose both targets. That they
    // stay proves that the pass stopped before asking, even with the second argument set.
    Family->Fiefdom = nullptr;
    Later->Wanted = {};
    Manager->EvaluatePrompts(false, true);
    EXPECT_EQ(Names(Later->ActiveObjects), FNames({"Ada", "Other"}));
    EXPECT_TRUE(Later->IsActive);
}

TEST_F(FActionPromptTest, ThePassAsksAboutTheSeatsResourcesInTheirOrderTheFamilysIncidentsAndForcedDelegations)
{
    UScriptedPrompt* Prompt = AddPrompt<UScriptedSeatPrompt>();
    UResourceData* Wood = NewObject<UResourceData>(GameInstance, "Wood");
    UResourceData* Gold = NewObject<UResourceData>(GameInstance, "Gold");
    Gold->ResourceGroup = Wood->ResourceGroup + 1;
    // Wood is listed first and has an amount of 0; it is asked about all the same, but after Gold,
    // so the order of this array is not the order of the questions.
    Family->Fiefdom->Resources = {FResourceValue{Wood, 0}, FResourceValue{Gold, 500}};
    UIncidentBase* Raid = NewObject<UIncidentBase>(GameInstance, "Raid");
    Family->Incidents = {Raid};
    UDelegationData* Homage = NewObject<UDelegationData>(GameInstance, "Homage");
    // The second entry has no delegation data. It is still offered and shows up as "None".
    Family->ForcedDelegations = {FForcedDelegation{Other, Homage}, FForcedDelegation{Family, nullptr}};
    Prompt->Wanted = {Wood, Raid, Other};

    Manager->EvaluatePrompts(false, false);
    // Resources come first, then incidents, then forced delegations; the seat prompt is asked
    // about no other kind.
    EXPECT_EQ(Prompt->Asked, TArray<FString>({"Resource Gold", "Resource Wood", "Incident Raid", "Forced " + Other->GetName() + " Homage",
                                              "Forced " + Family->GetName() + " None"}));
    ASSERT_EQ(Prompt->ActiveObjects.Num(), 3);
    EXPECT_EQ(Prompt->ActiveObjects[0].Get(), Wood);
    EXPECT_EQ(Prompt->ActiveObjects[1].Get(), Raid);
    // The target of a forced delegation is the family it goes to, not its data. Gold was asked
    // about but not wanted, so Wood, Raid and Other remain, in the order of the questions.
    EXPECT_EQ(Prompt->ActiveObjects[2].Get(), Other);
    EXPECT_TRUE(Manager->Resources.IsEmpty() && Manager->Incidents.IsEmpty());
}

// One prompt runs through all steps in order, so each step starts from what the last one left. New
// and unseen are kept apart: seeing a target takes it only from the unseen list, dismissing it
// takes it from the new list.
TEST_F(FActionPromptTest, TargetsKeepTheirNewAndUnseenStateOverAScriptedSequence)
{
    UScriptedPrompt* Prompt = AddPrompt<UScriptedSuggestion>();
    // Before acts on the prompt ahead of the evaluation, Wanted is what it accepts in this step,
    // and Changed is what Evaluate must return.
    struct FStep
    {
        const char* Name;
        std::function<void()> Before;
        TArray<UObject*> Wanted;
        bool Changed;
        FNames Active;
        FNames New;
        FNames Unseen;
        bool IsNew;
        bool IsUnseen;
    };
    // Active targets follow the candidate order, new and unseen ones the order of arrival. When
    // Ada returns, the active list is Ada, Bo but the new list is Bo, Ada. A dismissal alone does
    // not count as a change, since the active targets stay the same.
    const std::vector<FStep> Steps = {
        {"nothing yet", [] {}, {}, false, {}, {}, {}, false, false},
        {"Ada appears", [] {}, {Ada}, true, {"Ada"}, {"Ada"}, {"Ada"}, true, true},
        {"Ada stays", [] {}, {Ada}, false, {"Ada"}, {"Ada"}, {"Ada"}, true, true},
        {"Ada seen, Bo comes", [&] { Prompt->SeeTarget(Ada, false); }, {Ada, Bo}, true, {"Ada", "Bo"}, {"Ada", "Bo"}, {"Bo"}, true, true},
        {"Ada dismissed", [&] { Prompt->DismissTarget(Ada, false); }, {Ada, Bo}, false, {"Ada", "Bo"}, {"Bo"}, {"Bo"}, true, true},
        {"Ada leaves", [] {}, {Bo}, true, {"Bo"}, {"Bo"}, {"Bo"}, true, true},
        {"Ada returns: new again", [] {}, {Ada, Bo}, true, {"Ada", "Bo"}, {"Bo", "Ada"}, {"Bo", "Ada"}, true, true},
        {"Bo leaves, a family comes", [] {}, {Ada, Other}, true, {"Ada", "Other"}, {"Ada", "Other"}, {"Ada", "Other"}, true, true},
        {"all gone", [] {}, {}, true, {}, {}, {}, false, false},
    };
    for (const FStep& Step : Steps)
    {
        Step.Before();
        Prompt->Wanted = Step.Wanted;
        Candidates();
        EXPECT_EQ(Prompt->Evaluate(false), Step.Changed) << Step.Name;
        EXPECT_EQ(Names(Prompt->ActiveObjects), Step.Active) << Step.Name;
        EXPECT_EQ(Names(Prompt->SavedNewObjects), Step.New) << Step.Name;
        EXPECT_EQ(Names(Prompt->UnseenObjects), Step.Unseen) << Step.Name;
        EXPECT_EQ(Prompt->IsNew, Step.IsNew) << Step.Name;
        EXPECT_EQ(Prompt->IsUnseen, Step.IsUnseen) << Step.Name;
    }

    // A candidate listed twice is a target twice, new once.
    Prompt->Wanted = {Ada};
    // The last step left the prompt without targets, so both entries of Ada arrive together.
    Manager->Members = {Ada, Bo, Ada};
    EXPECT_TRUE(Prompt->Evaluate(false));
    EXPECT_EQ(Names(Prompt->ActiveObjects), FNames({"Ada", "Ada"}));
    EXPECT_EQ(Names(Prompt->SavedNewObjects), FNames({"Ada"}));
    EXPECT_EQ(Names(Prompt->UnseenObjects), FNames({"Ada"}));

    // A saved entry whose object went is dropped with the next change.
    Prompt->SavedNewObjects.Add(Bo);
    Bo->MarkPendingKill();
    // Ada once instead of twice is the change that makes the evaluation drop Bo's dead entry from
    // the saved list.
    Manager->Members = {Ada};
    EXPECT_TRUE(Prompt->Evaluate(false));
    EXPECT_EQ(Names(Prompt->SavedNewObjects), FNames({"Ada"}));
}

TEST_F(FActionPromptTest, ActivationMakesThePromptNewAndUnseenAndAForcedEvaluationAnnouncesItAgain)
{
    UScriptedPrompt* Prompt = AddPrompt<UScriptedSuggestion>();
    // Active without targets, so new and unseen can only come from the prompt as a whole.
    Prompt->ForcedActive = true;
    EXPECT_TRUE(Prompt->Evaluate(false));
    EXPECT_TRUE(Prompt->IsActive && Prompt->IsNew && Prompt->IsUnseen);
    EXPECT_EQ(Prompt->Activations, 1);
    // Nothing changed and nothing was forced, so there is no second announcement.
    EXPECT_FALSE(Prompt->Evaluate(false));

    // Dismissing clears only the new state; the prompt stays active and unseen.
    Prompt->DismissAll(false);
    EXPECT_FALSE(Prompt->IsNew);
    EXPECT_TRUE(Prompt->IsUnseen);
    // A forced evaluation reports a change and activates again, but it must not undo the dismissal
    // by making the prompt new.
    EXPECT_TRUE(Prompt->Evaluate(true));
    EXPECT_EQ(Prompt->Activations, 2);
    EXPECT_FALSE(Prompt->IsNew);

    Prompt->ForcedActive = false;
    EXPECT_TRUE(Prompt->Evaluate(false));
    // Going inactive clears all three flags, so a later activation starts afresh.
    EXPECT_FALSE(Prompt->IsActive || Prompt->IsNew || Prompt->IsUnseen);
    EXPECT_EQ(Prompt->Deactivations, 1);
    // Active again without a new target: new and unseen as a whole.
    Prompt->ForcedActive = true;
    EXPECT_TRUE(Prompt->Evaluate(false));
    EXPECT_TRUE(Prompt->IsNew && Prompt->IsUnseen);

    // A class that asks about nothing and keeps the default is never active.
    UActionPrompt* Plain = AddPrompt<UActionPrompt>();
    Candidates();
    EXPECT_FALSE(Plain->Evaluate(false));
    EXPECT_FALSE(Plain->IsActive);
    EXPECT_TRUE(Plain->ActiveObjects.IsEmpty());
}

TEST_F(FActionPromptTest, CountsPerCategoryFollowTheShownRule)
{
    UMaterialInterface* InfoIcon = Make<UMaterial>();
    UMaterialInterface* MessagesIcon = Make<UMaterial>();
    // The icons must be in place before the prompts are added, since a prompt already has its icon
    // right after creation.
    Manager->CategoryIcons.Add(EActionPromptType::Info, TSoftObjectPtr<UMaterialInterface>(InfoIcon));
    Manager->CategoryIcons.Add(EActionPromptType::Messages, TSoftObjectPtr<UMaterialInterface>(MessagesIcon));

    UScriptedPrompt* Now = AddPrompt<UScriptedNowPrompt>();
    UScriptedPrompt* Objective = AddPrompt<UScriptedObjective>();
    UScriptedPrompt* Suggestion = AddPrompt<UScriptedSuggestion>();
    UScriptedPrompt* Info = AddPrompt<UScriptedInfo>();
    // An Info prompt is filed under Messages but keeps the icon of Info, so the icon is chosen by
    // the type it had before.
    EXPECT_EQ(Info->Type, EActionPromptType::Messages);
    EXPECT_EQ(Info->Icon, InfoIcon);
    Now->ForcedActive = true;
    Objective->Wanted = {Ada, Bo};
    Suggestion->Wanted = {Ada, Bo};
    Manager->Update(false);
    Frame();

    // What one category must report: its new count, its unseen count and whether it has active
    // prompts to show.
    struct FRow
    {
        EActionPromptType Type;
        int32 New;
        int32 Unseen;
        bool HasActive;
    };
    // Checks only the categories given, so a call can leave out those it says nothing about. The
    // category number in the message tells the rows apart.
    const auto Check = [this](const char* When, std::initializer_list<FRow> Rows) {
        for (const FRow& Row : Rows)
        {
            EXPECT_EQ(Manager->GetNewCountInCategory(Row.Type), Row.New) << When << " " << static_cast<int32>(Row.Type);
            EXPECT_EQ(Manager->GetUnseenCountInCategory(Row.Type), Row.Unseen) << When << " " << static_cast<int32>(Row.Type);
            EXPECT_EQ(Manager->HasActivePromptsForCategory(Row.Type), Row.HasActive) << When << " " << static_cast<int32>(Row.Type);
        }
    };
    // A Now prompt counts one without targets; Info never shows under its own type.
    Check("after the passes", {{EActionPromptType::Now, 1, 1, true},
                               {EActionPromptType::Objectives, 2, 2, true},
                               {EActionPromptType::Suggestions, 2, 2, true},
                               {EActionPromptType::Messages, 0, 0, false},
                               {EActionPromptType::Info, 0, 0, false}});
    // 1 for Now, 2 for the objectives and 2 for the suggestions. With true the urgent ones, Now
    // and objectives, are left out and 2 remain.
    EXPECT_EQ(Manager->GetTotalNewCount(false), 5);
    EXPECT_EQ(Manager->GetTotalNewCount(true), 2);
    EXPECT_EQ(Manager->GetTotalUnseenCount(true), 2);

    // Dismissed: nothing new, the prompt as a whole still unseen; the urgent ones untouched.
    Manager->DismissAll(true);
    Check("dismissed", {{EActionPromptType::Now, 1, 1, true},
                        {EActionPromptType::Objectives, 2, 2, true},
                        {EActionPromptType::Suggestions, 0, 1, false}});
    // Makes the active targets new again, but not unseen: the new count goes from 0 to 2 while the
    // unseen count stays at 1.
    Manager->RefreshAllInCategory(EActionPromptType::Suggestions);
    EXPECT_EQ(Names(Suggestion->SavedNewObjects), FNames({"Ada", "Bo"}));
    Check("refreshed", {{EActionPromptType::Suggestions, 2, 1, true}});
    // Objectives can be dismissed by category, but they stay in view: both targets still count as
    // new and only the unseen count falls, from 2 to 1.
    Manager->DismissAllInCategory(EActionPromptType::Objectives);
    Check("urgent dismissed", {{EActionPromptType::Objectives, 2, 1, true}});
}

TEST_F(FActionPromptTest, SeeingATargetTellsOnceAndAcknowledgementsRefreshTheWidgetRule)
{
    UScriptedPrompt* Prompt = AddPrompt<UScriptedSuggestion>();
    Prompt->Wanted = {Ada, Bo};
    Candidates();
    // Evaluated before the listener is bound; this makes both targets new and unseen.
    Prompt->Evaluate(false);
    int32 Seen = 0;
    UNotificationsTestListener* Listener = Make<UNotificationsTestListener>();
    Prompt->OnTargetSeen.AddDynamic(Listener, &UNotificationsTestListener::Target);
    Prompt->SeeTarget(Ada, false);
    // The target is no longer unseen, so the second call must not broadcast.
    Prompt->SeeTarget(Ada, false);
    Seen = Listener->Targets.Num();
    EXPECT_EQ(Seen, 1);
    EXPECT_TRUE(Prompt->IsTargetUnseen(Bo));
    EXPECT_FALSE(Prompt->IsTargetUnseen(Ada));
    // Dismissing also counts as seeing. Ada was seen before, so no unseen target is left and the
    // flag of the whole prompt goes; Ada is still new, which keeps IsNew set.
    Prompt->DismissTarget(Bo, false);
    EXPECT_EQ(Names(Prompt->SavedNewObjects), FNames({"Ada"}));
    EXPECT_FALSE(Prompt->IsUnseen);
    EXPECT_TRUE(Prompt->IsNew);
    EXPECT_TRUE(Prompt->ShowDismissButton());

    // Hovering a character target tells the character.
    Ada->ActionPromptHovered.AddDynamic(Listener, &UNotificationsTestListener::Added);
    // Both events feed the same handler, so its total covers hovering and leaving.
    Ada->ActionPromptUnhovered.AddDynamic(Listener, &UNotificationsTestListener::Added);
    Prompt->OnTargetHover(Ada, true);
    Prompt->OnTargetHover(Ada, false);
    Prompt->OnTargetHover(Other, true);
    // One for entering Ada and one for leaving her; the family is not a character and adds
    // nothing.
    EXPECT_EQ(Listener->StoredAtBroadcast.Num(), 2);
    EXPECT_FALSE(AddPrompt<UScriptedObjective>()->ShowDismissButton());
}

TEST_F(FActionPromptTest, ClickOnActionPromptTakesTheExactClassAndATargetThatFits)
{
    UScriptedPrompt* Now = AddPrompt<UScriptedNowPrompt>();
    UScriptedPrompt* Suggestion = AddPrompt<UScriptedSuggestion>();
    AActor* Fiefdom = Family->Fiefdom.Get();
    // A fiefdom like the family's own, but not among the targets, so it has to be turned down by
    // identity and not by class.
    AActor* Stranger = World->SpawnActor<AFiefdom>();
    Now->ForcedActive = true;

    // Click is the text the prompt must record, the target's name and its index, or null when no
    // click may happen.
    struct FCase
    {
        const char* Name;
        UClass* Class;
        AActor* Target;
        bool RequireActive;
        TArray<TWeakObjectPtr<UObject>> Targets;
        bool Expected;
        const char* Click;
    };
    // A base class finds nothing even though prompts derived from it exist. With targets present
    // one of them must be given; without targets none may be given, and the click then comes with
    // a null target and index 0.
    const std::vector<FCase> Cases = {
        {"a base class", UScriptedPrompt::StaticClass(), nullptr, false, {}, false, nullptr},
        {"not a prompt class", UFamilyBase::StaticClass(), nullptr, false, {}, false, nullptr},
        {"inactive, active required", UScriptedSuggestion::StaticClass(), nullptr, true, {}, false, nullptr},
        {"no targets, none given", UScriptedSuggestion::StaticClass(), nullptr, false, {}, true, "None 0"},
        {"no targets, one given", UScriptedSuggestion::StaticClass(), Fiefdom, false, {}, false, nullptr},
        {"targets, none given", UScriptedSuggestion::StaticClass(), nullptr, false, {Ada, Fiefdom}, false, nullptr},
        {"a target that is not one", UScriptedSuggestion::StaticClass(), Stranger, false, {Ada, Fiefdom}, false, nullptr},
        {"a target at index 1", UScriptedSuggestion::StaticClass(), Fiefdom, false, {Ada, Fiefdom}, true, "%s 1"},
    };
    for (const FCase& Case : Cases)
    {
        // Written directly, without an evaluation, so the prompt has targets while IsActive stays
        // false. The case that requires an active prompt depends on this.
        Suggestion->ActiveObjects = Case.Targets;
        Suggestion->Clicks.Reset();
        Now->Evaluations = 0;
        // Switched off by hand so that finding it on afterwards can only come from this click.
        Manager->SetComponentTickEnabled(false);
        EXPECT_EQ(Manager->ClickOnActionPrompt(Case.Class, Case.Target, Case.RequireActive), Case.Expected) << Case.Name;
        if (Case.Expected)
        {
            ASSERT_EQ(Suggestion->Clicks.Num(), 1) << Case.Name;
            // The name fills the %s of the last case; the text for a click without a target has no
            // placeholder and ignores it.
            EXPECT_EQ(Suggestion->Clicks[0], FString::Printf(Case.Click, *Fiefdom->GetName())) << Case.Name;
            // The click runs the immediate pass and asks for the deferred one.
            EXPECT_EQ(Now->Evaluations, 1) << Case.Name;
            EXPECT_TRUE(Manager->IsComponentTickEnabled()) << Case.Name;
        }
        else
        {
            EXPECT_TRUE(Suggestion->Clicks.IsEmpty()) << Case.Name;
            EXPECT_EQ(Now->Evaluations, 0) << Case.Name;
        }
    }
}

TEST_F(FActionPromptTest, AnImmediatePromptHoldsTheClockUntilItsCauseGoes)
{
    ASSERT_TRUE(GameState->SetStatesController(Controller));
    // With a controller and the default state there is no other reason to pause, which the first
    // check below confirms. The later pauses are then due to the prompt.
    GameState->InDefaultState = true;
    UScriptedPrompt* Now = AddPrompt<UScriptedNowPrompt>();
    EXPECT_FALSE(GameState->ShouldBePaused());
    Now->ForcedActive = true;
    // The immediate pass is enough to hold the clock; no frame has to run.
    Manager->Update(false);
    EXPECT_TRUE(GameState->ShouldBePaused());
    // Dismissing does not release it: only its cause going does.
    Now->DismissAll(true);
    EXPECT_TRUE(GameState->ShouldBePaused());
    Now->ForcedActive = false;
    Manager->Update(false);
    EXPECT_FALSE(GameState->ShouldBePaused());
}

// Lasting state goes into the records, while IsActive and the active targets are left out because
// an evaluation works them out again. Records find their prompts by exact class.
TEST_F(FActionPromptTest, PromptsSaveRestoreByExactClassAndSaveAgainTheSame)
{
    UScriptedPrompt* Suggestion = AddPrompt<UScriptedSuggestion>();
    UScriptedPrompt* Objective = AddPrompt<UScriptedObjective>();
    Suggestion->SavedNewObjects = {Ada, Bo};
    Suggestion->UnseenObjects = {Bo};
    Suggestion->IsNew = true;
    Suggestion->IsUnseen = true;
    Suggestion->StartCollapsed = false;
    Suggestion->ActiveObjects = {Ada};
    Suggestion->IsActive = true;
    Manager->IsCollapsed = true;

    // The objects that records may refer to. The same list is passed for saving and loading, so
    // that a saved reference leads back to the same object.
    TArray<UObject*> Saved = {Ada, Bo};
    FSaveData ManagerRecord;
    USaveUtils::SaveData(Manager, ManagerRecord, Saved, true, false);
    TArray<FName> Keys;
    ManagerRecord.Single.GetKeys(Keys);
    // Collapsed or not is all the manager saves of itself; its prompts have records of their own.
    EXPECT_EQ(Keys, TArray<FName>({FName("IsCollapsed")}));
    EXPECT_TRUE(ManagerRecord.Array.IsEmpty());

    // Starts with one stale record. Two prompts must give two records and not three, so saving
    // replaces what the array held.
    TArray<FSaveData> Records = {FSaveData()};
    Manager->SaveActionPrompts(Records, Saved);
    ASSERT_EQ(Records.Num(), 2);
    EXPECT_EQ(Records[0].Class.Get(), UScriptedSuggestion::StaticClass());
    EXPECT_FALSE(Records[0].Single.Contains("IsActive"));
    EXPECT_FALSE(Records[0].Array.Contains("ActiveObjects"));

    // A later game: its prompts come from the assets again; two prompts of one class, a record of
    // a class that is gone, and an older record of the same class before the newer one.
    TArray<FSaveData> Loaded = Records;
    FSaveData Older = Records[0];
    // With its lists emptied the older record can be told from the newer: if it won, the restored
    // prompts would have no new or unseen targets.
    Older.Array.Empty();
    Loaded.Insert(Older, 0);
    FSaveData Gone = Records[1];
    // A path to a class that does not exist; its record must be passed over without disturbing the
    // others.
    Gone.Class = TSoftClassPtr<UObject>(FSoftObjectPath("/Script/TessaronPromptsTests.GonePrompt"));
    Loaded.Add(Gone);

    Manager->ActionPrompts.Reset();
    // Both prompts of this class take their state from the same record, so restoring must not use
    // a record up after the first match.
    UScriptedPrompt* First = AddPrompt<UScriptedSuggestion>();
    UScriptedPrompt* Second = AddPrompt<UScriptedSuggestion>();
    UScriptedPrompt* Unsaved = AddPrompt<UScriptedNowPrompt>();
    UActionPromptManager* Fresh = NewObject<UActionPromptManager>(Controller);
    USaveUtils::LoadData(Fresh, ManagerRecord, Saved, false);
    EXPECT_TRUE(Fresh->IsCollapsed);
    Manager->RestoreActionPrompts(Loaded, Saved);
    for (UScriptedPrompt* Prompt : {First, Second})
    {
        EXPECT_EQ(Names(Prompt->SavedNewObjects), FNames({"Ada", "Bo"}));
        EXPECT_EQ(Names(Prompt->UnseenObjects), FNames({"Bo"}));
        EXPECT_TRUE(Prompt->IsNew && Prompt->IsUnseen);
        EXPECT_FALSE(Prompt->StartCollapsed);
        // Two records fit the class, but the prompt is told of its restore only once.
        EXPECT_EQ(Prompt->Restores, 1);
        // The saved prompt was active. The restored one stays inactive until it is evaluated.
        EXPECT_FALSE(Prompt->IsActive);
    }
    // No record fits this class, so it keeps its defaults and is not told of a restore.
    EXPECT_EQ(Unsaved->Restores, 0);
    EXPECT_TRUE(Unsaved->StartCollapsed);
    EXPECT_FALSE(Objective->IsNew);

    TArray<FSaveData> Again;
    // Only one of the twins is kept, so that the new save has a single record to compare with the
    // first one.
    Manager->ActionPrompts = {First};
    Manager->SaveActionPrompts(Again, Saved);
    ASSERT_EQ(Again.Num(), 1);
    EXPECT_EQ(Again[0].Single, Records[0].Single);
    EXPECT_EQ(Again[0].Array.FindChecked("SavedNewObjects").Data, Records[0].Array.FindChecked("SavedNewObjects").Data);
    EXPECT_EQ(Again[0].Array.FindChecked("UnseenObjects").Data, Records[0].Array.FindChecked("UnseenObjects").Data);
}

// Both lists lose dead objects and objective conditions. Repeats are treated differently: the new
// list keeps Ada twice, the unseen list keeps the first Bo and drops the second.
TEST_F(FActionPromptTest, RestoreDropsGoneObjectsObjectiveConditionsAndRepeatedUnseenEntries)
{
    UScriptedPrompt* Prompt = AddPrompt<UScriptedSuggestion>();
    UObjectiveTechNode* Node = Make<UObjectiveTechNode>();
    // Owned by an objective node, as the conditions of real objectives are.
    UPromptsTestCondition* Condition = NewObject<UPromptsTestCondition>(Node);
    UCharacterBase* Gone = Make<UCharacterBase>();
    Prompt->SavedNewObjects = {Ada, Gone, Condition, Ada};
    Prompt->UnseenObjects = {Bo, Gone, Ada, Condition, Bo};
    // Killed after it was put into both lists, so the entries are stale when the restore looks at
    // them.
    Gone->MarkPendingKill();
    Prompt->OnRestore();
    EXPECT_EQ(Names(Prompt->SavedNewObjects), FNames({"Ada", "Ada"}));
    EXPECT_EQ(Names(Prompt->UnseenObjects), FNames({"Bo", "Ada"}));
}

// The conditions of the family's open objectives are candidates, frontier node by node; a save
// leaves them out, since a restore would drop them and a new start names them anew.
TEST_F(FActionPromptTest, OpenObjectivesOfferTheirConditionsAndTheSaveLeavesThemOut)
{
    UScriptedPrompt* Prompt = AddPrompt<UScriptedObjective>();
    auto* Tree = NewObject<UTechTree>(GameInstance, "Objectives");
    // Adds a node with its own event and conditions to the tree. A node's place in Tree->Nodes is
    // its index for the connections below, so the order of these calls matters.
    auto Objective = [&](const char* Name, std::initializer_list<const char*> Conditions)
    {
        auto* Node = NewObject<UObjectiveTechNode>(Tree, FName(Name));
        Node->Objective = NewObject<UTessaron_Event>(GameInstance, FName(std::string(Name) + "_Event"));
        for (const char* Condition : Conditions)
        {
            Node->Conditions.Add(NewObject<UObjectiveCondition>(Node, FName(Condition)));
        }
        Tree->Nodes.Add(Node);
        return Node;
    };
    // Root -> Done -> Next; Root -> Open; Next and Open are the frontier, Later lies behind Open.
    auto* Root = NewObject<UTechBaseNode>(Tree, "Root");
    Tree->Nodes.Add(Root);
    UObjectiveTechNode* Done = Objective("Done", {"Built"});
    UObjectiveTechNode* Open = Objective("Open", {"Grow", "Feed"});
    UObjectiveTechNode* Next = Objective("Next", {"Marry"});
    Objective("Later", {"Rule"});
    // Indices into Tree->Nodes: Root is 0, Done 1, Open 2, Next 3 and Later 4.
    Root->ConnectedNodes = {1, 2};
    Done->ConnectedNodes = {3};
    Open->ConnectedNodes = {4};
    Tree->TreeRoot = Root;
    // Completion is recorded by the node's event, not by the node. This one entry moves the
    // frontier from Done to Next.
    Family->CompletedObjectives.Add(Done->Objective);
    Prompt->Wanted = {Open->Conditions[1], Next->Conditions[0]};

    // Picks the questions about objectives out of the record and clears it, so that each call
    // reports only the passes since the last one.
    const auto AskedAboutObjectives = [Prompt]
    {
        TArray<FString> Result = Prompt->Asked;
        Result.RemoveAll([](const FString& Entry) { return !Entry.StartsWith("Objective "); });
        Prompt->Asked.Reset();
        return Result;
    };
    Manager->EvaluatePrompts(false, false);
    EXPECT_TRUE(AskedAboutObjectives().IsEmpty()) << "no objectives tree, no candidates";
    Family->LoadedObjectives = Tree;
    Manager->EvaluatePrompts(false, false);
    // Open lies next to the root and comes before Next, which lies behind Done. Rule is missing
    // because its node waits behind Open, which is not completed.
    EXPECT_EQ(AskedAboutObjectives(), TArray<FString>({"Objective Grow of Open", "Objective Feed of Open", "Objective Marry of Next"}));
    ASSERT_EQ(Prompt->ActiveObjects.Num(), 2);
    EXPECT_EQ(Prompt->ActiveObjects[0].Get(), Open->Conditions[1]);
    EXPECT_TRUE(Prompt->IsActive);
    EXPECT_TRUE(Manager->Objectives.IsEmpty());

    Prompt->SavedNewObjects = {Ada, Open->Conditions[1], Bo};
    Prompt->UnseenObjects = {Next->Conditions[0], Bo};
    // Holds neither condition, so a save that kept them would meet objects outside the list.
    TArray<UObject*> Saved = {Ada, Bo};
    TArray<FSaveData> Records;
    Manager->SaveActionPrompts(Records, Saved);
    ASSERT_EQ(Records.Num(), 1);
    TArray<FSaveData> Expected = {FSaveData()};
    // The same prompt without the conditions gives the records to compare with: leaving them out
    // while saving must yield the same data as never having had them.
    Prompt->SavedNewObjects = {Ada, Bo};
    Prompt->UnseenObjects = {Bo};
    Manager->SaveActionPrompts(Expected, Saved);
    EXPECT_EQ(Records[0].Array.FindChecked("SavedNewObjects").Data, Expected[0].Array.FindChecked("SavedNewObjects").Data);
    EXPECT_EQ(Records[0].Array.FindChecked("UnseenObjects").Data, Expected[0].Array.FindChecked("UnseenObjects").Data);
    Prompt->SavedNewObjects = {Ada, Open->Conditions[1], Bo};
    Manager->SaveActionPrompts(Records, Saved);
    // The "?" is the condition, which has no short name here. It is still in the middle, so saving
    // filters a copy and not the prompt's own list.
    EXPECT_EQ(Names(Prompt->SavedNewObjects), FNames({"Ada", "?", "Bo"})) << "the prompt itself keeps them";
}

TEST_F(FActionPromptTest, CreationNeedsALiveManagerFamilyAndPromptClass)
{
    // A missing manager, a missing family or a class that is no prompt gives null and not an
    // error.
    EXPECT_FALSE(UActionPromptManager::CreateActionPrompt(UScriptedSuggestion::StaticClass(), nullptr, Family));
    EXPECT_FALSE(UActionPromptManager::CreateActionPrompt(UScriptedSuggestion::StaticClass(), Manager, nullptr));
    EXPECT_FALSE(UActionPromptManager::CreateActionPrompt(UFamilyBase::StaticClass(), Manager, Family));
    UActionPrompt* Prompt = UActionPromptManager::CreateActionPrompt(UScriptedSuggestion::StaticClass(), Manager, Family);
    ASSERT_TRUE(Prompt);
    EXPECT_EQ(Prompt->GetOuter(), Manager);
    EXPECT_EQ(Prompt->Manager.Get(), Manager);
    EXPECT_EQ(Prompt->PlayerFamily.Get(), Family);
    EXPECT_EQ(Prompt->GameInstance.Get(), GameInstance);
    // The controller's list keeps the prompt alive.
    EXPECT_TRUE(Controller->CurrentlyCreatedObjects.Contains(Prompt));

    // A manager that no controller owns cannot keep its prompts alive.
    UActionPromptManager* Orphan = NewObject<UActionPromptManager>(GameInstance);
    // Must be alive during the call: it turns the fatal error into an exception that the test can
    // expect.
    FScopedFatalErrorCatcher Catcher;
    EXPECT_THROW(UActionPromptManager::CreateActionPrompt(UScriptedSuggestion::StaticClass(), Orphan, Family), FFatalErrorException);
}

TEST_F(FActionPromptTest, AHeadlessRunAnswersImmediatePromptsAndStopsOnOnesThatHoldTheClock)
{
    UAnsweredNowPrompt* Answered = AddPrompt<UAnsweredNowPrompt>();
    Answered->ForcedActive = true;
    // Without a headless player nobody answers.
    Manager->Update(false);
    EXPECT_TRUE(Manager->HasActivePromptsForCategory(EActionPromptType::Now));
    EXPECT_EQ(Answered->Answers, 0);

    Manager->SetAnswersNowPrompts(true);
    FString Message;
    // The prompt is still waiting from the update above, so the check answers it and reports a
    // clock that can run.
    EXPECT_TRUE(Manager->CheckHeadlessClock(Message));
    EXPECT_EQ(Answered->Answers, 1);
    EXPECT_FALSE(Answered->IsActive);
    Answered->ForcedActive = true;
    // From now on an update answers by itself; the prompt is already settled when the call
    // returns.
    Manager->Update(false);
    EXPECT_EQ(Answered->Answers, 2);
    EXPECT_FALSE(Manager->HasActivePromptsForCategory(EActionPromptType::Now));

    // One without an answer and one whose answer does not settle it hold the clock: reported,
    // and after the named number of frames the run stops naming them.
    UScriptedPrompt* Silent = AddPrompt<UScriptedNowPrompt>();
    UAnsweredNowPrompt* Stubborn = AddPrompt<UAnsweredNowPrompt>();
    Silent->ForcedActive = true;
    Stubborn->ForcedActive = true;
    // It gets its answer but stays active, unlike the silent one, which has no answer at all. The
    // log must tell the two apart.
    Stubborn->Stubborn = true;
    FTessaronLogCapture Log;
    Manager->Update(false);
    // The second update finds the same prompts still waiting and must not report them again.
    Manager->Update(false);
    EXPECT_NE(Log.Text.Find("ScriptedNowPrompt has no answer"), INDEX_NONE) << *Log.Text;
    EXPECT_NE(Log.Text.Find("AnsweredNowPrompt is still active after its answer"), INDEX_NONE) << *Log.Text;
    // The first and the last match are at the same position, so the text occurs once.
    EXPECT_EQ(Log.Text.Find("has no answer"), Log.Text.Find("has no answer", ESearchCase::IgnoreCase, ESearchDir::FromEnd)) << "reported once";
    // One held frame fewer than the limit is tolerated. With a limit of 3, the checks for 1 and 2
    // pass and the third, after the loop, stops the run.
    for (int32 Frame = 1; Frame < UActionPromptManager::MaxHeadlessHeldFrames; ++Frame)
    {
        ASSERT_TRUE(Manager->CheckHeadlessClock(Message)) << Frame;
    }
    EXPECT_FALSE(Manager->CheckHeadlessClock(Message));
    EXPECT_NE(Message.Find("ScriptedNowPrompt"), INDEX_NONE) << *Message;
    EXPECT_NE(Message.Find("AnsweredNowPrompt"), INDEX_NONE) << *Message;
    // The prompts stay as their causes leave them.
    EXPECT_TRUE(Silent->IsActive && Stubborn->IsActive);

    TArray<FString> Summary;
    Manager->GetRunSummary(Summary);
    // Both are from the first prompt, which was settled twice; the stubborn one's answer does not
    // count, since it settled nothing.
    EXPECT_TRUE(Summary.Contains("Now prompts answered: 2")) << *FString::Join(Summary, "\n");
    // Each held check counts as one hour: those in the loop are one short of the limit, and the
    // failing check after it makes up the rest.
    EXPECT_TRUE(Summary.Contains(FString::Printf("hours held by prompts: %d", UActionPromptManager::MaxHeadlessHeldFrames)));
    // The answered prompt became active twice, the silent and the stubborn one once each.
    EXPECT_TRUE(Summary.Contains("prompts activated Now: 4"));
}
