// Whether a character may lead a delegation: the sender test and the checks the other tests share.
#include "Characters/CharacterBase.h"
#include "Characters/DelegationBase.h"
#include "Characters/DelegationData.h"
#include "EligibilityChecks.h"
#include "Characters/SkillData.h"
#include "EENM_EventManager.h"
#include "Families/FamilyBase.h"
#include "Families/TraditionData.h"
#include "Misc/FatalError.h"
#include "Locations/LocationBase.h"
#include "Locations/ProfessionData.h"
#include "Map/CaravanBase.h"
#include "Strategy/StrategyPlayerController.h"
#include "Strategy/Tessaron_GameState.h"
#include "World.h"

// While true, GetCanSendToDelegation ignores the delegation a character already holds. It is
// global, so code that sets it must clear it again, or later checks stay relaxed too.
bool GIsRecheckingDelegation = false;

namespace TessaronEligibility
{
bool IsLive(const UObject* Object)
{
    // IsValid comes first because it is false for null, which keeps IsPendingKill from being
    // called on a null pointer.
    return IsValid(Object) && !Object->IsPendingKill();
}

ATessaron_GameState* GameState(const UObject* Context)
{
    // A unit is asked for its state directly; other objects go through their world. The result is
    // null without a context or world, or when the world runs another game state class, so callers
    // must check it.
    if (const UUnitBase* Unit = Cast<UUnitBase>(Context))
    {
        return Unit->GetTessaronGameState();
    }
    const UWorld* World = Context ? Context->GetWorld() : nullptr;
    return World ? Cast<ATessaron_GameState>(World->GetGameState()) : nullptr;
}

int32 Today(const UObject* Context)
{
    const ATessaron_GameState* State = GameState(Context);
    // Without a game state the day is 0, and a timer that ends on a positive day then counts as
    // still running.
    return State ? State->TotalDays.DateInDays : 0;
}

int32 TraditionReduction(const UFamilyBase* Family)
{
    // Reductions add up: traditions worth 10 and 5 lower a requirement by 15. A missing family or
    // an empty slot adds nothing.
    int32 Sum = 0;
    if (Family)
    {
        for (const UTraditionData* Tradition : Family->Traditions)
        {
            Sum += Tradition ? Tradition->DiplomacyRelationRequirementReduction : 0;
        }
    }
    return Sum;
}

bool Compare(ERequirementType Type, int32 Value, int32 Threshold)
{
    // Value stands on the left of the operator: 40 against a threshold of 50 passes Smaller and
    // fails BiggerOrEqual. A type outside the listed cases fails.
    switch (Type)
    {
    case ERequirementType::Equal:
        return Value == Threshold;
    case ERequirementType::NotEqual:
        return Value != Threshold;
    case ERequirementType::Bigger:
        return Value > Threshold;
    case ERequirementType::BiggerOrEqual:
        return Value >= Threshold;
    case ERequirementType::Smaller:
        return Value < Threshold;
    case ERequirementType::SmallerOrEqual:
        return Value <= Threshold;
    }
    return false;
}

// The caller passes in the refusal codes, so the same test can give a different reason depending
// on who is being checked. Person must not be null.
ECanSendToDelegation CheckHeadRequirement(const UCharacterBase* Person, EHeadOfTheFamily Requirement, ECanSendToDelegation NotHead,
                                          ECanSendToDelegation Head, ECanSendToDelegation NeitherHeadNorRegent)
{
    switch (Requirement)
    {
    case EHeadOfTheFamily::HeadOfTheFamilyOnly:
        return Person->IsHeadOfTheFamily() ? ECanSendToDelegation::CanSend : NotHead;
    case EHeadOfTheFamily::AnyoneButHeadOfTheFamily:
        return Person->IsHeadOfTheFamily() ? Head : ECanSendToDelegation::CanSend;
    case EHeadOfTheFamily::HeadOfTheFamilyOrRegentOnly:
        return Person->IsHeadOfTheFamily() || Person->IsRegent() ? ECanSendToDelegation::CanSend : NeitherHeadNorRegent;
    case EHeadOfTheFamily::Anyone:
        break;
    }
    return ECanSendToDelegation::CanSend;
}

ECanSendToDelegation CheckGender(const UCharacterBase* A, const UCharacterBase* B, ERequiredGender Requirement)
{
    // Only Feminine is told apart, so the remaining gender values count as one group and match
    // each other.
    const bool Match = (A->Gender == ETextGender::Feminine) == (B->Gender == ETextGender::Feminine);
    if (Requirement == ERequiredGender::OppositeGenderOnly && Match)
    {
        return ECanSendToDelegation::OppositeGenderOnly;
    }
    if (Requirement == ERequiredGender::SameGenderOnly && !Match)
    {
        return ECanSendToDelegation::SameGenderOnly;
    }
    return ECanSendToDelegation::CanSend;
}

UFamilyBase* ViceroyAbove(const UFamilyBase* Family)
{
    // The search starts at the overlord, not at the family itself. An overlord who is no viceroy
    // is asked for its own viceroy, and a family without a live overlord gets null.
    UFamilyBase* Overlord = Family ? Family->Overlord.Get() : nullptr;
    if (!IsLive(Overlord))
    {
        return nullptr;
    }
    return Overlord->FeudalLevel == EFeudalLevel::Viceroy ? Overlord : Overlord->GetViceroy();
}

bool IsRankElectionBlocked(const UObject* Context, const UFamilyBase* Family)
{
    const ATessaron_GameState* State = GameState(Context);
    // Outside the election phase, or without a state, the answer is always blocked. Within it,
    // only an arranging delegation already under way for the viceroy above blocks; a family with
    // no such viceroy is free to go.
    if (!State || State->RanksStateType != ERankStateType::Election)
    {
        return true;
    }
    const UFamilyBase* Viceroy = ViceroyAbove(Family);
    return Viceroy && Viceroy->HasDelegationsOfTypeGoingForFamily(State->ArrangeRankElectionDelegation, nullptr);
}

ECanSendToDelegation CheckHouseRelation(UCharacterBase* Sender, UDelegationData* Data, UCharacterBase* Other)
{
    int32 Required = 0;
    // False here means that neither a tradition nor the delegation sets a house requirement, so
    // there is nothing to compare.
    if (!Sender->GetDelegationRequiredFamilyRelation(Data, Other, Required))
    {
        return ECanSendToDelegation::CanSend;
    }
    UCharacterBase* OtherHead = Other->GetHeadOfFamily();
    UCharacterBase* SenderHead = Sender->GetHeadOfFamily();
    // The direction matters: this is how the other family's head regards the sender's head, not
    // the reverse. If either head is missing, the relation counts as 0.
    const int32 Value = OtherHead && SenderHead ? OtherHead->GetRelationTotalValue(SenderHead, false) : 0;
    const ERequirementType Type = Data->HouseRelation.RequirementType;
    if (Compare(Type, Value, Required))
    {
        return ECanSendToDelegation::CanSend;
    }
    // The kind of comparison that failed picks the reason. A value of 20 where BiggerOrEqual 30 is
    // asked gives FamilyRelationNotBigEnough.
    switch (Type)
    {
    case ERequirementType::Bigger:
    case ERequirementType::BiggerOrEqual:
        return ECanSendToDelegation::FamilyRelationNotBigEnough;
    case ERequirementType::Smaller:
    case ERequirementType::SmallerOrEqual:
        return ECanSendToDelegation::FamilyRelationTooHigh;
    default:
        return ECanSendToDelegation::DisallowedRelations;
    }
}

ECanSendToDelegation CheckWars(UFamilyBase* SenderFamily, UFamilyBase* OtherFamily, EHasWarsRequirement Requirement)
{
    const TArray<UWarBase*> Wars = SenderFamily->GetWars();
    switch (Requirement)
    {
    case EHasWarsRequirement::AnyWarRequirement:
        return ECanSendToDelegation::CanSend;
    case EHasWarsRequirement::IsNotInWar:
        return Wars.IsEmpty() ? ECanSendToDelegation::CanSend : ECanSendToDelegation::CantBeAtWar;
    case EHasWarsRequirement::IsInWar:
        return Wars.IsEmpty() ? ECanSendToDelegation::MustBeAtWar : ECanSendToDelegation::CanSend;
    default:
        break;
    }
    // CanAskDemandWarSupport appears in this condition and the next, so it needs both: the sender
    // must lead a side in some war, and the other family must be able to join as a supporter.
    if (Requirement == EHasWarsRequirement::IsPrimaryParticipantInAWar || Requirement == EHasWarsRequirement::CanAskDemandWarSupport)
    {
        const bool Primary = Wars.ContainsByPredicate([SenderFamily](UWarBase* War) { return War && War->IsPrimaryParticipant(SenderFamily); });
        if (!Primary)
        {
            return ECanSendToDelegation::NotPrimaryParticipantInWar;
        }
    }
    if (Requirement == EHasWarsRequirement::IsInWarWithNoTargetAllySupport || Requirement == EHasWarsRequirement::CanAskDemandWarSupport)
    {
        // A viceroy may ask without an alliance; other senders need one with the target family.
        if (SenderFamily->FeudalLevel != EFeudalLevel::Viceroy && !SenderFamily->Alliances.Contains(OtherFamily))
        {
            return ECanSendToDelegation::NoAlliance;
        }
        // Only the sender's wars are searched, and either side counts. A war the other family
        // fights elsewhere does not matter here.
        const bool Partaking = Wars.ContainsByPredicate([OtherFamily](UWarBase* War)
                                                        { return War && (War->IsTeam1(OtherFamily) || War->IsTeam2(OtherFamily)); });
        if (Partaking)
        {
            return ECanSendToDelegation::IsAlreadyPartakingInWar;
        }
    }
    return ECanSendToDelegation::CanSend;
}

// This check and the two after it refuse only for the two requirement values they name. Other
// values pass.
ECanSendToDelegation CheckTaxPaying(const UFamilyBase* OtherFamily, ETaxRefusalStatus Requirement)
{
    if (Requirement == ETaxRefusalStatus::TargetMustRefuseToPayTaxes && !OtherFamily->IsRefusingToPayTaxes)
    {
        return ECanSendToDelegation::OtherRefusingToPayTaxesOnly;
    }
    if (Requirement == ETaxRefusalStatus::MustBePayingTaxes && OtherFamily->IsRefusingToPayTaxes)
    {
        return ECanSendToDelegation::OtherPayingTaxesOnly;
    }
    return ECanSendToDelegation::CanSend;
}

ECanSendToDelegation CheckViceroy(const UFamilyBase* OtherFamily, EViceroyRequirement Requirement)
{
    const bool Viceroy = OtherFamily->FeudalLevel == EFeudalLevel::Viceroy;
    if (Requirement == EViceroyRequirement::NotViceroy && Viceroy)
    {
        return ECanSendToDelegation::OtherNotViceroyOnly;
    }
    if (Requirement == EViceroyRequirement::OnlyViceroy && !Viceroy)
    {
        return ECanSendToDelegation::OtherViceroyOnly;
    }
    return ECanSendToDelegation::CanSend;
}

ECanSendToDelegation CheckBlood(const UCharacterBase* Sender, const UCharacterBase* Other, ERequiredBloodRelation Requirement)
{
    if (Requirement == ERequiredBloodRelation::BloodRelatedOnly && !Sender->IsBloodRelated(Other))
    {
        return ECanSendToDelegation::BloodRelatedOnly;
    }
    if (Requirement == ERequiredBloodRelation::OnlyNonBloodRelated && Sender->IsBloodRelated(Other))
    {
        return ECanSendToDelegation::NotBloodRelatedOnly;
    }
    return ECanSendToDelegation::CanSend;
}

int32 StoredStock(const ALocationBase* Location, UResourceData* Resource)
{
    return Location->GetResourceAsInternalValue(Resource);
}
} // namespace TessaronEligibility

