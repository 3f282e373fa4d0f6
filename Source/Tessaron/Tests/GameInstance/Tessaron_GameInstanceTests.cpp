/*
 * Checks how the game instance makes, replaces and drops the settings singletons, whose pointers
 * it mirrors in its own cache fields. Refreshing fills the singletons and the mirrors together and
 * clearing empties both, but a getter called later makes a singleton without touching the mirrors.
 * Init and Shutdown are tested as the usual way into those two steps. The last test covers the
 * tutorial switch, a process-wide value with a saved copy on the instance.
 */
#include "GameInstance/Tessaron_GameInstance.h"
#include "TessaronTestProject.h"
#include "UObject/GarbageCollection.h"

namespace
{
struct TessaronGameInstanceTest : testing::Test
{
    FTessaronTestProject Project;
    UTessaron_GameInstance* GameInstance = nullptr;

    void SetUp() override
    {
        GameInstance = NewObject<UTessaron_GameInstance>();
        GameInstance->AddToRoot();
    }
    void TearDown() override
    {
        // The switch is static and would carry over into the next test.
        GameInstance->SetDisableTutorials(false);
        GameInstance->RemoveFromRoot();
    }

    // Call this only while the caches are filled. UDaySettings::GetInstance makes an object when
    // none is set, so asking after a clear would itself create a singleton. GetCachedInstance only
    // reports, so two nulls would pass as equal there.
    void ExpectCachesAreTheSingletons() const
    {
        EXPECT_EQ(GameInstance->DaySettingsCache, UDaySettings::GetInstance(nullptr));
        EXPECT_EQ(GameInstance->TradeMeterCache, UTradeMeter::GetCachedInstance());
        EXPECT_EQ(GameInstance->PopulationGrowthCache, UPopulationGrowth::CreateCachedPopulationGrowth(nullptr));
        EXPECT_EQ(GameInstance->SkillSettingsCache, USkillSettings::CreateCachedSkillSettings(nullptr));
    }
};
} // namespace

TEST_F(TessaronGameInstanceTest, ARefreshMakesEverySingletonAnewFromTheGameIni)
{
    GameInstance->RefreshSettingsCaches();
    // Copies of the pointers, because the second refresh overwrites the fields they come from.
    UObject* const First[] = {GameInstance->DaySettingsCache, GameInstance->TradeMeterCache, GameInstance->PopulationGrowthCache,
                              GameInstance->SkillSettingsCache};
    for (UObject* Object : First)
    {
        ASSERT_NE(Object, nullptr);
        EXPECT_EQ(Object->GetOuter(), GameInstance);
        EXPECT_TRUE(Object->IsRooted());
    }
    ExpectCachesAreTheSingletons();

    // The figures below come from the test project's game ini, apart from those marked as class
    // defaults, which show that a setting missing there keeps its built-in value.
    EXPECT_EQ(GameInstance->DaySettingsCache->Months, (TArray<int32>{31, 28, 31}));
    EXPECT_EQ(GameInstance->DaySettingsCache->FirstYear, 960);
    EXPECT_EQ(GameInstance->TradeMeterCache->ShortageMaxDays, 90);
    EXPECT_EQ(GameInstance->TradeMeterCache->RelationsMultiplier, 0.25f);
    EXPECT_EQ(GameInstance->TradeMeterCache->MinCapacityMultiplier, 10); // class default
    EXPECT_EQ(GameInstance->PopulationGrowthCache->PopulationGrowthPerHappinessLevel, (TArray<int32>{-2, 0, 3}));
    EXPECT_EQ(GameInstance->PopulationGrowthCache->BaseMaxGrowth, 800);
    EXPECT_EQ(GameInstance->PopulationGrowthCache->PopulationGrowthHappinessRange, 25); // class default
    EXPECT_EQ(GameInstance->SkillSettingsCache->Limits, (TArray<int32>{10, 25}));

    GameInstance->RefreshSettingsCaches();
    const UObject* const Second[] = {GameInstance->DaySettingsCache, GameInstance->TradeMeterCache, GameInstance->PopulationGrowthCache,
                                     GameInstance->SkillSettingsCache};
    for (int32 Index = 0; Index < 4; ++Index)
    {
        // The test runs no collection between the refreshes; one would destroy the unrooted
        // objects and leave the pointers in First dangling.
        EXPECT_NE(Second[Index], First[Index]) << Index;
        EXPECT_FALSE(First[Index]->IsRooted()) << Index;
    }
    ExpectCachesAreTheSingletons();
}

