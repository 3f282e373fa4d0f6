/*
 * Holds the state and default behaviour of one prompt shown to the player. Evaluate asks the
 * IsActive hooks about the manager's candidates, compares the result with ActiveObjects, and
 * updates the new and unseen lists, the active flag and the widget. SavedNewObjects drives what is
 * shown and counted as new, while UnseenObjects follows separately whether the player has looked
 * at a target. Dismissing, refreshing and seeing change these lists and then redraw, whereas
 * clicks call a hook and then ask the manager for an immediate pass. The candidate lists are
 * filled only during a manager pass, so Evaluate has to run inside one.
 */
#include "Prompts/ActionPrompt.h"

#include "Characters/CharacterBase.h"
#include "Families/FamilyBase.h"
#include "Families/ObjectiveTechNode.h"
#include "Characters/DelegationBase.h"
#include "Families/IncidentBase.h"
#include "GameInstance/Tessaron_AssetManager.h"
#include "Locations/ProfessionData.h"
#include "Locations/ResourceData.h"
#include "Prompts/ActionPromptData.h"
#include "Prompts/ActionPromptManager.h"
#include "Widgets/ActionPromptWidgets.h"

namespace
{
using FWeakList = TArray<TWeakObjectPtr<UObject>>;

// Entries are resolved before comparing, so a null Object matches an entry whose object is gone.
// IsTargetUnseen rules out null for this reason.
bool ListHas(const FWeakList& List, const UObject* Object)
{
    return List.ContainsByPredicate([Object](const TWeakObjectPtr<UObject>& Entry) { return Entry.Get() == Object; });
}

bool ListHas(const TArray<UObject*>& List, const UObject* Object)
{
    return List.Contains(const_cast<UObject*>(Object));
}

// Takes the weak pointer itself, so Evaluate can also clear entries whose object no longer exists.
// The returned count tells SeeTarget whether anything was removed.
int32 RemoveEvery(FWeakList& List, const TWeakObjectPtr<UObject>& Object)
{
    return List.RemoveAll([&Object](const TWeakObjectPtr<UObject>& Entry) { return Entry == Object; });
}

// Conditions live inside their objective node.
bool IsObjectiveCondition(const UObject* Object)
{
    return Object && Cast<UObjectiveTechNode>(Object->GetOuter());
}

// Keeps the candidates' order, which matters because Evaluate compares old and new targets
// position by position.
template <typename T, typename Ask> void AddTargets(TArray<UObject*>& OutTargets, const TArray<T*>& Candidates, Ask&& IsTarget)
{
    for (T* Candidate : Candidates)
    {
        if (IsTarget(Candidate))
        {
            OutTargets.Add(Candidate);
        }
    }
}
} // namespace

FPrimaryAssetId UActionPromptData::GetPrimaryAssetId() const
{
    return FPrimaryAssetId(UTessaron_AssetManager::ActionPromptType, GetFName());
}

// --- Native defaults ------------------------------------------------------------------------

void UActionPrompt::OnActivate_Implementation() {}
void UActionPrompt::OnDeactivate_Implementation() {}

void UActionPrompt::OnRestore_Implementation()
{
    // Objective conditions are remade with every load: a saved one means nothing.
    const auto Meaningless = [](const TWeakObjectPtr<UObject>& Entry) {
        const UObject* Object = Entry.Get();
        return !Object || IsObjectiveCondition(Object);
    };
    // Walking backwards keeps the indices still to be visited valid after each RemoveAt.
    for (int32 Index = SavedNewObjects.Num() - 1; Index >= 0; --Index)
    {
        if (Meaningless(SavedNewObjects[Index]))
        {
            SavedNewObjects.RemoveAt(Index);
        }
    }
    for (int32 Index = UnseenObjects.Num() - 1; Index >= 0; --Index)
    {
        // Find returns the first position, so only later copies go: in A, B, A the entry at 2 is
        // found at 0 and removed.
        const bool Repeated = UnseenObjects.Find(UnseenObjects[Index]) < Index;
        if (Meaningless(UnseenObjects[Index]) || Repeated)
        {
            UnseenObjects.RemoveAt(Index);
        }
    }
}

void UActionPrompt::OnTargetHover_Implementation(UObject* InTarget, bool InHover)
{
    if (UCharacterBase* Character = Cast<UCharacterBase>(InTarget))
    {
        if (InHover)
        {
            Character->ActionPromptHovered.Broadcast();
        }
        else
        {
            Character->ActionPromptUnhovered.Broadcast();
        }
    }
}