using namespace TessaronEligibility;

namespace
{
// The leader's current delegation may make way for a high-priority one.
bool MayReplaceCurrentDelegation(const UDelegationBase* Current, const UDelegationData* Data, int32 Today)
{
    // Three things are needed: the new delegation has high priority, the current one still has its
    // data, and that data allows cancelling.
    if (!Data->HighPriorityDelegation || !Current->DelegationData || !Current->DelegationData->AllowCancelling)
    {
        return false;
    }
    // A lock without an end date holds for as long as the flag is set. With end day 100 it still
    // holds on day 99 and is gone on day 100.
    const bool Locked = Current->DisallowCancelByMainFamily && (!Current->HasDisallowEndDate || Current->DisallowEndDate.DateInDays > Today);
    if (Locked)
    {
        return false;
    }
    const AStrategyPlayerController* Controller = Current->PlayerController.Get();
    const AEENM_EventManager* Events = Controller ? Controller->EventManager.Get() : nullptr;
    // Active events at the delegation's player controller keep it from being replaced. Without a
    // controller or event manager, nothing holds it back.
    return !(Events && Events->HasActiveEvents());
}

ECanSendToDelegation CheckTargetLocation(const UDelegationData* Data, ALocationBase* Location)
{
    UFamilyBase* Owner = Location->OwnerFamilyBase.Get();
    if (Data->RequireTargetInWar)
    {
        if (!IsLive(Owner))
        {
            return ECanSendToDelegation::NoOther;
        }
        if (!Owner->IsInAWar())
        {
            return ECanSendToDelegation::TargetMustBeAtWar;
        }
    }
    if (!Data->RequireTargetNoResources.IsEmpty())
    {
        if (!IsLive(Owner))
        {
            return ECanSendToDelegation::NoOther;
        }
        // A single resource below its limit is enough to pass. With limits of 500 and 300, stocks
        // of 600 and 200 pass because of the second.
        for (const FResourceValue& Entry : Data->RequireTargetNoResources)
        {
            if (StoredStock(Location, Entry.Resource) < Entry.Value)
            {
                return ECanSendToDelegation::CanSend;
            }
        }
        // Reached only when no listed resource is short. If the data accepts either condition, a
        // war of the owner makes up for the missing shortage.
        if (!Data->RequireTargetInWarOrNoResources)
        {
            return ECanSendToDelegation::TargetHasTooMuchResource;
        }
        return Owner->IsInAWar() ? ECanSendToDelegation::CanSend : ECanSendToDelegation::TargetHasTooMuchResourceAndNotInWar;
    }
    return ECanSendToDelegation::CanSend;
}

ECanSendToDelegation CheckBuildingToBuild(const UDelegationData* Data, ALocationBase* Location, const UFamilyBase* Family)
{
    TArray<UProfessionData*> Buildings;
    Location->GetProfessionsCallable(Buildings, false, false, false);
    const FName Row = Data->BuildingToBuild.RowName;
    // The first building whose id equals the requested row decides the result, and later
    // professions are not looked at.
    for (const UProfessionData* Building : Buildings)
    {
        if (!Building)
        {
            continue;
        }
        int32 Index = INDEX_NONE;
        for (int32 Each = 0; Each < Building->GetNumBuildings(); ++Each)
        {
            if (Building->GetBuildingID(Each) == Row)
            {
                Index = Each;
                break;
            }
        }
        if (Index == INDEX_NONE)
        {
            continue;
        }
        const FBuildingSettings* Settings = Building->GetSettings(Index);
        // Refused when the building already stands, is being worked on right now, or has no
        // settings to read costs from.
        if (Building->HasBuildingBeenBuilt(Index) || (Building->IsUpdating && Building->UpdatingBuilding == Index) || !Settings)
        {
            return ECanSendToDelegation::BuildingCantBeBuilt;
        }
        const ALocationBase* Fiefdom = Family ? Family->Fiefdom.Get() : nullptr;
        for (const FResourceValue& Cost : Settings->Upgrading.ResourceRequirements)
        {
            const int32 Stock = IsLive(Fiefdom) ? StoredStock(Fiefdom, Cost.Resource) : 0;
            // Both sides are cut to whole hundreds before comparing. A stock of 1250 covers a cost
            // of 1290, since both become 12, but 1199 does not cover 1200. The stock is that of
            // the sender's fiefdom, not of the target location, and counts as 0 without a live
            // fiefdom.
            if (Stock / 100 < Cost.Value / 100)
            {
                return ECanSendToDelegation::NoResourcesToBuild;
            }
        }
        return ECanSendToDelegation::CanSend;
    }
    return ECanSendToDelegation::CanSend;
}

bool HasFeudalLineInAssembly(const UFamilyBase* Family)
{
    TArray<UFamilyBase*> Line;
    Family->GetFeudalLine(Line);
    // One member of the feudal line with an assembly delegation settles it for the whole line.
    for (const UFamilyBase* Member : Line)
    {
        TArray<UDelegationBase*> Delegations;
        if (Member)
        {
            Member->GetDelegations(nullptr, Delegations);
        }
        for (const UDelegationBase* Each : Delegations)
        {
            if (Each && Each->DelegationData && Each->DelegationData->IsJoinFeudalAssembly)
            {
                return true;
            }
        }
    }
    return false;
}

bool HasFeudalLineDelegation(const UFamilyBase* Family, const UDelegationData* Data)
{
    TArray<UDelegationBase*> Delegations;
    // The involved-delegations flag takes precedence: if both are set, only that list is read.
    // With neither set the list stays empty and the answer is false.
    if (Data->DisallowInvolvedDelegationsThatAddFeudalLine)
    {
        Family->GetInvolvedDelegations(nullptr, Delegations);
    }
    else if (Data->DisallowOtherDelegationsThatAddFeudalLine)
    {
        Family->GetDelegations(nullptr, Delegations);
    }
    return Delegations.ContainsByPredicate([](const UDelegationBase* Each)
                                           { return Each && Each->DelegationData && Each->DelegationData->AddFeudalLineAsInvolvedFamilies; });
}
} // namespace

