/*
 * Steps tooltips through waiting, counting, locking and closing by advancing frames, and reads
 * their times, visibility and position after each step. The numbers only work out with frames of a
 * tenth of a second. Timings set on the controller are cached by the tooltip class when first
 * needed, so a test that changes them later must reset the cache before it opens another tooltip.
 * Closing is asked for through UnhoverTooltip, but it takes effect only in later frames, once the
 * despawn time is over and nothing else holds the tooltip open.
 */
#include "MainMenuWidget.h"
#include "TooltipWorldFixture.h"

#include <cmath>

class FTooltipLifeCycle : public FTooltipWorldTest
{
};

TEST_F(FTooltipLifeCycle, WaitsThenCountsToItsLockAndShowsOnlyOncePlaced)
{
    UWidgetTestOwner* Owner = MakeOwner(FVector2D(600.f, 400.f));
    UWidgetTestTooltip* Tooltip = Open("Tip", Owner, 0.25f);
    EXPECT_FLOAT_EQ(Tooltip->WaitTime, 0.25f);
    EXPECT_FLOAT_EQ(Tooltip->LockTime, 0.5f);
    EXPECT_EQ(Tooltip->GetRenderOpacity(), 0.f);

    // Two frames use 0.2 of the 0.25 seconds, so the tooltip still waits. The third ends the wait
    // but adds nothing to the visible time, which is why the fraction is 0 when the tooltip
    // appears.
    Driver.AdvanceFrames(2);
    EXPECT_TRUE(Tooltip->IsWaiting());
    EXPECT_EQ(Tooltip->GetRenderOpacity(), 0.f);
    Driver.AdvanceFrames(1);
    EXPECT_FALSE(Tooltip->IsWaiting());
    EXPECT_EQ(Tooltip->GetRenderOpacity(), 1.f);
    EXPECT_FLOAT_EQ(Tooltip->GetTimeFraction(), 0.f);

    // Two counted frames make 0.2 of 0.5 seconds, a fraction of 0.4; three more reach the lock
    // time exactly. Until then the tooltip ignores the pointer.
    Driver.AdvanceFrames(2);
    EXPECT_NEAR(Tooltip->GetTimeFraction(), 0.4f, 1e-5f);
    EXPECT_FALSE(Tooltip->IsLocked);
    EXPECT_EQ(Tooltip->GetVisibility(), ESlateVisibility::HitTestInvisible);
    Driver.AdvanceFrames(3);
    EXPECT_TRUE(Tooltip->IsLocked);
    EXPECT_FLOAT_EQ(Tooltip->VisibleTime, 0.5f);
    EXPECT_FLOAT_EQ(Tooltip->GetTimeFraction(), 1.f);
    // Locked and placed: its links can be hovered.
    EXPECT_EQ(Tooltip->GetVisibility(), ESlateVisibility::SelfHitTestInvisible);
    // Further frames must not push the fraction above 1.
    Driver.AdvanceFrames(3);
    EXPECT_FLOAT_EQ(Tooltip->GetTimeFraction(), 1.f);
    EXPECT_TRUE(IsOpen("Tip"));
}

TEST_F(FTooltipLifeCycle, SpawnTimesFollowTheOverrideAndNeverGoNegative)
{
    UWidgetTestOwner* Owner = MakeOwner(FVector2D(600.f, 400.f));
    // These first calls also fill the timing cache, which the next block relies on.
    EXPECT_FLOAT_EQ(Open("Negative", Owner, -3.f)->WaitTime, 0.f);
    EXPECT_FLOAT_EQ(Open("Zero", Owner, 0.f)->WaitTime, 0.f);

    // The settings of the first set-up hold for the whole run.
    Controller->CurrentTooltipSpawnTimeOverride = true;
    Controller->CurrentTooltipSpawnTime = 0.7f;
    Controller->CurrentTooltipLockTime = 2.f;
    UWidgetTestTooltip* Later = Open("Later", Owner, 0.3f);
    EXPECT_FLOAT_EQ(Later->WaitTime, 0.3f);
    EXPECT_FLOAT_EQ(Later->LockTime, 0.5f);

    // After the reset the override wins over the argument: 0 becomes 0.7. The same holds below,
    // where 5 gives way to -1, which is then raised to 0.
    UTooltipWidget::ResetCachedTimingsForTests();
    UWidgetTestTooltip* Overridden = Open("Overridden", Owner, 0.f);
    EXPECT_FLOAT_EQ(Overridden->WaitTime, 0.7f);
    EXPECT_FLOAT_EQ(Overridden->LockTime, 2.f);
    Controller->CurrentTooltipSpawnTime = -1.f;
    UTooltipWidget::ResetCachedTimingsForTests();
    EXPECT_FLOAT_EQ(Open("NegativeOverride", Owner, 5.f)->WaitTime, 0.f);
}

