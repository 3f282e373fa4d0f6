#include "Map/CampaignMapModes.h"

#include "Families/FamilyBase.h"
#include "Locations/LocationBase.h"
#include "Locations/SafetyData.h"
#include "Map/Province.h"
#include "Strategy/StrategyPlayerController.h"

namespace
{
FCampaignMapModeLegendRow Row(EProvinceState Colour, const char* Meaning)
{
    return {Colour, FText::FromString(Meaning)};
}
} // namespace

EProvinceState UCampaignMapMode::GetMapModeColor_Implementation(AProvince* InProvince)
{
    const AFiefdom* Fiefdom = IsValid(InProvince) ? InProvince->Fiefdom.Get() : nullptr;
    return IsValid(Fiefdom) ? GetFiefdomColour(*Fiefdom) : EProvinceState::Disabled;
}

FText UCampaignMapMode::DescribeFiefdom(const AFiefdom& InFiefdom) const
{
    const EProvinceState Colour = GetFiefdomColour(InFiefdom);
    for (const FCampaignMapModeLegendRow& Entry : GetLegend())
    {
        if (Entry.Colour == Colour)
        {
            return Entry.Meaning;
        }
    }
    return FText();
}

UFamilyBase* UCampaignMapMode::PlayerFamily() const
{
    const AStrategyPlayerController* Controller = PlayerController.Get();
    UFamilyBase* Family = Controller ? Controller->GetPlayerFamilyBase() : nullptr;
    return IsValid(Family) ? Family : nullptr;
}

TArray<FCampaignMapModeLegendRow> UCampaignRealmMapMode::GetLegend() const
{
    return {Row(EProvinceState::MapMode_BrightGreen, "Your house"), Row(EProvinceState::MapMode_Green, "Your vassals"),
            Row(EProvinceState::MapMode_Yellow, "Your lords and allies"), Row(EProvinceState::MapMode_Red, "At war with you"),
            Row(EProvinceState::Normal, "Other houses"), Row(EProvinceState::Disabled, "Nobody's")};
}

EProvinceState UCampaignRealmMapMode::GetFiefdomColour(const AFiefdom& InFiefdom) const
{
    UFamilyBase* Owner = InFiefdom.OwnerFamilyBase.Get();
    UFamilyBase* Player = PlayerFamily();
    if (!IsValid(Owner))
    {
        return EProvinceState::Disabled;
    }
    if (!Player)
    {
        return EProvinceState::Normal;
    }
    if (Owner == Player)
    {
        return EProvinceState::MapMode_BrightGreen;
    }
    // War comes first: a vassal in revolt is an enemy.
    if (Player->IsInAWarWith(Owner))
    {
        return EProvinceState::MapMode_Red;
    }
    if (Player->IsAboveOtherInFeudalLine(Owner))
    {
        return EProvinceState::MapMode_Green;
    }
    if (Owner->IsAboveOtherInFeudalLine(Player) || Player->IsAlly(Owner))
    {
        return EProvinceState::MapMode_Yellow;
    }
    return EProvinceState::Normal;
}

TArray<FCampaignMapModeLegendRow> UCampaignSafetyMapMode::GetLegend() const
{
    return {Row(EProvinceState::MapMode_Green, "Safe"), Row(EProvinceState::MapMode_Yellow, "Guarded"),
            Row(EProvinceState::MapMode_Red, "Unsafe"), Row(EProvinceState::Disabled, "Unknown")};
}

EProvinceState UCampaignSafetyMapMode::GetFiefdomColour(const AFiefdom& InFiefdom) const
{
    const USafetyData* Safety = InFiefdom.SafetyData;
    if (!IsValid(Safety) || Safety->SafetyTiers.IsEmpty())
    {
        return EProvinceState::Disabled;
    }
    const int32 Tier = InFiefdom.GetSafetyTier();
    if (Tier <= 0)
    {
        return EProvinceState::MapMode_Red;
    }
    return Tier >= Safety->SafetyTiers.Num() - 1 ? EProvinceState::MapMode_Green : EProvinceState::MapMode_Yellow;
}
