/*
 * Checks the markup strings that the decorator classes write for characters, families, crests,
 * resources, icons, wedding costs and tooltips. Fixed inputs are compared letter by letter with
 * the expected tag, while names full of quotes, brackets and line breaks are sent back through the
 * rich text parser, which must return one element holding the same text, line breaks aside.
 * Further tests cover how built runs react to a change of language and how tooltip text is found
 * in a data table. The culture is global state, so the markup fixture sets it back to English
 * after each test.
 */
#include "Families/FamilyBase.h"
#include "Internationalization/Internationalization.h"
#include "Internationalization/StringTableRegistry.h"
#include "Locations/ResourceData.h"
#include "Slate/RichTextMarkupParser.h"
#include "UObject/UObjectGlobals.h"
#include "TessaronTestProject.h"
#include "WidgetContentFixture.h"
#include "WidgetTestTypes.h"
#include "Widgets/CharacterDecorator.h"
#include "Widgets/FamilyCrestDecorator.h"
#include "Widgets/FamilyDecorator.h"
#include "Widgets/IconDecorator.h"
#include "Widgets/ResourceDecorator.h"
#include "Widgets/TooltipDataRow.h"
#include "Widgets/TooltipDecorator.h"
#include "Widgets/WeddingCostDecorator.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace
{
// The one element run of a markup line, with its decoded content and attribute values.
struct FParsedRun
{
    // Counts each named run, while Name, Content and Attributes come from the runs as they pass,
    // the last one winning. Those fields describe a single element just when this count is 1, so
    // check it along with them.
    int32 ElementRuns = 0;
    int32 Lines = 0;
    FString Name;
    FString Content;
    TMap<FString, FString> Attributes;
};

// Runs the rich text parser over the markup and flattens its lines and runs into one record.
// Markup without any element, such as a plain NULL FAMILY! text, gives ElementRuns 0 and empty
// fields rather than a failure, so callers must test the count themselves.
FParsedRun ParseOne(const FString& Markup)
{
    TArray<FTextLineParseResults> Lines;
    FRichTextMarkupParser::Create()->Process(Lines, Markup);
    FParsedRun Result;
    Result.Lines = Lines.Num();
    for (const FTextLineParseResults& Line : Lines)
    {
        for (const FTextRunParseResults& Run : Line.Runs)
        {
            if (Run.Name.IsEmpty())
            {
                continue;
            }
            ++Result.ElementRuns;
            Result.Name = Run.Name;
            Result.Content = Run.Content;
            for (const auto& Pair : Run.MetaData)
            {
                // Attribute values arrive as index ranges into the whole markup string, not as
                // text, so each one is cut out of Markup here and its entities are decoded at the
                // same time.
                Result.Attributes.Add(Pair.Key, FRichTextMarkupParser::UnescapeText(Markup, Pair.Value.BeginIndex, Pair.Value.EndIndex));
            }
        }
    }
    return Result;
}

class FMarkupBuilders : public ::testing::Test
{
protected:
    // One test below switches the process-wide culture to "xx"; without this reset, the tests that
    // run after it would read their texts in that language.
    void TearDown() override { FInternationalization::Get().SetCurrentCulture("en"); }

    // A null ObjectName becomes NAME_None, which lets the engine pick a unique name, and a null
    // Family leaves the character's family list empty.
    UWidgetTestCharacter* MakeCharacter(const char* ObjectName, const FText& Title, UFamilyBase* Family)
    {
        UWidgetTestCharacter* Character = NewObject<UWidgetTestCharacter>(nullptr, UWidgetTestCharacter::StaticClass(), ObjectName ? FName(ObjectName) : NAME_None);
        Character->TestTitle = Title;
        if (Family)
        {
            Character->Families.Add(Family);
        }
        return Character;
    }
    UFamilyBase* MakeFamily(const char* ObjectName, const char* Surname)
    {
        UFamilyBase* Family = NewObject<UFamilyBase>(nullptr, UFamilyBase::StaticClass(), ObjectName ? FName(ObjectName) : NAME_None);
        Family->Surname = FText::FromString(Surname);
        return Family;
    }
};
} // namespace

