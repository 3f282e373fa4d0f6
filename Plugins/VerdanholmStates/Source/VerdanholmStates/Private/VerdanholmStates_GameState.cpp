/*
 * Runs the stack of open states: ActiveStates lists spawned state actors from the bottom up, and
 * the last entry is the current one. InitializeStates has to come first and opens DefaultState.
 * After that, states enter through SpawnState and leave through PopState, and each public change
 * ends in FinishStackChange, which marks the new current state and refreshes the widgets. Entries
 * are weak pointers and may die while still listed, so readers resolve them through LiveState and
 * must expect null. Events fired during a change can alter the stack again, which is why several
 * methods copy entries or look up an index twice.
 */
#include "VerdanholmStates_GameState.h"

#include "SceneComponent.h"
#include "Sound.h"
#include "StateBase.h"
#include "VerdanholmStates_PlayerController.h"
#include "World.h"

namespace
{
void AttachState(AStateBase* State, AActor* Parent)
{
    if (State && Parent)
    {
        State->AttachToActor(Parent, FAttachmentTransformRules::SnapToTargetIncludingScale);
    }
}
} // namespace

AVerdanholmStates_GameState::AVerdanholmStates_GameState()
{
    // The bottom state hangs from the game state like every other state from the one below.
    RootComponent = CreateDefaultSubobject<USceneComponent>("StatesRoot");
}

// An actor in the middle of its destruction can still be reached through the weak pointer, so it
// is ruled out separately.
AStateBase* AVerdanholmStates_GameState::LiveState(const TWeakObjectPtr<AStateBase>& Entry)
{
    AStateBase* State = Entry.Get();
    return State && !State->IsActorBeingDestroyed() ? State : nullptr;
}

// The null check matters: a dead entry also resolves to null and would otherwise match a null
// State.
int32 AVerdanholmStates_GameState::FindEntry(const AStateBase* State) const
{
    for (int32 Index = 0; Index < ActiveStates.Num(); ++Index)
    {
        if (State && ActiveStates[Index].Get() == State)
        {
            return Index;
        }
    }
    return INDEX_NONE;
}

// Ends the actor but leaves its entry in ActiveStates to the caller. A state already being
// destroyed is skipped, so popping it twice does not repeat the events.
void AVerdanholmStates_GameState::PopState(AStateBase* State)
{
    if (!State || State->IsActorBeingDestroyed())
    {
        return;
    }
    OnStateDeactivate(State);
    State->Deactivate();
    State->Destroy();
}

// Needs a non-empty stack. The entry goes before the state is ended, so events fired by PopState
// already see the shorter stack. A dead top entry is merely dropped.
void AVerdanholmStates_GameState::RemoveAndPopTop()
{
    const TWeakObjectPtr<AStateBase> Top = ActiveStates.Last();
    ActiveStates.RemoveAt(ActiveStates.Num() - 1);
    PopState(LiveState(Top));
}

void AVerdanholmStates_GameState::FinishStackChange()
{
    UpdateStateWidget();
    OnStatesRefreshed();
}

bool AVerdanholmStates_GameState::InitializeStates(AVerdanholmStates_PlayerController* Controller)
{
    if (HasBeenInitialized || !IsValid(Controller))
    {
        return false;
    }
    ActiveStates.Empty();
    OnInitialize();
    // Has to be set before SetCurrentState, which is fatal without it. OnInitialize therefore runs
    // too early to open states, while OnInitializeStates may do so.
    HasBeenInitialized = true;
    OnInitializeStates();
    SetCurrentState(DefaultState, true);
    return true;
}

