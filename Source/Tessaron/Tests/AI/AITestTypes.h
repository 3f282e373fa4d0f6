#pragma once

#include "AI/AIPlan.h"
#include "AI/FamilyAIActionNode.h"
#include "AI/FamilyAIConditionNode.h"
#include "Characters/CharacterBase.h"
#include "CoreMinimal.h"
#include "Families/FamilyBase.h"
#include "Locations/LocationBase.h"
#include "AITestTypes.generated.h"

// The events of every test plan, in order, as "<label> <event>".
TArray<FString>& PlanEvents();

// A plan that notes its events; its label names it in the log.
UCLASS()
class UAITestPlan : public UAIPlan
{
    GENERATED_BODY()

public:
    // While this is empty, the class name stands in for it in the log.
    FString Label;
    // What the update does to the family's plans: stop this plan, or stop its host.
    bool StopSelfOnUpdate = false;
    bool StopHostOnUpdate = false;
    // Setting this to false makes the plan answer that it should no longer be active.
    bool ActiveAnswer = true;

    FString Name() const { return Label.IsEmpty() ? GetClass()->GetName() : Label; }
    // A plan labelled "A" that starts adds "A Start".
    void Note(const char* Event) { PlanEvents().Add(Name() + " " + Event); }
    // The answer is false whenever IsActive is false, so ActiveAnswer can withhold a yes but
    // cannot bring an inactive plan to life.
    bool ShouldPlanBeActive_Implementation(UFamilyBase* InFamily, bool IsActive) override { return ActiveAnswer && IsActive; }
    void OnStart_Implementation() override { Note("Start"); }
    void OnEnd_Implementation() override { Note("End"); }
    void OnUpdate_Implementation() override
    {
        // Noted before any stop, so "Update" comes ahead of whatever events the stopping adds to
        // the log.
        Note("Update");
        if (StopSelfOnUpdate)
        {
            StopPlan();
        }
        // Checked after the plan may have stopped itself, so with both flags set the host is
        // looked up from a plan on which StopPlan was already called. A plan without a live host
        // skips this.
        if (StopHostOnUpdate && GetLiveHost())
        {
            GetLiveHost()->StopPlan();
        }
    }
    void OnTargetCharacterChanged_Implementation() override { Note("Character"); }
    void OnTargetFamilyChanged_Implementation() override { Note("Family"); }
    void OnTargetFiefdomChanged_Implementation() override { Note("Fiefdom"); }
    void OnTargetProfessionChanged_Implementation() override { Note("Profession"); }
    void OnTargetResourcesChanged_Implementation() override { Note("Resources"); }
    void OnTargetUnitsChanged_Implementation() override { Note("Units"); }
};

// Adds nothing to its base; the separate class lets a test tell host and nested plans apart by
// type.
UCLASS()
class UAITestHostPlan : public UAITestPlan
{
    GENERATED_BODY()
};

UCLASS()
class UAITestNestedPlan : public UAITestPlan
{
    GENERATED_BODY()
};

// Classes named the way content names its plan classes.
UCLASS()
class UBP_Build_castle_C : public UAIPlan
{
    GENERATED_BODY()
};

UCLASS()
class UBP_A_C : public UAIPlan
{
    GENERATED_BODY()
};

UCLASS()
class UBP_B_C : public UAIPlan
{
    GENERATED_BODY()
};

// A fiefdom whose shortages and surpluses a test sets.
UCLASS()
class AAITestFiefdom : public AFiefdom
{
    GENERATED_BODY()

public:
    // The lists and the amount maps are independent: a resource added here still has a shortage of
    // 0 until ShortageAmounts names it too.
    TArray<UResourceData*> Shortages;
    TArray<UResourceData*> Surpluses;
    TMap<UResourceData*, int32> ShortageAmounts;
    TMap<UResourceData*, int32> SurplusAmounts;

    int32 GetResourceShortage(UResourceData* InResource, bool AsInternalValue) const override
    {
        // A resource without an entry counts as 0. AsInternalValue makes no difference here.
        const int32* Found = ShortageAmounts.Find(InResource);
        return Found ? *Found : 0;
    }
    int32 GetResourceSurplus(UResourceData* InResource, bool AsInternalValue) const override
    {
        const int32* Found = SurplusAmounts.Find(InResource);
        return Found ? *Found : 0;
    }
    bool GetResourcesShortage(TArray<UResourceData*>& OutResources, bool Sort) const override
    {
        // Replaces whatever the caller's array held and keeps the test's own order, as Sort is
        // ignored. The result is false for an empty list.
        OutResources = Shortages;
        return !OutResources.IsEmpty();
    }
    bool GetResourcesSurplus(TArray<UResourceData*>& OutResources, bool Sort) const override
    {
        OutResources = Surpluses;
        return !OutResources.IsEmpty();
    }
};

// An action whose scores a test sets, noting its hooks.
UCLASS()
class UAITestAction : public UFamilyAIActionNode
{
    GENERATED_BODY()

public:
    // Keyed by UObject so that characters and fiefdoms share one map; an object without an entry
    // scores 0.
    TMap<UObject*, int32> Scores;
    // The hooks in the order they ran, as "Can", "Pre", "Perform" and "Post". Score queries are
    // not noted.
    TArray<FString> Calls;
    bool CanPerform = true;
    // Set by PrePerformAction, so a test sees what the pass kept.
    TWeakObjectPtr<AFiefdom> PreSelectedFiefdom;

    bool GetCanPerformAction_Implementation(UFamilyBase* InFamily) override
    {
        // Noted even when the answer is no, so a refused action still shows that it was asked.
        Calls.Add("Can");
        return CanPerform;
    }
    void PrePerformAction_Implementation(UFamilyBase* InFamily) override
    {
        Calls.Add("Pre");
        // Left unset, the hook makes no selection and whatever was selected before stays.
        if (PreSelectedFiefdom.IsValid())
        {
            SetSelectedFiefdom(PreSelectedFiefdom.Get(), false);
        }
    }
    void PerformAction_Implementation(UFamilyBase* InFamily) override { Calls.Add("Perform"); }
    void PostPerformAction_Implementation(UFamilyBase* InFamily) override { Calls.Add("Post"); }
    int32 GetCharacterScore_Implementation(UCharacterBase* InCharacter, bool IsOtherCharacter) override
    {
        const int32* Found = Scores.Find(static_cast<UObject*>(InCharacter));
        return Found ? *Found : 0;
    }
    int32 GetFiefdomScore_Implementation(AFiefdom* InFiefdom) override
    {
        const int32* Found = Scores.Find(static_cast<UObject*>(InFiefdom));
        return Found ? *Found : 0;
    }
};

// A condition a test answers.
UCLASS()
class UAITestCondition : public UFamilyAIConditionNode
{
    GENERATED_BODY()

public:
    bool Answer = true;
    TWeakObjectPtr<UFamilyBase> AskedFor;

    bool IsValidCondition_Implementation(UFamilyBase* InFamily) override
    {
        // Overwritten on each call, so it holds the last family asked about.
        AskedFor = InFamily;
        return Answer;
    }
};
