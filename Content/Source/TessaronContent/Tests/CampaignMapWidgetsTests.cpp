#include "Components/BoxPanels.h"
#include "Components/CanvasPanel.h"
#include "Components/TextBlock.h"
#include "ContentStartup.h"
#include "Families/FamilyData.h"
#include "InputController.h"
#include "Locations/LocationBase.h"
#include "PackageName.h"
#include "TessaronGoldenImage.h"
#include "TessaronTestDirs.h"
#include "UObject/GarbageCollection.h"
#include "Widgets/CampaignHostWidget.h"
#include "Widgets/CampaignMapWidgets.h"
#include "World.h"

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
        for (const TSoftClassPtr<UCaravanWidget>* Class :
             {&Family->CaravanWidgetClass, &Family->ArmyCaravanWidgetClass})
        {
            UClass* Loaded = Class->LoadSynchronous();
            EXPECT_TRUE(Loaded && Loaded->IsChildOf(UCampaignCaravanWidget::StaticClass())) << Name;
        }
    }

    FContentStartup::Shutdown();
    FPackageName::UnRegisterMountPoint("/Game/");
    CollectGarbage();
}

// The controller's map host is the campaign's host: what it is given goes onto its canvas at the
// widget's own size and the z-order asked for; a widget given again keeps its slot.
TEST(CampaignMapWidgets, TheMapHostPutsItsWidgetsOnItsCanvasByZOrder)
{
    FContentStartup::Shutdown();
    FPackageName::UnRegisterMountPoint("/Game/");
    FContentStartup::FOptions Options;
    Options.ProjectDir = FString(TessaronTest::MakeScratchDir("CampaignMapHost_Project").string());
    Options.ContentDir = FString(TessaronTest::SourceDir()) + "/Content";
    FString Error;
    ASSERT_TRUE(FContentStartup::Initialize(Options, Error)) << *Error;

    UClass* ControllerClass =
        Cast<UClass>(FSoftObjectPath("/Game/Classes/BP_CampaignController.BP_CampaignController_C").TryLoad());
    ASSERT_TRUE(ControllerClass && ControllerClass->IsChildOf(AInputController::StaticClass()));
    UClass* HostClass =
        Cast<AInputController>(ControllerClass->GetDefaultObject())->MapHostWidgetClass.LoadSynchronous();
    ASSERT_TRUE(HostClass && HostClass->IsChildOf(UCampaignHostWidget::StaticClass()));

    UWorld* World = UWorld::CreateWorld(nullptr, "/Game/Maps/CampaignMapHost");
    World->AddToRoot();
    auto* Host = CreateWidget<UCampaignHostWidget>(World, HostClass);
    ASSERT_TRUE(Host);
    auto* Canvas = Cast<UCanvasPanel>(Host->GetChildParent());
    ASSERT_TRUE(Canvas);

    UClass* Shown = Cast<UClass>(FSoftObjectPath("/Game/UI/Map/WBP_CaravanWidget.WBP_CaravanWidget_C").TryLoad());
    auto* Low = CreateWidget<UUserWidget>(World, Shown);
    auto* High = CreateWidget<UUserWidget>(World, Shown);
    ASSERT_TRUE(Low && High);
    auto* Elsewhere = NewObject<UVerticalBox>(World);
    Elsewhere->AddChild(High);
    Host->AddWidget(Low, 8);
    Host->AddWidget(High, 11);
    Host->AddWidget(nullptr, 3);
    Host->AddWidget(Host, 3);
    ASSERT_EQ(Canvas->GetChildrenCount(), 2);
    EXPECT_EQ(Elsewhere->GetChildrenCount(), 0);
    auto* HighSlot = Cast<UCanvasPanelSlot>(High->Slot);
    ASSERT_TRUE(HighSlot);
    EXPECT_EQ(HighSlot->GetZOrder(), 11);
    EXPECT_TRUE(HighSlot->GetAutoSize());
    EXPECT_EQ(HighSlot->GetAlignment(), FVector2D(0.f, 0.f));
    EXPECT_EQ(Cast<UCanvasPanelSlot>(Low->Slot)->GetZOrder(), 8);

    HighSlot->SetPosition(FVector2D(40.f, 30.f));
    Host->AddWidget(High, 9);
    EXPECT_EQ(Canvas->GetChildrenCount(), 2);
    EXPECT_EQ(High->Slot, HighSlot);
    EXPECT_EQ(HighSlot->GetZOrder(), 9);
    EXPECT_EQ(HighSlot->GetPosition(), FVector2D(40.f, 30.f));

    World->CleanupWorld(EEndPlayReason::Quit);
    World->RemoveFromRoot();
    FContentStartup::Shutdown();
    FPackageName::UnRegisterMountPoint("/Game/");
    CollectGarbage();
}

// The map host with a fiefdom's widget and an army's, as the player sees them over the map.
TEST(CampaignMapWidgets, TheMapHostPaintsLocationAndCaravanWidgets)
{
    FContentStartup::Shutdown();
    FPackageName::UnRegisterMountPoint("/Game/");
    FContentStartup::FOptions Options;
    Options.ProjectDir = FString(TessaronTest::MakeScratchDir("CampaignMapHostPaint_Project").string());
    Options.ContentDir = FString(TessaronTest::SourceDir()) + "/Content";
    FString Error;
    ASSERT_TRUE(FContentStartup::Initialize(Options, Error)) << *Error;
    FInterfaceFrame::Startup();
    FInterfaceTestDriver Driver;
    TessaronTest::UseRealFontsOnScreen(Driver, FIntPoint(320, 180));

    UWorld* World = UWorld::CreateWorld(nullptr, "/Game/Maps/CampaignMapHostPaint");
    World->AddToRoot();
    auto* Host = CreateWidget<UCampaignHostWidget>(
        World, Cast<UClass>(FSoftObjectPath("/Game/UI/WBP_MapHost.WBP_MapHost_C").TryLoad()));
    ASSERT_TRUE(Host);
    Host->AddToViewport(0);
    const auto Place = [&](const char* Path, const char* Title, int32 ZOrder, FVector2D Position)
    {
        auto* Widget = CreateWidget<UUserWidget>(World, Cast<UClass>(FSoftObjectPath(Path).TryLoad()));
        EXPECT_TRUE(Widget) << Path;
        if (Widget)
        {
            Cast<UTextBlock>(Widget->GetWidgetFromName("MapTitle"))->SetText(FText::FromString(Title));
            Host->AddWidget(Widget, ZOrder);
            Cast<UCanvasPanelSlot>(Widget->Slot)->SetPosition(Position);
        }
    };
    Place("/Game/UI/Map/WBP_LocationWidget.WBP_LocationWidget_C", "Aldmoor", 2, FVector2D(300.f, 240.f));
    Place("/Game/UI/Map/WBP_ArmyCaravanWidget.WBP_ArmyCaravanWidget_C", "Army of Hollins", 10, FVector2D(900.f, 600.f));
    Driver.AdvanceFrames(2);
    TessaronTest::ExpectMatchesGolden(TessaronTest::PaintSettledScreen(),
                                      "Content/Source/TessaronContent/Tests/Golden/MapHost.png",
                                      "CampaignMapHostPaint_Golden");

    World->CleanupWorld(EEndPlayReason::Quit);
    World->RemoveFromRoot();
    TessaronTest::ForgetRealFonts();
    FInterfaceFrame::Shutdown();
    FContentStartup::Shutdown();
    FPackageName::UnRegisterMountPoint("/Game/");
    CollectGarbage();
}
