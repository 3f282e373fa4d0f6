#pragma once

#include "ArrowWidgetTypes.h"
#include "AutoText.h"
#include "Blueprint/UserWidget.h"
#include "CoreMinimal.h"
#include "Math/Vector2D.h"
#include "UObject/WeakObjectPtr.h"
#include "ArrowWidget.generated.h"

class AInputController;

// A tutorial hint arrow beside a parent widget. Every tick it takes the first side, in the
// order Up, Down, Right, Left, on which it fits on the screen (a forced side is taken even off
// it), and it is transparent while its parent cannot be measured: hidden, transparent, on an
// inactive switcher page, or with its top-left corner off the screen.
UCLASS()
class UArrowWidget : public UUserWidget
{
    GENERATED_BODY()

public:
    UPROPERTY(BlueprintReadOnly)
    FAutoText Title;

    UPROPERTY(BlueprintReadOnly)
    FAutoText Description;

    UPROPERTY(BlueprintReadOnly)
    EArrowWidgetSetting Setting = EArrowWidgetSetting::AllowBoth;

    UPROPERTY(BlueprintReadOnly)
    FVector2D Alignment = FVector2D(0.f, 0.f);

    // Anchor at a point of the parent (Alignment of its size) instead of at its edge.
    UPROPERTY(BlueprintReadOnly)
    bool UseAlignment = false;

    UPROPERTY(BlueprintReadWrite)
    TWeakObjectPtr<UWidget> ParentWidget;

    // A live parent was given; the arrow goes when it dies.
    UPROPERTY(BlueprintReadWrite)
    bool HadParentWidget = false;

    UPROPERTY(BlueprintReadWrite)
    TWeakObjectPtr<UObject> ControllingObject;

    UPROPERTY(BlueprintReadWrite)
    bool HadControllingObject = false;

    // The head's size in widget units; it is part of the desired size on the current side.
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FVector2D ArrowSize = FVector2D(0.f, 0.f);

    UPROPERTY(BlueprintReadOnly)
    EArrowWidgetPosition ArrowPosition = EArrowWidgetPosition::None;

    UPROPERTY(BlueprintReadOnly)
    FName OptionalID;

    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<AInputController> PlayerController;

    virtual void UpdateArrow();

    UFUNCTION(BlueprintNativeEvent)
    void OnSetup();
    // The side (for a directional arrow the angle or length) changed.
    UFUNCTION(BlueprintNativeEvent)
    void OnArrowPositionChanged();

    // Registers with the controller and starts transparent.
    UFUNCTION(BlueprintCallable)
    virtual void Setup(AInputController* InController, FAutoText InTitle, FAutoText InDescription, EArrowWidgetSetting InSetting,
                       FName InID, UWidget* InParentWidget, FVector2D InAlignment, bool InUseAlignment, UWidget* InSecondaryParent);

    // Shown (hit-test invisible) for the current side only.
    UFUNCTION(BlueprintPure)
    ESlateVisibility GetArrowVisibility(EArrowWidgetPosition InPosition) const;
    UFUNCTION(BlueprintPure)
    FText GetTitle() const { return Title.Text; }
    UFUNCTION(BlueprintPure)
    FText GetDescription() const { return Description.Text; }

    // The widget's top-left corner and size in viewport pixels; false when it or a widget
    // above it is hidden or transparent, sits on an inactive switcher page, has no size, or
    // its corner lies off the screen.
    static bool MeasureWidget(UWidget* Widget, FVector2D& OutTopLeft, FVector2D& OutSize);

protected:
    // Collapsed while the main menu is open; false without a controller.
    bool ShowForController();
};
