/*
 * Runs the life of one tooltip: waiting, appearing, locking, being held open and closing.
 * SetupTooltip stores the content and resets the timers, then one of the SetOwner functions
 * records the owner's rectangle in viewport pixels and makes the tooltip transparent, and
 * NativeTick does the rest. It counts the times down, decides whether the pointer still holds the
 * tooltip, and places it through UpdatePositionInViewport. Tooltips share one set of cached player
 * timings and are registered by ID on the strategy controller, so closing first checks that the ID
 * still belongs to this widget. Tooltips not in the viewport skip the timing and placement.
 */
#include "Widgets/TooltipWidget.h"

#include "BaseWidget.h"
#include "Blueprint/WidgetLayoutLibrary.h"
#include "Components/PanelWidget.h"
#include "GameInstance.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "Strategy/StrategyPlayerController.h"
#include "Strategy/Tessaron_GameState.h"
#include "Strategy/TutorialStepState.h"
#include "World.h"

#include <algorithm>

namespace
{
// The player's tooltip settings as they stood when the first tooltip of the run was set up
// (the despawn time: when the first owner was hovered).
struct FCachedTooltipTimings
{
    bool bHasSetupTimings = false;
    float LockTime = 0.f;
    float SpawnTime = 0.f;
    bool SpawnTimeOverride = false;
    // Has its own flag because the despawn time is read in NativeTick, later than the setup times.
    bool bHasDespawnTime = false;
    float DespawnTime = 0.f;
};

// One instance for the whole process, shared by the tooltips of every controller. Once filled,
// later changes to the controller's values have no effect until it is reset.
FCachedTooltipTimings& CachedTimings()
{
    static FCachedTooltipTimings Timings;
    return Timings;
}

// Of the two results the pixel position is kept, not the DPI-scaled one. Owner rectangle, tooltip
// size and pointer are compared in pixels, and the scale is taken out once, when the position is
// set.
FVector2D ToViewportPixels(const UObject* WorldContext, FVector2D Absolute)
{
    FVector2D Pixel;
    FVector2D Viewport;
    USlateBlueprintLibrary::AbsoluteToViewport(WorldContext, Absolute, Pixel, Viewport);
    return Pixel;
}

// The search begins at the outer, so a base widget passed in does not find itself.
UBaseWidget* NearestOuterBaseWidget(const UObject* Object)
{
    for (UObject* Outer = Object ? Object->GetOuter() : nullptr; Outer; Outer = Outer->GetOuter())
    {
        if (UBaseWidget* Base = Cast<UBaseWidget>(Outer))
        {
            return Base;
        }
    }
    return nullptr;
}
} // namespace

void UTooltipWidget::ResetCachedTimingsForTests()
{
    CachedTimings() = FCachedTooltipTimings();
}

// Asks the given object for its world directly, without walking its outers, and gives null if the
// world, game instance or controller is missing or the controller is of another class.
AStrategyPlayerController* UTooltipWidget::FindStrategyController(const UObject* WorldContext)
{
    UWorld* World = WorldContext ? WorldContext->GetWorld() : nullptr;
    UGameInstance* WorldGameInstance = World ? World->GetGameInstance() : nullptr;
    if (!WorldGameInstance)
    {
        return nullptr;
    }
    AStrategyPlayerController* Controller = Cast<AStrategyPlayerController>(WorldGameInstance->GetFirstLocalPlayerController(World));
    return IsValid(Controller) ? Controller : nullptr;
}

