/*
 * Places arrow widgets beside boxes on a full-screen canvas and compares the side, position,
 * opacity and visibility they reach after some interface frames. Arrows are made through the
 * controller, which lists them in ArrowWidgets, and each frame they are measured again against
 * their parent. The cases cover the choice of side, parents that cannot be measured, the main
 * menu, removal by ID or by a dying parent, and the directional arrow that spans two widgets.
 */
#include "WidgetWorldFixture.h"

#include <cmath>
#include <functional>

namespace
{
// Boxes on a canvas filling the 1920 x 1080 viewport (layout units are pixels here).
class ArrowWidget : public FWidgetWorldTest
{
protected:
    UArrowTargetsWidget* Targets = nullptr;

    void SetUp() override
    {
        FWidgetWorldTest::SetUp();
        Targets = MakeWidget<UArrowTargetsWidget>();
        Targets->AddToViewport();
        Controller->KeepObjectsInMemory.Add(Targets);
    }
    // Makes an arrow through the controller and returns it. The count taken before the call is the
    // index at which the new arrow lands, since arrows are appended. A refused creation fails the
    // test and gives null, so no index past the end is read.
    UArrowTestWidget* Arrow(UWidget* Parent, EArrowWidgetSetting Setting, FName ID = NAME_None, FVector2D Alignment = FVector2D(0.f, 0.f),
                            bool bUseAlignment = false)
    {
        const int32 Before = Controller->ArrowWidgets.Num();
        FAutoText Title;
        Title.Text = FText::FromString("Title");
        const bool bMade = Controller->CreateArrowWidget(UArrowTestWidget::StaticClass(), Title, FAutoText(),
                                                         Setting, ID, Parent, Alignment, bUseAlignment);
        EXPECT_TRUE(bMade);
        return bMade ? Cast<UArrowTestWidget>(Controller->ArrowWidgets[Before].Get()) : nullptr;
    }
    // Frames until the side settles: the first placement knows no size yet.
    void Settle(int32 Frames = 4)
    {
        for (int32 Frame = 0; Frame < Frames; ++Frame)
        {
            EngineFrame();
        }
    }
    // The left and top viewport offsets are the position the arrow was given, in pixels here.
    static FVector2D Placed(const UUserWidget* Widget)
    {
        return FVector2D(Widget->GetViewportOffsets().Left, Widget->GetViewportOffsets().Top);
    }
};
} // namespace

