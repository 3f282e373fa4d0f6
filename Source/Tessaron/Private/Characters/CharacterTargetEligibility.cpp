// Whether a character is a valid target, third person or custodian of a delegation.
#include "Characters/CharacterBase.h"
#include "Characters/DelegationBase.h"
#include "Characters/DelegationData.h"
#include "EligibilityChecks.h"
#include "Families/FamilyBase.h"
#include "Families/FamilyData.h"
#include "Families/TraditionData.h"
#include "Locations/LocationBase.h"
#include "Misc/FatalError.h"
#include "Strategy/Tessaron_GameState.h"

using namespace TessaronEligibility;

namespace
{
// The mediation kinds whose third-person test is running; a kind that leads back to one of them is
// refused instead of being tested again for ever.
TArray<const UDelegationData*> GMediationKindsUnderTest;

// Lists a kind for as long as its third-person test runs and removes it on every return path.
// Removal takes the last entry, so scopes must end in the reverse order of their creation, as
// locals do. Copying is disabled because a copy would remove a second entry. The list is shared by
// all characters without a lock, so these tests belong on one thread.
class FMediationScope
{
public:
    explicit FMediationScope(const UDelegationData* Kind) { GMediationKindsUnderTest.Add(Kind); }
    ~FMediationScope() { GMediationKindsUnderTest.Pop(); }
    FMediationScope(const FMediationScope&) = delete;
    FMediationScope& operator=(const FMediationScope&) = delete;
};

// Compares by identity after loading each entry, which may block the first time. Unset entries are
// skipped before loading and so never match.
bool IsOneOf(const UDelegationData* Data, const TArray<TSoftObjectPtr<UDelegationData>>& List)
{
    return List.ContainsByPredicate([Data](const TSoftObjectPtr<UDelegationData>& Entry)
                                    { return !Entry.IsNull() && UDelegationData::LoadDelegationData(Entry) == Data; });
}

// A target without a delegation is free. Otherwise the disallowed list always refuses, and
// IgnoreOtherBusy must be set for anything to pass. An empty allowed list then accepts the rest:
// with A allowed and B disallowed, a target on C is refused, but it passes once the allowed list
// is empty.
ECanSendToDelegation CheckOtherBusy(const UDelegationData* Data, const UCharacterBase* Other)
{
    const UDelegationBase* Leading = Other->Delegation.Get();
    if (!Leading)
    {
        return ECanSendToDelegation::CanSend;
    }
    const UDelegationData* LeadingData = Leading->DelegationData;
    if (IsOneOf(LeadingData, Data->OtherDisallowedDelegations) || !Data->IgnoreOtherBusy)
    {
        return ECanSendToDelegation::TargetInDelegation;
    }
    if (!Data->OtherAllowedDelegations.IsEmpty() && !IsOneOf(LeadingData, Data->OtherAllowedDelegations))
    {
        return ECanSendToDelegation::TargetInDelegation;
    }
    return ECanSendToDelegation::CanSend;
}

// Passes when the target's family is involved in at least one delegation of the required kind that
// the sender's family has no part in. If the sender takes part in all of them, the target is
// refused. Required data that cannot be loaded counts as an invalid delegation.
ECanSendToDelegation CheckInvolvedDelegation(const UDelegationData* Data, const UFamilyBase* SenderFamily, const UFamilyBase* OtherFamily)
{
    UDelegationData* Required = UDelegationData::LoadDelegationData(Data->TargetMustBeInvolvedInDelegation);
    if (!IsLive(Required))
    {
        return ECanSendToDelegation::InvalidDelegation;
    }
    TArray<UDelegationBase*> Involved;
    OtherFamily->GetInvolvedDelegations(Required, Involved);
    const bool AnyWithoutSender = Involved.ContainsByPredicate(
        [SenderFamily](const UDelegationBase* Each) { return Each && !Each->IsFamilyInvolved(const_cast<UFamilyBase*>(SenderFamily)); });
    return AnyWithoutSender ? ECanSendToDelegation::CanSend : ECanSendToDelegation::TargetMustBeInvolvedInDelegation;
}

// Without a game state the answer is false, which the caller treats as a refusal.
bool PlayerHasStarted(const UObject* Context, const UDelegationData* Data)
{
    const ATessaron_GameState* State = GameState(Context);
    return State && State->PlayerDelegationsInfo.ContainsByPredicate([Data](const FDelegationsInfo& Info)
                                                                       { return Info.Delegation == Data && Info.Started; });
}
} // namespace

