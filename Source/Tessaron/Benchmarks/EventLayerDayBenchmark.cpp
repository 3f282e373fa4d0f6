/*
 * Times one in-game day of the event layer over a world built in memory. The setup struct wires a
 * game state, a controller and an event manager to one another, fills one collection of events and
 * creates the families with their members; the benchmark then runs one day per timed iteration.
 * World, families and date carry over between iterations, so each day starts from the state the
 * last one left. The number of family events is reported next to the time.
 */
#include "CampaignBenchmarkWorld.h"
#include "EENM_Event.h"
#include "EENM_EventCollection.h"
#include "EENM_LogicNodes.h"
#include "EENM_MathNodes.h"
#include "EventLayerBenchmarkTypes.h"
#include "Families/FamilyBase.h"
#include "Families/FamilyData.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "Misc/ConfigCacheIni.h"
#include "Strategy/DaySettings.h"
#include "Strategy/StrategyPlayerController.h"
#include "Strategy/Tessaron_GameState.h"
#include "UObject/GarbageCollection.h"
#include "World.h"

#include <benchmark/benchmark.h>

namespace
{
// With the member count below this makes 200 * 15 = 3000 characters.
constexpr int32 FamilyCount = 200;
constexpr int32 MembersPerFamily = 15;
constexpr int32 EventCount = 50;

// Wraps a constant in a node, because the events hold their weights and choice values as nodes and
// not as plain numbers. The event that uses the node is its outer.
UEENM_Scalar* Scalar(UObject* Outer, float Value)
{
    auto* Node = NewObject<UEENM_Scalar>(Outer);
    Node->Value = Value;
    return Node;
}

UEENM_Boolean* Boolean(UObject* Outer, bool Value)
{
    auto* Node = NewObject<UEENM_Boolean>(Outer);
    Node->Value = Value;
    return Node;
}

// 200 AI families of 15 members in a campaign world, with a 50-event life collection and family
// events every 10 to 30 days.
struct FEventLayerSetup
{
    // Stays the first member: the two pointers below are read from it in their initializers, and
    // members are initialized in the order of their declaration.
    FCampaignBenchmarkWorld Campaign{"/Game/Maps/EventLayerDay"};
    UTessaron_GameInstance* GameInstance = Campaign.GameInstance;
    UWorld* World = Campaign.World;
    ATessaron_GameState* State = nullptr;
    AEventLayerBenchmarkManager* Manager = nullptr;
    TArray<UFamilyBase*> Families;

