#include "AssetManager.h"
#include "Characters/CharacterBase.h"
#include "ContentStartup.h"
#include "GameInstance/Tessaron_AssetManager.h"
#include "PackageName.h"
#include "Prompts/ActionPromptData.h"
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
    FContentStartup::Shutdown();
    FPackageName::UnRegisterMountPoint("/Game/");
    FContentStartup::FOptions Options;
    Options.ProjectDir = FString(TessaronTest::MakeScratchDir("CampaignPrompts_Project").string());
    Options.ContentDir = FString(TessaronTest::SourceDir()) + "/Content";
    FString Error;
    ASSERT_TRUE(FContentStartup::Initialize(Options, Error)) << *Error;

    TArray<FSoftObjectPath> Paths;
    UAssetManager::Get().GetPrimaryAssetPathList(UTessaron_AssetManager::ActionPromptType, Paths);
    std::set<std::string> Classes;
    for (const FSoftObjectPath& Path : Paths)
    {
        const UActionPromptData* Data = Cast<UActionPromptData>(Path.TryLoad());
        ASSERT_TRUE(Data) << *Path.ToString();
        UClass* Class = Data->GameplayClass.LoadSynchronous();
        ASSERT_TRUE(Class) << *Path.ToString();
        Classes.insert(*Class->GetName());
        EXPECT_FALSE(GetDefault<UActionPrompt>(Class)->Title.Text.IsEmpty()) << *Class->GetName();
    }
    EXPECT_EQ(Classes, std::set<std::string>({"ForcedDelegationPrompt", "MembersAtHomePrompt", "ObjectivesPrompt", "ResourceShortagePrompt"}));
    FContentStartup::Shutdown();
    FPackageName::UnRegisterMountPoint("/Game/");
}

TEST(CampaignPrompts, EachPromptAsksAboutItsKindAndTheImmediateOneDeclaresAnAnswer)
{
    const UActionPrompt* Forced = GetDefault<UForcedDelegationPrompt>();
    EXPECT_EQ(Forced->Type, EActionPromptType::Now);
    EXPECT_TRUE(Forced->Implements_IsActiveDelegationType);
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
