#include "ContentStartup.h"
#include "EENM_Event.h"
#include "EENM_EventCollection.h"
#include "Families/FamilyData.h"
#include "Map/CampaignCaravan.h"
#include "PackageName.h"
#include "TessaronTestDirs.h"
#include "UObject/GarbageCollection.h"

#include <gtest/gtest.h>

// Every family's caravans are the campaign's, and each of their collections holds an event for
// the targets its trigger names.
TEST(CampaignCaravan, FamiliesTravelInCampaignCaravansWithAnEventForEveryTrigger)
{
    FContentStartup::Shutdown();
    FPackageName::UnRegisterMountPoint("/Game/");
    FContentStartup::FOptions Options;
    Options.ProjectDir = FString(TessaronTest::MakeScratchDir("CampaignCaravan_Project").string());
    Options.ContentDir = FString(TessaronTest::SourceDir()) + "/Content";
    FString Error;
    ASSERT_TRUE(FContentStartup::Initialize(Options, Error)) << *Error;

    const auto* Family = Cast<UFamilyData>(FSoftObjectPath("/Game/Families/DA_Family_Ashcombe.DA_Family_Ashcombe").TryLoad());
    ASSERT_TRUE(Family);
    UClass* CaravanClass = Family->CaravanClass.LoadSynchronous();
    ASSERT_TRUE(CaravanClass && CaravanClass->IsChildOf(UCampaignCaravan::StaticClass()));
    const auto* Defaults = Cast<UCampaignCaravan>(CaravanClass->GetDefaultObject());
    ASSERT_TRUE(Defaults);
    EXPECT_GT(Defaults->DefeatEscapeDays, 0);
    EXPECT_GT(Defaults->WinStandStillDays, 0);

    const struct
    {
        const FEENM_CollectionSelector* Selector;
        int32 Targets;
    } Cases[] = {{&Defaults->MeetArmyEvents, 4}, {&Defaults->MeetDelegationEvents, 5}, {&Defaults->ArrivalEvents, 4},
                 {&Defaults->CommanderDead, 2}, {&Defaults->OnlyCommanderAlive, 2}};
    for (const auto& Case : Cases)
    {
        const UEENM_EventCollection* Collection = Case.Selector->EventCollection.LoadSynchronous();
        ASSERT_TRUE(Collection) << *Case.Selector->SubCategory.ToString();
        const auto* Entry = Collection->Events.FindByPredicate([&Case](const auto& Each) { return Each.SubCategory == Case.Selector->SubCategory; });
        ASSERT_TRUE(Entry) << *Case.Selector->SubCategory.ToString();
        const UEENM_Event* Event = Entry->Event.LoadSynchronous();
        ASSERT_TRUE(Event);
        EXPECT_GE(Event->Targets.Num(), Case.Targets) << *Case.Selector->SubCategory.ToString();
    }

    FContentStartup::Shutdown();
    FPackageName::UnRegisterMountPoint("/Game/");
    CollectGarbage();
}
