#include "Characters/CompanionBase.h"

#include "Characters/CharacterDataAssets.h"
#include "GameInstance/TessaronObjectNames.h"
#include "GameInstance/Tessaron_GameInstance.h"

UCompanionBase* UCompanionBase::CreateCompanion(UTessaron_GameInstance* GameInstance, UCompanionData* Data, UFamilyBase* Family)
{
    if (!IsValid(GameInstance) || !IsValid(Data))
    {
        return nullptr;
    }
    auto* Unit = NewObject<UCompanionBase>(GameInstance);
    TessaronObjectNames::GiveIdName(Unit, TessaronObjectNames::CutBeforeId(Data->GetName()));
    return Unit;
}

void UCompanionBase::InitializeFromData(UTessaron_GameInstance* GameInstance, UCompanionData* Data, UFamilyBase* Family)
{
    CompanionData = Data;
    InitializeUnit(GameInstance, Data);
    AddToFamily(Family);
}
