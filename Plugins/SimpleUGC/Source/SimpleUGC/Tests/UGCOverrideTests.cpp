/*
 * Checks how replacement classes from mods reach the override registry, from class markers to
 * lookup. The fixture starts the engine on the test project and loads two game classes and four
 * mod classes. Some tests fill a fresh UUGCRegistry to look at a single rule, while the package
 * test uses the registry held by the running game instance. The last test works one step earlier,
 * at content loading, and feeds class assets with bad marker lists to the loader, expecting a
 * refusal with a telling message.
 */
#include "UGCTestFixture.h"

#include "ActorClassMarkers.h"
#include "AssetFile.h"
#include "ContentLoader.h"
#include "UGCMarkerComponents.h"

namespace
{
// Farm and Mill are the game's own classes that get replaced; the other four come from the mods.
// They are loaded anew for each test, since every test starts and ends its own engine loop.
class FUGCOverrideTest : public FUGCTest
{
protected:
    UClass* Farm = nullptr;
    UClass* Mill = nullptr;
    UClass* BigFarm = nullptr;
    UClass* HugeFarm = nullptr;
    UClass* Windmill = nullptr;
    UClass* WrongFarm = nullptr;

    void SetUp() override
    {
        FUGCTest::SetUp();
        Farm = UGCTest::ContentClass("/Game/Actors/BP_Farm.BP_Farm_C");
        Mill = UGCTest::ContentClass("/Game/Actors/BP_Mill.BP_Mill_C");
        BigFarm = UGCTest::ContentClass("/GoodMod/Actors/BP_BigFarm.BP_BigFarm_C");
        HugeFarm = UGCTest::ContentClass("/SecondMod/Actors/BP_HugeFarm.BP_HugeFarm_C");
        Windmill = UGCTest::ContentClass("/GoodMod/Actors/BP_Windmill.BP_Windmill_C");
        WrongFarm = UGCTest::ContentClass("/GoodMod/Actors/BP_WrongFarm.BP_WrongFarm_C");
        // A fatal failure in SetUp keeps the test body from running, so the tests use these
        // pointers without checking them.
        ASSERT_TRUE(Farm && Mill && BigFarm && HugeFarm && Windmill && WrongFarm);
    }
};

TEST_F(FUGCOverrideTest, ReplacementsRegisterOnlyWhenTheyDeriveFromTheCompatibleClass)
{
    // Overrides holds the full expected table as pairs of replaced class and replacement; it is
    // empty where registration must be refused.
    struct FCase
    {
        const char* Name;
        UClass* ActorClass;
        bool bRegistered;
        TArray<TPair<UClass*, UClass*>> Overrides;
    };
    const FCase Cases[] = {
        {"a replacement deriving from the farm's compatible class", BigFarm, true, {{Farm, BigFarm}}},
        {"a replacement of another lineage", WrongFarm, false, {}},
        // Its farm marker does not fit; its mill marker does.
        {"two markers, one fitting", Windmill, true, {{Mill, Windmill}}},
        {"a game class without replacement markers", Farm, false, {}},
    };
    for (const FCase& Case : Cases)
    {
        // A new registry per case keeps entries of earlier cases out of the count below.
        UUGCRegistry* Registry = NewObject<UUGCRegistry>();
        EXPECT_EQ(Registry->ApplyOverridesForActorClass(Case.ActorClass), Case.bRegistered) << Case.Name;
        // The count catches extra entries that the lookups would miss: Windmill must leave exactly
        // one, for Mill, and none for Farm.
        ASSERT_EQ(Registry->RegisteredOverrides.Num(), Case.Overrides.Num()) << Case.Name;
        for (const auto& [Key, Value] : Case.Overrides)
        {
            EXPECT_EQ(Registry->GetOverrideForActorClass(Key).Get(), Value) << Case.Name;
        }
    }
    UUGCRegistry* Registry = NewObject<UUGCRegistry>();
    // Null, an actor class without markers and a class that is no actor must all answer false.
    EXPECT_FALSE(Registry->ApplyOverridesForActorClass(nullptr));
    EXPECT_FALSE(Registry->ApplyOverridesForActorClass(AActor::StaticClass()));
    EXPECT_FALSE(Registry->ApplyOverridesForActorClass(UReplacementActorComponent::StaticClass()));
}

TEST_F(FUGCOverrideTest, OverrideTableAnswersTheClassItselfWhenNothingIsRegistered)
{
    UUGCRegistry* Registry = NewObject<UUGCRegistry>();
    EXPECT_EQ(Registry->GetOverrideForActorClass(Farm).Get(), Farm);
    Registry->RegisterOverrideForClass(Farm, BigFarm);
    // A second registration for the same class overwrites the first, so the count stays at 1 and
    // HugeFarm answers.
    Registry->RegisterOverrideForClass(Farm, HugeFarm);
    EXPECT_EQ(Registry->RegisteredOverrides.Num(), 1);
    EXPECT_EQ(Registry->GetOverrideForActorClass(Farm).Get(), HugeFarm);
    // Mill has no entry here; clearing it must leave Farm's entry alone.
    Registry->ClearOverrideForClass(Mill);
    EXPECT_EQ(Registry->GetOverrideForActorClass(Farm).Get(), HugeFarm);
    Registry->ClearOverrideForClass(Farm);
    EXPECT_EQ(Registry->GetOverrideForActorClass(Farm).Get(), Farm);
    EXPECT_EQ(Registry->GetOverrideForActorClass(nullptr).Get(), nullptr);
}

TEST_F(FUGCOverrideTest, TheModAppliedLastWinsAReplacedClass)
{
    // Both packages go into one registry, because the test is about what the second leaves of the
    // first.
    UUGCRegistry* Registry = GetRegistry();
    EXPECT_TRUE(Registry->ApplyAllOverridesInPackage(UGCTest::PackageAt("/GoodMod")));
    EXPECT_EQ(Registry->GetOverrideForActorClass(Farm).Get(), BigFarm);
    EXPECT_EQ(Registry->GetOverrideForActorClass(Mill).Get(), Windmill);
    EXPECT_TRUE(Registry->ApplyAllOverridesInPackage(UGCTest::PackageAt("/SecondMod")));
    EXPECT_EQ(Registry->GetOverrideForActorClass(Farm).Get(), HugeFarm);
    // The second mod takes over Farm only, so the first mod's Mill entry has to survive.
    EXPECT_EQ(Registry->GetOverrideForActorClass(Mill).Get(), Windmill);
    // A package path that yields no override answers false.
    EXPECT_FALSE(Registry->ApplyAllOverridesInPackage(UGCTest::PackageAt("/Game/Maps")));
}

TEST_F(FUGCOverrideTest, MarkerListsThatDoNotFitRefuseTheClassAsset)
{
    // Text is the class asset as JSON, and Problem is a fragment that the loader's error must
    // contain.
    struct FCase
    {
        const char* Name;
        const char* Text;
        const char* Problem;
    };
    const FCase Cases[] = {
        {"not a list", R"({"ParentClass": "/Script/Engine.Actor", "MarkerComponents": {}})", "must be an array"},
        {"not an actor", R"({"ParentClass": "/Script/CoreUObject.Object", "MarkerComponents": []})", "derived from /Script/Engine.Actor"},
        {"another component", R"({"ParentClass": "/Script/Engine.Actor", "MarkerComponents": [{"Class": "/Script/Engine.ActorComponent"}]})",
         "is not a marker component class"},
        {"unknown class", R"({"ParentClass": "/Script/Engine.Actor", "MarkerComponents": [{"Class": "/Script/Nowhere.Thing"}]})", "is not known"},
        {"unknown key", R"({"ParentClass": "/Script/Engine.Actor", "MarkerComponents": [{"Class": "/Script/SimpleUGC.ReplacementActorComponent", "Attach": 1}]})",
         "unknown key \"Attach\""},
        {"bad property", R"({"ParentClass": "/Script/Engine.Actor", "MarkerComponents": [{"Class": "/Script/SimpleUGC.ReplacementActorComponent", "Properties": {"ActorClassesToReplace": 5}}]})",
         "ActorClassesToReplace"},
        {"name twice", R"({"ParentClass": "/Script/Engine.Actor", "MarkerComponents": [{"Class": "/Script/SimpleUGC.ReplacementActorComponent", "Name": "A"}, {"Class": "/Script/SimpleUGC.ReplacementActorComponent", "Name": "A"}]})",
         "used twice"},
    };
    int32 Number = 0;
    for (const FCase& Case : Cases)
    {
        // Each case gets its own package name, BP_Refused0 to BP_Refused6, so no case can meet an
        // object left by another.
        const FString Package = FString::Printf("/Game/Actors/BP_Refused%d", Number++);
        FAssetFile File;
        FString Error;
        // The text itself must parse: the refusal under test belongs to CreateFromFile, not to the
        // reader.
        ASSERT_TRUE(FAssetFileReader::ParseText(Case.Text, "Refused.json", Package, File, Error)) << Case.Name << ": " << Error;
        EXPECT_EQ(FContentLoader::CreateFromFile(File, Error), nullptr) << Case.Name;
        EXPECT_TRUE(Error.Contains(Case.Problem)) << Case.Name << ": " << Error;
    }
    // AActor is the parent in nearly all cases, and a refused child must not leave markers on it.
    EXPECT_EQ(FActorClassMarkers::Find(AActor::StaticClass()), nullptr);
}
} // namespace
