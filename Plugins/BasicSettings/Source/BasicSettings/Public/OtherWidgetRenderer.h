#pragma once

#include "Components/Widget.h"
#include "CoreMinimal.h"
#include "UObject/WeakObjectPtr.h"
#include "OtherWidgetRenderer.generated.h"

class SOtherWidgetRenderer;

// Shows another widget in a second place on the screen, at this widget's size and position,
// and starts a drag on it when the player presses here. Pointed at a UWidgetRendererSource it
// shows the source's child, and the source leaves its own place empty while this is visible.
UCLASS()
class UOtherWidgetRenderer : public UWidget
{
    GENERATED_BODY()

public:
    // Handed to the Slate renderer; it does not tint the painted copy.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FLinearColor DefaultColor = FLinearColor(1.f, 1.f, 1.f, 1.f);

    UPROPERTY()
    FGetLinearColor DefaultColorDelegate;

    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<UWidget> OtherWidget;

    // Receives the drag detection; the other widget does when this is none, dead or this renderer.
    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<UWidget> DragAndDropTarget;

    // Pointing at another widget later leaves the previous source's Renderer as it was.
    UFUNCTION(BlueprintCallable)
    void SetOtherWidget(UWidget* InOther, UWidget* InDragAndDropTarget);
    // A fixed colour, dropping a binding.
    UFUNCTION(BlueprintCallable)
    void SetDefaultColor(FLinearColor InColorAndOpacity);

    void SynchronizeProperties() override;
    void ReleaseSlateResources(bool bReleaseChildren) override;

protected:
    TSharedRef<SWidget> RebuildWidget() override;

private:
    void UpdateSlateWidgets();

    TSharedPtr<SOtherWidgetRenderer> MyRenderer;
};
