#pragma once

#include "Blueprint/UserWidget.h"
#include "MouseCursor.h"
#include "Slate/InputEvents.h"
#include "CoreMinimal.h"
#include "UObject/WeakObjectPtr.h"
#include "GameWidgets.generated.h"

class AStrategyPlayerController;
class UFamilyBase;

// A family panel; made outside any panel, content places it.
UCLASS()
class UFamilyWidget : public UUserWidget
{
    GENERATED_BODY()

public:
    UPROPERTY(BlueprintReadOnly, Transient)
    TWeakObjectPtr<UFamilyBase> Family;

    UFUNCTION(BlueprintCallable)
    static UFamilyWidget* CreateFamilyWidget(UFamilyBase* InFamily);
    UFUNCTION(BlueprintCallable)
    void Setup(UFamilyBase* InFamily);

    UFUNCTION(BlueprintNativeEvent)
    void OnSetup();
};

// Acceptance of the player agreement, kept as a version in the user settings.
UCLASS(Blueprintable)
class UPlayerAgreement : public UUserWidget
{
    GENERATED_BODY()

public:
    // Stores the version (0 when refused) and saves the user settings.
    UFUNCTION(BlueprintCallable)
    void AgreePlayerAgreement(bool Agree, int32 InAgreementVersion);
    UFUNCTION(BlueprintCallable)
    bool HasAgreed() const;
    // True when an older version was accepted: the new one must be shown.
    UFUNCTION(BlueprintCallable)
    bool ShowPlayerAgreement(int32 InAgreementVersion) const;
};

// The drag visual: the system cursor is hidden exactly while one exists.
UCLASS(Blueprintable)
class UDragAndDropWidget : public UUserWidget
{
    GENERATED_BODY()

public:
    void NativeConstruct() override;
    void NativeDestruct() override;
};

// The mouse cursor during drag and drop; content follows OnDragDropChanged.
UCLASS(Blueprintable)
class UCursorWidget : public UUserWidget
{
    GENERATED_BODY()

public:
    UPROPERTY(BlueprintReadWrite, Transient)
    bool WasDragAndDrop = false;
    UPROPERTY(BlueprintReadOnly, Transient)
    TWeakObjectPtr<AStrategyPlayerController> GameController;

    // Gives the pointer of the event's user the shape InType while it drags; nothing for a user
    // that does not exist.
    static void SetDragAndDropCursor(const FPointerEvent& InEvent, EMouseCursor::Type InType);

    UFUNCTION(BlueprintCallable, BlueprintNativeEvent)
    void OnDragDropChanged(bool Started);

    void NativeConstruct() override;
    void NativeTick(const FGeometry& MyGeometry, float InDeltaTime) override;
};
