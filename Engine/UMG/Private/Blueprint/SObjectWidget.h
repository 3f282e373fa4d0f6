#pragma once

#include "CoreMinimal.h"
#include "Slate/SWidget.h"
#include "UObject/WeakObjectPtr.h"

class UUserWidget;

// The layout widget of a user widget: shows the tree's root and hands ticks and input to the
// user widget's native events. Its end destructs the user widget when it is still the one
// the user widget was built with.
class SObjectWidget : public SCompoundWidget
{
public:
    SObjectWidget(UUserWidget* InWidget, const TSharedRef<SWidget>& InContent);
    ~SObjectWidget() override;
    const char* GetTypeName() const override { return "SObjectWidget"; }

    UUserWidget* GetWidgetObject() const { return WidgetObject.Get(); }
    void SetContent(const TSharedRef<SWidget>& InContent) { ChildSlot[InContent]; }
    // Detaches from the user widget (it destructs on its own).
    void ResetWidget() { WidgetObject.Reset(); }
    void SetFocusable(bool bInFocusable) { bFocusable = bInFocusable; }

    void Tick(const FGeometry& AllottedGeometry, double InCurrentTime, float InDeltaTime) override;
    void OnMouseEnter(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
    void OnMouseLeave(const FPointerEvent& MouseEvent) override;
    FReply OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
    FReply OnMouseButtonUp(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
    FReply OnMouseMove(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
    FReply OnMouseWheel(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
    FReply OnMouseButtonDoubleClick(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
    FReply OnKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent) override;
    FReply OnKeyUp(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent) override;
    FReply OnFocusReceived(const FGeometry& MyGeometry, const FFocusEvent& InFocusEvent) override;
    void OnFocusLost(const FFocusEvent& InFocusEvent) override;
    FReply OnDragDetected(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
    void OnDragEnter(const FGeometry& MyGeometry, const FDragDropEvent& DragDropEvent) override;
    void OnDragLeave(const FDragDropEvent& DragDropEvent) override;
    FReply OnDragOver(const FGeometry& MyGeometry, const FDragDropEvent& DragDropEvent) override;
    FReply OnDrop(const FGeometry& MyGeometry, const FDragDropEvent& DragDropEvent) override;
    bool SupportsKeyboardFocus() const override { return bFocusable; }

private:
    TWeakObjectPtr<UUserWidget> WidgetObject;
    bool bFocusable = false;
};
