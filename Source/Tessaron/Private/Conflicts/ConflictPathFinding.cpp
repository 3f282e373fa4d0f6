/*
 * Finds routes for units over the slots of a playground and suggests steps towards the front row.
 * PerformPathFinding is a lowest-cost-first search: it takes the cheapest open slot, prices its
 * neighbours with StepCost plus ActorDistance, and follows the stored parents back once the
 * destination is taken. A unit coming from elsewhere is first tried at each usable start slot
 * through a nested call. GetPathLength runs the same search but reports the number of slots
 * instead of the cost.
 */
#include "Characters/UnitBase.h"
#include "Conflicts/ConflictResolutionState.h"
#include "Conflicts/PlaygroundBase.h"
#include "Conflicts/PlaygroundSlotActor.h"
#include "Conflicts/PlaygroundTemplate.h"

namespace
{
// The largest int32, so that any real cost compares as smaller. Do not add to it, as that would
// overflow.
constexpr int32 NoRoute = MAX_int32;
constexpr int32 OwnGroundStep = 1000;
constexpr int32 ContestedStep = 1100;
// Kept below the 100 between the two step costs, so a step on settled own ground (1000 to 1080) is
// cheaper than any other step (1100 to 1180). Up to five steps, fewer slots win whatever the
// ground: 5 * 1180 = 5900 against 6 * 1000.
constexpr float MaxActorDistance = 80.f;

// A null Slot marks a hole in the open list.
struct FOpenSlot
{
    UPlaygroundSlot* Slot = nullptr;
    int32 Cost = 0;
};

struct FReachedSlot
{
    UPlaygroundSlot* Parent = nullptr;
    int32 Cost = 0;
};

// Stepping next to the unit's own family or onto ground not yet its team's costs more, so routes
// prefer settled own slots and leave room for allies.
int32 StepCost(const UPlaygroundSlot* To, EPlaygroundSlotType Team, const TArray<const UUnitBase*>& Allies)
{
    const UUnitBase* Occupant = To->Unit.Get();
    if (Occupant && Allies.Contains(Occupant))
    {
        return ContestedStep;
    }
    // An empty slot also costs more when it lies on the saved path of an ally.
    for (const UUnitBase* Ally : Allies)
    {
        if (Ally->SavedPath.ContainsByPredicate([To](const TWeakObjectPtr<UPlaygroundSlot>& Step) { return Step.Get() == To; }))
        {
            return ContestedStep;
        }
    }
    return To->IsSettled() && To->Type == Team ? OwnGroundStep : ContestedStep;
}

// Measures on the ground plane only and ignores height. Offsets of 30 and 40 give 50, while 300
// and 400 are cut to 80; a slot without an actor adds nothing.
float ActorDistance(const UPlaygroundSlot* From, const UPlaygroundSlot* To)
{
    const APlaygroundSlotActor* A = From->SlotActor.Get();
    const APlaygroundSlotActor* B = To->SlotActor.Get();
    if (!A || !B)
    {
        return 0.f;
    }
    const FVector Delta = A->GetActorLocation() - B->GetActorLocation();
    return FMath::Clamp(static_cast<float>(FMath::Sqrt(Delta.X * Delta.X + Delta.Y * Delta.Y)), 0.f, MaxActorDistance);
}
} // namespace

