/*
 * Checks how user widgets are constructed, ticked, laid out and reached by the pointer, by running
 * frames and pointer moves through the fixture's driver. Life-cycle tests compare the shared log
 * with expected entries, so several of them empty it, or drop its first entry, once their setup
 * has written to it. Layout tests advance a frame after a change before they read geometry. The
 * two parameterised suites run one test body over a table of cases, one for the order of overrides
 * and one for hit testing.
 */
#include "UMGTestUtils.h"

#include "Components/BoxPanels.h"
#include "Components/CanvasPanel.h"
#include "Components/ContentWidgets.h"
#include "Components/Overlay.h"
#include "Components/WidgetSwitcher.h"
#include "Blueprint/WidgetLayoutLibrary.h"

#include <cmath>

using namespace UMGTest;

namespace
{
class UMGLifeCycle : public FInterfaceFixture
{
};

// No frame is advanced here, so both entries must be logged inside the add and remove calls
// themselves. "Initialized" comes once, at creation, while the other two repeat with each round.
TEST_F(UMGLifeCycle, ConstructAndDestructRunInsideAddAndRemove)
{
    UTestProbeWidget* Widget = Make<UTestProbeWidget>("Probe");
    EXPECT_EQ(Log(), (TArray<FString>{"Probe:Initialized"}));
    Widget->AddToViewport();
    EXPECT_TRUE(Widget->IsInViewport());
    EXPECT_TRUE(Widget->IsConstructed());
    EXPECT_EQ(Log().Last(), "Probe:Construct");
    Widget->RemoveFromParent();
    EXPECT_FALSE(Widget->IsInViewport());
    EXPECT_EQ(Log().Last(), "Probe:Destruct");
    // A pooled widget added again constructs again.
    Widget->AddToViewport(3);
    Widget->RemoveFromParent();
    EXPECT_EQ(Log(), (TArray<FString>{"Probe:Initialized", "Probe:Construct", "Probe:Destruct", "Probe:Construct", "Probe:Destruct"}));
}

// A second add or remove must leave no further entry, and the viewport's list must not keep a
// duplicate of the widget.
TEST_F(UMGLifeCycle, AddingTwiceOrRemovingTwiceDoesNothingMore)
{
    UTestProbeWidget* Widget = Make<UTestProbeWidget>("Probe");
    Widget->AddToViewport();
    Widget->AddToViewport();
    Widget->RemoveFromParent();
    Widget->RemoveFromParent();
    EXPECT_EQ(UMGTestLog::Count("Probe:Construct"), 1);
    EXPECT_EQ(UMGTestLog::Count("Probe:Destruct"), 1);
    EXPECT_TRUE(Viewport()->GetViewportWidgets().IsEmpty());
}

struct FOrderCase
{
    const char* Name;
    // A function pointer rather than a class, so that StaticClass runs inside the test and not
    // while the static table of cases is being built.
    UClass* (*Class)();
    TArray<FString> Expected;
};

class OrderCases : public UMGLifeCycle, public ::testing::WithParamInterface<FOrderCase>
{
};

TEST_P(OrderCases, SubclassesRunTheBaseFirstOrLast)
{
    UUserWidget* Widget = CreateWidget(GetTransientPackage(), GetParam().Class(), "W");
    Widget->AddToViewport();
    Widget->RemoveFromParent();
    // Entry 0 is "W:Initialized", logged at creation and the same for both classes, so the
    // expected lists leave it out.
    Log().RemoveAt(0);
    EXPECT_EQ(Log(), GetParam().Expected);
}

// The lambda turns Name into the test's suffix, so names must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(UMG, OrderCases,
                         ::testing::Values(FOrderCase{"BaseFirst", &UTestBaseFirstWidget::StaticClass,
                                                      {"W:Construct", "W:OwnConstruct", "W:Destruct", "W:OwnDestruct"}},
                                           FOrderCase{"BaseLast", &UTestBaseLastWidget::StaticClass,
                                                      {"W:OwnConstruct", "W:Construct", "W:OwnDestruct", "W:Destruct"}}),
                         [](const ::testing::TestParamInfo<FOrderCase>& Info) { return std::string(Info.param.Name); });

