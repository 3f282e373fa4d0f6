/*
 * Loads two map modes from their data assets, builds the information panel of one and the seat
 * panel of the other from the widget classes those assets name, and checks their texts before
 * comparing the painted screen with a golden image. A mode carries its data asset and is handed to
 * its panel before the panel is set up or updated. Both panels end up under one map host, the
 * seat's inside a location widget.
 */
#include "CampaignScreenTest.h"
#include "Components/CanvasPanel.h"
#include "Components/PanelWidget.h"
#include "Components/TextBlock.h"
#include "Locations/LocationBase.h"
#include "Locations/SafetyData.h"
#include "Map/CampaignMapModes.h"
#include "Strategy/MapModeData.h"
#include "Widgets/CampaignHostWidget.h"
#include "Widgets/CampaignMapModeWidgets.h"

#include <gtest/gtest.h>

class CampaignMapModePanel : public FCampaignScreenTest
{
};

// The bundled panels of the map modes over the map: the information panel with the mode's title,
// its description and a swatch for each colour it gives with what it means; a seat's widget with
// what the mode makes of the seat.
TEST_F(CampaignMapModePanel, ThePanelsShowTheModesColoursAndASeatsPlace)
{
    ASSERT_NO_FATAL_FAILURE(StartScreen("CampaignMapModePanel"));
    ASSERT_NO_FATAL_FAILURE(StartPlayer("CampaignMapModePanel"));
    // For "Realm" the path is /Game/Data/MapModes/DA_MapMode_Realm.DA_MapMode_Realm, package first
    // and object after the dot. A missing asset, class or base class gives null, which the assert
    // below catches. Data is set by hand because NewObject is told only the outer and the class.
    const auto Mode = [&](const char* Name)
    {
        auto* Data = Cast<UMapModeData>(FSoftObjectPath(FString::Printf("/Game/Data/MapModes/DA_MapMode_%s.DA_MapMode_%s", Name, Name)).TryLoad());
        UClass* Class = Data ? Data->GameplayClass.LoadSynchronous() : nullptr;
        auto* Made = Class && Class->IsChildOf(UCampaignMapMode::StaticClass()) ? NewObject<UCampaignMapMode>(GameInstance, Class) : nullptr;
        if (Made)
        {
            Made->Data = Data;
        }
        return Made;
    };
    UCampaignMapMode* Realm = Mode("Realm");
    UCampaignMapMode* Safety = Mode("Safety");
    ASSERT_TRUE(Realm && Safety);
    ASSERT_TRUE(Realm->IsA<UCampaignRealmMapMode>() && Safety->IsA<UCampaignSafetyMapMode>());

    auto* Host = CreateWidget<UCampaignHostWidget>(World, Cast<UClass>(FSoftObjectPath("/Game/UI/WBP_MapHost.WBP_MapHost_C").TryLoad()));
    ASSERT_TRUE(Host);
    Host->AddToViewport(0);
    UClass* InfoClass = Realm->Data->InfoWidget.LoadSynchronous();
    ASSERT_TRUE(InfoClass && InfoClass->IsChildOf(UCampaignMapModeInfoPanel::StaticClass()));
    auto* Info = CreateWidget<UCampaignMapModeInfoPanel>(Controller, InfoClass);
    ASSERT_TRUE(Info);
    Info->MapMode = Realm;
    // Run twice so that a set-up which appended swatches without clearing the old ones would leave
    // double the legend's count.
    Info->OnSetup();
    Info->OnSetup();
    EXPECT_EQ(Cast<UTextBlock>(Info->GetWidgetFromName("ModeTitle"))->GetText().ToString(), "Realm");
    EXPECT_EQ(Cast<UPanelWidget>(Info->GetWidgetFromName("Legend"))->GetChildrenCount(), Realm->GetLegend().Num())
        << "a second set-up lists each colour once";
    Host->AddWidget(Info, 0);
    // The slot is a canvas slot only once the host has taken the panel, so the position comes
    // after AddWidget.
    Cast<UCanvasPanelSlot>(Info->Slot)->SetPosition(FVector2D(60.f, 60.f));

    // A seat in its middle safety tier.
    auto* Seat = World->SpawnActor<AFiefdom>();
    Seat->SafetyData = Cast<USafetyData>(FSoftObjectPath("/Game/Data/Safety/DA_Safety.DA_Safety").TryLoad());
    ASSERT_TRUE(Seat->SafetyData);
    ASSERT_EQ(Seat->SafetyData->SafetyTiers.Num(), 3);
    // Tiers count from 0, so 1 is the middle one only while the asset holds three.
    Seat->SafetyTier = 1;
    UClass* FiefdomClass = Safety->Data->FiefdomWidget.LoadSynchronous();
    ASSERT_TRUE(FiefdomClass && FiefdomClass->IsChildOf(UCampaignMapModeFiefdomPanel::StaticClass()));
    auto* OnSeat = CreateWidget<UCampaignMapModeFiefdomPanel>(Controller, FiefdomClass);
    OnSeat->MapMode = Safety;
    OnSeat->Fiefdom = Seat;
    OnSeat->OnUpdate();
    EXPECT_EQ(Cast<UTextBlock>(OnSeat->GetWidgetFromName("FiefdomText"))->GetText().ToString(), "Guarded");
    auto* SeatWidget = CreateWidget<UUserWidget>(World, Cast<UClass>(FSoftObjectPath("/Game/UI/Map/WBP_LocationWidget.WBP_LocationWidget_C").TryLoad()));
    ASSERT_TRUE(SeatWidget);
    Cast<UTextBlock>(SeatWidget->GetWidgetFromName("MapTitle"))->SetText(FText::FromString("Aldmoor"));
    // The panel is nested in the location widget, so only that outer widget gets a slot on the
    // host.
    Cast<UPanelWidget>(SeatWidget->GetWidgetFromName("MapModeBox"))->AddChild(OnSeat);
    Host->AddWidget(SeatWidget, 2);
    Cast<UCanvasPanelSlot>(SeatWidget->Slot)->SetPosition(FVector2D(1200.f, 500.f));

    Driver->AdvanceFrames(2);
    TessaronTest::ExpectMatchesGolden(TessaronTest::PaintSettledScreen(), "Content/Source/TessaronContent/Tests/Golden/MapModePanels.png",
                                      "CampaignMapModePanels_Golden");
}