// Makes the class current by returning to its topmost open instance or, if there is none, by
// spawning it on top. ClearPreviousStates also closes the live states passed during the search,
// except the bottom one. From A, B, C, asking for B closes C either way; asking for D gives A, D
// with clearing and A, B, C, D without. Returns true only if the stack changed.
bool AVerdanholmStates_GameState::SetCurrentState(TSoftClassPtr<AStateBase> State, bool ClearPreviousStates)
{
    if (!HasBeenInitialized)
    {
        LowLevelFatalError("Game state has not been initialized!");
    }
    // Get does not load. A class not in memory has no live instance to find, so null simply means
    // not found, and SpawnState loads it later.
    UClass* Wanted = State.Get();
    bool Changed = false;
    int32 Found = INDEX_NONE;
    int32 LowestDead = INDEX_NONE;
    for (int32 Index = ActiveStates.Num() - 1; Index >= 0; --Index)
    {
        AStateBase* Entry = LiveState(ActiveStates[Index]);
        if (!Entry)
        {
            LowestDead = Index;
            continue;
        }
        if (Wanted && Entry->GetClass() == Wanted)
        {
            Found = Index;
            break;
        }
        if (ClearPreviousStates && Index > 0)
        {
            PopState(Entry);
            ActiveStates.RemoveAt(Index);
            // The removed entry lay below the dead one, which moves down a place: in A, B, dead,
            // removing B takes LowestDead from 2 to 1.
            if (LowestDead != INDEX_NONE)
            {
                --LowestDead;
            }
            Changed = true;
        }
    }

    // The search ended at the match, so any dead entry noted here lies above it and the found
    // state itself is not closed by this step.
    if (LowestDead != INDEX_NONE)
    {
        // Live states above a dead entry lost their parent: they go, the dead entries stay.
        for (int32 Index = ActiveStates.Num() - 1; Index >= LowestDead; --Index)
        {
            // Events fired by PopState may have shortened the stack since the loop began.
            if (Index < ActiveStates.Num())
            {
                if (AStateBase* Entry = LiveState(ActiveStates[Index]))
                {
                    ActiveStates.RemoveAt(Index);
                    PopState(Entry);
                }
            }
        }
        Changed = true;
    }

    if (Found != INDEX_NONE)
    {
        if (Found == ActiveStates.Num() - 1)
        {
            if (!Changed)
            {
                return false;
            }
            FinishStackChange();
            return true;
        }
        AStateBase* FoundState = LiveState(ActiveStates[Found]);
        while (ActiveStates.Num() > Found + 1)
        {
            // Announces the change once, just before the last state above the found one is closed.
            // With Found at 0 and four entries, the first two pops are silent and the third is
            // announced.
            if (ActiveStates.Num() == Found + 2)
            {
                OnCurrentStateChanged(FoundState, LiveState(ActiveStates.Last()));
            }
            RemoveAndPopTop();
        }
        FinishStackChange();
        return true;
    }

    // Depth counts from 1, so the new state gets the present number of entries plus one.
    if (SpawnState(State, ActiveStates.Num() + 1))
    {
        FinishStackChange();
        return true;
    }
    // The state cannot be had: fall back to the bottom state.
    while (ActiveStates.Num() > 1)
    {
        // With two entries left, the next pop uncovers the bottom state, so it is announced as
        // current now.
        if (ActiveStates.Num() == 2)
        {
            OnCurrentStateChanged(LiveState(ActiveStates[0]), LiveState(ActiveStates[1]));
        }
        RemoveAndPopTop();
        Changed = true;
    }
    if (!Changed)
    {
        return false;
    }
    FinishStackChange();
    return true;
}

// Rebuilds the stack as default, parent and child, keeping the lowest levels that already match.
// From D, P, X with P and C requested, D and P stay, X is closed and C is spawned at depth 3.
bool AVerdanholmStates_GameState::SetStateHierarchy(TSoftClassPtr<AStateBase> ParentState, TSoftClassPtr<AStateBase> ChildState)
{
    if (!HasBeenInitialized)
    {
        return false;
    }
    TArray<TSoftClassPtr<AStateBase>> Levels;
    // Unset and repeated classes take no level: with D as both default and parent and C as child,
    // the levels are D, C.
    for (const TSoftClassPtr<AStateBase>& Level : {DefaultState, ParentState, ChildState})
    {
        if (!Level.IsNull() && !Levels.Contains(Level))
        {
            Levels.Add(Level);
        }
    }
    bool Changed = false;
    while (ActiveStates.Num() > Levels.Num())
    {
        RemoveAndPopTop();
        Changed = true;
    }
    // A level whose class is not in memory is left out and the next one moves down. The spawn
    // depth therefore comes from the stack's size and not from Level.
    for (int32 Level = 0; Level < Levels.Num(); ++Level)
    {
        UClass* LevelClass = Levels[Level].Get();
        if (Level < ActiveStates.Num())
        {
            const AStateBase* Entry = LiveState(ActiveStates[Level]);
            if (Entry && LevelClass && Entry->GetClass() == LevelClass)
            {
                continue;
            }
        }
        // Each state is attached to the one below, so a mismatch here also closes everything above
        // it.
        while (ActiveStates.Num() > Level)
        {
            if (ActiveStates.Num() == Level + 2)
            {
                OnCurrentStateChanged(LiveState(ActiveStates[Level]), LiveState(ActiveStates[Level + 1]));
            }
            RemoveAndPopTop();
            Changed = true;
        }
        // Only a class in memory is made here; nothing is loaded.
        if (LevelClass && SpawnState(TSoftClassPtr<AStateBase>(LevelClass), ActiveStates.Num() + 1))
        {
            Changed = true;
        }
    }
    if (!Changed)
    {
        return false;
    }
    FinishStackChange();
    return true;
}

