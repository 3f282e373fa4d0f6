#pragma once

#include "Blueprint/DragDropOperation.h"
#include "Blueprint/UserWidget.h"
#include "Blueprint/WidgetBlueprintLibrary.h"
#include "Components/CanvasPanel.h"
#include "Components/RichTextBlock.h"
#include "CoreMinimal.h"
#include "FinderRendererTestTypes.generated.h"

// Hears what a file browser reports.
UCLASS()
class UFilesFinderTestListener : public UObject
{
    GENERATED_BODY()

public:
    TArray<FString> Opened;
    int32 Cancels = 0;

    UFUNCTION()
    void OnFileOpened(FString Filename) { Opened.Add(Filename); }
    UFUNCTION()
    void OnCancel() { ++Cancels; }
};

// A screen whose root is a canvas, for placing widgets by hand.
UCLASS()
class UWidgetTestCanvasScreen : public UUserWidget
{
    GENERATED_BODY()

public:
    UPROPERTY()
    UCanvasPanel* Canvas = nullptr;

    void NativeOnInitialized() override;
};

// A solid block that starts a drag of itself on a left press, counting presses and drags.
UCLASS()
class UWidgetTestDraggable : public UUserWidget
{
    GENERATED_BODY()

public:
    int32 Presses = 0;
    int32 Drags = 0;
    FLinearColor Color = FLinearColor(1.f, 0.f, 0.f, 1.f);

    void NativeOnInitialized() override;
    FReply NativeOnMouseButtonDown(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent) override;
    void NativeOnDragDetected(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent,
                              UDragDropOperation*& OutOperation) override;
};

UCLASS()
class URichTextTestDecorator : public URichTextBlockDecorator
{
    GENERATED_BODY()
};

UCLASS()
class URichTextOtherTestDecorator : public URichTextBlockDecorator
{
    GENERATED_BODY()
};

UCLASS(Abstract)
class URichTextAbstractTestDecorator : public URichTextBlockDecorator
{
    GENERATED_BODY()
};

UCLASS()
class UWidgetTestColorSource : public UObject
{
    GENERATED_BODY()

public:
    UFUNCTION()
    FLinearColor GetColor() const { return FLinearColor(0.f, 0.f, 1.f, 1.f); }
};
