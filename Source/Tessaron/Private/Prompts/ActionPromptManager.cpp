/*
 * Creates the player's prompts from assets and decides when each is evaluated. Work is split into
 * two passes: prompts of type Now are evaluated at once on every event, day change or click, while
 * the others wait for a single tick that the immediate pass switches on. Each pass gathers the
 * candidate lists, lets the prompts evaluate themselves against them, and clears the lists again.
 * Around this sit saving and restoring, bulk dismissal, counts for the widgets, and a mode that
 * answers Now prompts in runs without a player.
 */
#include "Prompts/ActionPromptManager.h"

#include "AssetManager.h"
#include "Characters/CharacterBase.h"
#include "Characters/DelegationBase.h"
#include "EENM_EventManager.h"
#include "Events/Tessaron_EventManager.h"
#include "Families/FamilyBase.h"
#include "Families/IncidentBase.h"
#include "Families/ObjectiveTechNode.h"
#include "MaterialInterface.h"
#include "GameInstance/Tessaron_AssetManager.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "InputController.h"
#include "Locations/LocationBase.h"
#include "Locations/ProfessionData.h"
#include "Locations/ResourceData.h"
#include "Misc/FatalError.h"
#include "Misc/MessageQuote.h"
#include "Prompts/HeadlessPromptAnswer.h"
#include "TessaronLog.h"
#include "Prompts/ActionPrompt.h"
#include "Prompts/ActionPromptData.h"
#include "SaveUtils.h"
#include "Strategy/Tessaron_GameState.h"
#include "Strategy/Tessaron_StateBase.h"
#include "Widgets/ActionPromptWidgets.h"
#include "World.h"

#include <iterator>

namespace
{
// The same two types for which a prompt counts its current targets, so dismissing them would not
// lower their number anyway.
bool IsUrgent(EActionPromptType Type)
{
    return Type == EActionPromptType::Now || Type == EActionPromptType::Objectives;
}

// Reset keeps the array's memory, so refilling the lists on every pass seldom allocates.
template <typename T> void CopyKeepingStorage(TArray<T*>& Out, const TArray<T*>& In)
{
    Out.Reset();
    for (T* Each : In)
    {
        Out.Add(Each);
    }
}
} // namespace

UActionPromptManager::UActionPromptManager()
{
    PrimaryComponentTick.bCanEverTick = true;
    // The tick is used as a one-shot: a pass enables it, and TickComponent disables it after
    // running.
    PrimaryComponentTick.bStartWithTickEnabled = false;
}

// --- Set-up and passes ----------------------------------------------------------------------

void UActionPromptManager::Setup(ATessaron_GameState* InGameState, UFamilyBase* InPlayerFamily)
{
    // The members are filled in before any prompt is created because CreateActionPrompt copies
    // GameInstance from the manager, and the pass at the end needs PlayerFamily.
    UWorld* World = GetWorld();
    EventManager = Cast<ATessaron_EventManager>(AEENM_EventManager::FindEventManager(this));
    GameState = InGameState;
    GameInstance = World ? Cast<UTessaron_GameInstance>(World->GetGameInstance()) : nullptr;
    PlayerFamily = InPlayerFamily;

    ActionPrompts.Reset();
    TArray<FSoftObjectPath> Assets;
    if (UAssetManager* AssetManager = UTessaron_AssetManager::Get())
    {
        AssetManager->GetPrimaryAssetPathList(UTessaron_AssetManager::ActionPromptType, Assets);
    }
    for (const FSoftObjectPath& Path : Assets)
    {
        const UActionPromptData* Data = Cast<UActionPromptData>(Path.TryLoad());
        UClass* PromptClass = Data ? Data->GameplayClass.LoadSynchronous() : nullptr;
        // An asset that fails to load, or has no class, arrives here as a null class, gives no
        // prompt and is skipped.
        if (UActionPrompt* Prompt = CreateActionPrompt(PromptClass, this, InPlayerFamily))
        {
            ActionPrompts.Add(Prompt);
        }
    }

    if (InGameState)
    {
        InGameState->OnDayChanged.AddDynamic(this, &UActionPromptManager::OnDayChanged);
    }
    if (ATessaron_EventManager* Events = EventManager.Get())
    {
        Events->OnActiveEventListChanged.AddDynamic(this, &UActionPromptManager::OnEvent);
    }
    RunImmediatePass();
}

