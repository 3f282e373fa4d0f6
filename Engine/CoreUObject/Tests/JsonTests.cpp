/*
 * Checks how JSON text becomes property values on objects and structs. ReadObjectFromJson and
 * ReadStructFromJson take a target, parsed JSON, a source label and an error string; they return
 * false on failure and put the label and the path to the bad value into the error. The fixture
 * supplies a package holding the asset Iron, which the JSON refers to by path, so it must exist
 * before a read. One long test covers accepted forms, and the others cover in-place subobjects,
 * error texts, the nesting limit and lone structs.
 */
#include "TestObjects.h"

#include "CoreUObject.h"
#include "UObject/JsonObjectReader.h"

#include <gtest/gtest.h>

namespace
{
using FJson = nlohmann::ordered_json;

// SetUp runs before each test, and Iron may still be alive from an earlier one. It is looked up
// first because making an object under a taken name is a fatal error.
struct FJsonFixture : ::testing::Test
{
    UPackage* Package = nullptr;
    UTestResource* Iron = nullptr;

    void SetUp() override
    {
        Package = CreatePackage("/Game/Tests/Json/Assets");
        Iron = FindObject<UTestResource>(Package, "Iron");
        if (!Iron)
        {
            Iron = NewObject<UTestResource>(Package, "Iron");
        }
    }
};
} // namespace