// Inner constructs while Outer's tree is being built, hence before Outer's own entry. Removal runs
// the other way round, since Outer logs before its base step.
TEST_F(UMGLifeCycle, NestedWidgetsConstructFirstAndDestructLast)
{
    UTestProbeWidget* Outer = Make<UTestProbeWidget>("Outer");
    UTestProbeWidget* Inner = Make<UTestProbeWidget>("Inner");
    Outer->Canvas->AddChildToCanvas(Inner);
    Log().Empty();
    Outer->AddToViewport();
    Outer->RemoveFromParent();
    EXPECT_EQ(Log(), (TArray<FString>{"Inner:Construct", "Outer:Construct", "Outer:Destruct", "Inner:Destruct"}));
}

TEST_F(UMGLifeCycle, AChildConstructsWhenItsPanelIsBuiltAndDestructsWhenRemoved)
{
    UTestProbeWidget* Host = Make<UTestProbeWidget>("Host");
    UTestProbeWidget* Child = Make<UTestProbeWidget>("Child");
    Log().Empty();
    Host->Canvas->AddChildToCanvas(Child);
    // The host is not built yet, so the add only changes the tree; the child constructs when the
    // host goes into the viewport.
    EXPECT_FALSE(Child->IsConstructed());
    Host->AddToViewport();
    EXPECT_TRUE(Child->IsConstructed());
    UTestProbeWidget* Late = Make<UTestProbeWidget>("Late");
    Host->Canvas->AddChildToCanvas(Late);
    // The host is live by now, so a child added to its canvas constructs at once.
    EXPECT_TRUE(Late->IsConstructed());
    Late->RemoveFromParent();
    EXPECT_FALSE(Late->IsConstructed());
    EXPECT_EQ(Late->GetParent(), nullptr);
    EXPECT_EQ(UMGTestLog::Count("Late:Destruct"), 1);
    // Moving a child to another panel destructs it in the old one first.
    Host->Canvas->AddChildToCanvas(Late);
    Host->Picture->RemoveFromParent();
    // The new column joins a live canvas, so the child moved into it is expected to construct
    // there without a frame in between.
    UVerticalBox* Column = NewObject<UVerticalBox>(Host->WidgetTree);
    Host->Canvas->AddChild(Column);
    Column->AddChild(Late);
    EXPECT_EQ(Host->Canvas->GetChildIndex(Late), INDEX_NONE);
    EXPECT_EQ(Late->GetParent(), Column);
    EXPECT_TRUE(Late->IsConstructed());
    // The three are the first add, the add after the removal, and the move into the column.
    EXPECT_EQ(UMGTestLog::Count("Late:Construct"), 3);
}

TEST_F(UMGLifeCycle, TransparentWidgetsTickButHiddenAndCollapsedOnesDoNot)
{
    struct FCase
    {
        ESlateVisibility Visibility;
        float Opacity;
        bool bTicks;
    };
    // Full transparency does not stop ticking, nor does being closed to the pointer; only the two
    // states that take the widget out of view do.
    const FCase Cases[] = {{ESlateVisibility::Visible, 1.f, true},
                           {ESlateVisibility::Visible, 0.f, true},
                           {ESlateVisibility::HitTestInvisible, 1.f, true},
                           {ESlateVisibility::Hidden, 1.f, false},
                           {ESlateVisibility::Collapsed, 1.f, false}};
    for (const FCase& Case : Cases)
    {
        // Left unnamed, so the expected entry is put together from GetName().
        UTestProbeWidget* Widget = Make<UTestProbeWidget>();
        Widget->SetVisibility(Case.Visibility);
        Widget->SetRenderOpacity(Case.Opacity);
        Widget->AddToViewport();
        // Emptied after the add, so that only the two frames below are counted.
        Log().Empty();
        Driver.AdvanceFrames(2);
        EXPECT_EQ(UMGTestLog::Count(Widget->GetName() + ":Tick"), Case.bTicks ? 2 : 0) << static_cast<int>(Case.Visibility);
        Widget->RemoveFromParent();
    }
}

