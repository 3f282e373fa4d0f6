/*
 * Colours a province by the fiefdoms inside it and explains the colours in a legend. The base mode
 * gathers the fiefdoms and settles on one colour, while the realm and safety modes supply the
 * legend and the colour of a single fiefdom. The order of the legend is also the ranking of the
 * colours, so moving a row changes what a mixed province shows. While a mode is active it follows
 * the day change to keep the map up to date.
 */
#include "Map/CampaignMapModes.h"

#include "Families/FamilyBase.h"
#include "Locations/LocationBase.h"
#include "Locations/SafetyData.h"
#include "Map/MapManager.h"
#include "Map/Province.h"
#include "Strategy/StrategyPlayerController.h"
#include "Strategy/Tessaron_GameState.h"

namespace
{
FCampaignMapModeLegendRow Row(EProvinceState Colour, const char* Meaning)
{
    return {Colour, FText::FromString(Meaning)};
}
} // namespace

EProvinceState UCampaignMapMode::GetMapModeColor_Implementation(AProvince* InProvince)
{
    if (!IsValid(InProvince))
    {
        return EProvinceState::Disabled;
    }
    // The province links one fiefdom; the others in it name the province themselves.
    TArray<const AFiefdom*> Inside;
    if (const AFiefdom* Linked = InProvince->Fiefdom.Get(); IsValid(Linked))
    {
        Inside.Add(Linked);
    }
    const AStrategyPlayerController* Controller = PlayerController.Get();
    if (const AMapManager* Map = Controller ? Controller->MapManager.Get() : nullptr)
    {
        for (const TWeakObjectPtr<AFiefdom>& Entry : Map->CachedFiefdoms)
        {
            const AFiefdom* Fiefdom = Entry.Get();
            if (IsValid(Fiefdom) && Fiefdom->Province.Get() == InProvince)
            {
                // The linked fiefdom can turn up here again, so it is added only if it is not yet
                // in the list.
                Inside.AddUnique(Fiefdom);
            }
        }
    }
    if (Inside.IsEmpty())
    {
        return EProvinceState::Disabled;
    }
    const TArray<FCampaignMapModeLegendRow> Legend = GetLegend();
    // The colour nearest the top of the legend wins. In the safety mode a province with a green
    // seat at row 2 and a red one at row 0 is shown red.
    int32 Best = INDEX_NONE;
    // Starts with the first fiefdom's colour, which stays only if none of the colours found has a
    // row in the legend.
    EProvinceState Shown = GetFiefdomColour(*Inside[0]);
    for (const AFiefdom* Fiefdom : Inside)
    {
        const EProvinceState Colour = GetFiefdomColour(*Fiefdom);
        const int32 Rank = Legend.IndexOfByPredicate([Colour](const FCampaignMapModeLegendRow& Row) { return Row.Colour == Colour; });
        if (Rank != INDEX_NONE && (Best == INDEX_NONE || Rank < Best))
        {
            Best = Rank;
            Shown = Colour;
        }
    }
    return Shown;
}

void UCampaignMapMode::OnActivated_Implementation()
{
    if (ATessaron_GameState* Campaign = GameState.Get())
    {
        // Adding uniquely keeps a mode that is activated twice from refreshing the map twice a
        // day.
        Campaign->OnDayChanged.AddUniqueDynamic(this, &UCampaignMapMode::OnDayChanged);
    }
}

void UCampaignMapMode::OnDeactivated_Implementation()
{
    if (ATessaron_GameState* Campaign = GameState.Get())
    {
        Campaign->OnDayChanged.RemoveDynamic(this, &UCampaignMapMode::OnDayChanged);
    }
}

void UCampaignMapMode::OnDayChanged(int32 NewYear, int32 NewMonth, int32 NewDay, int32 NewHour)
{
    ATessaron_GameState* Campaign = GameState.Get();
    // A mode replaced by another goes back to the pool untold: it lets go of the day here.
    if (!Campaign || Campaign->MapMode != this)
    {
        if (Campaign)
        {
            Campaign->OnDayChanged.RemoveDynamic(this, &UCampaignMapMode::OnDayChanged);
        }
        return;
    }
    const AStrategyPlayerController* Controller = PlayerController.Get();
    if (AMapManager* Map = Controller ? Controller->MapManager.Get() : nullptr)
    {
        // The last zoom level is handed back to the zoom handler, so the daily refresh takes the
        // same path as a change of zoom.
        Map->OnZoomLevelChanged(Map->PreviousZoomLevel);
    }
}

// The text is looked up through the colour, so the description cannot disagree with the legend. A
// colour without a row gives an empty text.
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

// Can be null, for instance while there is no controller, so callers have to test the result.
UFamilyBase* UCampaignMapMode::PlayerFamily() const
{
    const AStrategyPlayerController* Controller = PlayerController.Get();
    UFamilyBase* Family = Controller ? Controller->GetPlayerFamilyBase() : nullptr;
    return IsValid(Family) ? Family : nullptr;
}

TArray<FCampaignMapModeLegendRow> UCampaignRealmMapMode::GetLegend() const
{
    // As the rows also rank the colours, a province that holds a seat of the player and one of his
    // enemy shows the player's colour. An owned seat likewise comes before one without an owner.
    return {Row(EProvinceState::MapMode_BrightGreen, "Your house"), Row(EProvinceState::MapMode_Red, "At war with you"),
            Row(EProvinceState::MapMode_Green, "Your vassals"), Row(EProvinceState::MapMode_Yellow, "Your lords and allies"),
            Row(EProvinceState::Normal, "Other houses"), Row(EProvinceState::Disabled, "Nobody's")};
}

EProvinceState UCampaignRealmMapMode::GetFiefdomColour(const AFiefdom& InFiefdom) const
{
    UFamilyBase* Owner = InFiefdom.OwnerFamilyBase.Get();
    UFamilyBase* Player = PlayerFamily();
    // Tested before the player, so that a seat without an owner is marked as nobody's even when
    // there is no player family.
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
    // The direction of the question tells vassal from lord: the player above the owner means a
    // vassal, and the owner above the player, tested next, means a lord. Allies share the lords'
    // colour.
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
    // A province is as safe as its least safe seat.
    return {Row(EProvinceState::MapMode_Red, "Unsafe"), Row(EProvinceState::MapMode_Yellow, "Guarded"),
            Row(EProvinceState::MapMode_Green, "Safe"), Row(EProvinceState::Disabled, "Unknown")};
}

EProvinceState UCampaignSafetyMapMode::GetFiefdomColour(const AFiefdom& InFiefdom) const
{
    const USafetyData* Safety = InFiefdom.SafetyData;
    // Without tiers there is no top tier to measure against, so the seat counts as unknown and not
    // as unsafe.
    if (!IsValid(Safety) || Safety->SafetyTiers.IsEmpty())
    {
        return EProvinceState::Disabled;
    }
    const int32 Tier = InFiefdom.GetSafetyTier();
    // The lowest tier is tested first, so a scale with a single tier gives red, although its tier
    // 0 is also the highest.
    if (Tier <= 0)
    {
        return EProvinceState::MapMode_Red;
    }
    // With four tiers, tier 3 is green and tiers 1 and 2 are yellow; tier 0 has already returned
    // red.
    return Tier >= Safety->SafetyTiers.Num() - 1 ? EProvinceState::MapMode_Green : EProvinceState::MapMode_Yellow;
}
