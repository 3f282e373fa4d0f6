/*
 * Checks that the rich text of a played campaign shows as written. The test first examines the
 * decorator blueprints with the tooltip classes and tables they point at, then gathers raw strings
 * from those tables, the event assets, the notification log and the characters into one list.
 * Problems splits a string into runs and looks up what the tagged ones name, either in the live
 * Instance or in loaded content, and hands back a description of what failed. The decorators are
 * loaded before any text is parsed because the tooltip decorator's table is what tooltip ids are
 * looked up in.
 */
#include "CampaignInProcess.h"
#include "CampaignMainJob.h"
#include "Characters/CharacterBase.h"
#include "ContentStartup.h"
#include "DataTable.h"
#include "EENM_AssetManager.h"
#include "EENM_Event.h"
#include "Engine.h"
#include "EngineLoop.h"
#include "Families/DiplomacyTypes.h"
#include "Families/FamilyBase.h"
#include "Internationalization/StringTableRegistry.h"
#include "GameInstance/Tessaron_AssetManager.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "Locations/ResourceData.h"
#include "Prompts/NotificationsSystem.h"
#include "Slate/RichTextMarkupParser.h"
#include "Strategy/Tessaron_GameState.h"
#include "TessaronTestProject.h"
#include "UObject/GarbageCollection.h"
#include "Widgets/CharacterDecorator.h"
#include "Widgets/FamilyCrestDecorator.h"
#include "Widgets/FamilyDecorator.h"
#include "Widgets/IconDecorator.h"
#include "Widgets/ResourceDecorator.h"
#include "Widgets/TooltipDataRow.h"
#include "Widgets/TooltipDecorator.h"
#include "Widgets/WeddingCostDecorator.h"
#include "World.h"

#include <gtest/gtest.h>

#include <functional>

namespace fs = std::filesystem;

namespace
{
// The decorator classes the campaign's texts are drawn with, the tooltip class each opens and
// the tables they read.
struct FDecoratorContent
{
    // Ends in _C, which names the blueprint's generated class rather than the blueprint asset;
    // LoadDefault needs a class to get a default object from.
    const char* Path;
    // Native class the loaded default object has to be an instance of.
    UClass* Expected;
    // Null for a decorator that opens no tooltip; the test then skips the tooltip checks for it.
    UClass* TooltipClass;
};

// Returns the class default object of the blueprint at Path, which carries the values edited
// there, so no decorator has to be created to read them. The result is null when the class does
// not load or does not derive from T, and callers have to test for that.
template <typename T> T* LoadDefault(const char* Path)
{
    UClass* Class = TSoftClassPtr<UObject>(FSoftObjectPath(Path)).LoadSynchronous();
    return Class && Class->IsChildOf(T::StaticClass()) ? Cast<T>(Class->GetDefaultObject()) : nullptr;
}

// The bundled campaign played for half a year in this process: every text it shows with markup
// (its events, its log, what its characters lend event texts) and every text its decorators show
// must parse into runs that one of its decorators takes, and what those runs name must exist.
class CampaignMarkup : public FBundledCampaignTest
{
protected:
    CampaignMarkup() : FBundledCampaignTest("Tessaron_CampaignMarkup", 21, 180) {}

    // Markup must be the same string the run was parsed from, since the run holds ranges into it
    // and not copies. Escapes are undone here because the lookups compare with real names: one
    // holding a quote or an ampersand would not match in its escaped form.
    static FString ValueOf(const FString& Markup, const FTextRunParseResults& Run, const char* Key)
    {
        const FString Raw = Run.GetMetaData(Markup, Key);
        return FRichTextMarkupParser::UnescapeText(Raw, 0, Raw.Len());
    }
    // Matches the object's name, not a displayed title, and ignores case. The dead are searched as
    // well, since a text written during a character's life can still name them afterwards. Null
    // entries in either list are skipped.
    bool HasCharacter(const FString& Name) const
    {
        for (const TArray<UCharacterBase*>* List : {&Instance->Characters, &Instance->DeadCharacters})
        {
            for (const UCharacterBase* Character : *List)
            {
                if (Character && Character->GetName().Equals(Name, ESearchCase::IgnoreCase))
                {
                    return true;
                }
            }
        }
        return false;
    }
    // Same matching as HasCharacter: by object name, ignoring case, with null entries passed over.
    bool HasFamily(const FString& Name) const
    {
        return Instance->Families.ContainsByPredicate(
            [&](const UFamilyBase* Family) { return Family && Family->GetName().Equals(Name, ESearchCase::IgnoreCase); });
    }
    // The table is read from the first family alone; without families, or with a null first entry
    // or no table, the answer is false. The row struct is checked here because FindRowUnchecked
    // does not compare types, so a table of another struct would otherwise pass on a matching row
    // name.
    bool HasWedding(const FString& Row) const
    {
        const UDataTable* Table = !Instance->Families.IsEmpty() && Instance->Families[0] ? Instance->Families[0]->WeddingCost : nullptr;
        return Table && Table->GetRowStruct() && Table->GetRowStruct()->IsChildOf(FWeddingCost::StaticStruct()) &&
               Table->FindRowUnchecked(FName(Row));
    }
    // A null decorator or a table that does not load counts as a missing row, so callers need no
    // test of their own. Just the row's existence is checked, not its struct.
    static bool HasRow(const UTooltipDecorator* Decorator, const FString& Row)
    {
        const UDataTable* Table = Decorator ? Decorator->DataSet.LoadSynchronous() : nullptr;
        return Table && Table->FindRowUnchecked(FName(Row));
    }

