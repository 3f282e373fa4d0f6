/*
 * Drives the asset manager through listing, loading, holding and unloading primary assets, using
 * the content that the fixture provides. A load call only makes the request; RunFrame has to pass
 * before its objects can be fetched and its completion has run. Most tests therefore make a
 * request, run a frame and then look up objects by id. Garbage collection is run explicitly where
 * a test needs to tell a held object from a released one.
 */
#include "AssetManager.h"
#include "ContentTestFixture.h"
#include "ContentTestTypes.h"
#include "UObject/UObjectGlobals.h"

namespace
{
class AssetManagerTest : public ContentFixture
{
protected:
    static UAssetManager& Manager() { return UAssetManager::Get(); }
    static FPrimaryAssetId Item(const char* Name) { return FPrimaryAssetId("TestItem", FName(Name)); }
    // Writes each id as "Type:Name", so a whole list, order included, can be compared with plain
    // strings.
    static TArray<FString> Names(const TArray<FPrimaryAssetId>& Ids)
    {
        TArray<FString> Result;
        for (const FPrimaryAssetId& Id : Ids)
        {
            Result.Add(Id.ToString());
        }
        return Result;
    }
};

TEST_F(AssetManagerTest, ManagerIsTheConfiguredClass)
{
    EXPECT_TRUE(UAssetManager::IsValid());
    EXPECT_EQ(Manager().GetClass(), UContentTestAssetManager::StaticClass());
}

TEST_F(AssetManagerTest, ListsIdsOfATypeInStableOrder)
{
    TArray<FPrimaryAssetId> Ids;
    ASSERT_TRUE(Manager().GetPrimaryAssetIdList("TestItem", Ids));
    // The broken file is left out; the misspelt one is listed (it fails only when loaded).
    EXPECT_EQ(Names(Ids), (TArray<FString>{"TestItem:DA_Misspelt", "TestItem:DA_Shield", "TestItem:DA_Sword", "TestItem:DA_Gem",
                                           "TestItem:DA_ModItem"}));

    // Emptied so that the second list is compared on its own, whatever the first query left
    // behind.
    Ids.Reset();
    ASSERT_TRUE(Manager().GetPrimaryAssetIdList("TestCollection", Ids));
    EXPECT_EQ(Names(Ids), (TArray<FString>{"TestCollection:EC_Main", "TestCollection:EC_Mod"}));

    EXPECT_FALSE(Manager().GetPrimaryAssetIdList("Nothing", Ids));
    EXPECT_EQ(Manager().GetPrimaryAssetPath(Item("DA_Gem")).ToString(), FString("/Game/Items/Extra/DA_Gem.DA_Gem"));
    EXPECT_EQ(Manager().GetPrimaryAssetPath(Item("DA_ModItem")).ToString(), FString("/GoodMod/Items/DA_ModItem.DA_ModItem"));
    // An id that was left out of the list has a null path instead of causing an error.
    EXPECT_TRUE(Manager().GetPrimaryAssetPath(Item("DA_Broken")).IsNull());
    EXPECT_EQ(Manager().GetPrimaryAssetIdForPath(FSoftObjectPath("/Game/Items/DA_Sword.DA_Sword")), Item("DA_Sword"));
}

TEST_F(AssetManagerTest, CompletionComesOnALaterFrameNeverInsideTheRequest)
{
    int32 Calls = 0;
    Manager().LoadPrimaryAssetsWithType("TestItem", {}, FStreamableDelegate::CreateLambda([&] { ++Calls; }));
    EXPECT_EQ(Calls, 0);
    // The object is not there yet either: the request itself loads nothing that can be seen before
    // the next frame.
    EXPECT_EQ(Manager().GetPrimaryAssetObject(Item("DA_Sword")), nullptr);

    RunFrame();
    EXPECT_EQ(Calls, 1);
    UContentTestItem* Sword = Manager().GetPrimaryAssetObject<UContentTestItem>(Item("DA_Sword"));
    ASSERT_NE(Sword, nullptr);
    EXPECT_EQ(Sword->Value, 10);
    EXPECT_EQ(Sword->Label, FString("Sword"));
    EXPECT_EQ(Manager().GetPrimaryAssetIdForObject(Sword), Item("DA_Sword"));
    // The misspelt asset is refused when loaded; the others still complete.
    EXPECT_EQ(Manager().GetPrimaryAssetObject(Item("DA_Misspelt")), nullptr);
    // A second frame shows that a completion is delivered once and not repeated.
    RunFrame();
    EXPECT_EQ(Calls, 1);
}

TEST_F(AssetManagerTest, CompletionsRunInRequestOrderAndChainedRequestsWaitAFrame)
{
    // The first three requests are made before any frame and finish together in the first one. The
    // chained request is made from inside a completion, so it waits for the second frame.
    TArray<FString> Order;
    Manager().LoadPrimaryAsset(Item("DA_Sword"), {}, FStreamableDelegate::CreateLambda([&] {
        Order.Add("first");
        Manager().LoadPrimaryAsset(Item("DA_Gem"), {}, FStreamableDelegate::CreateLambda([&] { Order.Add("chained"); }));
    }));
    // Requests with nothing to load still complete, and they keep their place in the queue rather
    // than calling back at once.
    Manager().LoadPrimaryAssetsWithType("NoSuchType", {}, FStreamableDelegate::CreateLambda([&] { Order.Add("empty type"); }));
    Manager().LoadAssetList({}, FStreamableDelegate::CreateLambda([&] { Order.Add("empty list"); }));
    EXPECT_TRUE(Order.IsEmpty());

    RunFrame();
    EXPECT_EQ(Order, (TArray<FString>{"first", "empty type", "empty list"}));
    RunFrame();
    EXPECT_EQ(Order, (TArray<FString>{"first", "empty type", "empty list", "chained"}));
}

TEST_F(AssetManagerTest, CompletionOfAGoneObjectIsNotDelivered)
{
    UContentTestThing* Listener = NewObject<UContentTestThing>();
    int32 Calls = 0;
    Manager().LoadPrimaryAsset(Item("DA_Gem"), {}, FStreamableDelegate::CreateWeakLambda(Listener, [&] { ++Calls; }));
    // Marking the listener is enough to silence its completion, with no collection needed. The
    // load goes ahead regardless, as the last check shows.
    Listener->MarkPendingKill();
    RunFrame();
    EXPECT_EQ(Calls, 0);
    EXPECT_NE(Manager().GetPrimaryAssetObject(Item("DA_Gem")), nullptr);
}

TEST_F(AssetManagerTest, HeldUntilUnloaded)
{
    Manager().LoadPrimaryAssetsWithType("TestItem");
    RunFrame();
    // The test keeps no reference to the loaded items, so surviving this collection depends on the
    // manager holding them.
    CollectGarbage();
    EXPECT_NE(Manager().GetPrimaryAssetObject(Item("DA_Shield")), nullptr);
    EXPECT_TRUE(Manager().IsPrimaryAssetHeld(Item("DA_Shield")));

    // Four rather than the five listed ids, because DA_Misspelt is refused on loading and is never
    // held.
    EXPECT_EQ(Manager().UnloadPrimaryAssetsWithType("TestItem"), 4);
    // Unloading gives up the hold; the collection then removes the objects, so the lookup below
    // finds null.
    CollectGarbage();
    EXPECT_EQ(Manager().GetPrimaryAssetObject(Item("DA_Shield")), nullptr);

    TArray<UObject*> Loaded;
    // With no item of the type loaded the object list reports false, unlike the id list, which
    // answers without loading.
    EXPECT_FALSE(Manager().GetPrimaryAssetObjectList("TestItem", Loaded));
}

TEST_F(AssetManagerTest, BundlesLoadTheirSoftReferences)
{
    // Only the "HUD" bundle is asked for, so Next is loaded along with the sword while Other stays
    // an unresolved soft reference.
    Manager().LoadPrimaryAsset(Item("DA_Sword"), {"HUD"});
    RunFrame();
    const UContentTestItem* Sword = Manager().GetPrimaryAssetObject<UContentTestItem>(Item("DA_Sword"));
    ASSERT_NE(Sword, nullptr);
    EXPECT_NE(Sword->Next.Get(), nullptr);
    EXPECT_EQ(Sword->Other.Get(), nullptr);
}

TEST_F(AssetManagerTest, ObjectThatIsNoPrimaryAssetHasNoId)
{
    // Both an unlisted object and null give an invalid id, so callers can test the result instead
    // of checking the object first.
    EXPECT_FALSE(Manager().GetPrimaryAssetIdForObject(NewObject<UContentTestThing>()).IsValid());
    EXPECT_FALSE(Manager().GetPrimaryAssetIdForObject(nullptr).IsValid());
}
} // namespace
