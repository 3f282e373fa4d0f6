/*
 * Checks that classes kept as content assets act like ordinary UClass objects and that the asset
 * registry knows them. The tests share ContentFixture and load by object path, where "Name.Name_C"
 * gives the class and "Name.Name" gives its blueprint. Successful loads go through LoadClassAsset,
 * while refusals call FContentLoader directly to get at the error text. Most expectations rest on
 * assets in the test content under /Game and /GoodMod; the extension test writes its own files to
 * a scratch mount. Class extensions and mount points outlive a single statement of a test, so that
 * test manages both by hand.
 */
#include "AssetRegistry.h"
#include "Blueprint.h"
#include "ContentClassRegistry.h"
#include "ContentLoader.h"
#include "ContentTestFixture.h"
#include "ContentTestTypes.h"
#include "UObject/UObjectGlobals.h"

// Ties the C++ class to a package path without a "_C" suffix; the class is then found at
// "/Game/Classes/BP_NativeThing.BP_NativeThing_C", as a class asset would be.
IMPLEMENT_CONTENT_CLASS(UBP_NativeThing_C, "/Game/Classes/BP_NativeThing")

namespace
{
class ClassAssetTest : public ContentFixture
{
protected:
    // Goes through a soft class pointer, the way game code refers to classes. No error text comes
    // back this way, so tests that check the reason for a refusal use
    // FContentLoader::LoadObjectFromPath instead.
    static UClass* LoadClassAsset(const char* Path) { return TSoftClassPtr<UContentTestThing>(FSoftObjectPath(Path)).LoadSynchronous(); }
};

TEST_F(ClassAssetTest, DataOnlyClassAssetActsAsAClass)
{
    UClass* Strong = LoadClassAsset("/Game/Classes/BP_StrongThing.BP_StrongThing_C");
    ASSERT_NE(Strong, nullptr);
    EXPECT_EQ(Strong->GetPathName(), FString("/Game/Classes/BP_StrongThing.BP_StrongThing_C"));
    EXPECT_TRUE(Strong->IsChildOf(UContentTestThing::StaticClass()));
    // The asset class is not native itself, so GetNativeClass has to walk up to the first C++
    // class, here its direct parent.
    EXPECT_FALSE(Strong->IsNative());
    EXPECT_EQ(Strong->GetNativeClass(), UContentTestThing::StaticClass());

    const UContentTestThing* Defaults = Strong->GetDefaultObject<UContentTestThing>();
    EXPECT_EQ(Defaults->Strength, 5);
    EXPECT_EQ(Defaults->Title, FString("Base"));

    // The instance is typed by the native parent but created from the asset class, so its values
    // must come from the defaults of the asset class.
    UContentTestThing* Instance = NewObject<UContentTestThing>(nullptr, Strong);
    EXPECT_EQ(Instance->GetClass(), Strong);
    EXPECT_EQ(Instance->Strength, 5);
    EXPECT_EQ(Instance->GetPower(), 5);

    // The same package also holds the blueprint object. Its GeneratedClass must be the very class
    // loaded above, not a second one built by this load.
    UBlueprint* Blueprint = LoadObject<UBlueprint>(nullptr, "/Game/Classes/BP_StrongThing.BP_StrongThing");
    ASSERT_NE(Blueprint, nullptr);
    EXPECT_EQ(Blueprint->GeneratedClass, Strong);
    EXPECT_EQ(Blueprint->ParentClass, UContentTestThing::StaticClass());
}

TEST_F(ClassAssetTest, ClassAssetsChainAndObjectsOfThemLoad)
{
    UClass* Stronger = LoadClassAsset("/Game/Classes/BP_StrongerThing.BP_StrongerThing_C");
    ASSERT_NE(Stronger, nullptr);
    // Compares pointers: loading the parent by its path must give the class that the child already
    // uses as its super class.
    EXPECT_EQ(Stronger->GetSuperClass(), LoadClassAsset("/Game/Classes/BP_StrongThing.BP_StrongThing_C"));
    // Strength is the same 5 as in BP_StrongThing while Title differs, so a child takes over the
    // parent's defaults and replaces single values.
    EXPECT_EQ(Stronger->GetDefaultObject<UContentTestThing>()->Strength, 5);
    EXPECT_EQ(Stronger->GetDefaultObject<UContentTestThing>()->Title, FString("Stronger"));

    const UContentTestThing* Instance = LoadObject<UContentTestThing>(nullptr, "/Game/Classes/DA_ThingInstance.DA_ThingInstance");
    ASSERT_NE(Instance, nullptr);
    // Loading the object must also bring in its asset class, and the instance's own Title wins
    // over the class default "Stronger".
    EXPECT_EQ(Instance->GetClass(), Stronger);
    EXPECT_EQ(Instance->Strength, 5);
    EXPECT_EQ(Instance->Title, FString("Instance"));
}

TEST_F(ClassAssetTest, ClassAssetThatInheritsFromItselfIsRefused)
{
    FString Error;
    // A class that is its own ancestor can never be completed, so the load must end with nullptr
    // and an error rather than recurse.
    EXPECT_EQ(FContentLoader::LoadObjectFromPath(UClass::StaticClass(), "/Game/Classes/BP_Loop.BP_Loop_C", &Error), nullptr);
    EXPECT_TRUE(Error.Contains("BP_Loop.json")) << *Error;
    EXPECT_TRUE(Error.Contains("refers back to itself")) << *Error;
}

TEST_F(ClassAssetTest, NativeContentClassIsFoundUnderItsAssetName)
{
    UClass* Native = LoadClassAsset("/Game/Classes/BP_NativeThing.BP_NativeThing_C");
    // The path leads to the compiled class itself, so content can name a class without knowing
    // whether it is an asset or C++.
    EXPECT_EQ(Native, UBP_NativeThing_C::StaticClass());
    UContentTestThing* Thing = NewObject<UContentTestThing>(nullptr, Native);
    // Called through the base type, yet it gives 14 where the BP_StrongThing instance gave 5.
    EXPECT_EQ(Thing->GetPower(), 14);

    // The registry entry stands for the blueprint, so its path has no "_C". The class is reached
    // through the GeneratedClass tag, which holds the class path in export text form.
    FAssetData Data = IAssetRegistry::Get().GetAssetByObjectPath("/Game/Classes/BP_NativeThing.BP_NativeThing");
    ASSERT_TRUE(Data.IsValid());
    EXPECT_EQ(Data.AssetClass, FName("Blueprint"));
    FString Generated;
    ASSERT_TRUE(Data.GetTagValue("GeneratedClass", Generated));
    EXPECT_EQ(Generated, FString("/Script/Engine.BlueprintGeneratedClass'/Game/Classes/BP_NativeThing.BP_NativeThing_C'"));
}

TEST_F(ClassAssetTest, RegistryListsByPathClassAndTag)
{
    IAssetRegistry& Registry = IAssetRegistry::Get();
    // Turns assets into path strings. The arrays are compared element by element, so the expected
    // lists below also fix the order of the results.
    auto Paths = [](const TArray<FAssetData>& Assets) {
        TArray<FString> Result;
        for (const FAssetData& Data : Assets)
        {
            Result.Add(Data.ObjectPath.ToString());
        }
        return Result;
    };

    TArray<FAssetData> Assets;
    FARFilter Filter;
    Filter.PackagePaths.Add("/GoodMod");
    Filter.ClassNames.Add("Blueprint");
    // Both recursive flags widen the search: assets in folders below /GoodMod count, as do assets
    // of classes derived from Blueprint. The match lies in the Classes subfolder.
    Filter.bRecursivePaths = true;
    Filter.bRecursiveClasses = true;
    ASSERT_TRUE(Registry.GetAssets(Filter, Assets));
    EXPECT_EQ(Paths(Assets), TArray<FString>{"/GoodMod/Classes/BP_ModThing.BP_ModThing"});

    Assets.Reset();
    ASSERT_TRUE(Registry.GetAssetsByClass("World", Assets));
    // The extra parentheses keep the preprocessor from splitting the braced list at its commas;
    // lists of one element do without them.
    EXPECT_EQ(Paths(Assets), (TArray<FString>{"/Game/Maps/TestMap.TestMap", "/GoodMod/Maps/Forest.Forest",
                                              "/GoodMod/Maps/Forest_Sublevel_A.Forest_Sublevel_A"}));

    Assets.Reset();
    ASSERT_TRUE(Registry.GetAssetsByPath("/Game/Items", Assets));
    EXPECT_EQ(Paths(Assets), (TArray<FString>{"/Game/Items/DA_Misspelt.DA_Misspelt", "/Game/Items/DA_Shield.DA_Shield",
                                              "/Game/Items/DA_Sword.DA_Sword"}));
    Assets.Reset();
    // The third argument includes subfolders: three assets lie directly in /Game/Items, and the
    // fourth is found only by looking deeper.
    ASSERT_TRUE(Registry.GetAssetsByPath("/Game/Items", Assets, true));
    EXPECT_EQ(Assets.Num(), 4);

    // Objects whose class is a class asset count as objects of the classes above it.
    Assets.Reset();
    ASSERT_TRUE(Registry.GetAssetsByClass("ContentTestThing", Assets, true));
    EXPECT_EQ(Paths(Assets), TArray<FString>{"/Game/Classes/DA_ThingInstance.DA_ThingInstance"});
    // Derived names cover both a class asset of a mod and a class compiled into the program.
    EXPECT_TRUE(Registry.GetDerivedClassNames("ContentTestThing").Contains("BP_ModThing_C"));
    EXPECT_TRUE(Registry.GetDerivedClassNames("ContentTestThing").Contains("BP_NativeThing_C"));

    Assets.Reset();
    FARFilter ByTag;
    // With no path or class set, the tag alone selects the asset.
    ByTag.TagsAndValues.Add(TPair<FName, FString>("Label", "Shield"));
    ASSERT_TRUE(Registry.GetAssets(ByTag, Assets));
    EXPECT_EQ(Paths(Assets), TArray<FString>{"/Game/Items/DA_Shield.DA_Shield"});
}

TEST_F(ClassAssetTest, ExtensionsReadTheirKeysOfClassAssets)
{
    // The extension stays registered after the test, so it must not hold on to the test's locals.
    static UClass* Seen = nullptr;
    // A static keeps its value when the test is repeated in one process, so a stale class from the
    // last run could otherwise satisfy the check below.
    Seen = nullptr;
    // The handler gets the generated class and the JSON value of its key. Returning false refuses
    // the whole class, with OutError as the reason.
    FContentLoader::RegisterClassAssetExtension("TestTree", [](UClass* Generated, const nlohmann::ordered_json& Value, const FString&, FString& OutError) {
        Seen = Generated;
        if (!Value.is_object())
        {
            OutError = "\"TestTree\" must be an object";
            return false;
        }
        return true;
    });
    // Classes live for the whole run, so each run of the test reads files of new names.
    static int32 Run = 0;
    ++Run;
    const FString Root = ContentTest::MakeScratchDir("ClassExtensions");
    ASSERT_TRUE(FPackageName::RegisterMountPoint("/Scratch/", Root));
    // Writes one asset file and returns the path of its class. In the first run "BP_Tree" becomes
    // BP_Tree_1.json and "/Scratch/BP_Tree_1.BP_Tree_1_C".
    auto Write = [&](const char* Name, const char* Text) {
        const FString Unique = FString::Printf("%s_%d", Name, Run);
        ContentTest::WriteTextFile(Root + "/" + Unique + ".json", Text);
        return FString::Printf("/Scratch/%s.%s_C", *Unique, *Unique);
    };
    const FString TreePath = Write("BP_Tree", R"({"ParentClass": "/Script/EngineTests.ContentTestThing", "TestTree": {"Root": 1}})");
    const FString BadTreePath = Write("BP_BadTree", R"({"ParentClass": "/Script/EngineTests.ContentTestThing", "TestTree": 3})");
    const FString UnknownPath = Write("BP_Unknown", R"({"ParentClass": "/Script/EngineTests.ContentTestThing", "Forest": {}})");

    UClass* Tree = LoadClassAsset(*TreePath);
    ASSERT_NE(Tree, nullptr);
    // The handler must receive the final class object, not a temporary one.
    EXPECT_EQ(Seen, Tree);

    FString Error;
    EXPECT_EQ(FContentLoader::LoadObjectFromPath(UClass::StaticClass(), BadTreePath, &Error), nullptr);
    EXPECT_TRUE(Error.Contains("\"TestTree\" must be an object")) << *Error;
    EXPECT_EQ(FContentLoader::LoadObjectFromPath(UClass::StaticClass(), UnknownPath, &Error), nullptr);
    // "Forest" has no registered handler, so a mistyped key is an error instead of being skipped.
    EXPECT_TRUE(Error.Contains("unknown key \"Forest\"")) << *Error;
    // Mount points are global, and other tests mount their own folder under the same "/Scratch/"
    // name.
    FPackageName::UnRegisterMountPoint("/Scratch/");
}

TEST_F(ClassAssetTest, ModClassAssetBuildsOnGameContent)
{
    // The expected Strength is the 5 seen in the /Game classes, while Title is the mod's own.
    UClass* ModThing = LoadClassAsset("/GoodMod/Classes/BP_ModThing.BP_ModThing_C");
    ASSERT_NE(ModThing, nullptr);
    EXPECT_EQ(ModThing->GetDefaultObject<UContentTestThing>()->Strength, 5);
    EXPECT_EQ(ModThing->GetDefaultObject<UContentTestThing>()->Title, FString("From a mod"));
}
} // namespace
