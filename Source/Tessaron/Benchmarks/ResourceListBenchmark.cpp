// One refresh of a fiefdom's resource list shown in three panels: 24 resources in two groups,
// the panels showing all of them, those without and those with a fixed price; the owner's daily
// figures are worked out for every widget.
#include "Components/BoxPanels.h"
#include "Families/FamilyBase.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "Locations/LocationBase.h"
#include "Locations/ResourceData.h"
#include "Logging/Log.h"
#include "Strategy/StrategyPlayerController.h"
#include "Widgets/ResourceList.h"
#include "Widgets/ResourceWidget.h"
#include "World.h"

#include <benchmark/benchmark.h>

namespace
{
struct FResourceListWorld
{
    static constexpr int32 Resources = 24;

    UTessaron_GameInstance* GameInstance = nullptr;
    UWorld* World = nullptr;
    AStrategyPlayerController* Controller = nullptr;
    AFiefdom* Location = nullptr;
    UResourceList* List = nullptr;

    FResourceListWorld()
    {
        FLog::SetConsoleVerbosity(ELogVerbosity::Warning);
        GameInstance = NewObject<UTessaron_GameInstance>();
        GameInstance->AddToRoot();
        World = UWorld::CreateWorld(GameInstance, "/Game/Maps/ResourceListBenchmark");
        World->AddToRoot();
        Controller = World->SpawnActor<AStrategyPlayerController>();
        Location = World->SpawnActor<AFiefdom>();
        Location->StrategyController = Controller;
        // Without a live owner a refresh leaves every widget as it is.
        auto* Owner = NewObject<UFamilyBase>(GameInstance);
        Owner->GameInstance = GameInstance;
        Owner->Fiefdom = Location;
        GameInstance->Families.Add(Owner);
        Location->OwnerFamilyBase = Owner;
        for (int32 Index = 0; Index < Resources; ++Index)
        {
            auto* Resource = NewObject<UResourceData>(GameInstance, UResourceData::StaticClass(), FName(FString::Printf("Resource%d", Index)));
            Resource->AddToRoot();
            Resource->Index = Index;
            Resource->ResourceGroup = Index % 2;
            Resource->ResourcePriority = Index;
            Resource->UseFixedPrice = Index % 2 == 0;
            Location->Resources.Add({Resource, 100 * Index + 50});
        }
        List = CreateWidget<UResourceList>(Controller, UResourceList::StaticClass());
        List->AddToRoot();
        const TSoftClassPtr<UResourceWidget> WidgetClass(UResourceWidget::StaticClass());
        for (const EResources Filter : {EResources::AllResources, EResources::NoResourcesWithFixedPrices, EResources::OnlyResourcesWithFixedPrices})
        {
            auto* Panel = NewObject<UVerticalBox>(Controller);
            Panel->AddToRoot();
            Panel->TakeWidget();
            List->CreateList(Panel, WidgetClass, Location, true, true, false, false, Filter);
        }
    }

    static FResourceListWorld& Get()
    {
        static FResourceListWorld Game;
        return Game;
    }
};

void BM_LocationResourceListUpdate(benchmark::State& State)
{
    FResourceListWorld& Game = FResourceListWorld::Get();
    int32 Step = 0;
    for (auto _ : State)
    {
        // A changed stock each time, so that every figure is written again.
        Game.Location->Resources[0].Value = 100 * (++Step % 7);
        Game.List->UpdateList();
    }
    int32 Widgets = 0;
    for (const FResourceWidgetsList& Entry : Game.List->ResourceWidgets)
    {
        Widgets += Entry.Widgets.Num();
    }
    State.counters["Widgets"] = Widgets;
}
} // namespace

BENCHMARK(BM_LocationResourceListUpdate)->Unit(benchmark::kMicrosecond);
