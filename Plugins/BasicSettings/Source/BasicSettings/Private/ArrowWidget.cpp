/*
 * Places a hint arrow beside a parent widget, on the first allowed side where it fits into the
 * viewport. Setup stores the parent and the rules and adds the arrow to the controller's list;
 * UpdateArrow then checks the controller, measures the parent and tries the sides. A parent that
 * cannot be measured leaves the arrow transparent, and the next update tries again. ArrowPosition
 * carries over between updates, because the desired size depends on the side taken last.
 */
#include "ArrowWidget.h"

#include "Blueprint/WidgetLayoutLibrary.h"
#include "Components/PanelWidget.h"
#include "Components/WidgetSwitcher.h"
#include "InputController.h"

namespace
{
constexpr float SmallNumber = 1e-8f;

bool IsForced(EArrowWidgetSetting Setting)
{
    // Relies on the order of the enum: ForceUp and whatever has a higher value count as forced.
    return Setting >= EArrowWidgetSetting::ForceUp;
}

// Whether a setting lets the arrow try a side.
bool AllowsSide(EArrowWidgetSetting Setting, EArrowWidgetPosition Side)
{
    const bool bVertical = Side == EArrowWidgetPosition::Up || Side == EArrowWidgetPosition::Down;
    if (Setting == EArrowWidgetSetting::AllowBoth)
    {
        return true;
    }
    if (Setting == EArrowWidgetSetting::HorizontalOnly)
    {
        return !bVertical;
    }
    if (Setting == EArrowWidgetSetting::VerticalOnly)
    {
        return bVertical;
    }
    // What remains is a forced setting, which allows just its own side.
    switch (Side)
    {
    case EArrowWidgetPosition::Up:
        return Setting == EArrowWidgetSetting::ForceUp;
    case EArrowWidgetPosition::Down:
        return Setting == EArrowWidgetSetting::ForceDown;
    case EArrowWidgetPosition::Right:
        return Setting == EArrowWidgetSetting::ForceRight;
    case EArrowWidgetPosition::Left:
        return Setting == EArrowWidgetSetting::ForceLeft;
    default:
        return false;
    }
}

// A widget on the way up that hides what lies below it.
bool HidesChildren(const UWidget& Widget)
{
    if (!Widget.IsVisible() || Widget.GetRenderOpacity() <= SmallNumber)
    {
        return true;
    }
    // An inactive child of a switcher can still report itself as visible, so the switcher has to
    // be asked.
    const UWidgetSwitcher* Switcher = Cast<UWidgetSwitcher>(Widget.GetParent());
    return Switcher && Switcher->GetActiveWidget() != &Widget;
}
} // namespace

// Gives the top-left corner and size in viewport pixels. The outputs may already be written when
// the result is false, so they count only on true.
bool UArrowWidget::MeasureWidget(UWidget* Widget, FVector2D& OutTopLeft, FVector2D& OutSize)
{
    if (!IsValid(Widget))
    {
        return false;
    }
    // Up through parents, and through outers where there is no parent: a user widget's root
    // lies in its widget tree, whose outer is the user widget.
    for (UObject* Current = Widget; Current;)
    {
        UWidget* AsWidget = Cast<UWidget>(Current);
        if (AsWidget && IsValid(AsWidget))
        {
            if (HidesChildren(*AsWidget))
            {
                return false;
            }
            if (UPanelWidget* Parent = AsWidget->GetParent())
            {
                // The parent chain comes before the outer chain, since a panel's children usually
                // have the widget tree as outer and the panels between would be missed.
                Current = Parent;
                continue;
            }
        }
        Current = Current->GetOuter();
    }
    const FGeometry& Geometry = Widget->GetCachedGeometry();
    FVector2D TopLeft;
    FVector2D BottomRight;
    FVector2D Unused;
    USlateBlueprintLibrary::AbsoluteToViewport(Widget, Geometry.LocalToAbsolute(FVector2D(0.f, 0.f)), TopLeft, Unused);
    USlateBlueprintLibrary::AbsoluteToViewport(Widget, Geometry.LocalToAbsolute(Geometry.GetLocalSize()), BottomRight, Unused);
    OutTopLeft = TopLeft;
    OutSize = BottomRight - TopLeft;
    if (OutSize.X <= SmallNumber || OutSize.Y <= SmallNumber)
    {
        return false;
    }
    const FVector2D Viewport = UWidgetLayoutLibrary::GetViewportSize(Widget);
    // Only the top-left corner is tested, and strictly: a widget at X = 0 fails, while one that
    // runs over the right edge passes as long as its corner is inside.
    return TopLeft.X > 0.f && TopLeft.X < Viewport.X && TopLeft.Y > 0.f && TopLeft.Y < Viewport.Y;
}

// The result tells whether there is a controller, not whether the arrow shows: in the main menu it
// collapses the arrow and still returns true.
bool UArrowWidget::ShowForController()
{
    const AInputController* Controller = PlayerController.Get();
    if (!Controller)
    {
        return false;
    }
    SetVisibility(Controller->IsInMainMenu() ? ESlateVisibility::Collapsed : ESlateVisibility::HitTestInvisible);
    return true;
}