TEST_F(FMarkupBuilders, WriteTheirRunsExactly)
{
    UFamilyBase* Family = MakeFamily("Family_Aldmoor_ID3", "Aldmoor");
    UWidgetTestCharacter* Character = MakeCharacter("Character_Edric_ID7", FText::FromString("Sir Edric"), Family);
    // Title, first name and surname all differ (Sir Edric, Edric, Aldmoor), so each name type in
    // the table below shows which of the three it took.
    Character->SetName(FText::FromString("Edric"), false);
    UResourceData* Grain = NewObject<UResourceData>(nullptr, UResourceData::StaticClass(), FName("Grain"));
    const TSoftObjectPtr<UMaterialInterface> Icon(FSoftObjectPath("/Game/UI/M_Coin.M_Coin"));

    // Each text is built while the array is filled, when both objects are still alive. A missing
    // character or family gives a plain NULL text without any tag, whereas a missing resource or
    // icon still gives a tag with an empty value. An enum value of 9 falls back to the default
    // title. Custom tooltip text that comes from no string table is written with the namespace
    // None and an empty key, and one from a table carries the table's name and key.
    const struct
    {
        const char* What;
        FText Built;
        const char* Expected;
    } Cases[] = {
        {"character default", UCharacterDecorator::CreateCharacterDecoratorText(Character, ECharacterNameType::Default),
         "<character object=\"Character_Edric_ID7\">Sir Edric</>"},
        {"character surname", UCharacterDecorator::CreateCharacterDecoratorText(Character, ECharacterNameType::LastNameOnly),
         "<character object=\"Character_Edric_ID7\">Aldmoor</>"},
        {"character first name", UCharacterDecorator::CreateCharacterDecoratorText(Character, ECharacterNameType::FirstNameOnly),
         "<character object=\"Character_Edric_ID7\">Edric</>"},
        {"character, type out of range", UCharacterDecorator::CreateCharacterDecoratorText(Character, static_cast<ECharacterNameType>(9)),
         "<character object=\"Character_Edric_ID7\">Sir Edric</>"},
        {"no character", UCharacterDecorator::CreateCharacterDecoratorText(nullptr, ECharacterNameType::Default), "NULL CHARACTER!"},
        {"family", UFamilyDecorator::CreateFamilyDecoratorText(Family), "<family object=\"Family_Aldmoor_ID3\">Aldmoor</>"},
        {"no family", UFamilyDecorator::CreateFamilyDecoratorText(nullptr), "NULL FAMILY!"},
        {"crest with text", UFamilyCrestDecorator::CreateFamilyCrestDecoratorText(Family, true),
         "<familycrest object=\"Family_Aldmoor_ID3\" text=\"1\"/>"},
        {"crest alone", UFamilyCrestDecorator::CreateFamilyCrestDecoratorText(Family, false),
         "<familycrest object=\"Family_Aldmoor_ID3\" text=\"0\"/>"},
        {"no crest", UFamilyCrestDecorator::CreateFamilyCrestDecoratorText(nullptr, true), "NULL FAMILY!"},
        {"resource", UResourceDecorator::CreateResourceDecoratorText(Grain), "<resource name=\"Grain\"/>"},
        {"no resource", UResourceDecorator::CreateResourceDecoratorText(nullptr), "<resource name=\"\"/>"},
        {"icon", UIconDecorator::CreateIconDecoratorText(Icon), "<img src=\"/Game/UI/M_Coin.M_Coin\"/>"},
        {"no icon", UIconDecorator::CreateIconDecoratorText(TSoftObjectPtr<UMaterialInterface>()), "<img src=\"\"/>"},
        {"wedding", UWeddingCostDecorator::CreateWeddingCostDecoratorText(FName("Royal"), FText::FromString("Royal wedding")),
         "<weddingcost id=\"Royal\">Royal wedding</>"},
        {"tooltip", UTooltipDecorator::CreateTooltipDecoratorText(FName("Taxes_2"), FText::FromString("taxes")),
         "<tooltip id=\"Taxes_2\">taxes</>"},
        {"custom text from no table",
         UTooltipDecorator::CreateCustomTooltipDecoratorText(FName("Taxes"), FText::FromString("taxes"), FText::FromString("typed")),
         "<tooltip id=\"Taxes\" custom_namespace=\"None\" custom_key=\"\">taxes</>"},
        {"custom text from a table",
         UTooltipDecorator::CreateCustomTooltipDecoratorText(FName("Taxes"), FText::FromString("taxes"),
                                                             FText::FromStringTable(FName("ST_Custom"), "Taxes.Long")),
         "<tooltip id=\"Taxes\" custom_namespace=\"ST_Custom\" custom_key=\"Taxes.Long\">taxes</>"},
    };
    for (const auto& Case : Cases)
    {
        EXPECT_EQ(Case.Built.ToString().ToStdString(), std::string(Case.Expected)) << Case.What;
    }

    // The pointers stay non-null after this, so these checks show that the builders test validity
    // and not just null. They must follow the table above, which needs both objects alive.
    Character->MarkPendingKill();
    Family->MarkPendingKill();
    EXPECT_EQ(UCharacterDecorator::CreateCharacterDecoratorText(Character, ECharacterNameType::Default).ToString(), FString("NULL CHARACTER!"));
    EXPECT_EQ(UFamilyDecorator::CreateFamilyDecoratorText(Family).ToString(), FString("NULL FAMILY!"));
    EXPECT_EQ(UFamilyCrestDecorator::CreateFamilyCrestDecoratorText(Family, true).ToString(), FString("NULL FAMILY!"));
}