    // Why the text's markup would not show as written; empty when it does.
    FString Problems(const FString& Markup, const UTooltipDecorator* Tooltips) const
    {
        TArray<FTextLineParseResults> Lines;
        FRichTextMarkupParser::Create()->Process(Lines, Markup);
        FString Found;
        // Problems are appended rather than returned at the first one, so a text with two bad runs
        // reports both, each closed by a semicolon.
        const auto Note = [&](const FString& What) { Found += What + FString("; "); };
        for (const FTextLineParseResults& Line : Lines)
        {
            for (const FTextRunParseResults& Run : Line.Runs)
            {
                const FString Raw = Markup.Mid(Run.OriginalRange.BeginIndex, Run.OriginalRange.Len());
                if (Run.Name.IsEmpty())
                {
                    // A run without a name is plain text. An intended less-than sign is still in
                    // its escaped form in the raw range, so a bare one here means a tag the parser
                    // did not recognise, such as one that is not closed.
                    if (Raw.Contains("<"))
                    {
                        Note(FString("broken markup ") + Raw);
                    }
                    continue;
                }
                const FString Tag = Run.Name.ToLower();
                const auto Value = [&](const char* Key) { return ValueOf(Markup, Run, Key); };
                if (Tag == "character")
                {
                    if (!HasCharacter(Value("object")))
                    {
                        Note(FString("no character ") + Raw);
                    }
                }
                else if (Tag == "family" || Tag == "familycrest")
                {
                    if (!HasFamily(Value("object")))
                    {
                        Note(FString("no family ") + Raw);
                    }
                }
                else if (Tag == "tooltip")
                {
                    // A run naming a custom text shows that text, whatever the table holds.
                    const bool bCustom = !Run.GetMetaData(Markup, "custom_namespace").IsEmpty() && Run.MetaData.Contains("custom_key");
                    // The id is demanded even beside a custom text; just the row lookup is waived.
                    // A run with an id, a filled custom_namespace and a custom_key passes here
                    // without a table row and is checked against the string table next.
                    if (Value("id").IsEmpty() || (!bCustom && !HasRow(Tooltips, Value("id"))))
                    {
                        Note(FString("no tooltip row ") + Raw);
                    }
                    // An unknown table or key gives a placeholder text instead of an error, so the
                    // result is compared with that placeholder.
                    if (bCustom && FText::FromStringTable(FName(Value("custom_namespace")), Value("custom_key")).ToString() == MissingStringTableEntryText)
                    {
                        Note(FString("no custom text ") + Raw);
                    }
                }
                else if (Tag == "resource")
                {
                    TSoftObjectPtr<UResourceData> Resource;
                    // Being known by name is not enough: the asset behind the soft pointer has to
                    // load too.
                    if (!UTessaron_AssetManager::GetResourceByName(Value("name"), Resource) || !Resource.LoadSynchronous())
                    {
                        Note(FString("no resource ") + Raw);
                    }
                }
                else if (Tag == "img")
                {
                    // A portrait not drawn yet is written without a source and shows nothing.
                    if (!Value("src").IsEmpty() && !NewObject<UIconDecorator>()->FindMaterial(Value("src")))
                    {
                        Note(FString("no material ") + Raw);
                    }
                }
                else if (Tag == "weddingcost")
                {
                    if (!HasWedding(Value("id")))
                    {
                        Note(FString("no wedding row ") + Raw);
                    }
                }
                else if (Tag == "success" || Tag == "war")
                {
                    // The notifications' side colours: text styles, shown in the default style
                    // where the style set has no row for them.
                }
                else
                {
                    // Reached by a tag outside the branches above, for instance a misspelt one. A
                    // new decorator therefore needs a branch here as well as an entry in the
                    // test's Decorators array.
                    Note(FString("no decorator takes ") + Raw);
                }
            }
        }
        return Found;
    }
};
} // namespace

