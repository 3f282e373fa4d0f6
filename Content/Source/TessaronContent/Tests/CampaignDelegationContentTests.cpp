#include "Characters/DelegationTypes.h"
#include "ContentStartup.h"
#include "Families/EnumsToText.h"
#include "PackageName.h"
#include "TessaronTestDirs.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace
{
class FCampaignDelegationContent : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FContentStartup::Shutdown();
        FPackageName::UnRegisterMountPoint("/Game/");
        FContentStartup::FOptions Options;
        Options.ProjectDir = FString(TessaronTest::MakeScratchDir("CampaignDelegationContent_Project").string());
        Options.ContentDir = FString(TessaronTest::SourceDir()) + "/Content";
        FString Error;
        ASSERT_TRUE(FContentStartup::Initialize(Options, Error)) << *Error;
    }
    void TearDown() override
    {
        FContentStartup::Shutdown();
        FPackageName::UnRegisterMountPoint("/Game/");
    }
};

// Every refusal has a text of its own, and a text names only the arguments the refusals fill in.
TEST_F(FCampaignDelegationContent, EveryRefusalHasATextWithOnlyTheArgumentsItCanBeGiven)
{
    const auto* Texts = Cast<UEnumsToText>(FSoftObjectPath("/Game/Data/Wars/DA_EnumsToText.DA_EnumsToText").TryLoad());
    ASSERT_TRUE(Texts);
    const UEnum* Reasons = StaticEnum<ECanSendToDelegation>();
    ASSERT_TRUE(Reasons);
    const std::set<std::string> Arguments = {"Skill", "Value", "Tradition", "Building", "Resource", "Delegation"};
    for (int32 Index = 0; Index < Reasons->NumEnums(); ++Index)
    {
        const auto Reason = static_cast<ECanSendToDelegation>(Reasons->GetValueByIndex(Index));
        const FString Name = Reasons->GetNameStringByIndex(Index);
        const FAutoText* Text = Texts->CantSendReasons.Find(Reason);
        ASSERT_TRUE(Text) << *Name;
        const std::string Shown = *Text->Text.ToString();
        EXPECT_FALSE(Shown.empty()) << *Name;
        for (size_t Open = Shown.find('{'); Open != std::string::npos; Open = Shown.find('{', Open + 1))
        {
            const size_t Close = Shown.find('}', Open);
            ASSERT_NE(Close, std::string::npos) << Shown;
            EXPECT_TRUE(Arguments.count(Shown.substr(Open + 1, Close - Open - 1))) << Shown;
        }
    }
    EXPECT_EQ(Texts->CantSendReasons.Num(), Reasons->NumEnums()) << "no text for a reason that does not exist";
}
} // namespace
