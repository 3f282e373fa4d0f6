#include "Engine.h"
#include "EngineLoop.h"
#include "MapTestTypes.h"
#include "TessaronTestProject.h"
#include "World.h"

// A headless engine on the test content, for a world to search and spawn in.
class FMapManagerTest : public ::testing::Test
{
protected:
    FTessaronTestProject Project;
    FEngineLoop Loop;
    UWorld* World = nullptr;

    void SetUp() override
    {
        FLaunchOptions Options;
        Options.ContentDir = TessaronTestContentDir();
        Options.SavedDir = FString(TessaronTest::MakeScratchDir("Tessaron_MapManager_Saved").string());
        Options.bHeadless = true;
        FString Error;
        ASSERT_TRUE(Loop.Init(Options, Error)) << *Error;
        World = GEngine->World;
        ASSERT_NE(World, nullptr);
    }

    void TearDown() override { Loop.Exit(); }

    int32 CountManagers() const
    {
        int32 Count = 0;
        for (AActor* Actor : World->GetActors())
        {
            Count += Cast<AMapManager>(Actor) ? 1 : 0;
        }
        return Count;
    }
};

TEST_F(FMapManagerTest, WithoutAManagerOneOfTheGivenClassIsSpawnedAtTheOriginOnce)
{
    const TSoftClassPtr<AMapManager> Class(ATestMapManager::StaticClass());
    AMapManager* Manager = AMapManager::FindMapManager(World, Class);
    ASSERT_NE(Manager, nullptr);
    EXPECT_EQ(Manager->GetClass(), ATestMapManager::StaticClass());
    EXPECT_EQ(Manager->GetActorLocation(), FVector::ZeroVector);
    EXPECT_EQ(AMapManager::FindMapManager(World, Class), Manager);
    EXPECT_EQ(AMapManager::FindMapManager(World, TSoftClassPtr<AMapManager>()), Manager);
    EXPECT_EQ(CountManagers(), 1);
}

TEST_F(FMapManagerTest, TheClassMustMatchExactly)
{
    AMapManager* Base = World->SpawnActor<AMapManager>();
    AMapManager* Derived = World->SpawnActor<ATestMapManager>();
    ASSERT_NE(Base, nullptr);
    ASSERT_NE(Derived, nullptr);
    EXPECT_EQ(AMapManager::FindMapManager(World, TSoftClassPtr<AMapManager>(ATestMapManager::StaticClass())), Derived);
    EXPECT_EQ(AMapManager::FindMapManager(World, TSoftClassPtr<AMapManager>(AMapManager::StaticClass())), Base);

    // A manager on its way out is not found; a fresh one takes its place.
    Derived->Destroy();
    AMapManager* Fresh = AMapManager::FindMapManager(World, TSoftClassPtr<AMapManager>(ATestMapManager::StaticClass()));
    ASSERT_NE(Fresh, nullptr);
    EXPECT_NE(Fresh, Derived);
}

TEST_F(FMapManagerTest, NothingWithoutAWorldOrAUsableClass)
{
    EXPECT_EQ(AMapManager::FindMapManager(nullptr, TSoftClassPtr<AMapManager>(ATestMapManager::StaticClass())), nullptr);
    // No class given and none in the world: there is nothing to spawn.
    EXPECT_EQ(AMapManager::FindMapManager(World, TSoftClassPtr<AMapManager>()), nullptr);
    // A class that is not a map manager, and one that does not resolve.
    EXPECT_EQ(AMapManager::FindMapManager(World, TSoftClassPtr<AMapManager>(FSoftObjectPath(AActor::StaticClass()))), nullptr);
    EXPECT_EQ(AMapManager::FindMapManager(World, TSoftClassPtr<AMapManager>(FSoftObjectPath(FString("/Script/Tessaron.NoSuchManager")))), nullptr);
    EXPECT_EQ(CountManagers(), 0);
}
