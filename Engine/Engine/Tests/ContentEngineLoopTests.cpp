/*
 * Runs the real engine loop on the test project, from start-up through one frame to shutdown. Init
 * must bring up the content and the asset manager; a load is then requested, and its callback must
 * arrive in the next Tick. Loop, content, paths, config and objects are global state, so the test
 * undoes them at the end.
 */
#include "AssetManager.h"
#include "ContentStartup.h"
#include "ContentTestPaths.h"
#include "ContentTestTypes.h"
#include "Engine.h"
#include "EngineLoop.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/Paths.h"
#include "UObject/GarbageCollection.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

namespace
{
// The engine loop on the content test project: the start-up step brings content up and the
// frames deliver asset completions.
TEST(ContentEngineLoopTest, PrimaryAssetLoadCompletesInTheNextFrame)
{
    FLaunchOptions Options;
    Options.ContentDir = ContentTest::ContentDir();
    Options.SavedDir = ContentTest::MakeScratchDir("LoopSaved");
    Options.bHeadless = true;
    Options.Map = "/Game/Maps/TestMap";
    FEngineLoop Loop;
    FString Error;
    ASSERT_TRUE(Loop.Init(Options, Error)) << *Error;

    UAssetManager* Manager = UAssetManager::GetIfValid();
    ASSERT_NE(Manager, nullptr);
    EXPECT_EQ(GEngine->AssetManager, Manager);
    EXPECT_EQ(Manager->GetClass(), UContentTestAssetManager::StaticClass());
    // A broken asset is recorded as a problem but does not make Init fail.
    EXPECT_TRUE(FContentStartup::GetProblems().ContainsByPredicate([](const FString& Problem) { return Problem.Contains("DA_Broken.json"); }));

    int32 Gold = 0;
    int32 Calls = 0;
    // The callback captures locals by reference, so it has to run before the test returns.
    Manager->LoadPrimaryAssetsWithType("TestItem", {}, FStreamableDelegate::CreateLambda([&] {
        ++Calls;
        const UDataTable* Table = LoadObject<UDataTable>(nullptr, "/Game/Tables/DT_Costs.DT_Costs");
        const FContentTestRow* Row = Table ? Table->FindRow<FContentTestRow>("Alliance", "end to end") : nullptr;
        // -1 means the callback ran but found no row, while 0 means it never ran.
        Gold = Row ? Row->Gold : -1;
    }));
    // The request must not call back from within itself, so callers can finish their own setup
    // first.
    EXPECT_EQ(Calls, 0);
    ASSERT_TRUE(Loop.Tick(1.f / 60.f, Error)) << *Error;
    EXPECT_EQ(Calls, 1);
    EXPECT_EQ(Gold, 120);
    EXPECT_NE(Manager->GetPrimaryAssetObject(FPrimaryAssetId("TestItem", "DA_Sword")), nullptr);

    // The loop ends before the content is shut down, and garbage is collected last, once nothing
    // above still needs the objects.
    Loop.Exit();
    FContentStartup::Shutdown();
    FPaths::SetProjectContentDir(FString());
    FPaths::SetProjectSavedDir(FString());
    GConfig->Clear();
    CollectGarbage();
}
} // namespace