// Returns null for an invalid manager, family or class. An owner that is not an input controller
// is instead fatal, so the manager must belong to one before prompts are made.
UActionPrompt* UActionPromptManager::CreateActionPrompt(TSubclassOf<UActionPrompt> PromptClass, UActionPromptManager* InManager,
                                                        UFamilyBase* InPlayerFamily)
{
    UClass* Class = PromptClass.Get();
    if (!IsValid(InManager) || !IsValid(InPlayerFamily) || !IsValid(Class) || !Class->IsChildOf(UActionPrompt::StaticClass()))
    {
        return nullptr;
    }
    // The player family's controller is the controller that owns this manager.
    AInputController* Controller = Cast<AInputController>(InManager->GetOwner());
    if (!Controller)
    {
        LowLevelFatalError("No controller!");
    }
    UActionPrompt* Prompt = NewObject<UActionPrompt>(InManager, Class);
    Controller->CurrentlyCreatedObjects.Add(Prompt);
    Prompt->Manager = InManager;
    Prompt->PlayerFamily = InPlayerFamily;
    Prompt->GameInstance = InManager->GameInstance.Get();
    if (const TSoftObjectPtr<UMaterialInterface>* Icon = InManager->CategoryIcons.Find(Prompt->Type))
    {
        Prompt->Icon = Icon->LoadSynchronous();
    }
    // The icon above follows the declared category; these three are shown among the messages.
    if (Prompt->Type == EActionPromptType::Actions || Prompt->Type == EActionPromptType::Progress || Prompt->Type == EActionPromptType::Info)
    {
        Prompt->Type = EActionPromptType::Messages;
    }
    return Prompt;
}

void UActionPromptManager::Update(bool ForceUpdate)
{
    if (ForceUpdate)
    {
        // The flag is only ever raised here and lowered by the tick, so a forced request is not
        // lost when unforced passes follow before that tick. Now prompts receive the force
        // directly in the call below.
        ShouldForceUpdate = true;
    }
    EvaluatePrompts(true, ForceUpdate);
    AnswerNowPrompts();
    SetComponentTickEnabled(true);
}

// Evaluates the Now prompts immediately and leaves the rest to the next tick. Several calls before
// that tick lead to one evaluation of the remaining prompts.
void UActionPromptManager::RunImmediatePass()
{
    EvaluatePrompts(true, false);
    AnswerNowPrompts();
    SetComponentTickEnabled(true);
}

void UActionPromptManager::OnDayChanged(int32 NewYear, int32 NewMonth, int32 NewDay, int32 NewHour)
{
    RunImmediatePass();
}

void UActionPromptManager::OnEvent()
{
    RunImmediatePass();
}

void UActionPromptManager::TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction)
{
    Super::TickComponent(DeltaTime, TickType, ThisTickFunction);
    // Handles all prompts that are not of type Now, then clears the force flag and goes back to
    // sleep until another pass is requested.
    EvaluatePrompts(false, ShouldForceUpdate);
    ShouldForceUpdate = false;
    SetComponentTickEnabled(false);
}

void UActionPromptManager::EvaluatePrompts(bool NowPass, bool ForceUpdate)
{
    UFamilyBase* Family = PlayerFamily.Get();
    AFiefdom* PlayerFiefdom = Family ? Family->Fiefdom.Get() : nullptr;
    // Without a valid fiefdom nothing is evaluated, and the prompts keep their last state.
    if (!IsValid(PlayerFiefdom))
    {
        return;
    }
    // Has to be set before GatherCandidates, which reads resources and professions from it.
    Fiefdom = PlayerFiefdom;
    GatherCandidates(Family);

    bool Changed = false;
    int32 Active = 0;
    for (UActionPrompt* Prompt : ActionPrompts)
    {
        if (!IsValid(Prompt))
        {
            continue;
        }
        // Picks the prompts that belong to this pass: with NowPass true only type Now is
        // evaluated, with false only the others.
        if ((Prompt->Type == EActionPromptType::Now) == NowPass)
        {
            Changed |= Prompt->Evaluate(ForceUpdate);
        }
        // Counts prompts of both passes, evaluated or not, so the total compared below covers the
        // whole list.
        Active += Prompt->IsActive ? 1 : 0;
    }
    if (!NowPass)
    {
        UpdateCategoryWidgets(ForceUpdate);
        // A change can leave the total equal, for instance when one prompt starts as another ends,
        // so the result of Evaluate is checked as well.
        if (Active != ActiveActionPromptsCount || Changed)
        {
            ActiveActionPromptsCount = Active;
            for (const TWeakObjectPtr<UActionPromptListWidget>& List : ListWidgets)
            {
                if (UActionPromptListWidget* Shown = List.Get())
                {
                    Shown->OnUpdate();
                }
            }
        }
    }
    ClearCandidates();
}

