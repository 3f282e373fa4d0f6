/*
 * Answers questions about a playground's layout: which slots connect, which are in the front row,
 * who stands where, and how to draw it. Slots refer to each other by index into the template's
 * Slots, and they find their template, playground and conflict through the chain of outers, so an
 * object created under the wrong outer loses those links. GetLinkedSlots resolves the indices, and
 * the connection, range and front row queries build on it. Nothing here moves units.
 */
#include "Conflicts/PlaygroundTemplate.h"

#include "Characters/UnitBase.h"
#include "Conflicts/ConflictResolutionState.h"
#include "Conflicts/PlaygroundBase.h"
#include "Families/FamilyBase.h"

#include <cmath>

namespace
{
bool IsNeutralOrObjective(EPlaygroundSlotType Type)
{
    return Type == EPlaygroundSlotType::N || Type == EPlaygroundSlotType::O;
}

enum : int32
{
    AllLinks,
    HighPriorityLinks,
    LowPriorityLinks,
};
} // namespace

UPlaygroundSlot::UPlaygroundSlot()
{
    // GetUniqueID is the object's index in the running engine, so this value is not stable from
    // one session to the next.
    UniqueId = static_cast<uint32>(GetUniqueID());
}

UPlaygroundTemplate* UPlaygroundSlot::GetPlayground() const
{
    return Cast<UPlaygroundTemplate>(GetOuter());
}

UPlaygroundBase* UPlaygroundSlot::GetPlaygroundBase() const
{
    const UPlaygroundTemplate* Template = GetPlayground();
    return Template ? Cast<UPlaygroundBase>(Template->GetOuter()) : nullptr;
}

// A slot without a template, such as one created directly under the conflict state, falls back to
// its own outer.
AConflictResolutionState* UPlaygroundSlot::GetConflictResolution() const
{
    if (const UPlaygroundTemplate* Template = GetPlayground())
    {
        return Template->ConflictResolution.Get();
    }
    return Cast<AConflictResolutionState>(GetOuter());
}

void UPlaygroundSlot::GetLinkedSlots(TArray<UPlaygroundSlot*>& OutSlots, int32 Filter) const
{
    OutSlots.Reset();
    const UPlaygroundTemplate* Template = GetPlayground();
    if (!Template)
    {
        return;
    }
    for (const int32 Node : ConnectedNodes)
    {
        // Drops a link when its presence in the high priority list differs from what the filter
        // wants. Under LowPriorityLinks, a node in that list gives true != false and is skipped. A
        // node listed as high priority but absent from ConnectedNodes is not visited at all.
        if (Filter != AllLinks && HighPriorityConnections.Contains(Node) != (Filter == HighPriorityLinks))
        {
            continue;
        }
        if (UPlaygroundSlot* Slot = Template->GetSlotAt(Node))
        {
            OutSlots.Add(Slot);
        }
    }
}

bool UPlaygroundSlot::GetConnectedSlots(TArray<UPlaygroundSlot*>& OutSlots) const
{
    GetLinkedSlots(OutSlots, AllLinks);
    return !OutSlots.IsEmpty();
}

bool UPlaygroundSlot::GetHighPrioritySlots(TArray<UPlaygroundSlot*>& OutSlots) const
{
    GetLinkedSlots(OutSlots, HighPriorityLinks);
    return !OutSlots.IsEmpty();
}

bool UPlaygroundSlot::GetLowPrioritySlots(TArray<UPlaygroundSlot*>& OutSlots) const
{
    GetLinkedSlots(OutSlots, LowPriorityLinks);
    return !OutSlots.IsEmpty();
}

// Looks at this slot's own links only, so a link recorded on one end answers true from that end
// and false from the other.
bool UPlaygroundSlot::IsConnectedToSlot(const UPlaygroundSlot* Other) const
{
    TArray<UPlaygroundSlot*> Connected;
    GetConnectedSlots(Connected);
    return Other && Connected.Contains(const_cast<UPlaygroundSlot*>(Other));
}

bool UPlaygroundSlot::IsHighPriorityConnected(const UPlaygroundSlot* Other) const
{
    const UPlaygroundTemplate* Template = GetPlayground();
    if (!Other || !Template)
    {
        return false;
    }
    for (const int32 Node : HighPriorityConnections)
    {
        if (Template->GetSlotAt(Node) == Other)
        {
            return true;
        }
    }
    return false;
}

