#pragma once

#include "CoreMinimal.h"
#include "DelegationTypes.generated.h"

class UCharacterBase;
class URelationData;

// The family of delegation kinds.
UENUM(BlueprintType)
enum class EDelegationType : uint8
{
    Diplomatic = 0,
    Intrigue = 1,
    Trade = 2,
    Journey = 3,
};

// How a delegation ended; Undetermined while it runs.
UENUM(BlueprintType)
enum class EDelegationStatus : uint8
{
    Undetermined = 0,
    Failed = 1,
    Success = 2,
};

// Why a character may not be sent on a delegation; CanSend allows it.
UENUM(BlueprintType)
enum class ECanSendToDelegation : uint8
{
    CanSend = 0,
    NoOther = 1,
    InDelegation = 2,
    NoToddlers = 3,
    AdultsOnly = 4,
    YouthOnly = 5,
    ChildrenOnly = 6,
    UnmarriedOnly = 7,
    MarriedOnly = 8,
    NotBetrothedOnly = 9,
    BetrothedOnly = 10,
    InAnArmyNow = 11,
    InvalidDelegation = 12,
    LocationVisitedRecently = 13,
    HeadOfTheFamilyOnly = 14,
    HeadOfTheFamilyNotAllowed = 15,
    HeadOfTheFamilyOrRegentOnly = 16,
    ViceroyNotAllowed = 17,
    OppositeGenderOnly = 18,
    SameGenderOnly = 19,
    OtherHasCustodianAlready = 20,
    OtherHeadOfFamilyOnly = 21,
    OtherHeadOfFamilyNotAllowed = 22,
    OtherHeadOfFamilyOrRegentOnly = 23,
    BloodRelatedOnly = 24,
    NotBloodRelatedOnly = 25,
    DisallowedFeudalLevel = 26,
    OtherViceroyOnly = 27,
    OtherNotViceroyOnly = 28,
    OtherRefusingToPayTaxesOnly = 29,
    OtherPayingTaxesOnly = 30,
    DisallowMatchingDelegationToOther = 31,
    DisallowedRelations = 32,
    FamilyRelationNotBigEnough = 33,
    FamilyRelationTooHigh = 34,
    NotInElectionPhase = 35,
    CantGiveRankPoints = 36,
    OtherViceroyNotAllowed = 37,
    OtherIsNotOverlord = 38,
    OtherIsNotVassal = 39,
    AtMinTaxLevelAlready = 40,
    AtMaxTaxLevelAlready = 41,
    TargetMustBeCourted = 42,
    TargetCantBeCourted = 43,
    TargetInDelegation = 44,
    TradeMeterTooLow = 45,
    NoBuyResources = 46,
    NoSellResources = 47,
    NoCharacter = 48,
    EventsMustBeResolved = 49,
    CantBeAtWar = 50,
    MustBeAtWar = 51,
    IsAlreadyPartakingInWar = 52,
    OtherIsNotHome = 53,
    NotPreparingWedding = 54,
    TemporaryDisabled = 55,
    NoAlliance = 56,
    TraditionPreventsBecomingAlly = 57,
    PreventedByTradition = 58,
    TimerNotFinished = 59,
    CharacterCantGetMarried = 60,
    OnlyOnePerFamily = 61,
    TraditionRequired = 62,
    BuildingCantBeBuilt = 63,
    NoResourcesToBuild = 64,
    TargetHasTooMuchResource = 65,
    TargetMustBeAtWar = 66,
    TargetHasTooMuchResourceAndNotInWar = 67,
    NoEnoughResource = 68,
    TargetMustHaveBurnedLocation = 69,
    TargetMustBeInvolvedInDelegation = 70,
    TargetMustNotHaveTradition = 71,
    TargetHasNotDefeatedBandits = 72,
    SkillNotHighEnough = 73,
    FeudalAssemblyInProcess = 74,
    NoValidThird = 75,
    NotPrimaryParticipantInWar = 76,
};