// Fills the lists that the prompts read in Evaluate. Families must be filled before the loop that
// sorts them into Allies and Alliances.
void UActionPromptManager::GatherCandidates(UFamilyBase* Family)
{
    Family->GetFamilyMembers(Members);
    Fiefdom->GetResources(Resources, true, true);
    CopyKeepingStorage(Incidents, Family->Incidents);
    Fiefdom->GetProfessionsCallable(Professions, true, false, false);
    if (const UTessaron_GameInstance* Instance = GameInstance.Get())
    {
        CopyKeepingStorage(Families, Instance->Families);
    }
    Allies.Reset();
    Alliances.Reset();
    for (UFamilyBase* Other : Families)
    {
        // The player's own family is no candidate for either list. The two tests below are
        // independent, so one family can appear in both.
        if (!IsValid(Other) || Other == Family)
        {
            continue;
        }
        if (Family->IsAlly(Other))
        {
            Allies.Add(Other);
        }
        if (Family->Alliances.ContainsByPredicate([Other](const TWeakObjectPtr<UFamilyBase>& Entry) { return Entry.Get() == Other; }))
        {
            Alliances.Add(Other);
        }
    }
    Objectives.Reset();
    TArray<UObjectiveTechNode*> Open;
    // The candidates are the conditions of the open objectives, not the objectives themselves; a
    // prompt finds the objective again through the condition's outer object.
    if (Family->LoadedObjectives && Family->GetCurrentObjectives(Open))
    {
        for (const UObjectiveTechNode* Node : Open)
        {
            for (UObjectiveCondition* Condition : Node->Conditions)
            {
                Objectives.Add(Condition);
            }
        }
    }
    if (const UTessaron_GameInstance* Instance = GameInstance.Get())
    {
        CopyKeepingStorage(Delegations, Instance->Delegations);
    }
}

// Candidates are valid for one pass only. Emptying them keeps the manager from holding on to
// objects that may disappear before the next pass.
void UActionPromptManager::ClearCandidates()
{
    Members.Reset();
    Families.Reset();
    Resources.Reset();
    Incidents.Reset();
    Professions.Reset();
    Delegations.Reset();
    Objectives.Reset();
    Allies.Reset();
    Alliances.Reset();
    Fiefdom = nullptr;
}

void UActionPromptManager::ClearActionPrompts()
{
    for (UActionPrompt* Prompt : ActionPrompts)
    {
        if (IsValid(Prompt))
        {
            // Widgets are destroyed while the prompts can still be reached through the array,
            // which is emptied afterwards.
            Prompt->DestroyWidget();
        }
    }
    ActionPrompts.Empty();
}

// --- Saving ---------------------------------------------------------------------------------

void UActionPromptManager::SaveActionPrompts(TArray<FSaveData>& Records, TArray<UObject*>& SavedObjects)
{
    // Objective conditions are made anew, under other names, with every start, and a restore
    // drops them: the record leaves them out, so that one campaign always saves the same.
    const auto IsObjectiveCondition = [](const TWeakObjectPtr<UObject>& Entry) {
        const UObject* Object = Entry.Get();
        return Object && Cast<UObjectiveTechNode>(Object->GetOuter());
    };
    Records.Reset();
    for (UActionPrompt* Prompt : ActionPrompts)
    {
        if (!IsValid(Prompt))
        {
            continue;
        }
        // The lists are copied, stripped for the record and put back, so saving does not cost the
        // running game its marks on objective conditions.
        const TArray<TWeakObjectPtr<UObject>> New = Prompt->SavedNewObjects;
        const TArray<TWeakObjectPtr<UObject>> Unseen = Prompt->UnseenObjects;
        Prompt->SavedNewObjects.RemoveAll(IsObjectiveCondition);
        Prompt->UnseenObjects.RemoveAll(IsObjectiveCondition);
        USaveUtils::SaveData(Prompt, Records.AddDefaulted_GetRef(), SavedObjects, true, false);
        Prompt->SavedNewObjects = New;
        Prompt->UnseenObjects = Unseen;
    }
}