bool UPlaygroundSlot::IsFrontRow() const
{
    if (IsNeutralOrObjective(Type))
    {
        return true;
    }
    TArray<UPlaygroundSlot*> Connected;
    GetConnectedSlots(Connected);
    // A slot of type A linked to A and N slots is not front row; one link to a B or an O slot
    // makes it so.
    return Connected.ContainsByPredicate([this](const UPlaygroundSlot* Slot)
                                         { return Slot->Type != Type && Slot->Type != EPlaygroundSlotType::N; });
}

// Spreads outwards one link at a time, with nearer slots placed before farther ones.
bool UPlaygroundSlot::GetSlotsInRange(TArray<UPlaygroundSlot*>& OutSlots, int32 InRange) const
{
    OutSlots.Reset();
    if (InRange < 1)
    {
        return false;
    }
    GetConnectedSlots(OutSlots);
    int32 StepStart = 0;
    for (int32 Step = 2; Step <= InRange; ++Step)
    {
        // The range from StepStart to StepEnd holds the slots found in the previous step; those
        // added now wait for the next one. On a chain 0-1-2-3 starting from 0 with InRange 2, step
        // one gives 1, step two expands 1 and adds 2, and 3 stays out.
        const int32 StepEnd = OutSlots.Num();
        for (int32 Index = StepStart; Index < StepEnd; ++Index)
        {
            TArray<UPlaygroundSlot*> Next;
            OutSlots[Index]->GetConnectedSlots(Next);
            for (UPlaygroundSlot* Slot : Next)
            {
                if (Slot != this && !OutSlots.Contains(Slot))
                {
                    OutSlots.Add(Slot);
                }
            }
        }
        StepStart = StepEnd;
    }
    return !OutSlots.IsEmpty();
}

FVector2D UPlaygroundSlot::GetPositionScaledToWidget(float WidgetWide, float WidgetTall) const
{
    const UPlaygroundTemplate* Template = GetPlayground();
    if (!Template)
    {
        return Position;
    }
    // The floor of 1 avoids dividing by zero on a template with no radius.
    const float Radius = FMath::Max(Template->PlaygroundRadius, 1.f);
    const float Smaller = FMath::Min(WidgetWide, WidgetTall);
    // Scales by the shorter side to keep proportions, then centres. In a 200 by 100 widget with
    // radius 50, position (10, -20) becomes (120, 10).
    return FVector2D(Smaller * Position.X / Radius + WidgetWide / 2.f, Smaller * Position.Y / Radius + WidgetTall / 2.f);
}

bool UPlaygroundTemplate::SupportsTeamsCount(int32 Teams) const
{
    // A board of neutral and objective slots fits any number of teams; otherwise the count must
    // match exactly.
    return HasOnlyNeutralSlots() || GetSlotTypesCount() == Teams;
}

int32 UPlaygroundTemplate::GetSlotTypesCount() const
{
    int32 Count = 0;
    for (int32 Type = static_cast<int32>(EPlaygroundSlotType::A); Type <= static_cast<int32>(EPlaygroundSlotType::E); ++Type)
    {
        const bool Present = Slots.ContainsByPredicate([Type](const UPlaygroundSlot* Slot)
                                                       { return Slot && static_cast<int32>(Slot->Type) == Type; });
        // Stops at the first missing type, so types must be used without gaps: slots of A, B and D
        // count as 2.
        if (!Present)
        {
            break;
        }
        ++Count;
    }
    return Count;
}

int32 UPlaygroundTemplate::GetNeutralSlotsCount() const
{
    int32 Count = 0;
    for (const UPlaygroundSlot* Slot : Slots)
    {
        Count += Slot && Slot->Type == EPlaygroundSlotType::N ? 1 : 0;
    }
    return Count;
}

bool UPlaygroundTemplate::HasOnlyNeutralSlots() const
{
    for (const UPlaygroundSlot* Slot : Slots)
    {
        if (Slot && !IsNeutralOrObjective(Slot->Type))
        {
            return false;
        }
    }
    return true;
}

UPlaygroundSlot* UPlaygroundTemplate::GetUnitSlot(const UUnitBase* InUnit) const
{
    for (UPlaygroundSlot* Slot : Slots)
    {
        // The InUnit test keeps a null argument from matching an empty slot.
        if (Slot && InUnit && Slot->Unit.Get() == InUnit)
        {
            return Slot;
        }
    }
    return nullptr;
}

