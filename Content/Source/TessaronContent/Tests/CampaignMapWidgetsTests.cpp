#include "ContentStartup.h"
#include "Families/FamilyData.h"
#include "Locations/LocationBase.h"
#include "PackageName.h"
#include "TessaronTestDirs.h"
#include "UObject/GarbageCollection.h"
#include "Widgets/CampaignMapWidgets.h"

#include <gtest/gtest.h>

// Every family's caravans and armies, and every fiefdom, have the campaign's map widgets; a
// fiefdom's shows while the camera is near.
TEST(CampaignMapWidgets, FamiliesAndFiefdomsNameTheCampaignsMapWidgets)
{
    FContentStartup::Shutdown();
    FPackageName::UnRegisterMountPoint("/Game/");
    FContentStartup::FOptions Options;
    Options.ProjectDir = FString(TessaronTest::MakeScratchDir("CampaignMapWidgets_Project").string());
    Options.ContentDir = FString(TessaronTest::SourceDir()) + "/Content";
    FString Error;
    ASSERT_TRUE(FContentStartup::Initialize(Options, Error)) << *Error;

    UClass* Fiefdom = Cast<UClass>(FSoftObjectPath("/Game/Classes/BP_Fiefdom.BP_Fiefdom_C").TryLoad());
    ASSERT_TRUE(Fiefdom && Fiefdom->IsChildOf(AFiefdom::StaticClass()));
    UClass* LocationClass = Cast<AFiefdom>(Fiefdom->GetDefaultObject())->LocationWidgetClass.LoadSynchronous();
    ASSERT_TRUE(LocationClass && LocationClass->IsChildOf(UCampaignLocationWidget::StaticClass()));
    const auto* Location = Cast<ULocationWidget>(LocationClass->GetDefaultObject());
    EXPECT_GT(Location->ZoomLevelToShow, 0);
    EXPECT_TRUE(Location->UpdateOnDayChange);

    for (const char* Name : {"Ashcombe", "Bandits", "Emperor"})
    {
        const FString Path = FString::Printf("/Game/Families/DA_Family_%s.DA_Family_%s", Name, Name);
        const auto* Family = Cast<UFamilyData>(FSoftObjectPath(Path).TryLoad());
        ASSERT_TRUE(Family) << Name;
        for (const TSoftClassPtr<UCaravanWidget>* Class : {&Family->CaravanWidgetClass, &Family->ArmyCaravanWidgetClass})
        {
            UClass* Loaded = Class->LoadSynchronous();
            EXPECT_TRUE(Loaded && Loaded->IsChildOf(UCampaignCaravanWidget::StaticClass())) << Name;
        }
    }

    FContentStartup::Shutdown();
    FPackageName::UnRegisterMountPoint("/Game/");
    CollectGarbage();
}