// A name from a save or a mod cannot close its run or add a tag: whatever it holds, the builder
// and the parser give one run carrying exactly that name (a line break read as a space).
TEST_F(FMarkupBuilders, HostileNamesStayInsideTheirRun)
{
    // Each entry aims at some part of the syntax, such as a closing tag followed by a new one, a
    // bare quote, a line break or a lone ampersand. The entry that already looks escaped must come
    // back exactly as typed, which needs its ampersands escaped on writing; otherwise decoding
    // would turn it into a bracket and an ampersand.
    const char* Names[] = {
        "x</><img src=\"/Game/UI/M_Evil.M_Evil\"/>",
        "a\"b",
        "&lt;&amp;",
        "</>",
        "<character object=\"other\">",
        "two\nlines",
        "crlf\r\nend",
        "&",
        "plain",
    };
    for (const char* Raw : Names)
    {
        const FString Name(Raw);
        // The CRLF pair goes first so it becomes one space; replacing the line feed first would
        // leave a stray carriage return, and "crlf end" would not match.
        FString Shown = Name.Replace("\r\n", " ").Replace("\n", " ");
        UFamilyBase* Family = MakeFamily(nullptr, Raw);
        UWidgetTestCharacter* Character = MakeCharacter(nullptr, FText::FromString(Name), Family);

        const struct
        {
            FText Built;
            const char* Tag;
            const char* Attribute;
            FString AttributeValue;
        } Runs[] = {
            {UCharacterDecorator::CreateCharacterDecoratorText(Character, ECharacterNameType::Default), "character", "object",
             Character->GetName()},
            {UFamilyDecorator::CreateFamilyDecoratorText(Family), "family", "object", Family->GetName()},
            {UWeddingCostDecorator::CreateWeddingCostDecoratorText(FName("Row"), FText::FromString(Name)), "weddingcost", "id", "Row"},
            {UTooltipDecorator::CreateTooltipDecoratorText(FName("Row"), FText::FromString(Name)), "tooltip", "id", "Row"},
            {UTooltipDecorator::CreateCustomTooltipDecoratorText(FName("Row"), FText::FromString(Name), FText::FromString("c")), "tooltip",
             "id", "Row"},
        };
        for (const auto& Run : Runs)
        {
            const FParsedRun Parsed = ParseOne(Run.Built.ToString());
            // The parser splits its output at line breaks, so one left raw in a name would give 2
            // here.
            EXPECT_EQ(Parsed.Lines, 1) << Raw << " in " << Run.Tag;
            // With the first name left unescaped, its closing tag would end the run early and the
            // image tag would follow as a second element.
            EXPECT_EQ(Parsed.ElementRuns, 1) << Raw << " in " << Run.Tag;
            EXPECT_TRUE(Parsed.Name.Equals(FString(Run.Tag))) << Raw;
            EXPECT_EQ(Parsed.Content.ToStdString(), Shown.ToStdString()) << Raw << " in " << Run.Tag;
            const FString* Value = Parsed.Attributes.Find(FString(Run.Attribute));
            ASSERT_NE(Value, nullptr) << Raw;
            EXPECT_EQ(Value->ToStdString(), Run.AttributeValue.ToStdString());
        }

        // Keys and paths in attribute values.
        const FParsedRun Custom = ParseOne(
            UTooltipDecorator::CreateCustomTooltipDecoratorText(FName("Row"), FText::FromString("t"), FText::FromStringTable(FName("T"), Name))
                .ToString());
        EXPECT_EQ(Custom.ElementRuns, 1) << Raw;
        EXPECT_EQ(Custom.Attributes["custom_key"].ToStdString(), Shown.ToStdString());
        const FParsedRun Image =
            ParseOne(UIconDecorator::CreateIconDecoratorText(TSoftObjectPtr<UMaterialInterface>(FSoftObjectPath(FString("/Game/") + Name)))
                         .ToString());
        EXPECT_EQ(Image.ElementRuns, 1) << Raw;
        EXPECT_TRUE(Image.Name.Equals(FString("img")));
    }
}

