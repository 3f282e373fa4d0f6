#pragma once

#include "Characters/SkillSettings.h"
#include "Characters/TradeMeter.h"
#include "Locations/PopulationGrowth.h"
#include "LocalAnalytics.h"
#include "Logging/Log.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Strategy/DaySettings.h"
#include "TessaronTestDirs.h"
#include "TessaronTestPrinters.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

// The checked-in test content of the game module.
inline FString TessaronTestContentDir()
{
    return FString(TessaronTest::SourceDir()) + "/Source/Tessaron/Tests/Content";
}

// Points config and saved files at a test project for the life of a test and starts and ends it
// without configuration singletons, so no test sees another's settings.
class FTessaronTestProject
{
public:
    explicit FTessaronTestProject(const FString& ContentDir = TessaronTestContentDir(), const std::string& Name = "Tessaron")
    {
        SavedDir = TessaronTest::MakeScratchDir(Name + "_Saved");
        FPaths::SetProjectContentDir(ContentDir);
        FPaths::SetProjectSavedDir(FString(SavedDir.string()));
        GConfig->Clear();
        ClearSingletons();
    }
    ~FTessaronTestProject()
    {
        ClearSingletons();
        FPaths::SetProjectContentDir(FString());
        FPaths::SetProjectSavedDir(FString());
        GConfig->Clear();
    }
    FTessaronTestProject(const FTessaronTestProject&) = delete;
    FTessaronTestProject& operator=(const FTessaronTestProject&) = delete;

    // Every analytics line written during the test.
    FString AnalyticsEvents() const
    {
        FString Text;
        FFileHelper::LoadFileToString(Text, FLocalAnalytics::GetEventsFilename());
        return Text;
    }

    static void ClearSingletons()
    {
        UDaySettings::ClearInstance();
        UTradeMeter::ClearInstance();
        UPopulationGrowth::ClearCachedPopulationGrowth();
        USkillSettings::ClearCachedSkillSettings();
    }

private:
    std::filesystem::path SavedDir;
};

// Collects every log line while alive.
class FTessaronLogCapture : public FOutputDevice
{
public:
    FString Text;
    FTessaronLogCapture() { FLog::AddOutputDevice(this); }
    ~FTessaronLogCapture() override { FLog::RemoveOutputDevice(this); }
    void Serialize(const FString& Message, ELogVerbosity, FName) override { Text += Message + "\n"; }
};