TEST_F(FJsonFixture, ReadsNaturalJsonForEveryKind)
{
    // The ordered JSON type keeps keys in file order, which the map order check below depends on.
    // Several values sit on an edge: 18446744073709551615 is the largest uint64 and fits no signed
    // type, 4.0 is accepted for an integer because it has no fraction, and 1e300 is far beyond a
    // float. Structs appear as objects, as arrays of fields and as bracketed text.
    const FJson Json = FJson::parse(R"json({
        "bFlag": true, "Int8Value": -3, "UInt64Value": 18446744073709551615, "IntValue": 4.0,
        "FloatValue": 0.25, "DoubleValue": 1e300, "Rank": "Duke", "Plain": "TestPlainB", "ByteValue": 200,
        "NameValue": "Iron_2", "StringValue": "quote \" and, comma",
        "TextValue": {"Namespace": "Game", "Key": "Hello", "SourceString": "Hello!"},
        "Inner": {"Value": 5, "Label": "x", "Tags": ["A", "B"]},
        "Derived": {"Value": 1, "Weight": 2.5},
        "ResourceValue": {"Resource": "/Game/Tests/Json/Assets.Iron", "Amount": 1.5},
        "ResourceRef": "/Game/Tests/Json/Assets.Iron",
        "ObjectRef": null,
        "ResourceClass": "/Script/CoreUObjectTests.TestSpecialResource",
        "AnyClass": "TestOwner",
        "WeakResource": "/Game/Tests/Json/Assets.Iron",
        "SoftResource": "/Game/Tests/Json/NotLoaded.NotLoaded",
        "SoftPath": "/Game/Maps/Campaign.Campaign:PersistentLevel.Node_1",
        "Numbers": [3, 2, 1], "Bools": [false, true],
        "Inners": [{"Value": 1}, {"Label": "second"}],
        "Stock": {"Wood": {"Amount": 2}, "Iron": {"Resource": "/Game/Tests/Json/Assets.Iron", "Amount": 1}},
        "ResourceCounts": [["/Game/Tests/Json/Assets.Iron", 4]],
        "Texts": {"Hi": "there", "Loc": {"TableId": "Strings", "Key": "K"}},
        "NameSet": ["B", "A", "B"],
        "Fixed": [1, 2],
        "Location": [1, 2, 3],
        "Transform": {"Translation": {"X": 5}, "Scale3D": [2, 2, 2]},
        "Color": "(R=1,G=0.5,B=0,A=1)",
        "Instanced": {"Class": "/Script/CoreUObjectTests.TestSpecialResource", "Power": 9, "ResourceId": "Magic",
                      "Nested": {"ResourceId": "Inner"}},
        "Resources": [{"ResourceId": "Made"}, "/Game/Tests/Json/Assets.Iron", null],
        "OnDay": "/Game/Tests/Json/Assets.Reader.HandleDay",
        "OnChanged": ["/Game/Tests/Json/Assets.Reader.HandleChanged"],
        "Wide": 18446744073709551615, "RankByte": "Count",
        "SavedAt": "2026.12.19-11.21.11", "PlayTime": "01:30:00", "AssetIds": ["Resource:Iron", "None"]
    })json");
    // The name matters: OnDay and OnChanged in the JSON name functions on Assets.Reader, so this
    // object must carry that name in this package before the read.
    UTestEverything* Object = NewObject<UTestEverything>(Package, "Reader");
    FString Error;
    ASSERT_TRUE(ReadObjectFromJson(Object, Json, "Tests/Reader.json", Error)) << *Error;
    EXPECT_TRUE(Object->bFlag);
    EXPECT_EQ(Object->Int8Value, -3);
    EXPECT_EQ(Object->UInt64Value, 18446744073709551615ull);
    EXPECT_EQ(Object->IntValue, 4);
    EXPECT_EQ(Object->FloatValue, 0.25f);
    EXPECT_EQ(Object->Rank, ETestRank::Duke);
    EXPECT_EQ(Object->Plain, TestPlainB);
    EXPECT_EQ(Object->ByteValue, 200);
    EXPECT_EQ(Object->NameValue, FName("Iron_2"));
    EXPECT_EQ(Object->StringValue, FString("quote \" and, comma"));
    EXPECT_EQ(Object->TextValue.GetKey(), FString("Hello"));
    EXPECT_EQ(Object->Inner, (FTestInner{5, "x", {"A", "B"}}));
    EXPECT_EQ(Object->Derived.Weight, 2.5);
    EXPECT_EQ(Object->ResourceValue.Resource, Iron);
    EXPECT_EQ(Object->ResourceRef, Iron);
    EXPECT_EQ(Object->ResourceClass.Get(), UTestSpecialResource::StaticClass());
    // A class can be given by its short name, as here, or by its full script path, as for
    // ResourceClass above.
    EXPECT_EQ(Object->AnyClass, UTestOwner::StaticClass());
    EXPECT_EQ(Object->WeakResource.Get(), Iron);
    // A soft reference keeps its path without loading anything, so a target that was never made is
    // no error here.
    EXPECT_EQ(Object->SoftResource.ToString(), FString("/Game/Tests/Json/NotLoaded.NotLoaded"));
    // The sub-path is what follows the colon: Campaign.Campaign:PersistentLevel.Node_1 yields
    // PersistentLevel.Node_1.
    EXPECT_EQ(Object->SoftPath.GetSubPathString(), FString("PersistentLevel.Node_1"));
    EXPECT_EQ(Object->Numbers, (TArray<int32>{3, 2, 1}));
    EXPECT_EQ(Object->Bools, (TArray<bool>{false, true}));
    EXPECT_EQ(Object->Inners[1].Label, FString("second"));
    ASSERT_EQ(Object->Stock.Num(), 2);
    EXPECT_EQ(Object->Stock.GetPairAt(0).Key, FName("Wood")) << "map order is the file's";
    EXPECT_EQ(Object->Stock.FindRef("Iron").Resource, Iron);
    // JSON object keys are strings, so this map is written as an array of pairs, each a key and a
    // value.
    EXPECT_EQ(Object->ResourceCounts.FindRef(Iron), 4);
    EXPECT_EQ(Object->Texts.FindRef("Hi").ToString(), FString("there"));
    // A text object with TableId and Key refers to a string table, while a bare string, as for Hi,
    // gives the text itself.
    EXPECT_TRUE(Object->Texts.FindRef("Loc").IsFromStringTable());
    // The JSON lists B, A, B; a repeated set element is merged, whereas a repeated map key is an
    // error.
    EXPECT_EQ(Object->NameSet.Num(), 2);
    EXPECT_EQ(Object->Fixed[1], 2);
    // The JSON gives two values for four slots, and the slots left out keep their value, here 0.
    EXPECT_EQ(Object->Fixed[2], 0);
    EXPECT_EQ(Object->Location, FVector(1, 2, 3));
    EXPECT_EQ(Object->Transform.Translation.X, 5.f);
    EXPECT_EQ(Object->Transform.Scale3D, FVector(2, 2, 2));
    EXPECT_EQ(Object->Color.G, 0.5f);
    // The Class key picks a subclass of the property's class, and the object is made inside the
    // one that holds it. Special therefore sits in Object, and Nested sits in Special.
    UTestSpecialResource* Special = Cast<UTestSpecialResource>(Object->Instanced);
    ASSERT_NE(Special, nullptr);
    EXPECT_EQ(Special->GetOuter(), Object);
    EXPECT_EQ(Special->Power, 9);
    EXPECT_EQ(Special->ResourceId, FName("Magic"));
    ASSERT_NE(Special->Nested, nullptr) << "a sub-object without Class is of the property's class";
    EXPECT_EQ(Special->Nested->GetOuter(), Special);
    EXPECT_EQ(Special->Nested->ResourceId, FName("Inner"));
    ASSERT_EQ(Object->Resources.Num(), 3);
    // An array of references mixes three forms: an object literal makes a new resource, a path
    // finds an existing one and null leaves an empty slot.
    EXPECT_EQ(Object->Resources[0]->ResourceId, FName("Made"));
    EXPECT_EQ(Object->Resources[1], Iron);
    EXPECT_EQ(Object->Resources[2], nullptr);
    // The delegate was bound from a path ending in a function name. Executing it proves that the
    // binding reaches this very object, because LastDay changes.
    Object->OnDay.Execute(6);
    EXPECT_EQ(Object->LastDay, 6);
    EXPECT_EQ(Object->OnChanged.GetInvocationList().Num(), 1);
    // A number is accepted for an enum as well as a name, and this one needs all 64 bits.
    EXPECT_EQ(Object->Wide, ETestWide::Top);
    EXPECT_EQ(Object->RankByte, ETestRank::Count);
    EXPECT_EQ(Object->SavedAt, FDateTime(2026, 12, 19, 11, 21, 11));
    EXPECT_EQ(Object->PlayTime, FTimespan(1, 30, 0));
    // The colon splits type from name, so Resource:Iron gives both parts, while None gives an
    // empty id that still takes its place in the array.
    EXPECT_EQ(Object->AssetIds, (TArray<FPrimaryAssetId>{FPrimaryAssetId("Resource", "Iron"), FPrimaryAssetId()}));
}

