#include "ContentStartup.h"
#include "Engine.h"
#include "EngineLoop.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "TessaronTestProject.h"
#include "UObject/GarbageCollection.h"

// The engine starts the game's own game instance from the test content's Engine ini; its
// start-up reads the Game ini before the first level runs.
TEST(TessaronGameStart, TheEngineStartsTheGameInstanceWithItsSettings)
{
    FTessaronTestProject Project;
    FLaunchOptions Options;
    Options.ContentDir = TessaronTestContentDir();
    Options.SavedDir = FString(TessaronTest::MakeScratchDir("Tessaron_Start_Saved").string());
    Options.bHeadless = true;
    FEngineLoop Loop;
    FString Error;
    ASSERT_TRUE(Loop.Init(Options, Error)) << *Error;

    auto* GameInstance = Cast<UTessaron_GameInstance>(GEngine->GameInstance);
    ASSERT_NE(GameInstance, nullptr);
    ASSERT_NE(GameInstance->DaySettingsCache, nullptr);
    EXPECT_EQ(GameInstance->DaySettingsCache, UDaySettings::GetInstance(nullptr));
    EXPECT_EQ(GameInstance->DaySettingsCache->FirstYear, 960);
    EXPECT_EQ(UDaySettings::GetDaysInYear(nullptr), 90);
    EXPECT_NE(UTradeMeter::GetCachedInstance(), nullptr);

    Loop.Exit();
    EXPECT_EQ(UTradeMeter::GetCachedInstance(), nullptr);
    FContentStartup::Shutdown();
    CollectGarbage();
}