// These defaults refuse every candidate. Evaluate asks a hook only when its matching Implements
// flag is set, so an override without the flag is not consulted there.
bool UActionPrompt::IsActiveCharacter_Implementation(UCharacterBase* InCharacter) const { return false; }
bool UActionPrompt::IsActiveFamily_Implementation(UFamilyBase* InFamily) const { return false; }
bool UActionPrompt::IsActiveResource_Implementation(UResourceData* InResource) const { return false; }
bool UActionPrompt::IsActiveIncident_Implementation(UIncidentBase* InIncident) const { return false; }
bool UActionPrompt::IsActiveProfession_Implementation(UProfessionData* InProfession) const { return false; }
bool UActionPrompt::IsActiveDelegation_Implementation(UDelegationBase* InDelegation) const { return false; }
bool UActionPrompt::IsActiveDelegationType_Implementation(UFamilyBase* InFamily, UDelegationData* InDelegation) const { return false; }
bool UActionPrompt::IsActiveObjective_Implementation(UObject* InCondition, UObject* InObjective) const { return false; }
bool UActionPrompt::IsActiveAlly_Implementation(UFamilyBase* InAlly) const { return false; }
bool UActionPrompt::IsActiveAlliance_Implementation(UFamilyBase* InFamily) const { return false; }

bool UActionPrompt::ShouldBeActive_Implementation() const
{
    // By default a prompt is active exactly while it has targets. An override may be active
    // without any, which is why the counts below fall back to 1.
    return !ActiveObjects.IsEmpty();
}

void UActionPrompt::OnUpdate_Implementation() {}
void UActionPrompt::OnClick_Implementation(UObject* InTarget, int32 InIndex) {}
void UActionPrompt::OnClickPrevious_Implementation(UObject* InTarget, int32 InIndex) {}
void UActionPrompt::OnClickNext_Implementation(UObject* InTarget, int32 InIndex) {}
void UActionPrompt::OnClickCrest_Implementation(UObject* InTarget, int32 InIndex) {}
FText UActionPrompt::OverrideTargetTitle_Implementation(UObject* InTarget) { return FText(); }
bool UActionPrompt::GetShowNavigationArrows_Implementation(UObject* InTarget) const { return false; }

bool UActionPrompt::GetFamilyCrest_Implementation(UObject* InTarget, UMaterialInterface*& Crest) const
{
    return false;
}

FText UActionPrompt::GetTitle_Implementation() const
{
    return Title.Text;
}

FName UActionPrompt::GetTooltipID_Implementation(UObject* InTarget) const { return NAME_None; }
int32 UActionPrompt::GetTargetCount_Implementation(UObject* InTarget) const { return 0; }

// --- Evaluation -----------------------------------------------------------------------------

