/*
 * Exercises the start and end of a game instance's life: what Init puts in place, what Shutdown
 * drops, and which registries the two data-clearing calls empty. The fixture gives each test a
 * fresh rooted instance, and a test that calls Init also calls Shutdown before TearDown unroots
 * it. The tutorial switch and the crash context's game data outlive the instance, so TearDown
 * resets both.
 */
#include "Characters/CharacterBase.h"
#include "BasicSettings_GameInstance.h"
#include "GameInstance/SaveHeaderFile.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "GameInstance/Tessaron_SaveGame.h"
#include "SaveGameSystem.h"
#include "Misc/CrashContext.h"
#include "TessaronTestProject.h"
#include "UObject/GarbageCollection.h"

namespace
{
struct TessaronStartupTest : testing::Test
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
        GameInstance->SetDisableTutorials(false);
        GameInstance->RemoveFromRoot();
        FCrashContext::ResetGameData();
    }

    // Roots the object besides listing it, so a test can tell whether emptying the registry also
    // released the root.
    template <typename T> T* MakeRooted(TArray<T*>& Registry)
    {
        T* Object = NewObject<T>(GameInstance);
        Object->AddToRoot();
        Registry.Add(Object);
        return Object;
    }
};
} // namespace

TEST_F(TessaronStartupTest, StartUpSetsTheGameVersionForCrashReports)
{
    // Has to be written before Init, which passes the version on to the crash context.
    GConfig->SetString("/Script/EngineSettings.GeneralProjectSettings", "ProjectVersion", "0.7.3", GGameIni);
    GameInstance->Init();
    EXPECT_EQ(FCrashContext::GetGameData("GameVersion"), "0.7.3");
    EXPECT_NE(GameInstance->DaySettingsCache, nullptr);
    GameInstance->Shutdown();
}

TEST_F(TessaronStartupTest, StartUpBuildsTheListOfSavesAfresh)
{
    UTessaron_SaveGame* Save = NewObject<UTessaron_SaveGame>();
    Save->IsDemo = UBasicSettings_GameInstance::GetRunningEditionIsDemo();
    Save->MapName = "SaveStart";
    ASSERT_TRUE(FSaveGameSystem::SaveGameToSlot(Save, "Kept", 0));
    // No save called "Gone" is written, so this entry would have to come from the old list.
    // Appending to it would give two entries, not one.
    FSaveHeaderData Stale;
    Stale.SaveFile = "Gone";
    GameInstance->SaveHeaderData.Add(Stale);

    GameInstance->Init();
    ASSERT_EQ(GameInstance->SaveHeaderData.Num(), 1);
    EXPECT_EQ(GameInstance->SaveHeaderData[0].SaveFile, "Kept");
    GameInstance->Shutdown();
}

TEST_F(TessaronStartupTest, ShutDownEmptiesTheRegistriesAndLetsTheirObjectsGo)
{
    GameInstance->Init();
    TArray<TWeakObjectPtr<UObject>> Former;
    Former.Add(MakeRooted(GameInstance->Characters));
    Former.Add(MakeRooted(GameInstance->DeadCharacters));

    GameInstance->Shutdown();
    EXPECT_TRUE(GameInstance->Characters.IsEmpty());
    EXPECT_TRUE(GameInstance->DeadCharacters.IsEmpty());
    EXPECT_EQ(GameInstance->DaySettingsCache, nullptr);
    EXPECT_EQ(UTradeMeter::GetCachedInstance(), nullptr);
    for (const TWeakObjectPtr<UObject>& Object : Former)
    {
        // Shutdown unroots the objects without destroying them, so they can still be read until
        // the collection below.
        ASSERT_TRUE(Object.IsValid());
        EXPECT_FALSE(Object->IsRooted()) << *Object->GetName();
    }
    CollectGarbage();
    for (const TWeakObjectPtr<UObject>& Object : Former)
    {
        EXPECT_FALSE(Object.IsValid());
    }
}

TEST_F(TessaronStartupTest, ANewGameAndTheReturnToTheMenuClearTheSameRegistries)
{
    // Both passes use one instance, so each fills the registries and sets the switch again before
    // clearing.
    for (const bool ReturnToMenu : {false, true})
    {
        MakeRooted(GameInstance->Characters);
        MakeRooted(GameInstance->DeadCharacters);
        GameInstance->SetDisableTutorials(true);
        ReturnToMenu ? GameInstance->ClearDataOnReturnToMenu() : GameInstance->ClearDataOnNewGame();
        EXPECT_TRUE(GameInstance->Characters.IsEmpty()) << ReturnToMenu;
        EXPECT_TRUE(GameInstance->DeadCharacters.IsEmpty()) << ReturnToMenu;
        EXPECT_FALSE(UTessaron_GameInstance::GetDisableTutorials()) << ReturnToMenu;
        EXPECT_FALSE(GameInstance->DisableTutorialsSaved) << ReturnToMenu;
    }
}
