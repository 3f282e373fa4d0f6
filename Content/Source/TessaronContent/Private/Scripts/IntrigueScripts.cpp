/*
 * Settles the action of each valid spy: it checks for success, passes the result to the incident
 * responsible, if there is one, and then starts the follow-up.
 */
#include "Scripts/IntrigueScripts.h"

#include "Characters/SpyBase.h"
#include "Families/IncidentBase.h"

void USpyActionOutcomeScript::OnActivate_Implementation(const TArray<USpyBase*>& Spies)
{
    for (USpyBase* Spy : Spies)
    {
        if (!IsValid(Spy))
        {
            continue;
        }
        float Limit = 0.f;
        const bool Success = Spy->CheckSpyActionSuccess(Limit);
        if (UIncidentBase* Incident = Spy->GetResponsibleIncident())
        {
            Incident->SetSuccess(Success);
        }
        // With InvestigationMonths at 3 a spy goes on to investigate; at 0 the event after the
        // action is triggered instead.
        if (InvestigationMonths > 0)
        {
            Spy->StartInvestigating(InvestigationMonths);
        }
        else
        {
            Spy->TriggerAfterSpyActionEvent(DetectionModifier);
        }
    }
}
