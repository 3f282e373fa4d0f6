/*
 * Turns reflected property values into text and back, and checks both directions. A fixture fills
 * one object with edge-case values, and its tests export from that object, import into it or into
 * a fresh copy, and compare texts, values or error messages. The named objects are looked up
 * before they are created, so one test may reuse objects an earlier test made, and SetUp assigns
 * their values again. The expected strings depend on those values, so a change in SetUp needs a
 * matching change in the tables. Float precision is tested apart, on plain local variables.
 */
#include "TestObjects.h"

#include "CoreUObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
struct FTextFixture : ::testing::Test
{
    // Filled by SetUp before the test body runs. Iron lies directly in the package and Wood lies
    // inside Holder, so the texts cover both a top-level name (Iron) and a nested one
    // (Holder:Wood).
    UPackage* Package = nullptr;
    UTestEverything* Holder = nullptr;
    UTestResource* Iron = nullptr;
    UTestResource* Wood = nullptr;

    // Finds or creates the objects, then assigns the values on both paths. Tests overwrite Holder
    // freely, so a value assigned only on creation would leak from one test into the next.
    void SetUp() override
    {
        Package = CreatePackage("/Game/Tests/Text/Holder");
        Holder = FindObject<UTestEverything>(Package, "Holder");
        // The three objects are created together, so finding Holder is taken to mean that Iron and
        // Wood exist as well.
        if (!Holder)
        {
            Holder = NewObject<UTestEverything>(Package, "Holder");
            Iron = NewObject<UTestResource>(Package, "Iron");
            Wood = NewObject<UTestResource>(Holder, "Wood");
        }
        // GoogleTest builds a new fixture for each test, so on the reuse path these two pointers
        // are still null here.
        Iron = FindObject<UTestResource>(Package, "Iron");
        Wood = FindObject<UTestResource>(Holder, "Wood");
        UTestEverything& H = *Holder;
        H.bFlag = true;
        H.Int8Value = -5;
        H.Int16Value = -30000;
        // The smallest int32 is written as a subtraction because 2147483648 does not fit an int,
        // and the minus sign is applied after the literal is typed.
        H.IntValue = -2147483647 - 1;
        H.Int64Value = std::numeric_limits<int64>::min();
        H.ByteValue = 255;
        H.UInt16Value = 65535;
        H.UInt32Value = 4294967295u;
        H.UInt64Value = std::numeric_limits<uint64>::max();
        H.FloatValue = 0.1f;
        // Has no exact binary or decimal form; the expected text stops at 16 digits,
        // 0.3333333333333333, and must still read back to the same double.
        H.DoubleValue = 1.0 / 3.0;
        // Duke has the value 4, because it follows Count = 3. The import test relies on this when
        // it reads the text 4 as Duke.
        H.Rank = ETestRank::Duke;
        H.Plain = TestPlainB;
        H.Wide = ETestWide::Top;
        H.RankByte = ETestRank::Duke;
        H.NameValue = "Iron Ore_3";
        // Holds quotes, a line break, a tab, a parenthesis and a backslash, the characters that
        // matter to a parser. As a top-level value it is exported with none of them escaped.
        H.StringValue = "He said \"hi\",\n\tthen (left) \\";
        H.TextValue = FText::AsLocalizable("Game", "Greeting", "Hello, \"friend\"");
        // The label contains a comma and a closing parenthesis, which would end the field early if
        // the exported label were not quoted.
        H.Inner = FTestInner{5, "a,b)", {"X", "Y z"}};
        H.ResourceValue = FTestResourceValue{Iron, 2.5f, FTestInner{1, "", {}}};
        H.Derived.Value = 3;
        // Negative zero compares equal to zero, so a lost sign is invisible to ==.
        // EveryKindRoundTrips therefore checks the sign bit as well.
        H.Derived.Weight = -0.0;
        H.ObjectRef = Wood;
        H.ResourceRef = Iron;
        H.ResourcePtr = Wood;
        H.ResourceClass = UTestResource::StaticClass();
        H.AnyClass = UTestOwner::StaticClass();
        H.WeakResource = Iron;
        H.SoftResource = Iron;
        H.SoftResourceClass = UTestResource::StaticClass();
        // A soft path is a name and not a pointer, so this one can be stored and exported although
        // no such map is created here.
        H.SoftPath = FSoftObjectPath("/Game/Maps/Campaign.Campaign:PersistentLevel.Node_12");
        H.Numbers = {1, -2, 3};
        H.Bools = {true, false};
        H.Inners = {FTestInner{1, "one", {}}, FTestInner{2, "", {"T"}}};
        H.Resources = {Iron, nullptr, Wood};
        // A reused Holder still carries the pairs of the previous test, so the maps are emptied
        // before they are filled.
        H.Stock.Empty();
        H.Stock.Add("Iron", FTestResourceValue{Iron, 1.f, {}});
        H.Stock.Add("Wood", FTestResourceValue{Wood, 0.5f, FTestInner{2, "w", {}}});
        H.ResourceCounts.Empty();
        H.ResourceCounts.Add(Wood, 2);
        H.ResourceCounts.Add(Iron, 7);
        H.Texts.Empty();
        H.Texts.Add("Invariant", FText::AsCultureInvariant("Plain, text"));
        H.Texts.Add("Empty", FText::GetEmpty());
        H.NameSet = {"B", "A"};
        H.ResourceSet = {Iron};
        for (int32 i = 0; i < 4; ++i)
        {
            H.Fixed[i] = i * 10;
        }
        // Ticks are 100 ns long: 123 ms are 1230000 ticks, and 4567 more give 1234567, hence the
        // fraction .1234567 in the expected text. This uses all seven digits.
        H.SavedAt = FDateTime(2026, 12, 19, 11, 21, 11, 123) + FTimespan(4567);
        // Three days, five hours and seven ticks, negated as a whole, so the text has one leading
        // sign: -3.05:00:00.0000007.
        H.PlayTime = -FTimespan(3 * ETimespan::TicksPerDay + 5 * ETimespan::TicksPerHour + 7);
        // The smallest int64 has no positive counterpart, so a formatter that simply negates it
        // would overflow. Its text ends in 4775808 ticks, while the largest value ends in 4775807.
        H.Spans = {FTimespan::Zero(), FTimespan(std::numeric_limits<int64>::min()), FTimespan(std::numeric_limits<int64>::max())};
        H.AssetId = FPrimaryAssetId("Resource", "Iron");
        // A name outside ASCII, a wholly empty id, and an id with a type but no name. The last two
        // must stay different in text: None and Resource:None.
        H.AssetIds = {FPrimaryAssetId("Resource", "Ch\xC3\xA2teau"), FPrimaryAssetId(), FPrimaryAssetId("Resource", NAME_None)};
        H.OnDay.BindUFunction(Holder, "HandleDay");
        // Without the clear, bindings left by an earlier test could remain in the list and change
        // its exported text.
        H.OnChanged.Clear();
        H.OnChanged.AddDynamic(Holder, &UTestEverything::HandleChanged);
        // HandleDay also takes one int32, so it fits this delegate. One broadcast then sets both
        // LastChanged and LastDay, which shows that both bindings work.
        H.OnChanged.AddDynamic(Holder, &UTestEverything::HandleDay);
    }