// Tests the sender first and the target second, and passes on the first refusal unchanged so that
// callers can tell why. The target must be a different character with a live family.
ECanSendToDelegation UCharacterBase::GetCanSendToDelegationWithOther(UDelegationData* InDelegation, UCharacterBase* InOther, bool CheckOtherAtHome)
{
    if (!IsLive(this))
    {
        LowLevelFatalError("Null character called with GetCanSendToDelegationWithOther!");
    }
    if (!IsLive(InOther) || InOther == this)
    {
        return ECanSendToDelegation::NoOther;
    }
    UFamilyBase* OtherFamily = InOther->GetFamily();
    if (!IsLive(OtherFamily))
    {
        return ECanSendToDelegation::NoOther;
    }
    // The sender is tested against the home of the target's family, not against the place where
    // the target is now.
    const ECanSendToDelegation SenderResult = GetCanSendToDelegation(InDelegation, OtherFamily->GetHome(), false);
    if (SenderResult != ECanSendToDelegation::CanSend)
    {
        return SenderResult;
    }
    return GetIsValidOther(InDelegation, InOther, CheckOtherAtHome);
}

// The unnamed last parameter has no effect on the answer.
bool UCharacterBase::CanSendToDelegationWithOther(UDelegationData* InDelegation, UCharacterBase* InOther, bool CheckOtherAtHome, bool)
{
    return GetCanSendToDelegationWithOther(InDelegation, InOther, CheckOtherAtHome) == ECanSendToDelegation::CanSend;
}

// The third person is looked at only once the target has passed, so a refusal of the target takes
// precedence.
ECanSendToDelegation UCharacterBase::GetCanSendToDelegationWithThird(UDelegationData* InDelegation, UCharacterBase* InOther, UCharacterBase* InThird,
                                                                     bool CheckOtherAtHome)
{
    const ECanSendToDelegation OtherResult = GetCanSendToDelegationWithOther(InDelegation, InOther, CheckOtherAtHome);
    return OtherResult != ECanSendToDelegation::CanSend ? OtherResult : GetIsValidThirdPerson(InDelegation, InOther, InThird);
}

bool UCharacterBase::CanSendToDelegationWithThird(UDelegationData* InDelegation, UCharacterBase* InOther, UCharacterBase* InThird,
                                                  bool CheckOtherAtHome, bool)
{
    return GetCanSendToDelegationWithThird(InDelegation, InOther, InThird, CheckOtherAtHome) == ECanSendToDelegation::CanSend;
}

