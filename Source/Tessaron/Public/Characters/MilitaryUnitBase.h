#pragma once

#include "Characters/UnitBase.h"
#include "CoreMinimal.h"
#include "MilitaryUnitBase.generated.h"

class UMilitaryUnitData;
class UFamilyBase;
class UTessaron_GameInstance;

// A unit of an army.
UCLASS(Blueprintable)
class UMilitaryUnitBase : public UUnitBase
{
    GENERATED_BODY()

public:
    UPROPERTY(BlueprintReadOnly, SaveGame)
    UMilitaryUnitData* MilitaryUnitData = nullptr;

    // Makes the object under the game instance, named after its data; none without data.
    static UMilitaryUnitBase* CreateMilitaryUnit(UTessaron_GameInstance* GameInstance, UMilitaryUnitData* Data);
    // Takes the data, sets the unit up and joins the family.
    virtual void InitializeFromData(UTessaron_GameInstance* GameInstance, UMilitaryUnitData* Data, UFamilyBase* Family);

    UUnitData* GetUnitData() const override;
    UMaterialInterface* GetIcon() override;
    UMaterialInterface* GetSurfaceIcon() override;
    bool HasTrait(const UTraitDataBase* InTrait) const override;
    void AddToCaravan(UCaravanBase* InCaravan, bool InUpdate) override;
    void RemoveFromCaravan(bool InUpdate) override;
    // Leaves its caravan, raises its family's war weariness and leaves the registry.
    void Death() override;
};