    // Exports from Holder in the short object form by default. It uses EXPECT because the ASSERT
    // macros return without a value and cannot be used in a function that returns one; after a
    // failure the text is still handed back.
    FString Export(FName Property, uint32 Flags = PPF_SimpleObjectText) const
    {
        FString Text;
        EXPECT_TRUE(ExportObjectPropertyText(Holder, Property, Text, Flags));
        return Text;
    }
};
} // namespace

// Walks the reflected properties instead of a fixed list, so a property added to UTestEverything
// is tested here without a new row. Each value goes from Holder to text, into Copy, and back to
// text.
TEST_F(FTextFixture, EveryKindRoundTrips)
{
    // Made in Holder's package, because the short form omits the package: TestResource'Iron' gives
    // no folder to search.
    UTestEverything* Copy = NewObject<UTestEverything>(Package);
    for (TFieldIterator<FProperty> It(UTestEverything::StaticClass()); It; ++It)
    {
        const FProperty* Property = *It;
        // The second pass imports over the values of the first. An import that appended to an
        // array instead of replacing it would turn (1,-2,3) into six elements and fail here.
        for (const uint32 Flags : {static_cast<uint32>(PPF_None), static_cast<uint32>(PPF_SimpleObjectText)})
        {
            FString Text;
            ASSERT_TRUE(ExportObjectPropertyText(Holder, Property->GetFName(), Text, Flags));
            FString Error;
            ASSERT_TRUE(ImportObjectPropertyText(Copy, Property->GetFName(), Text, Flags, &Error)) << *Property->GetName() << ": " << *Error;
            // ArrayDim is 1 for an ordinary property and 4 for Fixed. The text covers the whole
            // property, but Identical compares one element, so each index needs its own call.
            for (int32 i = 0; i < Property->ArrayDim; ++i)
            {
                EXPECT_TRUE(Property->Identical(Property->ContainerPtrToValuePtr(Holder, i), Property->ContainerPtrToValuePtr(Copy, i)))
                    << *Property->GetName() << " from " << *Text;
            }
            // Exporting the copy must give the same text again, letter case included. This catches
            // differences in spelling that a comparison of values cannot see.
            FString Again;
            ExportObjectPropertyText(Copy, Property->GetFName(), Again, Flags);
            EXPECT_TRUE(Again.Equals(Text, ESearchCase::CaseSensitive)) << *Text << "\n" << *Again;
        }
    }
    EXPECT_EQ(Copy->StringValue, Holder->StringValue);
    // References must lead to the very same objects, not to duplicates made during import.
    EXPECT_EQ(Copy->ResourceValue.Resource, Iron);
    EXPECT_EQ(Copy->Stock.FindRef("Wood").Resource, Wood);
    EXPECT_TRUE(std::signbit(Copy->Derived.Weight));
    // The imported bindings name Holder as their target, so a broadcast on the copy changes
    // Holder's fields and not the copy's.
    Copy->OnChanged.Broadcast(4);
    EXPECT_EQ(Holder->LastChanged, 4);
    EXPECT_EQ(Holder->LastDay, 4);
}

