/*
 * Builds small widget trees, shows them through the fixture, and then either asks the hit-test
 * grid what lies under a point or sends pointer events through the application. Hits are judged
 * against a painted frame, so tests that change visibility, opacity or a slot after Show call Tick
 * before they look again. SProbe is the leaf placed in many of these trees; probes given the same
 * log write their events into one array, which exposes the order across widgets. The later tests
 * follow the pointer through hovering, bubbling presses, mouse capture and disabled widgets.
 */
#include "SlateTestUtils.h"

#include "Slate/SBox.h"
#include "Slate/SBoxPanel.h"
#include "Slate/SButton.h"
#include "Slate/SConstraintCanvas.h"

using namespace SlateTest;

namespace
{
// Records the events it gets, for checking routing order.
class SProbe : public SLeafWidget
{
public:
    explicit SProbe(FString InName, TArray<FString>* InLog = nullptr) : Name(std::move(InName)), Log(InLog) {}
    const char* GetTypeName() const override { return "SProbe"; }

    // The base version runs first, since tests also check hover state and handlers set from
    // outside on probes.
    void OnMouseEnter(const FGeometry& G, const FPointerEvent& E) override
    {
        SLeafWidget::OnMouseEnter(G, E);
        Record("enter");
    }
    void OnMouseLeave(const FPointerEvent& E) override
    {
        SLeafWidget::OnMouseLeave(E);
        Record("leave");
    }
    // Unlike enter and leave, this does not call the base, so the reply depends on bHandleDown
    // alone. By default the press is recorded and then passed on to the parent.
    FReply OnMouseButtonDown(const FGeometry& G, const FPointerEvent& E) override
    {
        Record("down");
        return bHandleDown ? FReply::Handled() : FReply::Unhandled();
    }
    bool bHandleDown = false;

protected:
    // The canvas slots in these tests are 50 by 50. A hit at (120, 120) in a slot starting at
    // (100, 100) is beyond this desired size, so it also shows that the probe fills its slot.
    FVector2D ComputeDesiredSize(float) const override { return FVector2D(10.f, 10.f); }
    // Adds no draw elements and uses no layer, so a hit on a probe comes from its arranged
    // geometry and not from anything drawn.
    int32 OnPaint(const FPaintArgs&, const FGeometry&, const FSlateRect&, FSlateWindowElementList&, int32 LayerId,
                  const FWidgetStyle&, bool) const override
    {
        return LayerId;
    }

private:
    void Record(const char* What)
    {
        if (Log)
        {
            Log->Add(Name + ":" + What);
        }
    }
    FString Name;
    // Not owned, and null turns recording off. The array must outlive every event the probe
    // receives.
    TArray<FString>* Log;
};

// A box holding a probe, both at one rectangle of the canvas.
struct FNested
{
    TSharedRef<SBox> Parent = SNew(SBox);
    TSharedRef<SProbe> Child = SNew(SProbe, "child");
};

class SlateHitTest : public FSlateFixture
{
protected:
    // Returns null when no widget at the point takes hits.
    TSharedPtr<SWidget> TopAt(float X, float Y) { return App().GetHitTestGrid().FindTopWidget(FVector2D(X, Y)); }

