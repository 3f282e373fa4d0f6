/*
 * Gives an objective its asset id and links it to its playground, data and attached character.
 */
#include "Characters/ObjectiveUnit.h"

const FPrimaryAssetType UObjectiveData::ObjectiveAssetType("Objective");

FPrimaryAssetId UObjectiveData::GetPrimaryAssetId() const
{
    return FPrimaryAssetId(ObjectiveAssetType, GetFName());
}

void UObjectiveBase::InitializeObjective(UTessaron_GameInstance* InGameInstance, UPlaygroundBase* InPlayground, UObjectiveData* InData,
                                         UCharacterBase* InAttachedCharacter)
{
    // The links are set before InitializeUnit, so they can already be read while it runs.
    Playground = InPlayground;
    ObjectiveData = InData;
    AttachedCharacter = InAttachedCharacter;
    InitializeUnit(InGameInstance, InData);
}