void UTooltipWidget::SetupTooltip(AStrategyPlayerController* Controller, FName ID, const FText& InText, UMaterialInterface* Material,
                                  const FText& InTitle, UObject* CustomObject, UTooltipWidget* Parent, bool IntoViewport,
                                  bool InMenuTooltip, float InStartTime, const TArray<FText>& AdditionalTexts,
                                  TSoftClassPtr<ATutorialStepState> InTutorial)
{
    StrategyPlayerController = Controller;
    UWorld* World = Controller ? Controller->GetWorld() : nullptr;
    GameState = World ? Cast<ATessaron_GameState>(World->GetGameState()) : nullptr;
    GameInstance = Controller ? Cast<UTessaron_GameInstance>(Controller->GameInstance.Get()) : nullptr;

    TooltipID = ID;
    Text = InText;
    Title = InTitle;
    Object = CustomObject;
    ParentTooltip = Parent;
    InViewport = IntoViewport;
    TooltipMaterial = Material;
    MenuTooltip = InMenuTooltip;
    IsTooltipHovered = false;
    AdditionalText = AdditionalTexts;
    HasSetPosition = false;
    HasPaintedAfterSettingPosition = false;
    Tutorial = InTutorial;

    FCachedTooltipTimings& Timings = CachedTimings();
    // Without a controller the cache stays unfilled, so zeros are not kept for later tooltips.
    if (!Timings.bHasSetupTimings && Controller)
    {
        Timings.bHasSetupTimings = true;
        Timings.LockTime = Controller->CurrentTooltipLockTime;
        Timings.SpawnTime = Controller->CurrentTooltipSpawnTime;
        Timings.SpawnTimeOverride = Controller->CurrentTooltipSpawnTimeOverride;
    }
    LockTime = Timings.LockTime;
    CurrentTime = 0.f;
    VisibleTime = 0.f;
    // The player's spawn time replaces the caller's start time only when its override is on. A
    // start time of 0.5 with an overriding 0.2 waits 0.2; a negative result becomes 0 and shows
    // without waiting.
    WaitTime = std::max(Timings.SpawnTimeOverride ? Timings.SpawnTime : InStartTime, 0.f);
    ExtendedSize = FVector2D(4.f, 4.f);
    IsLocked = false;
    // Comes last so the hook sees the finished setup.
    OnSetup();
}

void UTooltipWidget::SetViewportVisibility(ESlateVisibility InVisibility)
{
    if (GetVisibility() != InVisibility)
    {
        SetVisibility(InVisibility);
    }
}

// Recomputes visibility from the current state, so it has to be called after a change to the lock,
// the placement or the main menu. A tooltip embedded in another widget is shown straight away.
void UTooltipWidget::Update()
{
    if (!InViewport)
    {
        SetViewportVisibility(ESlateVisibility::SelfHitTestInvisible);
        OnUpdate(true);
        return;
    }
    AStrategyPlayerController* Controller = StrategyPlayerController.Get();
    // A menu tooltip shows only while the main menu exists, and an ordinary one only while it does
    // not.
    if (!IsValid(Controller) || MenuTooltip != (Controller->MainMenuWidget != nullptr))
    {
        SetViewportVisibility(ESlateVisibility::Hidden);
        return;
    }
    // Read before the visibility changes below, so OnUpdate learns whether the tooltip is just
    // coming out of hiding.
    const ESlateVisibility Current = GetVisibility();
    OnUpdate(Current == ESlateVisibility::Collapsed || Current == ESlateVisibility::Hidden);
    // Only a locked, placed tooltip lets the pointer reach its links; it never takes hits itself.
    SetViewportVisibility(IsLocked && HasPaintedAfterSettingPosition ? ESlateVisibility::SelfHitTestInvisible
                                                                     : ESlateVisibility::HitTestInvisible);
}

void UTooltipWidget::SetIsOwnerHovered(bool InHovered)
{
    if (IsOwnerHovered != InHovered)
    {
        IsOwnerHovered = InHovered;
        Update();
    }
}

// Records the owner's rectangle from its cached geometry, adjusted for the render scale of the
// nearest base widget around it. HasSetPosition is cleared so the next placement uses the new
// rectangle.
void UTooltipWidget::SetOwnerFromWidget(UWidget* Owner)
{
    if (!InViewport || !Owner)
    {
        return;
    }
    HasSetPosition = false;
    const FGeometry& Geometry = Owner->GetCachedGeometry();
    FVector2D TopLeft = ToViewportPixels(this, Geometry.GetAbsolutePosition());
    FVector2D BottomRight = ToViewportPixels(this, Geometry.GetAbsolutePosition() + Geometry.GetAbsoluteSize());
    if (const UBaseWidget* Base = NearestOuterBaseWidget(Owner))
    {
        const FGeometry& BaseGeometry = Base->GetCachedGeometry();
        const FVector2D BaseTopLeft = ToViewportPixels(this, BaseGeometry.GetAbsolutePosition());
        const FVector2D BaseSize = ToViewportPixels(this, BaseGeometry.GetAbsolutePosition() + BaseGeometry.GetAbsoluteSize()) - BaseTopLeft;
        const FVector2D Pivot = BaseTopLeft + Base->RenderTransformPivot * BaseSize;
        const FVector2D Scale = Base->RenderTransform.Scale;
        // Scales both corners about the base widget's pivot. With the pivot at x 100 and a scale
        // of 1.2, a left edge at 150 moves to 100 + 50 * 1.2 = 160.
        TopLeft = Pivot + (TopLeft - Pivot) * Scale;
        BottomRight = Pivot + (BottomRight - Pivot) * Scale;
    }
    OwnerPos = TopLeft;
    OwnerSize = BottomRight - TopLeft;
    // Transparent until the tick has placed it, so it does not flash at its previous position.
    SetRenderOpacity(0.f);
}