// Fills prompts that already exist, so Setup must have created them first. Records are matched by
// class, and a prompt without a record keeps its current state.
void UActionPromptManager::RestoreActionPrompts(const TArray<FSaveData>& Records, const TArray<UObject*>& RestoredObjects)
{
    for (UActionPrompt* Prompt : ActionPrompts)
    {
        if (!IsValid(Prompt))
        {
            continue;
        }
        // Searching from the end means that the last record wins if a class occurs more than once.
        for (int32 Index = Records.Num() - 1; Index >= 0; --Index)
        {
            if (Records[Index].Class.LoadSynchronous() == Prompt->GetClass())
            {
                USaveUtils::LoadData(Prompt, Records[Index], RestoredObjects, false);
                // Runs after the data is loaded, since it cleans the restored lists of dead and
                // meaningless entries.
                Prompt->OnRestore();
                break;
            }
        }
    }
}

// --- Player actions -------------------------------------------------------------------------

bool UActionPromptManager::ClickOnActionPrompt(TSubclassOf<UActionPrompt> InClass, AActor* InTarget, bool InRequireActive)
{
    // Clicks a prompt on the player's behalf and reports whether a click took place. The class
    // must match exactly: a prompt of a derived class is not found.
    UClass* Class = InClass.Get();
    if (!Class || !Class->IsChildOf(UActionPrompt::StaticClass()))
    {
        return false;
    }
    UActionPrompt* const* Found = ActionPrompts.FindByPredicate([Class, InRequireActive](const UActionPrompt* Prompt) {
        return IsValid(Prompt) && Prompt->GetClass() == Class && (!InRequireActive || Prompt->IsActive);
    });
    if (!Found)
    {
        return false;
    }
    UActionPrompt* Prompt = *Found;
    int32 Index = 0;
    if (IsValid(InTarget))
    {
        // A given target must be one of the prompt's current targets, and its position there
        // becomes the click's index.
        Index = Prompt->ActiveObjects.IndexOfByPredicate([InTarget](const TWeakObjectPtr<UObject>& Each) { return Each.Get() == InTarget; });
        if (Index == INDEX_NONE)
        {
            return false;
        }
    }
    else if (!Prompt->ActiveObjects.IsEmpty())
    {
        // A prompt that has targets cannot be clicked without naming one. Without a target, index
        // 0 is passed only for a prompt that has none.
        return false;
    }
    Prompt->Click(InTarget, Index);
    return true;
}

void UActionPromptManager::DismissAll(bool IgnoreNowAndObjectives)
{
    for (UActionPrompt* Prompt : ActionPrompts)
    {
        if (IsValid(Prompt) && !(IgnoreNowAndObjectives && IsUrgent(Prompt->Type)))
        {
            // False stops each prompt from redrawing the categories; the call after the loop does
            // it once for all. The other bulk methods work the same way.
            Prompt->DismissAll(false);
        }
    }
    UpdateCategoryWidgets(false);
}

void UActionPromptManager::DismissAllInCategory(EActionPromptType InType)
{
    for (UActionPrompt* Prompt : ActionPrompts)
    {
        if (IsValid(Prompt) && Prompt->Type == InType)
        {
            Prompt->DismissAll(false);
        }
    }
    UpdateCategoryWidgets(false);
}

// Marks the current targets of the prompts as new again, which brings back what DismissAll hid if
// the prompt is still active.
void UActionPromptManager::RefreshAll(bool IgnoreNowAndObjectives)
{
    for (UActionPrompt* Prompt : ActionPrompts)
    {
        if (IsValid(Prompt) && !(IgnoreNowAndObjectives && IsUrgent(Prompt->Type)))
        {
            Prompt->RefreshAll(false);
        }
    }
    UpdateCategoryWidgets(false);
}

void UActionPromptManager::RefreshAllInCategory(EActionPromptType InType)
{
    for (UActionPrompt* Prompt : ActionPrompts)
    {
        if (IsValid(Prompt) && Prompt->Type == InType)
        {
            Prompt->RefreshAll(false);
        }
    }
    UpdateCategoryWidgets(false);
}

void UActionPromptManager::SetCollapsed(bool InCollapsed)
{
    if (InCollapsed != IsCollapsed)
    {
        IsCollapsed = InCollapsed;
        // Needed because ShouldShowCategory reads IsCollapsed: collapsing hides every category but
        // Now.
        UpdateCategoryWidgets(false);
    }
}