TEST_F(FJsonFixture, DefaultSubobjectsTakeTheirValuesInPlace)
{
    UTestOwner* Owner = NewObject<UTestOwner>(Package);
    UTestResource* Component = Owner->Component;
    FString Error;
    ASSERT_TRUE(ReadObjectFromJson(Owner, FJson::parse(R"({"Component": {"ResourceId": "Set"}})"), "Owner.json", Error)) << *Error;
    // The pointer must be unchanged: the values go into the subobject the constructor made,
    // without a replacement being built.
    EXPECT_EQ(Owner->Component, Component);
    EXPECT_EQ(Component->ResourceId, FName("Set"));
}

TEST_F(FJsonFixture, ErrorsNameTheFileAndTheProperty)
{
    struct FCase
    {
        const char* Json;
        const char* Expected;
    };
    // Paths in the messages use a dot for a field and brackets for an array index or map key, as
    // in Inners[1].Tags[0]. The number 300 is refused because int8 ends at 127. Iron and iron
    // collide because names compare without regard to letter case. Most expected texts are
    // fragments, so the check looks for them inside the whole message.
    const FCase Cases[] = {
        {R"({"Nope": 1})", "Content/A.json: Nope: TestEverything has no property 'Nope'"},
        {R"({"IntValue": "3"})", "Content/A.json: IntValue: expected a number"},
        {R"({"IntValue": 1.5})", "IntValue: expected an integer"},
        {R"({"Int8Value": 300})", "Int8Value: the number does not fit int8"},
        {R"({"bFlag": 1})", "bFlag: expected true or false"},
        {R"({"Rank": "Earl"})", "Rank: cannot import 'Earl' into Rank: ETestRank has no enumerator 'Earl'"},
        {R"({"Inner": {"Value": 1, "Bad": 2}})", "Inner.Bad: TestInner has no field 'Bad'"},
        {R"({"Inners": [{"Value": 1}, {"Tags": [1]}]})", "Inners[1].Tags[0]: expected a string"},
        {R"({"Stock": {"Iron": {"Amount": "x"}}})", "Stock[Iron].Amount: expected a number"},
        {R"({"ResourceRef": "/Game/Tests/Json/Assets.Missing"})", "ResourceRef: cannot import"},
        {R"({"ResourceClass": "TestOwner"})", "ResourceClass: 'TestOwner' is not a subclass of TestResource"},
        {R"({"Instanced": {"Class": "TestOwner"}})", "Instanced: TestOwner is not a subclass of TestResource"},
        {R"({"Instanced": {"Class": "NoSuchClass"}})", "Instanced: unknown class 'NoSuchClass'"},
        {R"({"Instanced": {"Power": 3}})", "Instanced.Power: TestResource has no property 'Power'"},
        {R"({"Fixed": [1, 2, 3, 4, 5]})", "Fixed: expected an array of at most 4 values"},
        {R"({"Location": [1, 2, 3, 4]})", "Location: Vector has 3 fields, 4 values given"},
        {R"({"TextValue": {"Key": "K"}})", "TextValue: a localized text has \"Key\" and \"SourceString\""},
        {R"({"OnDay": "/Game/Tests/Json/Assets.Iron.Missing"})", "has no function Missing"},
        {R"({"ResourceCounts": [["/Game/Tests/Json/Assets.Iron"]]})", "ResourceCounts[0]: a map entry is [Key, Value]"},
        {R"({"Stock": {"Iron": {}, "iron": {}}})", "Stock[iron]: the key is given twice"},
        {R"({"ResourceCounts": [["/Game/Tests/Json/Assets.Iron", 1], ["/Game/Tests/Json/Assets.Iron", 2]]})", "ResourceCounts[1]: the key is given twice"},
        {R"([1, 2])", "Content/A.json: the properties of TestEverything are a JSON object"},
    };
    for (const FCase& Case : Cases)
    {
        // A fresh object for each case keeps whatever a failed read left behind from reaching the
        // next one.
        UTestEverything* Object = NewObject<UTestEverything>(Package);
        FString Error;
        EXPECT_FALSE(ReadObjectFromJson(Object, FJson::parse(Case.Json), "Content/A.json", Error)) << Case.Json;
        EXPECT_TRUE(Error.Contains(Case.Expected)) << Case.Json << "\n" << *Error;
    }
}

