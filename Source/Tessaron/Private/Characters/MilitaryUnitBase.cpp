/*
 * Creates military units from their data assets and ties them to a family and a caravan.
 * CreateMilitaryUnit only makes and names the object; InitializeFromData must follow, since the
 * icons, the traits and GetUnitData all read the data stored there. A unit and its caravan refer
 * to each other, so joining and leaving go through AddToCaravan and RemoveFromCaravan, which
 * update both sides. Death undoes these ties before the game instance deletes the unit.
 */
#include "Characters/MilitaryUnitBase.h"

#include "Characters/CharacterDataAssets.h"
#include "Characters/MilitaryUnitData.h"
#include "Families/FamilyBase.h"
#include "GameInstance/TessaronObjectNames.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "MaterialInterface.h"

const FPrimaryAssetType UMilitaryUnitData::MilitaryUnitAssetType("MilitaryUnit");

UMilitaryUnitData::UMilitaryUnitData()
{
    // An asset that names no class of its own gets the plain unit.
    GameplayClass = UMilitaryUnitBase::StaticClass();
}

// Loads on the spot and holds up the caller until the asset is there; an unset reference gives
// null.
UMilitaryUnitData* UMilitaryUnitData::LoadMilitaryUnitData(const TSoftObjectPtr<UMilitaryUnitData>& Data)
{
    return Data.IsNull() ? nullptr : Data.LoadSynchronous();
}

bool UMilitaryUnitData::TakesSkillType(ESkillType Type) const
{
    return Type == ESkillType::MilitaryUnitOnly || Type == ESkillType::All || Type == ESkillType::MilitaryUnitOrCompanion;
}

FPrimaryAssetId UMilitaryUnitData::GetPrimaryAssetId() const
{
    return FPrimaryAssetId(MilitaryUnitAssetType, GetFName());
}

UMilitaryUnitBase* UMilitaryUnitBase::CreateMilitaryUnit(UTessaron_GameInstance* GameInstance, UMilitaryUnitData* Data)
{
    if (!IsValid(GameInstance) || !IsValid(Data))
    {
        return nullptr;
    }
    UClass* Class = Data->GameplayClass.LoadSynchronous();
    // The class comes from content, so one that is not a military unit is refused before an object
    // is made.
    if (!Class || !Class->IsChildOf(UMilitaryUnitBase::StaticClass()))
    {
        return nullptr;
    }
    auto* Unit = NewObject<UMilitaryUnitBase>(GameInstance, Class);
    TessaronObjectNames::GiveIdName(Unit, TessaronObjectNames::CutBeforeId(Data->GetName()));
    return Unit;
}

void UMilitaryUnitBase::InitializeFromData(UTessaron_GameInstance* GameInstance, UMilitaryUnitData* Data, UFamilyBase* Family)
{
    // Stored before the two calls below, so GetUnitData and HasTrait already answer while they
    // run.
    MilitaryUnitData = Data;
    InitializeUnit(GameInstance, Data);
    AddToFamily(Family);
}

UUnitData* UMilitaryUnitBase::GetUnitData() const
{
    return MilitaryUnitData;
}

UMaterialInterface* UMilitaryUnitBase::GetIcon()
{
    // An icon asset that is not a material gives null, the same as an unset one.
    return MilitaryUnitData && !MilitaryUnitData->Icon.IsNull() ? Cast<UMaterialInterface>(MilitaryUnitData->Icon.LoadSynchronous()) : nullptr;
}

UMaterialInterface* UMilitaryUnitBase::GetSurfaceIcon()
{
    return MilitaryUnitData && !MilitaryUnitData->SurfaceIcon.IsNull() ? Cast<UMaterialInterface>(MilitaryUnitData->SurfaceIcon.LoadSynchronous())
                                                                      : nullptr;
}

bool UMilitaryUnitBase::HasTrait(const UTraitDataBase* InTrait) const
{
    // The const_cast only suits the list's element type; the trait is not changed.
    return MilitaryUnitData && InTrait && MilitaryUnitData->Traits.Contains(Cast<UCharacterTraitData>(const_cast<UTraitDataBase*>(InTrait)));
}

// The caravan and the family let go of the unit first, while its links still stand, and the
// deletion comes last.
void UMilitaryUnitBase::Death()
{
    RemoveFromCaravan(true);
    if (UFamilyBase* Family = GetFamily(); IsValid(Family))
    {
        Family->AddWarWeariness(10);
        Family->RemoveMilitaryUnit(this);
    }
    if (UTessaron_GameInstance* Instance = GameInstance.Get())
    {
        Instance->DeleteMilitaryUnit(this);
    }
}

void UMilitaryUnitBase::AddToCaravan(UCaravanBase* InCaravan, bool InUpdate)
{
    // Also covers null while the unit is in no caravan. Asking for the present caravan must not
    // take the unit out and add it again.
    if (Caravan.Get() == InCaravan)
    {
        return;
    }
    RemoveFromCaravan(InUpdate);
    if (InCaravan)
    {
        // Set before AddUnit, so a call back into AddToCaravan with the same caravan would end at
        // the check above.
        Caravan = InCaravan;
        InCaravan->AddUnit(this, InUpdate);
    }
}

void UMilitaryUnitBase::RemoveFromCaravan(bool InUpdate)
{
    if (UCaravanBase* Current = Caravan.Get())
    {
        Current->RemoveUnit(this, InUpdate);
    }
    // Cleared even when the caravan itself is already gone, so no stale link remains.
    Caravan = nullptr;
}