    FNested ShowNested(EVisibility ParentVisibility, EVisibility ChildVisibility)
    {
        FNested N;
        N.Parent->SetContent(N.Child);
        N.Parent->SetVisibility(ParentVisibility);
        N.Child->SetVisibility(ChildVisibility);
        TSharedRef<SConstraintCanvas> Canvas = SNew(SConstraintCanvas);
        // Keeps the canvas itself out of the answer, so a point that misses both nested widgets
        // gives null instead of the canvas.
        Canvas->SetVisibility(EVisibility::SelfHitTestInvisible);
        // The box covers 100 to 150 on both axes, which puts the tested point (120, 120) inside
        // it.
        Canvas->AddSlot().Offset(FMargin(100, 100, 50, 50))[N.Parent];
        Show(Canvas);
        return N;
    }
};

struct FVisibilityCase
{
    ESlateVisibility Parent;
    ESlateVisibility Child;
    // What a point inside both hits: 0 nothing, 1 the parent, 2 the child.
    int32 Expected;
};

class VisibilityCases : public SlateHitTest, public ::testing::WithParamInterface<FVisibilityCase>
{
};

TEST_P(VisibilityCases, DecideWhatThePointerHits)
{
    const FVisibilityCase& Case = GetParam();
    FNested N = ShowNested(EVisibility(Case.Parent), EVisibility(Case.Child));
    const TSharedPtr<SWidget> Hit = TopAt(120, 120);
    // Widgets are compared by address. The cast gives the conditional a common type, as SBox and
    // SProbe pointers do not convert to each other.
    const SWidget* Expected = Case.Expected == 0 ? nullptr : Case.Expected == 1 ? static_cast<SWidget*>(N.Parent.Get()) : N.Child.Get();
    EXPECT_EQ(Hit.Get(), Expected);
}

using V = ESlateVisibility;
// When the child takes no hits, the point falls through to a Visible parent, giving 1. With a
// SelfHitTestInvisible parent nothing is left, giving 0. A HitTestInvisible, Hidden or Collapsed
// parent shuts out even a Visible child.
INSTANTIATE_TEST_SUITE_P(Slate, VisibilityCases,
                         ::testing::Values(FVisibilityCase{V::Visible, V::Visible, 2}, FVisibilityCase{V::Visible, V::HitTestInvisible, 1},
                                           FVisibilityCase{V::Visible, V::SelfHitTestInvisible, 1},
                                           FVisibilityCase{V::Visible, V::Hidden, 1}, FVisibilityCase{V::Visible, V::Collapsed, 1},
                                           FVisibilityCase{V::SelfHitTestInvisible, V::Visible, 2},
                                           FVisibilityCase{V::SelfHitTestInvisible, V::HitTestInvisible, 0},
                                           FVisibilityCase{V::HitTestInvisible, V::Visible, 0},
                                           FVisibilityCase{V::Hidden, V::Visible, 0}, FVisibilityCase{V::Collapsed, V::Visible, 0}));

// Zero opacity does not affect hits; taking a widget out of hit-testing is the job of its
// visibility.
TEST_F(SlateHitTest, TransparentWidgetsAreStillHit)
{
    FNested N = ShowNested(EVisibility::Visible, EVisibility::Visible);
    N.Child->SetRenderOpacity(0.f);
    App().Tick(0.f);
    EXPECT_EQ(TopAt(120, 120).Get(), N.Child.Get());
}

TEST_F(SlateHitTest, TheBubblePathRunsFromTheRootToTheHitWidget)
{
    FNested N = ShowNested(EVisibility::Visible, EVisibility::Visible);
    const TArray<TSharedRef<SWidget>> Path = App().GetHitTestGrid().GetBubblePath(FVector2D(120, 120));
    // Other widgets may stand between the window and the box, so this is a lower bound. It also
    // guards the index Num() - 2 below.
    ASSERT_GE(Path.Num(), 3);
    EXPECT_EQ(Path[0].Get(), Window().Get());
    EXPECT_EQ(Path.Last().Get(), N.Child.Get());
    EXPECT_EQ(Path[Path.Num() - 2].Get(), N.Parent.Get());
    // The point is outside the box and the canvas takes no hits itself, so the path is empty and
    // does not stop at the window.
    EXPECT_TRUE(App().GetHitTestGrid().GetBubblePath(FVector2D(10, 10)).IsEmpty());
}

TEST_F(SlateHitTest, ClippingLimitsHitsToTheClippedArea)
{
    TSharedRef<SBox> Clip = SNew(SBox);
    Clip->SetClipping(EWidgetClipping::ClipToBounds);
    Clip->SetVisibility(EVisibility::SelfHitTestInvisible);
    // The negative padding makes the child larger than its box: it spans 80 to 170 while the clip
    // area is 100 to 150. The point (90, 90) is therefore inside the child but clipped away, and
    // the canvas, left hit-testable here, answers.
    Clip->SetPadding(FMargin(-20));
    TSharedRef<SProbe> Child = SNew(SProbe, "child");
    Clip->SetContent(Child);
    TSharedRef<SConstraintCanvas> Canvas = SNew(SConstraintCanvas);
    Canvas->AddSlot().Offset(FMargin(100, 100, 50, 50))[Clip];
    Show(Canvas);
    EXPECT_EQ(TopAt(120, 120).Get(), Child.Get());
    EXPECT_EQ(TopAt(90, 90).Get(), Canvas.Get());
}

TEST_F(SlateHitTest, MirroredWidgetsAreHitInsideTheirMirroredRectangle)
{
    TSharedRef<SProbe> Child = SNew(SProbe, "child");
    // The transform maps the edges 100 and 150 to 100 and 50. A hit test that kept them in that
    // order would see an empty rectangle.
    Child->SetRenderTransform(FSlateRenderTransform::MakeScale(FVector2D(-1.f, 1.f)));
    TSharedRef<SConstraintCanvas> Canvas = SNew(SConstraintCanvas);
    Canvas->SetVisibility(EVisibility::SelfHitTestInvisible);
    Canvas->AddSlot().Offset(FMargin(100, 100, 50, 50))[Child];
    Show(Canvas);
    // Mirrored about its left edge (pivot 0, 0): it now covers x 50 to 100.
    EXPECT_EQ(TopAt(75, 120).Get(), Child.Get());
    EXPECT_EQ(TopAt(125, 120).Get(), nullptr);
}

TEST_F(SlateHitTest, HigherZOrdersOfAnOverlayAreHitFirst)
{
    TSharedRef<SOverlay> Stack = SNew(SOverlay);
    TSharedRef<SProbe> Low = SNew(SProbe, "low");
    TSharedRef<SProbe> High = SNew(SProbe, "high");
    TSharedRef<SProbe> Middle = SNew(SProbe, "middle");
    // The slots are added out of order, with the highest neither first nor last, so picking by
    // insertion order would give a different widget.
    Stack->AddSlot(5)[Low];
    Stack->AddSlot(20)[High];
    Stack->AddSlot(10)[Middle];
    Show(Stack);
    EXPECT_EQ(TopAt(400, 300).Get(), High.Get());
    High->SetVisibility(EVisibility::HitTestInvisible);
    App().Tick(0.f);
    EXPECT_EQ(TopAt(400, 300).Get(), Middle.Get());
}

class SlatePointer : public SlateHitTest
{
protected:
    // Shared by the probes of a test, so events of different widgets land in one sequence.
    TArray<FString> Log;
};

TEST_F(SlatePointer, EnterGoesRootFirstAndLeaveLeafFirst)
{
    TSharedRef<SBox> Outer = SNew(SBox);
    TSharedRef<SProbe> Inner = SNew(SProbe, "inner", &Log);
    Outer->SetContent(Inner);
    TSharedRef<SProbe> Other = SNew(SProbe, "other", &Log);
    TSharedRef<SConstraintCanvas> Canvas = SNew(SConstraintCanvas);
    Canvas->AddSlot().Offset(FMargin(0, 0, 50, 50))[Outer];
    Canvas->AddSlot().Offset(FMargin(100, 0, 50, 50))[Other];
    Show(Canvas);

    App().ProcessMouseMove(FVector2D(10, 10));
    // IsHovered holds for the parent as well as the leaf under the pointer, while
    // IsDirectlyHovered holds for the leaf alone.
    EXPECT_TRUE(Inner->IsHovered());
    EXPECT_TRUE(Outer->IsHovered());
    EXPECT_TRUE(Inner->IsDirectlyHovered());
    EXPECT_FALSE(Outer->IsDirectlyHovered());
    // This move stays inside the same widget and must log nothing. The next one crosses over, and
    // the old widget is left before the new one is entered.
    App().ProcessMouseMove(FVector2D(20, 10));
    App().ProcessMouseMove(FVector2D(110, 10));
    EXPECT_FALSE(Inner->IsHovered());
    EXPECT_FALSE(Outer->IsHovered());
    EXPECT_EQ(Log, (TArray<FString>{"inner:enter", "inner:leave", "other:enter"}));
}

TEST_F(SlatePointer, AWidgetMovingAwayFromAStillPointerIsLeftAtTheNextFrame)
{
    TSharedRef<SProbe> Probe = SNew(SProbe, "probe", &Log);
    TSharedRef<SConstraintCanvas> Canvas = SNew(SConstraintCanvas);
    Canvas->AddSlot().Offset(FMargin(0, 0, 50, 50))[Probe];
    Show(Canvas);
    App().ProcessMouseMove(FVector2D(10, 10));
    // The slot now covers x 200 to 250, away from the pointer at 10. No mouse move follows, so the
    // leave has to come from Tick checking the hover again.
    Canvas->GetSlot(0).Offset(FMargin(200, 0, 50, 50));
    App().Tick(0.f);
    EXPECT_EQ(Log, (TArray<FString>{"probe:enter", "probe:leave"}));
}

TEST_F(SlatePointer, ReplacingTheEnterHandlerKeepsOnlyTheNewOne)
{
    TSharedRef<SProbe> Probe = SNew(SProbe, "probe");
    TSharedRef<SConstraintCanvas> Canvas = SNew(SConstraintCanvas);
    Canvas->AddSlot().Offset(FMargin(0, 0, 50, 50))[Probe];
    Show(Canvas);
    int32 First = 0;
    int32 Second = 0;
    int32 Left = 0;
    // Setting a handler replaces the one before it, so the first lambda must not run at all.
    Probe->SetOnMouseEnter([&](const FGeometry&, const FPointerEvent&) { ++First; });
    Probe->SetOnMouseEnter([&](const FGeometry&, const FPointerEvent&) { ++Second; });
    Probe->SetOnMouseLeave([&](const FPointerEvent&) { ++Left; });
    App().ProcessMouseMove(FVector2D(10, 10));
    App().ProcessMouseMove(FVector2D(300, 300));
    EXPECT_EQ(First, 0);
    EXPECT_EQ(Second, 1);
    EXPECT_EQ(Left, 1);
}

TEST_F(SlatePointer, PressesBubbleFromTheLeafUntilHandled)
{
    TSharedRef<SProbe> Probe = SNew(SProbe, "leaf", &Log);
    TSharedRef<SBox> Outer = SNew(SBox);
    Outer->SetContent(Probe);
    bool bOuterPressed = false;
    Outer->SetOnMouseButtonDown([&](const FGeometry&, const FPointerEvent&) {
        bOuterPressed = true;
        return FReply::Handled();
    });
    TSharedRef<SConstraintCanvas> Canvas = SNew(SConstraintCanvas);
    Canvas->AddSlot().Offset(FMargin(0, 0, 50, 50))[Outer];
    Show(Canvas);
    int32 Unhandled = 0;
    App().SetUnhandledKeyHandler([&](const FKey&, EInputEvent) { ++Unhandled; });
    App().ProcessMouseMove(FVector2D(10, 10));
    // The leaf replies unhandled, so the press climbs to the box, whose handled reply makes the
    // call return true.
    EXPECT_TRUE(App().ProcessMouseButtonDown(EKeys::LeftMouseButton));
    EXPECT_TRUE(bOuterPressed);
    EXPECT_EQ(Log.Last(), "leaf:down");
    App().ProcessMouseButtonUp(EKeys::LeftMouseButton);
    App().ProcessMouseMove(FVector2D(300, 300));
    EXPECT_FALSE(App().ProcessMouseButtonDown(EKeys::LeftMouseButton));
    // The two are the release over the box, which nothing handles, and the press at (300, 300).
    // The first press was handled and does not count.
    EXPECT_EQ(Unhandled, 2);
}

TEST_F(SlatePointer, AButtonClicksOnlyWhenReleasedOverIt)
{
    TSharedRef<SButton> Button = SNew(SButton);
    int32 Clicks = 0;
    Button->SetOnClicked([&] {
        ++Clicks;
        return FReply::Handled();
    });
    TSharedRef<SConstraintCanvas> Canvas = SNew(SConstraintCanvas);
    Canvas->AddSlot().Offset(FMargin(0, 0, 50, 50))[Button];
    Show(Canvas);
    App().ProcessMouseMove(FVector2D(10, 10));
    App().ProcessMouseButtonDown(EKeys::LeftMouseButton);
    EXPECT_TRUE(Button->IsPressed());
    // Capture lets the button receive the release even when the pointer has left it, which the
    // second half of this test depends on.
    EXPECT_TRUE(Button->HasMouseCapture());
    App().ProcessMouseButtonUp(EKeys::LeftMouseButton);
    EXPECT_EQ(Clicks, 1);
    App().ProcessMouseButtonDown(EKeys::LeftMouseButton);
    // The release outside goes to the button through its capture: it ends the press and gives up
    // the capture without a click.
    App().ProcessMouseMove(FVector2D(300, 300));
    App().ProcessMouseButtonUp(EKeys::LeftMouseButton);
    EXPECT_EQ(Clicks, 1);
    EXPECT_FALSE(Button->IsPressed());
    EXPECT_FALSE(Button->HasMouseCapture());
}

TEST_F(SlatePointer, ADisabledWidgetAndItsContentTakeNoPressesButItsParentsDo)
{
    TSharedRef<SButton> Button = SNew(SButton);
    int32 Clicks = 0;
    Button->SetOnClicked([&] {
        ++Clicks;
        return FReply::Handled();
    });
    TSharedRef<SBox> Disabled = SNew(SBox);
    Disabled->SetContent(Button);
    TSharedRef<SBox> Outer = SNew(SBox);
    Outer->SetContent(Disabled);
    int32 OuterPresses = 0;
    Outer->SetOnMouseButtonDown([&](const FGeometry&, const FPointerEvent&) {
        ++OuterPresses;
        return FReply::Handled();
    });
    TSharedRef<SConstraintCanvas> Canvas = SNew(SConstraintCanvas);
    Canvas->AddSlot().Offset(FMargin(0, 0, 50, 50))[Outer];
    Show(Canvas);
    App().ProcessMouseMove(FVector2D(10, 10));

    // The button is not disabled itself; its parent is. Both are passed over and the press goes on
    // to the outer box. No Tick follows, so the state must be read when the press arrives.
    Disabled->SetEnabled(false);
    App().ProcessMouseButtonDown(EKeys::LeftMouseButton);
    App().ProcessMouseButtonUp(EKeys::LeftMouseButton);
    EXPECT_EQ(Clicks, 0);
    EXPECT_EQ(OuterPresses, 1);
    // Still hovered: tooltips of disabled widgets show.
    EXPECT_TRUE(Button->IsHovered());

    Disabled->SetEnabled(true);
    App().ProcessMouseButtonDown(EKeys::LeftMouseButton);
    App().ProcessMouseButtonUp(EKeys::LeftMouseButton);
    EXPECT_EQ(Clicks, 1);
    // Still 1, because the enabled button handles this press before it can bubble up.
    EXPECT_EQ(OuterPresses, 1);
}

TEST_F(SlatePointer, HoverHelperReportsLeavingOnlyAfterEntering)
{
    TSharedRef<SHoverHelper> Helper = SNew(SHoverHelper);
    Helper->SetContent(SNew(SProbe, "content"));
    int32 Hovered = 0;
    int32 Unhovered = 0;
    FSimpleDelegate OnHovered = [&] { ++Hovered; };
    FSimpleDelegate OnUnhovered = [&] { ++Unhovered; };
    Helper->SetOnHovered(OnHovered);
    Helper->SetOnUnhovered(OnUnhovered);
    // The setter takes the handler out of the variable passed to it, so the caller is left with an
    // empty delegate and cannot bind it again.
    EXPECT_FALSE(static_cast<bool>(OnHovered));
    // Called directly, before any enter. The helper must remember whether it was entered, or this
    // would report a leave with no matching hover.
    Helper->OnMouseLeave(FPointerEvent());
    EXPECT_EQ(Unhovered, 0);
    TSharedRef<SConstraintCanvas> Canvas = SNew(SConstraintCanvas);
    Canvas->AddSlot().Offset(FMargin(0, 0, 50, 50))[Helper];
    Show(Canvas);
    App().ProcessMouseMove(FVector2D(10, 10));
    App().ProcessMouseMove(FVector2D(300, 10));
    EXPECT_EQ(Hovered, 1);
    EXPECT_EQ(Unhovered, 1);
}

TEST_F(SlatePointer, HoverHelperWithoutContentWantsNoSpace)
{
    TSharedRef<SHoverHelper> Helper = SNew(SHoverHelper);
    // With content, this padding would add 10 to each axis. Without content it must not count.
    Helper->GetChildSlot().Padding(FMargin(5));
    Show(Helper);
    EXPECT_EQ(Helper->GetDesiredSize(), FVector2D(0, 0));
}
} // namespace