    FEventLayerSetup()
    {
        State = World->SpawnActor<ATessaron_GameState>();
        auto* Controller = World->SpawnActor<AStrategyPlayerController>();
        Manager = World->SpawnActor<AEventLayerBenchmarkManager>();
        // The events below ask for a target of type "Character", the same name this entry ties to
        // the character class, so the two strings have to stay equal.
        FEENM_TargetType& CharacterType = Manager->TargetTypes.AddDefaulted_GetRef();
        CharacterType.TargetType = "Character";
        CharacterType.Class = UCharacterBase::StaticClass();
        Controller->EventManager = Manager;
        State->CastrelGameInstance = GameInstance;
        State->EventManager = Manager;
        State->StrategyPlayerController = Controller;
        // The pointers and the interval are set after this call, so the values given here are the
        // ones that stand.
        Manager->Initialize();
        Manager->GameInstance = GameInstance;
        Manager->GameState = State;
        Manager->StrategyPlayerController = Controller;
        Manager->MinInterval = 10;
        Manager->MaxInterval = 30;

        auto* Collection = NewObject<UEENM_EventCollection>(GameInstance, FName("LifeEvents"));
        Collection->DefaultCategory = "Life";
        for (int32 Index = 0; Index < EventCount; ++Index)
        {
            auto* Event = NewObject<UEENM_Event>(GameInstance, FName(*FString::Printf("LifeEvent%d", Index)));
            Event->Category = "Life";
            // Weights run from 1 to 5 and repeat: event 7 gets 1 + 7 % 5 = 3. Fifty events make
            // ten of each weight, 150 in sum.
            Event->Weight = Scalar(Event, 1.f + static_cast<float>(Index % 5));
            Event->Triggers = Boolean(Event, true);
            FEENM_Target& Target = Event->Targets.AddDefaulted_GetRef();
            Target.TargetType = "Character";
            Target.TargetName = "Subject";
            for (int32 Choice = 0; Choice < 2; ++Choice)
            {
                // The reference points into the array and holds only until the next add, which may
                // move the elements, so each entry is filled before the loop adds another. Choice
                // 0 gets an AI weight of 1 and choice 1 a weight of 2, while both requirements
                // hold.
                FEENM_Choice& Entry = Event->Choices.AddDefaulted_GetRef();
                Entry.X = Scalar(Event, 10.f * Choice);
                Entry.Y = Scalar(Event, 0.f);
                Entry.Requirement = Boolean(Event, true);
                Entry.WeightForAI = Scalar(Event, 1.f + Choice);
            }
            FCachedEvent& Cached = Collection->Events.AddDefaulted_GetRef();
            Cached.Event = Event;
            Cached.Category = "Life";
            Cached.CanBeLifeEvent = true;
        }
        // The first list is what the manager's override of GetAllLoadedModCollections hands out,
        // the second is filled directly. A query made before this add, such as one during
        // Initialize, gets an empty array and false.
        Manager->BenchmarkCollections.Add(Collection);
        Manager->EventCollections.Add(Collection);

        for (int32 FamilyIndex = 0; FamilyIndex < FamilyCount; ++FamilyIndex)
        {
            auto* Data = NewObject<UFamilyData>(GameInstance, FName(*FString::Printf("Family%d_Data", FamilyIndex)));
            auto* Family = NewObject<UFamilyBase>(GameInstance, FName(*FString::Printf("Family%d", FamilyIndex)));
            Family->FamilyData = Data;
            Family->GameInstance = GameInstance;
            Family->GameState = State;
            Family->Controller = Controller;
            Family->EventManager = Manager;
            // Spreads the families over ten scales from 0.0 to 0.9: family 37 gets 7 / 10 = 0.7,
            // and twenty families share each value.
            Family->CurrentRandomDayScale = static_cast<float>(FamilyIndex % 10) / 10.f;
            for (int32 Member = 0; Member < MembersPerFamily; ++Member)
            {
                auto* Character = NewObject<UEventLayerBenchmarkCharacter>(GameInstance);
                // Membership is stored on both sides, so the family and the character each get an
                // entry for the other.
                Character->Families.Add(Family);
                Family->Members.Add(Character);
                GameInstance->Characters.Add(Character);
            }
            GameInstance->Families.Add(Family);
            Families.Add(Family);
        }
    }

    // One in-game day of the layer: every family's day, then 24 hours of the event runner.
    void RunDay()
    {
        for (UFamilyBase* Family : Families)
        {
            Family->DayChanged();
        }
        // Filled again on each call, so every day offers all 200 families to the checks, whatever
        // the day before left in the list.
        State->FamiliesToHaveEvents = Families;
        for (int32 Hour = 0; Hour < 24; ++Hour)
        {
            State->RunEventChecks();
        }
        // The date moves on last, so all 24 checks run on one date and the next iteration starts
        // on a new one.
        State->TotalDays.DateInDays += 1;
    }
};

void BM_EventLayerOneDay(benchmark::State& BenchmarkState)
{
    FEventLayerSetup Setup;
    // Seeded after the setup and just before the first day, so the days start from the same random
    // state in each run.
    FMath::RandInit(3);
    for (auto _ : BenchmarkState)
    {
        Setup.RunDay();
    }
    // kAvgIterations divides the value by the number of iterations: 600 events over 20 iterations
    // show as 30 a day.
    BenchmarkState.counters["family events"] =
        benchmark::Counter(static_cast<double>(Setup.GameInstance->EventCounters.FamilyEvents), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_EventLayerOneDay)->Unit(benchmark::kMillisecond);
} // namespace
