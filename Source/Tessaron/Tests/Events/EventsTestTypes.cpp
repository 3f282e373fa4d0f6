/*
 * Gives the test manager its target types, hands it the test's collections as if they came from
 * mods, and turns each choice callback into a log line.
 */
#include "EventsTestTypes.h"

#include "EENM_Event.h"
#include "Locations/LocationBase.h"

AEventsTestManager::AEventsTestManager()
{
    FEENM_TargetType& Character = TargetTypes.AddDefaulted_GetRef();
    Character.TargetType = "Character";
    Character.Class = UCharacterBase::StaticClass();
    Character.AllowForRegularSelection = true;
    FEENM_TargetType& Location = TargetTypes.AddDefaulted_GetRef();
    Location.TargetType = "Location";
    Location.Class = ALocationBase::StaticClass();
}

bool AEventsTestManager::GetAllLoadedModCollections(TArray<UEENM_EventCollection*>& ModEventCollections)
{
    ModEventCollections = TestCollections;
    return !ModEventCollections.IsEmpty();
}

void UEventsTestChoiceLog::OnChoice(int32 ActiveEvent, int32 Choice)
{
    // Looked up during the callback; without a manager or an event at that index the line reads
    // "None:0" for choice 0.
    const UEENM_Event* Event = Manager ? Manager->GetActiveEvent(ActiveEvent) : nullptr;
    Lines.Add(FString::Printf("%s:%d", Event ? *Event->GetName() : "None", Choice));
}