// Runs the checks in a fixed order and returns the first refusal, so the order decides which
// reason is given when several apply. Without a live InLocation the location checks are skipped
// rather than failed, and a missing family is refused only where a check needs one. The search
// through the target family's members comes last, as it runs a further test per candidate.
ECanSendToDelegation UCharacterBase::GetCanSendToDelegation(UDelegationData* InDelegation, ALocationBase* InLocation, bool CheckWithLocationMembers)
{
    if (!IsLive(this))
    {
        // Calling this on a dead character stops the program, while a dead delegation below is
        // merely refused.
        LowLevelFatalError("Can Send to delegation called on NULL character!");
    }
    if (!IsLive(InDelegation))
    {
        return ECanSendToDelegation::InvalidDelegation;
    }
    UFamilyBase* Family = GetFamily();
    if (!InDelegation->RequiredResources.IsEmpty())
    {
        // Resources are drawn from the sender's own fiefdom, so family and fiefdom become
        // mandatory only when the delegation lists any.
        const ALocationBase* Fiefdom = Family ? Family->Fiefdom.Get() : nullptr;
        if (!IsLive(Family) || !IsLive(Fiefdom))
        {
            return ECanSendToDelegation::InvalidDelegation;
        }
        for (const FResourceValue& Entry : InDelegation->RequiredResources)
        {
            if (StoredStock(Fiefdom, Entry.Resource) < Entry.Value)
            {
                return ECanSendToDelegation::NoEnoughResource;
            }
        }
    }
    for (const FSkillValue& Entry : InDelegation->RequiredSkills)
    {
        // A negative requirement is raised to 0, so -5 asks for the same as 0.
        if (GetSkill(Entry.Skill) < FMath::Max(0, Entry.Value))
        {
            return ECanSendToDelegation::SkillNotHighEnough;
        }
    }
    if (Family && InDelegation->DisallowIfAnyoneOnFeudalLineIsInAssembly && HasFeudalLineInAssembly(Family))
    {
        return ECanSendToDelegation::FeudalAssemblyInProcess;
    }
    if (Family && InDelegation->AddFeudalLineAsInvolvedFamilies && HasFeudalLineDelegation(Family, InDelegation))
    {
        return ECanSendToDelegation::FeudalAssemblyInProcess;
    }
    const bool HasLocation = IsLive(InLocation);
    if (HasLocation)
    {
        const ECanSendToDelegation LocationResult = CheckTargetLocation(InDelegation, InLocation);
        if (LocationResult != ECanSendToDelegation::CanSend)
        {
            return LocationResult;
        }
    }
    if (InDelegation->TemporaryDisabled)
    {
        return ECanSendToDelegation::TemporaryDisabled;
    }
    if (IsInAnArmyCaravan() && !InDelegation->HighPriorityDelegation)
    {
        return ECanSendToDelegation::InAnArmyNow;
    }
    if (Family && Family->GetPreventingTradition(InDelegation))
    {
        return ECanSendToDelegation::PreventedByTradition;
    }
    // An empty list asks for nothing. Otherwise the family needs at least one listed tradition,
    // and a character without a family fails. The visibility list below works the same way and
    // gives the same code.
    if (!InDelegation->RequiredTraditions.IsEmpty() && !(Family && Family->HasAnyTradition(InDelegation->RequiredTraditions)))
    {
        return ECanSendToDelegation::TraditionRequired;
    }
    if (!InDelegation->VisibilityTraditions.IsEmpty() && !(Family && Family->HasAnyTradition(InDelegation->VisibilityTraditions)))
    {
        return ECanSendToDelegation::TraditionRequired;
    }
    if (HasLocation && !InDelegation->BuildingToBuild.RowName.IsNone())
    {
        const ECanSendToDelegation BuildingResult = CheckBuildingToBuild(InDelegation, InLocation, Family);
        if (BuildingResult != ECanSendToDelegation::CanSend)
        {
            return BuildingResult;
        }
    }
    // LeaveDelegation fills this list. The soft pointer is built as a node pointer because that is
    // the type the list holds.
    if (HasLocation && !InDelegation->IgnoreLocationVisited && LocationsVisitedThisTrip.Contains(TSoftObjectPtr<ANodeBase>(InLocation)))
    {
        return ECanSendToDelegation::LocationVisitedRecently;
    }
    // A family with no viceroy above it skips the election check altogether.
    if (InDelegation->RankElectionRequirement && ViceroyAbove(Family) && IsRankElectionBlocked(this, Family))
    {
        return ECanSendToDelegation::NotInElectionPhase;
    }
    const int32 Day = Today(this);
    if (HasLocation && InDelegation->PerFamilyTimerInDays > 0 && Family)
    {
        const int32 Timer = Family->FindDelegationTimer(InLocation->OwnerFamilyBase.Get(), InDelegation);
        // Days left are counted from today: a timer ending on day 120 refuses on day 118 and lets
        // the character go on day 120. INDEX_NONE means no timer was found for this owner and
        // delegation.
        if (Timer != INDEX_NONE && Family->DelegationTimers[Timer].EndDate.DateInDays - Day > 0)
        {
            return ECanSendToDelegation::TimerNotFinished;
        }
    }
    const UDelegationBase* Current = Delegation.Get();
    // A held delegation blocks a new one unless it may be replaced or a recheck is running.
    if (!GIsRecheckingDelegation && Current && !MayReplaceCurrentDelegation(Current, InDelegation, Day))
    {
        return ECanSendToDelegation::InDelegation;
    }
    if (!CanMarryForDelegation(InDelegation))
    {
        return ECanSendToDelegation::CharacterCantGetMarried;
    }
    const ECanSendToDelegation AgeResult = CheckAgeAndMarriageStatus(InDelegation->MarriageStatus, InDelegation->AllowedAges);
    if (AgeResult != ECanSendToDelegation::CanSend)
    {
        return AgeResult;
    }
    const ECanSendToDelegation HeadResult =
        CheckHeadRequirement(this, InDelegation->HeadOfTheFamilyRequirement, ECanSendToDelegation::HeadOfTheFamilyOnly,
                             ECanSendToDelegation::HeadOfTheFamilyNotAllowed, ECanSendToDelegation::HeadOfTheFamilyOrRegentOnly);
    if (HeadResult != ECanSendToDelegation::CanSend)
    {
        return HeadResult;
    }
    // Only the head of a viceroy family is held back here; its other members may still go.
    if (!InDelegation->AllowViceroyHeadOfFamily && Family && Family->FeudalLevel == EFeudalLevel::Viceroy && IsHeadOfTheFamily())
    {
        return ECanSendToDelegation::ViceroyNotAllowed;
    }
    if (Family && !InDelegation->IsMarriage)
    {
        // Someone named as either partner in a marriage the family can arrange is kept free for
        // it, so only marriage delegations get past this point.
        const bool Arranging = Family->ArrangeableMarriages.ContainsByPredicate(
            [this](const FArrangeableMarriage& Marriage) { return Marriage.Character1.Get() == this || Marriage.Character2.Get() == this; });
        if (Arranging)
        {
            return ECanSendToDelegation::NotPreparingWedding;
        }
    }
    if (InDelegation->OnlyOnePerFamily && Family)
    {
        TArray<UDelegationBase*> Same;
        if (Family->GetDelegations(InDelegation, Same))
        {
            return ECanSendToDelegation::OnlyOnePerFamily;
        }
    }
    UFamilyBase* Owner = HasLocation ? InLocation->OwnerFamilyBase.Get() : nullptr;
    if (CheckWithLocationMembers && IsLive(Owner))
    {
        const bool CheckOtherAtHome = InDelegation->GetCheckAtHome();
        TArray<UCharacterBase*> Candidates;
        Owner->GetDelegationTargets(Family, InDelegation, Candidates);
        for (UCharacterBase* Candidate : Candidates)
        {
            // One suitable candidate is enough and ends the search. The reasons for refusing
            // individual candidates are dropped, and if nobody fits the result is NoOther.
            if (GetCanSendToDelegationWithOther(InDelegation, Candidate, CheckOtherAtHome) == ECanSendToDelegation::CanSend)
            {
                return ECanSendToDelegation::CanSend;
            }
        }
        return ECanSendToDelegation::NoOther;
    }
    return ECanSendToDelegation::CanSend;
}

