/*
 * Saves object graphs to text records, loads them into fresh objects and checks that references
 * come back wherever they stand: in nested structs, containers, delegates and soft paths. A save
 * fills a record and a list of runtime objects, and a marker in the text gives an object's
 * position in that list; a load resolves the markers against a list of restored objects. One test
 * runs that whole path, one loads a handwritten record with broken parts, and one changes the list
 * between saves. The order matters in the first: the originals are killed after the save and
 * before the load.
 */
#include "SaveRecordTestObjects.h"
#include "SavedGraph.h"
#include "SaveUtils.h"
#include "World.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

namespace
{
// Collects the warnings of one log category for as long as it lives. Construct it just before the
// call under test, since it counts whatever is logged from then on.
class FWarningCapture : public FOutputDevice
{
public:
    TArray<FString> Warnings;
    FWarningCapture() { FLog::AddOutputDevice(this); }
    // The log holds a raw pointer to this stack object, so it must be taken out before the object
    // goes away.
    ~FWarningCapture() override { FLog::RemoveOutputDevice(this); }
    void Serialize(const FString& Message, ELogVerbosity Verbosity, FName Category) override
    {
        if (Verbosity == ELogVerbosity::Warning && Category == FName("LogSaveRecord"))
        {
            Warnings.Add(Message);
        }
    }
};

class FSaveGraphTest : public ::testing::Test
{
protected:
    UWorld* World = nullptr;
    // Runtime objects made by NewRuntime, in order of creation. Their number is the expected
    // length of the save list, and the round trip kills them before it loads.
    TArray<USaveTestRuntime*> Originals;

    void SetUp() override
    {
        // Counts across tests, because the fixture is built anew for each one and the world names
        // must differ.
        static int32 WorldCount = 0;
        World = UWorld::CreateWorld(nullptr, FString::Printf("/Game/Maps/SaveGraphWorld%d", ++WorldCount));
    }

    USaveTestRuntime* NewRuntime(int32 Value)
    {
        USaveTestRuntime* Runtime = NewObject<USaveTestRuntime>();
        Runtime->Value = Value;
        Originals.Add(Runtime);
        return Runtime;
    }

