/*
 * Builds the board for one conflict and takes it apart again. StartConflict stores the request,
 * sorts the participants into teams, creates the playgrounds and drops those that could never be
 * decided, and only then fills reserve slots, objectives and actions, so later steps rely on what
 * earlier ones left in the shared lists. Playgrounds and side slots are entered in the strategy
 * controller's CurrentlyCreatedObjects as they are made. Deactivate ends an active conflict and
 * tells the callback object, while EndPlay and Destroyed only release the board; all three go
 * through ClearPlaygrounds.
 */
#include "Conflicts/ConflictResolutionState.h"

#include "Blueprint/UserWidget.h"
#include "Characters/UnitBase.h"
#include "Conflicts/PlaygroundBase.h"
#include "Conflicts/PlaygroundData.h"
#include "Conflicts/PlaygroundEffect.h"
#include "Conflicts/PlaygroundTemplate.h"
#include "EENM_TargetInterface.h"
#include "Events/Tessaron_EventManager.h"
#include "Families/FamilyBase.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "Locations/LocationBase.h"
#include "Map/MapManager.h"
#include "Strategy/StrategyPlayerController.h"
#include "Strategy/Tessaron_GameState.h"
#include "Strategy/Tessaron_StateWidget.h"
#include "TessaronLoadingScreen.h"

#include <optional>

namespace
{
constexpr float BoardLoadingScreenMinimumTime = 0.1f;

// The loading screen covers the board while it is built; it is stopped on every way out, and the
// movie player keeps it up until its minimum time has passed.
struct FBoardLoadingScreen
{
    FBoardLoadingScreen() { ITessaronLoadingScreenModule::Get().PlayLoadingScreen(true, BoardLoadingScreenMinimumTime); }
    ~FBoardLoadingScreen() { ITessaronLoadingScreenModule::Get().StopLoadingScreen(); }
    // A copy would stop the loading screen a second time when it went out of scope, so copying is
    // ruled out.
    FBoardLoadingScreen(const FBoardLoadingScreen&) = delete;
    FBoardLoadingScreen& operator=(const FBoardLoadingScreen&) = delete;
};

// Without a game instance the message is dropped. StartConflict gets the instance from its
// controller, so a missing controller silences these reports.
void ReportBoardError(UTessaron_GameInstance* InGameInstance, const FString& Message)
{
    if (InGameInstance)
    {
        InGameInstance->ReportContentError(Message);
    }
}
} // namespace