// Object names may hold '<' and '>': they stay inside the attribute.
TEST_F(FMarkupBuilders, ObjectNamesStayInsideTheirAttribute)
{
    const char* ObjectName = "Named<img>x<";
    UFamilyBase* Family = MakeFamily(ObjectName, "Surname");
    // An object name has to be unique within its outer, so the character is created inside the
    // family to let both carry the same name. MakeCharacter passes no outer and cannot be used for
    // that.
    UWidgetTestCharacter* Character = NewObject<UWidgetTestCharacter>(Family, UWidgetTestCharacter::StaticClass(), FName(ObjectName));
    const FText Runs[] = {UFamilyCrestDecorator::CreateFamilyCrestDecoratorText(Family, true), UFamilyDecorator::CreateFamilyDecoratorText(Family),
                          UCharacterDecorator::CreateCharacterDecoratorText(Character, ECharacterNameType::Default)};
    for (const FText& Run : Runs)
    {
        const FParsedRun Parsed = ParseOne(Run.ToString());
        EXPECT_EQ(Parsed.ElementRuns, 1) << Run.ToString().ToStdString();
        ASSERT_NE(Parsed.Attributes.Find("object"), nullptr);
        EXPECT_EQ(Parsed.Attributes["object"], FString(ObjectName));
    }
}

TEST_F(FMarkupBuilders, InvariantRunsKeepTheirWordsAndTooltipRunsFollowTheLanguage)
{
    // The namespace and key let this text be looked up again after a culture change, unlike one
    // made with FromString.
    const FText Title = NSLOCTEXT("Names", "Knight", "Sir <Edric>");
    UWidgetTestCharacter* Character = MakeCharacter("Character_Edric_ID7", Title, nullptr);
    const FText CharacterRun = UCharacterDecorator::CreateCharacterDecoratorText(Character, ECharacterNameType::Default);
    const FText TooltipRun = UTooltipDecorator::CreateTooltipDecoratorText(FName("Knight"), Title);
    EXPECT_EQ(CharacterRun.ToString().ToStdString(), "<character object=\"Character_Edric_ID7\">Sir &lt;Edric&gt;</>");
    EXPECT_EQ(TooltipRun.ToString().ToStdString(), "<tooltip id=\"Knight\">Sir &lt;Edric&gt;</>");

    FInternationalization::Get().SetCurrentCulture("xx");
    FInternationalization::Get().AddTranslation("Names", "Knight", "Chevalier \"Edric\"", "Sir <Edric>");
    // Neither run is rebuilt after the switch, so the difference lies in the texts themselves. The
    // character run was fixed when it was built and keeps its words, while the tooltip run follows
    // the translation, whose quotes are escaped even though the source text had none.
    EXPECT_EQ(CharacterRun.ToString().ToStdString(), "<character object=\"Character_Edric_ID7\">Sir &lt;Edric&gt;</>");
    EXPECT_EQ(TooltipRun.ToString().ToStdString(), "<tooltip id=\"Knight\">Chevalier &quot;Edric&quot;</>");
    EXPECT_TRUE(CharacterRun.IsCultureInvariant());
}

