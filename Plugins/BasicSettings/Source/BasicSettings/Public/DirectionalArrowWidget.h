#pragma once

#include "ArrowWidget.h"
#include "CoreMinimal.h"
#include "DirectionalArrowWidget.generated.h"

// An arrow stretched between two widgets: placed halfway between their facing edges, with
// the length and angle content draws it with.
UCLASS()
class UDirectionalArrowWidget : public UArrowWidget
{
    GENERATED_BODY()

public:
    UPROPERTY(BlueprintReadWrite)
    TWeakObjectPtr<UWidget> SecondaryParentWidget;

    // Distance between the two end points in viewport pixels.
    UPROPERTY(BlueprintReadOnly)
    float Length = 0.f;

    // Direction from the parent to the secondary widget in degrees.
    UPROPERTY(BlueprintReadOnly)
    float Angle = 0.f;

    UPROPERTY(BlueprintReadWrite)
    bool HadSecondaryParentWidget = false;

    void UpdateArrow() override;
    void Setup(AInputController* InController, FAutoText InTitle, FAutoText InDescription, EArrowWidgetSetting InSetting, FName InID,
               UWidget* InParentWidget, FVector2D InAlignment, bool InUseAlignment, UWidget* InSecondaryParent) override;
};
