/*
 * Sends an envoy to accuse another house of an incident and raises the accusation when the
 * delegation's event triggers. SendForAI chooses the incident and the suspect and attaches the
 * incident to the delegation it has sent; the event handler reads it back from there.
 */
#include "Characters/CampaignAccuseDelegation.h"

#include "Characters/CharacterBase.h"
#include "Characters/DelegationData.h"
#include "Families/FamilyBase.h"
#include "Families/IncidentBase.h"
#include "Strategy/Tessaron_GameState.h"

UDelegationBase* UCampaignAccuseDelegation::SendForAI(UCharacterBase* Envoy, UDelegationData* Kind)
{
    UFamilyBase* Own = IsValid(Envoy) ? Envoy->GetFamily() : nullptr;
    if (!IsValid(Own) || !Kind)
    {
        return nullptr;
    }
    // The accusable houses come shuffled, so the first one reachable is the envoy's guess.
    for (UIncidentBase* Incident : Own->Incidents)
    {
        if (!IsValid(Incident))
        {
            continue;
        }
        for (UFamilyBase* Suspect : Incident->GetFamiliesThatCanBeAccused())
        {
            UCharacterBase* Head = Suspect != Own ? Suspect->HeadOfFamily.Get() : nullptr;
            // Both the incident's list and the family's own must allow the charge, and the envoy
            // must be free to visit this head.
            if (!IsValid(Head) || !Own->GetAccusableIncidents(Suspect).Contains(Incident) ||
                Envoy->GetCanSendToDelegationWithOther(Kind, Head, true) != ECanSendToDelegation::CanSend)
            {
                continue;
            }
            UDelegationBase* Sent = Envoy->SendDelegationToCharacter(Head, Kind, nullptr, nullptr, true);
            if (Sent)
            {
                Sent->Incident = Incident;
            }
            // Returns even when sending failed, so only one suspect is approached in a call.
            return Sent;
        }
    }
    return nullptr;
}

void UCampaignAccuseDelegation::OnTriggerEvent_Implementation()
{
    UFamilyBase* Own = FamilyBase.Get();
    UFamilyBase* Accused = OtherFamilyBase.Get();
    UIncidentBase* Laid = Incident.Get();
    const ATessaron_GameState* State = IsValid(Own) ? Own->GameState.Get() : nullptr;
    const bool StillAccusable = IsValid(Laid) && State && Laid->IsAccusable(Accused, State->GetTotalDays());
    // The charge is tested again because days may have passed since the sending. Either failure
    // ends the delegation as failed, and the ride home follows only an event that was triggered.
    if (!StillAccusable || !Own->TriggerAccuseEvent(Accused, Laid, PlayerEvents))
    {
        EndAtHome(EDelegationStatus::Failed);
        return;
    }
    RideHomeAfterEvent();
}