// Walks through the rules on the target and returns at the first one that fails, so the order
// decides which reason is reported when several apply. InDelegation may be null in the first part,
// where each use is guarded; after the liveness test further down it is used freely. The sender's
// own suitability is mostly left to GetCanSendToDelegationWithOther.
ECanSendToDelegation UCharacterBase::GetIsValidOther(UDelegationData* InDelegation, UCharacterBase* InOther, bool CheckOtherAtHome)
{
    if (!IsLive(InOther))
    {
        return ECanSendToDelegation::NoOther;
    }
    UFamilyBase* OtherFamily = InOther->GetFamily();
    UFamilyBase* Family = GetFamily();
    if (!IsLive(OtherFamily) || !IsLive(OtherFamily->FamilyData))
    {
        return ECanSendToDelegation::NoOther;
    }
    // Families other than the emperor's must be of the Normal type.
    if (!OtherFamily->IsEmperor() && OtherFamily->FamilyData->FamilyType != EFamilyType::Normal)
    {
        return ECanSendToDelegation::NoOther;
    }
    if (!IsLive(Family))
    {
        return ECanSendToDelegation::NoOther;
    }
    // Only the delegation data can lift the ban on families at war, so without data the ban holds.
    if (!(InDelegation && InDelegation->AllowWithFiefdomsInWarWith) && Family->IsInAWarWith(OtherFamily))
    {
        return ECanSendToDelegation::CantBeAtWar;
    }
    if (CheckOtherAtHome)
    {
        // ShowAllEnemiesInFiefdom relaxes the rule: only a travelling target then counts as away,
        // while normally anyone not at home does.
        const bool Away = InDelegation && InDelegation->ShowAllEnemiesInFiefdom ? InOther->IsTravelling() : !InOther->IsAtHome();
        if (Away)
        {
            return ECanSendToDelegation::OtherIsNotHome;
        }
    }
    // From here on the data must exist; every rule below reads it directly.
    if (!IsLive(InDelegation))
    {
        return ECanSendToDelegation::InvalidDelegation;
    }
    // There must be something to join: the target needs a live delegation whose data brings in the
    // feudal line.
    if (InDelegation->IsJoinFeudalAssembly)
    {
        const UDelegationBase* Leading = InOther->Delegation.Get();
        if (!IsLive(Leading) || !Leading->DelegationData || !Leading->DelegationData->AddFeudalLineAsInvolvedFamilies)
        {
            return ECanSendToDelegation::NoOther;
        }
    }
    if (InDelegation->RequireTargetHasBurnedLocation && !OtherFamily->GetHasBurnedLocation())
    {
        return ECanSendToDelegation::TargetMustHaveBurnedLocation;
    }
    // IsNull only asks whether a kind was set; loading is left to the helper and happens only when
    // the rule applies.
    if (!InDelegation->TargetMustBeInvolvedInDelegation.IsNull())
    {
        const ECanSendToDelegation Involved = CheckInvolvedDelegation(InDelegation, Family, OtherFamily);
        if (Involved != ECanSendToDelegation::CanSend)
        {
            return Involved;
        }
    }
    if (!Family->IsDelegationTimerFinished(InDelegation, OtherFamily))
    {
        return ECanSendToDelegation::TimerNotFinished;
    }
    // Applies only to targets that are player characters; other targets skip the started test.
    if (InOther->IsPlayerCharacter() && InDelegation->RequirePlayerHasSentMatchingDelegation && !PlayerHasStarted(this, InDelegation))
    {
        return ECanSendToDelegation::InvalidDelegation;
    }
    if (InDelegation->OtherHasDefeatedBandints && !OtherFamily->HasDefeatedBandints())
    {
        return ECanSendToDelegation::TargetHasNotDefeatedBandits;
    }
    if (OtherFamily->HasAnyTradition(InDelegation->OtherDisallowedTraditions))
    {
        return ECanSendToDelegation::TargetMustNotHaveTradition;
    }
    const ECanSendToDelegation Busy = CheckOtherBusy(InDelegation, InOther);
    if (Busy != ECanSendToDelegation::CanSend)
    {
        return Busy;
    }
    // Refuses only when both tests fail, so the target's ability to marry matters only if the
    // sender's check does not pass. Coming from GetCanSendToDelegationWithOther, that same check
    // has just passed; the test matters for callers that come here directly.
    if (GetCanSendToDelegation(InDelegation, OtherFamily->GetHome(), false) != ECanSendToDelegation::CanSend &&
        !InOther->CanMarryForDelegation(InDelegation))
    {
        return ECanSendToDelegation::CharacterCantGetMarried;
    }
    // Asked of the target, with the limits meant for the other side.
    ECanSendToDelegation Result = InOther->CheckAgeAndMarriageStatus(InDelegation->OtherMarriageStatus, InDelegation->OtherAllowedAges);
    if (Result != ECanSendToDelegation::CanSend)
    {
        return Result;
    }
    Result = CheckGender(InOther, this, InDelegation->OtherGenderRequirement);
    if (Result != ECanSendToDelegation::CanSend)
    {
        return Result;
    }
    // A live assigned character means the target already has a custodian tie, and a second one is
    // refused.
    if (InDelegation->OtherWillBeCustodian && IsLive(InOther->AssignedCharacter.Get()))
    {
        return ECanSendToDelegation::OtherHasCustodianAlready;
    }
    // The three codes name the refusal for each kind of requirement. The third-person test uses
    // the same helper with its own codes, so the two roles are reported differently.
    Result = CheckHeadRequirement(InOther, InDelegation->OtherHeadOfTheFamilyRequirement, ECanSendToDelegation::OtherHeadOfFamilyOnly,
                                  ECanSendToDelegation::OtherHeadOfFamilyNotAllowed, ECanSendToDelegation::OtherHeadOfFamilyOrRegentOnly);
    if (Result != ECanSendToDelegation::CanSend)
    {
        return Result;
    }
    Result = CheckBlood(this, InOther, InDelegation->OtherBloodRequirement);
    if (Result != ECanSendToDelegation::CanSend)
    {
        return Result;
    }
    Result = Family->GetFeudalStatusRefusal(InDelegation->AllowedFeudalStatus, OtherFamily);
    if (Result != ECanSendToDelegation::CanSend)
    {
        return Result;
    }
    Result = CheckViceroy(OtherFamily, InDelegation->ViceroyRequirement);
    if (Result != ECanSendToDelegation::CanSend)
    {
        return Result;
    }
    Result = CheckTaxPaying(OtherFamily, InDelegation->FamilyTaxPayingStatusRequirement);
    if (Result != ECanSendToDelegation::CanSend)
    {
        return Result;
    }
    if (!InDelegation->AllowSameTypeDelegationGoing && Family->HasDelegationsOfTypeGoingForFamily(InDelegation, OtherFamily))
    {
        return ECanSendToDelegation::DisallowMatchingDelegationToOther;
    }
    // The flag adds the sender's view of the target, using the same list of relations. The
    // target's view of the sender, just below, is tested whether the flag is set or not.
    if (InDelegation->CheckCanSendInBothWays)
    {
        Result = CheckRequiredRelations(InDelegation, Family, InOther, InDelegation->OtherRequiredRelations, false);
        if (Result != ECanSendToDelegation::CanSend)
        {
            return Result;
        }
    }
    Result = InOther->CheckRequiredRelations(InDelegation, Family, this, InDelegation->OtherRequiredRelations, false);
    if (Result != ECanSendToDelegation::CanSend)
    {
        return Result;
    }
    Result = CheckHouseRelation(this, InDelegation, InOther);
    if (Result != ECanSendToDelegation::CanSend)
    {
        return Result;
    }
    // The election phase is tested first. After that the sender's family must be contesting a rank
    // and the target's family must be able to give it points.
    if (InDelegation->RankElectionRequirement)
    {
        if (IsRankElectionBlocked(this, Family))
        {
            return ECanSendToDelegation::NotInElectionPhase;
        }
        if (!Family->ContestingRank.IsValid() || !OtherFamily->CanGiveRankPoints(Family))
        {
            return ECanSendToDelegation::CantGiveRankPoints;
        }
    }
    if (!InDelegation->AllowViceroyHeadOfFamily && Family->FeudalLevel == EFeudalLevel::Viceroy && IsHeadOfTheFamily())
    {
        return ECanSendToDelegation::OtherViceroyNotAllowed;
    }
    // The last rule, so its result, pass or refusal, is the final answer.
    return CheckWars(Family, OtherFamily, InDelegation->WarsRequirement);
}

