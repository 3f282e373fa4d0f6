/*
 * Gives a state's data asset its primary asset id, made of a shared type and the asset's name, and
 * loads the state class it refers to.
 */
#include "StateData.h"

#include "LocalAnalytics.h"
#include "StateBase.h"

DEFINE_LOG_CATEGORY_STATIC(LogVerdanholmStates, Log, All);

const FPrimaryAssetType UStateData::StateType("State");

FPrimaryAssetId UStateData::GetPrimaryAssetId() const
{
    return FPrimaryAssetId(StateType, GetFName());
}

UClass* UStateData::LoadStateClass()
{
    if (UClass* Class = AStateBase::LoadStateBase(StateClass))
    {
        return Class;
    }
    // Only this object's first failure is reported; later calls still try to load.
    if (!ReportedUnusableClass)
    {
        ReportedUnusableClass = true;
        const FString Message = FString::Printf("State with NULL class: %s", *GetName());
        UE_LOG(LogVerdanholmStates, Error, "%s", *Message);
        FLocalAnalytics::Get().AddErrorEvent(EAnalyticsErrorSeverity::Error, Message);
    }
    return nullptr;
}