void UTooltipWidget::SetOwnerFromGeometry(const FGeometry& Geometry)
{
    if (!InViewport)
    {
        return;
    }
    OwnerPos = ToViewportPixels(this, Geometry.GetAbsolutePosition());
    OwnerSize = ToViewportPixels(this, Geometry.GetAbsolutePosition() + Geometry.GetAbsoluteSize()) - OwnerPos;
    HasSetPosition = false;
    SetRenderOpacity(0.f);
}

void UTooltipWidget::SetOwnerPositionAndSize(FVector2D Position, FVector2D Size)
{
    if (!InViewport)
    {
        return;
    }
    HasSetPosition = false;
    OwnerPos = Position;
    OwnerSize = Size;
    SetRenderOpacity(0.f);
}

float UTooltipWidget::GetTimeFraction() const
{
    // A lock time of 0 or less (a player setting) locks at once.
    if (IsLocked || LockTime <= 0.f)
    {
        return 1.f;
    }
    // Stays below 1 while unlocked, because NativeTick locks the tooltip once the quotient reaches
    // 1. A VisibleTime of 0.3 with a LockTime of 1.2 gives 0.25.
    return VisibleTime / LockTime;
}

// Update looks at the controller's MainMenuWidget, not at the argument, so that pointer must
// already have changed when this is called.
void UTooltipWidget::OnMainMenuChanged(bool InMainMenu)
{
    Update();
}

void UTooltipWidget::CalculateDesiredPosition_Implementation(FVector2D InDesiredPos, FVector2D InMousePos, FVector2D& OutDesiredPos)
{
    OutDesiredPos = InDesiredPos;
}

void UTooltipWidget::OnUpdate_Implementation(bool BecameVisible) {}

void UTooltipWidget::OnSetup_Implementation() {}

// Walks up from Widget, which is not itself a candidate. The panel parent is preferred; at the
// root of a widget tree there is none, and the outer leads on to the user widget that owns the
// tree.
UTooltipWidget* UTooltipWidget::FindTooltipAncestor(UWidget* Widget)
{
    if (!Widget)
    {
        return nullptr;
    }
    UObject* Current = Widget->GetParent() ? static_cast<UObject*>(Widget->GetParent()) : Widget->GetOuter();
    while (Current)
    {
        if (UTooltipWidget* Tooltip = Cast<UTooltipWidget>(Current))
        {
            return Tooltip;
        }
        UWidget* AsWidget = Cast<UWidget>(Current);
        UPanelWidget* Parent = AsWidget ? AsWidget->GetParent() : nullptr;
        Current = Parent ? static_cast<UObject*>(Parent) : Current->GetOuter();
    }
    return nullptr;
}

// Follows ParentTooltip upwards and stops at the first dead parent. A tooltip is not its own
// descendant unless the chain is a ring, and a null Tooltip gives false.
bool UTooltipWidget::IsDescendantOf(const UTooltipWidget* Tooltip, const UTooltipWidget* Ancestor)
{
    // A pooled tooltip reused below its own former child makes the chain a ring.
    TArray<const UTooltipWidget*> Seen;
    for (const UTooltipWidget* Current = Tooltip; Current && !Seen.Contains(Current);)
    {
        Seen.Add(Current);
        const UTooltipWidget* Parent = Current->ParentTooltip.Get();
        if (!IsValid(Parent))
        {
            return false;
        }
        if (Parent == Ancestor)
        {
            return true;
        }
        Current = Parent;
    }
    return false;
}

// Tells whether the widget that opened this tooltip has left the screen. No recorded source counts
// as not gone, while a recorded one that has been destroyed counts as gone.
bool UTooltipWidget::IsSourceGone() const
{
    const AStrategyPlayerController* Controller = StrategyPlayerController.Get();
    const TWeakObjectPtr<UWidget>* Source = Controller ? Controller->TooltipSources.Find(TooltipID) : nullptr;
    if (!Source)
    {
        return false;
    }
    UWidget* SourceWidget = Source->Get();
    if (!IsValid(SourceWidget))
    {
        return true;
    }
    UWidget* Tested = SourceWidget;
    // A source inside another tooltip may keep its panel parent after that tooltip has been taken
    // off the screen, so the enclosing tooltip is tested in its place.
    if (!Cast<UTooltipWidget>(SourceWidget))
    {
        UTooltipWidget* Ancestor = FindTooltipAncestor(SourceWidget);
        if (IsValid(Ancestor))
        {
            Tested = Ancestor;
        }
    }
    const UUserWidget* AsUserWidget = Cast<UUserWidget>(Tested);
    return !Tested->GetParent() && !(AsUserWidget && AsUserWidget->IsInViewport());
}