// --- Counts ---------------------------------------------------------------------------------

int32 UActionPromptManager::GetNewCountInCategory(EActionPromptType InType) const
{
    int32 Count = 0;
    for (const UActionPrompt* Prompt : ActionPrompts)
    {
        // The condition covers both tests before the question mark. Two prompts of this type with
        // 3 and 1 new targets add up to 4, and other types add 0.
        Count += IsValid(Prompt) && Prompt->Type == InType ? Prompt->GetNewTargetCount() : 0;
    }
    return Count;
}

int32 UActionPromptManager::GetUnseenCountInCategory(EActionPromptType InType) const
{
    int32 Count = 0;
    for (const UActionPrompt* Prompt : ActionPrompts)
    {
        Count += IsValid(Prompt) && Prompt->Type == InType ? Prompt->GetUnseenTargetCount() : 0;
    }
    return Count;
}

int32 UActionPromptManager::GetTotalNewCount(bool IgnoreNowAndObjectives) const
{
    int32 Count = 0;
    for (const UActionPrompt* Prompt : ActionPrompts)
    {
        Count += IsValid(Prompt) && !(IgnoreNowAndObjectives && IsUrgent(Prompt->Type)) ? Prompt->GetNewTargetCount() : 0;
    }
    return Count;
}

int32 UActionPromptManager::GetTotalUnseenCount(bool IgnoreNowAndObjectives) const
{
    int32 Count = 0;
    for (const UActionPrompt* Prompt : ActionPrompts)
    {
        Count += IsValid(Prompt) && !(IgnoreNowAndObjectives && IsUrgent(Prompt->Type)) ? Prompt->GetUnseenTargetCount() : 0;
    }
    return Count;
}

// A category counts as active by its new targets, not by IsActive alone: a message that is still
// active but fully dismissed no longer counts. For Now prompts the two agree, because an active
// one counts at least 1.
bool UActionPromptManager::HasActivePromptsForCategory(EActionPromptType InType) const
{
    return ActionPrompts.ContainsByPredicate(
        [InType](const UActionPrompt* Prompt) { return IsValid(Prompt) && Prompt->Type == InType && Prompt->GetNewTargetCount() > 0; });
}

// --- Widgets --------------------------------------------------------------------------------

void UActionPromptManager::UpdateCategoryWidgets(bool Force)
{
    // Both loops use an index and read the size again at each step, so they hold no iterator into
    // a list that might change while a widget updates.
    for (int32 Index = 0; Index < CategoryWidgets.Num(); ++Index)
    {
        if (UActionPromptCategoryWidget* Category = CategoryWidgets[Index].Get())
        {
            Category->UpdateVisibility(Force);
        }
    }
    for (int32 Index = 0; Index < ListWidgets.Num(); ++Index)
    {
        if (UActionPromptListWidget* List = ListWidgets[Index].Get())
        {
            List->OnUpdate();
        }
    }
}

bool UActionPromptManager::ShouldShowCategory(EActionPromptType Type) const
{
    const ATessaron_GameState* State = GameState.Get();
    const ATessaron_StateBase* Current = State ? State->GetCurrentTessaronState(false) : nullptr;
    // Nothing is shown without a current game state that allows prompts. Where it does, Now
    // prompts appear even when the list is collapsed.
    return Current && Current->ShowActionPrompt && (Type == EActionPromptType::Now || !IsCollapsed);
}

TSubclassOf<UActionPromptWidget> UActionPromptManager::GetPromptWidgetClass(EActionPromptType Type) const
{
    const TSoftClassPtr<UActionPromptWidget>* Override = OverrideClasses.Find(Type);
    // A category without its own entry in OverrideClasses uses the common PromptWidget.
    return (Override ? *Override : PromptWidget).LoadSynchronous();
}

// --- Headless player ------------------------------------------------------------------------

