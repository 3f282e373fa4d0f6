/*
 * Checks where panels place their children, and which of two overlapping canvas children the
 * pointer finds. Each panel case is a function that builds a small panel, picks one child as the
 * probe and states the rectangle it must get. A shared test hosts that panel on a canvas, paints
 * it, rebuilds it and compares the rectangle both times. The canvas test at the end works through
 * hover instead, moving the pointer onto the overlap and then changing the Z order.
 */
#include "UMGTestUtils.h"

#include "Components/BoxPanels.h"
#include "Components/CanvasPanel.h"
#include "Components/ContentWidgets.h"
#include "Components/GridPanel.h"
#include "Components/Image.h"
#include "Components/Overlay.h"
#include "Components/ScrollBox.h"
#include "Components/WrapBox.h"

#include <functional>

using namespace UMGTest;

namespace
{
// Builds a panel in a tree and names the widget whose rectangle is checked.
struct FPanelCase
{
    const char* Name;
    // Returns the panel without adding it to anything, as the test puts it on the canvas itself.
    // It must set OutProbe to a widget inside that panel, which the test asserts.
    std::function<UWidget*(UWidgetTree& Tree, UWidget*& OutProbe)> Build;
    // The expected left, top, right and bottom, not a size. The panel sits at the canvas origin,
    // so these are also offsets within the panel.
    FSlateRect Probe;
};

USpacer* Spacer(UWidgetTree& Tree, float W, float H)
{
    USpacer* Widget = Tree.ConstructWidget<USpacer>();
    Widget->SetSize(FVector2D(W, H));
    return Widget;
}

class PanelCases : public FInterfaceFixture, public ::testing::WithParamInterface<FPanelCase>
{
};

// The panel at its desired size at the top left of the screen; the probe's rectangle holds on
// the first paint and again after the whole layout-layer tree is rebuilt.
TEST_P(PanelCases, PlaceTheirChildrenByTheirSlots)
{
    UTestLayoutWidget* Screen = Make<UTestLayoutWidget>("Screen");
    UCanvasPanel* Canvas = Screen->WidgetTree->ConstructWidget<UCanvasPanel>();
    Screen->WidgetTree->RootWidget = Canvas;
    UWidget* Probe = nullptr;
    UWidget* Panel = GetParam().Build(*Screen->WidgetTree, Probe);
    ASSERT_NE(Probe, nullptr);
    // Auto size gives the panel its desired size, which the expected rectangles depend on.
    Canvas->AddChildToCanvas(Panel)->SetAutoSize(true);

    Screen->AddToViewport();
    Driver.AdvanceFrames(1);
    EXPECT_EQ(RectOf(Probe), GetParam().Probe);

    Screen->RemoveFromParent();
    // Removing the screen alone could leave its Slate widgets to be used again. Releasing them,
    // children included, forces the next AddToViewport to build them from the UWidget properties,
    // so a setting that had reached only the live widgets would be lost and move the probe.
    Screen->ReleaseSlateResources(true);
    Screen->AddToViewport();
    Driver.AdvanceFrames(1);
    EXPECT_EQ(RectOf(Probe), GetParam().Probe) << "after a rebuild";
}

INSTANTIATE_TEST_SUITE_P(
    UMG, PanelCases,
    ::testing::Values(
        FPanelCase{"SizeBoxOverridesAndPadsItsChild",
                   [](UWidgetTree& T, UWidget*& Probe) {
                       // The overrides make the box 100 x 50, and 10 of padding on each side
                       // leaves 10 to 90 by 10 to 40. The child fills that space despite its own
                       // size of 20 x 20.
                       USizeBox* Box = T.ConstructWidget<USizeBox>();
                       Box->SetWidthOverride(100.f);
                       Box->SetHeightOverride(50.f);
                       Cast<USizeBoxSlot>(Box->AddChild(Probe = Spacer(T, 20, 20)))->SetPadding(FMargin(10.f));
                       return Box;
                   },
                   FSlateRect(10, 10, 90, 40)},
        FPanelCase{"SizeBoxMaximumCutsTheChild",
                   [](UWidgetTree& T, UWidget*& Probe) {
                       USizeBox* Box = T.ConstructWidget<USizeBox>();
                       // The child asks for 50 but the box asks for no more than 30, so the child
                       // is laid out 30 wide. Its height of 20 is not limited.
                       Box->SetMaxDesiredWidth(30.f);
                       Box->AddChild(Probe = Spacer(T, 50, 20));
                       return Box;
                   },
                   FSlateRect(0, 0, 30, 20)},
        FPanelCase{"GridCellsTakeTheirWidestAndTallestChild",
                   [](UWidgetTree& T, UWidget*& Probe) {
                       UGridPanel* Grid = T.ConstructWidget<UGridPanel>();
                       // The numbers are row, then column. Column 0 is as wide as its widest
                       // child, max(20, 5) = 20, and row 0 is 10 high, so the probe in row 1,
                       // column 1 starts at (20, 10). The tall child is in row 2 and does not move
                       // it.
                       Grid->AddChildToGrid(Spacer(T, 20, 10), 0, 0);
                       Grid->AddChildToGrid(Probe = Spacer(T, 30, 15), 1, 1);
                       Grid->AddChildToGrid(Spacer(T, 5, 40), 2, 0);
                       return Grid;
                   },
                   FSlateRect(20, 10, 50, 25)},
        FPanelCase{"WrapBoxWrapsAtItsExplicitWidth",
                   [](UWidgetTree& T, UWidget*& Probe) {
                       UWrapBox* Wrap = T.ConstructWidget<UWrapBox>();
                       Wrap->bExplicitWrapWidth = true;
                       Wrap->WrapWidth = 50.f;
                       // Two children take 20 + 4 + 20 = 44 of the 50 units, and a third would
                       // need 68, so it wraps. The new line starts at 10 + 2 = 12.
                       Wrap->SetInnerSlotPadding(FVector2D(4, 2));
                       Wrap->AddChildToWrapBox(Spacer(T, 20, 10));
                       Wrap->AddChildToWrapBox(Spacer(T, 20, 10));
                       Wrap->AddChildToWrapBox(Probe = Spacer(T, 20, 10));
                       return Wrap;
                   },
                   FSlateRect(0, 12, 20, 22)},
        FPanelCase{"BorderPadsItsContent",
                   [](UWidgetTree& T, UWidget*& Probe) {
                       UBorder* Border = T.ConstructWidget<UBorder>();
                       // The two values are horizontal and vertical padding, so the content starts
                       // at (3, 4).
                       Border->SetPadding(FMargin(3.f, 4.f));
                       Border->SetContent(Probe = Spacer(T, 10, 10));
                       return Border;
                   },
                   FSlateRect(3, 4, 13, 14)},
        FPanelCase{"OverlayCentresASmallChildOverABigOne",
                   [](UWidgetTree& T, UWidget*& Probe) {
                       UOverlay* Overlay = T.ConstructWidget<UOverlay>();
                       Overlay->AddChildToOverlay(Spacer(T, 40, 40));
                       UOverlaySlot* Centre = Overlay->AddChildToOverlay(Probe = Spacer(T, 10, 10));
                       // Without centring, the child would fill the 40 x 40 overlay. Centred, it
                       // keeps its size and starts at (40 - 10) / 2 = 15.
                       Centre->SetHorizontalAlignment(HAlign_Center);
                       Centre->SetVerticalAlignment(VAlign_Center);
                       return Overlay;
                   },
                   FSlateRect(15, 15, 25, 25)},
        FPanelCase{"ScrollBoxKeepsAnOffsetSetBeforeItIsBuilt",
                   [](UWidgetTree& T, UWidget*& Probe) {
                       USizeBox* View = T.ConstructWidget<USizeBox>();
                       View->SetWidthOverride(50.f);
                       View->SetHeightOverride(100.f);
                       UScrollBox* Scroll = T.ConstructWidget<UScrollBox>();
                       View->AddChild(Scroll);
                       for (int32 i = 0; i < 10; ++i)
                       {
                           UWidget* Row = Spacer(T, 50, 20);
                           Scroll->AddChild(Row);
                           // Keeps the fourth row as the probe and leaves it alone on the other
                           // passes.
                           Probe = i == 3 ? Row : Probe;
                       }
                       // No Slate widget exists yet, so the offset has to be kept until one is
                       // built, and again over the rebuild. Row 3 starts at 3 * 20 = 60 and moves
                       // up by 30. The content is 200 high in a view of 100, so 30 is within the
                       // scroll range.
                       Scroll->SetScrollOffset(30.f);
                       return View;
                   },
                   FSlateRect(0, 30, 50, 50)},
        FPanelCase{"ScaleBoxScalesByTheUserScale",
                   [](UWidgetTree& T, UWidget*& Probe) {
                       UScaleBox* Scale = T.ConstructWidget<UScaleBox>();
                       Scale->SetStretch(EStretch::UserSpecified);
                       // The spacer still measures 10 x 10 in its own units. The expected
                       // rectangle is the scaled one on screen, 20 x 20.
                       Scale->SetUserSpecifiedScale(2.f);
                       Scale->SetContent(Probe = Spacer(T, 10, 10));
                       return Scale;
                   },
                   FSlateRect(0, 0, 20, 20)},
        FPanelCase{"HorizontalBoxFillSlotTakesWhatAutoSlotsLeave",
                   [](UWidgetTree& T, UWidget*& Probe) {
                       USizeBox* View = T.ConstructWidget<USizeBox>();
                       View->SetWidthOverride(200.f);
                       UHorizontalBox* Row = T.ConstructWidget<UHorizontalBox>();
                       View->AddChild(Row);
                       Row->AddChildToHorizontalBox(Spacer(T, 50, 10));
                       UHorizontalBoxSlot* Fill = Row->AddChildToHorizontalBox(Probe = Spacer(T, 10, 10));
                       // The auto slot takes 50 of the 200, which leaves 150 for this one. Padding
                       // of 5 on both sides gives 55 to 195, whatever width the spacer asks for.
                       Fill->SetSize(FSlateChildSize(ESlateSizeRule::Fill));
                       Fill->SetPadding(FMargin(5.f, 0.f));
                       return View;
                   },
                   FSlateRect(55, 0, 195, 10)}),
    [](const ::testing::TestParamInfo<FPanelCase>& Info) { return std::string(Info.param.Name); });

class UMGCanvas : public FInterfaceFixture
{
};

TEST_F(UMGCanvas, ZOrderDecidesWhichOverlappingChildIsOnTop)
{
    UTestLayoutWidget* Screen = Make<UTestLayoutWidget>("Screen");
    UCanvasPanel* Canvas = Screen->WidgetTree->ConstructWidget<UCanvasPanel>();
    Screen->WidgetTree->RootWidget = Canvas;
    UImage* First = Screen->WidgetTree->ConstructWidget<UImage>();
    UImage* Second = Screen->WidgetTree->ConstructWidget<UImage>();
    for (UImage* Image : {First, Second})
    {
        UCanvasPanelSlot* ImageSlot = Canvas->AddChildToCanvas(Image);
        ImageSlot->SetSize(FVector2D(50, 50));
    }
    // First covers 0 to 50 and Second 25 to 75 on both axes, so the pointer at (40, 40) lies on
    // both.
    Cast<UCanvasPanelSlot>(Second->Slot)->SetPosition(FVector2D(25, 25));
    Screen->AddToViewport();
    Driver.AdvanceFrames(1);
    Driver.MovePointer(FVector2D(40, 40));
    // Equal orders: the later child is on top.
    EXPECT_TRUE(Second->IsHovered());
    EXPECT_FALSE(First->IsHovered());

    Cast<UCanvasPanelSlot>(First->Slot)->SetZOrder(5);
    // The pointer is not moved again, so hover has to follow the new order from this frame alone.
    Driver.AdvanceFrames(1);
    EXPECT_TRUE(First->IsHovered());
    EXPECT_FALSE(Second->IsHovered());
}
} // namespace
