/*
 * Checks where a world widget lands on the screen, how it fades, clamps and collapses, when it
 * hears updates, and how it joins and leaves the controller's registry. Tests get a placed widget
 * from Anchored, then move the actor or camera or change a flag, run a frame and read the widget's
 * fields. Where a test calls the world tick or a refresh without a full frame, the point is that
 * the effect must already be there. Expected pixels follow from the fixture's mapping of (X, Y, 0)
 * to (960 + Y, 540 - X).
 */
#include "Blueprint/WidgetLayoutLibrary.h"
#include "WidgetWorldFixture.h"

#include <functional>

namespace
{
class WorldWidget : public FWidgetWorldTest
{
protected:
    // A world widget in the viewport (or in a canvas host widget), set up on a new anchor,
    // and placed by two frames (the first one lays it out).
    UWorldTestWidget* Anchored(const FVector& Where, bool bInCanvas = false, std::function<void(UWorldTestWidget&)> Configure = nullptr)
    {
        UWorldTestWidget* Widget = MakeWidget<UWorldTestWidget>();
        // Runs before the widget is added and set up, so the settings already count in its first
        // placement.
        if (Configure)
        {
            Configure(*Widget);
        }
        if (bInCanvas)
        {
            UseHostWidgets(UCanvasTestHostWidget::StaticClass());
            Controller->AddToHostWidget(Widget, 0);
        }
        else
        {
            Widget->AddToViewport();
        }
        Widget->SetupBaseWidget(Controller, SpawnAnchor(Where), FVector(0.f, 0.f, 0.f));
        EngineFrame();
        EngineFrame();
        return Widget;
    }
    // Call this before Anchored, as the placement depends on the window size. A failed ASSERT
    // leaves only this helper, and the calling test carries on.
    void UseScale(float DPIScale)
    {
        FDisplayDevice::Get().SetWindow(FIntPoint(int32(1920 * DPIScale), int32(1080 * DPIScale)), EWindowMode::Windowed);
        Driver.AdvanceFrames(1);
        ASSERT_EQ(UWidgetLayoutLibrary::GetViewportScale(Controller), DPIScale);
    }
};

// The tolerance of 0.05 absorbs float error in the projection while still catching a shift of a
// tenth of a pixel.
void ExpectNear(const FVector2D& Actual, const FVector2D& Expected, const char* What)
{
    EXPECT_NEAR(Actual.X, Expected.X, 0.05f) << What;
    EXPECT_NEAR(Actual.Y, Expected.Y, 0.05f) << What;
}
} // namespace

