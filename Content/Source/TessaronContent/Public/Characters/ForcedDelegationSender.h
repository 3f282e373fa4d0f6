#pragma once

#include "CoreMinimal.h"

class UCharacterBase;
class UDelegationData;
class UFamilyBase;
struct FForcedDelegation;

// Answers the delegations an overlord forces on a family: the head goes, or the regent when the
// head is away, to the head of the family that summoned them. The AI families and the player's
// prompt both answer through here, so they answer alike.
namespace CampaignForcedDelegations
{
// Due today and no delegation of that kind of the family is running.
bool IsWaiting(const UFamilyBase& Family, const FForcedDelegation& Entry);
// The head at home without a delegation, else such a regent; null when neither can go.
UCharacterBase* FindEnvoy(const UFamilyBase& Family);
// The member who could answer the entry now, null when the summons cannot be answered today.
UCharacterBase* FindSenderFor(const UFamilyBase& Family, const FForcedDelegation& Entry);
// True when some waiting summons could be answered today.
bool CanAnswerAny(const UFamilyBase& Family);
// Answers every waiting summons someone can answer today; the number of delegations sent.
int32 AnswerAll(UFamilyBase& Family);
} // namespace CampaignForcedDelegations
