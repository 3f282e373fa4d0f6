#pragma once

#include "Blueprint/UserWidget.h"
#include "CoreMinimal.h"
#include "HostWidget.h"
#include "InputController.h"
#include "StartupTestTypes.generated.h"

// Remembers what the controller told it.
UCLASS()
class UStartupTestHostWidget : public UHostWidget
{
    GENERATED_BODY()

public:
    struct FUpdate
    {
        int32 Wide;
        int32 Tall;
        float Scale;
        float UIScale;
    };
    TArray<FUpdate> Updates;
    // In call order, as widget and z-order. A null widget would be recorded too, so an empty array
    // shows that none was passed on.
    TArray<TPair<UUserWidget*, int32>> Added;

    void AddWidget_Implementation(UUserWidget* Widget, int32 zOrder) override { Added.Add({Widget, zOrder}); }
    void UpdateWidget_Implementation(AInputController* InputController, int32 Wide, int32 Tall, float Scale, float UIScale) override
    {
        Updates.Add({Wide, Tall, Scale, UIScale});
    }
};

// Laid out with a width, but flattened to nothing on screen by its render transform.
UCLASS()
class UStartupTestFlatHostWidget : public UStartupTestHostWidget
{
    GENERATED_BODY()

public:
    // Only the Y scale is 0, so a 1600x900 layout keeps its local width but covers no area on
    // screen.
    UStartupTestFlatHostWidget() { RenderTransform.Scale = FVector2D(1.f, 0.f); }
};

UCLASS()
class AStartupTestController : public AInputController
{
    GENERATED_BODY()

public:
    int32 Initialized = 0;
    int32 Backs = 0;
    int32 QuickSaves = 0;
    int32 QuickLoads = 0;
    int32 GamepadChanges = 0;

    void OnInitialize_Implementation() override { ++Initialized; }
    void OnBack_Implementation() override { ++Backs; }
    void OnQuickSave_Implementation() override { ++QuickSaves; }
    void OnQuickLoad_Implementation() override { ++QuickLoads; }
    void OnGamepadChanged_Implementation() override { ++GamepadChanges; }
    TArray<bool> MainMenuEvents;
    // Records first, then forwards, so the base class handling still runs.
    void OnMainMenu_Implementation(bool InMainMenu) override
    {
        MainMenuEvents.Add(InMainMenu);
        Super::OnMainMenu_Implementation(InMainMenu);
    }
};

// A key-capture widget that can be cancelled.
UCLASS()
class UStartupTestBindingWidget : public UUserWidget
{
    GENERATED_BODY()

public:
    int32 Cancels = 0;

    // UFUNCTION exposes the method to reflection, where it can be found by name.
    UFUNCTION()
    void CancelBinding() { ++Cancels; }
};

// A key-capture widget without a way to cancel it.
UCLASS()
class UStartupTestPlainWidget : public UUserWidget
{
    GENERATED_BODY()
};