bool UCharacterBase::IsValidOther(UDelegationData* InDelegation, UCharacterBase* InOther, bool CheckOtherAtHome)
{
    return GetIsValidOther(InDelegation, InOther, CheckOtherAtHome) == ECanSendToDelegation::CanSend;
}

// Tests the third person against both the target and the sender, then, if the data names mediation
// kinds, checks that those could be sent as well. Those checks call this method again with the
// roles changed, and the list of kinds under test keeps that from going on for ever.
ECanSendToDelegation UCharacterBase::GetIsValidThirdPerson(UDelegationData* InDelegation, UCharacterBase* InOther, UCharacterBase* InThird)
{
    if (!IsLive(InOther) || !IsLive(InThird))
    {
        return ECanSendToDelegation::NoOther;
    }
    // Not optional here, unlike the home test for the target: the third person must be at home and
    // not in an army caravan.
    if (!InThird->IsAtHome() || InThird->IsInAnArmyCaravan())
    {
        return ECanSendToDelegation::OtherIsNotHome;
    }
    // Two characters without a family compare as equal and are refused here as well.
    if (InOther->GetFamily() == InThird->GetFamily())
    {
        return ECanSendToDelegation::NoOther;
    }
    if (!IsLive(InDelegation))
    {
        return ECanSendToDelegation::InvalidDelegation;
    }
    // If kind A mediates through B and B through A, testing A lists A, then B, and then meets A
    // again. That innermost call returns NoOther, which makes B fail and then A. Only the kind is
    // compared, not the characters.
    if (GMediationKindsUnderTest.Contains(InDelegation))
    {
        return ECanSendToDelegation::NoOther;
    }
    // Must follow the test above, or each kind would find itself in the list and be refused.
    FMediationScope UnderTest(InDelegation);
    ECanSendToDelegation Result = InThird->CheckAgeAndMarriageStatus(InDelegation->ThirdMarriageStatus, InDelegation->ThirdAllowedAges);
    if (Result != ECanSendToDelegation::CanSend)
    {
        return Result;
    }
    Result = CheckHeadRequirement(InThird, InDelegation->ThirdHeadOfTheFamilyRequirement, ECanSendToDelegation::HeadOfTheFamilyOnly,
                                  ECanSendToDelegation::HeadOfTheFamilyNotAllowed, ECanSendToDelegation::HeadOfTheFamilyOrRegentOnly);
    if (Result != ECanSendToDelegation::CanSend)
    {
        return Result;
    }
    Result = CheckGender(InOther, InThird, InDelegation->ThirdGenderRequirement);
    if (Result != ECanSendToDelegation::CanSend)
    {
        return Result;
    }
    // Both relation checks are asked from the third person's side, first towards the target and
    // then towards the sender, each with its own list.
    Result = InThird->CheckRequiredRelations(InDelegation, nullptr, InOther, InDelegation->OtherRelationsToThird, true);
    if (Result != ECanSendToDelegation::CanSend)
    {
        return Result;
    }
    Result = InThird->CheckRequiredRelations(InDelegation, nullptr, this, InDelegation->FirstRelationsToThird, true);
    if (Result != ECanSendToDelegation::CanSend)
    {
        return Result;
    }
    // The sender stays the same, but target and third person change places. The nested call
    // therefore demands that the original target be at home, even if the caller did not ask for
    // that.
    if (UDelegationData* Mediate = UDelegationData::LoadDelegationData(InDelegation->CheckCanSendMediate))
    {
        if (GetIsValidThirdPerson(Mediate, InThird, InOther) != ECanSendToDelegation::CanSend ||
            GetIsValidOther(Mediate, InThird, false) != ECanSendToDelegation::CanSend)
        {
            return ECanSendToDelegation::NoOther;
        }
    }
    // Here the target becomes the sender, the third person becomes the target, and the regent of
    // this character's family becomes the third person. Without a live regent the nested call
    // returns NoOther, so the whole test fails.
    if (UDelegationData* Demand = UDelegationData::LoadDelegationData(InDelegation->CheckCanSendDemandMediate))
    {
        const UFamilyBase* Family = GetFamily();
        UCharacterBase* Regent = Family ? Family->Regent.Get() : nullptr;
        if (InOther->GetIsValidThirdPerson(Demand, InThird, Regent) != ECanSendToDelegation::CanSend ||
            InOther->GetIsValidOther(Demand, InThird, false) != ECanSendToDelegation::CanSend)
        {
            return ECanSendToDelegation::NoOther;
        }
    }
    return ECanSendToDelegation::CanSend;
}