bool UTooltipWidget::IsRegisteredUnderID() const
{
    const AStrategyPlayerController* Controller = StrategyPlayerController.Get();
    UTooltipWidget* const* Registered = Controller ? Controller->TooltipWidgets.Find(TooltipID) : nullptr;
    return Registered && *Registered == this;
}

void UTooltipWidget::CloseItself()
{
    // Another tooltip may be open under this one's ID by now (a text change opened it afresh):
    // that one stays.
    if (IsRegisteredUnderID())
    {
        // The controller needs no check here: IsRegisteredUnderID gives true only after reaching
        // it.
        StrategyPlayerController->DestroyTooltip(TooltipID, true);
    }
    else
    {
        RemoveFromParent();
    }
}

void UTooltipWidget::NativeTick(const FGeometry& MyGeometry, float InDeltaTime)
{
    UUserWidget::NativeTick(MyGeometry, InDeltaTime);
    if (!InViewport)
    {
        return;
    }
    AStrategyPlayerController* Controller = StrategyPlayerController.Get();
    // Waits until the tooltip has been placed and the despawn time has run out, so a source that
    // vanishes briefly does not close it at once.
    if (IsValid(Controller) && DestroyWaitTime <= 0.f && HasSetPosition && IsSourceGone())
    {
        CloseItself();
        return;
    }

    // The hold test further down also runs during this wait, so leaving the owner early can close
    // the tooltip before it was ever visible.
    if (WaitTime > 0.f)
    {
        WaitTime = std::max(WaitTime - InDeltaTime, 0.f);
        SetRenderOpacity(WaitTime > 0.f ? 0.f : 1.f);
    }
    else if (!IsLocked)
    {
        CurrentTime += InDeltaTime;
        if (CurrentTime < StartTime)
        {
            return;
        }
        VisibleTime += InDeltaTime;
        // The zero test comes first and keeps the division from running with a lock time of 0.
        // With a LockTime of 1 and ticks of 0.4, VisibleTime goes 0.4, 0.8, 1.2, and the third
        // tick trims it to 1 and locks.
        if (LockTime <= 0.f || VisibleTime / LockTime >= 1.f)
        {
            VisibleTime = std::max(LockTime, 0.f);
            IsLocked = true;
            Update();
        }
    }

    if (IsValid(Controller))
    {
        float PointerX = 0.f;
        float PointerY = 0.f;
        const bool bPointerInViewport = UWidgetLayoutLibrary::GetMousePosition(Controller, PointerX, PointerY);
        const FVector2D TopLeft = ToViewportPixels(this, MyGeometry.GetAbsolutePosition());
        const FVector2D Size = GetDesiredSize() * UWidgetLayoutLibrary::GetViewportScale(Controller);
        // The bounds are widened by ExtendedSize on each side, edges included: a left edge at 100
        // and a width of 200 with the default 4 accept a pointer from 96 to 304.
        IsTooltipHovered = bPointerInViewport && TopLeft.X - ExtendedSize.X <= PointerX && PointerX <= TopLeft.X + Size.X + ExtendedSize.X &&
                           TopLeft.Y - ExtendedSize.Y <= PointerY && PointerY <= TopLeft.Y + Size.Y + ExtendedSize.Y;

        FCachedTooltipTimings& Timings = CachedTimings();
        if (IsOwnerHovered)
        {
            if (!Timings.bHasDespawnTime)
            {
                Timings.bHasDespawnTime = true;
                Timings.DespawnTime = Controller->CurrentTooltipDespawnTime;
            }
            // Refilled on each tick while the owner is hovered, then counted down. With 0.25 and
            // ticks of 0.1 it falls to 0.15, 0.05 and 0, so the third tick after leaving may close
            // the tooltip.
            DestroyWaitTime = Timings.DespawnTime;
        }
        else
        {
            DestroyWaitTime = std::max(DestroyWaitTime - InDeltaTime, 0.f);
        }

        // The pointer over the tooltip itself counts only once it is locked. A new tooltip whose
        // owner was not marked as hovered usually has nothing to hold it and closes on its first
        // tick.
        const bool bHeld = (IsLocked && IsTooltipHovered) || IsOwnerHovered || Controller->IsAnyChildTooltipHovered(this) || DestroyWaitTime > 0.f;
        if (!bHeld)
        {
            CloseItself();
            return;
        }
    }

    if (HasSetPosition)
    {
        if (!HasPaintedAfterSettingPosition)
        {
            // Runs on a tick after the first placement. The flag is set before Update, which reads
            // it to let the pointer through to the links, and the position is computed again in
            // case the desired size has changed since.
            HasPaintedAfterSettingPosition = true;
            Update();
            UpdatePositionInViewport();
        }
        return;
    }
    if (IsValid(Controller))
    {
        HasSetPosition = true;
        UpdatePositionInViewport();
    }
}

