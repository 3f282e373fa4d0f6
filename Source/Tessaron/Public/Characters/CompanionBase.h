#pragma once

#include "Characters/UnitBase.h"
#include "CoreMinimal.h"
#include "CompanionBase.generated.h"

class UCompanionData;
class UFamilyBase;
class UTessaron_GameInstance;

// A companion that travels and fights with a character.
UCLASS(Blueprintable)
class UCompanionBase : public UUnitBase
{
    GENERATED_BODY()

public:
    UPROPERTY(BlueprintReadOnly, SaveGame)
    UCompanionData* CompanionData = nullptr;

    // Makes the object under the game instance, named after its data; none without data.
    static UCompanionBase* CreateCompanion(UTessaron_GameInstance* GameInstance, UCompanionData* Data, UFamilyBase* Family);
    // Takes the data, sets the unit up and joins the family.
    virtual void InitializeFromData(UTessaron_GameInstance* GameInstance, UCompanionData* Data, UFamilyBase* Family);

    UUnitData* GetUnitData() const override;
    UMaterialInterface* GetIcon() override;
    UMaterialInterface* GetSurfaceIcon() override;
    // The traits the companion's data lists.
    bool HasTrait(const UTraitDataBase* InTrait) const override;
    // Leaves the family and the game instance's registry.
    UFUNCTION(BlueprintCallable)
    void KillCompanion();
};
