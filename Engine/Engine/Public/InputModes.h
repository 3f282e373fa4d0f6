#pragma once

#include "CoreMinimal.h"
#include "UObject/WeakObjectPtr.h"
#include "InputModes.generated.h"

// Whether the mouse is kept inside the viewport.
UENUM(BlueprintType)
enum class EMouseLockMode : uint8
{
    DoNotLock,
    LockOnCapture,
    LockAlways,
    LockInFullscreen,
};

// Who gets the player's input: the game (its input stack), the interface, or both, the
// interface first.
enum class EInputModeKind : uint8
{
    GameOnly,
    UIOnly,
    GameAndUI,
};

// An input mode as a player controller keeps it; the window front end applies it. The widget
// to focus is held weakly: the engine layer knows widgets only as objects.
struct FInputModeDataBase
{
    EInputModeKind Kind = EInputModeKind::GameOnly;
    TWeakObjectPtr<UObject> WidgetToFocus;
    EMouseLockMode MouseLockMode = EMouseLockMode::DoNotLock;
    bool bHideCursorDuringCapture = true;
    // A click that captures the mouse for the game is not passed on as a click.
    bool bConsumeCaptureMouseDown = true;

    bool operator==(const FInputModeDataBase& Other) const = default;

protected:
    explicit FInputModeDataBase(EInputModeKind InKind) : Kind(InKind) {}
};

struct FInputModeGameOnly : FInputModeDataBase
{
    FInputModeGameOnly() : FInputModeDataBase(EInputModeKind::GameOnly) {}
    FInputModeGameOnly& SetConsumeCaptureMouseDown(bool bInConsume)
    {
        bConsumeCaptureMouseDown = bInConsume;
        return *this;
    }
};

struct FInputModeUIOnly : FInputModeDataBase
{
    FInputModeUIOnly() : FInputModeDataBase(EInputModeKind::UIOnly) {}
    FInputModeUIOnly& SetWidgetToFocus(UObject* InWidget)
    {
        WidgetToFocus = InWidget;
        return *this;
    }
    FInputModeUIOnly& SetLockMouseToViewportBehavior(EMouseLockMode InMouseLockMode)
    {
        MouseLockMode = InMouseLockMode;
        return *this;
    }
};

struct FInputModeGameAndUI : FInputModeDataBase
{
    FInputModeGameAndUI() : FInputModeDataBase(EInputModeKind::GameAndUI) {}
    FInputModeGameAndUI& SetWidgetToFocus(UObject* InWidget)
    {
        WidgetToFocus = InWidget;
        return *this;
    }
    FInputModeGameAndUI& SetLockMouseToViewportBehavior(EMouseLockMode InMouseLockMode)
    {
        MouseLockMode = InMouseLockMode;
        return *this;
    }
    FInputModeGameAndUI& SetHideCursorDuringCapture(bool bInHide)
    {
        bHideCursorDuringCapture = bInHide;
        return *this;
    }
};
