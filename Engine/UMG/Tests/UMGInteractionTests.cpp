/*
 * Sends pointer and keyboard input through the interface and checks what the widgets, a bound
 * listener and the game receive. A test usually places a probe widget in the viewport, puts
 * controls on its canvas and advances a frame, because positions can be hit only after layout.
 * Probes and listener write to one log in the order things happen, so tests empty or filter it
 * before comparing. Other tests cover rich text and its decorators, the loading screen above the
 * game's widgets, and the cursor shape.
 */
#include "UMGTestUtils.h"

#include "Blueprint/WidgetBlueprintLibrary.h"
#include "Components/CanvasPanel.h"
#include "Components/ContentWidgets.h"
#include "Components/InputWidgets.h"
#include "Components/RichTextBlock.h"
#include "DataTable.h"
#include "MoviePlayer.h"
#include "PlayerController.h"
#include "Slate/SBox.h"

using namespace UMGTest;

namespace
{
// Adds a rooted event listener to the shared interface fixture. It is made after the base has been
// set up and released before the base is torn down.
class UMGInteraction : public FInterfaceFixture
{
protected:
    void SetUp() override
    {
        FInterfaceFixture::SetUp();
        Listener = NewObject<UTestEventListener>(GetTransientPackage());
        // The fixture's plain pointer does not keep the object alive, so it is rooted to survive
        // garbage collection, which the drag test runs on purpose. TearDown has to take it off the
        // root again.
        Listener->AddToRoot();
    }
    void TearDown() override
    {
        Listener->RemoveFromRoot();
        FInterfaceFixture::TearDown();
    }

    // A probe widget at (X, Y) in the viewport (its 50 x 50 image there).
    template <typename T> T* Place(FName Name, float X, float Y, int32 ZOrder = 0)
    {
        T* Widget = Make<T>(Name);
        Widget->SetPositionInViewport(FVector2D(X, Y));
        Widget->AddToViewport(ZOrder);
        return Widget;
    }
    // Adds Child to a probe's canvas at a position and size.
    static void PutOnCanvas(UTestProbeWidget* Host, UWidget* Child, FVector2D Position, FVector2D Size)
    {
        // Position and size belong to the slot the canvas returns, not to the child, so they can
        // be set only once the child has been added.
        UCanvasPanelSlot* ChildSlot = Host->Canvas->AddChildToCanvas(Child);
        ChildSlot->SetPosition(Position);
        ChildSlot->SetSize(Size);
    }

    // What the bound listener heard, without the probes' own entries.
    static TArray<FString> ListenerLog()
    {
        // Copies matching entries in log order, so a test can compare the whole sequence and
        // notice a repeated or extra broadcast.
        TArray<FString> Heard;
        for (const FString& Entry : Log())
        {
            if (Entry.StartsWith("Listener:"))
            {
                Heard.Add(Entry);
            }
        }
        return Heard;
    }