// The order of steps matters: the teams must exist before SetupPlaygrounds, which chooses by
// Teams.Num(), and the boards are checked before any unit gets a slot. If no playground survives,
// the function returns before State is set and before slots, objectives or actions are made.
void AConflictResolutionState::StartConflict(EPlaygroundType InType, const TArray<UUnitBase*>& InParticipants, FVector InPosition,
                                             const TArray<FGameplayTagContainer>& InTags, bool InUseAllies, UObject* InCallbackObject,
                                             const TArray<UPlaygroundData*>& InPlaygrounds)
{
    // With nobody at the screen (the game answers for the player) no screen is shown: its hint
    // would be drawn from the battle's own random stream.
    std::optional<FBoardLoadingScreen> Screen;
    if (!ATessaron_EventManager::GetAnswerPlayerEvents())
    {
        // The optional lives to the end of the function, so the early return further down stops
        // the screen as well.
        Screen.emplace();
    }
    UseAllies = InUseAllies;
    HasRunAttack = false;
    TreeActionsPerformed = 0;
    HitsStruck = 0;
    Type = InType;
    PlaygroundTags = InTags;
    Position = InPosition;
    CallbackObject = InCallbackObject;

    Participants.Empty();
    TMap<EPlaygroundSlotType, int32> PerTeam;
    for (UUnitBase* Unit : InParticipants)
    {
        // A unit listed twice would get two reserve slots and attack twice a step.
        if (!IsValid(Unit) || Participants.Contains(Unit))
        {
            continue;
        }
        const EPlaygroundSlotType Team = GetOrCreateTeam(Unit->GetFamily());
        int32& Count = PerTeam.FindOrAdd(Team);
        // A limit below 1 means no limit. Otherwise list order decides who stays: with a limit of
        // 2 and three units of one team, the first two are kept and the third is skipped. Count
        // refers into PerTeam, so the increment below carries over to that team's next unit.
        if (MaxParticipantsPerTeam >= 1 && Count >= MaxParticipantsPerTeam)
        {
            continue;
        }
        ++Count;
        Participants.Add(Unit);
    }

    AssignFightingSounds();
    if (AMapManager* Map = GetMapManager())
    {
        SetLocation(Map->GetClosestLocation(Position, 1000.f), false);
    }

    SetupPlaygrounds(InPlaygrounds);
    UTessaron_GameInstance* Instance = nullptr;
    if (AStrategyPlayerController* Controller = StrategyController.Get())
    {
        Instance = Cast<UTessaron_GameInstance>(Controller->GetGameInstance());
    }
    // A playground without a board could never be decided, and so neither could the conflict;
    // nor could one whose board has no team's start slot, as no unit may enter it.
    for (int32 Index = Playgrounds.Num() - 1; Index >= 0; --Index)
    {
        UPlaygroundBase* Playground = Playgrounds[Index];
        // Worked out before the checks because both reports use it, so a null playground or one
        // without data must be handled here.
        const FString Name = Playground && Playground->PlaygroundData ? Playground->PlaygroundData->GetName() : FString("(none)");
        if (!IsValid(Playground) || !IsValid(Playground->Playground))
        {
            ReportBoardError(Instance, FString::Printf("No board for playground %s with %d teams", *Name, Teams.Num()));
            Playgrounds.RemoveAt(Index);
        }
        else if (!Playground->Playground->Slots.ContainsByPredicate([](const UPlaygroundSlot* Slot) { return Slot && Slot->IsStartSlot(); }))
        {
            ReportBoardError(Instance, FString::Printf("The board of playground %s has no team's start slot and could never be decided", *Name));
            Playgrounds.RemoveAt(Index);
        }
    }
    if (Playgrounds.IsEmpty())
    {
        // Nothing can be fought: the state waits at its first frame and the asker hears of it.
        ReportBoardError(Instance, "No playground to fight the conflict on");
        // The generated Execute_ call asserts that the object implements the interface, so this
        // has to be tested first.
        if (IsValid(CallbackObject) && CallbackObject->GetClass()->ImplementsInterface(UEENM_TargetInterface::StaticClass()))
        {
            IEENM_TargetInterface::Execute_OnConflictCompleted(CallbackObject);
        }
        return;
    }
    InitializeParticipants();
    CreateObjectives();
    // The loop runs over a copy, so a change to Teams during UpdateTeamFocus could not invalidate
    // it.
    for (const FConflictResolutionTeam& Team : TArray<FConflictResolutionTeam>(Teams))
    {
        UpdateTeamFocus(Team.Family.Get());
    }
    State = EConflictResolutionState::EnemyChoosePositions;
    PreviousAssignedUnitsCount = -1;
    CreateActions();
    LoadMoraleModifiers();
    OnConflictSetup();
    SpawnConflictActors();
    RefreshStateWidgets();
    if (UTessaron_StateWidget* Shown = GetStateWidget())
    {
        Shown->OnConflictSetup();
    }
    // The battle's place may bring its own ambience.
    if (ATessaron_GameState* Campaign = Tessaron_GameState.Get())
    {
        Campaign->RefreshMusicAndAmbience();
    }
}