// Pins the exact spelling of the exported text. A round trip alone would still pass if writer and
// reader changed together, while texts stored earlier would stop reading.
TEST_F(FTextFixture, TextFormsAreTheDocumentedOnes)
{
    struct FCase
    {
        const char* Property;
        const char* Expected;
    };
    // Strings, names and asset ids stand bare at the top level but are quoted inside a list or
    // struct: StringValue keeps its raw quotes, while Label becomes "a,b)". An empty id in a list
    // is the unquoted word None. Struct fields at their defaults are written too, as in
    // Inner=(Value=0,Label="",Tags=()). Maps are lists of (key,value) pairs. The two adjacent
    // literals of the Stock row join into one expected string.
    const FCase Cases[] = {
        {"bFlag", "True"},
        {"Int64Value", "-9223372036854775808"},
        {"UInt64Value", "18446744073709551615"},
        {"FloatValue", "0.1"},
        {"DoubleValue", "0.3333333333333333"},
        {"Rank", "Duke"},
        {"Plain", "TestPlainB"},
        {"Wide", "Top"},
        {"RankByte", "Duke"},
        {"SavedAt", "2026.12.19-11.21.11.1234567"},
        {"PlayTime", "-3.05:00:00.0000007"},
        {"Spans", "(00:00:00,-10675199.02:48:05.4775808,10675199.02:48:05.4775807)"},
        {"AssetId", "Resource:Iron"},
        {"AssetIds", "(\"Resource:Ch\xC3\xA2teau\",None,\"Resource:None\")"},
        {"NameValue", "Iron Ore_3"},
        {"StringValue", "He said \"hi\",\n\tthen (left) \\"},
        {"TextValue", "NSLOCTEXT(\"Game\", \"Greeting\", \"Hello, \\\"friend\\\"\")"},
        {"Inner", "(Value=5,Label=\"a,b)\",Tags=(\"X\",\"Y z\"))"},
        {"ResourceRef", "TestResource'Iron'"},
        {"ObjectRef", "TestResource'Holder:Wood'"},
        {"ResourceClass", "Class'/Script/CoreUObjectTests.TestResource'"},
        {"WeakResource", "TestResource'Iron'"},
        {"SoftResource", "/Game/Tests/Text/Holder.Iron"},
        {"SoftPath", "/Game/Maps/Campaign.Campaign:PersistentLevel.Node_12"},
        {"Numbers", "(1,-2,3)"},
        {"Bools", "(True,False)"},
        {"Resources", "(TestResource'Iron',None,TestResource'Holder:Wood')"},
        {"Stock", "((\"Iron\",(Resource=TestResource'Iron',Amount=1,Inner=(Value=0,Label=\"\",Tags=()))),"
                  "(\"Wood\",(Resource=TestResource'Holder:Wood',Amount=0.5,Inner=(Value=2,Label=\"w\",Tags=()))))"},
        {"Texts", "((\"Invariant\",INVTEXT(\"Plain, text\")),(\"Empty\",INVTEXT(\"\")))"},
        {"NameSet", "(\"B\",\"A\")"},
        {"Fixed", "(0,10,20,30)"},
        {"OnDay", "Holder.HandleDay"},
        {"OnChanged", "(Holder.HandleChanged,Holder.HandleDay)"},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_TRUE(Export(Case.Property).Equals(Case.Expected, ESearchCase::CaseSensitive)) << Case.Property << ": " << *Export(Case.Property);
    }
    // Without the short form, the same reference carries its full path from the package root.
    EXPECT_TRUE(Export("ResourceRef", PPF_None).Equals("TestResource'/Game/Tests/Text/Holder.Iron'", ESearchCase::CaseSensitive));
    // These edits come after the table because its rows need the references set. The next SetUp
    // assigns them again.
    Holder->ResourceRef = nullptr;
    Holder->SoftResource.Reset();
    Holder->OnDay.Unbind();
    EXPECT_EQ(Export("ResourceRef"), FString("None"));
    EXPECT_EQ(Export("SoftResource"), FString("None"));
    EXPECT_EQ(Export("OnDay"), FString("None"));
}