    UTestEventListener* Listener = nullptr;
};

TEST_F(UMGInteraction, ADragFromOneWidgetDropsOnAnother)
{
    UTestDragSource* Source = Place<UTestDragSource>("Source", 0, 0);
    Place<UTestDropTarget>("Target", 200, 0);
    Driver.AdvanceFrames(1);
    // Drops what the widgets logged while being constructed and during the first frame.
    Log().Empty();
    Driver.MovePointer(FVector2D(10, 10));
    Driver.PressButton();
    // Not a drag until the pointer has moved far enough.
    Driver.MovePointer(FVector2D(12, 10));
    EXPECT_FALSE(UWidgetBlueprintLibrary::IsDragDropping());
    // Now 20 from where the button went down, against 2 for the move before, which is enough to
    // start the drag.
    Driver.MovePointer(FVector2D(30, 10));
    ASSERT_TRUE(UWidgetBlueprintLibrary::IsDragDropping());
    UDragDropOperation* Operation = UWidgetBlueprintLibrary::GetDragDroppingContent();
    ASSERT_NE(Operation, nullptr);
    Operation->OnDrop.AddDynamic(Listener, &UTestEventListener::OnDropped);
    // Collects in the middle of the drag. The local pointer does not protect the operation, so the
    // running drag itself must keep it alive until the drop.
    CollectGarbage();
    ASSERT_TRUE(IsValid(Operation));
    // The target covers X from 200 to 250, so this move enters it and the release below drops on
    // it.
    Driver.MovePointer(FVector2D(210, 10));
    Driver.ReleaseButton();
    EXPECT_FALSE(UWidgetBlueprintLibrary::IsDragDropping());
    EXPECT_TRUE(Log().Contains("Target:DragEnter"));
    EXPECT_TRUE(Log().Contains("Target:Drop:Source"));
    EXPECT_TRUE(Log().Contains("Listener:Dropped:Source"));
    // A drag that was dropped must not also be reported to its source as cancelled.
    EXPECT_FALSE(Log().Contains("Source:SourceCancelled"));
    (void)Source;
}

TEST_F(UMGInteraction, ADragReleasedOverNothingIsCancelled)
{
    Place<UTestDragSource>("Source", 0, 0);
    Driver.AdvanceFrames(1);
    Log().Empty();
    Driver.MovePointer(FVector2D(10, 10));
    Driver.PressButton();
    Driver.MovePointer(FVector2D(40, 40));
    UDragDropOperation* Operation = UWidgetBlueprintLibrary::GetDragDroppingContent();
    ASSERT_NE(Operation, nullptr);
    Operation->OnDragCancelled.AddDynamic(Listener, &UTestEventListener::OnCancelled);
    // The only widget covers 50 x 50 at the origin, so nothing here can take the drop.
    Driver.MovePointer(FVector2D(900, 900));
    Driver.ReleaseButton();
    // The source's entry is the last one, so the listener bound to the operation must have been
    // told before the source widget.
    EXPECT_EQ(Log().Last(), "Source:SourceCancelled");
    EXPECT_TRUE(Log().Contains("Listener:Cancelled:Source"));
}

TEST_F(UMGInteraction, ButtonsCheckBoxesAndComboBoxesBroadcastToTheirBindings)
{
    UTestProbeWidget* Host = Place<UTestProbeWidget>("Host", 0, 0);
    // The probe is only as large as its 50 x 50 image by default. The controls lie further out, so
    // the host is widened to contain them.
    Host->SetDesiredSizeInViewport(FVector2D(600, 400));
    UButton* Button = Host->WidgetTree->ConstructWidget<UButton>(UButton::StaticClass());
    Button->OnClicked.AddDynamic(Listener, &UTestEventListener::OnClicked);
    PutOnCanvas(Host, Button, FVector2D(100, 0), FVector2D(80, 30));
    UCheckBox* Check = Host->WidgetTree->ConstructWidget<UCheckBox>(UCheckBox::StaticClass());
    Check->OnCheckStateChanged.AddDynamic(Listener, &UTestEventListener::OnChecked);
    PutOnCanvas(Host, Check, FVector2D(200, 0), FVector2D(30, 30));
    UComboBoxString* Combo = Host->WidgetTree->ConstructWidget<UComboBoxString>(UComboBoxString::StaticClass());
    Combo->AddOption("Easy");
    Combo->AddOption("Hard");
    Combo->OnSelectionChanged.AddDynamic(Listener, &UTestEventListener::OnSelected);
    PutOnCanvas(Host, Combo, FVector2D(300, 0), FVector2D(100, 30));
    Driver.AdvanceFrames(1);

    Driver.Click(FVector2D(140, 15));
    Driver.Click(FVector2D(210, 15));
    EXPECT_TRUE(Check->IsChecked());
    Driver.Click(FVector2D(210, 15));
    EXPECT_FALSE(Check->IsChecked());

    Driver.Click(FVector2D(350, 15));
    EXPECT_TRUE(Combo->IsOpen());
    // The list was opened by the click above and needs a frame of layout before an entry in it can
    // be hit.
    Driver.AdvanceFrames(1);
    // The list opens below the box; its second entry is "Hard".
    const FSlateRect Box = RectOf(Combo);
    // Has to match the height the combo box gives an entry. The second entry spans 1 to 2 entry
    // heights below the box, so 1.5 is its middle.
    const float EntryHeight = FSlateFontMeasure::Get().GetMaxCharacterHeightExact(Combo->Font) + 8.f;
    Driver.Click(FVector2D(Box.Left + 10.f, Box.Bottom + EntryHeight * 1.5f));
    EXPECT_FALSE(Combo->IsOpen());
    EXPECT_EQ(Combo->GetSelectedOption(), FString("Hard"));
    // Each click broadcasts once and in order. Opening the list adds nothing; only the choice of
    // an entry does.
    EXPECT_EQ(ListenerLog(), (TArray<FString>{"Listener:Clicked", "Listener:Checked", "Listener:Unchecked", "Listener:Selected:Hard"}));
}

TEST_F(UMGInteraction, TypingEditsTheFocusedTextBoxAndEnterCommits)
{
    UTestProbeWidget* Host = Place<UTestProbeWidget>("Host", 0, 0);
    Host->SetDesiredSizeInViewport(FVector2D(600, 400));
    UEditableTextBox* Box = Host->WidgetTree->ConstructWidget<UEditableTextBox>(UEditableTextBox::StaticClass());
    Box->OnTextCommitted.AddDynamic(Listener, &UTestEventListener::OnCommitted);
    PutOnCanvas(Host, Box, FVector2D(100, 100), FVector2D(200, 30));
    Driver.AdvanceFrames(1);
    // Keys before the box has focus go to the game.
    Driver.TapKey(EKeys::A);
    // A tap is a press and a release, and both reach the game, hence two entries for one key.
    EXPECT_EQ(UnhandledKeys, (TArray<FString>{"A", "A"}));
    Driver.Click(FVector2D(150, 115));
    Driver.TypeText("Iron");
    Driver.TapKey(EKeys::BackSpace);
    // One character in two UTF-8 bytes. It must arrive whole, after the backspace has removed the
    // "n" and left "Iro".
    Driver.TypeText("\xC3\xA9");
    EXPECT_EQ(Box->GetText().ToString(), FString("Iro\xC3\xA9"));
    Driver.TapKey(EKeys::Enter);
    // One commit: the focus that Enter clears does not commit the text again.
    EXPECT_EQ(ListenerLog(), (TArray<FString>{"Listener:Committed:Iro\xC3\xA9:Enter"}));
    // The widget's own Text property must follow the edit, not just the text shown in the box.
    EXPECT_EQ(Box->Text.ToString(), FString("Iro\xC3\xA9"));

    // Clicking away from an edited box commits it once more, as moved focus.
    Driver.Click(FVector2D(150, 115));
    Driver.TypeText("n");
    // Inside the host but outside the box, which covers (100, 100) to (300, 130), so the box loses
    // the focus.
    Driver.Click(FVector2D(500, 300));
    EXPECT_EQ(ListenerLog().Last(), FString("Listener:Committed:Iro\xC3\xA9n:Other"));
    // Two commits in all: one from Enter and one from the lost focus.
    EXPECT_EQ(ListenerLog().Num(), 2);
}

TEST_F(UMGInteraction, InputModesFocusTheirWidgetAndGameOnlyGivesTheKeyboardBack)
{
    UTestProbeWidget* Host = Place<UTestProbeWidget>("Host", 0, 0);
    Host->SetDesiredSizeInViewport(FVector2D(600, 400));
    UEditableTextBox* Box = Host->WidgetTree->ConstructWidget<UEditableTextBox>(UEditableTextBox::StaticClass());
    PutOnCanvas(Host, Box, FVector2D(10, 10), FVector2D(200, 30));
    Driver.AdvanceFrames(1);
    APlayerController* Controller = NewObject<APlayerController>();
    // Typing shows where the keyboard went.
    auto Typed = [&](const char* Text) {
        // Returns all the text in the box, so letters that went elsewhere show by their absence:
        // "b", typed in game-only mode, is missing from the later "ac".
        Driver.TypeText(Text);
        return Box->GetText().ToString();
    };

    UWidgetBlueprintLibrary::SetInputMode_GameAndUIEx(Controller, Box, EMouseLockMode::LockInFullscreen, false);
    EXPECT_EQ(Typed("a"), FString("a"));
    EXPECT_EQ(Controller->GetInputMode(),
              FInputModeGameAndUI().SetWidgetToFocus(Box).SetLockMouseToViewportBehavior(EMouseLockMode::LockInFullscreen).SetHideCursorDuringCapture(false));

    UWidgetBlueprintLibrary::SetInputMode_GameOnly(Controller);
    // The box still holds only "a", since this mode took the keyboard away from it.
    EXPECT_EQ(Typed("b"), FString("a"));
    EXPECT_EQ(Controller->GetInputMode(), FInputModeGameOnly());

    UWidgetBlueprintLibrary::SetInputMode_UIOnlyEx(Controller, Box);
    EXPECT_EQ(Typed("c"), FString("ac"));
    EXPECT_EQ(Controller->GetInputMode().Kind, EInputModeKind::UIOnly);
    // Without a controller the call must leave the focus alone too, so "d" still lands in the box.
    UWidgetBlueprintLibrary::SetInputMode_GameOnly(nullptr);
    EXPECT_EQ(Typed("d"), FString("acd")) << "nothing happens without a controller";
}

TEST_F(UMGInteraction, RichTextBlocksMakeOneDecoratorPerClass)
{
    URichTextBlock* Block = Make<UTestProbeWidget>()->WidgetTree->ConstructWidget<URichTextBlock>(URichTextBlock::StaticClass());
    // The image class is listed twice, at 0 and 2. The result keeps one entry per listed class,
    // and both of those entries must be the same object.
    Block->DecoratorClasses = {UTestImageDecorator::StaticClass(), UTestBigTextDecorator::StaticClass(), UTestImageDecorator::StaticClass()};
    // Building the Slate widget is what creates the decorators, so the class list has to be filled
    // in before this.
    Block->TakeWidget();
    ASSERT_EQ(Block->InstanceDecorators.Num(), 3);
    EXPECT_EQ(Block->InstanceDecorators[0], Block->InstanceDecorators[2]);
    EXPECT_NE(Block->InstanceDecorators[0], Block->InstanceDecorators[1]);
    EXPECT_EQ(Block->InstanceDecorators[0]->GetOuter(), Block);
    EXPECT_EQ(Block->GetDecoratorByClass(UTestBigTextDecorator::StaticClass()), Block->InstanceDecorators[1]);
}

TEST_F(UMGInteraction, BlocksCanShareDecoratorsThroughTheirStyleDataHook)
{
    UTestProbeWidget* Host = Make<UTestProbeWidget>();
    UTestSharedDecoratorBlock* First = Host->WidgetTree->ConstructWidget<UTestSharedDecoratorBlock>(UTestSharedDecoratorBlock::StaticClass());
    UTestSharedDecoratorBlock* Second = Host->WidgetTree->ConstructWidget<UTestSharedDecoratorBlock>(UTestSharedDecoratorBlock::StaticClass());
    First->DecoratorClasses = {UTestImageDecorator::StaticClass()};
    Second->DecoratorClasses = {UTestImageDecorator::StaticClass()};
    // The first block to be built makes the decorator, and the second has to find that one instead
    // of making its own.
    First->TakeWidget();
    Second->TakeWidget();
    ASSERT_EQ(First->InstanceDecorators.Num(), 1);
    EXPECT_EQ(First->InstanceDecorators[0], Second->InstanceDecorators[0]);
}

TEST_F(UMGInteraction, RichTextUsesTheStyleTableAndItsDecorators)
{
    UDataTable* Styles = NewObject<UDataTable>(GetTransientPackage());
    // The row struct is set before any row is added, as it tells the table what type its rows
    // have.
    Styles->SetRowStruct(FRichTextStyleRow::StaticStruct());
    FRichTextStyleRow Default;
    Default.TextStyle.Font.Size = 15;
    FRichTextStyleRow Big;
    Big.TextStyle.Font.Size = 30;
    // The row named "Default" styles text outside any tag, while other rows are picked by a tag of
    // the same name, as <Big> does below.
    ASSERT_TRUE(Styles->AddRow("Default", Default));
    ASSERT_TRUE(Styles->AddRow("Big", Big));

    UTestProbeWidget* Host = Place<UTestProbeWidget>("Host", 0, 0);
    Host->SetDesiredSizeInViewport(FVector2D(600, 400));
    URichTextBlock* Block = Host->WidgetTree->ConstructWidget<URichTextBlock>(URichTextBlock::StaticClass());
    Block->SetTextStyleSet(Styles);
    Block->DecoratorClasses = {UTestImageDecorator::StaticClass(), UTestBigTextDecorator::StaticClass()};
    Block->SetText(FText::FromString("ab<img src=\"red\"/><Big>c</><b>d</>"));
    UCanvasPanelSlot* BlockSlot = Host->Canvas->AddChildToCanvas(Block);
    // The slot takes the size the block asks for, so the text is not laid out in a fixed box.
    BlockSlot->SetAutoSize(true);
    BlockSlot->SetPosition(FVector2D(100, 100));
    Driver.AdvanceFrames(1);
    EXPECT_EQ(Block->GetDefaultTextStyle().Font.Size, 15);
    // "ab" 20, the image 20, "c" in 40 pixels 20, "D" doubled 20: 80 wide, 40 high.
    EXPECT_EQ(Block->GetDesiredSize(), FVector2D(80, 40));
    // The image counts as one character in the text, a zero-width space. The literal is split
    // because "c" and "D" are hex digits and would otherwise be read as part of the escape before
    // them.
    EXPECT_EQ(Block->GetRichTextWidget()->GetTextLayout().GetAsText(), FString("ab\xE2\x80\x8B" "cD"));
}

TEST_F(UMGInteraction, TheLoadingScreenCoversTheViewportWhileItPlays)
{
    FMoviePlayer::Get().Reset();
    // A very high Z order, to show that the loading screen lies above even the topmost game
    // widget.
    Place<UTestProbeWidget>("Game", 0, 0, 1000);
    TSharedRef<SBox> Screen = MakeShared<SBox>();
    FLoadingScreenAttributes Attributes;
    Attributes.WidgetLoadingScreen = Screen;
    FMoviePlayer::Get().SetupLoadingScreen(Attributes);
    ASSERT_TRUE(FMoviePlayer::Get().PlayMovie());
    Driver.AdvanceFrames(1);
    // This point is inside the probe's image, which would be hovered if the screen did not cover
    // it.
    Driver.MovePointer(FVector2D(10, 10));
    EXPECT_TRUE(Screen->IsHovered());
    EXPECT_FALSE(Cast<UTestProbeWidget>(Viewport()->GetViewportWidgets()[0])->Picture->IsHovered());
    FMoviePlayer::Get().Reset();
    // The pointer does not move again, so this frame alone has to bring the hover back to the
    // widget beneath.
    Driver.AdvanceFrames(1);
    // Having been painted earlier is allowed; being painted in the current frame is not.
    EXPECT_FALSE(Screen->HasBeenPainted() && Screen->GetLastPaintFrame() == FSlateApplication::Get().GetFrameNumber());
    EXPECT_TRUE(Cast<UTestProbeWidget>(Viewport()->GetViewportWidgets()[0])->Picture->IsHovered());
}
} // namespace