// The age group a person must be in to take a role in a delegation; toddlers never qualify.
UENUM(BlueprintType)
enum class EAllowedAges : uint8
{
    AdultsOnly = 0,
    ChildrenOnly = 1,
    YouthOnly = 2,
    EveryoneExceptToddlers = 3,
};

UENUM(BlueprintType)
enum class EMarriageStatus : uint8
{
    Everyone = 0,
    UnmarriedOnly = 1,
    MarriedOnly = 2,
    NotBetrothedOnly = 3,
    BetrothedOnly = 4,
    UnmarriedAndNotBetrothedOnly = 5,
    UnmarriedAndCourtedOnly = 6,
};

UENUM(BlueprintType)
enum class EHeadOfTheFamily : uint8
{
    Anyone = 0,
    HeadOfTheFamilyOnly = 1,
    AnyoneButHeadOfTheFamily = 2,
    HeadOfTheFamilyOrRegentOnly = 3,
};

UENUM(BlueprintType)
enum class ERequiredBloodRelation : uint8
{
    AnyBloodRelation = 0,
    BloodRelatedOnly = 1,
    OnlyNonBloodRelated = 2,
};

UENUM(BlueprintType)
enum class EViceroyRequirement : uint8
{
    Anyone = 0,
    NotViceroy = 1,
    OnlyViceroy = 2,
};

// The war situation of the sender's family a delegation kind needs.
UENUM(BlueprintType)
enum class EHasWarsRequirement : uint8
{
    AnyWarRequirement = 0,
    IsNotInWar = 1,
    IsInWar = 2,
    IsPrimaryParticipantInAWar = 3,
    IsInWarWithNoTargetAllySupport = 4,
    CanAskDemandWarSupport = 5,
};

// The sign of the other's relation to the third person; carried for the screens.
UENUM(BlueprintType)
enum class ESimpleRelation : uint8
{
    NoRelationRequirmenent = 0,
    Positive = 1,
    Negative = 2,
};

UENUM(BlueprintType)
enum class ERequirementType : uint8
{
    Equal = 0,
    NotEqual = 1,
    Bigger = 2,
    BiggerOrEqual = 3,
    Smaller = 4,
    SmallerOrEqual = 5,
};

// One relation a delegation needs between two persons; no Relation means the total.
USTRUCT(BlueprintType)
struct FRequiredRelation
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    URelationData* Relation = nullptr;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    ERequirementType RequirementType = ERequirementType::BiggerOrEqual;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 RequiredValue = 0;
    // CanSend here stands for DisallowedRelations.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    ECanSendToDelegation ErrorType = ECanSendToDelegation::DisallowedRelations;
};

// A relation a delegation needs between the two heads of family.
USTRUCT(BlueprintType)
struct FHouseRelation
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool bEnabled = false;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 Value = 0;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    ERequirementType RequirementType = ERequirementType::BiggerOrEqual;
};

// One refusal gathered for the player: the reason, its text and the sender and target pairs it
// applies to (entry i of both lists is one pair; the target may be none).
USTRUCT(BlueprintType)
struct FDelegationCantSend
{
    GENERATED_BODY()

    UPROPERTY(BlueprintReadOnly)
    ECanSendToDelegation ReasonType = ECanSendToDelegation::CanSend;
    UPROPERTY(BlueprintReadOnly)
    FText Reason;
    UPROPERTY(BlueprintReadOnly)
    TArray<UCharacterBase*> Characters;
    UPROPERTY(BlueprintReadOnly)
    TArray<UCharacterBase*> Targets;
};

// Set while a running delegation re-tests its own leader, so that leading it does not refuse him.
extern bool GIsRecheckingDelegation;

// Sets the re-checking flag for a scope and puts the earlier value back on every way out.
class FRecheckingDelegationScope
{
public:
    FRecheckingDelegationScope() : Previous(GIsRecheckingDelegation) { GIsRecheckingDelegation = true; }
    ~FRecheckingDelegationScope() { GIsRecheckingDelegation = Previous; }
    FRecheckingDelegationScope(const FRecheckingDelegationScope&) = delete;
    FRecheckingDelegationScope& operator=(const FRecheckingDelegationScope&) = delete;

private:
    bool Previous;
};
