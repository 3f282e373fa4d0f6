/*
 * Holds the settings of an intrigue action as plain data, with no logic of its own. Values are
 * edited on the asset and are read-only to Blueprint graphs, so the changing state of a running
 * action has to live in another object. The pointers to other assets are hard references, so
 * loading an action loads those assets too.
 */
#pragma once

#include "AutoText.h"
#include "CoreMinimal.h"
#include "DataAsset.h"
#include "EENM_EventCollection.h"
#include "Families/FamilyTypes.h"
#include "Map/MapTypes.h"
#include "IntrigueAction.generated.h"

class UDelegationData;
class UIncidentData;
class UTraditionData;

// Assets save the chosen entry by its name, so renaming one needs an enum redirect to keep the
// saved choices.
UENUM(BlueprintType)
enum class ETargetGroup : uint8
{
    CaravanGroup = 0,
    ProfessionGroup = 1,
    CharacterGroup = 2,
    ResourceGroup = 3,
    FiefdomGroup = 4,
};

// The description of one intrigue action, read by the intrigue-action state and the spies.
UCLASS(BlueprintType)
class UIntrigueAction : public UPrimaryDataAsset
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere, BlueprintReadOnly) FAutoText Title;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) FAutoText Description;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) int32 StartTime = 0;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) int32 Length = 0;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float SuccessChance = 0.f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) float SpyCaughtChance = 0.f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) UIncidentData* IncidentData = nullptr;
    // A new asset starts with CaravanGroup here but None in TargetCaravan, so look at both when
    // filling one in.
    UPROPERTY(EditAnywhere, BlueprintReadOnly) ETargetGroup TargetGroup = ETargetGroup::CaravanGroup;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) EFeudalLevel DisallowedTargetFeudalLevel = EFeudalLevel::NoFeudalLevel;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) ECaravanType TargetCaravan = ECaravanType::None;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) bool ConvertTargetFromHeadOfFamilyToFiefdom = false;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) UDelegationData* RequiredDelegation = nullptr;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) FEENM_CollectionSelector CollectionSelector;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) UTraditionData* RequiredTradition = nullptr;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) UTraditionData* DisallowedTradition = nullptr;
    UPROPERTY(EditAnywhere, BlueprintReadOnly) UTraditionData* PreventSpyCaughtTradition = nullptr;
};