TEST_F(UMGInteraction, TheCursorIsTheHoveredWidgetsOrTheDefault)
{
    UTestProbeWidget* Host = Place<UTestProbeWidget>("Host", 0, 0);
    Host->SetDesiredSizeInViewport(FVector2D(600, 400));
    UEditableTextBox* Box = Host->WidgetTree->ConstructWidget<UEditableTextBox>(UEditableTextBox::StaticClass());
    PutOnCanvas(Host, Box, FVector2D(100, 100), FVector2D(200, 30));
    Driver.AdvanceFrames(1);
    Driver.MovePointer(FVector2D(150, 115));
    EXPECT_EQ(FInterfaceFrame::GetCursorShape(), EMouseCursor::TextEditBeam);
    // Still over the host but off the text box, so the cursor must return to the default and not
    // keep the last shape.
    Driver.MovePointer(FVector2D(500, 300));
    EXPECT_EQ(FInterfaceFrame::GetCursorShape(), EMouseCursor::Default);
}

TEST_F(UMGInteraction, ADraggingUsersCursorTypeShowsUntilTheDropEnds)
{
    Place<UTestDragSource>("Source", 0, 0);
    Driver.AdvanceFrames(1);
    EXPECT_FALSE(FSlateApplication::Get().GetUser(1)) << "one local user";
    const TSharedPtr<FSlateUser> User = FSlateApplication::Get().GetUser(0);
    ASSERT_TRUE(User);
    // Set before any drag begins. The user keeps the type, but it shapes the cursor only once a
    // drag is under way.
    User->SetCursorType(EMouseCursor::GrabHandClosed);
    EXPECT_EQ(FInterfaceFrame::GetCursorShape(), EMouseCursor::Default) << "only while dragging";
    Driver.MovePointer(FVector2D(10, 10));
    Driver.PressButton();
    Driver.MovePointer(FVector2D(40, 40));
    ASSERT_TRUE(UWidgetBlueprintLibrary::IsDragDropping());
    EXPECT_EQ(FInterfaceFrame::GetCursorShape(), EMouseCursor::GrabHandClosed);
    // Released at (40, 40), still over the source. However the drag ends there, the user's cursor
    // type must be cleared so that it does not carry over to the next drag.
    Driver.ReleaseButton();
    EXPECT_FALSE(User->GetCursorType().has_value()) << "the drop's end clears it";
    EXPECT_EQ(FInterfaceFrame::GetCursorShape(), EMouseCursor::Default);
}