TEST_F(ArrowWidget, TheFirstSideThatFitsIsTakenAForcedOneEvenOffScreen)
{
    // One box and the arrow expected beside it. Without bUseAlignment the arrow lies outside an
    // edge of the box, and the alignment's X slides it along that edge; with it, both parts of the
    // alignment name a point of the box.
    struct FCase
    {
        const char* What;
        FVector2D BoxPosition;
        FVector2D BoxSize;
        EArrowWidgetSetting Setting;
        FVector2D Alignment;
        bool bUseAlignment;
        // The side of the arrow that bears the head, which is opposite to where the arrow lies: Up
        // for an arrow below the box, Right for one on its left.
        EArrowWidgetPosition Side;
        // The arrow is centred on its anchor along the edge. Below a box at (800, 500) with
        // alignment 0 that gives X 800 - 60 / 2 = 770 and Y 500 + 50 = 550; with alignment X 1 it
        // gives X 800 + 100 - 30 = 870.
        FVector2D Position;
    };
    // The arrow is 60 x 30 with a head of 10; the head on its side is part of that size.
    const FCase Cases[] = {
        {"below the box", FVector2D(800, 500), FVector2D(100, 50), EArrowWidgetSetting::AllowBoth, FVector2D(0, 0), false,
         EArrowWidgetPosition::Up, FVector2D(770, 550)},
        {"no room below: above, shifted by half the box", FVector2D(800, 1040), FVector2D(100, 30), EArrowWidgetSetting::AllowBoth,
         FVector2D(0, 0), false, EArrowWidgetPosition::Down, FVector2D(820, 1010)},
        {"left of the box", FVector2D(800, 500), FVector2D(100, 50), EArrowWidgetSetting::HorizontalOnly, FVector2D(0, 0), false,
         EArrowWidgetPosition::Right, FVector2D(740, 485)},
        {"no room on the left: right of it", FVector2D(20, 500), FVector2D(100, 50), EArrowWidgetSetting::HorizontalOnly,
         FVector2D(0, 0), false, EArrowWidgetPosition::Left, FVector2D(120, 485)},
        {"forced above, off the top", FVector2D(800, 5), FVector2D(100, 50), EArrowWidgetSetting::ForceDown, FVector2D(0, 0), false,
         EArrowWidgetPosition::Down, FVector2D(820, -25)},
        {"forced left of the box", FVector2D(800, 500), FVector2D(100, 50), EArrowWidgetSetting::ForceRight, FVector2D(0, 0), false,
         EArrowWidgetPosition::Right, FVector2D(740, 485)},
        {"nowhere: at the box", FVector2D(800, 20), FVector2D(100, 1050), EArrowWidgetSetting::VerticalOnly, FVector2D(0, 0), false,
         EArrowWidgetPosition::None, FVector2D(800, 20)},
        {"at a point of the box", FVector2D(800, 500), FVector2D(100, 50), EArrowWidgetSetting::AllowBoth, FVector2D(0.5f, 0.5f), true,
         EArrowWidgetPosition::Up, FVector2D(820, 525)},
        {"along the edge by the alignment", FVector2D(800, 500), FVector2D(100, 50), EArrowWidgetSetting::AllowBoth, FVector2D(1, 0),
         false, EArrowWidgetPosition::Up, FVector2D(870, 550)},
        {"down the edge by the alignment's X", FVector2D(800, 500), FVector2D(100, 50), EArrowWidgetSetting::HorizontalOnly,
         FVector2D(0.5f, 0), false, EArrowWidgetPosition::Right, FVector2D(740, 510)},
    };
    // Whether a side fits depends on the 1920 x 1080 screen. For the box at Y 1040, below would
    // end at 1070 + 30 = 1100, so the arrow goes above at 1040 - 30 = 1010, centred at 800 + 50 -
    // 30 = 820. The 1050 high box at Y 20 leaves neither 30 below nor 30 above, and the arrow
    // falls back to the box's own corner.
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.What);
        UImage* Box = Targets->AddBox(Case.BoxPosition, Case.BoxSize);
        // Lays the box out once before the arrow is made, so that the box has a geometry to be
        // measured.
        Driver.AdvanceFrames(1);
        UArrowTestWidget* Made = Arrow(Box, Case.Setting, NAME_None, Case.Alignment, Case.bUseAlignment);
        ASSERT_NE(Made, nullptr);
        EXPECT_EQ(Made->Setups, 1);
        EXPECT_EQ(Made->GetTitle().ToString(), "Title");
        EXPECT_EQ(Made->GetViewportZOrder(), 1000);
        Settle();
        EXPECT_EQ(Made->ArrowPosition, Case.Side);
        EXPECT_EQ(Placed(Made), Case.Position);
        EXPECT_EQ(Made->GetRenderOpacity(), 1.f);
        EXPECT_EQ(Made->GetVisibility(), ESlateVisibility::HitTestInvisible);
        EXPECT_EQ(Made->GetArrowVisibility(Case.Side), ESlateVisibility::HitTestInvisible);
        // Picks a side other than the expected one, Left or else Up, to show that a head on
        // another side is collapsed.
        EXPECT_EQ(Made->GetArrowVisibility(EArrowWidgetPosition::Left == Case.Side ? EArrowWidgetPosition::Up : EArrowWidgetPosition::Left),
                  ESlateVisibility::Collapsed);
        // Settled: no more changes are reported.
        const int32 Changes = Made->Changes.Num();
        Settle(2);
        EXPECT_EQ(Made->Changes.Num(), Changes);
        // With no side found there may be no report at all, and Last needs an entry.
        if (Case.Side != EArrowWidgetPosition::None)
        {
            EXPECT_EQ(Made->Changes.Last(), Case.Side);
        }
        // Arrow and box both go before the next case, so nothing of this one remains on the
        // canvas.
        Controller->RemoveArrowWidgets();
        Box->RemoveFromParent();
    }
}

