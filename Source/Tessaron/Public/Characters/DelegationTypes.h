#pragma once

#include "CoreMinimal.h"
#include "DelegationTypes.generated.h"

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