TEST_F(WorldWidget, ThePivotLandsOnTheProjectedPointAtBothScales)
{
    struct FCase
    {
        float Scale;
        FVector Anchor;
        // The fraction of the widget that sits on the pivot: (0, 1) is its bottom-left corner.
        // With the pivot at (760, 440) and a size of 40 x 20, the corner is (760, 440 - 20) =
        // (760, 420).
        FVector2D Alignment;
        // In pixels, multiplied by the render scale but not by the DPI scale: an offset of (10, 5)
        // with a render scale of (2, 1) moves the pivot by (20, 5) at both DPI scales.
        FVector2D PixelOffset;
        FVector2D RenderScale;
        bool bInCanvas;
        FVector2D Pivot;  // pixels
        // The pivot divided by the DPI scale, less the aligned part of the size. In the last case
        // (1940, 1085) / 2 = (970, 542.5), and taking off (20, 10) gives (950, 532.5).
        FVector2D Placed; // the top-left corner in layout units
    };
    // At a scale of 2 a world unit is two pixels and the widget 80 x 40 pixels.
    const FCase Cases[] = {
        {1.f, FVector(0, 0, 0), FVector2D(0.5f, 0.5f), FVector2D(0, 0), FVector2D(1, 1), false, FVector2D(960, 540), FVector2D(940, 530)},
        {1.f, FVector(100, -200, 0), FVector2D(0.f, 1.f), FVector2D(0, 0), FVector2D(1, 1), false, FVector2D(760, 440), FVector2D(760, 420)},
        {1.f, FVector(0, 0, 0), FVector2D(0.5f, 0.5f), FVector2D(10, 5), FVector2D(2, 1), false, FVector2D(980, 545), FVector2D(960, 535)},
        {1.f, FVector(0, 0, 0), FVector2D(0.5f, 0.5f), FVector2D(0, 0), FVector2D(1, 1), true, FVector2D(960, 540), FVector2D(940, 530)},
        {2.f, FVector(0, 0, 0), FVector2D(0.5f, 0.5f), FVector2D(0, 0), FVector2D(1, 1), false, FVector2D(1920, 1080), FVector2D(940, 530)},
        {2.f, FVector(100, -200, 0), FVector2D(0.f, 1.f), FVector2D(0, 0), FVector2D(1, 1), false, FVector2D(1520, 880), FVector2D(760, 420)},
        {2.f, FVector(0, 0, 0), FVector2D(0.5f, 0.5f), FVector2D(10, 5), FVector2D(2, 1), true, FVector2D(1940, 1085), FVector2D(950, 532.5f)},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(testing::Message() << "scale " << Case.Scale << " anchor " << Case.Anchor.X << "," << Case.Anchor.Y);
        UseScale(Case.Scale);
        UWorldTestWidget* Widget = Anchored(Case.Anchor, Case.bInCanvas, [&](UWorldTestWidget& W) {
            W.Alignment = Case.Alignment;
            W.PixelOffset = Case.PixelOffset;
            W.RenderTransform.Scale = Case.RenderScale;
        });
        ExpectNear(Widget->FinalPosition, Case.Pivot, "final");
        ExpectNear(Widget->OriginalPosition, Case.Pivot, "original");
        // A canvas child keeps its position in its slot, a viewport widget in its viewport
        // offsets; the first and fourth cases expect the same corner from both.
        const FVector2D Placed = Case.bInCanvas ? Cast<UCanvasPanelSlot>(Widget->Slot)->GetPosition()
                                                : FVector2D(Widget->GetViewportOffsets().Left, Widget->GetViewportOffsets().Top);
        ExpectNear(Placed, Case.Placed, "placed");
        if (!Case.bInCanvas)
        {
            EXPECT_EQ(Widget->GetAlignmentInViewport(), Case.Alignment);
        }
        EXPECT_TRUE(Widget->IsOnScreen);
        EXPECT_FALSE(Widget->WasClampedToScreen);
        EXPECT_EQ(Widget->GetRenderOpacity(), 1.f);
        EXPECT_TRUE(Widget->GetIsEnabled());
        EXPECT_EQ(Widget->GetVisibility(), ESlateVisibility::SelfHitTestInvisible);
        // Taken out so that the next case, perhaps at another scale, starts without this widget.
        Widget->RemoveFromParent();
    }
}

// The opacity is the pivot's distance from the edge over the width of the zone, here 5 / 20 =
// 0.25. The zone is measured in pixels, as the same 5 and 20 give 0.25 at a DPI scale of 2 as
// well. A side with a zero margin does not fade.
TEST_F(WorldWidget, EdgeZonesFadeByTheDistanceOfThePivotFromTheEdge)
{
    struct FCase
    {
        float Scale;
        FVector2D Pixel; // where the anchor projects
        FMargin Bounds;
        // Where two zones overlap their factors multiply: 5 / 20 across and 5 / 10 down give 0.25
        // x 0.5 = 0.125.
        float Opacity;
    };
    const FCase Cases[] = {
        {1.f, FVector2D(5, 540), FMargin(20, 0, 0, 0), 0.25f},
        {2.f, FVector2D(5, 1080), FMargin(20, 0, 0, 0), 0.25f},
        {1.f, FVector2D(1915, 540), FMargin(0, 0, 20, 0), 0.25f},
        {2.f, FVector2D(3835, 1080), FMargin(0, 0, 20, 0), 0.25f},
        {1.f, FVector2D(5, 5), FMargin(20, 10, 0, 0), 0.125f},
        {1.f, FVector2D(960, 1075), FMargin(20, 20, 20, 10), 0.5f},
        {1.f, FVector2D(960, 540), FMargin(20, 20, 20, 20), 1.f},
        {1.f, FVector2D(0, 540), FMargin(20, 0, 0, 0), 0.f}, // on screen by its half width
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(testing::Message() << "scale " << Case.Scale << " pixel " << Case.Pixel.X << "," << Case.Pixel.Y);
        UseScale(Case.Scale);
        const FVector2D Centre(960.f * Case.Scale, 540.f * Case.Scale);
        // The fixture's projection turned round. At a scale of 2, pixel (5, 1080) comes from Y =
        // (5 - 1920) / 2 = -957.5 and X = 0.
        const FVector Where((Centre.Y - Case.Pixel.Y) / Case.Scale, (Case.Pixel.X - Centre.X) / Case.Scale, 0.f);
        UWorldTestWidget* Widget = Anchored(Where, false, [&](UWorldTestWidget& W) { W.FadeScreenBounds = Case.Bounds; });
        ExpectNear(Widget->FinalPosition, Case.Pixel, "pivot");
        EXPECT_TRUE(Widget->IsOnScreen);
        EXPECT_NEAR(Widget->GetRenderOpacity(), Case.Opacity, 1e-3f);
        // A widget faded to 0.1 or less is disabled. The case at 0.125 is still enabled, the one
        // at 0 is not, though it counts as on screen.
        EXPECT_EQ(Widget->GetIsEnabled(), Case.Opacity > 0.1f);
        Widget->RemoveFromParent();
    }
}

