#pragma once

#include "AutoText.h"
#include "CoreMinimal.h"
#include "DataTable.h"
#include "DataAsset.h"
#include "Families/FamilyTypes.h"
#include "DiplomacyTypes.generated.h"

// Where a family stands towards another in the feudal order.
UENUM(BlueprintType)
enum class EFeudalRelation : uint8
{
    FeudalCurrent = 0,
    FeudalBelowOther = 1,
    FeudalAboveOther = 2,
    NotInOtherFeudalLine = 3,
};

// The feudal condition a delegation or a war declaration puts on its target.
UENUM(BlueprintType)
enum class EAllowedFeudalStatus : uint8
{
    AnyFeudalStatus = 0,
    AllowSendingToOverlordOnly = 1,
    AllowSendingToOverlordOnlyIfNotAtMinTaxLevel = 2,
    AllowSendingToVassalsOnly = 3,
    AllowSendingToVassalsOnlyThatIsNotInMaxTaxLevel = 4,
    AllowSendingToSameOrHigherFeudalLevel = 5,
};

// A row of the wedding-cost table: what a wedding costs a family of the level whose population
// centre has at least the required population.
USTRUCT(BlueprintType)
struct FWeddingCost : public FTableRowBase
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 RequiredPopulation = 0;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    EFeudalLevel RequiredFeudalLevel = EFeudalLevel::NoFeudalLevel;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<FResourceValue> Cost;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FAutoText WeddingName;
};

UCLASS(BlueprintType)
class UWeddingCosts : public UDataAsset
{
    GENERATED_BODY()
};

// What the families' diplomacy did in this run, for the headless summary; not saved.
struct FDiplomacyCounters
{
    int32 AlliancesMade = 0;
    int32 AlliancesEnded = 0;
    int32 DebtsGiven = 0;
    int32 DebtsCancelled = 0;
    int32 DebtsRepaid = 0;
    int32 ReparationsAdded = 0;
    int32 ReparationSharesTaken = 0;
    int32 ReparationCaravansSent = 0;
    int32 ReparationsCompleted = 0;
    int32 ReparationsDropped = 0;
    int32 MarriagesArranged = 0;
    int32 MarriagesFailed = 0;
    int32 MarriagesHeld = 0;
    int32 ForcedDelegations = 0;
    int32 ForcedDelegationsReleased = 0;
    int32 TaxExemptions = 0;
    int32 TaxRefusals = 0;
    int32 ClaimsMade = 0;
    int32 ClaimsExpired = 0;
};

// What the wars did in this run, for the headless summary; not saved.
struct FWarCounters
{
    int32 Declared = 0;
    int32 Ended = 0;
    int32 Team1Won = 0;
    int32 Team2Won = 0;
    int32 AlliesJoined = 0;
    int32 AlliesSettled = 0;
    int32 AlliesLeft = 0;
    int32 PeaceSued = 0;
    int32 Conquests = 0;
};