TEST_F(ArrowWidget, AnArrowIsTransparentWhileItsParentCannotBeMeasured)
{
    // The second page is not the active one of its switcher yet, so this arrow has a living parent
    // without a usable place on screen.
    UArrowTestWidget* OnPage = Arrow(Targets->SecondPage, EArrowWidgetSetting::AllowBoth);
    UImage* Box = Targets->AddBox(FVector2D(200, 200), FVector2D(100, 50));
    UArrowTestWidget* OnBox = Arrow(Box, EArrowWidgetSetting::AllowBoth);
    Settle();
    EXPECT_EQ(OnPage->GetRenderOpacity(), 0.f); // on the inactive page
    EXPECT_EQ(OnBox->GetRenderOpacity(), 1.f);

    Targets->Pages->SetActiveWidgetIndex(1);
    Settle(2);
    EXPECT_EQ(OnPage->GetRenderOpacity(), 1.f);

    // Break makes the box unmeasurable in one way and Mend undoes exactly that. The cases share
    // one box and one arrow, so a state left broken would fail the cases after it.
    struct FCase
    {
        const char* What;
        std::function<void()> Break;
        std::function<void()> Mend;
    };
    const FCase Cases[] = {
        {"a hidden parent", [&] { Box->SetVisibility(ESlateVisibility::Hidden); }, [&] { Box->SetVisibility(ESlateVisibility::Visible); }},
        {"a transparent holder", [&] { Targets->SetRenderOpacity(0.f); }, [&] { Targets->SetRenderOpacity(1.f); }},
        {"a collapsed holder", [&] { Targets->Canvas->SetVisibility(ESlateVisibility::Collapsed); },
         [&] { Targets->Canvas->SetVisibility(ESlateVisibility::SelfHitTestInvisible); }},
        {"its corner off the screen", [&] { Cast<UCanvasPanelSlot>(Box->Slot)->SetPosition(FVector2D(-10, 200)); },
         [&] { Cast<UCanvasPanelSlot>(Box->Slot)->SetPosition(FVector2D(200, 200)); }},
    };
    // Opacity is used here rather than removal: the same arrow returns once its parent can be
    // measured again. In the last case the box spans X -10 to 90 and is still mostly visible, yet
    // its corner off the screen is enough to hide the arrow.
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.What);
        Case.Break();
        Settle(2);
        EXPECT_EQ(OnBox->GetRenderOpacity(), 0.f);
        Case.Mend();
        Settle(2);
        EXPECT_EQ(OnBox->GetRenderOpacity(), 1.f);
    }
}

TEST_F(ArrowWidget, ArrowsCollapseWhileTheMainMenuIsOpen)
{
    UArrowTestWidget* Made = Arrow(Targets->AddBox(FVector2D(200, 200), FVector2D(100, 50)), EArrowWidgetSetting::AllowBoth);
    // One frame passes before the menu opens, so the arrow already exists in the viewport when the
    // menu state changes.
    Settle(1);
    Controller->MainMenuWidgetClass = UMainMenuTestWidget::StaticClass();
    Controller->SetMainMenu(true);
    // The arrow follows the menu state in its frame update, hence a frame after each switch before
    // the visibility is read.
    Settle(1);
    EXPECT_EQ(Made->GetVisibility(), ESlateVisibility::Collapsed);
    Controller->SetMainMenu(false);
    Settle(1);
    EXPECT_EQ(Made->GetVisibility(), ESlateVisibility::HitTestInvisible);
}

