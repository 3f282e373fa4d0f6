/*
 * Checks where Slate widgets end up and what size they ask for. Most checks are rows of one table:
 * a row's function builds a widget tree and hands back one widget as the probe, and a single
 * parameterised test shows the tree for one frame, then compares the probe's rectangle and, where
 * the row gives one, its desired size. Each tree sits in a canvas slot of known size, so the
 * expected numbers can be worked out by hand. DPI scale, render transforms and the moment at which
 * desired sizes become known have tests of their own at the end.
 */
#include "SlateTestUtils.h"

#include "Slate/SBox.h"
#include "Slate/SBoxPanel.h"
#include "Slate/SConstraintCanvas.h"
#include "Slate/SGridPanel.h"
#include "Slate/SWidgetSwitcher.h"
#include "Slate/SWrapBox.h"

#include <functional>
#include <optional>

using namespace SlateTest;

namespace
{
// A leaf that asks for exactly X x Y, so a different size in a result comes from the panels around
// it.
TSharedRef<SSpacer> Spacer(float X, float Y)
{
    TSharedRef<SSpacer> S = SNew(SSpacer);
    S->SetSize(FVector2D(X, Y));
    return S;
}

// Gives Content exactly W x H at the window's top-left corner.
TSharedRef<SWidget> Allot(float W, float H, const TSharedRef<SWidget>& Content)
{
    TSharedRef<SConstraintCanvas> Canvas = SNew(SConstraintCanvas);
    // The slot keeps its default anchors, so the last two offset values act as width and height,
    // not as right and bottom margins. Without this canvas the content would get the whole 800 x
    // 600 window.
    Canvas->AddSlot().Offset(FMargin(0.f, 0.f, W, H))[Content];
    return Canvas;
}

// Fill, the default on both axes, gives the child all the space inside the padding. Another
// alignment gives it its desired size on that axis, but no more than that space.
TSharedRef<SBox> Box(const FMargin& Padding, const TSharedRef<SWidget>& Child, EHorizontalAlignment H = HAlign_Fill,
                     EVerticalAlignment V = VAlign_Fill)
{
    TSharedRef<SBox> B = SNew(SBox);
    B->SetPadding(Padding);
    B->SetHAlign(H);
    B->SetVAlign(V);
    B->SetContent(Child);
    return B;
}

// One row of the table. Build is a function and not a finished widget because the table is set up
// during static initialisation, while widgets are to be made inside a test, after SetUp has
// created the application.
struct FLayoutCase
{
    const char* Name;
    // Builds the window content and returns the widget whose layout is checked.
    std::function<TSharedRef<SWidget>(TSharedPtr<SWidget>& OutProbe)> Build;
    // Empty where a row is only about the rectangle; the test then skips the size check.
    std::optional<FVector2D> ProbeDesiredSize;
    FSlateRect ProbeRect;
};

// GoogleTest finds this through argument-dependent lookup, so it must stay in the namespace of
// FLayoutCase. It makes a failure show the row's name and not a dump of bytes.
void PrintTo(const FLayoutCase& Case, std::ostream* Out)
{
    *Out << Case.Name;
}

// FSlateFixture derives from plain ::testing::Test, so the parameter support that TEST_P needs is
// mixed in here.
class LayoutCases : public FSlateFixture, public ::testing::WithParamInterface<FLayoutCase>
{
};

// Rectangles are left, top, right, bottom. At DPI scale 1, with the slot at the window's corner,
// window pixels and units inside the slot are the same numbers.
const FLayoutCase Cases[] = {
    {"PaddingAddsToDesiredSizeAndInsetsAFilledChild",
     [](TSharedPtr<SWidget>& Probe) {
         // The probe is the child, so its desired size is 50 x 60 without the padding. The
         // rectangle ends at 200 - 30 = 170 and 200 - 40 = 160.
         TSharedRef<SSpacer> Child = Spacer(50, 60);
         Probe = Child;
         TSharedRef<SBox> Outer = Box(FMargin(10, 20, 30, 40), Child);
         return Allot(200, 200, Outer);
     },
     FVector2D(50, 60), FSlateRect(10, 20, 170, 160)},
    {"BoxDesiredSizeIncludesPadding",
     [](TSharedPtr<SWidget>& Probe) {
         // Here the probe is the box itself: 10 + 50 + 30 = 90 wide and 20 + 60 + 40 = 120 high.
         // Its rectangle is still the full slot, since the canvas slot has a fixed size.
         TSharedRef<SBox> Outer = Box(FMargin(10, 20, 30, 40), Spacer(50, 60));
         Probe = Outer;
         return Allot(200, 200, Outer);
     },
     FVector2D(90, 120), FSlateRect(0, 0, 200, 200)},
    {"NegativePaddingLetsTheChildReachOutside",
     [](TSharedPtr<SWidget>& Probe) {
         // Padding is subtracted from the space, so -10 on each side turns 0..100 into -10..110.
         TSharedRef<SSpacer> Child = Spacer(50, 50);
         Probe = Child;
         return Allot(100, 100, Box(FMargin(-10), Child));
     },
     std::nullopt, FSlateRect(-10, -10, 110, 110)},
    {"AlignedChildKeepsItsDesiredSize",
     [](TSharedPtr<SWidget>& Probe) {
         // Centred: (200 - 50) / 2 = 75. At the bottom: 100 - 40 = 60.
         TSharedRef<SSpacer> Child = Spacer(50, 40);
         Probe = Child;
         return Allot(200, 100, Box(FMargin(0), Child, HAlign_Center, VAlign_Bottom));
     },
     std::nullopt, FSlateRect(75, 60, 125, 100)},
    {"AlignedChildLargerThanTheSlotIsClampedToIt",
     [](TSharedPtr<SWidget>& Probe) {
         // The width is cut to the slot's 200 before aligning, so the left edge is 0 and not 200 -
         // 300 = -100.
         TSharedRef<SSpacer> Child = Spacer(300, 40);
         Probe = Child;
         return Allot(200, 100, Box(FMargin(0), Child, HAlign_Right, VAlign_Top));
     },
     std::nullopt, FSlateRect(0, 0, 200, 40)},
    {"WidthOverrideReplacesTheDesiredWidth",
     [](TSharedPtr<SWidget>& Probe) {
         // The override stands for the whole box, padding included: 120, not 120 + 10. The height
         // has no override and stays 40 + 5 + 5 = 50.
         TSharedRef<SBox> Outer = Box(FMargin(5), Spacer(50, 40));
         Outer->SetWidthOverride(120.f);
         Probe = Outer;
         return Allot(300, 300, Outer);
     },
     FVector2D(120, 50), FSlateRect(0, 0, 300, 300)},
    {"NestedBoxesAccumulatePaddingAndAlignment",
     [](TSharedPtr<SWidget>& Probe) {
         // The paddings add up to 15 on each side, leaving 15..85. Right alignment puts the 20
         // wide child at 65..85, while the vertical axis still fills.
         TSharedRef<SSpacer> Child = Spacer(20, 20);
         Probe = Child;
         return Allot(100, 100, Box(FMargin(5), Box(FMargin(10), Child, HAlign_Right)));
     },
     std::nullopt, FSlateRect(65, 15, 85, 85)},
    {"HorizontalBoxGivesFillSlotsWhatAutoSlotsLeave",
     [](TSharedPtr<SWidget>& Probe) {
         // The auto slot takes 30 + 5 + 5 = 40, which leaves 260 to share 1 to 3, so 65 and 195.
         // The third child starts at 40 + 65 = 105.
         TSharedRef<SHorizontalBox> Row = SNew(SHorizontalBox);
         Row->AddSlot().AutoWidth().Padding(5)[Spacer(30, 10)];
         Row->AddSlot().FillWidth(1.f)[Spacer(10, 10)];
         TSharedRef<SSpacer> Third = Spacer(10, 20);
         Row->AddSlot().FillWidth(3.f)[Third];
         Probe = Third;
         return Allot(300, 50, Row);
     },
     std::nullopt, FSlateRect(105, 0, 300, 50)},
    {"HorizontalBoxDesiredSizeSumsAlongAndTakesTheMaxAcross",
     [](TSharedPtr<SWidget>& Probe) {
         // Fill slots count with their child's desired width here: 40 + 10 + 10 = 60. The height
         // is the largest of 10 + 10, 10 and 20.
         TSharedRef<SHorizontalBox> Row = SNew(SHorizontalBox);
         Row->AddSlot().AutoWidth().Padding(5)[Spacer(30, 10)];
         Row->AddSlot().FillWidth(1.f)[Spacer(10, 10)];
         Row->AddSlot().FillWidth(3.f)[Spacer(10, 20)];
         Probe = Row;
         return Allot(300, 50, Row);
     },
     FVector2D(60, 20), FSlateRect(0, 0, 300, 50)},
    {"AutoSlotIsFilledAcrossLessItsPadding",
     [](TSharedPtr<SWidget>& Probe) {
         // Along the row the child keeps its 30 after a padding of 5. Across, it fills the 50 less
         // 5 at each side, so 5..45.
         TSharedRef<SHorizontalBox> Row = SNew(SHorizontalBox);
         TSharedRef<SSpacer> First = Spacer(30, 10);
         Row->AddSlot().AutoWidth().Padding(5)[First];
         Probe = First;
         return Allot(300, 50, Row);
     },
     std::nullopt, FSlateRect(5, 5, 35, 45)},
    {"FillSlotGetsNothingWhenAutoSlotsOverflow",
     [](TSharedPtr<SWidget>& Probe) {
         // 100 - 120 is negative, and the share is held at zero: the filler gets an empty
         // rectangle right after the auto slot, at 120, with the full height.
         TSharedRef<SHorizontalBox> Row = SNew(SHorizontalBox);
         Row->AddSlot().AutoWidth()[Spacer(120, 10)];
         TSharedRef<SSpacer> Filler = Spacer(10, 10);
         Row->AddSlot().FillWidth(1.f)[Filler];
         Probe = Filler;
         return Allot(100, 10, Row);
     },
     std::nullopt, FSlateRect(120, 0, 120, 10)},
    {"VerticalBoxAlignsEachChildAcross",
     [](TSharedPtr<SWidget>& Probe) {
         // Each slot's alignment stands alone: the centred first child only pushes the second down
         // by 10, and the second ends at the right edge, 100 - 40 = 60.
         TSharedRef<SVerticalBox> Column = SNew(SVerticalBox);
         Column->AddSlot().AutoHeight().HAlign(HAlign_Center)[Spacer(40, 10)];
         TSharedRef<SSpacer> Second = Spacer(40, 10);
         Column->AddSlot().AutoHeight().HAlign(HAlign_Right)[Second];
         Probe = Second;
         return Allot(100, 100, Column);
     },
     std::nullopt, FSlateRect(60, 10, 100, 20)},
    {"CollapsedChildTakesNoSpaceInABox",
     [](TSharedPtr<SWidget>& Probe) {
         TSharedRef<SVerticalBox> Column = SNew(SVerticalBox);
         TSharedRef<SSpacer> Gone = Spacer(40, 30);
         // Collapsed removes the 30 of height, so the second child starts at 0. The row below,
         // with Hidden, differs only in that value.
         Gone->SetVisibility(EVisibility::Collapsed);
         Column->AddSlot().AutoHeight()[Gone];
         TSharedRef<SSpacer> Second = Spacer(40, 10);
         Column->AddSlot().AutoHeight()[Second];
         Probe = Second;
         return Allot(100, 100, Column);
     },
     std::nullopt, FSlateRect(0, 0, 100, 10)},
    {"HiddenChildKeepsItsSpaceInABox",
     [](TSharedPtr<SWidget>& Probe) {
         TSharedRef<SVerticalBox> Column = SNew(SVerticalBox);
         TSharedRef<SSpacer> Hidden = Spacer(40, 30);
         // Hidden still counts in layout, so the second child starts at 30.
         Hidden->SetVisibility(EVisibility::Hidden);
         Column->AddSlot().AutoHeight()[Hidden];
         TSharedRef<SSpacer> Second = Spacer(40, 10);
         Column->AddSlot().AutoHeight()[Second];
         Probe = Second;
         return Allot(100, 100, Column);
     },
     std::nullopt, FSlateRect(0, 30, 100, 40)},
    {"OverlayCentresAPaddedChild",
     [](TSharedPtr<SWidget>& Probe) {
         TSharedRef<SOverlay> Stack = SNew(SOverlay);
         Stack->AddSlot()[Spacer(10, 10)];
         TSharedRef<SSpacer> Top = Spacer(20, 20);
         // Padding comes off before centring: 20 on the left leaves 20..100, whose middle is 60,
         // so the child spans 50..70. Vertically the middle stays 50.
         Stack->AddSlot().HAlign(HAlign_Center).VAlign(VAlign_Center).Padding(FMargin(20, 0, 0, 0))[Top];
         Probe = Top;
         return Allot(100, 100, Stack);
     },
     std::nullopt, FSlateRect(50, 40, 70, 60)},
    {"CanvasPointAnchorPlacesByOffsetAndAlignment",
     [](TSharedPtr<SWidget>& Probe) {
         TSharedRef<SConstraintCanvas> Canvas = SNew(SConstraintCanvas);
         TSharedRef<SSpacer> Child = Spacer(5, 5);
         // The anchor is the point (200, 150) and the offset moves it to (210, 170). The size 50 x
         // 40 comes from the offset, not from the spacer's 5 x 5, and alignment 0.5 moves the
         // corner back by half of it, to (185, 150).
         Canvas->AddSlot().Anchors(FAnchors(0.5f, 0.5f)).Offset(FMargin(10, 20, 50, 40)).Alignment(FVector2D(0.5f, 0.5f))[Child];
         Probe = Child;
         return Allot(400, 300, Canvas);
     },
     std::nullopt, FSlateRect(185, 150, 235, 190)},
    {"CanvasStretchedAnchorsUseOffsetsAsMargins",
     [](TSharedPtr<SWidget>& Probe) {
         TSharedRef<SConstraintCanvas> Canvas = SNew(SConstraintCanvas);
         TSharedRef<SSpacer> Child = Spacer(5, 5);
         // With anchors apart on both axes the last two offsets are margins: 400 - 30 = 370 and
         // 300 - 40 = 260.
         Canvas->AddSlot().Anchors(FAnchors(0.f, 0.f, 1.f, 1.f)).Offset(FMargin(10, 20, 30, 40))[Child];
         Probe = Child;
         return Allot(400, 300, Canvas);
     },
     std::nullopt, FSlateRect(10, 20, 370, 260)},
    {"CanvasAutoSizeTakesTheDesiredSizeAtTheBottomRightAnchor",
     [](TSharedPtr<SWidget>& Probe) {
         TSharedRef<SConstraintCanvas> Canvas = SNew(SConstraintCanvas);
         TSharedRef<SSpacer> Child = Spacer(50, 20);
         // AutoSize takes 50 x 20 from the child, so the two zeros in the offset are not used as a
         // size. The anchored point is (390, 290), and alignment 1 makes that the bottom-right
         // corner.
         Canvas->AddSlot().Anchors(FAnchors(1.f, 1.f)).Offset(FMargin(-10, -10, 0, 0)).Alignment(FVector2D(1.f, 1.f)).AutoSize(true)[Child];
         Probe = Child;
         return Allot(400, 300, Canvas);
     },
     std::nullopt, FSlateRect(340, 270, 390, 290)},
    {"CanvasStretchedOnOneAxisOnly",
     [](TSharedPtr<SWidget>& Probe) {
         TSharedRef<SConstraintCanvas> Canvas = SNew(SConstraintCanvas);
         TSharedRef<SSpacer> Child = Spacer(5, 5);
         // The meaning of an offset is chosen per axis. Horizontally both 5s are margins, giving
         // 5..395; vertically 30 is a height centred on 150, giving 135..165.
         Canvas->AddSlot().Anchors(FAnchors(0.f, 0.5f, 1.f, 0.5f)).Offset(FMargin(5, 0, 5, 30)).Alignment(FVector2D(0.f, 0.5f))[Child];
         Probe = Child;
         return Allot(400, 300, Canvas);
     },
     std::nullopt, FSlateRect(5, 135, 395, 165)},
    {"GridColumnsAndRowsTakeTheirWidestChild",
     [](TSharedPtr<SWidget>& Probe) {
         // Column 0 is as wide as its widest child, max(30, 10) = 30, and row 0 as high as its
         // tallest, max(10, 20) = 20. Space left in the 200 x 200 slot goes to no one.
         TSharedRef<SGridPanel> Grid = SNew(SGridPanel);
         Grid->AddSlot(0, 0)[Spacer(30, 10)];
         TSharedRef<SSpacer> Right = Spacer(20, 20);
         Grid->AddSlot(1, 0)[Right];
         Grid->AddSlot(0, 1)[Spacer(10, 5)];
         Probe = Right;
         return Allot(200, 200, Grid);
     },
     FVector2D(20, 20), FSlateRect(30, 0, 50, 20)},
    {"GridFillColumnTakesTheRest",
     [](TSharedPtr<SWidget>& Probe) {
         TSharedRef<SGridPanel> Grid = SNew(SGridPanel);
         // Only column 1 has a fill, so it gets 200 - 30 = 170, while the row keeps its content
         // height of 20.
         Grid->SetColumnFill(1, 1.f);
         Grid->AddSlot(0, 0)[Spacer(30, 10)];
         TSharedRef<SSpacer> Right = Spacer(20, 20);
         Grid->AddSlot(1, 0)[Right];
         Probe = Right;
         return Allot(200, 200, Grid);
     },
     std::nullopt, FSlateRect(30, 0, 200, 20)},
    {"WrapBoxWrapsAtItsWrapSize",
     [](TSharedPtr<SWidget>& Probe) {
         TSharedRef<SWrapBox> Wrap = SNew(SWrapBox);
         // With this off, wrapping goes by the 100 set below and not by the 300 allotted. Two
         // children take 40 + 5 + 40 = 85, a third would need 130, so it starts a new row at 10 +
         // 5 = 15.
         Wrap->SetUseAllottedSize(false);
         Wrap->SetWrapSize(100.f);
         Wrap->SetInnerSlotPadding(FVector2D(5, 5));
         Wrap->AddSlot()[Spacer(40, 10)];
         Wrap->AddSlot()[Spacer(40, 10)];
         TSharedRef<SSpacer> Third = Spacer(40, 10);
         Wrap->AddSlot()[Third];
         Probe = Third;
         return Allot(300, 300, Wrap);
     },
     FVector2D(40, 10), FSlateRect(0, 15, 40, 25)},
    {"ScaleToFitShrinksUniformlyAndCentres",
     [](TSharedPtr<SWidget>& Probe) {
         // The scale is the smaller of 50 / 100 and 50 / 50, so 0.5. The child becomes 50 x 25,
         // with 12.5 free above and below.
         TSharedRef<SScaleBox> Scale = SNew(SScaleBox);
         TSharedRef<SSpacer> Child = Spacer(100, 50);
         Scale->SetContent(Child);
         Probe = Child;
         return Allot(50, 50, Scale);
     },
     std::nullopt, FSlateRect(0, 12.5f, 50, 37.5f)},
    {"DownOnlyNeverEnlarges",
     [](TSharedPtr<SWidget>& Probe) {
         TSharedRef<SScaleBox> Scale = SNew(SScaleBox);
         // Fitting would enlarge by min(5, 10) = 5, but DownOnly holds the scale at 1, so the 20 x
         // 10 child is just centred.
         Scale->SetStretchDirection(EStretchDirection::DownOnly);
         TSharedRef<SSpacer> Child = Spacer(20, 10);
         Scale->SetContent(Child);
         Probe = Child;
         return Allot(100, 100, Scale);
     },
     std::nullopt, FSlateRect(40, 45, 60, 55)},
    {"SwitcherShowsOnlyItsActiveChild",
     [](TSharedPtr<SWidget>& Probe) {
         TSharedRef<SWidgetSwitcher> Switcher = SNew(SWidgetSwitcher);
         Switcher->AddSlot()[Spacer(10, 10)];
         Switcher->AddSlot()[Spacer(30, 40)];
         // The desired size then comes from the second child, 30 x 40, and not from the first or
         // from the larger of the two.
         Switcher->SetActiveWidgetIndex(1);
         Probe = Switcher;
         return Allot(100, 100, Switcher);
     },
     FVector2D(30, 40), FSlateRect(0, 0, 100, 100)},
};

TEST_P(LayoutCases, DesiredSizeAndArrangedRectangle)
{
    const FLayoutCase& Case = GetParam();
    TSharedPtr<SWidget> Probe;
    // Build sets Probe while the argument is evaluated, so it is known before the frame runs.
    Show(Case.Build(Probe));
    ASSERT_TRUE(Probe.IsValid());
    // RectOf reads the geometry kept from the paint pass, so without a paint the comparisons below
    // would mean nothing.
    ASSERT_TRUE(Probe->HasBeenPainted());
    if (Case.ProbeDesiredSize)
    {
        EXPECT_EQ(Probe->GetDesiredSize(), *Case.ProbeDesiredSize);
    }
    EXPECT_EQ(RectOf(*Probe), Case.ProbeRect);
}

// The row's name becomes part of the test name, so it must be unique in the table and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Slate, LayoutCases, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<FLayoutCase>& Info) { return std::string(Info.param.Name); });

class SlateLayout : public FSlateFixture
{
};

TEST_F(SlateLayout, TheDPIScaleScalesLayoutUnitsIntoPixels)
{
    // 1600 x 1200 pixels at scale 2 are 800 x 600 layout units. The corner anchor less 60 gives
    // (740, 540), which is (1480, 1080) in pixels, and the size of 50 becomes 100.
    Window()->SetSizeInPixels(FIntPoint(1600, 1200));
    Window()->SetDPIScale(2.f);
    TSharedRef<SConstraintCanvas> Canvas = SNew(SConstraintCanvas);
    TSharedRef<SSpacer> Child = Spacer(5, 5);
    Canvas->AddSlot().Anchors(FAnchors(1.f, 1.f)).Offset(FMargin(-60, -60, 50, 50))[Child];
    Show(Canvas);
    const FGeometry& G = Child->GetCachedGeometry();
    EXPECT_EQ(G.GetAbsolutePosition(), FVector2D(1480, 1080));
    EXPECT_EQ(G.GetAbsoluteSize(), FVector2D(100, 100));
    EXPECT_EQ(G.GetAccumulatedLayoutScale(), 2.f);
}

TEST_F(SlateLayout, RenderTransformMovesPaintingButNotLayout)
{
    TSharedRef<SSpacer> Child = Spacer(40, 20);
    Child->SetRenderTransform(FSlateRenderTransform::MakeScale(FVector2D(-1.f, 2.f)));
    Child->SetRenderTransformPivot(FVector2D(0.5f, 0.5f));
    TSharedRef<SConstraintCanvas> Canvas = SNew(SConstraintCanvas);
    Canvas->AddSlot().Offset(FMargin(100, 100, 40, 20))[Child];
    Show(Canvas);
    const FGeometry& G = Child->GetCachedGeometry();
    // The layout position stays; the render transform mirrors about the centre and doubles the height.
    EXPECT_EQ(G.GetAbsolutePosition(), FVector2D(100, 100));
    // The pivot is the centre, (120, 110). The local origin lies (-20, -10) from it, which scales
    // to (20, -20) and so lands on (140, 90).
    EXPECT_EQ(G.LocalToAbsolute(FVector2D(0, 0)), FVector2D(140, 90));
    // The size keeps the sign of the mirrored axis; only the bounding rectangle below is put in
    // order.
    EXPECT_EQ(G.GetAbsoluteSize(), FVector2D(-40, 40));
    EXPECT_EQ(G.GetRenderBoundingRect(), FSlateRect(100, 90, 140, 130));
}

TEST_F(SlateLayout, DesiredSizeIsKnownOnlyAfterThePaintPass)
{
    TSharedRef<SSpacer> Child = Spacer(40, 20);
    TSharedRef<SBox> Outer = Box(FMargin(3), Child);
    // Set directly and not through Show, which would run a frame and hide the state before it.
    Window()->SetContent(Outer);
    EXPECT_EQ(Outer->GetDesiredSize(), FVector2D(0, 0));
    EXPECT_FALSE(Outer->HasBeenPainted());
    App().Tick(0.f);
    // The padding of 3 counts on both sides: 40 + 6 and 20 + 6.
    EXPECT_EQ(Outer->GetDesiredSize(), FVector2D(46, 26));
    EXPECT_TRUE(Outer->HasBeenPainted());
}
} // namespace
