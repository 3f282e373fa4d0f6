/*
 * Places an arrow between two widgets in the viewport. UpdateArrow measures both, pulls the ends
 * towards each other on each axis, centres the arrow between them and announces a new angle or
 * length. The arrow is hidden while either widget is missing, invisible or unmeasured.
 */
#include "DirectionalArrowWidget.h"

#include <cmath>

namespace
{
constexpr float SmallNumber = 1e-8f;

bool IsShownAndMeasured(UWidget* Widget, FVector2D& OutTopLeft, FVector2D& OutSize)
{
    return IsValid(Widget) && Widget->IsVisible() && UArrowWidget::MeasureWidget(Widget, OutTopLeft, OutSize);
}

// Each end moves towards the middle of the two centres, but not past its widget's far edge.
void MeetHalfway(float& First, float FirstSize, float& Second, float SecondSize)
{
    // First and Second are near edges, so half of each size is added to reach the centres. First 0
    // of size 100 and Second 300 of size 50 have centres 50 and 325 and Middle 187.5: First stops
    // at its far edge, 100, and Second stays at 300.
    const float Middle = ((FirstSize + SecondSize) / 2.f + First + Second) / 2.f;
    if (Middle >= First)
    {
        First = FMath::Min(First + FirstSize, Middle);
    }
    if (Middle >= Second)
    {
        Second = FMath::Min(Second + SecondSize, Middle);
    }
}
} // namespace

void UDirectionalArrowWidget::UpdateArrow()
{
    if (!ShowForController())
    {
        return;
    }
    FVector2D P1;
    FVector2D S1;
    FVector2D P2;
    FVector2D S2;
    if (!IsShownAndMeasured(ParentWidget.Get(), P1, S1) || !IsShownAndMeasured(SecondaryParentWidget.Get(), P2, S2))
    {
        SetRenderOpacity(0.f);
        return;
    }
    SetRenderOpacity(1.f);
    MeetHalfway(P1.X, S1.X, P2.X, S2.X);
    MeetHalfway(P1.Y, S1.Y, P2.Y, S2.Y);
    SetPositionInViewport((P1 + P2) / 2.f, true);
    const FVector2D Between = P2 - P1;
    const float NewLength = Between.Size();
    const FVector2D Direction = Between.GetSafeNormal();
    const float NewAngle = FMath::RadiansToDegrees(std::atan2(Direction.Y, Direction.X));
    // When both widgets move together, angle and length stay the same and no notification follows;
    // the position is already set above.
    if (std::fabs(NewAngle - Angle) > SmallNumber || std::fabs(NewLength - Length) > SmallNumber)
    {
        SetRenderOpacity(1.f);
        Angle = NewAngle;
        Length = NewLength;
        OnArrowPositionChanged();
    }
}

void UDirectionalArrowWidget::Setup(AInputController* InController, FAutoText InTitle, FAutoText InDescription,
                                    EArrowWidgetSetting InSetting, FName InID, UWidget* InParentWidget, FVector2D InAlignment,
                                    bool InUseAlignment, UWidget* InSecondaryParent)
{
    SecondaryParentWidget = InSecondaryParent;
    // Kept apart from the pointer, so it still tells that there was a second widget once that one
    // is destroyed.
    HadSecondaryParentWidget = IsValid(InSecondaryParent);
    Super::Setup(InController, InTitle, InDescription, InSetting, InID, InParentWidget, InAlignment, InUseAlignment, InSecondaryParent);
}