// Reduces the detailed result to yes or no. The unnamed last parameter has no effect.
bool UCharacterBase::CanSendToDelegation(UDelegationData* InDelegation, ALocationBase* InLocation, bool CheckWithLocationMembers, bool)
{
    return GetCanSendToDelegation(InDelegation, InLocation, CheckWithLocationMembers) == ECanSendToDelegation::CanSend;
}

ECanSendToDelegation UCharacterBase::CheckAgeAndMarriageStatus(EMarriageStatus MarriageStatus, EAllowedAges AllowedAges) const
{
    // Toddlers are refused whatever ages are allowed, which is why EveryoneExceptToddlers has
    // nothing left to test. An age refusal also comes before any marriage refusal.
    if (IsToddler())
    {
        return ECanSendToDelegation::NoToddlers;
    }
    switch (AllowedAges)
    {
    case EAllowedAges::AdultsOnly:
        if (!IsAdultOrOlder())
        {
            return ECanSendToDelegation::AdultsOnly;
        }
        break;
    case EAllowedAges::YouthOnly:
        if (!IsYouth())
        {
            return ECanSendToDelegation::YouthOnly;
        }
        break;
    case EAllowedAges::ChildrenOnly:
        if (!IsChild())
        {
            return ECanSendToDelegation::ChildrenOnly;
        }
        break;
    case EAllowedAges::EveryoneExceptToddlers:
        break;
    }
    // Marriage and betrothal are separate conditions: UnmarriedOnly lets a betrothed character
    // through, and NotBetrothedOnly does not ask about marriage.
    const bool Married = IsMarried();
    const bool Betrothed = IsBetrothed();
    switch (MarriageStatus)
    {
    case EMarriageStatus::Everyone:
        break;
    case EMarriageStatus::UnmarriedOnly:
        return Married ? ECanSendToDelegation::UnmarriedOnly : ECanSendToDelegation::CanSend;
    case EMarriageStatus::MarriedOnly:
        return Married ? ECanSendToDelegation::CanSend : ECanSendToDelegation::MarriedOnly;
    case EMarriageStatus::NotBetrothedOnly:
        return Betrothed ? ECanSendToDelegation::NotBetrothedOnly : ECanSendToDelegation::CanSend;
    case EMarriageStatus::BetrothedOnly:
        return Betrothed ? ECanSendToDelegation::CanSend : ECanSendToDelegation::BetrothedOnly;
    case EMarriageStatus::UnmarriedAndNotBetrothedOnly:
        if (Married)
        {
            return ECanSendToDelegation::UnmarriedOnly;
        }
        return Betrothed ? ECanSendToDelegation::NotBetrothedOnly : ECanSendToDelegation::CanSend;
    case EMarriageStatus::UnmarriedAndCourtedOnly:
        if (Married)
        {
            return ECanSendToDelegation::UnmarriedOnly;
        }
        // Courtship is tested between the other two conditions, so an unmarried, betrothed
        // character without a lover is told TargetMustBeCourted.
        if (!HasRelationsOfType(ERelationType::MyLover))
        {
            return ECanSendToDelegation::TargetMustBeCourted;
        }
        return Betrothed ? ECanSendToDelegation::NotBetrothedOnly : ECanSendToDelegation::CanSend;
    }
    return ECanSendToDelegation::CanSend;
}

