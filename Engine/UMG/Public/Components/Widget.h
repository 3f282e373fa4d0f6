#pragma once

#include "CoreMinimal.h"
#include "Slate/Geometry.h"
#include "Slate/SWidget.h"
#include "Slate/SlateColor.h"
#include "Slate/SlateEnums.h"
#include "Slate/WidgetTransform.h"
#include "UObject/Object.h"
#include "Widget.generated.h"

class APlayerController;
class ULocalPlayer;
class UPanelSlot;
class UPanelWidget;
class UUserWidget;

// Functions a widget property can be bound to instead of holding a value.
DECLARE_DYNAMIC_DELEGATE_RetVal(FLinearColor, FGetLinearColor);
DECLARE_DYNAMIC_DELEGATE_RetVal(FSlateColor, FGetSlateColor);
DECLARE_DYNAMIC_DELEGATE_RetVal(FText, FGetText);

// What widgets and slots share: they own layout widgets they can let go of.
UCLASS(Abstract)
class UVisual : public UObject
{
    GENERATED_BODY()

public:
    // Drops the layout widgets this object made (and, with bReleaseChildren, its children's).
    virtual void ReleaseSlateResources(bool bReleaseChildren) {}
    void BeginDestroy() override;
};

// The object face of a layout widget. A widget object builds its layout widget on first
// need (TakeWidget: RebuildWidget, then SynchronizeProperties pushes every property to it),
// keeps it until ReleaseSlateResources, and builds a new one after that. Property setters
// update the layout widget at once when it exists.
//
// Handlers installed on a layout widget (a replaced mouse-enter handler, say) belong to that
// layout widget: a rebuilt one starts without them.
UCLASS(Abstract)
class UWidget : public UVisual
{
    GENERATED_BODY()

public:
    // The slot the parent panel holds this widget in; null at the top.
    UPROPERTY()
    UPanelSlot* Slot = nullptr;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool bIsEnabled = true;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    ESlateVisibility Visibility = ESlateVisibility::Visible;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    float RenderOpacity = 1.f;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FWidgetTransform RenderTransform;

    // The point the render transform turns and scales about, as a fraction of the size.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FVector2D RenderTransformPivot = FVector2D(0.5f, 0.5f);

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    EWidgetClipping Clipping = EWidgetClipping::Inherit;

    // The layout widget, built now if needed.
    TSharedRef<SWidget> TakeWidget();
    // The layout widget if it exists.
    TSharedPtr<SWidget> GetCachedWidget() const { return MyWidget.Pin(); }
    // Pushes every property to the layout widget (after building it, and when asked).
    virtual void SynchronizeProperties();
    void ReleaseSlateResources(bool bReleaseChildren) override;

    // Geometry of the last paint; empty until the widget was painted.
    const FGeometry& GetCachedGeometry() const;
    const FGeometry& GetTickSpaceGeometry() const { return GetCachedGeometry(); }
    const FGeometry& GetPaintSpaceGeometry() const { return GetCachedGeometry(); }
    // Known only after the widget was measured, that is after its first paint.
    FVector2D GetDesiredSize() const;
    // Measures the widget now (its layout widget is built if needed).
    void ForceLayoutPrepass();

    ESlateVisibility GetVisibility() const { return Visibility; }
    virtual void SetVisibility(ESlateVisibility InVisibility);
    // Neither collapsed nor hidden.
    bool IsVisible() const;
    float GetRenderOpacity() const { return RenderOpacity; }
    void SetRenderOpacity(float InOpacity);
    void SetRenderTransform(const FWidgetTransform& InTransform);
    void SetRenderScale(const FVector2D& Scale);
    void SetRenderShear(const FVector2D& Shear);
    void SetRenderTransformAngle(float Angle);
    void SetRenderTranslation(const FVector2D& Translation);
    void SetRenderTransformPivot(const FVector2D& Pivot);
    bool GetIsEnabled() const { return bIsEnabled; }
    void SetIsEnabled(bool bInIsEnabled);
    void SetClipping(EWidgetClipping InClipping);

    bool IsHovered() const;
    bool HasKeyboardFocus() const;
    void SetKeyboardFocus();

    UPanelWidget* GetParent() const;
    // Takes the widget out of its parent panel (user widgets also out of the viewport).
    virtual void RemoveFromParent();
    // The player this widget belongs to: its own for user widgets, else its user widget's.
    APlayerController* GetOwningPlayer() const;
    ULocalPlayer* GetOwningLocalPlayer() const;
    // The user widget whose tree holds this widget, or null.
    UUserWidget* GetOwningUserWidget() const;
    UWorld* GetWorld() const override;

protected:
    // Makes the layout widget. Subclasses keep what they need of it.
    virtual TSharedRef<SWidget> RebuildWidget();
    // After a rebuild and the first synchronisation.
    virtual void OnWidgetRebuilt() {}
    FLinearColor ResolveColor(const FGetLinearColor& Binding, const FLinearColor& Value) const;

    TWeakPtr<SWidget> MyWidget;
};
