/*
 * Times one event selection pass of the manager over a synthetic category. The setup fills the
 * target cache, the event collection and the category cache by hand, then the benchmark loop asks
 * for an event for one fixed target. Only the selection is measured: clearing the active events
 * happens with the timer paused. All passes share one setup, so whatever a pass leaves in the
 * manager beyond its active events carries into the next.
 */
#include "EENM_ChildEvent.h"
#include "EENM_Event.h"
#include "EENM_EventBalancer.h"
#include "EENM_EventCollection.h"
#include "EENM_EventManager.h"
#include "EENM_LogicNodes.h"
#include "EENM_MathNodes.h"
#include "UObject/UObjectGlobals.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr int32 NumEvents = 200;
constexpr int32 NumTargets = 50;

// Rooting keeps the object from being garbage collected, since the setup holds it through plain
// pointers that the collector does not see.
template <typename T> T* Rooted(UObject* Outer, FName Name = NAME_None)
{
    T* Object = NewObject<T>(Outer, Name);
    Object->AddToRoot();
    return Object;
}

UEENM_Scalar* Scalar(UObject* Outer, float Value)
{
    UEENM_Scalar* Node = NewObject<UEENM_Scalar>(Outer);
    Node->Value = Value;
    return Node;
}

// A manager with a precached universe of targets and one collection of two-slot events:
// the second slot of each event is filled from the universe under a formula requirement.
// Any object class serves as a target type; child-event objects stand in for game targets.
struct FSelectionSetup
{
    AEENM_EventManager* Manager = nullptr;
    UObject* Primary = nullptr;

    FSelectionSetup()
    {
        Manager = Rooted<AEENM_EventManager>(GetTransientPackage());
        FEENM_TargetType& Type = Manager->TargetTypes.AddDefaulted_GetRef();
        Type.TargetType = "Thing";
        Type.Class = UEENM_ChildEvent::StaticClass();

        TArray<UObject*> Targets;
        for (int32 i = 0; i < NumTargets; ++i)
        {
            Targets.Add(Rooted<UEENM_ChildEvent>(GetTransientPackage()));
        }
        // Not the first entry: a given target that is the first entry makes the pass gather afresh.
        Primary = Targets[NumTargets / 2];
        // The cache is sized first because the loop below writes its entries by index.
        Manager->SetCachedTargetSize(NumTargets);
        for (int32 i = 0; i < NumTargets; ++i)
        {
            Manager->SetCachedTarget(i, Targets[i]);
        }
        Manager->HasPrecachedTargets = true;
        Manager->GatheredGlobalData = true;

        UEENM_EventCollection* Collection = Rooted<UEENM_EventCollection>(GetTransientPackage(), "EC_Bench");
        Collection->DefaultCategory = "Bench";
        for (int32 i = 0; i < NumEvents; ++i)
        {
            UEENM_Event* Event = Rooted<UEENM_Event>(GetTransientPackage());
            Event->Category = "Bench";
            for (const char* Name : {"First", "Second"})
            {
                FEENM_Target& Slot = Event->Targets.AddDefaulted_GetRef();
                Slot.TargetType = "Thing";
                Slot.TargetName = Name;
            }
            UEENM_Formula* Requirement = NewObject<UEENM_Formula>(Event);
            // Left cycles through 0 to 6 and Right is 0, so the comparison holds for each event
            // and the formula costs time without thinning out the candidates.
            Requirement->Left = Scalar(Event, static_cast<float>(i % 7));
            Requirement->Method = EEENM_Method::BiggerOrEqual;
            Requirement->Right = Scalar(Event, 0.f);
            // Entries line up with the target slots: null for First, the formula for Second.
            Event->TargetRequirements = {nullptr, Requirement};
            // Weights cycle through 1 to 5: event 0 gets 1, event 7 gets 3, and all 200 together
            // add up to 600.
            Event->Weight = Scalar(Event, 1.f + static_cast<float>(i % 5));
            Event->Triggers = NewObject<UEENM_Boolean>(Event);
            FEENM_Choice& Choice = Event->Choices.AddDefaulted_GetRef();
            Choice.X = Scalar(Event, 0.f);
            Choice.Y = Scalar(Event, 0.f);
            FCachedEvent& Entry = Collection->Events.AddDefaulted_GetRef();
            Entry.Event = Event;
            Entry.LoadedEvent = Event;
            Entry.Category = "Bench";
        }
        FEENM_CachedCategory& Category = Manager->CachedCategories.AddDefaulted_GetRef();
        Category.Category = "Bench";
        Category.Collections.Add(Collection);
        Manager->Balancer->SetCategoryObject(Primary, false);
    }
};

void BM_SelectionPass(benchmark::State& State)
{
    // Static because the library may call this function several times while it settles on an
    // iteration count; the rooted objects and the named collection are then built only once.
    static FSelectionSetup Setup;
    for (auto _ : State)
    {
        const bool bSelected = Setup.Manager->SelectEventFromCategory("Bench", {Setup.Primary});
        State.PauseTiming();
        if (!bSelected)
        {
            // SkipWithError does not leave the loop by itself, so the break has to follow it.
            State.SkipWithError("the pass selected no event");
            break;
        }
        Setup.Manager->ClearAllActiveEvents();
        State.ResumeTiming();
    }
    // Fixed text, so it must be edited together with NumEvents and NumTargets.
    State.SetLabel("200 events, 50 targets");
}
BENCHMARK(BM_SelectionPass)->Unit(benchmark::kMicrosecond);
} // namespace