TEST_F(ArrowWidget, AnArrowGoesWithItsDyingParentAndByIDOrAllAtOnce)
{
    // Orphan and Second share the ID A but have different parents, so the death of one parent and
    // the removal by ID can be told apart.
    UImage* Doomed = Targets->AddBox(FVector2D(200, 200), FVector2D(100, 50));
    UArrowTestWidget* Orphan = Arrow(Doomed, EArrowWidgetSetting::AllowBoth, "A");
    UArrowTestWidget* Second = Arrow(Targets->FirstPage, EArrowWidgetSetting::AllowBoth, "A");
    UArrowTestWidget* Third = Arrow(Targets->FirstPage, EArrowWidgetSetting::AllowBoth, "B");
    UArrowTestWidget* Unparented = Arrow(nullptr, EArrowWidgetSetting::AllowBoth, "C");
    Settle(1);
    Doomed->RemoveFromParent();
    // Taking the box out of its panel alone does not destroy it; marking it makes the arrow's
    // parent count as dead at the next frame.
    Doomed->MarkPendingKill();
    Settle(1);
    EXPECT_FALSE(Orphan->IsInViewport());
    EXPECT_EQ(Controller->ArrowWidgets.Num(), 3);
    EXPECT_EQ(Unparented->GetRenderOpacity(), 0.f); // kept: it never had a parent

    // An unknown ID removes nothing.
    Controller->RemoveArrowWidgetByID("Z");
    EXPECT_EQ(Controller->ArrowWidgets.Num(), 3);
    Controller->RemoveArrowWidgetByID("A");
    // Three arrows were left after Orphan went with its parent; of these only Second bears the ID
    // A.
    EXPECT_EQ(Controller->ArrowWidgets.Num(), 2);
    EXPECT_FALSE(Second->IsInViewport());
    EXPECT_TRUE(Third->IsInViewport());
    Controller->RemoveArrowWidgets();
    EXPECT_TRUE(Controller->ArrowWidgets.IsEmpty());
    EXPECT_FALSE(Third->IsInViewport());
    EXPECT_FALSE(Unparented->IsInViewport());

    // Creation is refused with false, not with an error, when the soft class is empty. The next
    // call passes a plain arrow class where a directional one is needed and is refused as well.
    EXPECT_FALSE(Controller->CreateArrowWidget(TSoftClassPtr<UArrowWidget>(), FAutoText(), FAutoText(), EArrowWidgetSetting::AllowBoth,
                                               NAME_None, Targets->FirstPage, FVector2D(0, 0), false));
    EXPECT_FALSE(Controller->CreateDirectionalArrowWidget(TSoftClassPtr<UDirectionalArrowWidget>(UArrowTestWidget::StaticClass()),
                                                          NAME_None, Targets->FirstPage, Targets->FirstPage));
}

TEST_F(ArrowWidget, ADirectionalArrowStretchesBetweenTheFacingEdges)
{
    UImage* From = Targets->AddBox(FVector2D(100, 100), FVector2D(100, 50));
    UImage* To = Targets->AddBox(FVector2D(500, 400), FVector2D(100, 50));
    ASSERT_TRUE(Controller->CreateDirectionalArrowWidget(UDirectionalArrowTestWidget::StaticClass(), "Line", From, To));
    // The controller keeps directional arrows in the same list as the others, and the newest is
    // the last.
    UDirectionalArrowTestWidget* Line = Cast<UDirectionalArrowTestWidget>(Controller->ArrowWidgets.Last().Get());
    ASSERT_NE(Line, nullptr);
    EXPECT_TRUE(Line->HadSecondaryParentWidget);
    Settle(2);
    // From the first box's bottom-right corner (200, 150) to the second's top-left (500, 400).
    EXPECT_EQ(Placed(Line), FVector2D(350, 275));
    // The arrow is placed at the middle of the line, ((200 + 500) / 2, (150 + 400) / 2) = (350,
    // 275). Its length is the root of 152500, about 390.5, and its angle is that of 250 down over
    // 300 across, about 39.8 degrees.
    EXPECT_NEAR(Line->Length, std::sqrt(300.f * 300.f + 250.f * 250.f), 1e-3f);
    EXPECT_NEAR(Line->Angle, 39.8056f, 1e-3f);
    EXPECT_EQ(Line->Changes, 1);
    Settle(2);
    // Further frames with unmoved boxes report no change.
    EXPECT_EQ(Line->Changes, 1);

    // Losing sight of the second widget alone hides the arrow, though the first can still be
    // measured.
    To->SetVisibility(ESlateVisibility::Collapsed);
    Settle(1);
    EXPECT_EQ(Line->GetRenderOpacity(), 0.f);
    To->SetVisibility(ESlateVisibility::Visible);
    Settle(2);
    EXPECT_EQ(Line->GetRenderOpacity(), 1.f);

    // The secondary widget dying takes the arrow with it.
    To->RemoveFromParent();
    To->MarkPendingKill();
    Settle(1);
    EXPECT_TRUE(Controller->ArrowWidgets.IsEmpty());
    EXPECT_FALSE(Line->IsInViewport());
}
