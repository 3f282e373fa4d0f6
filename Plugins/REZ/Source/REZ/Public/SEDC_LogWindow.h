#pragma once

#include "CoreMinimal.h"
#include "PlayerController.h"
#include "Slate/SWidget.h"
#include "UObject/WeakObjectPtr.h"

// The developer log window. It shows no lines yet: there is no log capture to stop, so
// ShutdownLogCapture has nothing to do.
class SEDC_LogWindow : public SCompoundWidget
{
public:
    const char* GetTypeName() const override { return "SEDC_LogWindow"; }

    // The controller that made the window; the window never keeps it alive.
    TWeakObjectPtr<APlayerController> OwningController;

    // After this no more log lines reach the window.
    void ShutdownLogCapture();
};
