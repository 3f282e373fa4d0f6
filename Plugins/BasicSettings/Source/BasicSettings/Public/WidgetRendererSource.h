#pragma once

#include "Blueprint/WidgetBlueprintLibrary.h"
#include "Components/PanelWidget.h"
#include "CoreMinimal.h"
#include "InputCoreTypes.h"
#include "Slate/Margin.h"
#include "UObject/WeakObjectPtr.h"
#include "WidgetRendererSource.generated.h"

class SWidgetRendererSource;
class UOtherWidgetRenderer;

// The slot of a source's child. Its setters write the owning source's fields (the slot's own
// keep their values); synchronising writes the slot's values into the source.
UCLASS()
class USourceWidgetSlot : public UPanelSlot
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere)
    FMargin Padding;

    UPROPERTY(EditAnywhere)
    EHorizontalAlignment HorizontalAlignment = HAlign_Fill;

    UPROPERTY(EditAnywhere)
    EVerticalAlignment VerticalAlignment = VAlign_Fill;

    void SetPadding(FMargin InPadding);
    void SetHorizontalAlignment(EHorizontalAlignment InHorizontalAlignment);
    void SetVerticalAlignment(EVerticalAlignment InVerticalAlignment);

    void BuildSlot(const TSharedRef<SWidgetRendererSource>& InSource);
    void SynchronizeProperties() override;
    void ReleaseSlateResources(bool bReleaseChildren) override;

private:
    class UWidgetRendererSource* OwningSource() const;

    TWeakPtr<SWidgetRendererSource> Source;
};

// Wraps the widget a UOtherWidgetRenderer shows elsewhere; the source keeps the child's place
// in the layout and paints nothing while that renderer is visible.
UCLASS()
class UWidgetRendererSource : public UContentWidget
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    EHorizontalAlignment HorizontalAlignment = HAlign_Fill;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    EVerticalAlignment VerticalAlignment = VAlign_Fill;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FMargin Padding = FMargin(0.f);

    // The renderer that shows this source now; set by the renderer.
    TWeakObjectPtr<UOtherWidgetRenderer> Renderer;

    UFUNCTION(BlueprintCallable)
    void SetPadding(FMargin InPadding);
    UFUNCTION(BlueprintCallable)
    void SetHorizontalAlignment(EHorizontalAlignment InHorizontalAlignment);
    UFUNCTION(BlueprintCallable)
    void SetVerticalAlignment(EVerticalAlignment InVerticalAlignment);
    // Drag detection for a press of DragKey, detected by the renderer while one shows this source
    // (so the drag starts there), else by the source.
    UFUNCTION(BlueprintCallable)
    FEventReply DetectDragIfPressedSource(const FPointerEvent& PointerEvent, FKey DragKey);

    // Gives the built Slate widget the current renderer.
    void RefreshSlateRenderer();
    const TSharedPtr<SWidgetRendererSource>& GetSlateSource() const { return MySource; }

    void SynchronizeProperties() override;
    void ReleaseSlateResources(bool bReleaseChildren) override;

protected:
    TSharedRef<SWidget> RebuildWidget() override;
    UClass* GetSlotClass() const override;
    void OnSlotAdded(UPanelSlot* InSlot) override;
    void OnSlotRemoved(UPanelSlot* InSlot) override;

private:
    TSharedPtr<SWidgetRendererSource> MySource;
};