class FTooltipTextLookup : public FWidgetContentTest
{
};

TEST_F(FTooltipTextLookup, LoadsTheTableAndMakesIconPlaceholdersImageRuns)
{
    const TSoftObjectPtr<UDataTable> Table(FSoftObjectPath("/Game/UI/DT_WidgetTooltips.DT_WidgetTooltips"));
    ASSERT_TRUE(Table.IsPending());

    // The table is still pending here, so the lookup has to load it. {Coin} has an icon in the row
    // and becomes an image run; {Missing} has none and stays in the text as written. With the last
    // argument false, {Coin} is left alone as well.
    EXPECT_EQ(UTooltipDecorator::FindTooltipText(Table, FName("Taxes"), true).ToString().ToStdString(),
              "Pay <img src=\"/Game/UI/M_Coin.M_Coin\"/> each month, {Missing} stays.");
    EXPECT_EQ(UTooltipDecorator::FindTooltipText(Table, FName("Taxes"), false).ToString().ToStdString(),
              "Pay {Coin} each month, {Missing} stays.");
    EXPECT_EQ(UTooltipDecorator::FindTooltipText(Table, FName("Plain"), true).ToString(), FString("Just words."));

    EXPECT_TRUE(UTooltipDecorator::FindTooltipText(TSoftObjectPtr<UDataTable>(FSoftObjectPath("/Game/UI/Nothing.Nothing")), FName("Taxes"), true)
                    .IsEmpty());
    // A table in memory without the row, or of other rows, is no failure worth a line.
    FTessaronLogCapture Log;
    EXPECT_TRUE(UTooltipDecorator::FindTooltipText(Table, FName("Absent"), true).IsEmpty());
    EXPECT_TRUE(UTooltipDecorator::FindTooltipText(Table, NAME_None, true).IsEmpty());
    EXPECT_TRUE(UTooltipDecorator::FindTooltipText(TSoftObjectPtr<UDataTable>(), FName("Taxes"), true).IsEmpty());
    UDataTable* OtherRows = NewObject<UDataTable>();
    OtherRows->SetRowStruct(FTableRowBase::StaticStruct());
    EXPECT_TRUE(UTooltipDecorator::FindTooltipText(OtherRows, FName("Taxes"), true).IsEmpty());
    EXPECT_TRUE(Log.Text.IsEmpty()) << Log.Text.ToStdString();
}

// An icon path written into a row's image run is escaped like every other value.
TEST(TooltipTextLookup, IconPathsAreEscaped)
{
    UDataTable* Table = NewObject<UDataTable>();
    Table->SetRowStruct(FTooltipDataRow::StaticStruct());
    FTooltipDataRow Row;
    Row.TooltipText.Text = FText::FromString("{Icon}");
    // The path holds a quote, a tag end and an opening bracket, so unescaped it would cut src
    // short and leave stray markup behind.
    Row.Icons.Add("Icon", TSoftObjectPtr<UMaterialInterface>(FSoftObjectPath("/Game/UI/M_\"x\"/><b.M")));
    ASSERT_TRUE(Table->AddRow(FName("Row"), Row));
    const FParsedRun Image = ParseOne(UTooltipDecorator::FindTooltipText(Table, FName("Row"), true).ToString());
    EXPECT_EQ(Image.ElementRuns, 1);
    ASSERT_NE(Image.Attributes.Find("src"), nullptr);
    EXPECT_EQ(Image.Attributes["src"], TSoftObjectPtr<UMaterialInterface>(FSoftObjectPath("/Game/UI/M_\"x\"/><b.M")).ToString());
}