// Feeds text that must be refused and checks three things: the import fails, the message gives the
// reason, and the property still exports as it did before.
TEST_F(FTextFixture, UnreadableTextLeavesTheValueAndSaysWhy)
{
    // Why is a fragment to be found in the message, so the wording around it may change without
    // breaking a row.
    struct FCase
    {
        const char* Property;
        const char* Text;
        const char* Why;
    };
    // Range rows sit next to syntax rows: 200 is a valid integer but above the int8 limit of 127,
    // and 18446744073709551616 is one more than uint64 can hold. A date fraction may have seven
    // digits, so eight are refused. Duplicate keys are judged by value, not spelling: Iron and
    // iron are the same name, and TestResource'Iron' and its full path are the same object.
    // Tags(1) asks for a second element of a field that has one. Fixed needs four elements, so
    // three fail at the missing comma.
    const FCase Cases[] = {
        {"IntValue", "12abc", "integer"},
        {"IntValue", "1.5", "integer"},
        {"IntValue", "99999999999", "does not fit"},
        {"IntValue", "", "integer"},
        {"Int8Value", "200", "does not fit"},
        {"ByteValue", "-1", "does not fit"},
        {"Wide", "-1", "does not fit"},
        {"RankByte", "300", "does not fit"},
        {"RankByte", "Earl", "no enumerator 'Earl'"},
        {"SavedAt", "2026.13.01-00.00.00", "not a date"},
        {"SavedAt", "2026.01.01-00.00.00.12345678", "not a date"},
        {"PlayTime", "25:00:00", "not a time span"},
        {"PlayTime", "99999999.00:00:00", "not a time span"},
        {"AssetId", "Iron", "Type:Name"},
        {"Stock", "((\"Iron\",(Amount=1)),(\"iron\",(Amount=2)))", "pair 1: the key \"iron\" is given twice"},
        {"ResourceCounts", "((TestResource'Iron',1),(/Game/Tests/Text/Holder.Iron,2))", "given twice"},
        {"UInt64Value", "18446744073709551616", "out of range"},
        {"bFlag", "maybe", "True or False"},
        {"Rank", "Earl", "no enumerator 'Earl'"},
        {"Rank", "300", "does not fit"},
        {"FloatValue", "abc", "number"},
        {"FloatValue", "1.5 2", "unexpected text"},
        {"Inner", "(Value=1", "expected ',' or ')'"},
        {"Inner", "(Value=x)", "Value: expected an integer"},
        {"Inner", "Value=1", "(Field=Value"},
        {"Inner", "(Label=\"open)", "unterminated"},
        {"Inner", "(Tags(1)=\"A\")", "1 elements, not 2"},
        {"Numbers", "(1,,2)", "element 1"},
        {"Numbers", "(1,2", "expected ',' or ')'"},
        {"Numbers", "1,2", "expected '('"},
        {"Stock", "((\"A\",(Amount=1))", "expected ',' or ')'"},
        {"Stock", "((\"A\"))", "between key and value"},
        {"Stock", "((\"A\",(Amount=1)),(\"B\",(Amount=x)))", "pair 1: Amount"},
        {"Inner", "(Label=\"open\\", "unterminated"},
        {"ResourceRef", "TestResource'Nowhere'", "no object 'Nowhere'"},
        {"ResourceRef", "Nope'Iron'", "unknown class 'Nope'"},
        {"ResourceRef", "TestResource'Iron", "closing '"},
        {"ResourceRef", "Class'/Script/CoreUObjectTests.TestResource'", "is not a TestResource"},
        {"ResourceClass", "Class'/Script/CoreUObjectTests.TestOwner'", "not a subclass of TestResource"},
        {"SoftResource", "not/a/path", "start with /"},
        {"TextValue", "NSLOCTEXT(\"a\", \"b\")", "expected ','"},
        {"OnDay", "Holder.Missing", "has no function Missing"},
        {"OnDay", "Holder.HandleName", "parameter 0 (Name) is FName, not int32"},
        {"OnDay", "Nobody.HandleDay", "no object 'Nobody'"},
        {"OnChanged", "(Holder.HandleDay,Holder.Missing)", "Missing"},
        {"Fixed", "(1,2,3)", "expected ','"},
    };
    for (const FCase& Case : Cases)
    {
        // Taken anew for each row, so a value wrongly changed by one row does not make later rows
        // fail too.
        const FString Before = Export(Case.Property);
        FString Error;
        EXPECT_FALSE(ImportObjectPropertyText(Holder, Case.Property, Case.Text, PPF_SimpleObjectText, &Error)) << Case.Property << " " << Case.Text;
        EXPECT_TRUE(Error.Contains(Case.Why)) << Case.Property << " " << Case.Text << ": " << *Error;
        // Several rows fail late: (1,2 has already given two numbers, and the first OnChanged
        // binding is valid. The old value must survive whole, with no part of the new one stored.
        EXPECT_TRUE(Export(Case.Property).Equals(Before, ESearchCase::CaseSensitive)) << Case.Property << " changed by " << Case.Text;
    }
}

