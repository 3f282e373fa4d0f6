/*
 * Checks the campaign's prompts at three levels: the bundled assets and the classes they name, the
 * settings those classes carry by default, and the text a target row shows. Only the first test
 * mounts content, going through the asset manager to find the prompt assets. The others work on
 * class defaults and objects made in memory, so they do not depend on asset files.
 */
#include "AssetManager.h"
#include "Characters/CharacterBase.h"
#include "ContentStartup.h"
#include "GameInstance/Tessaron_AssetManager.h"
#include "PackageName.h"
#include "Families/FamilyBase.h"
#include "Families/FamilyData.h"
#include "Locations/ProfessionData.h"
#include "Locations/ResourceData.h"
#include "Prompts/ActionPromptData.h"
#include "Prompts/CampaignPromptWidgets.h"
#include "Prompts/CampaignPrompts.h"
#include "Prompts/HeadlessPromptAnswer.h"
#include "TessaronTestDirs.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

// The bundled prompt assets each name a prompt class of this module, one of each category
// the campaign shows.
TEST(CampaignPrompts, EveryBundledPromptAssetNamesAPromptClass)
{
    // Dropping earlier content first makes the asset list below come from this start-up alone.
    FContentStartup::Shutdown();
    FPackageName::UnRegisterMountPoint("/Game/");
    FContentStartup::FOptions Options;
    Options.ProjectDir = FString(TessaronTest::MakeScratchDir("CampaignPrompts_Project").string());
    Options.ContentDir = FString(TessaronTest::SourceDir()) + "/Content";
    FString Error;
    ASSERT_TRUE(FContentStartup::Initialize(Options, Error)) << *Error;

    TArray<FSoftObjectPath> Paths;
    UAssetManager::Get().GetPrimaryAssetPathList(UTessaron_AssetManager::ActionPromptType, Paths);
    // Two assets naming one class count once here and their order does not matter, so the
    // comparison below catches both a missing class and an unexpected one.
    std::set<std::string> Classes;
    for (const FSoftObjectPath& Path : Paths)
    {
        const UActionPromptData* Data = Cast<UActionPromptData>(Path.TryLoad());
        ASSERT_TRUE(Data) << *Path.ToString();
        UClass* Class = Data->GameplayClass.LoadSynchronous();
        ASSERT_TRUE(Class) << *Path.ToString();
        Classes.insert(*Class->GetName());
        // The title is read from the class's default object, so it has to be set by the class and
        // not by the data asset.
        EXPECT_FALSE(GetDefault<UActionPrompt>(Class)->Title.Text.IsEmpty()) << *Class->GetName();
    }
    // Reflected class names leave out the U prefix: UObjectivesPrompt appears as ObjectivesPrompt.
    EXPECT_EQ(Classes, std::set<std::string>({"ForcedDelegationPrompt", "MembersAtHomePrompt", "ObjectivesPrompt", "ResourceShortagePrompt"}));
    FContentStartup::Shutdown();
    FPackageName::UnRegisterMountPoint("/Game/");
}

TEST(CampaignPrompts, EachPromptAsksAboutItsKindAndTheImmediateOneDeclaresAnAnswer)
{
    const UActionPrompt* Forced = GetDefault<UForcedDelegationPrompt>();
    EXPECT_EQ(Forced->Type, EActionPromptType::Now);
    EXPECT_TRUE(Forced->Implements_IsActiveDelegationType);
    // The immediate prompt is asked for the interface on its class, so no prompt has to be
    // created.
    EXPECT_TRUE(UForcedDelegationPrompt::StaticClass()->ImplementsInterface(UHeadlessPromptAnswer::StaticClass()));
    EXPECT_EQ(GetDefault<UResourceShortagePrompt>()->Type, EActionPromptType::Suggestions);
    EXPECT_TRUE(GetDefault<UResourceShortagePrompt>()->Implements_IsActiveResource);
    EXPECT_EQ(GetDefault<UMembersAtHomePrompt>()->Type, EActionPromptType::Info);
    EXPECT_EQ(GetDefault<UObjectivesPrompt>()->Type, EActionPromptType::Objectives);

    // A character of no family has no home to be at.
    EXPECT_FALSE(NewObject<UMembersAtHomePrompt>()->IsActiveCharacter(NewObject<UCharacterBase>()));
    // No fiefdom in the pass: no shortage.
    EXPECT_FALSE(NewObject<UResourceShortagePrompt>()->IsActiveResource(nullptr));
}

// A target row names its target in plain text whatever kind it is; what has no name shows nothing.
TEST(CampaignPrompts, ATargetRowNamesEachKindOfTarget)
{
    auto* Ralph = NewObject<UCharacterBase>();
    Ralph->Title = FText::FromString("Ralph Player");
    auto* Iron = NewObject<UResourceData>();
    Iron->Title.Text = FText::FromString("Iron");
    auto* Named = NewObject<UFamilyBase>();
    Named->FamilyData = NewObject<UFamilyData>();
    Named->FamilyData->FamilyName = "Hollins";
    auto* Localized = NewObject<UFamilyBase>();
    Localized->FamilyData = NewObject<UFamilyData>();
    Localized->FamilyData->FamilyName = "Hollins";
    // With both names set, this family shows that the localized name wins. The one before has only
    // FamilyName and falls back to it.
    Localized->FamilyData->LocalizedFamilyName.Text = FText::FromString("House Hollins");
    auto* Mill = NewObject<UProfessionData>();
    Mill->Title.Text = FText::FromString("Mill");
    struct FCase
    {
        const char* Kind;
        UObject* Target;
        const char* Shown;
    };
    // The last three rows expect empty text: a family without data, a type the row does not know
    // and a null target must each be handled without a crash.
    const FCase Cases[] = {
        {"a character, not his rich-text run", Ralph, "Ralph Player"},
        {"a resource", Iron, "Iron"},
        {"a family by its name", Named, "Hollins"},
        {"a family by its localized name", Localized, "House Hollins"},
        {"an event target", Mill, "Mill"},
        {"a family without data", NewObject<UFamilyBase>(), ""},
        {"an object of no known kind", NewObject<UActionPromptData>(), ""},
        {"nothing", nullptr, ""},
    };
    // One prompt serves all the rows, since only the target changes between them.
    UActionPrompt* Prompt = NewObject<UMembersAtHomePrompt>();
    for (const FCase& Case : Cases)
    {
        EXPECT_EQ(UCampaignPromptTargetWidget::TargetTitle(Prompt, Case.Target).ToString(), Case.Shown) << Case.Kind;
    }
    // The title comes from the target, so a null prompt still gives the character's name.
    EXPECT_EQ(UCampaignPromptTargetWidget::TargetTitle(nullptr, Ralph).ToString(), "Ralph Player") << "a row whose prompt is gone";
}
