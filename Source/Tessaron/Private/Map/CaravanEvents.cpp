#include "BasicSettings_Utils.h"
#include "Characters/CharacterBase.h"
#include "EENM_EventBalancer.h"
#include "Events/Tessaron_EventManager.h"
#include "Families/FamilyBase.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "Map/CaravanBase.h"
#include "Strategy/StrategyPlayerController.h"

bool UCaravanBase::TriggerCustomEvent(const TArray<UObject*>& Targets, UFamilyBase* ResolvingFamily, const FEENM_CollectionSelector& Collection,
                                      bool SystemEvent)
{
    UTessaron_GameInstance* Instance = GameInstance.Get();
    if (Collection.EventCollection.IsNull())
    {
        if (Instance)
        {
            Instance->RecordErrorEvent(EAnalyticsExceptionSeverity::C_Error, "Delegation has null event collection in UCaravanBase::TriggerCustomEvent!");
        }
        return false;
    }
    if (SystemEvent)
    {
        return Instance && Instance->AddSystemEventCustom(Collection, ResolvingFamily, Targets);
    }
    auto* Events = PlayerController.IsValid() ? Cast<ATessaron_EventManager>(PlayerController->EventManager.Get()) : nullptr;
    if (!Events || Events->HasActiveEvents() || !Events->Balancer)
    {
        return false;
    }
    const bool Player = IsValid(ResolvingFamily) && ResolvingFamily->bIsPlayer;
    Events->Balancer->SetCategoryObject(ResolvingFamily, Player);
    const bool Selected = Events->SelectEventFromCollection(Collection.EventCollection, Collection.SubCategory, Targets, nullptr);
    if (Selected && !Player && IsValid(ResolvingFamily))
    {
        Events->ResolveAIChoices(ResolvingFamily, false);
    }
    Events->Balancer->SetCategoryObject(nullptr, false);
    return Selected;
}

bool UCaravanBase::CheckDestroyCaravan()
{
    if (CaravanType != ECaravanType::Army)
    {
        return false;
    }
    bool CommanderAlive = false;
    for (const TWeakObjectPtr<UCharacterBase>& Character : Characters)
    {
        CommanderAlive |= Character.IsValid() && !Character->IsCharacterDead();
    }
    if (CommanderAlive)
    {
        if (HasArmy())
        {
            return false;
        }
        if (IsPlayerCaravan())
        {
            if (UCharacterBase* First = Characters[0].Get())
            {
                TriggerCustomEvent({First, this}, Family.Get(), OnlyCommanderAlive, true);
            }
            else
            {
                UBasicSettings_Utils::ShowPopUp(FText::FromString("MapManager::CheckDestroyCaravan has null Characters.GetData()[0].Get()!"));
            }
        }
    }
    else if (IsPlayerCaravan())
    {
        if (UCharacterBase* Leader = CaravanLeader.Get())
        {
            TriggerCustomEvent({Leader, this}, Family.Get(), CommanderDead, true);
        }
        else
        {
            UBasicSettings_Utils::ShowPopUp(FText::FromString("MapManager::CheckDestroyCaravan has null CaravanLeader!"));
        }
    }
    for (const TWeakObjectPtr<UCharacterBase>& Character : TArray<TWeakObjectPtr<UCharacterBase>>(Characters))
    {
        if (Character.IsValid())
        {
            Character->RemoveFromCaravan(true);
        }
    }
    Destroy();
    return true;
}
