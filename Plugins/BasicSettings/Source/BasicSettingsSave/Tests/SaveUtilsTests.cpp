/*
 * Exercises saving an object's properties to a text record and loading them into another object,
 * from plain numbers to shared and cyclic references. SaveData fills the record's single, array
 * and map parts and appends runtime objects to a list that its caller owns; LoadData reads the
 * record and looks markers up in a list of objects passed in. Passing the same list to several
 * saves is what gives a shared object one index. Many tests skip the save and write the record by
 * hand, to show what a load does with stale, damaged or foreign text.
 */
#include "GameInstance.h"
#include "SaveRecordTestObjects.h"
#include "SavedGraph.h"
#include "SaveUtils.h"
#include "World.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

namespace
{
class FSaveUtilsTest : public ::testing::Test
{
protected:
    UWorld* World = nullptr;

    void SetUp() override
    {
        // Static, because a new fixture is built for each test and every world needs its own
        // package name.
        static int32 WorldCount = 0;
        World = UWorld::CreateWorld(nullptr, FString::Printf("/Game/Maps/SaveTestWorld%d", ++WorldCount));
    }

    // The world is the outer, so that GetWorld finds it and level paths can be moved to it.
    USaveTestEverything* NewEverything() { return NewObject<USaveTestEverything>(World); }
    USaveTestRuntime* NewRuntime(int32 Value)
    {
        // Made without an outer or content flags, which is what lets a save treat it as a runtime
        // object and list it.
        USaveTestRuntime* Runtime = NewObject<USaveTestRuntime>();
        Runtime->Value = Value;
        return Runtime;
    }
    // FindChecked stops the run if the name is absent, so use these helpers only for properties
    // the save must have written.
    const FString& SingleText(const FSaveData& Data, const char* Name) { return Data.Single.FindChecked(FName(Name)); }
    const TArray<FString>& ArrayTexts(const FSaveData& Data, const char* Name) { return Data.Array.FindChecked(FName(Name)).Data; }
};

TEST_F(FSaveUtilsTest, EveryPropertyKindRoundTrips)
{
    USaveTestEverything* Source = NewEverything();
    Source->BaseValue = 99;
    Source->bFlag = true;
    // Several of the numbers lie outside the next smaller or the signed type: 60000 does not fit
    // an int16, 4000000000 does not fit an int32 and 18000000000000000000 does not fit an int64. A
    // conversion through the wrong type would change them.
    Source->Int8Value = -8;
    Source->Int16Value = -1600;
    Source->IntValue = -320000;
    Source->Int64Value = -6400000000000ll;
    Source->ByteValue = 200;
    Source->UInt16Value = 60000;
    Source->UInt32Value = 4000000000u;
    Source->UInt64Value = 18000000000000000000ull;
    // Neither 0.1 nor 1/3 is exact in binary, and both are compared for equality below, so the
    // text must carry enough digits to give back the same bits.
    Source->FloatValue = 0.1f;
    Source->DoubleValue = 1.0 / 3.0;
    Source->Rank = ESaveTestRank::Duke;
    Source->NameValue = FName("Castle_12");
    // Line break, quotes, comma and parentheses are characters the text form uses itself or has to
    // escape.
    Source->StringValue = "Line one\nline \"two\", (three)";
    Source->TextValue = FText::FromString("The Duke's hall");
    Source->Fields.Count = 5;
    Source->Fields.Label = "a, b";
    Source->Fields.Nested.Depth = 2;
    Source->Fields.Nested.Note = "nested, with comma";
    // Slot 1 is left at zero between two set slots, to show that values return to their own index.
    Source->Fields.Slots[0] = 7;
    Source->Fields.Slots[2] = 9;
    Source->Fields.Title = FText::FromString("Lord (of) the, Marsh");
    Source->Runtime = NewRuntime(1);
    Source->WeakRuntime = NewRuntime(2);
    Source->RuntimeClass = USaveTestRuntimeChild::StaticClass();
    Source->Numbers = {3, 1, 4};
    Source->Strings = {"x", "y, z", ""};
    Source->FieldList.AddDefaulted(2);
    Source->FieldList[1].Label = ":)";
    Source->FieldList[1].Slots[1] = 4;
    // The null must be kept as an element, or the restored list would be shorter.
    Source->RuntimeList = {NewRuntime(3), nullptr};
    Source->Counts.Add(FName("Grain"), 10);
    Source->Counts.Add(FName("Wood"), 20);
    USaveTestRuntime* Key = NewRuntime(4);
    // The value is the object that Runtime already refers to, so after the load both must again be
    // one object.
    Source->Pairs.Add(Key, Source->Runtime);
    Source->NestedByName.Add("North", FSaveTestNested{3, "cold, far", nullptr});
    Source->Tags.Add(FName("Coast"));
    Source->Tags.Add(FName("Hill"));
    Source->Fixed[0] = 11;
    Source->Fixed[2] = 33;
    Source->FixedRuntime[1] = NewRuntime(5);
    Source->OnDay.BindUFunction(Source, FName("HandleDay"));

    const FSavedGraph Graph = SaveGraph(Source);
    USaveTestEverything* Target = NewEverything();
    // Target is a second object in the same world; the runtime objects it refers to come from the
    // restored list.
    const TArray<UObject*> Restored = LoadGraph(Graph, Target);

    EXPECT_EQ(Target->BaseValue, 99);
    EXPECT_TRUE(Target->bFlag);
    EXPECT_EQ(Target->Int8Value, -8);
    EXPECT_EQ(Target->Int16Value, -1600);
    EXPECT_EQ(Target->IntValue, -320000);
    EXPECT_EQ(Target->Int64Value, -6400000000000ll);
    EXPECT_EQ(Target->ByteValue, 200);
    EXPECT_EQ(Target->UInt16Value, 60000);
    EXPECT_EQ(Target->UInt32Value, 4000000000u);
    EXPECT_EQ(Target->UInt64Value, 18000000000000000000ull);
    EXPECT_EQ(Target->FloatValue, 0.1f);
    EXPECT_EQ(Target->DoubleValue, 1.0 / 3.0);
    EXPECT_EQ(Target->Rank, ESaveTestRank::Duke);
    EXPECT_EQ(Target->NameValue, FName("Castle_12"));
    EXPECT_TRUE(Target->StringValue.Equals(Source->StringValue)) << *Target->StringValue;
    EXPECT_TRUE(Target->TextValue.ToString().Equals("The Duke's hall"));
    EXPECT_EQ(Target->Fields.Count, 5);
    EXPECT_TRUE(Target->Fields.Label.Equals("a, b")) << *Target->Fields.Label;
    EXPECT_EQ(Target->Fields.Nested.Depth, 2);
    EXPECT_TRUE(Target->Fields.Nested.Note.Equals("nested, with comma")) << *Target->Fields.Nested.Note;
    EXPECT_EQ(Target->Fields.Slots[0], 7);
    EXPECT_EQ(Target->Fields.Slots[1], 0);
    EXPECT_EQ(Target->Fields.Slots[2], 9);
    EXPECT_TRUE(Target->Fields.Title.ToString().Equals("Lord (of) the, Marsh")) << *Target->Fields.Title.ToString();

    ASSERT_TRUE(Target->Runtime);
    // A new object must have been made: the original is still alive here, and a reference to it
    // would pass the value check.
    EXPECT_NE(Target->Runtime, Source->Runtime);
    EXPECT_EQ(Target->Runtime->Value, 1);
    ASSERT_TRUE(Target->WeakRuntime.Get());
    EXPECT_EQ(Target->WeakRuntime->Value, 2);
    EXPECT_EQ(Target->RuntimeClass.Get(), USaveTestRuntimeChild::StaticClass());
    EXPECT_EQ(Target->Numbers, (TArray<int32>{3, 1, 4}));
    ASSERT_EQ(Target->Strings.Num(), 3);
    EXPECT_TRUE(Target->Strings[1].Equals("y, z"));
    ASSERT_EQ(Target->FieldList.Num(), 2);
    EXPECT_TRUE(Target->FieldList[1].Label.Equals(":)")) << *Target->FieldList[1].Label;
    EXPECT_EQ(Target->FieldList[1].Slots[1], 4);
    ASSERT_EQ(Target->RuntimeList.Num(), 2);
    ASSERT_TRUE(Target->RuntimeList[0]);
    EXPECT_EQ(Target->RuntimeList[0]->Value, 3);
    EXPECT_EQ(Target->RuntimeList[1], nullptr);
    EXPECT_EQ(Target->Counts.FindRef(FName("Grain")), 10);
    EXPECT_EQ(Target->Counts.FindRef(FName("Wood")), 20);
    ASSERT_EQ(Target->Pairs.Num(), 1);
    EXPECT_EQ(Target->Pairs.GetPairAt(0).Key->Value, 4);
    EXPECT_EQ(Target->Pairs.GetPairAt(0).Value, Target->Runtime);
    ASSERT_TRUE(Target->NestedByName.Find("North"));
    EXPECT_TRUE(Target->NestedByName.Find("North")->Note.Equals("cold, far"));
    EXPECT_EQ(Target->Tags.Num(), 2);
    EXPECT_EQ(Target->Fixed[0], 11);
    EXPECT_EQ(Target->Fixed[2], 33);
    EXPECT_EQ(Target->FixedRuntime[0], nullptr);
    ASSERT_TRUE(Target->FixedRuntime[1]);
    EXPECT_EQ(Target->FixedRuntime[1]->Value, 5);
    EXPECT_EQ(Target->OnDay.GetFunctionName(), FName("HandleDay"));

    // Save, load, save again gives the same record.
    const FSavedGraph Again = SaveGraph(Target);
    // The texts include markers, so equality also shows that the second save numbered the objects
    // in the same order.
    EXPECT_EQ(Again.Root.Single, Graph.Root.Single);
    EXPECT_EQ(Again.Records.Num(), Graph.Records.Num());
}

// The two flags of SaveData choose the filter: the first keeps properties flagged SaveGame, the
// second keeps editable ones, and with both off unflagged properties are written too.
TEST_F(FSaveUtilsTest, PropertiesAreVisitedOwnClassFirstAndFilteredBySaveGame)
{
    USaveTestEverything* Source = NewEverything();
    Source->NotSaved = 5;
    Source->EditableOnly = 6;
    FSaveData Data;
    TArray<UObject*> Saved;
    USaveUtils::SaveData(Source, Data, Saved, true, false);

    EXPECT_EQ(Data.Class.Get(), USaveTestEverything::StaticClass());
    EXPECT_FALSE(Data.Single.Contains(FName("NotSaved")));
    EXPECT_FALSE(Data.Single.Contains(FName("EditableOnly")));
    ASSERT_GT(Data.Single.Num(), 1);
    // The object's own class is visited from its first property on and the base class last, so
    // bFlag opens the list and the inherited BaseValue closes it.
    EXPECT_EQ(Data.Single.GetPairAt(0).Key, FName("bFlag"));
    EXPECT_EQ(Data.Single.GetPairAt(Data.Single.Num() - 1).Key, FName("BaseValue"));
    EXPECT_TRUE(Data.Array.Contains(FName("Numbers")));
    // A fixed-size array is stored with the dynamic arrays, not as a single value.
    EXPECT_TRUE(Data.Array.Contains(FName("Fixed")));
    EXPECT_TRUE(Data.Map.Contains(FName("Counts")));

    // The same record is used again. IntValue was in it after the first save and is gone now, so a
    // save empties the record before it writes.
    USaveUtils::SaveData(Source, Data, Saved, false, true);
    EXPECT_TRUE(Data.Single.Contains(FName("EditableOnly")));
    EXPECT_FALSE(Data.Single.Contains(FName("IntValue")));

    USaveUtils::SaveData(Source, Data, Saved, false, false);
    EXPECT_TRUE(Data.Single.Contains(FName("NotSaved")));
}

TEST_F(FSaveUtilsTest, NullOrPendingKillObjectsLeaveAnEmptyRecord)
{
    FSaveData Data;
    TArray<UObject*> Saved;
    // Filled first, so that the next save has something old to remove.
    USaveUtils::SaveData(NewEverything(), Data, Saved, true, false);
    ASSERT_TRUE(USaveUtils::HasSaveData(Data));

    // A null object must clear the record; otherwise the previous object's values would be loaded
    // as if they belonged to it.
    USaveUtils::SaveData(nullptr, Data, Saved, true, false);
    EXPECT_FALSE(USaveUtils::HasSaveData(Data));
    EXPECT_TRUE(Data.Single.IsEmpty() && Data.Array.IsEmpty() && Data.Map.IsEmpty());

    USaveTestEverything* Dying = NewEverything();
    // An object marked for destruction is treated like null, although the pointer still leads to
    // it.
    Dying->MarkPendingKill();
    USaveUtils::SaveData(Dying, Data, Saved, true, false);
    EXPECT_FALSE(USaveUtils::HasSaveData(Data));

    USaveUtils::SaveData(NewEverything(), Data, Saved, true, false);
    USaveUtils::ClearSaveData(Data);
    EXPECT_FALSE(USaveUtils::HasSaveData(Data));
    EXPECT_TRUE(Data.Single.IsEmpty() && Data.Array.IsEmpty() && Data.Map.IsEmpty());
    // There is nothing to compare: the call passes if it returns without a crash.
    USaveUtils::LoadData(nullptr, Data, Saved, false);
}

// The index is a position in the list handed to both saves. Giving each record its own list would
// number the shared object twice and restore it as two.
TEST_F(FSaveUtilsTest, SharedSubObjectsGetOneIndexAcrossRecords)
{
    USaveTestRuntime* Shared = NewRuntime(7);
    USaveTestEverything* First = NewEverything();
    First->Runtime = Shared;
    First->SameRuntime = Shared;
    First->WeakRuntime = Shared;
    USaveTestEverything* Second = NewEverything();
    // The new object comes before the shared one, so the second record has to read 1, 0: the new
    // one is appended and the known one keeps its index.
    Second->RuntimeList = {NewRuntime(8), Shared};

    TArray<UObject*> Saved;
    FSaveData FirstData;
    FSaveData SecondData;
    USaveUtils::SaveData(First, FirstData, Saved, true, false);
    USaveUtils::SaveData(Second, SecondData, Saved, true, false);

    ASSERT_EQ(Saved.Num(), 2);
    EXPECT_EQ(Saved[0], Shared);
    EXPECT_TRUE(SingleText(FirstData, "Runtime").Equals(Marker(0)));
    EXPECT_TRUE(SingleText(FirstData, "SameRuntime").Equals(Marker(0)));
    // A weak pointer is written with the same marker as a hard one.
    EXPECT_TRUE(SingleText(FirstData, "WeakRuntime").Equals(Marker(0)));
    EXPECT_EQ(ArrayTexts(SecondData, "RuntimeList"), (TArray<FString>{Marker(1), Marker(0)}));

    // A cycle between sub-objects is written once per object.
    USaveTestRuntime* A = NewRuntime(1);
    USaveTestRuntime* B = NewRuntime(2);
    A->Partner = B;
    // Following the Partner links never ends by itself; the walk stops because an object already
    // in the list is not added again.
    B->Partner = A;
    USaveTestEverything* Root = NewEverything();
    Root->Runtime = A;
    const FSavedGraph Graph = SaveGraph(Root);
    ASSERT_EQ(Graph.Saved.Num(), 2);
    USaveTestEverything* Target = NewEverything();
    LoadGraph(Graph, Target);
    ASSERT_TRUE(Target->Runtime && Target->Runtime->Partner);
    // Two steps along the links lead back to the same restored object, not to another copy.
    EXPECT_EQ(Target->Runtime->Partner->Partner, Target->Runtime);
    EXPECT_EQ(Target->Runtime->Partner->Value, 2);
}

// These objects exist without the save, so they are written as class and path and must not join
// the list of objects to re-create. A load finds the live object by its path.
TEST_F(FSaveUtilsTest, ActorsComponentsAssetsAndDecliningObjectsAreWrittenAsPaths)
{
    ASaveTestActor* Actor = World->SpawnActor<ASaveTestActor>();
    ASSERT_TRUE(Actor);
    USaveTestComponent* Component = NewObject<USaveTestComponent>(Actor);
    USaveTestData* ContentData = NewObject<USaveTestData>(CreatePackage("/Game/Data/SaveTestKnight"), "SaveTestKnight", RF_Public | RF_WasLoaded);
    // Carries no content flags itself; being inside a loaded asset is enough.
    USaveTestData* InnerData = NewObject<USaveTestData>(ContentData, "Inner");
    // An instanced sub-object of a content asset is part of the asset, whatever its class.
    USaveTestRuntime* InnerRule = NewObject<USaveTestRuntime>(ContentData, "Rule");
    // RF_Standalone alone, without RF_WasLoaded, also marks an object that must be kept as a path.
    USaveTestRuntime* Standalone = NewObject<USaveTestRuntime>(CreatePackage("/Game/Data/SaveTestLoose"), "SaveTestLoose", RF_Standalone);
    USaveTestRuntime* Loaded = NewObject<USaveTestRuntime>(CreatePackage("/Game/Data/SaveTestSound"), "SaveTestSound", RF_Public | RF_WasLoaded);
    // A class's default object belongs to the class and is found by its script path, so a save
    // must not copy it.
    UObject* ClassDefaults = USaveTestRuntime::StaticClass()->GetDefaultObject();
    USaveTestDecliner* Decliner = NewObject<USaveTestDecliner>();
    UGameInstance* GameInstance = NewObject<UGameInstance>();

    const struct
    {
        UObject* Object;
        // Only the start is compared, because the path of an object such as the actor depends on a
        // world name that varies between runs.
        const char* ExpectedStart;
    } Cases[] = {
        {Actor, "SaveTestActor'"},
        {Component, "SaveTestComponent'"},
        {ContentData, "SaveTestData'/Game/Data/SaveTestKnight.SaveTestKnight'"},
        {InnerData, "SaveTestData'/Game/Data/SaveTestKnight.SaveTestKnight:Inner'"},
        {InnerRule, "SaveTestRuntime'/Game/Data/SaveTestKnight.SaveTestKnight:Rule'"},
        {Standalone, "SaveTestRuntime'/Game/Data/SaveTestLoose.SaveTestLoose'"},
        {Loaded, "SaveTestRuntime'/Game/Data/SaveTestSound.SaveTestSound'"},
        {ClassDefaults, "SaveTestRuntime'/Script/BasicSettingsSaveTests.Default__SaveTestRuntime'"},
        {Decliner, "SaveTestDecliner'"},
        {GameInstance, "GameInstance'"},
    };
    for (const auto& Case : Cases)
    {
        USaveTestEverything* Source = NewEverything();
        Source->AnyObject = Case.Object;
        FSaveData Data;
        TArray<UObject*> Saved;
        USaveUtils::SaveData(Source, Data, Saved, true, false);
        EXPECT_TRUE(Saved.IsEmpty()) << Case.ExpectedStart;
        const FString& Text = SingleText(Data, "AnyObject");
        EXPECT_TRUE(Text.StartsWith(Case.ExpectedStart, ESearchCase::CaseSensitive)) << *Text;

        USaveTestEverything* Target = NewEverything();
        USaveUtils::LoadData(Target, Data, Saved, false);
        // Identity, not equality: the load must return the very object, which works because it is
        // still alive.
        EXPECT_EQ(Target->AnyObject, Case.Object) << *Text;
    }
}

// A data asset's class does not decide its treatment. Made in play it is saved by value like any
// runtime object; the same instance is written as a path once it is flagged as loaded.
TEST_F(FSaveUtilsTest, RuntimeDataAssetsAreSubObjectsAndRoundTrip)
{
    USaveTestData* Made = NewObject<USaveTestData>();
    Made->Strength = 12;
    Made->Given = "Born, in play";
    USaveTestEverything* Source = NewEverything();
    Source->AnyObject = Made;

    const FSavedGraph Graph = SaveGraph(Source);
    // The one entry is the asset itself, since nothing else is referenced.
    ASSERT_EQ(Graph.Saved.Num(), 1);
    EXPECT_TRUE(SingleText(Graph.Root, "AnyObject").Equals(Marker(0)));

    USaveTestEverything* Target = NewEverything();
    const TArray<UObject*> Restored = LoadGraph(Graph, Target);
    USaveTestData* Loaded = Cast<USaveTestData>(Target->AnyObject);
    ASSERT_TRUE(Loaded);
    EXPECT_NE(Loaded, Made);
    EXPECT_EQ(Loaded->Strength, 12);
    EXPECT_TRUE(Loaded->Given.Equals("Born, in play"));

    // A data asset read from content is never re-created by a load.
    Made->SetFlags(RF_WasLoaded);
    FSaveData Data;
    TArray<UObject*> Saved;
    USaveUtils::SaveData(Source, Data, Saved, true, false);
    EXPECT_TRUE(Saved.IsEmpty());
}

// SaveGame is checked on the fields of the struct itself but not on those of a struct inside it.
// That is why Unsaved is missing from the text while Depth, which has no flag either, is present.
TEST_F(FSaveUtilsTest, OwnStructFormFiltersTopLevelFieldsOnly)
{
    USaveTestEverything* Source = NewEverything();
    Source->Fields.Count = 3;
    Source->Fields.Unsaved = 4;
    Source->Fields.Nested.Depth = 1;
    Source->Fields.Slots[0] = 1;
    Source->Fields.Slots[1] = 2;
    Source->Fields.Slots[2] = 3;
    USaveTestRuntime* A = NewRuntime(1);
    USaveTestRuntime* B = NewRuntime(2);
    // Two fresh objects in an empty list get the indices 0 and 1, which the expected text below
    // spells out.
    Source->Fields.Members = {A, B};
    Source->FieldList.AddDefaulted(1);
    Source->Row.RowName = FName("Spring");

    FSaveData Data;
    TArray<UObject*> Saved;
    USaveUtils::SaveData(Source, Data, Saved, true, false);

    const FString& Fields = SingleText(Data, "Fields");
    // Default values are written as well: an empty string as a pair of quotes and a null reference
    // as None.
    EXPECT_TRUE(Fields.StartsWith("(Count=3,Label=\"\",Nested=(Depth=1,Note=\"\",Runtime=None),", ESearchCase::CaseSensitive)) << *Fields;
    EXPECT_FALSE(Fields.Contains("Unsaved"));
    EXPECT_TRUE(Fields.Contains("Members=((!SaveObject:0),(!SaveObject:1))", ESearchCase::CaseSensitive)) << *Fields;
    // An empty array still leaves a trace in the text; without it a load could not tell empty from
    // not saved.
    EXPECT_TRUE(Fields.Contains("SoftMembers=()", ESearchCase::CaseSensitive)) << *Fields;
    EXPECT_TRUE(Fields.Contains("Slots(0)=1,Slots(1)=2,Slots(2)=3", ESearchCase::CaseSensitive)) << *Fields;
    EXPECT_EQ(ArrayTexts(Data, "FieldList")[0].Left(1), FString("("));
    // The row handle keeps every field although none is flagged for saving.
    EXPECT_TRUE(SingleText(Data, "Row").Equals("(DataTable=None,RowName=\"Spring\")")) << *SingleText(Data, "Row");

    // Their value of 0 does not matter: the checks compare identity, to show that marker 0 takes
    // the first list entry and marker 1 the second.
    USaveTestRuntime* RestoredA = NewRuntime(0);
    USaveTestRuntime* RestoredB = NewRuntime(0);
    USaveTestEverything* Target = NewEverything();
    // Set only on the target, so that a load which resets fields missing from the text is noticed.
    Target->Fields.Unsaved = 42;
    // Three live elements that the saved "()" must remove.
    Target->Fields.SoftMembers.AddDefaulted(3);
    USaveUtils::LoadData(Target, Data, {RestoredA, RestoredB}, false);
    EXPECT_EQ(Target->Fields.Count, 3);
    EXPECT_EQ(Target->Fields.Unsaved, 42);
    EXPECT_EQ(Target->Fields.Members, (TArray<USaveTestRuntime*>{RestoredA, RestoredB}));
    EXPECT_TRUE(Target->Fields.SoftMembers.IsEmpty());
    EXPECT_EQ(Target->Fields.Slots[2], 3);
    EXPECT_EQ(Target->Row.RowName, FName("Spring"));
}

TEST_F(FSaveUtilsTest, StructFormReaderKeepsQuotedSeparatorsInStrings)
{
    // Each label holds a character that the splitter gives a meaning to. A text that ends with a
    // backslash is the hardest: unless that backslash is escaped, it would escape the closing
    // quote and pull the following fields into the string.
    const char* Labels[] = {"a, b", ":)", "(", ")", "x=(y,z)", "quote \" inside", "back\\slash", "ends with \\", "\"", ",,,"};
    for (const char* Label : Labels)
    {
        USaveTestEverything* Source = NewEverything();
        Source->Fields.Label = Label;
        Source->Fields.Count = 9;
        // The same text one struct deeper: the outer split must pass over its quotes, and the
        // nested struct is then read by its own rules.
        Source->Fields.Nested.Note = Label;
        FSaveData Data;
        TArray<UObject*> Saved;
        USaveUtils::SaveData(Source, Data, Saved, true, false);
        USaveTestEverything* Target = NewEverything();
        USaveUtils::LoadData(Target, Data, Saved, false);
        EXPECT_TRUE(Target->Fields.Label.Equals(Label)) << Label << " -> " << *Target->Fields.Label;
        EXPECT_TRUE(Target->Fields.Nested.Note.Equals(Label)) << Label << " -> " << *Target->Fields.Nested.Note;
        // An unquoted separator could spill into neighbouring fields, so an unrelated one is
        // checked as well.
        EXPECT_EQ(Target->Fields.Count, 9) << Label;
    }
}

TEST_F(FSaveUtilsTest, ArraysShrinkAndGrowToTheSavedLength)
{
    // Against three saved numbers, 0 and 2 live elements make the array grow and 5 make it shrink;
    // against two saved structs, 2 is the case of equal length.
    for (const int32 Live : {0, 2, 5})
    {
        USaveTestEverything* Source = NewEverything();
        Source->Numbers = {1, 2, 3};
        Source->FieldList.AddDefaulted(2);
        Source->FieldList[1].Count = 8;
        FSaveData Data;
        TArray<UObject*> Saved;
        USaveUtils::SaveData(Source, Data, Saved, true, false);

        USaveTestEverything* Target = NewEverything();
        for (int32 i = 0; i < Live; ++i)
        {
            Target->Numbers.Add(100 + i);
            // Values from 100 up cannot be mistaken for saved ones if a live element is left
            // behind.
            Target->FieldList.AddDefaulted_GetRef().Count = 100 + i;
        }
        USaveUtils::LoadData(Target, Data, Saved, false);
        EXPECT_EQ(Target->Numbers, (TArray<int32>{1, 2, 3})) << Live;
        ASSERT_EQ(Target->FieldList.Num(), 2) << Live;
        // The saved element holds the default, yet it must replace the live 100: defaults in the
        // text count as values.
        EXPECT_EQ(Target->FieldList[0].Count, 0) << Live;
        EXPECT_EQ(Target->FieldList[1].Count, 8) << Live;
    }
}

// A fixed-size array cannot be resized, so a saved length other than its own is refused as a
// whole. Two texts for three slots leave even the first slot at 5.
TEST_F(FSaveUtilsTest, FixedSizeArraysRestoreOnlyWithTheirOwnLength)
{
    USaveTestEverything* Target = NewEverything();
    Target->Fixed[0] = 5;
    FSaveData Data;
    Data.Array.Add(FName("Fixed"), FArrayData{{"1", "2"}});
    USaveUtils::LoadData(Target, Data, {}, false);
    EXPECT_EQ(Target->Fixed[0], 5);

    // Adding under the same name replaces the earlier entry, now with the right length.
    Data.Array.Add(FName("Fixed"), FArrayData{{"1", "2", "3"}});
    USaveUtils::LoadData(Target, Data, {}, false);
    EXPECT_EQ(Target->Fixed[0], 1);
    EXPECT_EQ(Target->Fixed[2], 3);
}

// Soft-keyed maps are written to the record, but a load passes them by and leaves the live entries
// in place.
TEST_F(FSaveUtilsTest, SoftKeyedMapsAreNotRestored)
{
    USaveTestEverything* Source = NewEverything();
    Source->SoftKeyed.Add(TSoftObjectPtr<UObject>(FSoftObjectPath("/Game/Data/A.A")), 1);
    FSaveData Data;
    TArray<UObject*> Saved;
    USaveUtils::SaveData(Source, Data, Saved, true, false);
    ASSERT_TRUE(Data.Map.Contains(FName("SoftKeyed")));

    USaveTestEverything* Target = NewEverything();
    Target->SoftKeyed.Add(TSoftObjectPtr<UObject>(FSoftObjectPath("/Game/Data/Live.Live")), 7);
    // Source has no counts, and an empty map is still recorded, so this entry must disappear.
    Target->Counts.Add(FName("Stale"), 1);
    USaveUtils::LoadData(Target, Data, Saved, false);
    ASSERT_EQ(Target->SoftKeyed.Num(), 1);
    EXPECT_EQ(Target->SoftKeyed.GetPairAt(0).Value, 7);
    EXPECT_TRUE(Target->Counts.IsEmpty()); // a restorable map is emptied first
}

// A level may run under another name than the one it was saved with. The part up to the colon is
// exchanged for the running world's path and the rest is kept, in a single value, a struct field,
// an array element and a map value alike.
TEST_F(FSaveUtilsTest, SoftPathsOfTheLevelAreReRootedToTheRunningWorld)
{
    const FString SavedPath("/Game/Maps/OldName.OldName:PersistentLevel.Castle_3");
    const FString Expected = World->GetPathName() + ":PersistentLevel.Castle_3";
    FSaveData Data;
    Data.Single.Add(FName("SoftObject"), SavedPath);
    // Inside a struct's text the path stands in quotes, which must survive the exchange.
    Data.Single.Add(FName("Fields"), "(Place=\"" + SavedPath + "\")");
    // The second path has no colon and must come back unchanged from the same array.
    Data.Array.Add(FName("SoftList"), FArrayData{{SavedPath, "/Game/Data/Asset.Asset"}});
    FMapData Values;
    Values.Data.Add("Home", SavedPath);
    Data.Map.Add(FName("SoftValues"), Values);

    USaveTestEverything* Target = NewEverything();
    USaveUtils::LoadData(Target, Data, {}, false);
    EXPECT_TRUE(Target->SoftObject.ToString().Equals(Expected)) << *Target->SoftObject.ToString();
    EXPECT_TRUE(Target->Fields.Place.ToString().Equals(Expected)) << *Target->Fields.Place.ToString();
    ASSERT_EQ(Target->SoftList.Num(), 2);
    EXPECT_TRUE(Target->SoftList[0].ToString().Equals(Expected)) << *Target->SoftList[0].ToString();
    EXPECT_TRUE(Target->SoftList[1].ToString().Equals("/Game/Data/Asset.Asset"));
    ASSERT_TRUE(Target->SoftValues.Find(FName("Home")));
    EXPECT_TRUE(Target->SoftValues.Find(FName("Home"))->ToString().Equals(Expected));
}

// A colon alone does not make a level path, since parts of assets have one too. The cases move a
// path if PersistentLevel is its whole inner name or is followed by a dot, or if the part before
// the colon names a loaded world. PersistentLevelX is a different name and stays.
TEST_F(FSaveUtilsTest, OnlySoftPathsIntoALevelAreReRooted)
{
    // This world must be loaded: ":Weather" does not mention the persistent level, so only the
    // object before the colon shows that the path belongs to a world.
    UWorld* OtherWorld = UWorld::CreateWorld(nullptr, "/Game/Maps/SaveTestOtherWorld");
    const FString Running = World->GetPathName();
    const struct
    {
        FString Saved;
        FString Expected;
    } Cases[] = {
        {"/Game/Events/SaveTestEvent.SaveTestEvent:Requirement_0", "/Game/Events/SaveTestEvent.SaveTestEvent:Requirement_0"},
        {"/Game/Data/Banner.Banner:Inner.Deeper", "/Game/Data/Banner.Banner:Inner.Deeper"},
        {"/Game/Maps/Gone.Gone:PersistentLevel", Running + ":PersistentLevel"},
        {"/Game/Maps/Gone.Gone:PersistentLevelX.Castle", "/Game/Maps/Gone.Gone:PersistentLevelX.Castle"},
        {OtherWorld->GetPathName() + ":Weather", Running + ":Weather"},
    };
    for (const auto& Case : Cases)
    {
        FSaveData Data;
        Data.Single.Add(FName("SoftObject"), Case.Saved);
        Data.Single.Add(FName("Fields"), "(Place=\"" + Case.Saved + "\")");
        Data.Array.Add(FName("SoftList"), FArrayData{{Case.Saved}});
        USaveTestEverything* Target = NewEverything();
        USaveUtils::LoadData(Target, Data, {}, false);
        EXPECT_TRUE(Target->SoftObject.ToString().Equals(Case.Expected)) << *Case.Saved << " -> " << *Target->SoftObject.ToString();
        EXPECT_TRUE(Target->Fields.Place.ToString().Equals(Case.Expected)) << *Case.Saved << " -> " << *Target->Fields.Place.ToString();
        ASSERT_EQ(Target->SoftList.Num(), 1);
        EXPECT_TRUE(Target->SoftList[0].ToString().Equals(Case.Expected)) << *Case.Saved;
    }
}

// A marker with an unusable index or an object of the wrong class leaves the property as it was. A
// null entry in the list is different: it is a valid answer and is assigned.
TEST_F(FSaveUtilsTest, MarkersThatDoNotFitAreNotAssigned)
{
    USaveTestRuntime* Kept = NewRuntime(1);
    USaveTestRuntime* Child = NewObject<USaveTestRuntimeChild>();
    // Not a USaveTestRuntime, so assigning it to the typed pointer would break the type.
    USaveTestDecliner* WrongClass = NewObject<USaveTestDecliner>();
    const struct
    {
        const char* Text;
        TArray<UObject*> Restored;
        USaveTestRuntime* Expected;
    } Cases[] = {
        {"!SaveObject:5", {Child}, Kept},                  // out of range: unchanged
        {"!SaveObject:-1", {Child}, Kept},
        {"!SaveObject:99999999999999999999", {Child}, Kept},
        {"!SaveObject:0", {WrongClass}, Kept},             // wrong class: not assigned
        {"!SaveObject:0", {nullptr}, nullptr},             // a null entry assigns null
        {"!SaveObject:0", {Child}, Child},                 // a subclass fits
        {"!saveobject: 1x", {WrongClass, Child}, Child},
    };
    for (const auto& Case : Cases)
    {
        USaveTestEverything* Target = NewEverything();
        // Starting from a known object, not null, separates "left unchanged" from "set to null".
        Target->Runtime = Kept;
        FSaveData Data;
        Data.Single.Add(FName("Runtime"), Case.Text);
        USaveUtils::LoadData(Target, Data, Case.Restored, false);
        EXPECT_EQ(Target->Runtime, Case.Expected) << Case.Text;
    }
}

// SaveGame filters when saving only, so a load writes whatever property the record names. Names
// that fit no property, or a property of another kind, are skipped without stopping the rest.
TEST_F(FSaveUtilsTest, LoadDataIgnoresTheSaveGameFlagAndUnknownNames)
{
    FSaveData Data;
    Data.Single.Add(FName("NotSaved"), "17");
    Data.Single.Add(FName("NoSuchProperty"), "1");
    Data.Single.Add(NAME_None, "1");
    Data.Map.Add(FName("Numbers"), FMapData{}); // not a map property: skipped
    Data.Array.Add(FName("NoSuchArray"), FArrayData{{"1"}});
    USaveTestEverything* Target = NewEverything();
    // The record lists Numbers under maps and has no array entry for it, so the live element must
    // stay.
    Target->Numbers = {4};
    USaveUtils::LoadData(Target, Data, {}, false);
    EXPECT_EQ(Target->NotSaved, 17);
    EXPECT_EQ(Target->Numbers, (TArray<int32>{4}));
}

// The result is true only if a value was really assigned, so a caller can tell a restored property
// from one that kept its old value.
TEST_F(FSaveUtilsTest, LoadSingleVariableReportsWhatItRestored)
{
    FSaveData Data;
    Data.Single.Add(FName("IntValue"), "12");
    // The property exists and has an entry, but the text is not a name of the enum.
    Data.Single.Add(FName("Rank"), "NoSuchRank");
    Data.Single.Add(FName("Gone"), "1");
    USaveTestEverything* Target = NewEverything();
    // Not the enum's first value, so a failed import that falls back to the default would be seen.
    Target->Rank = ESaveTestRank::Baron;

    EXPECT_TRUE(USaveUtils::LoadSingleVariable(Target, Data, FName("IntValue")));
    EXPECT_EQ(Target->IntValue, 12);
    // Two ways to miss: FloatValue is a property without an entry in the record, and Gone is an
    // entry without a property.
    EXPECT_FALSE(USaveUtils::LoadSingleVariable(Target, Data, FName("FloatValue")));
    EXPECT_FALSE(USaveUtils::LoadSingleVariable(Target, Data, FName("Gone")));
    EXPECT_FALSE(USaveUtils::LoadSingleVariable(Target, Data, NAME_None));
    EXPECT_FALSE(USaveUtils::LoadSingleVariable(nullptr, Data, FName("IntValue")));
    // A text that does not import is a failure, and the property keeps its value.
    EXPECT_FALSE(USaveUtils::LoadSingleVariable(Target, Data, FName("Rank")));
    EXPECT_EQ(Target->Rank, ESaveTestRank::Baron);
}
} // namespace
