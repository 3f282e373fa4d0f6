#include "Characters/CampaignTradeDelegation.h"

#include "Characters/CharacterBase.h"
#include "Characters/DelegationData.h"
#include "Families/FamilyBase.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "Locations/LocationBase.h"
#include "Locations/ProfessionData.h"

UDelegationBase* UCampaignTradeDelegation::SendForAI(UCharacterBase* Envoy, UDelegationData* Kind)
{
    UFamilyBase* Family = IsValid(Envoy) ? Envoy->GetFamily() : nullptr;
    const UTessaron_GameInstance* Instance = Family ? Family->GameInstance.Get() : nullptr;
    UClass* Class = Kind ? Kind->GameplayClass.LoadSynchronous() : nullptr;
    if (!Instance || !Class || !Class->IsChildOf(StaticClass()))
    {
        return nullptr;
    }
    const auto* Settings = Cast<UCampaignTradeDelegation>(Class->GetDefaultObject());
    TArray<ALocationBase*> Fiefdoms;
    for (const UFamilyBase* Other : Instance->Families)
    {
        if (ALocationBase* Seat = IsValid(Other) ? Other->Fiefdom.Get() : nullptr; IsValid(Seat))
        {
            Fiefdoms.AddUnique(Seat);
        }
    }
    ALocationBase* Partner = nullptr;
    UProfessionData* Building = nullptr;
    UResourceData* Resource = nullptr;
    UCharacterBase* OtherOverseer = nullptr;
    int32 Trips = 0;
    if (!CalculateTradeForAI(Kind, Family, Envoy, Settings->TradeSetting, Fiefdoms, nullptr, Settings->AllowedBuildings, Settings->AllowedResources,
                             Settings->MyTradeMeterMin, Partner, Building, Resource, OtherOverseer, Trips))
    {
        return nullptr;
    }
    TArray<UResourceData*> Shortage;
    TArray<UResourceData*> Surplus;
    TArray<FResourceValue> Sell;
    TArray<FResourceValue> Buy;
    CalculateShortageAndSurplusForTrade(Family, nullptr, Settings->AllowedResources, Shortage, Surplus);
    if (!GetResourcesToTrade(Family, Envoy, Settings->TradeSetting, Partner, Shortage, Surplus, Settings->AllowedBuildings, Sell, Buy, Building, Trips,
                             nullptr) ||
        Envoy->GetCanSendToDelegation(Kind, Partner, false) != ECanSendToDelegation::CanSend)
    {
        return nullptr;
    }
    UDelegationBase* Sent = Envoy->SendDelegationToBuilding(Building, Kind, nullptr, Trips, true, OtherOverseer);
    if (Sent)
    {
        Sent->SetMyResources(Sell);
        Sent->SetWantedResources(Buy);
        Sent->SaveTradeMeter(Sent->CalculateTradeMeterFromResources());
    }
    return Sent;
}

bool UCampaignTradeDelegation::SettleDeal()
{
    if (Settled)
    {
        return false;
    }
    Settled = true;
    UFamilyBase* Mine = FamilyBase.Get();
    UFamilyBase* Theirs = OtherFamilyBase.Get();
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
