/*
 * Builds the test widgets' trees in code, so that no widget assets are needed. The roots are set
 * in NativeOnInitialized, which runs once per widget before its Slate widget is built, so
 * AddWidget and AddBox can count on the canvas. A drag listener at the end makes operations that
 * report back to it.
 */
#include "WidgetTestTypes.h"

#include "Blueprint/WidgetTree.h"
#include "InputController.h"

namespace
{
UImage* MakeImage(UWidgetTree* Tree, FVector2D Size, FName Name = NAME_None)
{
    UImage* Image = Tree->ConstructWidget<UImage>(UImage::StaticClass(), Name);
    // An image's desired size comes from its brush, so this gives it a known size without any
    // texture.
    Image->Brush.ImageSize = Size;
    return Image;
}
} // namespace

void UWorldTestWidget::NativeOnInitialized()
{
    Super::NativeOnInitialized();
    WidgetTree->RootWidget = MakeImage(WidgetTree, FVector2D(40.f, 20.f));
}

void UCanvasTestHostWidget::NativeOnInitialized()
{
    Super::NativeOnInitialized();
    Canvas = WidgetTree->ConstructWidget<UCanvasPanel>(UCanvasPanel::StaticClass(), "Canvas");
    WidgetTree->RootWidget = Canvas;
}

void UCanvasTestHostWidget::AddWidget_Implementation(UUserWidget* Widget, int32 zOrder)
{
    UCanvasPanelSlot* ChildSlot = Canvas->AddChildToCanvas(Widget);
    // The child keeps its own desired size; zOrder decides what lies on top where children
    // overlap.
    ChildSlot->SetAutoSize(true);
    ChildSlot->SetZOrder(zOrder);
}

void UArrowTargetsWidget::NativeOnInitialized()
{
    Super::NativeOnInitialized();
    Canvas = WidgetTree->ConstructWidget<UCanvasPanel>(UCanvasPanel::StaticClass(), "Canvas");
    Pages = WidgetTree->ConstructWidget<UWidgetSwitcher>(UWidgetSwitcher::StaticClass(), "Pages");
    FirstPage = MakeImage(WidgetTree, FVector2D(100.f, 50.f), "FirstPage");
    SecondPage = MakeImage(WidgetTree, FVector2D(100.f, 50.f), "SecondPage");
    Pages->AddChild(FirstPage);
    Pages->AddChild(SecondPage);
    // The switcher covers (800, 500) to (900, 550), with its centre at (850, 525). It shows one
    // page at a time, starting with the first one added.
    UCanvasPanelSlot* PagesSlot = Canvas->AddChildToCanvas(Pages);
    PagesSlot->SetPosition(FVector2D(800.f, 500.f));
    PagesSlot->SetSize(FVector2D(100.f, 50.f));
    WidgetTree->RootWidget = Canvas;
}

UImage* UArrowTargetsWidget::AddBox(FVector2D Position, FVector2D Size)
{
    UImage* Box = MakeImage(WidgetTree, Size);
    UCanvasPanelSlot* BoxSlot = Canvas->AddChildToCanvas(Box);
    BoxSlot->SetPosition(Position);
    // The slot's size is what counts in the layout, as auto size is off here.
    BoxSlot->SetSize(Size);
    return Box;
}

void UArrowTestWidget::NativeOnInitialized()
{
    Super::NativeOnInitialized();
    WidgetTree->RootWidget = MakeImage(WidgetTree, FVector2D(60.f, 30.f));
}

void UDirectionalArrowTestWidget::NativeOnInitialized()
{
    Super::NativeOnInitialized();
    WidgetTree->RootWidget = MakeImage(WidgetTree, FVector2D(20.f, 20.f));
}

UDragDropOperation* UDragTestListener::MakeOperation(AInputController* Controller, const char* Tag)
{
    // With the listener as outer, the operation keeps it alive for as long as the operation itself
    // is referenced, so the handlers bound below stay reachable.
    UDragDropOperation* Operation = NewObject<UDragDropOperation>(this);
    Operation->Tag = Tag;
    Operation->DefaultDragVisual = ::CreateWidget<UWorldTestWidget>(Controller);
    Operation->OnDrop.AddDynamic(this, &UDragTestListener::HearDrop);
    Operation->OnDragCancelled.AddDynamic(this, &UDragTestListener::HearCancel);
    Operation->OnDragged.AddDynamic(this, &UDragTestListener::HearDrag);
    return Operation;
}
