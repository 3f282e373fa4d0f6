#pragma once

#include "GameInstance/Tessaron_GameInstance.h"
#include "Misc/ConfigCacheIni.h"
#include "Strategy/DaySettings.h"
#include "UObject/GarbageCollection.h"
#include "World.h"

// A rooted game instance on a calendar of twelve 30-day months and a world it owns, for the
// benchmarks that wire the campaign's actors themselves. Going, it takes both down and forgets
// the calendar and the config, so the next benchmark starts clean.
struct FCampaignBenchmarkWorld
{
    UTessaron_GameInstance* GameInstance = nullptr;
    UWorld* World = nullptr;

    explicit FCampaignBenchmarkWorld(const char* MapName)
    {
        GameInstance = NewObject<UTessaron_GameInstance>();
        GameInstance->AddToRoot();
        GConfig->SetArray("/Script/Tessaron.DaySettings", "Months", {"30", "30", "30", "30", "30", "30", "30", "30", "30", "30", "30", "30"},
                          GGameIni);
        UDaySettings::GetInstance(GameInstance);
        World = UWorld::CreateWorld(GameInstance, FString(MapName));
        World->AddToRoot();
        World->OwningGameInstance = GameInstance;
    }

    ~FCampaignBenchmarkWorld()
    {
        World->CleanupWorld(EEndPlayReason::Quit);
        World->RemoveFromRoot();
        GameInstance->RemoveFromRoot();
        UDaySettings::ClearInstance();
        GConfig->Clear();
        CollectGarbage();
    }

    FCampaignBenchmarkWorld(const FCampaignBenchmarkWorld&) = delete;
    FCampaignBenchmarkWorld& operator=(const FCampaignBenchmarkWorld&) = delete;
};
