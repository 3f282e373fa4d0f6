/*
 * Checks the controller's main menu and what hangs on it: pausing, the HUD, the Back press,
 * widgets anchored in the world, and fake drags. The fixture possesses a pawn and runs two frames
 * so that the host widget is ready, since the menu is placed on that host's canvas. Tests then
 * open and close the menu through SetMainMenu and read the state of the controller, the world and
 * the test widgets. The drag tests use a listener that records events by name, which shows their
 * order as well as their number. The last test destroys the controller with all of this in use.
 */
#include "Blueprint/DragDropOperation.h"
#include "Blueprint/GameViewportClient.h"
#include "Slate/SlateApplication.h"
#include "WidgetWorldFixture.h"

namespace
{
// Started with a screen host widget on a canvas and a main-menu class.
class MainMenu : public FWidgetWorldTest
{
protected:
    void SetUp() override
    {
        FWidgetWorldTest::SetUp();
        UseHostWidgets(UCanvasTestHostWidget::StaticClass());
        Controller->MainMenuWidgetClass = UMainMenuTestWidget::StaticClass();
        Controller->Possess(Pawn);
        Controller->SetViewTarget(Camera); // possessing looked through the pawn
        EngineFrame(); // laid out
        EngineFrame(); // seen laid out
        ASSERT_TRUE(Controller->IsFullyInitialized());
    }
    UMainMenuTestWidget* Menu() const { return Cast<UMainMenuTestWidget>(Controller->MainMenuWidget); }
    UCanvasTestHostWidget* CanvasHost() const { return Cast<UCanvasTestHostWidget>(Controller->HostWidget); }
};
} // namespace

TEST_F(MainMenu, OneMenuHoweverOftenOpenedPausingAndClosingItUnpauses)
{
    Controller->SetMainMenu(true);
    UMainMenuTestWidget* Opened = Menu();
    ASSERT_NE(Opened, nullptr);
    // A second open must change nothing: the same widget, one setup and one event.
    Controller->SetMainMenu(true);
    EXPECT_EQ(Menu(), Opened);
    EXPECT_EQ(Opened->Setups, 1);
    EXPECT_EQ(Opened->InputController.Get(), Controller);
    EXPECT_EQ(Opened->GameInstance.Get(), GameInstance);
    EXPECT_EQ(Opened->GetParent(), CanvasHost()->Canvas);
    EXPECT_EQ(Cast<UCanvasPanelSlot>(Opened->Slot)->GetZOrder(), 1000);
    EXPECT_EQ(Opened->GetVisibility(), ESlateVisibility::SelfHitTestInvisible);
    EXPECT_TRUE(Controller->IsInMainMenu());
    EXPECT_TRUE(World->IsPaused());
    EXPECT_EQ(Controller->MainMenuEvents, TArray<bool>{true});
    // With the menu open the answer follows the argument. A HUD hidden by ToggleHud is stronger
    // and gives false even for true.
    EXPECT_FALSE(Controller->ShouldShowHud(false));
    EXPECT_TRUE(Controller->ShouldShowHud(true));

    Controller->SetMainMenu(false);
    EXPECT_EQ(Opened->Closes, 1); // it closes itself
    EXPECT_EQ(Opened->GetParent(), nullptr);
    EXPECT_FALSE(Controller->IsInMainMenu());
    EXPECT_FALSE(World->IsPaused());
    // The menu is already closed, so this must not add a third event.
    Controller->SetMainMenu(false);
    EXPECT_EQ(Controller->MainMenuEvents, (TArray<bool>{true, false}));
}

TEST_F(MainMenu, WithTheHudHiddenTheMenuStaysCollapsedUntilTheHudShows)
{
    Controller->ToggleHud();
    EXPECT_FALSE(Controller->ShouldShowHud(true));
    Controller->SetMainMenu(true);
    ASSERT_NE(Menu(), nullptr);
    EXPECT_EQ(Menu()->GetVisibility(), ESlateVisibility::Collapsed);
    // Pausing follows the menu being open, not its being visible.
    EXPECT_TRUE(World->IsPaused());
    Controller->ToggleHud();
    EXPECT_EQ(Menu()->GetVisibility(), ESlateVisibility::SelfHitTestInvisible);
    Controller->ToggleHud();
    EXPECT_EQ(Menu()->GetVisibility(), ESlateVisibility::Collapsed);

    // With the HUD hidden the controller takes the menu away itself.
    UMainMenuTestWidget* Closing = Menu();
    Controller->SetMainMenu(false);
    // Closes counts the menu closing itself, which does not happen on this path, yet the widget
    // still has to leave its parent.
    EXPECT_EQ(Closing->Closes, 0);
    EXPECT_EQ(Closing->GetParent(), nullptr);
}