// Closes the top state but refuses to close the last remaining one. The state is ended while its
// entry is still listed, so a state opened by its leaving events lands above it. With A, B where B
// opens C on leaving, the stack is briefly A, B, C; C is attached to A, then B's entry is removed,
// leaving A, C.
bool AVerdanholmStates_GameState::DeactivateCurrentState()
{
    const int32 Count = ActiveStates.Num();
    if (Count < 2)
    {
        return false;
    }
    const TWeakObjectPtr<AStateBase> Below = ActiveStates[Count - 2];
    const TWeakObjectPtr<AStateBase> Top = ActiveStates[Count - 1];
    OnCurrentStateChanged(LiveState(Below), LiveState(Top));
    PopState(LiveState(Top));
    if (ActiveStates.Num() > Count)
    {
        // Leaving the state opened another one on top of it; that one now hangs below.
        AttachState(LiveState(ActiveStates.Last()), LiveState(Below));
    }
    // The position is looked up again because the events above may have moved or removed the
    // entry.
    const int32 TopIndex = ActiveStates.Find(Top);
    if (TopIndex != INDEX_NONE)
    {
        ActiveStates.RemoveAt(TopIndex);
    }
    FinishStackChange();
    OnStateAddedOrRemoved();
    return true;
}

// Takes a state out from any place but the bottom; the search starts at 1, so the bottom state is
// refused like one that is not listed.
bool AVerdanholmStates_GameState::RemoveState(AStateBase* State)
{
    int32 Index = INDEX_NONE;
    for (int32 Candidate = 1; Candidate < ActiveStates.Num(); ++Candidate)
    {
        if (State && ActiveStates[Candidate].Get() == State)
        {
            Index = Candidate;
            break;
        }
    }
    if (Index == INDEX_NONE)
    {
        return false;
    }
    if (Index == ActiveStates.Num() - 1)
    {
        return DeactivateCurrentState();
    }
    const TWeakObjectPtr<AStateBase> Entry = ActiveStates[Index];
    AStateBase* Below = LiveState(ActiveStates[Index - 1]);
    // The state above is attached to the one below before its old parent is destroyed. If the one
    // below is dead, the game state takes its place.
    AttachState(LiveState(ActiveStates[Index + 1]), Below ? static_cast<AActor*>(Below) : this);
    OnCurrentStateChanged(LiveState(ActiveStates.Last()), State);
    PopState(State);
    const int32 EntryIndex = ActiveStates.Find(Entry);
    if (EntryIndex != INDEX_NONE)
    {
        ActiveStates.RemoveAt(EntryIndex);
    }
    FinishStackChange();
    // The states above moved down: their widgets are rebuilt at their new z-order.
    for (int32 Position = 0; Position < ActiveStates.Num(); ++Position)
    {
        AStateBase* Moved = LiveState(ActiveStates[Position]);
        // Removing B from A, B, C puts C at position 1, so its depth drops from 3 to 2 and its
        // widget is closed for rebuilding; A still has depth 1 and keeps its widget.
        if (Moved && Moved->IsActive && Moved->Depth != Position + 1)
        {
            Moved->Depth = Position + 1;
            Moved->CloseWidgetForRebuild();
        }
    }
    OnStateAddedOrRemoved();
    return true;
}