// A list given by the caller is used as it is. Only an empty one is filled from PlaygroundTags,
// with at most one playground for each tag container: three containers of which one finds no match
// give two playgrounds.
void AConflictResolutionState::SetupPlaygrounds(const TArray<UPlaygroundData*>& InPlaygrounds)
{
    TArray<UPlaygroundData*> List = InPlaygrounds;
    if (List.IsEmpty())
    {
        for (const FGameplayTagContainer& Tags : PlaygroundTags)
        {
            // The picks made so far are passed in with each call, so the selection can take them
            // into account.
            if (UPlaygroundData* Data = ATessaron_GameState::SelectPlaygroundForTag(Type, Tags, Teams.Num(), List))
            {
                List.Add(Data);
            }
        }
        if (List.IsEmpty())
        {
            return;
        }
    }
    Playgrounds.Empty();
    AStrategyPlayerController* Controller = StrategyController.Get();
    UTessaron_GameInstance* Instance = Controller ? Cast<UTessaron_GameInstance>(Controller->GetGameInstance()) : nullptr;
    for (UPlaygroundData* Data : List)
    {
        if (UPlaygroundBase* Playground = CreatePlaygroundGameplay(Instance, Data, Controller))
        {
            // The playground joins the list before it is initialized, so code reached from
            // InitializePlayground can already find it there.
            Playgrounds.Add(Playground);
            Playground->InitializePlayground(Instance, Controller, this, Data);
        }
    }
}

// Returns null for a missing game instance, missing data, data without templates or an unsuitable
// class, and the caller skips that entry. A missing controller is fatal here, but SetupPlaygrounds
// never gets that far without one, since its instance would be null too and the first check
// returns.
UPlaygroundBase* AConflictResolutionState::CreatePlaygroundGameplay(UTessaron_GameInstance* InGameInstance, UPlaygroundData* InData,
                                                                    AStrategyPlayerController* InController)
{
    if (!InGameInstance || !InData || InData->Templates.IsEmpty())
    {
        return nullptr;
    }
    // Data that names no class falls back to the base playground; a named class is loaded on the
    // spot, blocking until it is there.
    UClass* Class = InData->GameplayClass.IsNull() ? UPlaygroundBase::StaticClass() : InData->GameplayClass.LoadSynchronous();
    if (!Class || !Class->IsChildOf(UPlaygroundBase::StaticClass()))
    {
        return nullptr;
    }
    if (!InController)
    {
        LowLevelFatalError("No controller!");
    }
    UPlaygroundBase* Playground = NewObject<UPlaygroundBase>(InGameInstance, Class);
    if (!Playground)
    {
        LowLevelFatalError("Failed to create NewObject on CreatePlaygroundData!");
    }
    InController->CurrentlyCreatedObjects.Add(Playground);
    // The unique ID keeps two playgrounds made from the same data from clashing, as renaming to a
    // name already taken in the same outer is an error. Data named Field with ID 42 gives
    // Field_Gameplay_42.
    Playground->Rename(*FString::Printf("%s_Gameplay_%d", *InData->GetName(), Playground->GetUniqueID()));
    return Playground;
}

// Makes a slot that belongs to no board. All three type fields get the same team and the progress
// is zero, so it starts wholly on one side. The caller must store it in the right list.
UPlaygroundSlot* AConflictResolutionState::MakeSideSlot(EPlaygroundSlotType InType, AStrategyPlayerController* InController)
{
    if (!InController)
    {
        LowLevelFatalError("No controller!");
    }
    auto* Slot = NewObject<UPlaygroundSlot>(this);
    InController->CurrentlyCreatedObjects.Add(Slot);
    Slot->Type = InType;
    Slot->CurrentChangeType = InType;
    Slot->StartSlotType = InType;
    Slot->IsReserve = true;
    Slot->ChangeProgress = 0.f;
    return Slot;
}