// A lock time of 0 or less locks at the first counted frame, and the fraction is never NaN.
TEST_F(FTooltipLifeCycle, ALockTimeOfZeroLocksAtOnce)
{
    for (const float Lock : {0.f, -1.f})
    {
        // Without the reset the second round would still use the lock time cached in the first.
        UTooltipWidget::ResetCachedTimingsForTests();
        Controller->CurrentTooltipLockTime = Lock;
        UWidgetTestTooltip* Tooltip = Open("Tip", MakeOwner(FVector2D(600.f, 400.f)));
        EXPECT_FLOAT_EQ(Tooltip->GetTimeFraction(), 1.f);
        Driver.AdvanceFrames(1);
        EXPECT_TRUE(Tooltip->IsLocked);
        EXPECT_FALSE(std::isnan(Tooltip->GetTimeFraction()));
        EXPECT_FLOAT_EQ(Tooltip->GetTimeFraction(), 1.f);
        // Frees the id "Tip" for the next round.
        Controller->DestroyAllTooltips();
    }
}

TEST_F(FTooltipLifeCycle, LeavingTheOwnerClosesAfterTheDespawnTimeIntoThePool)
{
    UWidgetTestOwner* Owner = MakeOwner(FVector2D(600.f, 400.f));
    UWidgetTestTooltip* Tooltip = Open("Tip", Owner);
    Driver.AdvanceFrames(2);
    EXPECT_FLOAT_EQ(Tooltip->DestroyWaitTime, 0.2f);
    // Despawn time is cached at the first owner-hovered frame.
    Controller->CurrentTooltipDespawnTime = 5.f;
    Controller->UnhoverTooltip("Tip");
    EXPECT_FALSE(Tooltip->IsOwnerHovered);
    Driver.AdvanceFrames(1);
    EXPECT_TRUE(IsOpen("Tip"));
    Driver.AdvanceFrames(1);
    EXPECT_FALSE(IsOpen("Tip"));
    EXPECT_FALSE(Controller->TooltipSources.Contains("Tip"));
    EXPECT_FALSE(Tooltip->IsInViewport());
    EXPECT_TRUE(Controller->WidgetPool.Contains(Tooltip));
    // The pool hands it out again; the new set-up starts it afresh.
    EXPECT_EQ(Open("Again", Owner), Tooltip);
    EXPECT_EQ(Tooltip->TooltipID, FName("Again"));
}

TEST_F(FTooltipLifeCycle, ALockedTooltipUnderThePointerStaysAfterTheOwnerIsLeft)
{
    UWidgetTestOwner* Owner = MakeOwner(FVector2D(600.f, 400.f));
    Driver.MovePointer(FVector2D(650.f, 420.f));
    UWidgetTestTooltip* Tooltip = Open("Tip", Owner);
    Driver.AdvanceFrames(6);
    ASSERT_TRUE(Tooltip->IsLocked);
    // Pixels: the tooltip's 200 x 100 units are 133 x 67 pixels on this viewport.
    EXPECT_NEAR(PositionOf(Tooltip).X, 650.f - 200.f / 3.f, 0.01f);
    EXPECT_NEAR(PositionOf(Tooltip).Y, 400.f - 200.f / 3.f, 0.01f);
    const FVector2D Corner = PositionOf(Tooltip);
    // The margin of 4 pixels counts, its edge included.
    Driver.MovePointer(Corner - FVector2D(4.f, 4.f));
    Controller->UnhoverTooltip("Tip");
    // Five frames are well beyond the despawn time; only the pointer on the tooltip keeps it open.
    Driver.AdvanceFrames(5);
    EXPECT_TRUE(Tooltip->IsTooltipHovered);
    EXPECT_TRUE(IsOpen("Tip"));
    // Five pixels lie outside the margin. A single frame then closes the tooltip, although a fresh
    // despawn time would take two, so the time is not counted anew from this moment.
    Driver.MovePointer(Corner - FVector2D(5.f, 0.f));
    Driver.AdvanceFrames(1);
    EXPECT_FALSE(Tooltip->IsTooltipHovered);
    EXPECT_FALSE(IsOpen("Tip"));
}

