#pragma once

#include "CoreMinimal.h"
#include "DataTable.h"
#include "Locations/LocationTypes.h"
#include "Strategy/StrategyTypes.h"
#include "UObject/SoftObjectPath.h"
#include "UObject/WeakObjectPtr.h"
#include "FamilyTypes.generated.h"

class UCaravanBase;
class UCharacterBase;
class UDelegationBase;
class UDelegationData;
class UFamilyBase;
class UFamilyData;
class UResourceData;
class UTessaron_Event;

UENUM(BlueprintType)
enum class EFamilyType : uint8
{
    Normal = 0,
    Bandits = 1,
    Emperor = 2,
    Gods = 3,
};

UENUM(BlueprintType)
enum class EFeudalLevel : uint8
{
    NoFeudalLevel = 0,
    Baron = 1,
    Count = 2,
    Duke = 3,
    Viceroy = 4,
};

// Why a family may not declare a war; CanDeclare allows it.
UENUM(BlueprintType)
enum class ECanDeclareWar : uint8
{
    CanDeclare = 0,
    NoTarget = 1,
    NoData = 2,
    HasAlliance = 3,
    TraditionBlocksDeclaration = 4,
    WarCooldown = 5,
    TraditionRequired = 6,
    FeudalLevelTooLow = 7,
    NoRightToVassalize = 8,
    AlreadyVassal = 9,
    NotCivilWarTimeYet = 10,
    CanOnlyBeDeclaredOnViceroy = 11,
    RelationTooHigh = 12,
    NoClaimToTitle = 13,
    TargetMustBeCount = 14,
    TargetMustBeDuke = 15,
    IncorrectFeudalStatus = 16,
    TargetMustRefuseToPayTaxes = 17,
    MustBePayingTaxes = 18,
};

UENUM(BlueprintType)
enum class ECrownAuthority : uint8
{
    NoCrownAuthority = 0,
    AutonomousVassal = 1,
    LimitedAuthority = 2,
    HighAuthority = 3,
    AbsoluteAuthority = 4,
};

UENUM(BlueprintType)
enum class EAttitudeTowardsEmperor : uint8
{
    Undecided = 0,
    KnownAgainstEmperor = 1,
    UnknownAgainstEmperor = 2,
    KnownWithEmperor = 3,
    UnknownWithEmperor = 4,
};

// A family this one may not attack again before the end date.
USTRUCT(BlueprintType)
struct FWarCooldown
{
    GENERATED_BODY()

    UPROPERTY(BlueprintReadWrite, SaveGame)
    TWeakObjectPtr<UFamilyBase> Family;
    UPROPERTY(BlueprintReadWrite, SaveGame)
    FTessaronDate EndDate;
};

// Won wars of one war type against one feudal level.
USTRUCT(BlueprintType)
struct FWonWars
{
    GENERATED_BODY()

    UPROPERTY(BlueprintReadWrite, SaveGame)
    FDataTableRowHandle Type;
    UPROPERTY(BlueprintReadWrite, SaveGame)
    EFeudalLevel FeudalLevel = EFeudalLevel::NoFeudalLevel;
    UPROPERTY(BlueprintReadWrite, SaveGame)
    int32 Count = 0;
};

// A marriage being arranged; it fails after its day limit.
USTRUCT(BlueprintType)
struct FArrangeableMarriage
{
    GENERATED_BODY()

    UPROPERTY(BlueprintReadWrite, SaveGame)
    TWeakObjectPtr<UCharacterBase> Character1;
    UPROPERTY(BlueprintReadWrite, SaveGame)
    TWeakObjectPtr<UCharacterBase> Character2;
    UPROPERTY(BlueprintReadWrite, SaveGame)
    int32 DayLimit = 0;
    UPROPERTY(BlueprintReadWrite, SaveGame)
    TArray<FResourceValue> Cost;
};

// The family's price of one resource; not saved.
USTRUCT(BlueprintType)
struct FResourcePrice
{
    GENERATED_BODY()

    UPROPERTY(BlueprintReadWrite)
    UResourceData* Resource = nullptr;
    UPROPERTY(BlueprintReadWrite)
    float Value = 0.f;
};

// A delegation kind that may not be sent to the family again before the end date.
USTRUCT(BlueprintType)
struct FDelegationTimer
{
    GENERATED_BODY()

    UPROPERTY(BlueprintReadWrite, SaveGame)
    TWeakObjectPtr<UFamilyBase> Family;
    UPROPERTY(BlueprintReadWrite, SaveGame)
    UDelegationData* DelegationType = nullptr;
    UPROPERTY(BlueprintReadWrite, SaveGame)
    FTessaronDate EndDate;
};

// The intrigue level towards another family, known by its data.
USTRUCT(BlueprintType)
struct FIntrigueData
{
    GENERATED_BODY()

    UPROPERTY(BlueprintReadWrite, SaveGame)
    TSoftObjectPtr<UFamilyData> Family;
    UPROPERTY(BlueprintReadWrite, SaveGame)
    int32 IntrigueLevel = 0;
};

// The conditions met of one objective event.
USTRUCT(BlueprintType)
struct FSavedObjectiveCondition
{
    GENERATED_BODY()

    UPROPERTY(BlueprintReadWrite, SaveGame)
    UTessaron_Event* Event = nullptr;
    UPROPERTY(BlueprintReadWrite, SaveGame)
    TArray<FName> Conditions;
};

// Reparations the payer sends the target until the end date.
USTRUCT(BlueprintType)
struct FReparations
{
    GENERATED_BODY()

    UPROPERTY(BlueprintReadWrite, SaveGame)
    TWeakObjectPtr<UFamilyBase> PayerFamily;
    UPROPERTY(BlueprintReadWrite, SaveGame)
    TWeakObjectPtr<UFamilyBase> TargetFamily;
    UPROPERTY(BlueprintReadWrite, SaveGame)
    FText Title;
    UPROPERTY(BlueprintReadWrite, SaveGame)
    TWeakObjectPtr<UCaravanBase> CurrentCaravan;
    UPROPERTY(BlueprintReadWrite, SaveGame)
    TArray<FResourceValue> Resources;
    UPROPERTY(BlueprintReadWrite, SaveGame)
    TArray<FResourceValue> SavedResources;
    UPROPERTY(BlueprintReadWrite, SaveGame)
    FTessaronDate EndDate;
    UPROPERTY(BlueprintReadWrite, SaveGame)
    int32 NextSendReparations = 0;
};

// A claim to another family's title, until the end date.
USTRUCT(BlueprintType)
struct FClaimTitle
{
    GENERATED_BODY()

    UPROPERTY(BlueprintReadWrite, SaveGame)
    TWeakObjectPtr<UFamilyBase> Family;
    UPROPERTY(BlueprintReadWrite, SaveGame)
    FTessaronDate EndDate;
};

// A delegation the family is forced to send.
USTRUCT(BlueprintType)
struct FForcedDelegation
{
    GENERATED_BODY()

    UPROPERTY(BlueprintReadWrite, SaveGame)
    TWeakObjectPtr<UFamilyBase> Family;
    UPROPERTY(BlueprintReadWrite, SaveGame)
    UDelegationData* DelegationType = nullptr;
    UPROPERTY(BlueprintReadWrite, SaveGame)
    FTessaronDate StartDate;
    UPROPERTY(BlueprintReadWrite, SaveGame)
    int32 Duration = 0;
    UPROPERTY(BlueprintReadWrite, SaveGame)
    TWeakObjectPtr<UDelegationBase> RelevantDelegation;
};