TEST_F(MainMenu, AMenuClassThatIsNoMainMenuOpensNothing)
{
    // The class is a widget but not a main menu. Opening has to give up before it pauses the world
    // or reports an event, or the game would stand paused with nothing to close.
    Controller->MainMenuWidgetClass = UPoolTestWidget::StaticClass();
    Controller->SetMainMenu(true);
    EXPECT_EQ(Controller->MainMenuWidget, nullptr);
    EXPECT_FALSE(World->IsPaused());
    EXPECT_TRUE(Controller->MainMenuEvents.IsEmpty());
    Controller->MainMenuWidgetClass = nullptr;
    Controller->SetMainMenu(true);
    EXPECT_EQ(Controller->MainMenuWidget, nullptr);
}

// CheckMainMenuOverrideBack returns true when the Back press is still free to use, and false when
// an override widget took it and was closed by it. Without a menu or an override the press stays
// free.
TEST_F(MainMenu, AShownOverrideWidgetTakesTheBackPressACollapsedOneIsKept)
{
    EXPECT_TRUE(Controller->CheckMainMenuOverrideBack()); // no menu
    Controller->SetMainMenu(true);
    EXPECT_TRUE(Controller->CheckMainMenuOverrideBack()); // no override
    UPoolTestWidget* Override = MakeWidget<UPoolTestWidget>();
    Controller->AddToHostWidget(Override, 1001);
    Menu()->SetOverrideBackButtonWidget(Override);

    Override->SetVisibility(ESlateVisibility::Collapsed);
    EXPECT_TRUE(Controller->CheckMainMenuOverrideBack());
    EXPECT_FALSE(Menu()->OverrideBackButton());
    // A collapsed override keeps both its registration and its parent, so it can take a later
    // press once it is shown.
    EXPECT_EQ(Menu()->OverrideWidget.Get(), Override);
    EXPECT_NE(Override->GetParent(), nullptr);

    Override->SetVisibility(ESlateVisibility::Visible);
    EXPECT_FALSE(Controller->CheckMainMenuOverrideBack());
    EXPECT_EQ(Override->GetParent(), nullptr);
    // Taking the press also clears the registration, so one override answers one press and the
    // next check returns true.
    EXPECT_FALSE(Menu()->OverrideWidget.IsValid());
    EXPECT_TRUE(Controller->CheckMainMenuOverrideBack());

    // The menu's own check answers the other way round.
    Controller->AddToHostWidget(Override, 1001);
    Menu()->SetOverrideBackButtonWidget(Override);
    EXPECT_TRUE(Menu()->OverrideBackButton());
    EXPECT_EQ(Override->GetParent(), nullptr);
    Menu()->SetOverrideBackButtonWidget(Override);
    // Marked for destruction while still registered, the widget no longer counts as an override,
    // and both checks behave as if none were set.
    Override->MarkPendingKill();
    EXPECT_FALSE(Menu()->OverrideBackButton());
    EXPECT_TRUE(Controller->CheckMainMenuOverrideBack());
}

TEST_F(MainMenu, OpeningAndClosingRefreshesTheWorldWidgets)
{
    UWorldTestWidget* Widget = MakeWidget<UWorldTestWidget>();
    Controller->AddToHostWidget(Widget, 0);
    Widget->SetupBaseWidget(Controller, SpawnAnchor(FVector(0.f, 0.f, 0.f)), FVector(0.f, 0.f, 0.f));
    // The widget needs these frames before it shows at its anchor.
    EngineFrame();
    EngineFrame();
    EXPECT_TRUE(Widget->IsVisible());
    Controller->SetMainMenu(true);
    // No frame runs between the menu call and the checks, so SetMainMenu itself has to refresh the
    // world widgets. Leaving it to the next tick would fail here.
    EXPECT_FALSE(Widget->IsVisible());
    EXPECT_FALSE(Widget->PreviousShouldBeVisible);
    Controller->SetMainMenu(false);
    EXPECT_TRUE(Widget->PreviousShouldBeVisible);
    EXPECT_TRUE(Widget->IsVisible());
}

