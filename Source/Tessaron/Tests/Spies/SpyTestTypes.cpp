/*
 * Feeds the event manager the test's own targets and collections and logs each choice's event
 * name, so spy tests control which events exist.
 */
#include "SpyTestTypes.h"

#include "EENM_Event.h"

ASpyTestManager::ASpyTestManager()
{
    FEENM_TargetType& Any = TargetTypes.AddDefaulted_GetRef();
    Any.TargetType = "Any";
    Any.Class = UObject::StaticClass();
    Any.AllowForRegularSelection = true;
}

bool ASpyTestManager::GetAllLoadedModCollections(TArray<UEENM_EventCollection*>& ModEventCollections)
{
    ModEventCollections = TestCollections;
    // False when the test supplied no collections.
    return !ModEventCollections.IsEmpty();
}

void USpyTestChoiceLog::OnChoice(int32 ActiveEvent, int32 Choice)
{
    const UEENM_Event* Event = Manager ? Manager->GetActiveEvent(ActiveEvent) : nullptr;
    Events.Add(Event ? Event->GetName() : FString("None"));
}