TEST_F(WorldWidget, ClampingKeepsItOnScreenWithoutAFadeAndOffScreenItCollapses)
{
    UWorldTestWidget* Clamped = Anchored(FVector(0, -2000, 0), false, [](UWorldTestWidget& W) {
        W.ClampToScreen = true;
        W.FadeScreenBounds = FMargin(20, 20, 20, 20);
    });
    EXPECT_TRUE(Clamped->IsOnScreen);
    EXPECT_TRUE(Clamped->WasClampedToScreen);
    // The anchor projects to 960 - 2000 = -1040. Clamping brings the pivot in to 20, half the
    // widget's width, so the whole widget fits.
    ExpectNear(Clamped->FinalPosition, FVector2D(20, 540), "clamped pivot");
    ExpectNear(Clamped->OriginalPosition, FVector2D(-1040, 540), "projected pivot");
    // From the clamped pivot the left zone gives 20 / 20 = 1; from the projected point it would
    // give 0.
    EXPECT_EQ(Clamped->GetRenderOpacity(), 1.f);
    EXPECT_NEAR(Clamped->GetDirection(), -90.f, 1e-3f); // pointing left, towards the anchor
    ExpectNear(Clamped->GetDirectionVector(), FVector2D(-1, 0), "direction");

    UWorldTestWidget* Away = Anchored(FVector(0, -2000, 0));
    EXPECT_FALSE(Away->IsOnScreen);
    EXPECT_EQ(Away->GetVisibility(), ESlateVisibility::Collapsed);
    EXPECT_EQ(Away->Updates, 0); // owed until it shows
    EXPECT_TRUE(Away->PendingUpdate);
    // Two frames have run, yet there is one entry: the hook reports a change and not each frame.
    EXPECT_EQ(Away->VisibleChanges, (TArray<bool>{false}));

    // Behind the camera the projection fails.
    UWorldTestWidget* Behind = Anchored(FVector(0, 0, 2000));
    EXPECT_FALSE(Behind->IsOnScreen);
    EXPECT_EQ(Behind->GetRenderOpacity(), 0.f);
    EXPECT_EQ(Behind->GetVisibility(), ESlateVisibility::Collapsed);
}

TEST_F(WorldWidget, TheCameraUpdateMovesItInTheFrameTheCameraMoved)
{
    UWorldTestWidget* Widget = Anchored(FVector(0, 0, 0));
    ExpectNear(Widget->FinalPosition, FVector2D(960, 540), "before");
    Camera->SetActorLocation(FVector(50.f, 100.f, 960.f));
    // Ticks the world alone. The camera moved by (50, 100), so the origin shifts to (960 - 100,
    // 540 + 50) = (860, 590).
    World->Tick(LEVELTICK_All, 1.f / 30.f); // no interface frame yet
    ExpectNear(Widget->FinalPosition, FVector2D(860, 590), "after");
    // The new place has reached the viewport offsets too: 860 less half the width of 40.
    EXPECT_NEAR(Widget->GetViewportOffsets().Left, 840.f, 0.05f);

    // Also while paused, the camera update keeps it in place.
    World->SetPaused(true);
    Camera->SetActorLocation(FVector(0.f, 0.f, 960.f));
    World->Tick(LEVELTICK_All, 1.f / 30.f);
    ExpectNear(Widget->FinalPosition, FVector2D(960, 540), "paused");
}

