/*
 * Event scripts that change the standing of one family: alliances, a claim to the overlord's title
 * and taxes. Each acts on the first family in the list and does nothing when that one is missing
 * or invalid.
 */
#include "Scripts/DiplomacyScripts.h"

#include "Families/FamilyBase.h"
#include "GameInstance/Tessaron_GameInstance.h"

namespace
{
// Both durations are counted in days.
constexpr int32 ClaimDays = 360;
constexpr int32 ExemptionDays = 90;

UFamilyBase* FirstOf(const TArray<UFamilyBase*>& Families)
{
    return Families.Num() > 0 && IsValid(Families[0]) ? Families[0] : nullptr;
}
} // namespace

void USeekAllianceScript::OnActivate_Implementation(const TArray<UFamilyBase*>& Families)
{
    UFamilyBase* Family = FirstOf(Families);
    const UTessaron_GameInstance* Instance = Family ? Family->GameInstance.Get() : nullptr;
    if (!Instance)
    {
        return;
    }
    // The family itself and its present allies are ruled out, so the draw can only bring a new
    // ally. If nobody is left, no alliance is made.
    TArray<UFamilyBase*> Excluded = {Family};
    for (const TWeakObjectPtr<UFamilyBase>& Ally : Family->Alliances)
    {
        Excluded.Add(Ally.Get());
    }
    if (UFamilyBase* Other = Instance->GetRandomFamily(Excluded))
    {
        Family->CreateAlliance(Other, true);
    }
}

void UEndAllianceScript::OnActivate_Implementation(const TArray<UFamilyBase*>& Families)
{
    UFamilyBase* Family = FirstOf(Families);
    if (Family && Family->Alliances.Num() > 0)
    {
        // Ends one alliance per activation, the first in the list, and leaves the others standing.
        Family->StopAlliance(Family->Alliances[0].Get());
    }
}

void UClaimOverlordTitleScript::OnActivate_Implementation(const TArray<UFamilyBase*>& Families)
{
    if (UFamilyBase* Family = FirstOf(Families))
    {
        Family->AddClaimToTitle(Family->Overlord.Get(), ClaimDays);
    }
}

void UTaxExemptionScript::OnActivate_Implementation(const TArray<UFamilyBase*>& Families)
{
    if (UFamilyBase* Family = FirstOf(Families))
    {
        Family->SetTaxExemptDuration(ExemptionDays);
    }
}

void UToggleTaxRefusalScript::OnActivate_Implementation(const TArray<UFamilyBase*>& Families)
{
    if (UFamilyBase* Family = FirstOf(Families))
    {
        // Flips the present state, so a second activation undoes the first.
        Family->SetIsRefusingToPayTaxes(!Family->GetIsRefusingToPayTaxes());
    }
}