// Gives each valid participant a reserve slot, which it occupies at once, and a panic slot, which
// starts empty. Both are added in the same pass, so equal indices in ReserveSlots and PanicSlots
// belong to the same unit. The walk is backwards: participants A, B, C get their slots in the
// order C, B, A.
void AConflictResolutionState::InitializeParticipants()
{
    AStrategyPlayerController* Controller = StrategyController.Get();
    for (int32 Index = Participants.Num() - 1; Index >= 0; --Index)
    {
        UUnitBase* Unit = Participants[Index];
        if (!IsValid(Unit))
        {
            continue;
        }
        Unit->InitializeForPlayground(this);
        AddUnitToCheckPanic(Unit);
        const EPlaygroundSlotType Team = GetPlaygroundSlotType(Unit);
        UPlaygroundSlot* Reserve = MakeSideSlot(Team, Controller);
        ReserveSlots.Add(Reserve);
        Reserve->SetUnit(Unit, true);
        Reserve->OwnerUnit = Unit;
        PanicSlots.Add(MakeSideSlot(Team, Controller));
    }
}

void AConflictResolutionState::ClearPlaygrounds()
{
    for (UPlaygroundBase* Playground : Playgrounds)
    {
        if (IsValid(Playground))
        {
            // Effects outlive the board in a save's object list; their handlers must not.
            for (const UPlaygroundEffect* Effect : Playground->GetAllEffects())
            {
                // RemoveAll takes off only the handlers bound to this effect; other listeners
                // stay. This happens before the effect arrays are emptied, while the effects can
                // still be found.
                Playground->OnUnitAttackStarted.RemoveAll(Effect);
                Playground->OnUnitAttacked.RemoveAll(Effect);
                Playground->OnUnitKilled.RemoveAll(Effect);
                Playground->OnPlaygroundFinished.RemoveAll(Effect);
                Playground->OnTimerChanged.RemoveAll(Effect);
            }
            Playground->Effects.Empty();
            Playground->WinningEffects.Empty();
            Playground->Playground = nullptr;
            // The loop goes over the addresses of the widget fields, so the assignment at its end
            // clears the field itself and not a copy of the pointer.
            for (UUserWidget** Widget : {&Playground->MainWidget, &Playground->TitleWidget, &Playground->StatusWidget})
            {
                if (IsValid(*Widget))
                {
                    (*Widget)->RemoveFromParent();
                }
                *Widget = nullptr;
            }
        }
    }
    Playgrounds.Empty();
}

void AConflictResolutionState::Deactivate()
{
    // Read before the base class call, which may change the flag. A state that was not active
    // returns early, so neither the callback nor the teardown runs for it.
    const bool WasActive = IsActive;
    ATessaron_StateBase::Deactivate();
    if (!WasActive)
    {
        return;
    }
    // The callback is told before the teardown, while playgrounds, teams and participants can
    // still be read.
    if (IsValid(CallbackObject) && CallbackObject->GetClass()->ImplementsInterface(UEENM_TargetInterface::StaticClass()))
    {
        IEENM_TargetInterface::Execute_OnConflictCompleted(CallbackObject);
    }
    ClearActions();
    DestroyConflictActors();
    ClearPlaygrounds();
    for (UUnitBase* Unit : Participants)
    {
        if (IsValid(Unit))
        {
            // The units outlive the conflict, so events tied to this state must come off them
            // before the participant list is emptied.
            Unit->ClearAllEvents(this);
            Unit->PrepareForPlayground();
        }
    }
    Participants.Empty();
    CheckPanic.Empty();
    Teams.Empty();
    PlayerSideByTree = false;
    ReserveSlots.Empty();
    PanicSlots.Empty();
}

// Releases the board without telling the callback or touching the participants. Destroying an
// actor in play can run this twice, through Destroyed and EndPlay; the second time the playground
// and slot lists are already empty.
void AConflictResolutionState::ReleaseBoard()
{
    ClearPlaygrounds();
    ReserveSlots.Empty();
    PanicSlots.Empty();
    DestroyConflictActors();
}

void AConflictResolutionState::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
    ReleaseBoard();
    ATessaron_StateBase::EndPlay(EndPlayReason);
}

// A state destroyed before it began play has no end of play, yet its board must go all the same.
void AConflictResolutionState::Destroyed()
{
    ReleaseBoard();
    ATessaron_StateBase::Destroyed();
}