// On success OutPath ends with InEnd and leaves out InStart, unless both are the same slot; then
// it holds that slot at cost 0. On failure the path is empty and the cost is NoRoute.
bool AConflictResolutionState::PerformPathFinding(UUnitBase* InUnit, UPlaygroundSlot* InStart, UPlaygroundSlot* InEnd, TArray<UPlaygroundSlot*>& OutPath,
                                                  int32& OutLengthAndPriority, bool IgnoreOwnUnits) const
{
    OutPath.Reset();
    OutLengthAndPriority = NoRoute;
    if (!IsValid(InUnit) || !IsValid(InStart) || !IsValid(InEnd) || !IsValid(InEnd->GetPlayground()))
    {
        return false;
    }
    const UPlaygroundTemplate* Template = InEnd->GetPlayground();
    const EPlaygroundSlotType Team = GetPlaygroundSlotType(InUnit);

    if (InStart->GetPlayground() != Template)
    {
        // Entering the playground: the cheapest of the usable start slots of the unit's team.
        for (UPlaygroundSlot* Entry : Template->Slots)
        {
            if (!Entry || !(Entry->Type == Team || (Entry->IsSlotProgressing() && Entry->CurrentChangeType == Team)) || !Entry->IsStartSlot() ||
                !Entry->CanUnitUseSlot(InUnit, true, false))
            {
                continue;
            }
            TArray<UPlaygroundSlot*> Inside;
            int32 Cost = NoRoute;
            // Slots of the template must report it as their playground, or this nested call would
            // enter the same branch again without end. The cost starts at 0 on the entry slot, and
            // on a tie the earlier entry stays.
            if (PerformPathFinding(InUnit, Entry, InEnd, Inside, Cost, true) && Cost < OutLengthAndPriority)
            {
                OutLengthAndPriority = Cost;
                OutPath.Reset();
                OutPath.Add(Entry);
                // Entering the destination itself is a one-slot route, not the slot twice.
                if (Entry != InEnd)
                {
                    OutPath.Append(Inside);
                }
            }
        }
        return !OutPath.IsEmpty();
    }

    if (InStart == InEnd)
    {
        OutPath.Add(InEnd);
        OutLengthAndPriority = 0;
        return true;
    }

    TArray<const UUnitBase*> Allies;
    for (const UUnitBase* Participant : Participants)
    {
        if (IsValid(Participant) && Participant != InUnit && Participant->GetFamily() == InUnit->GetFamily())
        {
            Allies.Add(Participant);
        }
    }
    const UFamilyBase* Family = InUnit->GetFamily();

    // Open entries keep their storage places; a taken entry leaves a hole that the next added
    // entry fills, the latest hole first. Among equal costs the first in storage is taken.
    TArray<FOpenSlot> Open;
    TArray<int32> Holes;
    int32 OpenCount = 0;
    auto AddOpen = [&Open, &Holes, &OpenCount](UPlaygroundSlot* Slot, int32 Cost)
    {
        ++OpenCount;
        if (Holes.IsEmpty())
        {
            Open.Add({Slot, Cost});
            return;
        }
        Open[Holes.Pop()] = {Slot, Cost};
    };
    TMap<const UPlaygroundSlot*, FReachedSlot> Reached;
    AddOpen(InStart, 0);
    Reached.Add(InStart, {nullptr, 0});
    TArray<UPlaygroundSlot*> Around;
    bool Found = false;
    // OpenCount must equal the number of entries with a slot; otherwise Best could stay INDEX_NONE
    // and be used as an index.
    while (OpenCount > 0)
    {
        int32 Best = INDEX_NONE;
        for (int32 Index = 0; Index < Open.Num(); ++Index)
        {
            if (Open[Index].Slot && (Best == INDEX_NONE || Open[Index].Cost < Open[Best].Cost))
            {
                Best = Index;
            }
        }
        // Has to be a copy, because AddOpen may refill this place or move the array while the
        // neighbours are handled.
        const FOpenSlot Taken = Open[Best];
        Open[Best] = {};
        Holes.Push(Best);
        --OpenCount;
        // The destination counts when it is taken, not when it is first seen, since a cheaper way
        // to it could still turn up before that.
        if (Taken.Slot == InEnd)
        {
            Found = true;
            break;
        }
        Taken.Slot->GetConnectedSlots(Around);
        for (UPlaygroundSlot* Next : Around)
        {
            // This also blocks a destination held by the unit's own family, unless IgnoreOwnUnits
            // is set.
            if (!IgnoreOwnUnits && Next->Unit.IsValid() && Next->Unit->GetFamily() == Family)
            {
                continue;
            }
            // The fraction is cut off: 1000 so far, a step of 1100 and a distance of 50.7 give
            // 2150.
            const int32 Cost = static_cast<int32>(static_cast<float>(Taken.Cost + StepCost(Next, Team, Allies)) + ActorDistance(Taken.Slot, Next));
            if (const FReachedSlot* Before = Reached.Find(Next); Before && Cost >= Before->Cost)
            {
                continue;
            }
            Reached.Add(Next, {Taken.Slot, Cost});
            // A slot still open keeps its place and gets the lower cost. Slots already taken do
            // not come back, because each step adds at least 1000.
            if (FOpenSlot* Entry = Open.FindByPredicate([Next](const FOpenSlot& Each) { return Each.Slot == Next; }))
            {
                Entry->Cost = Cost;
            }
            else
            {
                AddOpen(Next, Cost);
            }
        }
    }
    if (!Found)
    {
        return false;
    }
    OutLengthAndPriority = Reached[InEnd].Cost;
    // Walks from the end to the start, so each slot goes in at the front to give travel order.
    for (UPlaygroundSlot* Step = InEnd; Step && Step != InStart; Step = Reached[Step].Parent)
    {
        OutPath.Insert(Step, 0);
    }
    return !OutPath.IsEmpty();
}