// Lists inputs the exporter would not write but the importer must take, each with the text it is
// exported as afterwards.
TEST_F(FTextFixture, ImportAcceptsTheUsualVariants)
{
    struct FCase
    {
        const char* Property;
        const char* Text;
        const char* Exported;
    };
    // 0x10 is hexadecimal 16. 10376293541461622784 is 0x9000000000000000, which no ETestWide
    // enumerator has, so it is exported as a number. A package path without an object name gains
    // one: Elsewhere becomes Elsewhere.Elsewhere. The Inner row gives its fields out of order,
    // with spaces and an unknown field Nope, whose quoted parenthesis must not end it early. It
    // omits Label, which therefore keeps a,b) from SetUp.
    const FCase Cases[] = {
        {"bFlag", "false", "False"},
        {"bFlag", " yes ", "True"},
        {"IntValue", "0x10", "16"},
        {"IntValue", "+7", "7"},
        {"FloatValue", "2.5f", "2.5"},
        {"FloatValue", "-inf", "-inf"},
        {"Rank", "ETestRank::Count", "Count"},
        {"Rank", "4", "Duke"},
        {"Wide", "High", "High"},
        {"Wide", "10376293541461622784", "10376293541461622784"},
        {"RankByte", "ETestRank::Count", "Count"},
        {"SavedAt", "2026-12-19T11:21:11.500Z", "2026.12.19-11.21.11.5"},
        {"SavedAt", "\"0001.01.01-00.00.00\"", "0001.01.01-00.00.00"},
        {"PlayTime", "01:02:03.25", "01:02:03.25"},
        {"Spans", "( 1.00:00:00 , \"-00:00:01\" )", "(1.00:00:00,-00:00:01)"},
        {"AssetId", "None", "None"},
        {"AssetIds", "(Resource:Iron)", "(\"Resource:Iron\")"},
        {"SoftResource", "/Game/Data/Ch\xC3\xA2teau.Ch\xC3\xA2teau", "/Game/Data/Ch\xC3\xA2teau.Ch\xC3\xA2teau"},
        {"SoftPath", "/Game/Data/Why?.Why?:Sub\xC3\xA9", "/Game/Data/Why?.Why?:Sub\xC3\xA9"},
        {"Inner", "( Tags = ( X , \"Y\" ) , Nope=(1,\"),\"), Value = 2 )", "(Value=2,Label=\"a,b)\",Tags=(\"X\",\"Y\"))"},
        {"TextValue", "Shown as is", "INVTEXT(\"Shown as is\")"},
        {"TextValue", "\"Quoted\"", "INVTEXT(\"Quoted\")"},
        {"ResourceRef", "/Game/Tests/Text/Holder.Iron", "TestResource'Iron'"},
        {"ResourceRef", "\"TestResource'Iron'\"", "TestResource'Iron'"},
        {"ResourceRef", "None", "None"},
        {"SoftResource", "/Game/Tests/Text/Elsewhere", "/Game/Tests/Text/Elsewhere.Elsewhere"},
        {"SoftResource", "", "None"},
        {"Numbers", "()", "()"},
        {"Numbers", "( 4 )", "(4)"},
        {"OnChanged", "()", "()"},
    };
    // The rows run in order on one Holder without a reset, so a row that leaves something out sees
    // what SetUp or an earlier row stored.
    for (const FCase& Case : Cases)
    {
        FString Error;
        EXPECT_TRUE(ImportObjectPropertyText(Holder, Case.Property, Case.Text, PPF_SimpleObjectText, &Error)) << Case.Text << ": " << *Error;
        EXPECT_TRUE(Export(Case.Property).Equals(Case.Exported, ESearchCase::CaseSensitive)) << Case.Text << " gave " << *Export(Case.Property);
    }
}

