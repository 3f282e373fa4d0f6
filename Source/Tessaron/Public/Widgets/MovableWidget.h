#pragma once

#include "Blueprint/UserWidget.h"
#include "Components/CanvasPanel.h"
#include "CoreMinimal.h"
#include "Math/Vector2D.h"
#include "UObject/WeakObjectPtr.h"
#include "MovableWidget.generated.h"

// A widget that travels from one widget to another; content moves it.
UCLASS(Blueprintable)
class UMovableWidget : public UUserWidget
{
    GENERATED_BODY()

public:
    UPROPERTY(BlueprintReadOnly, Transient)
    TWeakObjectPtr<UUserWidget> StartWidget;
    UPROPERTY(BlueprintReadOnly, Transient)
    TWeakObjectPtr<UUserWidget> EndWidget;
    UPROPERTY(BlueprintReadOnly, Transient)
    TWeakObjectPtr<UUserWidget> EndPositionWidget;
    UPROPERTY(BlueprintReadOnly, Transient)
    FVector2D StartPosition = FVector2D(0.f, 0.f);
    UPROPERTY(BlueprintReadOnly, Transient)
    FVector2D EndPosition = FVector2D(0.f, 0.f);

    // The parent panel is not kept: the movement is drawn wherever content put the widget.
    UFUNCTION(BlueprintCallable)
    void InitializeTargetWidgets(UUserWidget* InStartWidget, UUserWidget* InEndWidget, UUserWidget* InEndPositionWidget, UCanvasPanel* InParentWidget,
                                 FVector2D InStartPosition, FVector2D InEndPosition);
};
