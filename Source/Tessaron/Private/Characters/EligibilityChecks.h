#pragma once

#include "Characters/DelegationTypes.h"
#include "Families/WarBase.h"
#include "Strategy/StartingRelations.h"

class ALocationBase;
class ATessaron_GameState;
class UCharacterBase;
class UDelegationData;
class UFamilyBase;
class UObject;
class UResourceData;

// The checks the sender, target, third-person and custodian tests share.
namespace TessaronEligibility
{
bool IsLive(const UObject* Object);
int32 Today(const UObject* Context);
ATessaron_GameState* GameState(const UObject* Context);
// The sum of the relation-requirement reductions of the family's traditions.
int32 TraditionReduction(const UFamilyBase* Family);
bool Compare(ERequirementType Type, int32 Value, int32 Threshold);
ECanSendToDelegation CheckHeadRequirement(const UCharacterBase* Person, EHeadOfTheFamily Requirement, ECanSendToDelegation NotHead,
                                          ECanSendToDelegation Head, ECanSendToDelegation NeitherHeadNorRegent);
// Two persons match when both or neither are feminine.
ECanSendToDelegation CheckGender(const UCharacterBase* A, const UCharacterBase* B, ERequiredGender Requirement);
// The family's overlord when that is the viceroy, else the viceroy above the overlord; none without an overlord.
UFamilyBase* ViceroyAbove(const UFamilyBase* Family);
// Outside the election phase, or while the viceroy above arranges the election.
bool IsRankElectionBlocked(const UObject* Context, const UFamilyBase* Family);
ECanSendToDelegation CheckHouseRelation(UCharacterBase* Sender, UDelegationData* Data, UCharacterBase* Other);
ECanSendToDelegation CheckWars(UFamilyBase* SenderFamily, UFamilyBase* OtherFamily, EHasWarsRequirement Requirement);
ECanSendToDelegation CheckTaxPaying(const UFamilyBase* OtherFamily, ETaxRefusalStatus Requirement);
ECanSendToDelegation CheckViceroy(const UFamilyBase* OtherFamily, EViceroyRequirement Requirement);
ECanSendToDelegation CheckBlood(const UCharacterBase* Sender, const UCharacterBase* Other, ERequiredBloodRelation Requirement);
// The location's stock in hundredths, counted only when the entry at the resource's index names it.
int32 StoredStock(const ALocationBase* Location, UResourceData* Resource);
} // namespace TessaronEligibility
