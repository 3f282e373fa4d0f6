#pragma once

#include "CoreMinimal.h"
#include "InputCoreTypes.h"
#include "Slate/SharedPointer.h"

class SWidget;
class FDragDropOperation;

// The answer of an event handler: whether it consumed the event, and what the application
// should do next (capture or release the mouse, move the keyboard focus, watch for a drag).
class FReply
{
public:
    static FReply Handled() { return FReply(true); }
    static FReply Unhandled() { return FReply(false); }

    bool IsEventHandled() const { return bIsHandled; }

    FReply& CaptureMouse(TSharedRef<SWidget> Captor)
    {
        MouseCaptor = Captor;
        return *this;
    }
    FReply& ReleaseMouseCapture()
    {
        bReleaseMouseCapture = true;
        return *this;
    }
    FReply& SetUserFocus(TSharedRef<SWidget> Recipient)
    {
        FocusRecipient = Recipient;
        return *this;
    }
    FReply& ClearUserFocus()
    {
        bClearUserFocus = true;
        return *this;
    }
    // Asks the application to report a drag once the pointer moves far enough with Key held.
    FReply& DetectDrag(TSharedRef<SWidget> DetectingWidget, const FKey& Key)
    {
        DragDetector = DetectingWidget;
        DragKey = Key;
        return *this;
    }

    // Starts dragging an operation (from OnDragDetected).
    FReply& BeginDragDrop(TSharedRef<FDragDropOperation> Operation)
    {
        DragDropContent = Operation;
        return *this;
    }
    const TSharedPtr<FDragDropOperation>& GetDragDropContent() const { return DragDropContent; }

    const TSharedPtr<SWidget>& GetMouseCaptor() const { return MouseCaptor; }
    bool ShouldReleaseMouse() const { return bReleaseMouseCapture; }
    const TSharedPtr<SWidget>& GetFocusRecipient() const { return FocusRecipient; }
    bool ShouldClearUserFocus() const { return bClearUserFocus; }
    const TSharedPtr<SWidget>& GetDragDetector() const { return DragDetector; }
    const FKey& GetDetectDragKey() const { return DragKey; }

private:
    explicit FReply(bool bInHandled) : bIsHandled(bInHandled) {}

    bool bIsHandled = false;
    bool bReleaseMouseCapture = false;
    bool bClearUserFocus = false;
    TSharedPtr<SWidget> MouseCaptor;
    TSharedPtr<SWidget> FocusRecipient;
    TSharedPtr<SWidget> DragDetector;
    FKey DragKey;
    TSharedPtr<FDragDropOperation> DragDropContent;
};