bool UActionPrompt::Evaluate(bool ForceUpdate)
{
    // Runs in two stages: first the targets are collected and compared, then ShouldBeActive
    // decides the state. Without a manager the target list stays empty, so existing targets are
    // dropped. The result tells the manager whether anything changed, and a forced update of an
    // unchanged prompt counts as a change.
    UActionPromptManager* Owner = Manager.Get();
    TArray<UObject*> Targets;
    if (Owner)
    {
        if (Implements_IsActiveCharacter)
        {
            AddTargets(Targets, Owner->Members, [this](UCharacterBase* Each) { return IsActiveCharacter(Each); });
        }
        if (Implements_IsActiveFamily)
        {
            AddTargets(Targets, Owner->Families, [this](UFamilyBase* Each) { return IsActiveFamily(Each); });
        }
        if (Implements_IsActiveResource)
        {
            AddTargets(Targets, Owner->Resources, [this](UResourceData* Each) { return IsActiveResource(Each); });
        }
        if (Implements_IsActiveIncident)
        {
            AddTargets(Targets, Owner->Incidents, [this](UIncidentBase* Each) { return IsActiveIncident(Each); });
        }
        if (Implements_IsActiveProfession)
        {
            AddTargets(Targets, Owner->Professions, [this](UProfessionData* Each) { return IsActiveProfession(Each); });
        }
        if (Implements_IsActiveDelegation)
        {
            AddTargets(Targets, Owner->Delegations, [this](UDelegationBase* Each) { return IsActiveDelegation(Each); });
        }
        if (Implements_IsActiveDelegationType)
        {
            AddForcedDelegationTargets(Targets);
        }
        if (Implements_IsActiveObjective)
        {
            AddTargets(Targets, Owner->Objectives, [this](UObject* Condition) {
                // The hook also receives the objective that owns the condition, or null when the
                // condition does not live in an objective node.
                UObject* Objective = IsObjectiveCondition(Condition) ? Condition->GetOuter() : nullptr;
                return IsActiveObjective(Condition, Objective);
            });
        }
        if (Implements_IsActiveAlly)
        {
            AddTargets(Targets, Owner->Allies, [this](UFamilyBase* Each) { return IsActiveAlly(Each); });
        }
        if (Implements_IsActiveAlliance)
        {
            AddTargets(Targets, Owner->Alliances, [this](UFamilyBase* Each) { return IsActiveAlliance(Each); });
        }
    }

    // The comparison includes order: A, B turning into B, A counts as changed and redraws the
    // widget, but marks nothing as new because both were already active.
    bool Unchanged = Targets.Num() == ActiveObjects.Num();
    for (int32 Index = 0; Unchanged && Index < Targets.Num(); ++Index)
    {
        Unchanged = ActiveObjects[Index].Get() == Targets[Index];
    }
    bool TargetsChanged = false;
    if (!Unchanged)
    {
        for (UObject* Target : Targets)
        {
            if (!ListHas(ActiveObjects, Target))
            {
                SavedNewObjects.AddUnique(Target);
                UnseenObjects.AddUnique(Target);
                IsNew = true;
                IsUnseen = true;
            }
        }
        for (int32 Index = SavedNewObjects.Num() - 1; Index >= 0; --Index)
        {
            if (!SavedNewObjects[Index].Get() || SavedNewObjects.Find(SavedNewObjects[Index]) < Index)
            {
                SavedNewObjects.RemoveAt(Index);
            }
        }
        // Targets that left lose their new and unseen marks, so one that comes back later counts
        // as new again.
        for (const TWeakObjectPtr<UObject>& Old : ActiveObjects)
        {
            if (!ListHas(Targets, Old.Get()))
            {
                RemoveEvery(SavedNewObjects, Old);
                RemoveEvery(UnseenObjects, Old);
            }
        }
        // Catches new entries found in neither the old nor the current targets, which the loop
        // over ActiveObjects cannot reach. The unseen copy is removed first, since RemoveAt
        // destroys the entry used to find it.
        for (int32 Index = SavedNewObjects.Num() - 1; Index >= 0; --Index)
        {
            if (!ListHas(Targets, SavedNewObjects[Index].Get()))
            {
                RemoveEvery(UnseenObjects, SavedNewObjects[Index]);
                SavedNewObjects.RemoveAt(Index);
            }
        }
        // ActiveObjects is replaced only here because the steps above still compare against the
        // old targets.
        ActiveObjects.Reset();
        for (UObject* Target : Targets)
        {
            ActiveObjects.Add(Target);
        }
        TargetsChanged = true;
    }

    bool StateChanged = false;
    // Must follow the update of ActiveObjects, which the default answer reads.
    const bool Answer = ShouldBeActive();
    if (Answer != IsActive)
    {
        // Marks the prompt itself as new, so that one without targets still counts as 1; turning
        // inactive clears both marks.
        IsNew = Answer;
        IsUnseen = Answer;
        if (Answer && Owner)
        {
            Owner->NoteActivation(Type);
        }
    }
    if (Answer != IsActive || ForceUpdate)
    {
        // Set before the hooks and before ShouldShow, whose count is zero while IsActive is false.
        IsActive = Answer;
        if (Answer)
        {
            OnActivate();
        }
        else
        {
            OnDeactivate();
        }
        UpdateWidgetVisibility(ShouldShow(), ForceUpdate);
        StateChanged = true;
    }
    if (IsActive && (TargetsChanged || StateChanged))
    {
        UpdateWidget();
    }
    return TargetsChanged || StateChanged;
}

// Each entry is tested as a pair of family and delegation type, so a family with two accepted
// entries is added twice.
void UActionPrompt::AddForcedDelegationTargets(TArray<UObject*>& OutTargets)
{
    UFamilyBase* Family = PlayerFamily.Get();
    if (!Family)
    {
        return;
    }
    for (const FForcedDelegation& Entry : Family->ForcedDelegations)
    {
        UFamilyBase* Demanding = Entry.Family.Get();
        if (IsActiveDelegationType(Demanding, Entry.DelegationType))
        {
            OutTargets.Add(Demanding);
        }
    }
}

