#include "Characters/MilitaryUnitBase.h"

#include "Characters/CharacterDataAssets.h"
#include "Characters/MilitaryUnitData.h"
#include "GameInstance/TessaronObjectNames.h"
#include "GameInstance/Tessaron_GameInstance.h"

UMilitaryUnitBase* UMilitaryUnitBase::CreateMilitaryUnit(UTessaron_GameInstance* GameInstance, UMilitaryUnitData* Data)
{
    if (!IsValid(GameInstance) || !IsValid(Data))
    {
        return nullptr;
    }
    auto* Unit = NewObject<UMilitaryUnitBase>(GameInstance);
    TessaronObjectNames::GiveIdName(Unit, TessaronObjectNames::CutBeforeId(Data->GetName()));
    return Unit;
}

void UMilitaryUnitBase::InitializeFromData(UTessaron_GameInstance* GameInstance, UMilitaryUnitData* Data, UFamilyBase* Family)
{
    MilitaryUnitData = Data;
    InitializeUnit(GameInstance, Data);
    AddToFamily(Family);
}