// With a class start time of a second, nothing closes or moves the tooltip before it is over.
TEST_F(FTooltipLifeCycle, NothingRunsBeforeTheStartTime)
{
    UWidgetTestOwner* Owner = MakeOwner(FVector2D(600.f, 400.f));
    UWidgetTestTooltip* Tooltip = Open("Slow", Owner, 0.f, nullptr, UWidgetTestSlowTooltip::StaticClass());
    Controller->UnhoverTooltip("Slow");
    // Nine frames make 0.9 seconds, just short of the start time, so the tooltip has neither been
    // placed nor counted any visible time, although its owner was left at once.
    Driver.AdvanceFrames(9);
    EXPECT_TRUE(IsOpen("Slow"));
    EXPECT_FALSE(Tooltip->HasSetPosition);
    EXPECT_FLOAT_EQ(Tooltip->VisibleTime, 0.f);
    // From the second's end the despawn time runs as usual (it never started: nothing holds it).
    Driver.AdvanceFrames(2);
    EXPECT_FALSE(IsOpen("Slow"));
}

TEST_F(FTooltipLifeCycle, AnOwnerTakenOffItsPanelClosesItsTooltipEvenLockedAndHovered)
{
    UWidgetTestOwner* Owner = MakeOwner(FVector2D(600.f, 400.f));
    Driver.MovePointer(FVector2D(650.f, 420.f));
    // The inner widget is the owner here, so that it can be taken off its panel while the outer
    // one stays in place.
    UWidgetTestTooltip* Tooltip = Open("Tip", Owner->Inner);
    Driver.AdvanceFrames(6);
    ASSERT_TRUE(Tooltip->IsLocked);
    Driver.MovePointer(PositionOf(Tooltip) + FVector2D(10.f, 10.f));
    Driver.AdvanceFrames(1);
    ASSERT_TRUE(Tooltip->IsTooltipHovered);
    Owner->Inner->RemoveFromParent();
    Controller->UnhoverTooltip("Tip");
    Driver.AdvanceFrames(2);
    EXPECT_TRUE(IsOpen("Tip")) << "the despawn time runs first";
    Driver.AdvanceFrames(1);
    EXPECT_FALSE(IsOpen("Tip"));
}

TEST_F(FTooltipLifeCycle, MenuAndGameTooltipsShowOnlyOnTheirSideOfTheMainMenu)
{
    UWidgetTestOwner* Owner = MakeOwner(FVector2D(600.f, 400.f));
    UWidgetTestTooltip* Game = Open("Game", Owner);
    Driver.AdvanceFrames(2);
    EXPECT_EQ(Game->GetVisibility(), ESlateVisibility::HitTestInvisible);

    UWidgetTestTooltip* Menu = Cast<UWidgetTestTooltip>(Controller->CreateWidget(UWidgetTestTooltip::StaticClass()));
    Menu->AddToViewport(100);
    Menu->SetupTooltip(Controller, "Menu", FText(), nullptr, FText(), nullptr, nullptr, true, true, 0.f, {}, nullptr);
    // Emptied so that the log holds only what the calls from here on write.
    WidgetTestLog().Empty();
    Menu->Update();
    EXPECT_EQ(Menu->GetVisibility(), ESlateVisibility::Hidden);
    EXPECT_TRUE(WidgetTestLog().IsEmpty()) << "a hidden tooltip hears no update";

    // The menu widget is set for the duration of both notifications and cleared again before the
    // checks, which read the visibility chosen during those calls.
    Controller->MainMenuWidget = CreateWidget<UMainMenuWidget>(Controller, UMainMenuWidget::StaticClass());
    Game->OnMainMenuChanged(true);
    Menu->OnMainMenuChanged(true);
    Controller->MainMenuWidget = nullptr;
    EXPECT_EQ(Game->GetVisibility(), ESlateVisibility::Hidden);
    EXPECT_EQ(Menu->GetVisibility(), ESlateVisibility::HitTestInvisible);
    // One entry is right although both tooltips were notified: the game tooltip is hidden by now
    // and therefore hears no update.
    ASSERT_EQ(WidgetTestLog().Num(), 1);
    EXPECT_EQ(WidgetTestLog()[0], FString("Update Menu 1"));
}