TEST_F(UMGLifeCycle, WidgetsOfAViewportKeepLivingThroughGarbageCollection)
{
    UTestProbeWidget* Shown = Make<UTestProbeWidget>("Shown");
    // Held by a weak pointer alone, so the collection may free it. The raw pointer to the other
    // widget does not keep it alive either: the viewport does, and its picture survives with it.
    TWeakObjectPtr<UTestProbeWidget> Loose = Make<UTestProbeWidget>("Loose");
    Shown->AddToViewport();
    CollectGarbage();
    EXPECT_TRUE(IsValid(Shown));
    EXPECT_FALSE(Loose.IsValid());
    EXPECT_TRUE(IsValid(Shown->Picture));
}

class UMGViewport : public FInterfaceFixture
{
};

TEST_F(UMGViewport, HigherZOrdersAreOnTopAndEqualOnesByArrival)
{
    UTestProbeWidget* A = Make<UTestProbeWidget>("A");
    UTestProbeWidget* B = Make<UTestProbeWidget>("B");
    UTestProbeWidget* C = Make<UTestProbeWidget>("C");
    A->AddToViewport(10);
    B->AddToViewport(5);
    Driver.AdvanceFrames(1);
    // None of the widgets is placed, so each fills the viewport and lies under (10, 10); just the
    // topmost one counts as hovered.
    Driver.MovePointer(FVector2D(10, 10));
    EXPECT_TRUE(A->IsHovered());
    EXPECT_FALSE(B->IsHovered());
    C->AddToViewport(10);
    // The pointer stays still: a frame alone must find the new top widget under it. C has the same
    // order as A but came later, so it wins.
    Driver.AdvanceFrames(1);
    EXPECT_TRUE(C->IsHovered());
    EXPECT_FALSE(A->IsHovered());
    C->RemoveFromParent();
    A->RemoveFromParent();
    Driver.AdvanceFrames(1);
    EXPECT_TRUE(B->IsHovered());
}

TEST_F(UMGViewport, PositionsInViewportHaveTheDPIScaleRemoved)
{
    FDisplayDevice::Get().SetWindow(FIntPoint(3840, 2160), EWindowMode::Windowed);
    Driver.AdvanceFrames(1);
    EXPECT_EQ(Viewport()->GetDPIScale(), 2.f);
    UTestProbeWidget* Widget = Make<UTestProbeWidget>();
    // The position is given in pixels and divided by the DPI scale: 300, 100 becomes 150, 50 in
    // layout units.
    Widget->SetPositionInViewport(FVector2D(300, 100));
    Widget->AddToViewport();
    Driver.AdvanceFrames(1);
    // Pinned at its desired size (the 50 x 50 image): pixels 300, 100 to 400, 200.
    EXPECT_EQ(RectOf(Widget), FSlateRect(300, 100, 400, 200));
    // With false the position is taken as layout units, so 10, 20 lands on pixel 20, 40. Alignment
    // 1, 1 puts the widget's lower right corner there, and its 100 x 100 pixels reach back to -80,
    // -60.
    Widget->SetPositionInViewport(FVector2D(10, 20), false);
    Widget->SetAlignmentInViewport(FVector2D(1.f, 1.f));
    Driver.AdvanceFrames(1);
    EXPECT_EQ(RectOf(Widget), FSlateRect(-80, -60, 20, 40));
}

