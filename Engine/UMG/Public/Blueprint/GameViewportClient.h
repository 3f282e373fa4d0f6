#pragma once

#include "CoreMinimal.h"
#include "Math/IntPoint.h"
#include "Slate/SWidget.h"
#include "UObject/Object.h"
#include "GameViewportClient.generated.h"

class UUserWidget;
class SConstraintCanvas;

// The game's viewport: the window's pixels, their DPI scale and the pointer on them, and the
// layers of widgets drawn above the game, ordered by z-order (equal ones by when they came).
// A user widget fills the viewport until it is given a position or size. It keeps the user
// widgets it shows alive. Made when the interface starts (see FInterfaceFrame).
UCLASS()
class UGameViewportClient : public UObject
{
    GENERATED_BODY()

public:
    UGameViewportClient();

    // Null before the interface started.
    static UGameViewportClient* Get();

    void AddViewportWidget(UUserWidget* Widget, int32 ZOrder);
    void RemoveViewportWidget(UUserWidget* Widget);
    // Re-reads a shown widget's position, size, anchors and alignment.
    void UpdateViewportWidget(UUserWidget* Widget);
    void RemoveAllViewportWidgets();
    const TArray<UUserWidget*>& GetViewportWidgets() const { return ViewportWidgets; }

    // Layout widgets shown without a user widget (the loading screen, tools).
    void AddViewportWidgetContent(const TSharedRef<SWidget>& Content, int32 ZOrder = 0);
    void RemoveViewportWidgetContent(const TSharedRef<SWidget>& Content);

    FIntPoint GetViewportSizeInPixels() const;
    void GetViewportSize(FVector2D& OutViewportSize) const;
    // Pixels per layout unit.
    float GetDPIScale() const;
    // The pointer in viewport pixels; false while it is outside the viewport.
    bool GetMousePosition(FVector2D& OutMousePosition) const;
    // The widget the viewport's layers live in, and its geometry at the last paint.
    TSharedRef<SWidget> GetGameViewportWidget() const;
    const FGeometry& GetViewportGeometry() const;

    void BeginDestroy() override;

private:
    friend class FInterfaceFrame;
    void InstallInWindow();

    UPROPERTY()
    TArray<UUserWidget*> ViewportWidgets;

    TSharedPtr<SConstraintCanvas> Layers;
};
