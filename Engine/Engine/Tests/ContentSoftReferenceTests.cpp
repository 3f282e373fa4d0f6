/*
 * Checks how soft object paths behave against the test project's content: resolving in memory,
 * loading on demand, reading again after garbage collection, failing with a message and loading
 * asynchronously. ContentFixture shuts the content down, collects garbage and initializes it again
 * before each test, so no test finds an asset that an earlier one loaded. The asynchronous test
 * queues its requests and then calls RunFrame, which runs the pending game thread tasks and so
 * delivers the completions.
 */
#include "AssetManager.h"
#include "ContentLoader.h"
#include "ContentTestFixture.h"
#include "ContentTestTypes.h"
#include "UObject/UObjectGlobals.h"

namespace
{
class SoftReferenceTest : public ContentFixture
{
};

TEST_F(SoftReferenceTest, ResolvesInMemoryOrLoadsOnDemand)
{
    const TSoftObjectPtr<UContentTestItem> Gem(FSoftObjectPath("/Game/Items/Extra/DA_Gem.DA_Gem"));
    // Get only looks in memory. Before the first load it gives null and IsPending is true, because
    // the path is set but not yet resolved.
    EXPECT_EQ(Gem.Get(), nullptr);
    EXPECT_TRUE(Gem.IsPending());

    UContentTestItem* Loaded = Gem.LoadSynchronous();
    ASSERT_NE(Loaded, nullptr);
    EXPECT_EQ(Loaded->Value, 1);
    EXPECT_EQ(Loaded->GetPathName(), FString("/Game/Items/Extra/DA_Gem.DA_Gem"));
    EXPECT_EQ(Gem.Get(), Loaded);
    EXPECT_EQ(LoadObject<UContentTestItem>(nullptr, "/Game/Items/Extra/DA_Gem.DA_Gem"), Loaded);
    // A package name stands for its main object.
    EXPECT_EQ(TSoftObjectPtr<UContentTestItem>(FSoftObjectPath("/Game/Items/Extra/DA_Gem")).LoadSynchronous(), Loaded);
}

TEST_F(SoftReferenceTest, CollectedAssetIsReadAgain)
{
    const TSoftObjectPtr<UContentTestItem> Gem(FSoftObjectPath("/Game/Items/Extra/DA_Gem.DA_Gem"));
    ASSERT_NE(Gem.LoadSynchronous(), nullptr);
    // A soft pointer does not keep its target alive, so the collection takes the asset and the
    // next LoadSynchronous must build a new object. The label is compared, not the old address,
    // which the new object could happen to reuse.
    CollectGarbage();
    EXPECT_EQ(Gem.Get(), nullptr);
    ASSERT_NE(Gem.LoadSynchronous(), nullptr);
    EXPECT_EQ(Gem.Get()->Label, FString("Gem"));
}

TEST_F(SoftReferenceTest, HardReferencesLoadWithTheAsset)
{
    UContentTestCollection* Collection = LoadObject<UContentTestCollection>(nullptr, "/Game/Collections/EC_Main.EC_Main");
    ASSERT_NE(Collection, nullptr);
    ASSERT_EQ(Collection->Items.Num(), 2);
    EXPECT_EQ(Collection->Items[0].ToString(), FString("/Game/Items/DA_Sword.DA_Sword"));
    // Loading the collection reads the path of a soft item but not the item itself, so Get stays
    // null until something loads it.
    EXPECT_EQ(Collection->Items[0].Get(), nullptr);
    EXPECT_NE(Collection->Items[1].LoadSynchronous(), nullptr);
}

TEST_F(SoftReferenceTest, BadPathsAndBadFilesGiveNullWithAMessage)
{
    struct FCase
    {
        const char* Path;
        const char* Problem;
    };
    const FCase Cases[] = {
        {"/Game/Items/DA_Nothing.DA_Nothing", "there is no file"},
        {"/Game/../Secrets/DA_X.DA_X", "cannot load"},
        {"/NoRoot/DA_X.DA_X", "not mounted"},
        {"/Game/Items/DA_Broken.DA_Broken", "DA_Broken.json: not valid JSON"},
        {"/Game/Items/DA_Misspelt.DA_Misspelt", "DA_Misspelt.json"},
        {"/Game/Maps/TestMap.TestMap", "is a level"},
        {"/Game/Classes/BP_Loop.BP_Loop_C", "BP_Loop"},
        {"/Game/Items/DA_Sword.Elsewhere", "holds no object"},
    };
    for (const FCase& Case : Cases)
    {
        FString Error;
        EXPECT_EQ(FContentLoader::LoadObjectFromPath(nullptr, Case.Path, &Error), nullptr) << Case.Path;
        EXPECT_TRUE(Error.Contains(Case.Problem)) << Case.Path << ": " << *Error;
    }
    EXPECT_EQ(TSoftObjectPtr<UContentTestItem>(FSoftObjectPath("/Game/Items/DA_Misspelt.DA_Misspelt")).LoadSynchronous(), nullptr);
}

TEST_F(SoftReferenceTest, StreamableManagerLoadsAsynchronously)
{
    FStreamableManager& Streamable = UAssetManager::GetStreamableManager();
    int32 Calls = 0;
    std::shared_ptr<FStreamableHandle> Handle =
        Streamable.RequestAsyncLoad(FSoftObjectPath("/Game/Items/DA_Shield.DA_Shield"), FStreamableDelegate::CreateLambda([&] { ++Calls; }));
    // The request is only queued: neither the handle nor the manager reports completion before
    // RunFrame.
    EXPECT_FALSE(Handle->HasLoadCompleted());
    EXPECT_FALSE(Streamable.IsAsyncLoadComplete(FSoftObjectPath("/Game/Items/DA_Shield.DA_Shield")));
    RunFrame();
    EXPECT_EQ(Calls, 1);
    ASSERT_TRUE(Handle->HasLoadCompleted());
    UObject* Shield = Handle->GetLoadedAsset();
    ASSERT_NE(Shield, nullptr);

    // The handle holds its asset until released.
    CollectGarbage();
    EXPECT_EQ(Handle->GetLoadedAsset(), Shield);
    Handle->ReleaseHandle();
    CollectGarbage();
    // After the release nothing holds the asset, and the handle reports null instead of the
    // address of a destroyed object.
    EXPECT_EQ(Handle->GetLoadedAsset(), nullptr);

    // A completion bound by function name; a function that takes or returns values is not called.
    UContentTestThing* Listener = NewObject<UContentTestThing>();
    Streamable.RequestAsyncLoad(FSoftObjectPath("/Game/Items/DA_Shield.DA_Shield"), FStreamableDelegate::CreateUFunction(Listener, "OnLoaded"));
    Streamable.RequestAsyncLoad(FSoftObjectPath("/Game/Items/DA_Shield.DA_Shield"), FStreamableDelegate::CreateUFunction(Listener, "GetPower"));
    Streamable.RequestAsyncLoad(FSoftObjectPath("/Game/Items/DA_Shield.DA_Shield"), FStreamableDelegate::CreateUFunction(Listener, "Missing"));
    RunFrame();
    // Of the three bound names only OnLoaded raises this count, so three completions in one frame
    // leave it at 1.
    EXPECT_EQ(Listener->LoadedCalls, 1);

    std::shared_ptr<FStreamableHandle> Canceled =
        Streamable.RequestAsyncLoad(FSoftObjectPath("/Game/Items/DA_Shield.DA_Shield"), FStreamableDelegate::CreateLambda([&] { ++Calls; }));
    Canceled->CancelHandle();
    RunFrame();
    // The count is still 1 from the first request: cancelling before the frame stops the queued
    // completion from running.
    EXPECT_EQ(Calls, 1);
    EXPECT_TRUE(Canceled->WasCanceled());
}
} // namespace
