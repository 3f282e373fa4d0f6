/*
 * Builds the trees of two test widgets in code as they initialise, and turns a press on the
 * draggable one into a drag that carries the widget itself.
 */
#include "FinderRendererTestTypes.h"

#include "Blueprint/WidgetTree.h"
#include "Components/Image.h"

void UWidgetTestCanvasScreen::NativeOnInitialized()
{
    Canvas = WidgetTree->ConstructWidget<UCanvasPanel>(UCanvasPanel::StaticClass(), "Canvas");
    WidgetTree->RootWidget = Canvas;
}

void UWidgetTestDraggable::NativeOnInitialized()
{
    UImage* Block = WidgetTree->ConstructWidget<UImage>(UImage::StaticClass(), "Block");
    Block->SetBrush(FSlateBrush::Solid(Color));
    Block->SetBrushSize(FVector2D(40.f, 40.f));
    WidgetTree->RootWidget = Block;
}

FReply UWidgetTestDraggable::NativeOnMouseButtonDown(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent)
{
    // Counted before the button is looked at, so a press of another button counts too although it
    // starts no drag.
    ++Presses;
    return UWidgetBlueprintLibrary::DetectDragIfPressed(InMouseEvent, this, EKeys::LeftMouseButton).NativeReply;
}

void UWidgetTestDraggable::NativeOnDragDetected(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent,
                                                UDragDropOperation*& OutOperation)
{
    ++Drags;
    OutOperation = NewObject<UDragDropOperation>(this);
    OutOperation->Payload = this;
}
