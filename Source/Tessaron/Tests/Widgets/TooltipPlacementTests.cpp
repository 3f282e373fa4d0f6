#include "BaseWidget.h"
#include "TooltipWorldFixture.h"

#include <string>

class FTooltipPlacement : public FTooltipWorldTest
{
};

// Viewport 1280 x 720 pixels. Sizes are given in pixels; the tooltip's layout size is 3/2 of them.
TEST_F(FTooltipPlacement, FollowsTheRulesAtEveryEdge)
{
    const struct
    {
        const char* What;
        FVector2D Size;
        FVector2D OwnerPos;
        FVector2D OwnerSize;
        FVector2D Pointer;
        bool UseMouseX;
        FVector2D Expected;
    } Cases[] = {
        {"above, centred on the pointer", {100, 50}, {600, 400}, {100, 40}, {650, 420}, true, {600, 350}},
        {"above, centred on the owner", {100, 50}, {600, 400}, {100, 40}, {10, 420}, false, {600, 350}},
        {"left edge", {100, 50}, {600, 400}, {100, 40}, {10, 420}, true, {0, 350}},
        {"right edge", {100, 50}, {600, 400}, {100, 40}, {1270, 420}, true, {1180, 350}},
        {"no room above: below", {100, 50}, {600, 20}, {100, 40}, {650, 30}, true, {600, 60}},
        {"no room above or below: right, centred on the owner", {100, 50}, {600, 10}, {100, 700}, {650, 30}, true, {700, 335}},
        {"no room right either: left", {100, 50}, {1200, 10}, {50, 700}, {1220, 30}, true, {1100, 335}},
        {"tall: right, centred on the pointer", {40, 100}, {200, 400}, {100, 40}, {250, 420}, true, {300, 370}},
        {"tall near the top", {40, 100}, {200, 400}, {100, 40}, {250, 20}, true, {300, 0}},
        {"tall near the bottom", {40, 100}, {200, 400}, {100, 40}, {250, 700}, true, {300, 620}},
        {"tall in the right half: above", {40, 100}, {1000, 400}, {100, 40}, {1050, 420}, true, {1030, 300}},
    };
    for (const auto& Case : Cases)
    {
        UWidgetTestTooltip::NextSize = Case.Size * 1.5f;
        UWidgetTestTooltip* Tooltip = Open(FName(Case.What), nullptr);
        Tooltip->UseMousePositionForX = Case.UseMouseX;
        Tooltip->ForceLayoutPrepass();
        Tooltip->SetOwnerPositionAndSize(Case.OwnerPos, Case.OwnerSize);
        EXPECT_EQ(Tooltip->GetRenderOpacity(), 0.f) << Case.What;
        Driver.MovePointer(Case.Pointer);
        Tooltip->UpdatePositionInViewport();
        EXPECT_NEAR(PositionOf(Tooltip).X, Case.Expected.X, 0.01f) << Case.What;
        EXPECT_NEAR(PositionOf(Tooltip).Y, Case.Expected.Y, 0.01f) << Case.What;
        EXPECT_EQ(Tooltip->GetRenderOpacity(), 1.f) << Case.What;
        Controller->DestroyAllTooltips();
        // The pool would hand the same widget back with the old size.
        Controller->WidgetPool.Empty();
    }
}

// Placed in the first frame, again in the second (after the first paint gave it a size) and
// once after each change of the owner; an owner change hides it until then.
TEST_F(FTooltipPlacement, RunsInTheFirstTwoFramesAndAfterAnOwnerChange)
{
    Driver.MovePointer(FVector2D(650.f, 420.f));
    UWidgetTestTooltip* Tooltip = Open("Tip", MakeOwner(FVector2D(600.f, 400.f)));
    Driver.AdvanceFrames(1);
    EXPECT_TRUE(Tooltip->HasSetPosition);
    EXPECT_FALSE(Tooltip->HasPaintedAfterSettingPosition);
    Driver.AdvanceFrames(1);
    EXPECT_TRUE(Tooltip->HasPaintedAfterSettingPosition);
    const FVector2D First = PositionOf(Tooltip);
    EXPECT_NEAR(First.Y, 400.f - 200.f / 3.f, 0.01f);

    Driver.MovePointer(FVector2D(900.f, 420.f));
    Driver.AdvanceFrames(2);
    EXPECT_EQ(PositionOf(Tooltip), First) << "not placed every frame";

    Tooltip->SetOwnerPositionAndSize(FVector2D(300.f, 300.f), FVector2D(50.f, 50.f));
    EXPECT_EQ(Tooltip->GetRenderOpacity(), 0.f);
    Driver.AdvanceFrames(1);
    EXPECT_NEAR(PositionOf(Tooltip).Y, 300.f - 200.f / 3.f, 0.01f);
    EXPECT_EQ(Tooltip->GetRenderOpacity(), 1.f);
}

// Inside a scaled world-anchored widget only the nearest one's scale applies, about its pivot.
TEST_F(FTooltipPlacement, AnOwnerInsideAScaledBaseWidgetTakesItsScale)
{
    UBaseWidget* Base = CreateWidget<UBaseWidget>(Controller, UBaseWidget::StaticClass());
    USpacer* Inner = Base->WidgetTree->ConstructWidget<USpacer>();
    Inner->Size = FVector2D(150.f, 60.f);
    Base->WidgetTree->RootWidget = Inner;
    Base->AddToViewport(5);
    Base->SetPositionInViewport(FVector2D(300.f, 300.f));
    Base->RenderTransform.Scale = FVector2D(2.f, 2.f);
    Base->RenderTransformPivot = FVector2D(0.f, 0.f);
    Driver.AdvanceFrames(2);

    UWidgetTestTooltip* Tooltip = Open("Scaled", nullptr);
    Tooltip->SetOwnerFromWidget(Inner);
    // The owner's own geometry already carries the scale once; the base widget applies it again.
    const FGeometry& Geometry = Inner->GetCachedGeometry();
    const FVector2D Top = Geometry.GetAbsolutePosition();
    const FVector2D Size = Geometry.GetAbsoluteSize();
    EXPECT_NEAR(Tooltip->OwnerPos.X, 300.f + (Top.X - 300.f) * 2.f, 0.01f);
    EXPECT_NEAR(Tooltip->OwnerSize.X, Size.X * 2.f, 0.01f);
    EXPECT_NEAR(Tooltip->OwnerSize.Y, Size.Y * 2.f, 0.01f);
}