bool UCharacterBase::CanMarryForDelegation(const UDelegationData* InDelegation) const
{
    // Restricts marriage proposals only; for other delegations, or none, the answer is true. A
    // proposer must be an adult or older, unmarried and not betrothed.
    return !(InDelegation && InDelegation->IsMarriageProposal && (!IsAdultOrOlder() || IsMarried() || IsBetrothed()));
}

bool UCharacterBase::IsInAnArmyCaravan() const
{
    const UCaravanBase* Travelling = Caravan.Get();
    return IsLive(Travelling) && Travelling->CaravanType == ECaravanType::Army;
}

ECanSendToDelegation UCharacterBase::CheckRequiredRelations(UDelegationData*, const UFamilyBase* InFamily, UCharacterBase* InOther,
                                                            const TArray<FRequiredRelation>& Rows, bool UseHeadsOfFamily)
{
    const int32 Reduction = TraditionReduction(InFamily);
    // All rows must hold, and the first that fails ends the check. An empty list passes.
    for (const FRequiredRelation& Row : Rows)
    {
        UCharacterBase* From = UseHeadsOfFamily ? GetHeadOfFamily() : this;
        // Without another character this stays null, and the relation is then taken as 0 instead
        // of causing a refusal by itself.
        UCharacterBase* Towards = UseHeadsOfFamily && InOther ? InOther->GetHeadOfFamily() : InOther;
        int32 Value = 0;
        if (From && Towards)
        {
            // A row that names a relation is measured by that relation alone; otherwise the total
            // towards the other person counts.
            Value = Row.Relation ? From->GetRelationValue(Towards, Row.Relation) : From->GetRelationTotalValue(Towards, false);
        }
        int32 Threshold = Row.RequiredValue;
        if (InFamily && Reduction > 0)
        {
            if (Row.RequirementType == ERequirementType::Bigger || Row.RequirementType == ERequirementType::BiggerOrEqual)
            {
                // With a reduction of 10, a minimum of 30 drops to 20; with 40 it stops at 0. In
                // the branch below, a maximum of -30 rises to -20. Equal and NotEqual rows keep
                // their threshold.
                Threshold = FMath::Max(Threshold - Reduction, 0);
            }
            else if (Row.RequirementType == ERequirementType::Smaller || Row.RequirementType == ERequirementType::SmallerOrEqual)
            {
                Threshold = FMath::Min(Threshold + Reduction, 0);
            }
        }
        if (!Compare(Row.RequirementType, Value, Threshold))
        {
            // A row whose ErrorType is CanSend would make this failure read as success, so a
            // general refusal takes its place.
            return Row.ErrorType == ECanSendToDelegation::CanSend ? ECanSendToDelegation::DisallowedRelations : Row.ErrorType;
        }
    }
    return ECanSendToDelegation::CanSend;
}

