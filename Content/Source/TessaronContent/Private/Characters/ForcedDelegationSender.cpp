/*
 * Decides who can answer a family's forced delegations and sends them. An entry must be waiting,
 * the head or else the regent must be free, the other court needs a living head, and the
 * character's own send check must agree. CanAnswerAny and AnswerAll both go through FindSenderFor,
 * so asking and sending follow the same rules.
 */
#include "Characters/ForcedDelegationSender.h"

#include "Characters/CharacterBase.h"
#include "Characters/DelegationData.h"
#include "Families/FamilyBase.h"
#include "Families/FamilyTypes.h"

namespace CampaignForcedDelegations
{
namespace
{
bool IsFree(const UCharacterBase* Member)
{
    return IsValid(Member) && !Member->Dead && !Member->Delegation.IsValid() && Member->IsAtHome();
}

UCharacterBase* HostOf(const FForcedDelegation& Entry)
{
    const UFamilyBase* Court = Entry.Family.Get();
    UCharacterBase* Host = IsValid(Court) ? Court->HeadOfFamily.Get() : nullptr;
    return IsValid(Host) && !Host->Dead ? Host : nullptr;
}
} // namespace

bool IsWaiting(const UFamilyBase& Family, const FForcedDelegation& Entry)
{
    UDelegationData* Kind = Entry.DelegationType;
    if (!Kind || !Family.ShouldForcedDelegationStart(Entry.Family.Get(), Kind))
    {
        return false;
    }
    TArray<UDelegationBase*> Running;
    // A delegation of the same kind already running holds the entry back. Only the kind is looked
    // up, not the court it went to.
    return !Family.GetDelegations(Kind, Running);
}

UCharacterBase* FindEnvoy(const UFamilyBase& Family)
{
    if (UCharacterBase* Head = Family.HeadOfFamily.Get(); IsFree(Head))
    {
        return Head;
    }
    UCharacterBase* Regent = Family.Regent.Get();
    // The regent is considered only when the head is missing, dead, away or already on a
    // delegation.
    return IsFree(Regent) ? Regent : nullptr;
}

UCharacterBase* FindSenderFor(const UFamilyBase& Family, const FForcedDelegation& Entry)
{
    UCharacterBase* Envoy = IsWaiting(Family, Entry) ? FindEnvoy(Family) : nullptr;
    UCharacterBase* Host = HostOf(Entry);
    if (!Envoy || !Host)
    {
        return nullptr;
    }
    return Envoy->GetCanSendToDelegationWithOther(Entry.DelegationType, Host, true) == ECanSendToDelegation::CanSend ? Envoy : nullptr;
}

bool CanAnswerAny(const UFamilyBase& Family)
{
    return Family.ForcedDelegations.ContainsByPredicate([&Family](const FForcedDelegation& Entry) { return FindSenderFor(Family, Entry) != nullptr; });
}

int32 AnswerAll(UFamilyBase& Family)
{
    int32 Sent = 0;
    // A send consumes its entry, so the list is walked from a copy.
    const TArray<FForcedDelegation> Standing = Family.ForcedDelegations;
    for (const FForcedDelegation& Entry : Standing)
    {
        // The envoy is sought anew for each entry, because an earlier send can change who is free.
        // A found envoy also means that HostOf gives a living host on the next line.
        UCharacterBase* Envoy = FindSenderFor(Family, Entry);
        if (Envoy && Envoy->SendDelegationToCharacter(HostOf(Entry), Entry.DelegationType, nullptr, nullptr, true))
        {
            ++Sent;
        }
    }
    return Sent;
}
} // namespace CampaignForcedDelegations