TEST_F(MainMenu, AFakeDragCancelsTheRunningOneAndItsVisualFollowsTheMouse)
{
    UDragTestListener* Listener = NewObject<UDragTestListener>(Controller);
    Controller->KeepObjectsInMemory.Add(Listener);
    Controller->FakeDragDropWidgetClass = UPoolTestWidget::StaticClass();
    // Each operation brings its own visual, while the controller adds a second widget of
    // FakeDragDropWidgetClass one layer above it.
    UDragDropOperation* First = Listener->MakeOperation(Controller, "First");
    UDragDropOperation* Second = Listener->MakeOperation(Controller, "Second");
    UUserWidget* FirstVisual = Cast<UUserWidget>(First->DefaultDragVisual);

    Controller->AddFakeDragDrop(First);
    EXPECT_TRUE(Controller->HasFakeDragDrop());
    EXPECT_TRUE(FirstVisual->IsInViewport());
    EXPECT_EQ(FirstVisual->GetViewportZOrder(), 100000);
    // A visual under the mouse must not catch the pointer, or it would cover the widgets the drag
    // is meant to reach.
    EXPECT_EQ(FirstVisual->GetVisibility(), ESlateVisibility::HitTestInvisible);
    UUserWidget* Extra = Controller->FakeDragDropWidget;
    ASSERT_NE(Extra, nullptr);
    EXPECT_EQ(Extra->GetViewportZOrder(), 100001);

    // The visual's centre goes to the mouse (its desired size is known after a layout).
    EngineFrame();
    Driver.MovePointer(FVector2D(500.f, 300.f));
    EngineFrame();
    // The offsets are the mouse position less half the visual's size: 500 - 20 = 480 and 300 - 10
    // = 290, for a visual of 40 x 20.
    EXPECT_EQ(FirstVisual->GetViewportOffsets().Left, 480.f);
    EXPECT_EQ(FirstVisual->GetViewportOffsets().Top, 290.f);

    // Only one fake drag runs at a time, so the first is cancelled and both its widgets are
    // removed before the second begins.
    Controller->AddFakeDragDrop(Second);
    EXPECT_FALSE(FirstVisual->IsInViewport());
    EXPECT_FALSE(Extra->IsInViewport());
    EXPECT_NE(Controller->FakeDragDropWidget, Extra);
    // The argument true ends the drag as a drop, where the replaced drag ended as a cancel.
    Controller->DestroyFakeDragDrop(true);
    EXPECT_FALSE(Controller->HasFakeDragDrop());
    EXPECT_EQ(Controller->FakeDragDropWidget, nullptr);
    EXPECT_EQ(Listener->Events, (TArray<FString>{"Drag:First", "Cancel:First", "Drag:Second", "Drop:Second"}));

    // Opening the main menu ends a fake drag as cancelled; so does no operation at all.
    Controller->AddFakeDragDrop(First);
    Controller->SetMainMenu(true);
    EXPECT_FALSE(Controller->HasFakeDragDrop());
    Controller->AddFakeDragDrop(nullptr);
    EXPECT_EQ(Listener->Events.Last(), "Cancel:First");
    // Four events from before, then Drag:First and Cancel:First make six; the call with null adds
    // none.
    EXPECT_EQ(Listener->Events.Num(), 6);
}

TEST_F(MainMenu, TeardownCancelsTheDragAndReleasesEveryWidget)
{
    // Owned by the game instance and not by the controller, because it has to record events while
    // the controller is being destroyed.
    UDragTestListener* Listener = NewObject<UDragTestListener>(GameInstance);
    Controller->KeepObjectsInMemory.Add(Listener);
    Controller->FakeDragDropWidgetClass = UPoolTestWidget::StaticClass();
    Controller->AddFakeDragDrop(Listener->MakeOperation(Controller, "Drag"));
    UUserWidget* Extra = Controller->FakeDragDropWidget;
    Controller->SetMainMenu(true);
    UMainMenuTestWidget* Opened = Menu();
    UHostWidget* Screen = Controller->HostWidget;
    UWorldTestWidget* Anchored = MakeWidget<UWorldTestWidget>();
    // Together with the open menu, the running drag and the pooled widget below, this puts
    // something in each place that teardown has to empty.
    Controller->AddToHostWidget(Anchored, 0);
    Anchored->SetupBaseWidget(Controller, SpawnAnchor(FVector(0.f, 0.f, 0.f)), FVector(0.f, 0.f, 0.f));
    UPoolTestWidget* Pooled = MakeWidget<UPoolTestWidget>();
    Controller->AddWidgetToPool(Pooled);

    // The actor is torn down within this call, but its object stays in memory until garbage is
    // collected, so its members can still be read below.
    World->DestroyActor(Controller);
    EXPECT_EQ(Listener->Events, (TArray<FString>{"Drag:Drag", "Cancel:Drag"}));
    EXPECT_FALSE(Extra->IsInViewport());
    EXPECT_EQ(Opened->GetParent(), nullptr);
    EXPECT_FALSE(Screen->IsInViewport());
    EXPECT_EQ(Controller->HostWidget, nullptr);
    EXPECT_EQ(Controller->MainMenuWidget, nullptr);
    EXPECT_EQ(Controller->FakeDragDropWidget, nullptr);
    EXPECT_TRUE(Controller->Widgets.IsEmpty());
    EXPECT_TRUE(Controller->WidgetPool.IsEmpty());
}