ECanSendToDelegation UCharacterBase::GetCanSendRelationRequirementsWith(UFamilyBase* InSenderFamily, UCharacterBase* InOtherCharacter,
                                                                        UDelegationData* InDelegation)
{
    if (!InDelegation)
    {
        return ECanSendToDelegation::InvalidDelegation;
    }
    // Passing false compares the two characters themselves instead of the heads of their families.
    return CheckRequiredRelations(InDelegation, InSenderFamily, InOtherCharacter, InDelegation->OtherRequiredRelations, false);
}

// Value is written only when the result is true, so callers must not read it after false.
bool UCharacterBase::GetDelegationRequiredFamilyRelation(UDelegationData* InDelegation, UCharacterBase* InOtherCharacter, int32& Value)
{
    if (!InDelegation)
    {
        return false;
    }
    const UFamilyBase* OtherFamily = InOtherCharacter ? InOtherCharacter->GetFamily() : nullptr;
    if (OtherFamily)
    {
        for (const UTraditionData* Tradition : OtherFamily->Traditions)
        {
            // The first tradition of the other family with an entry for this delegation wins. Its
            // number is used as it stands, without a reduction, and applies even if the
            // delegation's own house relation is switched off.
            if (const int32* Override = Tradition ? Tradition->RequiredDelegationRelationOverrides.Find(InDelegation) : nullptr)
            {
                Value = *Override;
                return true;
            }
        }
    }
    const FHouseRelation& House = InDelegation->HouseRelation;
    if (!House.bEnabled)
    {
        return false;
    }
    // The reduction comes from this character's family, whereas the overrides above come from the
    // other one.
    const int32 Reduction = TraditionReduction(GetFamily());
    Value = House.Value;
    if (Reduction > 0)
    {
        if (House.RequirementType == ERequirementType::Bigger || House.RequirementType == ERequirementType::BiggerOrEqual)
        {
            // Worked out in 64 bits and clamped so that extreme values cannot overflow. Unlike in
            // CheckRequiredRelations the result may cross zero: 5 with a reduction of 10 becomes
            // -5.
            Value = static_cast<int32>(FMath::Max<int64>(static_cast<int64>(House.Value) - Reduction, MIN_int32));
        }
        else if (House.RequirementType == ERequirementType::Smaller || House.RequirementType == ERequirementType::SmallerOrEqual)
        {
            // A maximum moves the other way: -5 with a reduction of 10 becomes 5.
            Value = static_cast<int32>(FMath::Min<int64>(static_cast<int64>(House.Value) + Reduction, MAX_int32));
        }
    }
    return true;
}
