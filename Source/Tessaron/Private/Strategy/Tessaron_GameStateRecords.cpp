#include "Families/FamilyBase.h"
#include "Strategy/Tessaron_GameState.h"
#include "Strategy/Tessaron_StateBase.h"
#include "Strategy/TutorialStepState.h"

void ATessaron_GameState::SetCivilWarEffectWinner(ECivilWarEffect InEffect, UFamilyBase* InFamily)
{
    CivilWarEffect.Add(InEffect, InFamily);
}

UFamilyBase* ATessaron_GameState::GetCivilWarEffectWinner(ECivilWarEffect InEffect) const
{
    const TWeakObjectPtr<UFamilyBase>* Winner = CivilWarEffect.Find(InEffect);
    return Winner ? Winner->Get() : nullptr;
}

bool ATessaron_GameState::DidWinEffect(ECivilWarEffect InEffect, UFamilyBase* InFamily) const
{
    const TWeakObjectPtr<UFamilyBase>* Winner = CivilWarEffect.Find(InEffect);
    return Winner ? Winner->Get() == InFamily : InFamily == nullptr;
}

bool ATessaron_GameState::DidPlayerWinEffect(ECivilWarEffect InEffect) const
{
    const UFamilyBase* Winner = GetCivilWarEffectWinner(InEffect);
    return Winner && Winner->bIsPlayer;
}

bool ATessaron_GameState::DidEmperorWinEffect(ECivilWarEffect InEffect) const
{
    const UFamilyBase* Winner = GetCivilWarEffectWinner(InEffect);
    return Winner && Winner->IsEmperor();
}

const FDelegationsInfo* ATessaron_GameState::FindDelegationsInfo(const UDelegationData* Delegation) const
{
    for (const FDelegationsInfo& Info : PlayerDelegationsInfo)
    {
        if (Info.Delegation == Delegation)
        {
            return &Info;
        }
    }
    return nullptr;
}

FDelegationsInfo& ATessaron_GameState::FindOrAddDelegationsInfo(UDelegationData* Delegation)
{
    for (FDelegationsInfo& Info : PlayerDelegationsInfo)
    {
        if (Info.Delegation == Delegation)
        {
            return Info;
        }
    }
    FDelegationsInfo& Added = PlayerDelegationsInfo.AddDefaulted_GetRef();
    Added.Delegation = Delegation;
    return Added;
}

bool ATessaron_GameState::PlayerHasStartedDelegation(UDelegationData* InData) const
{
    const FDelegationsInfo* Info = FindDelegationsInfo(InData);
    return Info && Info->Started;
}

bool ATessaron_GameState::PlayerHasSuccessfullyMadeDelegation(UDelegationData* InData) const
{
    const FDelegationsInfo* Info = FindDelegationsInfo(InData);
    return Info && Info->SuccessfulCount > 0;
}

int32 ATessaron_GameState::GetPlayerSuccessfulDelegationCounts(UDelegationData* InData) const
{
    const FDelegationsInfo* Info = FindDelegationsInfo(InData);
    return Info ? Info->SuccessfulCount : 0;
}

int32 ATessaron_GameState::GetPlayerDelegationUniqueSuccessulCount(UDelegationData* InData) const
{
    const FDelegationsInfo* Info = FindDelegationsInfo(InData);
    return Info ? Info->SuccessfulTargets.Num() : 0;
}

void ATessaron_GameState::SetPlayerDelegationStarted(UDelegationData* Delegation)
{
    FindOrAddDelegationsInfo(Delegation).Started = true;
}

void ATessaron_GameState::AddPlayerDelegationResult(UDelegationData* Delegation, UFamilyBase* TargetFamily, bool Success)
{
    FDelegationsInfo& Info = FindOrAddDelegationsInfo(Delegation);
    if (!Success)
    {
        ++Info.FailedCount;
        return;
    }
    ++Info.SuccessfulCount;
    Info.SuccessfulTargets.AddUnique(TargetFamily);
}

void ATessaron_GameState::ClearAllEvents(UObject* Object)
{
    OnStateChanged.RemoveAll(Object);
    OnPlayerCastleChanged.RemoveAll(Object);
    OnMainMenuChanged.RemoveAll(Object);
    OnDelegationChanged.RemoveAll(Object);
    OnPlayerWarChanged.RemoveAll(Object);
    MapModeChanged.RemoveAll(Object);
    CharacterDragged.RemoveAll(Object);
    UnitDragged.RemoveAll(Object);
    PopulationDragged.RemoveAll(Object);
    OnTraditionNodeHovered.RemoveAll(Object);
}

ATessaron_StateBase* ATessaron_GameState::GetTessaronState(TSoftClassPtr<AStateBase> State) const
{
    return Cast<ATessaron_StateBase>(GetState(State));
}

ATessaron_StateBase* ATessaron_GameState::SetTessaronState(TSoftClassPtr<AStateBase> State, bool ClearPreviousStates)
{
    return SetCurrentState(State, ClearPreviousStates) ? GetTessaronState(State) : nullptr;
}

ATessaron_StateBase* ATessaron_GameState::GetCurrentTessaronState(bool IgnoreTutorials) const
{
    if (IgnoreTutorials)
    {
        for (int32 Index = ActiveStates.Num() - 1; Index >= 0; --Index)
        {
            AStateBase* State = LiveState(ActiveStates[Index]);
            if (State && !Cast<ATutorialStepState>(State))
            {
                if (ATessaron_StateBase* Screen = Cast<ATessaron_StateBase>(State))
                {
                    return Screen;
                }
            }
        }
    }
    return ActiveStates.Num() > 0 ? Cast<ATessaron_StateBase>(LiveState(ActiveStates.Last())) : nullptr;
}

TArray<UCompanionData*> ATessaron_GameState::GetEmperorCompanionsForPeaceNegotiations() const
{
    const UDataTable* Table = EmperorCompanionsPeaceNegotioations.DataTable;
    const FName RowName = EmperorCompanionsPeaceNegotioations.RowName;
    if (!Table || Table->GetRowStruct() != FEmperorCompanions::StaticStruct() || RowName.IsNone())
    {
        return {};
    }
    const FEmperorCompanions* Row = Table->FindRow<FEmperorCompanions>(RowName, TEXT("GetEmperorCompanionsForPeaceNegotiations"), false);
    return Row ? Row->Companions : TArray<UCompanionData*>();
}
