/*
 * Checks the map's widgets from three sides: which widget classes the bundled assets name, how the
 * map host keeps its children, and what the location and caravan widgets show. The plain tests
 * that need assets mount the content themselves and unmount it at the end, while the fixture tests
 * start a screen and a world and finish with a golden image. The seat test builds families, a war
 * and armies in memory, so the widget's lists follow from that shared state. The title test needs
 * neither content nor a world.
 */
#include "Components/BoxPanels.h"
#include "Components/CanvasPanel.h"
#include "Components/TextBlock.h"
#include "CampaignScreenTest.h"
#include "ContentStartup.h"
#include "Families/FamilyBase.h"
#include "Families/FamilyData.h"
#include "Families/WarBase.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "InputController.h"
#include "Internationalization/Internationalization.h"
#include "Locations/LocationBase.h"
#include "Map/CaravanBase.h"
#include "PackageName.h"
#include "TessaronGoldenImage.h"
#include "TessaronTestDirs.h"
#include "UObject/GarbageCollection.h"
#include "Widgets/CampaignHostWidget.h"
#include "Widgets/CampaignMapWidgets.h"
#include "World.h"

#include <gtest/gtest.h>

class CampaignMapWidgetScreens : public FCampaignScreenTest
{
};

// Every family's caravans and armies, and every fiefdom, have the campaign's map widgets; a
// fiefdom's shows while the camera is near.
TEST(CampaignMapWidgets, FamiliesAndFiefdomsNameTheCampaignsMapWidgets)
{
    // Content start-up and the /Game/ mount are shared by the whole process, so whatever an
    // earlier test left is dropped before Initialize sets up this test's own folders.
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
    // The class default object holds the values the blueprint was saved with, so these settings
    // can be read without creating a widget or a world.
    const auto* Location = Cast<ULocationWidget>(LocationClass->GetDefaultObject());
    EXPECT_GT(Location->ZoomLevelToShow, 0);
    EXPECT_TRUE(Location->UpdateOnDayChange);

    for (const char* Name : {"Ashcombe", "Bandits", "Emperor"})
    {
        const FString Path = FString::Printf("/Game/Families/DA_Family_%s.DA_Family_%s", Name, Name);
        const auto* Family = Cast<UFamilyData>(FSoftObjectPath(Path).TryLoad());
        ASSERT_TRUE(Family) << Name;
        // Walking pointers to the two soft class members puts the caravan and the army class
        // through the same check, and the family's name in the message tells which asset failed.
        for (const TSoftClassPtr<UCaravanWidget>* Class :
             {&Family->CaravanWidgetClass, &Family->ArmyCaravanWidgetClass})
        {
            UClass* Loaded = Class->LoadSynchronous();
            EXPECT_TRUE(Loaded && Loaded->IsChildOf(UCampaignCaravanWidget::StaticClass())) << Name;
        }
    }

    // The game's armies are titled in the player's language.
    FInternationalization::Get().SetCurrentCulture("en");
    // A failed lookup would return the source text with its "(NOT LOCALIZED)" mark, so the bare
    // "Army" proves that a translation was found for this key. The culture has to be set first.
    EXPECT_EQ(NSLOCTEXT("Caravans", "ArmyTitle", "Army (NOT LOCALIZED)").ToString(), FString("Army"));

    // Leaves no mounted content to the next test. A failed ASSERT returns before this point, which
    // is why the same pair of calls also opens the test.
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
    // Taken from the controller's defaults and not from the host's own path, so a controller that
    // names another host class fails here.
    UClass* HostClass =
        Cast<AInputController>(ControllerClass->GetDefaultObject())->MapHostWidgetClass.LoadSynchronous();
    ASSERT_TRUE(HostClass && HostClass->IsChildOf(UCampaignHostWidget::StaticClass()));

    UWorld* World = UWorld::CreateWorld(nullptr, "/Game/Maps/CampaignMapHost");
    // A rooted object is not garbage collected, so the world lasts until RemoveFromRoot below.
    // That call has to come before the closing CollectGarbage, or the world would survive it.
    World->AddToRoot();
    auto* Host = CreateWidget<UCampaignHostWidget>(World, HostClass);
    ASSERT_TRUE(Host);
    // Z-order, auto-size and position belong to canvas slots, so the checks below only make sense
    // if the host puts its children in a canvas.
    auto* Canvas = Cast<UCanvasPanel>(Host->GetChildParent());
    ASSERT_TRUE(Canvas);

    UClass* Shown = Cast<UClass>(FSoftObjectPath("/Game/UI/Map/WBP_CaravanWidget.WBP_CaravanWidget_C").TryLoad());
    auto* Low = CreateWidget<UUserWidget>(World, Shown);
    auto* High = CreateWidget<UUserWidget>(World, Shown);
    ASSERT_TRUE(Low && High);
    // High starts out as the child of another panel, so the host has to move it. The box's count
    // of 0 below shows that it did not stay behind.
    auto* Elsewhere = NewObject<UVerticalBox>(World);
    Elsewhere->AddChild(High);
    Host->AddWidget(Low, 8);
    Host->AddWidget(High, 11);
    // Null and the host itself must both be turned away: after four calls the canvas holds just
    // Low and High. A host placed on its own canvas would make the widget tree a loop.
    Host->AddWidget(nullptr, 3);
    Host->AddWidget(Host, 3);
    ASSERT_EQ(Canvas->GetChildrenCount(), 2);
    EXPECT_EQ(Elsewhere->GetChildrenCount(), 0);
    auto* HighSlot = Cast<UCanvasPanelSlot>(High->Slot);
    ASSERT_TRUE(HighSlot);
    EXPECT_EQ(HighSlot->GetZOrder(), 11);
    EXPECT_TRUE(HighSlot->GetAutoSize());
    // With alignment (0, 0) the slot's position is where the widget's top left corner goes.
    EXPECT_EQ(HighSlot->GetAlignment(), FVector2D(0.f, 0.f));
    EXPECT_EQ(Cast<UCanvasPanelSlot>(Low->Slot)->GetZOrder(), 8);

    HighSlot->SetPosition(FVector2D(40.f, 30.f));
    // Giving High again changes its z-order from 11 to 9 but keeps the same slot object, so the
    // position (40, 30) survives. Removing and adding it afresh would make a new slot and lose the
    // position.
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
TEST_F(CampaignMapWidgetScreens, TheMapHostPaintsLocationAndCaravanWidgets)
{
    ASSERT_NO_FATAL_FAILURE(StartScreen("CampaignMapHostPaint"));
    StartWorld("CampaignMapHostPaint");
    auto* Host = CreateWidget<UCampaignHostWidget>(
        World, Cast<UClass>(FSoftObjectPath("/Game/UI/WBP_MapHost.WBP_MapHost_C").TryLoad()));
    ASSERT_TRUE(Host);
    Host->AddToViewport(0);
    // A path that gives no widget is reported and skipped, so the other one is still placed. The
    // position is set last because the canvas slot exists only after AddWidget.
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
    // Z-order 10 against the location's 2 draws the army above the seat wherever the two overlap.
    Place("/Game/UI/Map/WBP_ArmyCaravanWidget.WBP_ArmyCaravanWidget_C", "Army of Hollins", 10, FVector2D(900.f, 600.f));
    Driver->AdvanceFrames(2);
    TessaronTest::ExpectMatchesGolden(TessaronTest::PaintSettledScreen(),
                                      "Content/Source/TessaronContent/Tests/Golden/MapHost.png",
                                      "CampaignMapHostPaint_Golden");
}

// A seat's widget lists the armies drawn inside it: the owner's own as defenders, an army at war
// with the owner as attackers; an enemy army on the road has a widget of its own.
TEST_F(CampaignMapWidgetScreens, ASeatsWidgetListsItsDefendersAndAttackers)
{
    ASSERT_NO_FATAL_FAILURE(StartScreen("CampaignSeatArmies"));
    StartGameInstance();
    StartWorld("CampaignSeatArmies");

    // Family and data share the game instance as outer, and two objects under one outer need
    // different names, hence "Owner" and "Owner_Data". The family is also added to the game
    // instance's list.
    const auto MakeFamily = [&](const char* Name)
    {
        auto* Family = NewObject<UFamilyBase>(GameInstance, FName(Name));
        Family->FamilyData = NewObject<UFamilyData>(GameInstance, FName(FString(Name) + "_Data"));
        Family->GameInstance = GameInstance;
        GameInstance->Families.Add(Family);
        return Family;
    };
    UFamilyBase* Owner = MakeFamily("Owner");
    UFamilyBase* Enemy = MakeFamily("Enemy");
    // The war is recorded in three places: its two teams, the war list of each family and the game
    // instance's list. Enemy and Owner stand on opposite teams, which is what makes Enemy's armies
    // attackers at Owner's seat.
    auto* War = NewObject<UWarBase>(GameInstance);
    War->IsActive = true;
    War->Team1.Add({Enemy, 0.f});
    War->Team2.Add({Owner, 0.f});
    Owner->AddWar(War);
    Enemy->AddWar(War);
    GameInstance->Wars.Add(War);
    auto* Seat = World->SpawnActor<AFiefdom>();
    Seat->OwnerFamilyBase = Owner;
    Seat->SetTitle(FText::FromString("Aldmoor"));
    // Ownership is linked both ways: the seat names its owner and the owner names its seat.
    Owner->Fiefdom = Seat;
    // Each army has the seat as its current node and is added to the seat's caravans. Only a path
    // that is not empty sets the marching army apart from those standing inside.
    const auto MakeArmy = [&](UFamilyBase* Family, const char* Title, bool OnTheRoad)
    {
        auto* Army = NewObject<UCaravanBase>(GameInstance);
        Army->CaravanType = ECaravanType::Army;
        Army->Family = Family;
        Army->SetTitle(FText::FromString(Title));
        Army->CurrentNode = Seat;
        if (OnTheRoad)
        {
            Army->Path.Add(TSoftObjectPtr<ANodeBase>(Seat));
        }
        Seat->AddCaravan(Army);
        return Army;
    };
    MakeArmy(Owner, "Guard of Aldmoor", false);
    MakeArmy(Enemy, "Host of Ashcombe", false);
    UCaravanBase* Marching = MakeArmy(Enemy, "Riders of Ashcombe", true);
    // This matches the attackers' text below, which holds the Host alone although both of Enemy's
    // armies are in the seat's caravans.
    EXPECT_FALSE(Marching->ShouldBeVisibleInNodeWidget());

    auto* Host = CreateWidget<UCampaignHostWidget>(
        World, Cast<UClass>(FSoftObjectPath("/Game/UI/WBP_MapHost.WBP_MapHost_C").TryLoad()));
    ASSERT_TRUE(Host);
    Host->AddToViewport(0);
    auto* SeatWidget = CreateWidget<UCampaignLocationWidget>(
        World, Cast<UClass>(FSoftObjectPath("/Game/UI/Map/WBP_LocationWidget.WBP_LocationWidget_C").TryLoad()));
    ASSERT_TRUE(SeatWidget);
    Host->AddWidget(SeatWidget, SeatWidget->ZOrder);
    Cast<UCanvasPanelSlot>(SeatWidget->Slot)->SetPosition(FVector2D(200.f, 200.f));
    // The seat has to be set before the two calls below, which are made by hand and fill the
    // widget from it.
    SeatWidget->Location = Seat;
    SeatWidget->OnSetup();
    SeatWidget->OnUpdate();
    // A collapsed or absent text block reads as "<hidden>", so an empty text that still takes up
    // room can be told from one that is not shown.
    const auto TextOf = [&](const char* Name)
    {
        const auto* Block = Cast<UTextBlock>(SeatWidget->GetWidgetFromName(Name));
        return Block && Block->GetVisibility() != ESlateVisibility::Collapsed ? Block->GetText().ToString()
                                                                              : FString("<hidden>");
    };
    EXPECT_EQ(TextOf("MapTitle"), FString("Aldmoor"));
    EXPECT_EQ(TextOf("MapDefenders"), FString("Guard of Aldmoor"));
    EXPECT_EQ(TextOf("MapAttackers"), FString("Host of Ashcombe"));

    auto* Riders = CreateWidget<UUserWidget>(
        World, Cast<UClass>(FSoftObjectPath("/Game/UI/Map/WBP_ArmyCaravanWidget.WBP_ArmyCaravanWidget_C").TryLoad()));
    ASSERT_TRUE(Riders);
    // This widget is not tied to the army, so the title is copied in by hand.
    Cast<UTextBlock>(Riders->GetWidgetFromName("MapTitle"))->SetText(Marching->GetTitle());
    Host->AddWidget(Riders, 10);
    Cast<UCanvasPanelSlot>(Riders->Slot)->SetPosition(FVector2D(900.f, 500.f));
    Driver->AdvanceFrames(2);
    TessaronTest::ExpectMatchesGolden(TessaronTest::PaintSettledScreen(),
                                      "Content/Source/TessaronContent/Tests/Golden/SeatArmies.png",
                                      "CampaignSeatArmies_Golden");

    // Without armies the seat's widget is its title alone.
    Seat->Caravans.Empty();
    // Changing the seat's list does not redraw the widget by itself in this test; the update reads
    // it again. The golden comparison is already done, so only the texts are affected.
    SeatWidget->OnUpdate();
    EXPECT_EQ(TextOf("MapDefenders"), FString("<hidden>"));
    EXPECT_EQ(TextOf("MapAttackers"), FString("<hidden>"));
}

// A caravan nobody titled shows whose it is and what it is, not its object name.
TEST(CampaignMapWidgets, ACaravansWidgetNamesItsFamilyWhenTheCaravanHasNoTitle)
{
    auto* Family = NewObject<UFamilyBase>();
    Family->FamilyData = NewObject<UFamilyData>(Family);
    Family->FamilyData->FamilyName = "Hollins";
    // A null Title stands for a caravan that was never titled, and Shown is the text expected for
    // the row.
    struct FCase
    {
        const char* Name;
        const char* Title;
        ECaravanType Type;
        bool HasFamily;
        const char* Shown;
    };
    // A title equal to the object name, or differing from it only in the number after "_ID",
    // counts as no title and gives the family's name with "army" or "caravan". So
    // "Caravan_Hollins_ID7" on Caravan_Hollins_ID12 becomes "Hollins caravan", while
    // "Caravan_Ashcombe_ID7" on Caravan_Hollins_ID13 differs before the number and is kept.
    // Without a family the name itself is shown.
    for (const FCase& Case :
         {FCase{"Caravan_Titled", "Riders of Ashcombe", ECaravanType::Army, true, "Riders of Ashcombe"},
          FCase{"Caravan_Army", nullptr, ECaravanType::Army, true, "Hollins army"},
          FCase{"Caravan_Visit", nullptr, ECaravanType::Delegation, true, "Hollins caravan"},
          FCase{"Caravan_Nobodys", nullptr, ECaravanType::Resource, false, "Caravan_Nobodys"},
          // Loaded again under a new id: the saved title holds the name it had before.
          FCase{"Caravan_Hollins_ID12", "Caravan_Hollins_ID7", ECaravanType::Resource, true, "Hollins caravan"},
          FCase{"Caravan_Hollins_ID13", "Caravan_Ashcombe_ID7", ECaravanType::Resource, true, "Caravan_Ashcombe_ID7"}})
    {
        // The object name is part of the test, since the title is weighed against it.
        auto* Caravan = NewObject<UCaravanBase>(Family, UCaravanBase::StaticClass(), FName(Case.Name));
        Caravan->CaravanType = Case.Type;
        // What the caravan's set-up leaves an untitled caravan with.
        Caravan->SetTitle(FText::FromString(Case.Title ? Case.Title : Case.Name));
        Caravan->Family = Case.HasFamily ? Family : nullptr;
        // The function is static and takes the caravan, so the rule is tested without creating a
        // widget.
        EXPECT_EQ(UCampaignCaravanWidget::GetShownTitle(*Caravan).ToString(), FString(Case.Shown)) << Case.Name;
    }
}