TEST_F(UMGViewport, TheDesktopsContentScaleMultipliesTheInterfaceScale)
{
    FDisplayDevice::Get().SetWindow(FIntPoint(1920, 1080), EWindowMode::Windowed);
    FDisplayDevice::Get().SetContentScale(2.f);
    Driver.AdvanceFrames(1);
    EXPECT_EQ(Viewport()->GetDPIScale(), 2.f);
    FDisplayDevice::Get().SetContentScale(1.f);
    Driver.AdvanceFrames(1);
    EXPECT_EQ(Viewport()->GetDPIScale(), 1.f);

    // The scale is the DPI over 96, held between 1 and 4: 144 gives 1.5 and 1000 stops at 4. Zero,
    // negative and NaN inputs give 1, and 101 also gives 1 rather than 1.05.
    const struct
    {
        float Dpi;
        float Scale;
    } Cases[] = {{0.f, 1.f}, {-5.f, 1.f}, {std::nanf(""), 1.f}, {72.f, 1.f}, {96.f, 1.f}, {101.f, 1.f},
                 {120.f, 1.25f}, {144.f, 1.5f}, {192.f, 2.f}, {1000.f, 4.f}};
    for (const auto& Case : Cases)
    {
        EXPECT_EQ(FDisplayDevice::ContentScaleForDpi(Case.Dpi), Case.Scale) << Case.Dpi;
    }
    // The setter keeps to the same range: NaN falls back to 1 and 9 is cut to 4.
    FDisplayDevice::Get().SetContentScale(std::nanf(""));
    EXPECT_EQ(FDisplayDevice::Get().GetContentScale(), 1.f);
    FDisplayDevice::Get().SetContentScale(9.f);
    EXPECT_EQ(FDisplayDevice::Get().GetContentScale(), 4.f);
    FDisplayDevice::Get().SetContentScale(1.f);
}

TEST_F(UMGViewport, CoordinatesConvertBetweenLocalAbsoluteAndViewportSpace)
{
    FDisplayDevice::Get().SetWindow(FIntPoint(3840, 2160), EWindowMode::Windowed);
    Driver.AdvanceFrames(1);
    UTestProbeWidget* Widget = Make<UTestProbeWidget>();
    Widget->SetPositionInViewport(FVector2D(300, 100));
    Widget->AddToViewport();
    Driver.AdvanceFrames(1);
    const FGeometry& Geometry = Widget->GetCachedGeometry();

    // At a DPI scale of 2 a local point 10 in is 20 pixels in.
    const FVector2D Absolute = USlateBlueprintLibrary::LocalToAbsolute(Geometry, FVector2D(10, 10));
    EXPECT_EQ(Absolute, FVector2D(320, 120));
    EXPECT_EQ(USlateBlueprintLibrary::AbsoluteToLocal(Geometry, Absolute), FVector2D(10, 10));
    EXPECT_EQ(USlateBlueprintLibrary::GetAbsoluteSize(Geometry), FVector2D(100, 100));
    EXPECT_EQ(USlateBlueprintLibrary::GetLocalSize(Geometry), FVector2D(50, 50));
    FVector2D Pixels;
    FVector2D Units;
    // Fills two results for one point: pixels of the viewport, and the same divided by the DPI
    // scale, so 320, 120 is also 160, 60.
    USlateBlueprintLibrary::LocalToViewport(Widget, Geometry, FVector2D(10, 10), Pixels, Units);
    EXPECT_EQ(Pixels, FVector2D(320, 120));
    EXPECT_EQ(Units, FVector2D(160, 60));
    EXPECT_EQ(USlateBlueprintLibrary::ViewportToAbsolute(Widget, Units), Absolute);
    USlateBlueprintLibrary::ScreenToViewport(Widget, Absolute, Units);
    EXPECT_EQ(Units, FVector2D(160, 60));

    Driver.MovePointer(Absolute);
    // The position on the viewport comes in layout units and the one on the platform in pixels.
    // The viewport size below is in pixels too, 3840 and not 1920.
    EXPECT_EQ(UWidgetLayoutLibrary::GetMousePositionOnViewport(Widget), FVector2D(160, 60));
    EXPECT_EQ(UWidgetLayoutLibrary::GetMousePositionOnPlatform(), Absolute);
    EXPECT_EQ(UWidgetLayoutLibrary::GetViewportSize(Widget), FVector2D(3840, 2160));
    EXPECT_EQ(UWidgetLayoutLibrary::GetViewportScale(Widget), 2.f);
}