// Calls the properties directly on local variables, since exporting a single item needs just the
// address of a value and no owning object.
TEST(PropertyText, FloatsRoundTripExactly)
{
    const FProperty* Float = UTestEverything::StaticClass()->FindPropertyByName("FloatValue");
    const FProperty* Double = UTestEverything::StaticClass()->FindPropertyByName("DoubleValue");
    // 16777217 is 2^24 + 1, which a float cannot hold, so the literal is already rounded to
    // 16777216. 3.4028235e38 is the largest float, 1e-38 lies below the normal range, and 1e-45
    // rounds to the smallest positive float.
    for (const float Value : {0.1f, 1.f / 3.f, 16777217.f, 1e-38f, 3.4028235e38f, -0.f, 1e-45f})
    {
        FString Text;
        Float->ExportTextItem(Text, &Value);
        float Back = 0.f;
        ASSERT_NE(Float->ImportText(*Text, &Back), nullptr) << *Text;
        // Compares the bytes because == treats -0 and 0 as equal and would miss a lost sign.
        EXPECT_EQ(std::memcmp(&Back, &Value, sizeof(float)), 0) << *Text;
    }
    // 5e-324 is the smallest positive double. The list has neither zero nor NaN, so a plain
    // comparison is exact enough here.
    for (const double Value : {0.1, 1.0 / 3.0, 1e300, 5e-324, -2.5})
    {
        FString Text;
        Double->ExportTextItem(Text, &Value);
        double Back = 0.0;
        ASSERT_NE(Double->ImportText(*Text, &Back), nullptr) << *Text;
        EXPECT_EQ(Back, Value) << *Text;
    }
    // NaN is unequal even to itself, so it is kept out of the loops and checked with isnan.
    float NaN = std::numeric_limits<float>::quiet_NaN();
    FString Text;
    Float->ExportTextItem(Text, &NaN);
    EXPECT_EQ(Text, FString("nan"));
    float Back = 0.f;
    ASSERT_NE(Float->ImportText(*Text, &Back), nullptr);
    EXPECT_TRUE(std::isnan(Back));
}

