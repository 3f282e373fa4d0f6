#pragma once

#include "Blueprint/UserWidget.h"
#include "CoreMinimal.h"
#include "DataTable.h"
#include "InputCoreTypes.h"
#include "UObject/SoftObjectPath.h"
#include "UObject/WeakObjectPtr.h"
#include "KeyHintBase.generated.h"

class AInputController;
class UTextBlock;
class UTexture2D;

// A row of a key-icon table.
USTRUCT(BlueprintType)
struct FKeyIcon : public FTableRowBase
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FKey Key;

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    TSoftObjectPtr<UTexture2D> Icon;
};

// Shows the key bound to an input action (Axis 0) or to one direction of an axis (its sign),
// for the device in use or, on the key-binding screen (IsSetting), for the one it names.
// The controller makes every live hint show its key again whenever a binding or the device
// changes.
UCLASS()
class UKeyHintBase : public UUserWidget
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    float Size = 0.f;

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FName ActionName;

    // 0: an action; 1 or more: the positive direction of an axis; below 1: the negative one.
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    int32 Axis = 0;

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    bool IsSetting = false;

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    bool Gamepad = false;

    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<AInputController> GameController;

    // Looks the key up and tells content; a key is bound unless it is none or AnyKey.
    UFUNCTION(BlueprintCallable)
    void SetAction(FName InAction, int32 InAxis);
    UFUNCTION(BlueprintCallable)
    void SetGamepad(bool InGamepad);
    UFUNCTION(BlueprintCallable)
    void SetSize(float InSize);
    UFUNCTION(BlueprintCallable)
    static void SetFontSize(UTextBlock* TextWidget, int32 FontSize);
    // The icon of the first row (in row order) of a key-icon table for the key.
    UFUNCTION(BlueprintCallable)
    static UTexture2D* GetKeyIcon(TSoftObjectPtr<UDataTable> DataTable, FKey Key);
    // Width over height; 1 without a texture or a height.
    UFUNCTION(BlueprintPure)
    static float GetIconAspectRatio(UTexture2D* Texture);

    UFUNCTION(BlueprintNativeEvent)
    void OnAction(FKey Key, bool IsBound);
    UFUNCTION(BlueprintNativeEvent)
    void OnSize(float InSize);

    void NativePreConstruct() override;
    void NativeConstruct() override;
};
