/*
 * Finds a trade that an AI envoy could make, sends him out with it, and moves the goods when his
 * event comes. HasDealForAI and SendForAI share one search, so the question and the sending rest
 * on the same checks, though each call searches anew. When the event triggers, the goods are
 * settled first, and only a settled deal goes on to the parent's events and the ride home.
 */
#include "Characters/CampaignTradeDelegation.h"

#include "Characters/CharacterBase.h"
#include "Characters/DelegationData.h"
#include "Families/FamilyBase.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "Locations/LocationBase.h"
#include "Locations/ProfessionData.h"

namespace
{
// What the AI's trade of a kind would be: partner, building, overseer, trips and both lists.
struct FTradeDeal
{
    ALocationBase* Partner = nullptr;
    UProfessionData* Building = nullptr;
    UCharacterBase* OtherOverseer = nullptr;
    int32 Trips = 0;
    TArray<FResourceValue> Sell;
    TArray<FResourceValue> Buy;
};

// Works in stages, each needing the one before: a partner and building, then the lists of goods,
// then the envoy's leave to go. Out may be partly filled when this returns false, so callers must
// not use it then.
bool FindDealForAI(UCharacterBase* Envoy, UDelegationData* Kind, FTradeDeal& Out)
{
    UFamilyBase* Family = IsValid(Envoy) ? Envoy->GetFamily() : nullptr;
    const UTessaron_GameInstance* Instance = Family ? Family->GameInstance.Get() : nullptr;
    UClass* Class = Kind ? Kind->GameplayClass.LoadSynchronous() : nullptr;
    // The class test also guards the cast below: a class of another kind would give null Settings.
    if (!Instance || !Class || !Class->IsChildOf(UCampaignTradeDelegation::StaticClass()))
    {
        return false;
    }
    // The settings are read from the class default object, so a deal can be judged before any
    // delegation exists.
    const auto* Settings = Cast<UCampaignTradeDelegation>(Class->GetDefaultObject());
    TArray<ALocationBase*> Fiefdoms;
    for (const UFamilyBase* Other : Instance->Families)
    {
        if (ALocationBase* Seat = IsValid(Other) ? Other->Fiefdom.Get() : nullptr; IsValid(Seat))
        {
            // A seat that more than one family points to is offered once.
            Fiefdoms.AddUnique(Seat);
        }
    }
    UResourceData* Resource = nullptr;
    if (!UDelegationBase::CalculateTradeForAI(Kind, Family, Envoy, Settings->TradeSetting, Fiefdoms, nullptr, Settings->AllowedBuildings,
                                              Settings->AllowedResources, Settings->MyTradeMeterMin, Out.Partner, Out.Building, Resource,
                                              Out.OtherOverseer, Out.Trips))
    {
        return false;
    }
    TArray<UResourceData*> Shortage;
    TArray<UResourceData*> Surplus;
    UDelegationBase::CalculateShortageAndSurplusForTrade(Family, nullptr, Settings->AllowedResources, Shortage, Surplus);
    // The envoy is asked last because the check needs the chosen partner, and it is skipped when
    // there is nothing to trade.
    return UDelegationBase::GetResourcesToTrade(Family, Envoy, Settings->TradeSetting, Out.Partner, Shortage, Surplus, Settings->AllowedBuildings,
                                                Out.Sell, Out.Buy, Out.Building, Out.Trips, nullptr) &&
           Envoy->GetCanSendToDelegation(Kind, Out.Partner, false) == ECanSendToDelegation::CanSend;
}
} // namespace

UDelegationBase* UCampaignTradeDelegation::SendForAI(UCharacterBase* Envoy, UDelegationData* Kind)
{
    FTradeDeal Deal;
    if (!FindDealForAI(Envoy, Kind, Deal))
    {
        return nullptr;
    }
    UDelegationBase* Sent = Envoy->SendDelegationToBuilding(Deal.Building, Kind, nullptr, Deal.Trips, true, Deal.OtherOverseer);
    if (Sent)
    {
        // Both lists must be set before the trade meter is saved, since the meter is calculated
        // from them.
        Sent->SetMyResources(Deal.Sell);
        Sent->SetWantedResources(Deal.Buy);
        Sent->SaveTradeMeter(Sent->CalculateTradeMeterFromResources());
    }
    return Sent;
}

bool UCampaignTradeDelegation::HasDealForAI(UCharacterBase* Envoy, UDelegationData* Kind)
{
    FTradeDeal Deal;
    return FindDealForAI(Envoy, Kind, Deal);
}

bool UCampaignTradeDelegation::SettleDeal()
{
    if (Settled)
    {
        return false;
    }
    // Marked before the goods move, so that a deal changes hands at most once however often it is
    // triggered.
    Settled = true;
    UFamilyBase* Mine = FamilyBase.Get();
    UFamilyBase* Theirs = OtherFamilyBase.Get();
    // Both moves run before the results are joined, so a side that can give nothing does not stop
    // the other from paying. One successful move is enough for the deal to count.
    const bool Gave = MoveResourcesTo(Mine, Theirs, MyResources);
    const bool Got = MoveResourcesTo(Theirs, Mine, WantedResources);
    return Gave || Got;
}

// A deal neither side can hand anything of fails, and the envoy is back at his seat.
void UCampaignTradeDelegation::OnTriggerEvent_Implementation()
{
    if (!SettleDeal())
    {
        EndAtHome(EDelegationStatus::Failed);
        return;
    }
    Super::OnTriggerEvent_Implementation();
}