TEST_F(WorldWidget, TheActorsHiddenFlagFadesItOverHalfASecond)
{
    UWorldTestWidget* Widget = Anchored(FVector(0, 0, 0), false, [](UWorldTestWidget& W) { W.UpdateAlphaBasedOnActorVisibility = true; });
    // Fifteen frames of 1/30 second make half a second, enough at this rate to bring the alpha
    // from 0 up to 1.
    for (int32 Frame = 0; Frame < 15; ++Frame)
    {
        EngineFrame();
    }
    EXPECT_EQ(Widget->BaseAlpha, 1.f);
    EXPECT_EQ(Widget->GetRenderOpacity(), 1.f);

    Widget->Actor->SetActorHiddenInGame(true);
    EngineFrame(); // the first step after the change
    EngineFrame();
    const float Stepped = Widget->BaseAlpha;
    // The alpha falls by 2 per second, so two frames take 2 x 2/30 and leave about 0.867.
    EXPECT_NEAR(Stepped, 1.f - 2.f * (2.f / 30.f), 1e-3f);
    EXPECT_NEAR(Widget->GetRenderOpacity(), Stepped, 1e-6f);
    EXPECT_TRUE(Widget->IsVisible());
    // With the two above this makes 16 steps, one more than the 15 that cover half a second, so
    // rounding cannot leave a remainder.
    for (int32 Frame = 0; Frame < 14; ++Frame)
    {
        EngineFrame();
    }
    EXPECT_EQ(Widget->BaseAlpha, 0.f);
    EXPECT_EQ(Widget->GetVisibility(), ESlateVisibility::Collapsed);
    EXPECT_EQ(Widget->VisibleChanges.Last(), false);
}

TEST_F(WorldWidget, OnUpdateIsOwedUntilItShowsAndEnabledFollowsTheInteractiveHook)
{
    UWorldTestWidget* Widget = Anchored(FVector(0, -2000, 0), false, [](UWorldTestWidget& W) { W.Interactive = false; });
    EXPECT_EQ(Widget->Updates, 0);
    EXPECT_FALSE(Widget->GetIsEnabled());
    // Brings the anchor from far off the left edge to the centre, so the next frame shows the
    // widget and pays the owed update.
    Widget->Actor->SetActorLocation(FVector(0, 0, 0));
    EngineFrame();
    EXPECT_EQ(Widget->Updates, 1);
    EXPECT_FALSE(Widget->PendingUpdate);
    // A further frame in view must not call OnUpdate again.
    EngineFrame();
    EXPECT_EQ(Widget->Updates, 1);
    EXPECT_EQ(Widget->GetRenderOpacity(), 1.f);
    EXPECT_FALSE(Widget->GetIsEnabled()); // opaque, but not interactive

    // A refresh of a widget already shown owes one more, paid at the next placement.
    Controller->RefreshAllWidgets();
    EXPECT_EQ(Widget->Updates, 1);
    EngineFrame();
    EXPECT_EQ(Widget->Updates, 2);

    // Not wanted: collapsed at once, no longer placed.
    Widget->Wanted = false;
    Controller->RefreshAllWidgets();
    EXPECT_EQ(Widget->GetVisibility(), ESlateVisibility::Collapsed);
    EXPECT_FALSE(Widget->PreviousShouldBeVisible);
    Widget->Actor->SetActorLocation(FVector(100, 0, 0));
    EngineFrame();
    // The moved actor would project to (960, 440), so the old value shows that placement was
    // skipped.
    ExpectNear(Widget->FinalPosition, FVector2D(960, 540), "left where it was");
}

TEST_F(WorldWidget, HidingTheHudCollapsesEveryWorldWidget)
{
    UWorldTestWidget* Widget = Anchored(FVector(0, 0, 0));
    // The fixture starts with the HUD shown, so the first toggle hides it. No frame runs in
    // between; the visibility has to change within the call.
    Controller->ToggleHud();
    EXPECT_EQ(Widget->GetVisibility(), ESlateVisibility::Collapsed);
    Controller->ToggleHud();
    EXPECT_EQ(Widget->GetVisibility(), ESlateVisibility::SelfHitTestInvisible);
}