void UArrowWidget::UpdateArrow()
{
    if (!ShowForController())
    {
        return;
    }
    const float Scale = UWidgetLayoutLibrary::GetViewportScale(this);
    const FVector2D Viewport = UWidgetLayoutLibrary::GetViewportSize(this);
    FVector2D P;
    FVector2D S;
    if (!MeasureWidget(ParentWidget.Get(), P, S))
    {
        SetRenderOpacity(0.f);
        return;
    }
    SetRenderOpacity(1.f);
    if (UseAlignment)
    {
        // From here P is the aligned point inside the parent, so the cases below drop their own
        // alignment terms when UseAlignment is set.
        P += S * Alignment;
    }
    // The desired size is in unscaled units, while P, S and the viewport are in pixels, hence the
    // scale. At scale 1, a desired size of 60 by 40 on side Up with a 10 by 10 head gives a body
    // of 60 by 30; left and right are then tried at 70 by 30.
    const FVector2D Desired = GetDesiredSize();
    float BodyWidth = Scale * Desired.X;
    float BodyHeight = Scale * Desired.Y;
    const float HeadWidth = Scale * ArrowSize.X;
    const float HeadHeight = Scale * ArrowSize.Y;
    // The desired size holds the head on the side the arrow is on now.
    if (ArrowPosition == EArrowWidgetPosition::Up || ArrowPosition == EArrowWidgetPosition::Down)
    {
        BodyHeight -= HeadHeight;
    }
    else if (ArrowPosition == EArrowWidgetPosition::Right || ArrowPosition == EArrowWidgetPosition::Left)
    {
        BodyWidth -= HeadWidth;
    }

    // The array order is the order of preference, as the loop stops at the first side that fits.
    const EArrowWidgetPosition Sides[] = {EArrowWidgetPosition::Up, EArrowWidgetPosition::Down, EArrowWidgetPosition::Right,
                                          EArrowWidgetPosition::Left};
    // If no side fits, None stays, the arrow goes to P itself, and the next update has no head to
    // subtract.
    EArrowWidgetPosition Taken = EArrowWidgetPosition::None;
    FVector2D Position = P;
    for (EArrowWidgetPosition Side : Sides)
    {
        if (!AllowsSide(Setting, Side))
        {
            continue;
        }
        FVector2D Corner;
        FVector2D Size;
        switch (Side)
        {
        // Up puts the arrow below the parent. With a parent at (100, 50) of size 40 by 30, no
        // alignment and a body 60 wide, the corner is (70, 80).
        case EArrowWidgetPosition::Up:
            Corner = FVector2D(P.X - BodyWidth / 2.f, UseAlignment ? P.Y : P.Y + S.Y);
            Corner.X += UseAlignment ? 0.f : S.X * Alignment.X;
            Size = FVector2D(BodyWidth, BodyHeight + HeadHeight);
            break;
        case EArrowWidgetPosition::Down:
            Corner = FVector2D(P.X - BodyWidth / 2.f + S.X / 2.f, P.Y - BodyHeight - HeadHeight);
            Corner.X += UseAlignment ? 0.f : S.X * Alignment.X;
            Size = FVector2D(BodyWidth, BodyHeight + HeadHeight);
            break;
        case EArrowWidgetPosition::Right:
            Corner = FVector2D(P.X - BodyWidth - HeadWidth, P.Y - BodyHeight / 2.f);
            Corner.Y += UseAlignment ? 0.f : S.Y * Alignment.X;
            Size = FVector2D(BodyWidth + HeadWidth, BodyHeight);
            break;
        default:
            Corner = FVector2D(UseAlignment ? P.X : P.X + S.X, P.Y - BodyHeight / 2.f);
            Corner.Y += UseAlignment ? 0.f : S.Y * Alignment.X;
            Size = FVector2D(BodyWidth + HeadWidth, BodyHeight);
            break;
        }
        const bool bFits = Corner.X >= 0.f && Corner.X + Size.X <= Viewport.X && Corner.Y >= 0.f && Corner.Y + Size.Y <= Viewport.Y;
        // A forced side is taken even when it runs off the viewport.
        if (IsForced(Setting) || bFits)
        {
            Taken = Side;
            Position = Corner;
            break;
        }
    }
    // The flag removes the DPI scale, since Position is in pixels.
    SetPositionInViewport(Position, true);
    if (Taken != ArrowPosition)
    {
        // Stored before the event, so that a handler calling GetArrowVisibility sees the new side.
        ArrowPosition = Taken;
        OnArrowPositionChanged();
    }
}

void UArrowWidget::Setup(AInputController* InController, FAutoText InTitle, FAutoText InDescription, EArrowWidgetSetting InSetting,
                         FName InID, UWidget* InParentWidget, FVector2D InAlignment, bool InUseAlignment, UWidget* InSecondaryParent)
{
    if (IsValid(InController))
    {
        InController->ArrowWidgets.Add(this);
    }
    PlayerController = InController;
    Title = InTitle;
    Description = InDescription;
    ParentWidget = InParentWidget;
    // Remembers that a parent was given, which ParentWidget can no longer tell once the parent is
    // destroyed.
    HadParentWidget = IsValid(InParentWidget);
    OptionalID = InID;
    UseAlignment = InUseAlignment;
    Setting = InSetting;
    Alignment = InAlignment;
    // Stays transparent until UpdateArrow has measured the parent.
    SetRenderOpacity(0.f);
    OnSetup();
}

ESlateVisibility UArrowWidget::GetArrowVisibility(EArrowWidgetPosition InPosition) const
{
    // The heads of the other sides are collapsed and so take no layout space, which is why the
    // desired size holds the head of one side.
    return InPosition == ArrowPosition ? ESlateVisibility::HitTestInvisible : ESlateVisibility::Collapsed;
}

void UArrowWidget::OnSetup_Implementation() {}
void UArrowWidget::OnArrowPositionChanged_Implementation() {}