// Spawns a state and puts it on top. On failure it returns null and leaves the stack as it was.
// The caller must run FinishStackChange afterwards, since the current flags and widgets are not
// refreshed here.
AStateBase* AVerdanholmStates_GameState::SpawnState(const TSoftClassPtr<AStateBase>& Class, int32 Depth)
{
    UClass* StateClass = Class.Get();
    if (!StateClass)
    {
        StateClass = AStateBase::LoadStateBase(Class);
    }
    UWorld* World = GetWorld();
    if (!StateClass || !World)
    {
        return nullptr;
    }
    FActorSpawnParameters Parameters;
    // States are spawned at the origin, where an overlap must not prevent the spawn.
    Parameters.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AlwaysSpawn;
    const FTransform Identity;
    AStateBase* NewState = Cast<AStateBase>(World->SpawnActor(StateClass, &Identity, Parameters));
    if (!NewState)
    {
        return nullptr;
    }
    // Read before the new state's events run and before it is added, after which Last would be the
    // new state itself.
    AStateBase* Parent = ActiveStates.IsEmpty() ? nullptr : LiveState(ActiveStates.Last());
    NewState->SetActorEnableCollision(false);
    NewState->SetOwner(this);
    NewState->SetupState(this);
    NewState->Activate(Depth);
    OnStateActivate(NewState);
    // Fires before the entry is added, so a handler that calls GetCurrentState does not yet get
    // the new state.
    OnCurrentStateChanged(NewState, Parent);
    ActiveStates.Add(NewState);
    AttachState(NewState, Parent ? static_cast<AActor*>(Parent) : this);
    OnStateAddedOrRemoved();
    return NewState;
}

void AVerdanholmStates_GameState::UpdateStateWidget()
{
    // Works on a copy because SetIsCurrent may set off events that change ActiveStates during the
    // loop. Each entry is resolved only when its turn comes, so states that died meanwhile are
    // skipped.
    const TArray<TWeakObjectPtr<AStateBase>> Stack = ActiveStates;
    for (int32 Index = 0; Index < Stack.Num(); ++Index)
    {
        if (AStateBase* State = LiveState(Stack[Index]))
        {
            State->ShouldUpdateWidget = true;
            // Only the topmost entry counts as current. If it is dead, no state below takes over
            // the flag.
            State->SetIsCurrent(Index == Stack.Num() - 1);
        }
    }
    AVerdanholmStates_PlayerController* Controller = StatesController.Get();
    if (Controller && !Controller->IsActorBeingDestroyed())
    {
        Controller->RefreshAllWidgets();
    }
}

AStateBase* AVerdanholmStates_GameState::GetCurrentState() const
{
    return ActiveStates.IsEmpty() ? nullptr : LiveState(ActiveStates.Last());
}

// Unlike GetCurrentState, which gives null for a dead top entry, this goes on down to the first
// live state that is active.
AStateBase* AVerdanholmStates_GameState::GetCurrentStateActuallyActive() const
{
    for (int32 Index = ActiveStates.Num() - 1; Index >= 0; --Index)
    {
        AStateBase* State = LiveState(ActiveStates[Index]);
        if (State && State->IsActive)
        {
            return State;
        }
    }
    return nullptr;
}

// Accepts derived classes and returns the topmost match, whereas HasStateActive and IsCurrentState
// compare the exact class.
AStateBase* AVerdanholmStates_GameState::GetState(TSoftClassPtr<AStateBase> State) const
{
    const UClass* Wanted = State.Get();
    for (int32 Index = ActiveStates.Num() - 1; Wanted && Index >= 0; --Index)
    {
        AStateBase* Entry = LiveState(ActiveStates[Index]);
        if (Entry && Entry->GetClass()->IsChildOf(Wanted))
        {
            return Entry;
        }
    }
    return nullptr;
}

bool AVerdanholmStates_GameState::HasStateActive(TSoftClassPtr<AStateBase> State) const
{
    const UClass* Wanted = State.Get();
    for (const TWeakObjectPtr<AStateBase>& Entry : ActiveStates)
    {
        const AStateBase* Live = LiveState(Entry);
        if (Wanted && Live && Live->GetClass() == Wanted)
        {
            return true;
        }
    }
    return false;
}

bool AVerdanholmStates_GameState::IsCurrentState(TSoftClassPtr<AStateBase> State) const
{
    const AStateBase* Top = ActiveStates.IsEmpty() ? nullptr : LiveState(ActiveStates.Last());
    const UClass* Wanted = State.Get();
    return Top && Wanted && Top->GetClass() == Wanted;
}

