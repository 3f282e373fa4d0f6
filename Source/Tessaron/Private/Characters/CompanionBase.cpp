/*
 * Builds companions from their data, serves icons and traits from it, and removes them from the
 * game. Creation takes two calls: CreateCompanion makes and names the object, then
 * InitializeFromData stores the data and joins the family. Without stored data the icons are null
 * and HasTrait is false.
 */
#include "Characters/CompanionBase.h"

#include "Characters/CharacterDataAssets.h"
#include "Families/FamilyBase.h"
#include "GameInstance/TessaronObjectNames.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "MaterialInterface.h"

UCompanionBase* UCompanionBase::CreateCompanion(UTessaron_GameInstance* GameInstance, UCompanionData* Data, UFamilyBase* Family)
{
    if (!IsValid(GameInstance) || !IsValid(Data))
    {
        return nullptr;
    }
    UClass* Class = Data->GameplayClass.LoadSynchronous();
    // The data's class must be UCompanionBase or derive from it, or nothing is created.
    if (!Class || !Class->IsChildOf(UCompanionBase::StaticClass()))
    {
        return nullptr;
    }
    auto* Unit = NewObject<UCompanionBase>(GameInstance, Class);
    TessaronObjectNames::GiveIdName(Unit, TessaronObjectNames::CutBeforeId(Data->GetName()));
    return Unit;
}

void UCompanionBase::InitializeFromData(UTessaron_GameInstance* GameInstance, UCompanionData* Data, UFamilyBase* Family)
{
    // Stored first, so that GetUnitData already answers during InitializeUnit.
    CompanionData = Data;
    InitializeUnit(GameInstance, Data);
    AddToFamily(Family);
}

UUnitData* UCompanionBase::GetUnitData() const
{
    return CompanionData;
}

UMaterialInterface* UCompanionBase::GetIcon()
{
    return CompanionData && !CompanionData->Icon.IsNull() ? Cast<UMaterialInterface>(CompanionData->Icon.LoadSynchronous()) : nullptr;
}

UMaterialInterface* UCompanionBase::GetSurfaceIcon()
{
    return CompanionData && !CompanionData->SurfaceIcon.IsNull() ? Cast<UMaterialInterface>(CompanionData->SurfaceIcon.LoadSynchronous()) : nullptr;
}

bool UCompanionBase::HasTrait(const UTraitDataBase* InTrait) const
{
    // The const_cast serves only the lookup; nothing is changed through it.
    return CompanionData && InTrait && CompanionData->Traits.Contains(Cast<UCharacterTraitData>(const_cast<UTraitDataBase*>(InTrait)));
}

void UCompanionBase::KillCompanion()
{
    // The family lets go before the game instance deletes the companion.
    if (UFamilyBase* Family = GetFamily())
    {
        Family->RemoveCompanion(this);
    }
    if (UTessaron_GameInstance* Instance = GameInstance.Get())
    {
        Instance->DeleteCompanion(this);
    }
}