bool UCharacterBase::IsValidThird(UDelegationData* InDelegation, UCharacterBase* InOther, UCharacterBase* InThird)
{
    return GetIsValidThirdPerson(InDelegation, InOther, InThird) == ECanSendToDelegation::CanSend;
}

// Applies many of the rules of GetIsValidOther to a possible custodian, but without the general
// war ban, the home test, the timer or the traditions. The rules are written out separately, so a
// change to a shared rule has to be made in both methods. Each step runs only while Result is
// still CanSend, so the first refusal is kept to the end.
ECanSendToDelegation UCharacterBase::GetCanCustodianBeAssigned(UDelegationData* InDelegation, UCharacterBase* InOther)
{
    if (!IsLive(InOther) || InOther == this)
    {
        return ECanSendToDelegation::NoOther;
    }
    const UDelegationBase* Current = Delegation.Get();
    // The other character of the current delegation cannot also be chosen as custodian.
    if (IsLive(Current) && Current->OtherCharacter.Get() == InOther)
    {
        return ECanSendToDelegation::NoOther;
    }
    // Any valid delegation refuses the candidate; IgnoreOtherBusy and the allowed list, which
    // GetIsValidOther respects, play no part here.
    if (InOther->Delegation.IsValid())
    {
        return ECanSendToDelegation::InDelegation;
    }
    UFamilyBase* Family = GetFamily();
    UFamilyBase* OtherFamily = InOther->GetFamily();
    // All three are needed from here on, so a missing family is reported as an invalid delegation
    // rather than as NoOther.
    if (!IsLive(InDelegation) || !IsLive(Family) || !IsLive(OtherFamily))
    {
        return ECanSendToDelegation::InvalidDelegation;
    }
    ECanSendToDelegation Result = InOther->CheckAgeAndMarriageStatus(InDelegation->OtherMarriageStatus, InDelegation->OtherAllowedAges);
    if (Result == ECanSendToDelegation::CanSend)
    {
        Result = CheckGender(InOther, this, InDelegation->OtherGenderRequirement);
    }
    if (Result == ECanSendToDelegation::CanSend && InDelegation->OtherWillBeCustodian && IsLive(InOther->AssignedCharacter.Get()))
    {
        Result = ECanSendToDelegation::OtherHasCustodianAlready;
    }
    if (Result == ECanSendToDelegation::CanSend)
    {
        Result = CheckHeadRequirement(InOther, InDelegation->OtherHeadOfTheFamilyRequirement, ECanSendToDelegation::OtherHeadOfFamilyOnly,
                                      ECanSendToDelegation::OtherHeadOfFamilyNotAllowed, ECanSendToDelegation::OtherHeadOfFamilyOrRegentOnly);
    }
    if (Result == ECanSendToDelegation::CanSend)
    {
        Result = CheckBlood(this, InOther, InDelegation->OtherBloodRequirement);
    }
    if (Result == ECanSendToDelegation::CanSend)
    {
        Result = Family->GetFeudalStatusRefusal(InDelegation->AllowedFeudalStatus, OtherFamily);
    }
    if (Result == ECanSendToDelegation::CanSend)
    {
        Result = CheckViceroy(OtherFamily, InDelegation->ViceroyRequirement);
    }
    if (Result == ECanSendToDelegation::CanSend)
    {
        Result = CheckTaxPaying(OtherFamily, InDelegation->FamilyTaxPayingStatusRequirement);
    }
    if (Result == ECanSendToDelegation::CanSend && !InDelegation->AllowSameTypeDelegationGoing &&
        Family->HasDelegationsOfTypeGoingForFamily(InDelegation, OtherFamily))
    {
        Result = ECanSendToDelegation::DisallowMatchingDelegationToOther;
    }
    if (Result == ECanSendToDelegation::CanSend && InDelegation->CheckCanSendInBothWays)
    {
        Result = CheckRequiredRelations(InDelegation, Family, InOther, InDelegation->OtherRequiredRelations, false);
    }
    if (Result == ECanSendToDelegation::CanSend)
    {
        Result = InOther->CheckRequiredRelations(InDelegation, Family, this, InDelegation->OtherRequiredRelations, false);
    }
    if (Result == ECanSendToDelegation::CanSend)
    {
        Result = CheckHouseRelation(this, InDelegation, InOther);
    }
    // The else keeps the order of reasons: a blocked election phase is reported before missing
    // rank points.
    if (Result == ECanSendToDelegation::CanSend && InDelegation->RankElectionRequirement)
    {
        if (IsRankElectionBlocked(this, Family))
        {
            Result = ECanSendToDelegation::NotInElectionPhase;
        }
        else if (!Family->ContestingRank.IsValid() || !OtherFamily->CanGiveRankPoints(Family))
        {
            Result = ECanSendToDelegation::CantGiveRankPoints;
        }
    }
    if (Result == ECanSendToDelegation::CanSend && !InDelegation->AllowViceroyHeadOfFamily && Family->FeudalLevel == EFeudalLevel::Viceroy &&
        IsHeadOfTheFamily())
    {
        Result = ECanSendToDelegation::OtherViceroyNotAllowed;
    }
    // The war requirement is evaluated only if nothing has refused before; otherwise the earlier
    // reason is returned.
    return Result == ECanSendToDelegation::CanSend ? CheckWars(Family, OtherFamily, InDelegation->WarsRequirement) : Result;
}

bool UCharacterBase::CanCustodianBeAssigned(UDelegationData* InDelegation, UCharacterBase* InOther)
{
    return GetCanCustodianBeAssigned(InDelegation, InOther) == ECanSendToDelegation::CanSend;
}