// Dead entries above the state are added as null, so callers must check each element, and true can
// be returned for a list of nulls.
bool AVerdanholmStates_GameState::GetChildStates(AStateBase* State, TArray<AStateBase*>& OutStates) const
{
    OutStates.Empty();
    const int32 Index = FindEntry(State);
    if (Index != INDEX_NONE)
    {
        for (int32 Above = Index + 1; Above < ActiveStates.Num(); ++Above)
        {
            OutStates.Add(LiveState(ActiveStates[Above]));
        }
    }
    return !OutStates.IsEmpty();
}

// Counts from the lowest instance of the class. Further instances of it and tutorial states are
// passed over: A, A, tutorial gives false, and A, tutorial, B gives true.
bool AVerdanholmStates_GameState::HasChildStates(TSoftClassPtr<AStateBase> State, bool IgnoreTutorials) const
{
    const UClass* Wanted = State.Get();
    if (!Wanted)
    {
        return false;
    }
    int32 Lowest = INDEX_NONE;
    for (int32 Index = 0; Index < ActiveStates.Num(); ++Index)
    {
        const AStateBase* Entry = LiveState(ActiveStates[Index]);
        if (Entry && Entry->GetClass() == Wanted)
        {
            Lowest = Index;
            break;
        }
    }
    if (Lowest == INDEX_NONE)
    {
        return false;
    }
    for (int32 Index = Lowest + 1; Index < ActiveStates.Num(); ++Index)
    {
        const AStateBase* Entry = LiveState(ActiveStates[Index]);
        if (Entry && Entry->GetClass() != Wanted && !Entry->GetIsTutorialState())
        {
            return true;
        }
    }
    return false;
}

// Dead entries stay in the result as null, so an index here equals the place in the stack.
TArray<AStateBase*> AVerdanholmStates_GameState::GetActiveStates() const
{
    TArray<AStateBase*> States;
    for (const TWeakObjectPtr<AStateBase>& Entry : ActiveStates)
    {
        States.Add(LiveState(Entry));
    }
    return States;
}

TSoftObjectPtr<USoundCue> AVerdanholmStates_GameState::GetCurrentLoopingMusic() const
{
    AStateBase* Top = ActiveStates.IsEmpty() ? nullptr : LiveState(ActiveStates.Last());
    return Top ? Top->GetLoopingMusic() : TSoftObjectPtr<USoundCue>();
}

void AVerdanholmStates_GameState::OnInitialize_Implementation() {}
void AVerdanholmStates_GameState::OnStateActivate_Implementation(AStateBase* State) {}
void AVerdanholmStates_GameState::OnStateDeactivate_Implementation(AStateBase* State) {}
void AVerdanholmStates_GameState::OnCurrentActiveStateChanged_Implementation(AStateBase* NewCurrent, AStateBase* OldCurrent) {}

// Either state can be null, as callers pass on what LiveState returns. A running fake drag and
// drop is ended with each change.
void AVerdanholmStates_GameState::OnCurrentStateChanged(AStateBase* NewCurrent, AStateBase* OldCurrent)
{
    OnCurrentActiveStateChanged(NewCurrent, OldCurrent);
    AVerdanholmStates_PlayerController* Controller = StatesController.Get();
    if (Controller && !Controller->IsActorBeingDestroyed())
    {
        Controller->DestroyFakeDragDrop(false);
    }
}

bool AVerdanholmStates_GameState::SetStatesController(AVerdanholmStates_PlayerController* Controller)
{
    StatesController = Controller;
    GameInstance = Controller ? Controller->GameInstance : nullptr;
    return true;
}

void AVerdanholmStates_GameState::BroadcastMainMenu(bool InMainMenu)
{
    const TArray<TWeakObjectPtr<AStateBase>> Stack = ActiveStates;
    for (const TWeakObjectPtr<AStateBase>& Entry : Stack)
    {
        if (AStateBase* State = LiveState(Entry))
        {
            State->OnMainMenu(InMainMenu);
        }
    }
}

// Starts the controller if that has not happened yet; its FinishInitialization then leads back to
// InitializeStates.
void AVerdanholmStates_GameState::BeginPlay()
{
    AGameStateBase::BeginPlay();
    if (HasBeenInitialized)
    {
        return;
    }
    const UWorld* World = GetWorld();
    if (AVerdanholmStates_PlayerController* Controller = World ? World->GetFirstPlayerController<AVerdanholmStates_PlayerController>() : nullptr)
    {
        Controller->InitializeController();
    }
}
