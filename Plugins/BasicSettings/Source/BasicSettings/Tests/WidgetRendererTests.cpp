/*
 * Checks a renderer that paints another widget at a second place. When that widget is a source,
 * the source shows nothing itself while the renderer is visible, but keeps its space. The fixture
 * lays out source, block and renderer on a canvas; the tests then read painted pixels or move the
 * pointer. SetOtherWidget decides both what is painted and where a drag from the copy goes.
 * Changes to the layout need a frame before the pointer can hit the new arrangement.
 */
#include "Blueprint/WidgetBlueprintLibrary.h"
#include "Blueprint/WidgetTree.h"
#include "Components/CanvasPanel.h"
#include "ControllerWorldFixture.h"
#include "OtherWidgetRenderer.h"
#include "SOtherWidgetRenderer.h"
#include "SWidgetRendererSource.h"
#include "Slate/SlateApplication.h"
#include "WidgetRendererSource.h"
#include "FinderRendererTestTypes.h"

namespace
{
// A source holding a red draggable block at (20, 20) and a renderer showing it at (200, 20), on
// a screen of DPI scale 1.
class WidgetRenderer : public FControllerWorldTest
{
protected:
    UWidgetTestCanvasScreen* Screen = nullptr;
    UWidgetRendererSource* Source = nullptr;
    UWidgetTestDraggable* Block = nullptr;
    UOtherWidgetRenderer* Renderer = nullptr;

    // The block is 40 by 40, so a centre lies 20 units in from the corner: 20 + 20 = 40 for the
    // source and 200 + 20 = 220 for the renderer.
    const FVector2D SourceCentre = FVector2D(40.f, 40.f);
    const FVector2D RendererCentre = FVector2D(220.f, 40.f);