// Places the tooltip above its owner, centred, and looks for another side when there is no room.
// An owner at (400, 300) that is 100 wide and a tooltip of 200 by 100 give X = 450 - 100 = 350 and
// Y = 300 - 100 = 200.
void UTooltipWidget::UpdatePositionInViewport()
{
    AStrategyPlayerController* Controller = StrategyPlayerController.Get();
    if (!InViewport || !IsValid(Controller))
    {
        return;
    }
    const FVector2D ViewportSize = UWidgetLayoutLibrary::GetViewportSize(Controller);
    const float VW = static_cast<float>(static_cast<int32>(ViewportSize.X));
    const float VH = static_cast<float>(static_cast<int32>(ViewportSize.Y));
    float MouseX = 0.f;
    float MouseY = 0.f;
    UWidgetLayoutLibrary::GetMousePosition(Controller, MouseX, MouseY);
    const FVector2D Size = GetDesiredSize() * UWidgetLayoutLibrary::GetViewportScale(Controller);
    const float W = Size.X;
    const float H = Size.Y;
    const float X0 = OwnerPos.X;
    const float Y0 = OwnerPos.Y;
    const float OW = OwnerSize.X;
    const float OH = OwnerSize.Y;

    const float Anchor = UseMousePositionForX ? MouseX : X0 + OW * 0.5f;
    const float CentredX = Anchor - W * 0.5f;
    float X = CentredX < 0.f ? 0.f : std::min(VW - W, CentredX);
    float Y = Y0 - H;
    bool bPlaced = false;
    // Needs a height above one and a half widths and an owner far enough left. In a 1920 wide
    // viewport a tooltip 300 wide qualifies when taller than 450 with its owner's X0 at most 810.
    if (H > 1.5f * W && 2.f * X0 + W <= VW)
    {
        // Tall: beside the owner, centred on the pointer.
        X = X0 + OW;
        const float CentredY = MouseY - H * 0.5f;
        if (CentredY < 0.f)
        {
            // Pinned to the top edge, and marked as placed. The other branch can still come out
            // negative when the tooltip is taller than the viewport, and then falls through to the
            // placement below.
            Y = 0.f;
            bPlaced = true;
        }
        else
        {
            Y = std::min(VH - H, CentredY);
        }
    }
    if (!bPlaced && Y < 0.f)
    {
        // No room above, so below the owner; if that passes the bottom edge, to its right, and if
        // that passes the right edge, to its left. With Y0 50, OH 40, H 300 and VH 320, below
        // would end at 390, so it goes beside the owner with Y raised from -80 to 0.
        Y = Y0 + OH;
        if (Y + H > VH)
        {
            X = X0 + OW;
            const float CentredY = Y0 + OH * 0.5f - H * 0.5f;
            Y = CentredY < 0.f ? 0.f : std::min(VH - H, CentredY);
            if (X + W > VW)
            {
                X = X0 - W;
            }
        }
    }
    // The coordinates are in pixels, so the second argument has the DPI scale removed.
    SetPositionInViewport(FVector2D(X, Y), true);
    // During the wait the tooltip is placed but stays transparent; NativeTick raises the opacity
    // when the wait ends.
    if (WaitTime <= 0.f)
    {
        SetRenderOpacity(1.f);
    }
}

void UTooltipWidget::NativeDestruct()
{
    if (ATessaron_GameState* State = GameState.Get(); IsValid(State))
    {
        // Event bindings and the registry entry are given up before the base class teardown, so
        // neither still leads to this widget afterwards.
        State->ClearAllEvents(this);
    }
    if (AStrategyPlayerController* Controller = StrategyPlayerController.Get(); IsValid(Controller))
    {
        // Only while the registry still knows this tooltip by its ID: another tooltip may be
        // open under it by now.
        if (IsRegisteredUnderID())
        {
            Controller->DestroyTooltip(TooltipID, false);
        }
    }
    UUserWidget::NativeDestruct();
}
