#pragma once

#include "Characters/CharacterBase.h"
#include "Characters/CompanionBase.h"
#include "Characters/DelegationBase.h"
#include "Characters/MilitaryUnitBase.h"
#include "CoreMinimal.h"
#include "Families/FamilyBase.h"
#include "Families/RankBase.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "Map/CaravanBase.h"
#include "Map/NodeBase.h"
#include "RegistryTestTypes.generated.h"

// What the recording objects saw, in order: "<name>:<what>".
TArray<FString>& RegistryTestLog();

// Notes which registries still held something when a unit let go of its listeners.
FString DescribeRegistries(const UTessaron_GameInstance* GameInstance);

UCLASS()
class URecordingCompanion : public UCompanionBase
{
    GENERATED_BODY()

public:
    void UnbindAllDelegates() override;
};

UCLASS()
class URecordingMilitaryUnit : public UMilitaryUnitBase
{
    GENERATED_BODY()

public:
    // Returned by GetIcon in place of the base's choice; null until a test sets it.
    UPROPERTY(Transient)
    UMaterialInterface* Banner = nullptr;

    void UnbindAllDelegates() override;
    void AddToCaravan(UCaravanBase* InCaravan, bool InUpdate) override;
    UMaterialInterface* GetIcon() override { return Banner; }
};

UCLASS()
class URecordingCharacter : public UCharacterBase
{
    GENERATED_BODY()

public:
    void CleanUpOnDelete() override;
    void InitializeCharacter(UTessaron_GameInstance* GameInstance, UCharacterData* InCharacterData, UFamilyBase* InFamily, int32 InBirthday,
                             ETextGender InGender, bool InRandomizeSkills) override;
    void SetName(const FText& NewName, bool GenerateEmptyNames) override;
    void AddToCaravan(UCaravanBase* InCaravan, bool InUpdate) override;
};

UCLASS()
class URecordingFamily : public UFamilyBase
{
    GENERATED_BODY()

public:
    void Initialize(UTessaron_GameInstance* InGameInstance, UFamilyData* Data) override;
    void UpdateWarCaravans() override;
};

UCLASS()
class URecordingCaravan : public UCaravanBase
{
    GENERATED_BODY()

public:
    void Initialize(ANodeBase* StartNode, UTessaron_GameInstance* GameInstance, UFamilyBase* InFamily) override;
    void UpdateVisualizer() override;
};

// Adds nothing but a class of its own, so that a test can tell two caravan classes apart. Its log
// lines start with "OtherCaravan", because the name is taken from the object's class.
UCLASS()
class UOtherCaravan : public URecordingCaravan
{
    GENERATED_BODY()
};

// Accepts arriving and leaving caravans without keeping them, so a test sees the calls but finds
// no caravan stored here by them.
UCLASS()
class ARecordingNode : public ANodeBase
{
    GENERATED_BODY()

public:
    bool AddCaravan(UCaravanBase* Caravan) override;
    bool RemoveCaravan(UCaravanBase* Caravan) override;
};

// A delegation with fixed trade towards every family.
UCLASS()
class UFixedTradeDelegation : public UDelegationBase
{
    GENERATED_BODY()

public:
    // Set by the test; zero means no trade in that direction.
    int32 Produced = 0;
    int32 Consumed = 0;
    bool IsFamilyInvolved(UFamilyBase* InFamily) const override { return true; }
    // Ignores the family, the resource and the unit asked for: with Produced 1000 and Consumed 300
    // the answer is 1000 or 300, whichever way the caller counts.
    int32 GetResourceForFamily(UFamilyBase* InFamily, UResourceData* InResource, bool Production, bool AsInternalValue) const override
    {
        return Production ? Produced : Consumed;
    }
};
