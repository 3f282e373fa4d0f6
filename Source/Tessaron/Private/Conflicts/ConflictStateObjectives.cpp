/*
 * Puts objectives on the playgrounds, moves them between connected objective slots as time passes
 * and finds them for units. CreateObjectives fills the Objectives list that the other functions
 * read, so it has to run before them. Objectives occupy slots and carry a unit state as other
 * units do, which is why movement goes through SetUnit and waits for the Attacking state.
 */
#include "Conflicts/ConflictResolutionState.h"

#include "Characters/ObjectiveUnit.h"
#include "Conflicts/PlaygroundBase.h"
#include "Conflicts/PlaygroundTemplate.h"
#include "Conflicts/PlaygroundUnit.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "Strategy/StrategyPlayerController.h"

bool AConflictResolutionState::IsObjectiveSlot(const UPlaygroundSlot* InSlot)
{
    return InSlot && InSlot->IsA<UObjectiveSlot>();
}

void AConflictResolutionState::CreateObjectives()
{
    // Only the list is emptied. An objective still sitting in a slot stays there, and its slot is
    // passed over below as occupied.
    Objectives.Reset();
    AStrategyPlayerController* Controller = StrategyController.Get();
    // Without a controller or a matching game instance, objectives are still created; only the
    // error report is skipped and this state becomes their outer.
    UTessaron_GameInstance* Instance = Controller ? Cast<UTessaron_GameInstance>(Controller->GetGameInstance()) : nullptr;
    for (UPlaygroundBase* Playground : Playgrounds)
    {
        if (!IsValid(Playground) || !Playground->Playground)
        {
            continue;
        }
        for (UPlaygroundSlot* Slot : Playground->Playground->Slots)
        {
            const auto* Place = Cast<UObjectiveSlot>(Slot);
            UObjectiveData* Data = Place ? Place->ObjectiveType : nullptr;
            if (!Data || Slot->HasUnit())
            {
                continue;
            }
            // Data that names no class uses the plain base class. A named class that fails to load
            // gives null and is reported instead of being replaced.
            UClass* Class = Data->GameplayClass.IsNull() ? UObjectiveBase::StaticClass() : Data->GameplayClass.LoadSynchronous();
            if (!Class || !Class->IsChildOf(UObjectiveBase::StaticClass()))
            {
                if (Instance)
                {
                    Instance->ReportContentError(FString::Printf("Objective %s names no objective class", *Data->GetName()));
                }
                continue;
            }
            auto* Objective = NewObject<UObjectiveBase>(Instance ? static_cast<UObject*>(Instance) : this, Class);
            if (Controller)
            {
                Controller->CurrentlyCreatedObjects.Add(Objective);
            }
            // Both initialisation steps come before SetUnit, so the slot receives an objective
            // that already knows its data and its conflict.
            Objective->InitializeObjective(Instance, Playground, Data, nullptr);
            Objective->InitializeForPlayground(this);
            Objectives.Add(Objective);
            Slot->SetUnit(Objective, false);
        }
    }
}

void AConflictResolutionState::AdvanceObjectives(float DeltaTime)
{
    for (UObjectiveBase* Objective : TArray<UObjectiveBase*>(Objectives))
    {
        UPlaygroundSlot* Standing = IsValid(Objective) ? GetStandingSlot(Objective) : nullptr;
        const UPlaygroundTemplate* Board = Standing ? Standing->GetPlayground() : nullptr;
        if (!Board || Objective->UnitState != EUnitState::Attacking || !Objective->ObjectiveData)
        {
            continue;
        }
        // Time counts only while the objective is settled in the Attacking state. With a wait of
        // 5, a timer at 4.9 and a step of 0.2 reach 5.1 and the move is tried. If no slot is found
        // the timer stays over the limit, so the next call tries again.
        Objective->StateTimer += DeltaTime;
        if (Objective->StateTimer < Objective->ObjectiveData->WaitBeforeMovingTime)
        {
            continue;
        }
        TArray<UPlaygroundSlot*> Candidates;
        for (UPlaygroundSlot* Slot : Board->Slots)
        {
            if (Slot != Standing && IsObjectiveSlot(Slot) && Standing->IsConnectedToSlot(Slot))
            {
                Candidates.Add(Slot);
            }
        }
        UPlaygroundSlot* Came = Objective->OldSlot.Get();
        // Keeps an objective from turning straight back when it has another way. On a line A, B,
        // C, coming from A to B it goes on to C; at C only B is left, so it returns.
        if (Candidates.Num() >= 2 && Candidates.Contains(Came))
        {
            Candidates.Remove(Came);
        }
        if (!Candidates.IsEmpty())
        {
            // The choice is fixed, not random: the first candidate in the template's slot order is
            // taken.
            Candidates[0]->SetUnit(Objective, true);
        }
    }
}

UObjectiveBase* AConflictResolutionState::GetClosestObjective(UUnitBase* InUnit) const
{
    // Distance is measured between actors in the world, so the unit and the objective both need
    // one.
    const APlaygroundUnit* Actor = IsValid(InUnit) ? InUnit->PlaygroundActor.Get() : nullptr;
    const UPlaygroundSlot* Standing = Actor ? GetStandingSlot(InUnit) : nullptr;
    UPlaygroundBase* Playground = Standing ? Standing->GetPlaygroundBase() : nullptr;
    if (!Playground)
    {
        return nullptr;
    }
    UObjectiveBase* Closest = nullptr;
    float Best = 0.f;
    for (UObjectiveBase* Objective : Objectives)
    {
        const UPlaygroundSlot* Place = IsValid(Objective) && Objective->Playground.Get() == Playground ? GetStandingSlot(Objective) : nullptr;
        const APlaygroundUnit* Shown = Place ? Objective->PlaygroundActor.Get() : nullptr;
        if (!Shown || !Standing->IsConnectedToSlot(Place))
        {
            continue;
        }
        const float Distance = FVector::Dist(Actor->GetActorLocation(), Shown->GetActorLocation());
        // The first match is taken whatever its distance, so the initial Best of 0 does no harm.
        // On a tie the earlier objective stays.
        if (!Closest || Distance < Best)
        {
            Closest = Objective;
            Best = Distance;
        }
    }
    return Closest;
}

bool AConflictResolutionState::GetObjectivesForPlayground(UPlaygroundBase* InPlayground, TArray<UObjectiveBase*>& OutObjectives) const
{
    OutObjectives.Reset();
    for (UObjectiveBase* Objective : Objectives)
    {
        // Goes by the objective's own Playground and does not ask for a standing slot. A null
        // playground matches nothing, even an objective that has none.
        if (IsValid(Objective) && InPlayground && Objective->Playground.Get() == InPlayground)
        {
            OutObjectives.Add(Objective);
        }
    }
    return !OutObjectives.IsEmpty();
}
