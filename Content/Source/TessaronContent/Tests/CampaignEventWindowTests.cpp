/*
 * Shows one bundled event in the bundled event window and compares the painted screen with a
 * stored image. The event is placed directly in the manager's active list with a name for its
 * subject, so no campaign has to raise it. The window goes into the host widget, receives the
 * manager and controller, and is then set up and updated by hand before the frames are advanced
 * and painted.
 */
#include "CampaignScreenTest.h"
#include "EENM_ActiveEvent.h"
#include "EENM_Event.h"
#include "Events/Tessaron_EventManager.h"
#include "Widgets/CampaignEventWindow.h"
#include "Widgets/CampaignHostWidget.h"

#include <gtest/gtest.h>

class CampaignEventWindowScreen : public FCampaignScreenTest
{
};

// The bundled event window at the bottom middle of the screen: the event's title, its text with
// the subject's name, and a button for each of its choices.
TEST_F(CampaignEventWindowScreen, TheWindowShowsTheEventsTitleTextAndChoices)
{
    ASSERT_NO_FATAL_FAILURE(StartScreen("CampaignEventWindowScreen"));
    ASSERT_NO_FATAL_FAILURE(StartPlayer("CampaignEventWindowScreen"));
    auto* Event = Cast<UEENM_Event>(FSoftObjectPath("/Game/Events/E_Life_Pilgrim.E_Life_Pilgrim").TryLoad());
    ASSERT_TRUE(Event);
    auto* Manager = World->SpawnActor<ATessaron_EventManager>();
    Manager->StrategyPlayerController = Controller;
    FEENM_ActiveEvent Active;
    Active.Event = Event;
    Active.IsPlayerEvent = true;
    Manager->ActiveEvents.Add(Active);
    // Supplies the name that the event's text shows for its subject. The image contains that name,
    // so a refusal here ends the test early.
    ASSERT_TRUE(Manager->AddEventFormatting(Event, "Subject", FText::FromString("Aldric")));

    auto* Host = CreateWidget<UCampaignHostWidget>(World, Cast<UClass>(FSoftObjectPath("/Game/UI/WBP_Host.WBP_Host_C").TryLoad()));
    ASSERT_TRUE(Host);
    Host->AddToViewport(0);
    UClass* WindowClass = Cast<UClass>(FSoftObjectPath("/Game/UI/Events/WBP_EventWindow.WBP_EventWindow_C").TryLoad());
    ASSERT_TRUE(WindowClass && WindowClass->IsChildOf(UCampaignEventWindow::StaticClass()));
    auto* Window = CreateWidget<UCampaignEventWindow>(Controller, WindowClass);
    ASSERT_TRUE(Window);
    Host->AddWidget(Window, 99);
    // The manager and controller are assigned before OnSetup and OnUpdate, which have to find the
    // active event.
    Window->EventManager = Manager;
    Window->StrategyPlayerController = Controller;
    Window->OnSetup();
    Window->OnUpdate(true);
    ASSERT_TRUE(Window->IsVisible());
    // The window records the choices it shows by index, here the first two in order.
    EXPECT_EQ(Window->ShownChoices, (TArray<int32>{0, 1}));

    Driver->AdvanceFrames(2);
    TessaronTest::ExpectMatchesGolden(TessaronTest::PaintSettledScreen(), "Content/Source/TessaronContent/Tests/Golden/EventWindow.png",
                                      "CampaignEventWindow_Golden");
}
