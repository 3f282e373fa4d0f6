#include "Families/FamilyBase.h"
#include "Families/TraditionData.h"

const FPrimaryAssetType UTraditionData::TraditionAssetType("Tradition");

FPrimaryAssetId UTraditionData::GetPrimaryAssetId() const
{
    return FPrimaryAssetId(TraditionAssetType, GetFName());
}

bool UTraditionTechNode::HasUnlockedInternal(UObject* WorldContextObject) const
{
    const auto* Family = Cast<UFamilyBase>(WorldContextObject);
    return IsValid(Family) && Tradition && Family->HasTradition(Tradition);
}

bool UTraditionTechNode::IsUnlockingInternal(UObject* WorldContextObject) const
{
    const auto* Family = Cast<UFamilyBase>(WorldContextObject);
    return IsValid(Family) && IsValid(Tradition) && Family->UnlockingTradition == Tradition;
}

bool UFamilyBase::HasTradition(UTraditionData* InTradition) const
{
    return InTradition && Traditions.Contains(InTradition);
}

bool UFamilyBase::HasAnyTradition(const TArray<UTraditionData*>& InTraditions) const
{
    return InTraditions.ContainsByPredicate([this](UTraditionData* Tradition) { return HasTradition(Tradition); });
}

bool UFamilyBase::HasAnyTraditionOrArrayIsEmpty(const TArray<UTraditionData*>& InTraditions) const
{
    return InTraditions.IsEmpty() || HasAnyTradition(InTraditions);
}

UTraditionData* UFamilyBase::GetLastUnlockedTradition() const
{
    return Traditions.IsEmpty() ? nullptr : Traditions.Last();
}

bool UFamilyBase::StartUnlockingTradition(UTraditionData* InTradition)
{
    if (HasTradition(InTradition))
    {
        return false;
    }
    UnlockingTradition = InTradition;
    return true;
}

float UFamilyBase::GetModifierFromTraditions(EModifierEffectType Type) const
{
    float Sum = 0.f;
    for (const UTraditionData* Tradition : Traditions)
    {
        if (!Tradition)
        {
            continue;
        }
        for (const FTraditionFamilyModifier& Modifier : Tradition->Modifiers)
        {
            Sum += Modifier.Type == Type ? Modifier.Value : 0.f;
        }
    }
    return Sum;
}