// Counts slots, not cost, and units of the same family do not block the way. Slots in different
// playgrounds give NoRoute.
int32 AConflictResolutionState::GetPathLength(UUnitBase* InUnit, UPlaygroundSlot* From, UPlaygroundSlot* To) const
{
    if (!IsValid(From) || !IsValid(To) || !From->GetPlayground() || From->GetPlayground() != To->GetPlayground())
    {
        return NoRoute;
    }
    TArray<UPlaygroundSlot*> Path;
    int32 Cost = NoRoute;
    return PerformPathFinding(InUnit, From, To, Path, Cost, true) ? Path.Num() : NoRoute;
}

bool AConflictResolutionState::CanPlayerMoveUnits() const
{
    return !Playgrounds.IsEmpty() && (State == EConflictResolutionState::PlayerChoosePositions || State == EConflictResolutionState::Conflict);
}

// Returns the first free neighbour that brings the unit into the front row or next to another
// family, or null if it should stay. Objectives do not count as opponents here, and a unit already
// beside an opponent stays put.
UPlaygroundSlot* AConflictResolutionState::ShouldMoveToFrontRow(UUnitBase* InUnit, UPlaygroundSlot* CurrentSlot) const
{
    if (!IsInConflictState() || !IsValid(InUnit) || !IsValid(CurrentSlot) || CurrentSlot->IsFrontRow())
    {
        return nullptr;
    }
    const UFamilyBase* Family = InUnit->GetFamily();
    TArray<UPlaygroundSlot*> Around;
    CurrentSlot->GetConnectedSlots(Around);
    auto HoldsOther = [Family](const UPlaygroundSlot* Slot)
    { return Slot->Unit.IsValid() && Slot->Unit->GetFamily() != Family && !Slot->Unit->IsA<UObjectiveBase>(); };
    if (Around.ContainsByPredicate(HoldsOther))
    {
        return nullptr;
    }
    const EPlaygroundSlotType Team = GetPlaygroundSlotType(InUnit);
    TArray<UPlaygroundSlot*> Beyond;
    for (UPlaygroundSlot* Slot : Around)
    {
        if (Slot->Unit.IsValid() || !CurrentSlot->IsHighPriorityConnected(Slot))
        {
            continue;
        }
        // Needs its own array, since Around is being iterated.
        Slot->GetConnectedSlots(Beyond);
        if (!Beyond.ContainsByPredicate(HoldsOther) && !Slot->IsFrontRow())
        {
            continue;
        }
        if (Slot->Type == EPlaygroundSlotType::N || Slot->Type == Team || Team == EPlaygroundSlotType::N)
        {
            return Slot;
        }
    }
    return nullptr;
}