// One direction only: the unit on From must have the unit on To as its Enemy.
// AttackingBetweenSlots asks both ways.
bool UPlaygroundTemplate::IsAttackingSlot(int32 From, int32 To) const
{
    const UPlaygroundSlot* Attacker = GetSlotAt(From);
    const UPlaygroundSlot* Victim = GetSlotAt(To);
    const UUnitBase* Unit = Attacker ? Attacker->Unit.Get() : nullptr;
    const UUnitBase* Enemy = Unit ? Unit->Enemy.Get() : nullptr;
    return Enemy && Victim && Victim->Unit.Get() == Enemy;
}

bool UPlaygroundTemplate::AttackingBetweenSlots(int32 Slot1, int32 Slot2) const
{
    return IsAttackingSlot(Slot1, Slot2) || IsAttackingSlot(Slot2, Slot1);
}

bool UPlaygroundTemplate::HasUnitsInFrontRow(const UFamilyData* InFamily, const UUnitBase* IgnoredUnit) const
{
    for (const UPlaygroundSlot* Slot : Slots)
    {
        const UUnitBase* Unit = Slot ? Slot->Unit.Get() : nullptr;
        const UFamilyBase* Family = Unit ? Unit->GetFamily() : nullptr;
        if (Unit && Unit != IgnoredUnit && Family && Family->FamilyData == InFamily && Slot->IsFrontRow())
        {
            return true;
        }
    }
    return false;
}

bool UPlaygroundTemplate::IsTheOnlyFamily(const UFamilyData* InFamily, bool IgnoreMovingCharacters) const
{
    if (!IsValid(InFamily))
    {
        return false;
    }
    bool Counted = false;
    for (const UPlaygroundSlot* Slot : Slots)
    {
        const UUnitBase* Unit = Slot ? Slot->Unit.Get() : nullptr;
        if (!Unit || (IgnoreMovingCharacters && Unit->UnitState == EUnitState::Moving))
        {
            continue;
        }
        const UFamilyBase* Family = Unit->GetFamily();
        // Families are compared by their data, and one unit of another family settles the answer
        // at once.
        if (Family && Family->FamilyData != InFamily)
        {
            return false;
        }
        Counted = true;
    }
    // An empty board, or one where all units were skipped as moving, returns false instead of
    // true.
    return Counted;
}

void UPlaygroundTemplate::GetSlotConnections(float WidgetWide, float WidgetTall, TArray<FSlotConnectionDisplay>& Connections) const
{
    Connections.Reset();
    for (int32 Start = 0; Start < Slots.Num(); ++Start)
    {
        const UPlaygroundSlot* From = Slots[Start];
        if (!From)
        {
            continue;
        }
        for (const int32 End : From->ConnectedNodes)
        {
            // Links recorded on both ends would be drawn twice, so a link is taken from its lower
            // index alone: 2-5 is emitted from slot 2 and skipped from slot 5.
            const UPlaygroundSlot* To = End > Start ? GetSlotAt(End) : nullptr;
            if (!To)
            {
                continue;
            }
            const FVector2D A = From->GetPositionScaledToWidget(WidgetWide, WidgetTall);
            const FVector2D B = To->GetPositionScaledToWidget(WidgetWide, WidgetTall);
            FSlotConnectionDisplay Display;
            // The midpoint of the link, with its length and angle beside it. For ends (0, 0) and
            // (30, 40) that is (15, 20) and a distance of 50.
            Display.Position = FVector2D((A.X + B.X) * 0.5f, (A.Y + B.Y) * 0.5f);
            Display.Distance = std::sqrt((B.X - A.X) * (B.X - A.X) + (B.Y - A.Y) * (B.Y - A.Y));
            const float YawDegrees = std::atan2(B.Y - A.Y, B.X - A.X) * (180.f / 3.14159265f);
            // Back to radians, which is what Angle holds: a link pointing straight along positive
            // Y has a yaw of 90 degrees and an Angle of about 1.571.
            Display.Angle = YawDegrees * 0.017453294f;
            Display.StartNode = Start;
            Display.EndNode = End;
            Connections.Add(Display);
        }
    }
}