    // The value of a restored counterpart; -1 for an object the load did not re-create.
    static int32 RestoredValue(const TArray<UObject*>& Restored, UObject* Object)
    {
        // Membership is checked as well as the value: an original that slipped through would carry
        // the right number, and only the list tells it from a restored object.
        const USaveTestRuntime* Runtime = Cast<USaveTestRuntime>(Object);
        return Runtime && Restored.Contains(Object) ? Runtime->Value : -1;
    }
};

TEST_F(FSaveGraphTest, ReferencesAtEveryDepthSurviveTheLossOfTheirObjects)
{
    // RF_WasLoaded marks the object as read from content. The rule created inside it has no such
    // flag and must be recognised through its outer.
    UObject* Asset = NewObject<USaveTestData>(CreatePackage("/Game/Events/SaveGraphEvent"), "SaveGraphEvent", RF_Public | RF_WasLoaded);
    USaveTestRuntime* AssetRule = NewObject<USaveTestRuntime>(Asset, "Requirement_0");
    AssetRule->Value = 50;

    USaveTestGraph* Source = NewObject<USaveTestGraph>(World);
    // Each runtime object is reachable from one deep place only.
    Source->Table.Rows.Add({NewRuntime(1), 11});
    FSaveTestTable& Deep = Source->Tables.AddDefaulted_GetRef();
    Deep.Rows.Add({NewRuntime(2), 22});
    Deep.Made.Add("Heir", NewRuntime(3));
    Source->RowByName.Add("North", {NewRuntime(4), 44});
    // The leading null must keep its place, so that the restored object is still found at index 1.
    Source->Groups.Add("Guard", {nullptr, NewRuntime(5)});
    Source->Members.Add(NewRuntime(6));
    Source->OnDay.BindUFunction(NewRuntime(7), "HandleDay");
    // Object 7 is bound a second time on purpose: both delegates must lead to one entry in the
    // list and to one restored object.
    Source->OnDays.Add(FScriptDelegate(Source->OnDay.GetUObject(), "HandleDay"));
    Source->OnDays.Add(FScriptDelegate(NewRuntime(8), "HandleDay"));
    Source->Place = FSoftObjectPath("/Game/Data/Banner.Banner");
    Source->PlaceClass = FSoftClassPath(USaveTestRuntime::StaticClass());
    // The soft path points into the level of the same world the target will live in, so moving it
    // to the running world gives the same path again. The castle itself need not exist.
    Source->LevelPart = TSoftObjectPtr<UObject>(FSoftObjectPath(World->GetPathName() + ":PersistentLevel.Castle_3"));
    Source->AssetPart = TSoftObjectPtr<UObject>(FSoftObjectPath(AssetRule));
    Source->Key = EKeys::LeftAlt;
    Source->Keys = {EKeys::SpaceBar, EKeys::LeftShift};
    Source->ContentPart = AssetRule;

    const FSavedGraph Graph = SaveGraph(Source);
    EXPECT_EQ(Graph.Saved.Num(), Originals.Num()) << "every runtime object is listed once, and the asset's part is not";
    EXPECT_FALSE(Graph.Saved.Contains(AssetRule));
    EXPECT_TRUE(Graph.Root.Single.FindRef("Place").Equals("/Game/Data/Banner.Banner")) << *Graph.Root.Single.FindRef("Place");
    EXPECT_TRUE(Graph.Root.Single.FindRef("Key").Equals(EKeys::LeftAlt.ToString())) << *Graph.Root.Single.FindRef("Key");

    // The originals are gone before the load, as in a new session.
    for (USaveTestRuntime* Original : Originals)
    {
        // A reference that still led to an original would now fail the checks below instead of
        // passing by chance.
        Original->MarkPendingKill();
    }
    USaveTestGraph* Target = NewObject<USaveTestGraph>(World);
    const TArray<UObject*> Restored = LoadGraph(Graph, Target);

    ASSERT_EQ(Target->Table.Rows.Num(), 1);
    EXPECT_EQ(RestoredValue(Restored, Target->Table.Rows[0].Who.Get()), 1);
    EXPECT_EQ(Target->Table.Rows[0].Weight, 11);
    ASSERT_EQ(Target->Tables.Num(), 1);
    ASSERT_EQ(Target->Tables[0].Rows.Num(), 1);
    EXPECT_EQ(RestoredValue(Restored, Target->Tables[0].Rows[0].Who.Get()), 2);
    EXPECT_EQ(Target->Tables[0].Rows[0].Weight, 22);
    ASSERT_TRUE(Target->Tables[0].Made.Find("Heir"));
    EXPECT_EQ(RestoredValue(Restored, Target->Tables[0].Made.Find("Heir")->Get()), 3);
    ASSERT_TRUE(Target->RowByName.Find("North"));
    EXPECT_EQ(RestoredValue(Restored, Target->RowByName.Find("North")->Who.Get()), 4);
    EXPECT_EQ(Target->RowByName.Find("North")->Weight, 44);
    ASSERT_TRUE(Target->Groups.Find("Guard"));
    ASSERT_EQ(Target->Groups.Find("Guard")->Num(), 2);
    EXPECT_EQ((*Target->Groups.Find("Guard"))[0], nullptr);
    EXPECT_EQ(RestoredValue(Restored, (*Target->Groups.Find("Guard"))[1]), 5);
    ASSERT_EQ(Target->Members.Num(), 1);
    EXPECT_EQ(RestoredValue(Restored, Target->Members.Array()[0]), 6);
    EXPECT_EQ(RestoredValue(Restored, Target->OnDay.GetUObject()), 7);
    EXPECT_EQ(Target->OnDay.GetFunctionName(), FName("HandleDay"));
    const TArray<FScriptDelegate>& Bindings = Target->OnDays.GetInvocationList();
    ASSERT_EQ(Bindings.Num(), 2);
    // Compared by identity: two restored copies of object 7 would have equal values but break
    // this.
    EXPECT_EQ(Bindings[0].GetUObject(), Target->OnDay.GetUObject());
    EXPECT_EQ(RestoredValue(Restored, Bindings[1].GetUObject()), 8);
    EXPECT_EQ(Target->Place, Source->Place);
    EXPECT_EQ(Target->PlaceClass, Source->PlaceClass);
    EXPECT_EQ(Target->LevelPart, Source->LevelPart);
    EXPECT_EQ(Target->AssetPart.Get(), AssetRule) << *Target->AssetPart.ToString();
    EXPECT_EQ(Target->Key, EKeys::LeftAlt);
    EXPECT_EQ(Target->Keys, Source->Keys);
    EXPECT_EQ(Target->ContentPart, AssetRule) << "the asset keeps its own part";

    // Equal records also need equal markers, so the second save must meet the objects in the same
    // order as the first.
    EXPECT_EQ(RecordLines(SaveGraph(Target)), RecordLines(Graph)) << "save, load and save again give the same records";
}

TEST_F(FSaveGraphTest, AnUnreadablePartOfAValueIsLostAloneWithAWarning)
{
    USaveTestRuntime* Kept = NewRuntime(1);
    FSaveData Data;
    // The restore list below holds one object, so index 0 resolves and index 9 does not. The third
    // row names an object by a path that leads nowhere.
    Data.Single.Add("Table", "(Rows=((Who=!SaveObject:0,Weight=1),(Who=!SaveObject:9,Weight=2),(Who=SaveTestRuntime'/Engine/Transient.NoSuchRuntime',Weight=3)),"
                             "Made=((\"Lost\",!SaveObject:9),(\"Heir\",!SaveObject:0)))");
    Data.Single.Add("Members", "(!SaveObject:9,!SaveObject:0)");
    Data.Single.Add("OnDays", "(!SaveObject:9.HandleDay,!SaveObject:0.HandleDay)");
    FMapData Groups;
    Groups.Data.Add("Guard", "(!SaveObject:9,!SaveObject:0)");
    Data.Map.Add("Groups", Groups);

    USaveTestGraph* Target = NewObject<USaveTestGraph>(World);
    // Created after the target and right before the load, so that only the load's warnings are
    // counted.
    FWarningCapture Capture;
    USaveUtils::LoadData(Target, Data, {Kept}, false);

    ASSERT_EQ(Target->Table.Rows.Num(), 3);
    EXPECT_EQ(Target->Table.Rows[0].Who.Get(), Kept);
    for (int32 i = 0; i < 3; ++i)
    {
        // Weights 1, 2 and 3 come back although the references in rows 1 and 2 are lost: a bad
        // field does not take its row with it.
        EXPECT_EQ(Target->Table.Rows[i].Weight, i + 1) << "row " << i << " keeps the fields that read";
    }
    EXPECT_EQ(Target->Table.Rows[1].Who.Get(), nullptr);
    EXPECT_EQ(Target->Table.Rows[2].Who.Get(), nullptr);
    ASSERT_EQ(Target->Table.Made.Num(), 2);
    // A map entry keeps its key and gets a null value.
    EXPECT_EQ(Target->Table.Made.FindRef("Lost").Get(), nullptr);
    EXPECT_EQ(Target->Table.Made.FindRef("Heir").Get(), Kept);
    // Sets and multicast delegates drop the unreadable element, while the array in Groups below
    // keeps a null in its place so that later elements do not move.
    EXPECT_EQ(Target->Members.Array(), TArray<USaveTestRuntime*>{Kept});
    ASSERT_EQ(Target->OnDays.GetInvocationList().Num(), 1);
    EXPECT_EQ(Target->OnDays.GetInvocationList()[0].GetUObject(), Kept);
    ASSERT_TRUE(Target->Groups.Find("Guard"));
    EXPECT_EQ(*Target->Groups.Find("Guard"), (TArray<USaveTestRuntime*>{nullptr, Kept}));
    // Three come from Table (row 1, row 2 and the "Lost" entry), and one each from Members, OnDays
    // and Groups.
    EXPECT_EQ(Capture.Warnings.Num(), 6) << "one warning per lost part";
}

// Positions must come from the list as it stands at the call. Anything remembered from an earlier
// save of the same list is stale once the caller has edited it.
TEST_F(FSaveGraphTest, ASaveListChangedByItsCallerStillGivesEachObjectItsPosition)
{
    USaveTestRuntime* A = NewRuntime(1);
    USaveTestRuntime* B = NewRuntime(2);
    USaveTestEverything* Source = NewObject<USaveTestEverything>(World);
    Source->Runtime = A;
    FSaveData Data;
    TArray<UObject*> Saved;
    USaveUtils::SaveData(Source, Data, Saved, true, false);
    ASSERT_EQ(Saved, TArray<UObject*>{A});

    Saved.Empty(); // a new save in the same list
    Saved.Add(B);  // the caller lists an object itself
    USaveUtils::SaveData(Source, Data, Saved, true, false);
    EXPECT_EQ(Saved, (TArray<UObject*>{B, A}));
    // B holds position 0, so A is appended at 1 and its marker changes from 0 to 1.
    EXPECT_TRUE(Data.Single.FindRef("Runtime").Equals(Marker(1))) << *Data.Single.FindRef("Runtime");

    // The list keeps its address and its length of two while the positions swap, so neither of
    // those can show that it changed.
    Saved[0] = A; // entries replaced in place
    Saved[1] = B;
    USaveUtils::SaveData(Source, Data, Saved, true, false);
    EXPECT_EQ(Saved, (TArray<UObject*>{A, B}));
    EXPECT_TRUE(Data.Single.FindRef("Runtime").Equals(Marker(0))) << *Data.Single.FindRef("Runtime");

    // A different list that already holds B: A must be appended here, whatever its position in the
    // first list was.
    TArray<UObject*> Other{B};
    USaveUtils::SaveData(Source, Data, Other, true, false);
    EXPECT_EQ(Other, (TArray<UObject*>{B, A}));
}
} // namespace
