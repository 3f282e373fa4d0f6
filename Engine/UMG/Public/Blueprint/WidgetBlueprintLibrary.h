#pragma once

#include "CoreMinimal.h"
#include "InputCoreTypes.h"
#include "InputModes.h"
#include "Slate/InputEvents.h"
#include "Slate/Reply.h"
#include "UObject/Object.h"
#include "WidgetBlueprintLibrary.generated.h"

class APlayerController;
class UDragDropOperation;
class UUserWidget;
class UWidget;

// An event reply that can be stored and returned through reflection.
USTRUCT(BlueprintType)
struct FEventReply
{
    GENERATED_BODY()

    FEventReply() = default;
    explicit FEventReply(bool bIsHandled) : NativeReply(bIsHandled ? FReply::Handled() : FReply::Unhandled()) {}
    explicit FEventReply(const FReply& InReply) : NativeReply(InReply) {}

    FReply NativeReply = FReply::Unhandled();
};

// Widget helpers reachable from any code.
class UWidgetBlueprintLibrary
{
public:
    // CreateWidget with the owning player when given, else the world context.
    static UUserWidget* Create(UObject* WorldContextObject, UClass* WidgetType, APlayerController* OwningPlayer);

    static FEventReply Handled() { return FEventReply(true); }
    static FEventReply Unhandled() { return FEventReply(false); }
    // Handled with drag detection when the event's button is DragKey; unhandled otherwise.
    static FEventReply DetectDragIfPressed(const FPointerEvent& PointerEvent, UWidget* WidgetDetectingDrag, FKey DragKey);
    static FEventReply DetectDrag(FEventReply& Reply, UWidget* WidgetDetectingDrag, FKey DragKey);
    static FEventReply CaptureMouse(FEventReply& Reply, UWidget* CapturingWidget);
    static FEventReply ReleaseMouseCapture(FEventReply& Reply);
    static FEventReply SetUserFocus(FEventReply& Reply, UWidget* FocusWidget);

    // Gives the keyboard back to the game (no widget keeps the focus).
    static void SetFocusToGameViewport();

    // Set the controller's input mode; a widget to focus gets the keyboard, game only gives it
    // back to the game. Nothing happens without a controller.
    static void SetInputMode_GameOnly(APlayerController* PlayerController);
    static void SetInputMode_UIOnlyEx(APlayerController* PlayerController, UWidget* InWidgetToFocus = nullptr,
                                      EMouseLockMode InMouseLockMode = EMouseLockMode::DoNotLock);
    static void SetInputMode_GameAndUIEx(APlayerController* PlayerController, UWidget* InWidgetToFocus = nullptr,
                                         EMouseLockMode InMouseLockMode = EMouseLockMode::DoNotLock,
                                         bool bHideCursorDuringCapture = true);
    static bool IsDragDropping();
    static UDragDropOperation* GetDragDroppingContent();
    static void CancelDragDrop();

    // Every user widget of the class (and subclasses) in the context's world; with
    // TopLevelOnly only those shown in the viewport.
    static void GetAllWidgetsOfClass(UObject* WorldContextObject, TArray<UUserWidget*>& FoundWidgets, UClass* WidgetClass,
                                     bool TopLevelOnly = true);
};