TEST_F(FTextFixture, ControlCharactersEndABarePath)
{
    // Readers trim some control characters, so a bare path holding them read back as another
    // path; it now ends there and the rest is refused.
    FString Error;
    EXPECT_FALSE(ImportObjectPropertyText(Holder, "SoftPath", "/\x19\xff\x0b:\x0b\x0b", PPF_SimpleObjectText, &Error));
    EXPECT_FALSE(ImportObjectPropertyText(Holder, "SoftPath", "/Game/A\x0b.B", PPF_None, &Error));
    // The same path without the control character is accepted, which ties the refusal above to
    // that character.
    EXPECT_TRUE(ImportObjectPropertyText(Holder, "SoftPath", "/Game/A.B", PPF_None, &Error)) << *Error;
}

TEST_F(FTextFixture, PathsWithAnyLegalNameCharacterReadBack)
{
    // Names may hold characters outside ASCII and '?': bare paths read up to what names may not hold.
    const char* const Names[] = {"Ch\xC3\xA2teau", "Why?", "Stra\xC3\x9F" "e+Weg"};
    // The last name is split into two literals because a hex escape takes in all hex digits that
    // follow; the e of e+Weg would otherwise join \x9F.
    for (const char* Name : Names)
    {
        // Looked up first, so running the test again in one process reuses the object instead of
        // creating a second one with this name.
        UTestEverything* Target = FindObject<UTestEverything>(Package, Name);
        Target = Target ? Target : NewObject<UTestEverything>(Package, Name);
        UTestResource* Resource = FindObject<UTestResource>(Holder, Name);
        Resource = Resource ? Resource : NewObject<UTestResource>(Holder, Name);
        // The resource lies inside Holder and Target directly in the package, so the odd name is
        // tested both after a colon and after a dot.
        Holder->SoftResource = Resource;
        Holder->SoftPath = FSoftObjectPath(Resource);
        Holder->ObjectRef = Target;
        Holder->OnDay.BindUFunction(Target, "HandleDay");
        Holder->OnChanged.Clear();
        Holder->OnChanged.AddDynamic(Target, &UTestEverything::HandleChanged);
        // A second binding puts a comma after the first, so the reader must find the end of the
        // odd name inside a list as well as at the end of the text.
        Holder->OnChanged.AddDynamic(Holder, &UTestEverything::HandleChanged);
        for (const char* Property : {"SoftResource", "SoftPath", "ObjectRef", "OnDay", "OnChanged"})
        {
            for (const uint32 Flags : {static_cast<uint32>(PPF_None), static_cast<uint32>(PPF_SimpleObjectText)})
            {
                const FString Text = Export(Property, Flags);
                // A fresh copy for each form, so a value left by the previous import cannot hide
                // one that stored nothing.
                UTestEverything* Copy = NewObject<UTestEverything>(Package);
                FString Error;
                ASSERT_TRUE(ImportObjectPropertyText(Copy, Property, Text, Flags, &Error)) << Property << " " << *Text << ": " << *Error;
                FString Again;
                ExportObjectPropertyText(Copy, Property, Again, Flags);
                EXPECT_TRUE(Again.Equals(Text, ESearchCase::CaseSensitive)) << *Text << "\n" << *Again;
            }
        }
        // The bare forms, also inside a list.
        FString Error;
        // A bare path has no class name and no quotes around it, so the reader has to find its end
        // from the characters alone.
        const FString Path = Target->GetPathName();
        ASSERT_TRUE(ImportObjectPropertyText(Holder, "ObjectRef", Path, PPF_None, &Error)) << *Error;
        EXPECT_EQ(Holder->ObjectRef, Target);
        // The function name follows one more dot, as in Holder.Why?.HandleDay, and the first
        // binding ends at the comma, the second at the parenthesis.
        ASSERT_TRUE(ImportObjectPropertyText(Holder, "OnChanged", "(" + Path + ".HandleDay," + Path + ".HandleChanged)", PPF_None, &Error)) << *Error;
        // The broadcast shows that the bindings call Target, the object whose name was parsed,
        // through both handlers.
        Holder->OnChanged.Broadcast(11);
        EXPECT_EQ(Target->LastDay, 11);
        EXPECT_EQ(Target->LastChanged, 11);
    }
}