TEST_F(UMGViewport, AWidgetFillsTheViewportUntilPlaced)
{
    UTestProbeWidget* Widget = Make<UTestProbeWidget>();
    Widget->AddToViewport();
    Driver.AdvanceFrames(1);
    EXPECT_EQ(RectOf(Widget), FSlateRect(0, 0, 1920, 1080));
    // Setting a size is enough to end the filling; with no position given, the widget stays at the
    // top left corner.
    Widget->SetDesiredSizeInViewport(FVector2D(200, 100));
    Driver.AdvanceFrames(1);
    EXPECT_EQ(RectOf(Widget), FSlateRect(0, 0, 200, 100));
}

TEST_F(UMGViewport, DesiredSizeIsKnownOnlyAfterTheFirstPaint)
{
    UTestProbeWidget* Widget = Make<UTestProbeWidget>();
    Widget->SetPositionInViewport(FVector2D(0, 0));
    Widget->AddToViewport();
    // The add constructs the widget but measures nothing, so the size is still zero until a frame
    // has run.
    EXPECT_EQ(Widget->GetDesiredSize(), FVector2D(0, 0));
    Driver.AdvanceFrames(1);
    EXPECT_EQ(Widget->GetDesiredSize(), FVector2D(50, 50));
}

TEST_F(UMGViewport, PointerEnterAndLeaveReachUserWidgets)
{
    UTestProbeWidget* Widget = Make<UTestProbeWidget>("Probe");
    Widget->SetPositionInViewport(FVector2D(100, 100));
    Widget->AddToViewport();
    Driver.AdvanceFrames(1);
    Log().Empty();
    Driver.MovePointer(FVector2D(120, 120));
    // Still inside the image, which covers 100 to 150 on both axes, so no second "Enter" may
    // appear.
    Driver.MovePointer(FVector2D(130, 120));
    Driver.MovePointer(FVector2D(300, 300));
    EXPECT_EQ(Log(), (TArray<FString>{"Probe:Enter", "Probe:Leave"}));
}

TEST_F(UMGViewport, ABinderReplacesTheHandlerAndARebuildDropsIt)
{
    UTestProbeWidget* Widget = Make<UTestProbeWidget>("Probe");
    Widget->SetPositionInViewport(FVector2D(100, 100));
    Widget->AddToViewport();
    Driver.AdvanceFrames(1);
    int32 First = 0;
    int32 Second = 0;
    Widget->Picture->TakeWidget()->SetOnMouseEnter([&](const FGeometry&, const FPointerEvent&) { ++First; });
    // The setter holds one handler, not a list, so this one takes the place of the first, which is
    // never called.
    Widget->Picture->TakeWidget()->SetOnMouseEnter([&](const FGeometry&, const FPointerEvent&) { ++Second; });
    Driver.MovePointer(FVector2D(120, 120));
    Driver.MovePointer(FVector2D(300, 300));
    EXPECT_EQ(First, 0);
    EXPECT_EQ(Second, 1);
    // Removing and adding again builds new layout widgets without the binding.
    Widget->RemoveFromParent();
    Widget->AddToViewport();
    Driver.AdvanceFrames(1);
    Driver.MovePointer(FVector2D(120, 120));
    EXPECT_EQ(Second, 1);
    // Shows that the pointer did reach the rebuilt image, so the unchanged counter comes from the
    // dropped binding and not from a miss.
    EXPECT_TRUE(Widget->Picture->IsHovered());
}

// Outer is the visibility of the user widget and Inner that of its picture; the flags say which of
// them is hovered with the pointer over the picture.
struct FHitCase
{
    ESlateVisibility Outer;
    ESlateVisibility Inner;
    bool bInnerHovered;
    bool bOuterHovered;
};

class HitCases : public UMGViewport, public ::testing::WithParamInterface<FHitCase>
{
};