TEST_F(FJsonFixture, DeepNestingIsRefused)
{
    // Builds 200 openings, a null and 200 closings; the wrapper added at the call makes 201 nested
    // objects. The text itself parses, so the refusal comes from the reader and must arrive as an
    // ordinary error, not as a stack overflow.
    std::string Text;
    for (int i = 0; i < 200; ++i)
    {
        Text += R"({"Class": "TestSpecialResource", "Nested": )";
    }
    Text += "null";
    for (int i = 0; i < 200; ++i)
    {
        Text += "}";
    }
    UTestSpecialResource* Object = NewObject<UTestSpecialResource>(Package);
    FString Error;
    EXPECT_FALSE(ReadObjectFromJson(Object, FJson::parse("{\"Nested\": " + Text + "}"), "Deep.json", Error));
    EXPECT_TRUE(Error.Contains("nested too deeply")) << *Error;
}

TEST_F(FJsonFixture, StructsReadAlone)
{
    FTestResourceValue Value;
    FString Error;
    ASSERT_TRUE(ReadStructFromJson(FTestResourceValue::StaticStruct(), &Value, nlohmann::json::parse(R"({"Amount": 3, "Inner": {"Value": 2}})"), "Row", Error));
    EXPECT_EQ(Value.Amount, 3.f);
    EXPECT_EQ(Value.Inner.Value, 2);
    // A boolean is not taken as a number. The label given by the caller opens the message,
    // followed by the property.
    EXPECT_FALSE(ReadStructFromJson(FTestResourceValue::StaticStruct(), &Value, nlohmann::json::parse(R"({"Amount": true})"), "Row", Error));
    EXPECT_TRUE(Error.StartsWith("Row: Amount:")) << *Error;
}