TEST_F(TessaronGameInstanceTest, AfterAClearTheSingletonsAreMadeByWhoeverAsksAndTheMirrorsStayNull)
{
    GameInstance->RefreshSettingsCaches();
    UDaySettings* const OldDays = GameInstance->DaySettingsCache;
    GameInstance->ClearSettingsCaches();
    EXPECT_EQ(GameInstance->DaySettingsCache, nullptr);
    EXPECT_EQ(GameInstance->TradeMeterCache, nullptr);
    EXPECT_EQ(GameInstance->PopulationGrowthCache, nullptr);
    EXPECT_EQ(GameInstance->SkillSettingsCache, nullptr);
    EXPECT_EQ(UTradeMeter::GetCachedInstance(), nullptr);
    EXPECT_FALSE(OldDays->IsRooted());

    // Serves as a recognisable outer: a singleton whose outer is Other was made by the call below
    // and not by the game instance.
    UObject* Other = NewObject<UObject>();
    UDaySettings* NewDays = UDaySettings::GetInstance(Other);
    EXPECT_NE(NewDays, OldDays);
    EXPECT_EQ(NewDays->GetOuter(), Other);
    UTradeMeter* NewMeter = UTradeMeter::GetInstance(Other);
    EXPECT_EQ(UTradeMeter::GetCachedInstance(), NewMeter);
    EXPECT_EQ(GameInstance->DaySettingsCache, nullptr);
    EXPECT_EQ(GameInstance->TradeMeterCache, nullptr);
}

TEST_F(TessaronGameInstanceTest, SingletonsOutliveACollectionOnlyWhileTheyAreSet)
{
    // The local raw pointer keeps nothing alive, so surviving the first collection is due to the
    // singleton being set. The weak pointer can be asked after the object has gone.
    UTradeMeter* Meter = UTradeMeter::GetInstance(nullptr);
    const TWeakObjectPtr<UTradeMeter> Weak(Meter);
    CollectGarbage();
    EXPECT_TRUE(Weak.IsValid());
    UTradeMeter::ClearInstance();
    CollectGarbage();
    EXPECT_FALSE(Weak.IsValid());
}

TEST_F(TessaronGameInstanceTest, StartUpReadsTheSettingsAndShutDownDropsThem)
{
    GameInstance->Init();
    ExpectCachesAreTheSingletons();
    // The three months of the test calendar add up to 31 + 28 + 31 = 90 days.
    EXPECT_EQ(UDaySettings::GetDaysInYear(nullptr), 90);
    GameInstance->Shutdown();
    EXPECT_EQ(GameInstance->DaySettingsCache, nullptr);
    EXPECT_EQ(UTradeMeter::GetCachedInstance(), nullptr);
}

TEST_F(TessaronGameInstanceTest, StartUpReportsAnUnusableCalendar)
{
    const std::filesystem::path Content = TessaronTest::MakeScratchDir("Tessaron_NoMonths_Content");
    std::filesystem::create_directories(Content / "Config");
    // The section is present and sets a first year but lists no months, so the calendar is
    // unusable although the file itself reads without trouble.
    ASSERT_TRUE(FFileHelper::SaveStringToFile("[/Script/Tessaron.DaySettings]\nFirstYear=3\n",
                                              FString((Content / "Config" / "DefaultGame.ini").string())));
    // Made only after its ini has been written. As a local it is destroyed at the end of the test,
    // before the fixture's own project.
    FTessaronTestProject NoMonths(FString(Content.string()), "Tessaron_NoMonths");
    FTessaronLogCapture Log;
    GameInstance->Init();
    EXPECT_TRUE(Log.Text.Contains("Configuration error in the day settings: the calendar has no months")) << Log.Text;
    EXPECT_TRUE(NoMonths.AnalyticsEvents().Contains("the calendar has no months"));
    // The game goes on with what it has.
    ASSERT_NE(GameInstance->DaySettingsCache, nullptr);
    // Without months no year can be worked out from day 100, and the result is 0 rather than the
    // configured first year of 3.
    EXPECT_EQ(UDaySettings::GetBirthYear(nullptr, FTessaronDate(100)), 0);
    GameInstance->Shutdown();
}

TEST_F(TessaronGameInstanceTest, TheTutorialSwitchIsProcessWideAndSavedWithTheCampaign)
{
    EXPECT_FALSE(UTessaron_GameInstance::GetDisableTutorials());
    GameInstance->SetDisableTutorials(true);
    EXPECT_TRUE(UTessaron_GameInstance::GetDisableTutorials());
    EXPECT_TRUE(GameInstance->DisableTutorialsSaved);

    // A loaded campaign's choice lies in the saved field until it is set again.
    GameInstance->DisableTutorialsSaved = false;
    EXPECT_TRUE(UTessaron_GameInstance::GetDisableTutorials());
    // Passing the saved field through the setter is what makes a loaded choice take effect;
    // writing the field alone left the switch on.
    GameInstance->SetDisableTutorials(GameInstance->DisableTutorialsSaved);
    EXPECT_FALSE(UTessaron_GameInstance::GetDisableTutorials());
}