void UActionPromptManager::AnswerNowPrompts()
{
    // Stands in for the player when AnswersNowPrompts is set. It answers first, evaluates the Now
    // prompts again, and only then judges which ones are settled, because an answer may not end
    // its prompt or may end another one.
    if (!AnswersNowPrompts || !HasActivePromptsForCategory(EActionPromptType::Now))
    {
        return;
    }
    TArray<UActionPrompt*> Answered;
    for (UActionPrompt* Prompt : ActionPrompts)
    {
        if (!IsValid(Prompt) || Prompt->Type != EActionPromptType::Now || Prompt->GetNewTargetCount() == 0)
        {
            continue;
        }
        IHeadlessPromptAnswer* Answer = Cast<IHeadlessPromptAnswer>(Prompt);
        // Prompts that do not implement the answering interface, or whose answer returns false,
        // stay out of Answered and are reported below if they still hold.
        if (Answer && Answer->AnswerAsHeadlessPlayer())
        {
            Answered.Add(Prompt);
        }
    }
    EvaluatePrompts(true, false);
    for (UActionPrompt* Prompt : ActionPrompts)
    {
        if (!IsValid(Prompt) || Prompt->Type != EActionPromptType::Now)
        {
            continue;
        }
        const bool Held = Prompt->GetNewTargetCount() > 0;
        // Counted only when an answer was given and the prompt is now gone. One that ended without
        // its own answer is not counted.
        NowPromptsAnswered += !Held && Answered.Contains(Prompt) ? 1 : 0;
        if (Held)
        {
            const FString ClassName = Prompt->GetClass()->GetName();
            // One warning per class for the manager's lifetime keeps a prompt that holds for many
            // frames from flooding the log.
            if (!ReportedPromptClasses.Contains(ClassName))
            {
                ReportedPromptClasses.Add(ClassName);
                UE_LOG(LogTessaron, Warning, "The immediate prompt %s %s and holds the clock.", *QuoteForMessage(ClassName),
                       !Answered.Contains(Prompt) ? "has no answer for a run without a player" : "is still active after its answer");
            }
        }
    }
}

FString UActionPromptManager::DescribeHeldPrompts() const
{
    TArray<FString> Names;
    for (const UActionPrompt* Prompt : ActionPrompts)
    {
        if (IsValid(Prompt) && Prompt->Type == EActionPromptType::Now && Prompt->GetNewTargetCount() > 0)
        {
            // Several held prompts of one class appear under a single name.
            Names.AddUnique(QuoteForMessage(Prompt->GetClass()->GetName()));
        }
    }
    return FString::Join(Names, ", ");
}

// Returns false once prompts have held the clock for too long, and true while the run may go on.
// With a limit of 3, the first two held calls in a row return true and the third returns false
// with a message.
bool UActionPromptManager::CheckHeadlessClock(FString& OutMessage)
{
    if (!HasActivePromptsForCategory(EActionPromptType::Now))
    {
        HeldFramesInARow = 0;
        return true;
    }
    // One more try at answering before this call counts as held; success resets the row.
    AnswerNowPrompts();
    if (!HasActivePromptsForCategory(EActionPromptType::Now))
    {
        HeldFramesInARow = 0;
        return true;
    }
    // Sums held calls over the whole run for the summary and is not reset here, unlike
    // HeldFramesInARow.
    ++HeldHours;
    if (++HeldFramesInARow < MaxHeadlessHeldFrames)
    {
        return true;
    }
    OutMessage = FString::Printf("immediate prompts held the clock for %d frames: %s", MaxHeadlessHeldFrames, *DescribeHeldPrompts());
    return false;
}

// Evaluate calls this when a prompt turns from inactive to active, not on a forced repeat. Prompts
// whose type CreateActionPrompt changed are counted under Messages.
void UActionPromptManager::NoteActivation(EActionPromptType InType)
{
    const int32 Index = static_cast<int32>(InType);
    if (Index >= 0 && Index < static_cast<int32>(std::size(Activations)))
    {
        ++Activations[Index];
    }
}

void UActionPromptManager::GetRunSummary(TArray<FString>& OutLines) const
{
    // Indexed like Activations, whose index is the enum value, so the names must stand in enum
    // order and there must be at least as many as counters.
    static const char* const CategoryNames[] = {"Now", "Actions", "Suggestions", "Progress", "Info", "Objectives", "Messages"};
    OutLines.Add(FString::Printf("action prompts: %d", ActionPrompts.Num()));
    for (int32 Index = 0; Index < static_cast<int32>(std::size(Activations)); ++Index)
    {
        OutLines.Add(FString::Printf("prompts activated %s: %d", CategoryNames[Index], Activations[Index]));
    }
    OutLines.Add(FString::Printf("Now prompts answered: %d", NowPromptsAnswered));
    OutLines.Add(FString::Printf("hours held by prompts: %d", HeldHours));
}