bool UActionPrompt::ShouldShow() const
{
    return GetNewTargetCount() > 0;
}

int32 UActionPrompt::GetNewTargetCount() const
{
    if (!IsActive)
    {
        return 0;
    }
    // These two types count their current targets, not the new ones, so dismissing does not lower
    // the number: they go away only by becoming inactive.
    if (Type == EActionPromptType::Now || Type == EActionPromptType::Objectives)
    {
        return FMath::Max(ActiveObjects.Num(), 1);
    }
    // With three new targets of which two were dismissed this gives 1. With an empty list, IsNew
    // decides between 1 and 0.
    return !SavedNewObjects.IsEmpty() ? SavedNewObjects.Num() : IsNew ? 1 : 0;
}

int32 UActionPrompt::GetUnseenTargetCount() const
{
    if (!IsActive)
    {
        return 0;
    }
    return !UnseenObjects.IsEmpty() ? UnseenObjects.Num() : IsUnseen ? 1 : 0;
}

bool UActionPrompt::IsTargetUnseen(UObject* InObject) const
{
    return InObject && ListHas(UnseenObjects, InObject);
}

// --- Acknowledgement and clicks -------------------------------------------------------------

void UActionPrompt::AfterAcknowledge(bool UpdateCategory)
{
    // Shared last step of dismissing, refreshing and seeing. The manager passes false for
    // UpdateCategory when it handles many prompts, so that it can redraw the categories once at
    // the end.
    UpdateWidgetVisibility(ShouldShow(), false);
    UpdateWidget();
    if (UActionPromptManager* Owner = Manager.Get(); UpdateCategory && Owner)
    {
        Owner->UpdateCategoryWidgets(false);
    }
}

void UActionPrompt::DismissAll(bool UpdateCategory)
{
    IsNew = false;
    SavedNewObjects.Reset();
    UnseenObjects.Reset();
    AfterAcknowledge(UpdateCategory);
}

void UActionPrompt::DismissTarget(UObject* InObject, bool UpdateCategory)
{
    const TWeakObjectPtr<UObject> Object(InObject);
    RemoveEvery(SavedNewObjects, Object);
    RemoveEvery(UnseenObjects, Object);
    // The flags are derived again from what is left, so dismissing the last target also clears the
    // fallback count of 1.
    IsNew = !SavedNewObjects.IsEmpty();
    IsUnseen = !UnseenObjects.IsEmpty();
    AfterAcknowledge(UpdateCategory);
}

void UActionPrompt::RefreshAll(bool UpdateCategory)
{
    IsNew = true;
    // Every current target becomes new again, while the unseen marks stay as they were.
    SavedNewObjects = ActiveObjects;
    AfterAcknowledge(UpdateCategory);
}

// Seeing a target clears only its unseen mark; it stays new until it is dismissed. Listeners are
// told only when the mark was really there, so a repeated call broadcasts nothing.
void UActionPrompt::SeeTarget(UObject* InObject, bool UpdateCategory)
{
    if (RemoveEvery(UnseenObjects, TWeakObjectPtr<UObject>(InObject)) > 0)
    {
        OnTargetSeen.Broadcast(InObject);
    }
    IsUnseen = !UnseenObjects.IsEmpty();
    AfterAcknowledge(UpdateCategory);
}

void UActionPrompt::RunImmediatePass()
{
    if (UActionPromptManager* Owner = Manager.Get())
    {
        Owner->RunImmediatePass();
    }
}

void UActionPrompt::Click(UObject* InTarget, int32 InIndex)
{
    OnClick(InTarget, InIndex);
    // The widget is read and checked after OnClick, because that overridable hook may have changed
    // it.
    if (UActionPromptWidget* Shown = Widget; IsValid(Shown))
    {
        Shown->OnClick();
    }
    // The pass comes last, so that prompts of type Now are evaluated against the effects of the
    // click.
    RunImmediatePass();
}

void UActionPrompt::ClickCrest(UObject* InTarget, int32 InIndex)
{
    OnClickCrest(InTarget, InIndex);
    RunImmediatePass();
}

void UActionPrompt::ClickNext(UObject* InTarget, int32 InIndex)
{
    OnClickNext(InTarget, InIndex);
    RunImmediatePass();
}

void UActionPrompt::ClickPrevious(UObject* InTarget, int32 InIndex)
{
    OnClickPrevious(InTarget, InIndex);
    RunImmediatePass();
}