    void SetUp() override
    {
        FControllerWorldTest::SetUp();
        // A fixed window size keeps the DPI scale at 1, so slot positions can be used directly as
        // pixel and pointer coordinates.
        FDisplayDevice::Get().SetWindow(FIntPoint(1920, 1080), EWindowMode::Windowed);

        Screen = CreateWidget<UWidgetTestCanvasScreen>(World);
        Source =
            Screen->WidgetTree->ConstructWidget<UWidgetRendererSource>(UWidgetRendererSource::StaticClass(), "Source");
        Block = CreateWidget<UWidgetTestDraggable>(Screen);
        // The block goes into the source and not onto the canvas, so its place on screen comes
        // from the source's slot.
        Source->AddChild(Block);
        Place(Source, FVector2D(20.f, 20.f));
        Renderer =
            Screen->WidgetTree->ConstructWidget<UOtherWidgetRenderer>(UOtherWidgetRenderer::StaticClass(), "Renderer");
        Renderer->SetOtherWidget(Source, nullptr);
        Place(Renderer, FVector2D(200.f, 20.f));
        Screen->AddToViewport();
        Driver.AdvanceFrames(2);
    }
    void Place(UWidget* Widget, FVector2D Position)
    {
        UCanvasPanelSlot* Slot = Screen->Canvas->AddChildToCanvas(Widget);
        // The slot follows the desired size, so a renderer that wants nothing takes up no room,
        // and padding on the source makes its slot grow.
        Slot->SetAutoSize(true);
        Slot->SetPosition(Position);
    }
    static bool IsRed(const FSlateImagePixels& Pixels, FVector2D At)
    {
        const FColor& C = Pixels.At(int32(At.X), int32(At.Y));
        // The limits leave room for small rounding or blending in the painted colour, yet white
        // fails on green and blue.
        return C.R > 200 && C.G < 40 && C.B < 40;
    }
    // Slate detects a drag only from movement with the button held, so the press comes before the
    // moves. The button is still down at the end, so a Drop has to follow before the next Drag.
    void Drag(FVector2D From)
    {
        Driver.MovePointer(From);
        Driver.PressButton();
        Driver.MovePointer(From + FVector2D(20.f, 20.f));
        Driver.MovePointer(From + FVector2D(30.f, 30.f));
    }
    void Drop(FVector2D At)
    {
        Driver.ReleaseButton();
        Driver.AdvanceFrames(1);
    }
};

TEST_F(WidgetRenderer, TheRendererPaintsTheSourcesChildAndTheSourceKeepsOnlyItsPlace)
{
    FSlateImagePixels Pixels = FInterfaceFrame::PaintScreen();
    EXPECT_TRUE(IsRed(Pixels, RendererCentre));
    EXPECT_FALSE(IsRed(Pixels, SourceCentre));
    // The empty source still reports its child's size, so the widgets around it do not move when
    // the renderer takes over the painting.
    EXPECT_EQ(Source->GetDesiredSize(), FVector2D(40.f, 40.f)) << "the source keeps its space";
    EXPECT_EQ(Renderer->GetDesiredSize(), FVector2D(40.f, 40.f));

    // A collapsed renderer paints nothing, so the source goes back to showing its own child.
    Renderer->SetVisibility(ESlateVisibility::Collapsed);
    Pixels = FInterfaceFrame::PaintScreen();
    EXPECT_TRUE(IsRed(Pixels, SourceCentre));
    EXPECT_FALSE(IsRed(Pixels, RendererCentre));

    // Pointed at another widget, the renderer leaves the old source's renderer set: that source
    // stays empty while the renderer shows.
    UWidgetTestDraggable* Other = CreateWidget<UWidgetTestDraggable>(Screen);
    Place(Other, FVector2D(120.f, 20.f));
    Renderer->SetVisibility(ESlateVisibility::Visible);
    Renderer->SetOtherWidget(Other, nullptr);
    EXPECT_EQ(Source->Renderer.Get(), Renderer);
    Pixels = FInterfaceFrame::PaintScreen();
    EXPECT_TRUE(IsRed(Pixels, RendererCentre));
    // Other is no source, so it goes on painting at its own place, centre (140, 40), while the
    // renderer shows a second copy.
    EXPECT_TRUE(IsRed(Pixels, FVector2D(140.f, 40.f)));
    EXPECT_FALSE(IsRed(Pixels, SourceCentre));

    // No other widget: nothing painted, nothing wanted.
    Renderer->SetOtherWidget(nullptr, nullptr);
    Driver.AdvanceFrames(1);
    Pixels = FInterfaceFrame::PaintScreen();
    EXPECT_FALSE(IsRed(Pixels, RendererCentre));
    EXPECT_EQ(Renderer->GetDesiredSize(), FVector2D(0.f, 0.f));
}

TEST_F(WidgetRenderer, APressOnTheCopyDragsTheTargetWithoutReachingTheCopiedWidget)
{
    Renderer->SetOtherWidget(Source, Block);
    Driver.AdvanceFrames(1);
    Drag(RendererCentre);
    EXPECT_EQ(Block->Presses, 0) << "the copy is not hit; the renderer is";
    EXPECT_EQ(Block->Drags, 1);
    ASSERT_TRUE(UWidgetBlueprintLibrary::IsDragDropping());
    // The payload shows that the block made the operation itself, although the pointer was never
    // over it.
    EXPECT_EQ(UWidgetBlueprintLibrary::GetDragDroppingContent()->Payload, Block);
    Drop(RendererCentre);
    EXPECT_FALSE(UWidgetBlueprintLibrary::IsDragDropping());

    // The empty place of the source takes no press.
    Drag(SourceCentre);
    // Both counts are unchanged from the first drag: the source's place is visible as a gap only
    // and passes nothing on to the block.
    EXPECT_EQ(Block->Presses, 0);
    EXPECT_EQ(Block->Drags, 1);
    Drop(SourceCentre);

    // A right press is left alone.
    Driver.MovePointer(RendererCentre);
    Driver.PressButton(EKeys::RightMouseButton);
    Driver.MovePointer(RendererCentre + FVector2D(30.f, 30.f));
    Driver.ReleaseButton(EKeys::RightMouseButton);
    EXPECT_EQ(Block->Drags, 1);
    EXPECT_FALSE(UWidgetBlueprintLibrary::IsDragDropping());

    // With the renderer collapsed the block is itself again.
    Renderer->SetVisibility(ESlateVisibility::Collapsed);
    Driver.AdvanceFrames(1);
    Drag(SourceCentre);
    // The pointer now hits the block directly, so its own press handler runs for the first time:
    // presses go from 0 to 1 and drags from 1 to 2.
    EXPECT_EQ(Block->Presses, 1);
    EXPECT_EQ(Block->Drags, 2);
    Drop(SourceCentre);
}

TEST_F(WidgetRenderer, TheDragGoesToTheTargetOrElseToTheOtherWidget)
{
    UWidgetTestDraggable* Target = CreateWidget<UWidgetTestDraggable>(Screen);
    Place(Target, FVector2D(120.f, 60.f));
    UWidgetTestDraggable* Plain = CreateWidget<UWidgetTestDraggable>(Screen);
    Place(Plain, FVector2D(300.f, 60.f));
    struct FCase
    {
        const char* What;
        UWidget* Other;
        UWidget* DragTarget;
        UWidgetTestDraggable* Expected;
    };
    const FCase Cases[] = {
        {"another widget", Source, Target, Target},
        {"the renderer itself", Plain, Renderer, Plain},
        {"none", Plain, nullptr, Plain},
        // A source itself starts no drag: its content names the target.
        {"none, from a source", Source, nullptr, nullptr},
    };
    for (const FCase& Case : Cases)
    {
        // The sum covers all three widgets, so a drag that also started on a wrong one would show
        // as a rise of 2. With nothing expected, the sum must not move.
        const int32 Before = Target->Drags + Plain->Drags + Block->Drags;
        Renderer->SetOtherWidget(Case.Other, Case.DragTarget);
        Driver.AdvanceFrames(1);
        Drag(RendererCentre);
        EXPECT_EQ(Target->Drags + Plain->Drags + Block->Drags, Before + (Case.Expected ? 1 : 0)) << Case.What;
        // Without an expected widget no drag is running, so there is no content whose payload
        // could be read.
        if (Case.Expected)
        {
            EXPECT_EQ(UWidgetBlueprintLibrary::GetDragDroppingContent()->Payload, Case.Expected) << Case.What;
        }
        // Ends the drag before the next case, which would otherwise begin with the button down and
        // old content in hand.
        Drop(RendererCentre);
    }
    EXPECT_EQ(Target->Presses + Plain->Presses + Block->Presses, 0);
}

TEST_F(WidgetRenderer, ASourceDetectsDragsThroughItsRenderer)
{
    // Built by hand and passed straight to the source: only the reply matters here, so the pointer
    // need not be over anything.
    const FPointerEvent Press(FVector2D(0.f, 0.f), FVector2D(0.f, 0.f), TSet<FKey>(), EKeys::LeftMouseButton, 0.f);
    FEventReply Reply = Source->DetectDragIfPressedSource(Press, EKeys::LeftMouseButton);
    EXPECT_TRUE(Reply.NativeReply.IsEventHandled());
    // The detector has to be the renderer's Slate widget, since that is the one under the pointer
    // while the source is empty.
    EXPECT_EQ(Reply.NativeReply.GetDragDetector(), Renderer->GetCachedWidget());

    UWidgetRendererSource* Alone = NewObject<UWidgetRendererSource>(Screen);
    Reply = Alone->DetectDragIfPressedSource(Press, EKeys::LeftMouseButton);
    // With no renderer set, the detector is the source's own cached widget.
    EXPECT_EQ(Reply.NativeReply.GetDragDetector(), Alone->GetCachedWidget());
    // The key asked for has to be the one that was pressed; a left press asked about as right
    // stays unhandled.
    EXPECT_FALSE(Alone->DetectDragIfPressedSource(Press, EKeys::RightMouseButton).NativeReply.IsEventHandled());
}

TEST_F(WidgetRenderer, SlotSettersWriteTheSourceAndTheSlotWritesItOnSync)
{
    USourceWidgetSlot* Slot = Cast<USourceWidgetSlot>(Block->Slot);
    ASSERT_NE(Slot, nullptr);
    Slot->SetPadding(FMargin(6.f));
    Slot->SetHorizontalAlignment(HAlign_Left);
    EXPECT_EQ(Source->Padding, FMargin(6.f));
    EXPECT_EQ(Source->HorizontalAlignment, HAlign_Left);
    // The setters pass the value on to the source and leave the slot's own fields at their
    // defaults. The two now disagree until the next synchronisation.
    EXPECT_EQ(Slot->Padding, FMargin(0.f));
    EXPECT_EQ(Slot->HorizontalAlignment, HAlign_Fill);
    Driver.AdvanceFrames(1);
    // The block's 40 plus a padding of 6 on both sides gives 52.
    EXPECT_EQ(Source->GetDesiredSize(), FVector2D(52.f, 52.f));

    // Copies the slot's fields over the source's, so values set only through the slot setters are
    // lost here: the padding of 6 goes back to 0.
    Source->SynchronizeProperties();
    EXPECT_EQ(Source->Padding, FMargin(0.f)) << "the slot's own value wins a synchronisation";
    EXPECT_EQ(Source->HorizontalAlignment, HAlign_Fill);

    // A new child takes the source's values into its slot.
    Source->SetPadding(FMargin(3.f));
    UWidgetTestDraggable* Next = CreateWidget<UWidgetTestDraggable>(Screen);
    Source->SetContent(Next);
    EXPECT_EQ(Cast<USourceWidgetSlot>(Next->Slot)->Padding, FMargin(3.f));
    EXPECT_EQ(Source->GetSlateSource()->GetChildren()->GetChildAt(0), Next->TakeWidget());
    Source->ClearChildren();
    // An empty source holds the null widget in its place, so index 0 stays valid without a child.
    EXPECT_TRUE(SNullWidget::IsNull(*Source->GetSlateSource()->GetChildren()->GetChildAt(0)));
}

TEST_F(WidgetRenderer, TheColourIsFixedOrBound)
{
    // The cast is unchecked. It relies on the fixture having put the renderer on screen, which
    // built its Slate widget.
    const TSharedPtr<SOtherWidgetRenderer> Slate =
        std::static_pointer_cast<SOtherWidgetRenderer>(Renderer->GetCachedWidget());
    ASSERT_TRUE(Slate);
    Renderer->SetDefaultColor(FLinearColor(0.f, 1.f, 0.f, 1.f));
    EXPECT_EQ(Slate->GetColor(), FLinearColor(0.f, 1.f, 0.f, 1.f));
    UWidgetTestColorSource* Colors = NewObject<UWidgetTestColorSource>();
    // The function is bound by name, so it has to be known to reflection.
    Renderer->DefaultColorDelegate.BindUFunction(Colors, "GetColor");
    // Binding the delegate alone does not reach the Slate widget; synchronising passes the binding
    // on, and the colour turns from green to the delegate's blue.
    Renderer->SynchronizeProperties();
    EXPECT_EQ(Slate->GetColor(), FLinearColor(0.f, 0.f, 1.f, 1.f));
    Renderer->SetDefaultColor(FLinearColor(1.f, 1.f, 0.f, 1.f));
    EXPECT_EQ(Slate->GetColor(), FLinearColor(1.f, 1.f, 0.f, 1.f)) << "a fixed colour drops the binding";
    // The copy is painted in its own colours.
    EXPECT_TRUE(IsRed(FInterfaceFrame::PaintScreen(), RendererCentre));
}
} // namespace