TEST_P(HitCases, VisibilityDecidesWhatThePointerReaches)
{
    UTestProbeWidget* Widget = Make<UTestProbeWidget>("Probe");
    Widget->SetPositionInViewport(FVector2D(100, 100));
    Widget->SetVisibility(GetParam().Outer);
    Widget->Picture->SetVisibility(GetParam().Inner);
    Widget->AddToViewport();
    Driver.AdvanceFrames(1);
    Driver.MovePointer(FVector2D(120, 120));
    EXPECT_EQ(Widget->Picture->IsHovered(), GetParam().bInnerHovered);
    EXPECT_EQ(Widget->IsHovered(), GetParam().bOuterHovered);
}

using V = ESlateVisibility;
// An outer widget that is only itself closed to hits still lets its picture be hit, and then
// counts as hovered through it. With HitTestInvisible or Hidden on the outside, the picture is out
// of reach as well. When both are closed to hits themselves, nothing is hovered.
INSTANTIATE_TEST_SUITE_P(UMG, HitCases,
                         ::testing::Values(FHitCase{V::Visible, V::Visible, true, true}, FHitCase{V::SelfHitTestInvisible, V::Visible, true, true},
                                           FHitCase{V::Visible, V::HitTestInvisible, false, true},
                                           FHitCase{V::HitTestInvisible, V::Visible, false, false},
                                           FHitCase{V::Hidden, V::Visible, false, false},
                                           FHitCase{V::SelfHitTestInvisible, V::SelfHitTestInvisible, false, false}));

TEST_F(UMGViewport, ButtonsBroadcastClicksAndTheRestGoesToTheGame)
{
    UTestProbeWidget* Widget = Make<UTestProbeWidget>("Probe");
    UButton* Button = Widget->WidgetTree->ConstructWidget<UButton>(UButton::StaticClass(), "Button");
    UCanvasPanelSlot* ButtonSlot = Widget->Canvas->AddChildToCanvas(Button);
    ButtonSlot->SetPosition(FVector2D(200, 0));
    // The button covers 200 to 300 across and 0 to 40 down, so the click at (250, 20) hits its
    // centre.
    ButtonSlot->SetSize(FVector2D(100, 40));
    Widget->AddToViewport();
    Driver.AdvanceFrames(1);
    Driver.Click(FVector2D(250, 20));
    EXPECT_FALSE(Button->IsPressed());
    EXPECT_TRUE(UnhandledKeys.IsEmpty());
    Driver.Click(FVector2D(900, 900));
    // The widget fills the viewport, but nothing at (900, 900) handles the click, so the press and
    // the release each arrive as one entry.
    EXPECT_EQ(UnhandledKeys, (TArray<FString>{"LeftMouseButton", "LeftMouseButton"}));
}

TEST_F(UMGViewport, WidgetSwitcherShowsItsActiveChild)
{
    UTestProbeWidget* Widget = Make<UTestProbeWidget>();
    UWidgetSwitcher* Switcher = Widget->WidgetTree->ConstructWidget<UWidgetSwitcher>(UWidgetSwitcher::StaticClass());
    Widget->Canvas->AddChildToCanvas(Switcher)->SetAutoSize(true);
    UImage* Small = Widget->WidgetTree->ConstructWidget<UImage>(UImage::StaticClass());
    Small->SetBrushSize(FVector2D(10, 10));
    UImage* Large = Widget->WidgetTree->ConstructWidget<UImage>(UImage::StaticClass());
    Large->SetBrushSize(FVector2D(70, 30));
    Switcher->AddChild(Small);
    Switcher->AddChild(Large);
    // Chosen before the widget is built, so the first frame must already show the second child.
    Switcher->SetActiveWidget(Large);
    Widget->AddToViewport();
    Driver.AdvanceFrames(1);
    EXPECT_EQ(Switcher->GetActiveWidgetIndex(), 1);
    EXPECT_EQ(Switcher->GetDesiredSize(), FVector2D(70, 30));
    EXPECT_TRUE(Large->GetCachedWidget()->HasBeenPainted());
    // The inactive child does have a Slate widget, so it is the painting that is skipped and not
    // the building.
    EXPECT_FALSE(Small->GetCachedWidget()->HasBeenPainted());
}
} // namespace