// Creates two classes named BP_Ore_C in different packages and checks that references to their
// instances still lead to the right object in the long, short and hand-written forms.
TEST_F(FTextFixture, ReferencesToSameNamedClassesReadBack)
{
    // A mod's class asset may carry the name of a game's class asset in another folder.
    auto ClassAsset = [](const char* PackageName) {
        // Reuses the class when it exists. The same class name under two package names is what
        // makes the short name ambiguous.
        UPackage* ClassPackage = CreatePackage(PackageName);
        UClass* Existing = FindObject<UClass>(ClassPackage, "BP_Ore_C");
        return Existing ? Existing : UClass::CreateDerivedClass(UTestResource::StaticClass(), ClassPackage, "BP_Ore_C");
    };
    UClass* GameClass = ClassAsset("/Game/Tests/Text/BP_Ore");
    UClass* ModClass = ClassAsset("/OreMod/Classes/BP_Ore");
    for (UClass* Class : {GameClass, ModClass})
    {
        UTestResource* Ore = NewObject<UTestResource>(Package, Class);
        Holder->ResourceRef = Ore;
        for (const uint32 Flags : {static_cast<uint32>(PPF_None), static_cast<uint32>(PPF_SimpleObjectText)})
        {
            const FString Text = Export("ResourceRef", Flags);
            // Cleared so that an import which succeeds but stores nothing cannot pass the
            // comparison below.
            Holder->ResourceRef = nullptr;
            FString Error;
            ASSERT_TRUE(ImportObjectPropertyText(Holder, "ResourceRef", Text, Flags, &Error)) << *Text << ": " << *Error;
            EXPECT_EQ(Holder->ResourceRef, Ore) << *Text;
        }
        // Texts written with the short name keep reading: the path names the object.
        FString Error;
        ASSERT_TRUE(ImportObjectPropertyText(Holder, "ResourceRef", "BP_Ore_C'" + Ore->GetPathName() + "'", PPF_None, &Error)) << *Error;
        EXPECT_EQ(Holder->ResourceRef, Ore);
        // A class may also be given by its full path, which leaves no doubt about which of the two
        // is meant.
        ASSERT_TRUE(ImportObjectPropertyText(Holder, "ResourceRef", Class->GetPathName() + "'" + Ore->GetPathName() + "'", PPF_None, &Error)) << *Error;
        EXPECT_EQ(Holder->ResourceRef, Ore);
        // With the other class's full path the object exists but is not of that class, so the
        // import must report that there is no such object. The short name above is accepted for
        // either class.
        UClass* Other = Class == GameClass ? ModClass : GameClass;
        EXPECT_FALSE(ImportObjectPropertyText(Holder, "ResourceRef", Other->GetPathName() + "'" + Ore->GetPathName() + "'", PPF_None, &Error));
        EXPECT_TRUE(Error.Contains("no object")) << *Error;
    }
    // Only a class the short name does not find is written by its path.
    UClass* ByShortName = FindClassByName("BP_Ore_C");
    // Which class the short name finds is not assumed; the test asks first and gives the two roles
    // accordingly.
    UClass* ByPath = ByShortName == GameClass ? ModClass : GameClass;
    Holder->ResourceRef = NewObject<UTestResource>(Package, ByPath);
    EXPECT_TRUE(Export("ResourceRef", PPF_None).StartsWith(ByPath->GetPathName() + "'")) << *Export("ResourceRef", PPF_None);
    Holder->ResourceRef = NewObject<UTestResource>(Package, ByShortName);
    EXPECT_TRUE(Export("ResourceRef", PPF_None).StartsWith("BP_Ore_C'")) << *Export("ResourceRef", PPF_None);
}
