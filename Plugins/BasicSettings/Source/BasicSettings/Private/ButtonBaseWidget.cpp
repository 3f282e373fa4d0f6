/*
 * Reports button clicks to its own hook and to listeners, and passes its text on for display,
 * upper-cased on request.
 */
#include "ButtonBaseWidget.h"

#include "Blueprint/WidgetBlueprintLibrary.h"
#include "InputController.h"

// The button's own hook runs before the listeners, and focus goes back to the game viewport last,
// so it overrides a focus set by either.
void UButtonBaseWidget::Click()
{
    OnClicked();
    OnClick.Broadcast(Index);
    UWidgetBlueprintLibrary::SetFocusToGameViewport();
}

void UButtonBaseWidget::SetText(FText InText)
{
    ButtonText.Text = InText;
    ShowText();
}

void UButtonBaseWidget::ShowText()
{
    // Upper-casing applies to the shown copy; ButtonText keeps the text as given.
    OnSetText(TextToUpper ? ButtonText.Text.ToUpper() : ButtonText.Text);
}

UClass* UButtonBaseWidget::LoadButtonBaseWidget(TSoftClassPtr<UButtonBaseWidget> InClass)
{
    return InClass.LoadSynchronous();
}

void UButtonBaseWidget::OnClicked_Implementation() {}
void UButtonBaseWidget::OnSetText_Implementation(FText Text) {}

void UButtonBaseWidget::NativePreConstruct()
{
    ShowText();
    Super::NativePreConstruct();
}

void UButtonBaseWidget::NativeConstruct()
{
    // Null when the owning player is another kind of controller.
    InputController = Cast<AInputController>(GetOwningPlayer());
    Super::NativeConstruct();
}

void UButtonBaseWidget::NativeOnMouseEnter(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent)
{
    IsMouseHovering = true;
    Super::NativeOnMouseEnter(InGeometry, InMouseEvent);
}

void UButtonBaseWidget::NativeOnMouseLeave(const FPointerEvent& InMouseEvent)
{
    IsMouseHovering = false;
    Super::NativeOnMouseLeave(InMouseEvent);
}
