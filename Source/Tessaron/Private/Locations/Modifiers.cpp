/*
 * Keeps a list of timed modifiers together with their ready-made sums, one per effect type and one
 * per resource. Changes to the list are followed by a fresh summation of the affected key, so the
 * getters merely look a number up and no rounding error builds up from adding and subtracting.
 * Initialize repairs the list and rebuilds both sum tables; UpdateModifiers counts the durations
 * down.
 */
#include "Locations/Modifiers.h"

#include "GameInstance/Tessaron_AssetManager.h"
#include "Locations/ResourceData.h"

namespace
{
// Initialize walks the types below this number as integers, so a summed type must stand before
// ResourceModifier in the enum to get its sum there.
constexpr int32 SummedTypeCount = static_cast<int32>(EModifierEffectType::ResourceModifier);

// A null Invoker matches the modifiers whose own invoker resolves to null.
bool InvokerMatches(const FModifier& Modifier, const UObject* Invoker)
{
    return Modifier.Invoker.Get() == Invoker;
}
} // namespace

// Modifiers stack: adding the same one twice counts its value twice. A Duration of 0 or less does
// not run out, because UpdateModifiers skips it.
bool FModifiers::AddModifier(EModifierEffectType Type, float Value, int32 Duration, UObject* Invoker, EModifierInvokerType InvokerType)
{
    Modifiers.Add({Duration, Invoker, nullptr, Type, InvokerType, Value});
    RecalculateMultiplier(Type);
    return true;
}

bool FModifiers::AddResourceModifier(UResourceData* Resource, float Value, int32 Duration, UObject* Invoker)
{
    Modifiers.Add({Duration, Invoker, Resource, EModifierEffectType::ResourceModifier, EModifierInvokerType::Unknown, Value});
    RecalculateResourceMultiplier(Resource);
    return true;
}

void FModifiers::RemoveModifiers(const UObject* Invoker)
{
    // Walks backwards, since RemoveAt moves the later entries down and a forward walk would skip
    // one.
    for (int32 Index = Modifiers.Num() - 1; Index >= 0; --Index)
    {
        if (!InvokerMatches(Modifiers[Index], Invoker))
        {
            continue;
        }
        // Copied before the removal, because the choice of the sum to renew still needs its type
        // and resource.
        const FModifier Removed = Modifiers[Index];
        Modifiers.RemoveAt(Index);
        if (Removed.TargetResource)
        {
            RecalculateResourceMultiplier(Removed.TargetResource);
        }
        else
        {
            RecalculateMultiplier(Removed.ModifierEffectType);
        }
    }
}

void FModifiers::RemoveModifiersOfType(EModifierEffectType Type, const UObject* Invoker)
{
    for (int32 Index = Modifiers.Num() - 1; Index >= 0; --Index)
    {
        if (Modifiers[Index].ModifierEffectType != Type || !InvokerMatches(Modifiers[Index], Invoker))
        {
            continue;
        }
        const FModifier Removed = Modifiers[Index];
        Modifiers.RemoveAt(Index);
        if (Removed.TargetResource)
        {
            RecalculateResourceMultiplier(Removed.TargetResource);
        }
        else
        {
            RecalculateMultiplier(Removed.ModifierEffectType);
        }
    }
}

// Takes one day off the running modifiers and returns whether any ran out. Sums are renewed after
// the loop, once for each affected type or resource, however many modifiers expired.
bool FModifiers::UpdateModifiers()
{
    TArray<EModifierEffectType> ExpiredTypes;
    TArray<UResourceData*> ExpiredResources;
    bool Expired = false;
    for (int32 Index = Modifiers.Num() - 1; Index >= 0; --Index)
    {
        FModifier& Modifier = Modifiers[Index];
        // The countdown happens inside the test and only for positive values: 2 becomes 1 and
        // stays, 1 becomes 0 and is removed, 0 is left alone as unlimited.
        if (Modifier.DaysLeft <= 0 || --Modifier.DaysLeft >= 1)
        {
            continue;
        }
        if (Modifier.ModifierEffectType == EModifierEffectType::ResourceModifier)
        {
            ExpiredResources.AddUnique(Modifier.TargetResource);
        }
        else
        {
            ExpiredTypes.AddUnique(Modifier.ModifierEffectType);
        }
        Modifiers.RemoveAt(Index);
        Expired = true;
    }
    for (EModifierEffectType Type : ExpiredTypes)
    {
        RecalculateMultiplier(Type);
    }
    for (UResourceData* Resource : ExpiredResources)
    {
        RecalculateResourceMultiplier(Resource);
    }
    return Expired;
}

// Returns how many entries were dropped. The type is made to agree with the target before anything
// is summed: an entry with a resource becomes a ResourceModifier, and a ResourceModifier without
// one has nothing to act on and is removed.
int32 FModifiers::Initialize()
{
    int32 Dropped = 0;
    for (int32 Index = Modifiers.Num() - 1; Index >= 0; --Index)
    {
        FModifier& Modifier = Modifiers[Index];
        if (Modifier.TargetResource)
        {
            Modifier.ModifierEffectType = EModifierEffectType::ResourceModifier;
        }
        else if (Modifier.ModifierEffectType == EModifierEffectType::ResourceModifier)
        {
            Modifiers.RemoveAt(Index);
            ++Dropped;
        }
    }
    // Emptied first, so that no sum of a key that has gone out of use remains.
    CalculatedMultipliers.Empty();
    for (int32 Type = 0; Type < SummedTypeCount; ++Type)
    {
        RecalculateMultiplier(static_cast<EModifierEffectType>(Type));
    }
    ResourceMultipliers.Empty();
    TArray<UResourceData*> Resources;
    UTessaron_AssetManager::ResolveAllResources(Resources);
    for (const FModifier& Modifier : Modifiers)
    {
        // A resource still referenced but no longer listed by the asset manager keeps its sum.
        if (Modifier.TargetResource)
        {
            Resources.AddUnique(Modifier.TargetResource);
        }
    }
    for (UResourceData* Resource : Resources)
    {
        RecalculateResourceMultiplier(Resource);
    }
    return Dropped;
}

void FModifiers::RecalculateMultiplier(EModifierEffectType Type)
{
    float Sum = 0.f;
    for (const FModifier& Modifier : Modifiers)
    {
        Sum += Modifier.ModifierEffectType == Type ? Modifier.Value : 0.f;
    }
    // Stored even when it is 0, since the old sum has to be overwritten once the last modifier of
    // the type is gone.
    CalculatedMultipliers.Add(Type, Sum);
}

void FModifiers::RecalculateResourceMultiplier(UResourceData* Resource)
{
    float Sum = 0.f;
    for (const FModifier& Modifier : Modifiers)
    {
        Sum += Modifier.TargetResource == Resource ? Modifier.Value : 0.f;
    }
    ResourceMultipliers.Add(Resource, Sum);
}

float FModifiers::GetMultiplier(EModifierEffectType Type) const
{
    const float* Sum = CalculatedMultipliers.Find(Type);
    return Sum ? *Sum : 0.f;
}

float FModifiers::GetResourceMultiplier(const UResourceData* Resource) const
{
    // The cast serves the map's key type alone; the resource is not changed.
    const float* Sum = ResourceMultipliers.Find(const_cast<UResourceData*>(Resource));
    return Sum ? *Sum : 0.f;
}