TEST_F(WorldWidget, AWidgetWhoseActorDiedKeepsItsPlaceAndOnlyHearsUpdates)
{
    UWorldTestWidget* Widget = Anchored(FVector(0, 0, 0));
    const int32 Updates = Widget->Updates;
    Widget->Actor->Destroy();
    EngineFrame();
    ExpectNear(Widget->FinalPosition, FVector2D(960, 540), "kept");
    EXPECT_TRUE(Widget->IsVisible());
    Controller->RefreshAllWidgets();
    // With no actor left to place it by, the refresh calls OnUpdate at once; a living actor's
    // widget hears it at the next placement.
    EXPECT_EQ(Widget->Updates, Updates + 1);
    EXPECT_TRUE(Widget->IsVisible());
}

TEST_F(WorldWidget, RemovedFromItsParentItLeavesTheRegistryAndRegistersAgainWhenReused)
{
    UWorldTestWidget* Widget = Anchored(FVector(0, 0, 0), true);
    EXPECT_EQ(Controller->Widgets.Num(), 1);
    Widget->RemoveFromParent();
    EXPECT_TRUE(Controller->Widgets.IsEmpty());
    Controller->AddWidgetToPool(Widget);

    UWorldTestWidget* Reused = MakeWidget<UWorldTestWidget>();
    // The pool has to hand back the same object, since the checks below rely on its earlier setup
    // having been counted.
    ASSERT_EQ(Reused, Widget);
    Controller->AddToHostWidget(Reused, 0);
    Reused->SetupBaseWidget(Controller, SpawnAnchor(FVector(100, 0, 0)), FVector(0, 0, 0));
    EXPECT_EQ(Controller->Widgets.Num(), 1);
    EXPECT_EQ(Reused->Setups, 2);
    EngineFrame();
    ExpectNear(Reused->FinalPosition, FVector2D(960, 440), "new anchor");

    // Entries of collected widgets go at the next walk.
    Controller->Widgets.Add(TWeakObjectPtr<UBaseWidget>());
    Controller->UpdateWidgets();
    EXPECT_EQ(Controller->Widgets.Num(), 1);
}

TEST_F(WorldWidget, DirectionsAndAngles)
{
    const struct
    {
        FVector2D Direction;
        // Degrees clockwise from straight up, with y pointing down the screen. This matches
        // atan2(y, x) + 90 wrapped to the range around zero: (-1, 1) gives 135 + 90 = 225, hence
        // -135, and a zero vector gives 90.
        float Angle;
    } Angles[] = {{FVector2D(1, 0), 90.f}, {FVector2D(0, 1), 180.f}, {FVector2D(-1, 0), -90.f}, {FVector2D(0, -1), 0.f},
                  {FVector2D(-1, 1), -135.f}, {FVector2D(0, 0), 90.f}};
    for (const auto& Case : Angles)
    {
        EXPECT_NEAR(UBaseWidget::ConvertDirectionToAngle(Case.Direction), Case.Angle, 1e-3f) << Case.Direction.X << "," << Case.Direction.Y;
    }

    UWorldTestWidget* Widget = MakeWidget<UWorldTestWidget>();
    const FVector2D Previous(0.f, 1.f);
    const struct
    {
        FVector2D Final;
        // The weight of the new direction grows from 0 at 2 pixels to 1 at 10. At 6 pixels it is
        // (6 - 2) / (10 - 2) = 0.5, and the mix of (0, 1) and (1, 0) is not normalised.
        FVector2D Expected;
    } Blends[] = {
        {FVector2D(961, 540), Previous},              // within 2 pixels of the centre
        {FVector2D(966, 540), FVector2D(0.5f, 0.5f)}, // halfway
        {FVector2D(1060, 540), FVector2D(1, 0)},      // fully from 10 pixels out
    };
    for (const auto& Case : Blends)
    {
        // Set by hand, so the widget needs neither an actor nor a frame; the centre is that of the
        // 1920 x 1080 viewport.
        Widget->FinalPosition = Case.Final;
        ExpectNear(Widget->GetDirectionTowardsCenter(Previous), Case.Expected, "towards the centre");
    }
    FVector2D Absolute;
    UBaseWidget::ViewportToAbsolute(Controller, FVector2D(10, 20), Absolute);
    ExpectNear(Absolute, FVector2D(10, 20), "absolute");
    // Absolute still holds (10, 20) from the call above, so reading zero shows that the output is
    // written even without a context.
    UBaseWidget::ViewportToAbsolute(nullptr, FVector2D(10, 20), Absolute);
    ExpectNear(Absolute, FVector2D(0, 0), "no context");
}
