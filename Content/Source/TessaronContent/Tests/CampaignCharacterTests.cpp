#include "Characters/CampaignCharacter.h"
#include "ContentStartup.h"
#include "Families/FamilyBase.h"
#include "PackageName.h"
#include "TessaronTestDirs.h"
#include "UObject/GarbageCollection.h"

#include <gtest/gtest.h>

// The bundled family class generates campaign characters, whose monthly death chance grows with age.
TEST(CampaignCharacter, TheFamilyClassMakesMembersWhoseDeathChanceGrowsWithAge)
{
    FContentStartup::Shutdown();
    FPackageName::UnRegisterMountPoint("/Game/");
    FContentStartup::FOptions Options;
    Options.ProjectDir = FString(TessaronTest::MakeScratchDir("CampaignCharacter_Project").string());
    Options.ContentDir = FString(TessaronTest::SourceDir()) + "/Content";
    FString Error;
    ASSERT_TRUE(FContentStartup::Initialize(Options, Error)) << *Error;

    const auto* FamilyClass = Cast<UClass>(FSoftObjectPath("/Game/Classes/BP_Family.BP_Family_C").TryLoad());
    ASSERT_TRUE(FamilyClass);
    const auto* Defaults = Cast<UFamilyBase>(FamilyClass->GetDefaultObject());
    ASSERT_TRUE(Defaults);
    UClass* MemberClass = Defaults->GenerateFamilyMembersClass.LoadSynchronous();
    ASSERT_EQ(MemberClass, UCampaignCharacter::StaticClass());

    const auto* Member = GetDefault<UCampaignCharacter>();
    const struct
    {
        int32 Age;
        float Chance;
    } Cases[] = {{20, 0.f}, {49, 0.f}, {50, 1.f}, {60, 2.f}, {80, 4.f}, {500, 25.f}};
    for (const auto& Case : Cases)
    {
        EXPECT_FLOAT_EQ(Member->GetDeathChanceAtAge(Case.Age), Case.Chance) << Case.Age;
    }

    FContentStartup::Shutdown();
    FPackageName::UnRegisterMountPoint("/Game/");
    CollectGarbage();
}