// Texts are collected first and parsed in the last loop, so an ASSERT that fails on the way ends
// the test before any markup has been examined, while a failed EXPECT lets it go on.
TEST_F(CampaignMarkup, EveryTextShowsThroughTheCampaignsDecoratorsAndNamesWhatExists)
{
    // The order matters: the resource and tooltip decorators are fetched again below by their
    // positions, 4 and 5, so a new entry belongs at the end.
    const FDecoratorContent Decorators[] = {
        {"/Game/UI/Decorators/BP_CharacterDecorator.BP_CharacterDecorator_C", UCharacterDecorator::StaticClass(), UCharacterTooltip::StaticClass()},
        {"/Game/UI/Decorators/BP_FamilyDecorator.BP_FamilyDecorator_C", UFamilyDecorator::StaticClass(), UFamilyTooltip::StaticClass()},
        {"/Game/UI/Decorators/BP_FamilyCrestDecorator.BP_FamilyCrestDecorator_C", UFamilyCrestDecorator::StaticClass(), nullptr},
        {"/Game/UI/Decorators/BP_IconDecorator.BP_IconDecorator_C", UIconDecorator::StaticClass(), nullptr},
        {"/Game/UI/Decorators/BP_ResourceDecorator.BP_ResourceDecorator_C", UResourceDecorator::StaticClass(), UTooltipWidget::StaticClass()},
        {"/Game/UI/Decorators/BP_TooltipDecorator.BP_TooltipDecorator_C", UTooltipDecorator::StaticClass(), UTooltipWidget::StaticClass()},
        {"/Game/UI/Decorators/BP_WeddingCostDecorator.BP_WeddingCostDecorator_C", UWeddingCostDecorator::StaticClass(),
         UWeddingCostTooltip::StaticClass()},
    };
    for (const FDecoratorContent& Decorator : Decorators)
    {
        const URichTextBlockDecorator* Default = LoadDefault<URichTextBlockDecorator>(Decorator.Path);
        ASSERT_TRUE(Default && Default->IsA(Decorator.Expected)) << Decorator.Path;
        if (!Decorator.TooltipClass)
        {
            continue;
        }
        FSoftObjectPath TooltipClass;
        if (const auto* Character = Cast<UCharacterDecorator>(Default))
        {
            TooltipClass = Character->WidgetClass.ToSoftObjectPath();
        }
        else if (const auto* Family = Cast<UFamilyDecorator>(Default))
        {
            TooltipClass = Family->WidgetClass.ToSoftObjectPath();
        }
        else if (const auto* Wedding = Cast<UWeddingCostDecorator>(Default))
        {
            TooltipClass = Wedding->WidgetClass.ToSoftObjectPath();
        }
        else if (const auto* Tooltip = Cast<UTooltipDecorator>(Default))
        {
            // The resource decorator comes through here as well, since it derives from the tooltip
            // decorator, so its table is checked too.
            TooltipClass = Tooltip->WidgetClass.ToSoftObjectPath();
            EXPECT_TRUE(Tooltip->DataSet.LoadSynchronous()) << Decorator.Path;
        }
        // A decorator that expects a tooltip but matches none of the casts leaves the path empty;
        // nothing loads and the next check fails.
        UClass* Loaded = TSoftClassPtr<UObject>(TooltipClass).LoadSynchronous();
        EXPECT_TRUE(Loaded && Loaded->IsChildOf(Decorator.TooltipClass)) << Decorator.Path;
        // An abstract class could not be instantiated as a tooltip. A null class passes this line
        // because the line before has already reported it.
        EXPECT_FALSE(Loaded && Loaded->HasAnyClassFlags(CLASS_Abstract)) << Decorator.Path;
    }
    const auto* Resources = LoadDefault<UResourceDecorator>(Decorators[4].Path);
    const auto* Tooltips = LoadDefault<UTooltipDecorator>(Decorators[5].Path);
    ASSERT_TRUE(Resources && Tooltips);
    UClass* AmountClass = Resources->ResourceWidgetClass.LoadSynchronous();
    EXPECT_TRUE(AmountClass && AmountClass->IsChildOf(UResourceDecoratorWidget::StaticClass()));

    // Every row the tooltip and resource runs open, its icons made image runs; every resource has
    // its row.
    TArray<FString> Texts;
    // The cast gives both pointers one type, which the braced list needs to be deduced.
    for (const UTooltipDecorator* Decorator : {Tooltips, static_cast<const UTooltipDecorator*>(Resources)})
    {
        const UDataTable* Table = Decorator->DataSet.LoadSynchronous();
        ASSERT_TRUE(Table);
        for (const FName& Row : Table->GetRowNames())
        {
            FText Text;
            FText Title;
            UMaterialInterface* Material = nullptr;
            ASSERT_TRUE(UTooltipWidget::FindTooltipRow(Decorator->DataSet, Row, Text, Material, Title));
            // A tooltip must have a body, but an empty title is accepted.
            EXPECT_FALSE(Text.IsEmpty()) << Row.ToString();
            Texts.Add(Text.ToString());
            Texts.Add(Title.ToString());
        }
    }
    TArray<FSoftObjectPath> ResourcePaths;
    UTessaron_AssetManager::Get()->GetPrimaryAssetPathList(UTessaron_AssetManager::ResourceType, ResourcePaths);
    // An empty list would let the loop below pass without checking anything; the event list is
    // guarded the same way.
    ASSERT_FALSE(ResourcePaths.IsEmpty());
    for (const FSoftObjectPath& Path : ResourcePaths)
    {
        // The row is keyed by the asset's name, the last part of its path: a path ending in
        // DA_Iron.DA_Iron looks for the row DA_Iron.
        EXPECT_TRUE(HasRow(Resources, Path.GetAssetName())) << *Path.ToString();
    }

    // Every event's texts, placeholders still in them.
    TArray<FSoftObjectPath> EventPaths;
    UTessaron_AssetManager::Get()->GetPrimaryAssetPathList(UEENM_AssetManager::EventType, EventPaths);
    ASSERT_FALSE(EventPaths.IsEmpty());
    for (const FSoftObjectPath& Path : EventPaths)
    {
        const UEENM_Event* Event = Cast<UEENM_Event>(Path.TryLoad());
        ASSERT_TRUE(Event) << *Path.ToString();
        // A placeholder between tags is plain text to Problems, but one inside a looked-up
        // attribute would be searched for literally and reported.
        Texts.Add(Event->Title.Text.ToString());
        Texts.Add(Event->Description.Text.ToString());
        for (const FEENM_Choice& Choice : Event->Choices)
        {
            Texts.Add(Choice.Description.Text.ToString());
        }
        for (const FEENM_Outcome& Outcome : Event->Outcomes)
        {
            Texts.Add(Outcome.Description.Text.ToString());
        }
    }

    // What half a year of play wrote. The seeded run also follows the objects earlier tests in
    // this process made, so a shorter stretch may write nothing.
    const auto* State = Cast<ATessaron_GameState>(GEngine->World->GetGameState());
    ASSERT_TRUE(State && State->NotificationsSystem);
    for (const FSystemLogMessage& Entry : State->NotificationsSystem->SystemLog)
    {
        Texts.Add(Entry.Message.ToString());
    }
    for (const FNotification& Entry : State->NotificationsSystem->NewNotifications)
    {
        Texts.Add(Entry.Message.ToString());
    }
    EXPECT_GT(State->NotificationsSystem->SystemLog.Num(), 0) << "half a year writes something";
    // What event texts show of their targets.
    for (UCharacterBase* Character : Instance->Characters)
    {
        // Also turns away objects already marked for destruction, which a plain null test would
        // let through to the calls below.
        if (!IsValid(Character))
        {
            continue;
        }
        Texts.Add(Character->GetTargetTitle().ToString());
        // Declared inside the loop so that one character's titles do not carry over to the next.
        TMap<FName, FText> Titles;
        Character->GetCustomTitles(Titles);
        for (const TPair<FName, FText>& Title : Titles)
        {
            Texts.Add(Title.Value.ToString());
        }
    }
    for (const FString& Text : Texts)
    {
        // Comparing with an empty string, rather than testing for emptiness, puts the list of
        // problems into the failure message.
        EXPECT_EQ(Problems(Text, Tooltips), FString()) << *Text;
    }
}
