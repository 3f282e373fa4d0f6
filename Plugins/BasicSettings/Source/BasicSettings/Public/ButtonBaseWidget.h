#pragma once

#include "AutoText.h"
#include "Blueprint/UserWidget.h"
#include "CoreMinimal.h"
#include "UObject/ScriptDelegates.h"
#include "UObject/SoftObjectPath.h"
#include "UObject/WeakObjectPtr.h"
#include "ButtonBaseWidget.generated.h"

class AInputController;

DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FOnButtonBaseClick, int32, Index);

// A button with an index, a label and a click broadcast; content draws it.
UCLASS()
class UButtonBaseWidget : public UUserWidget
{
    GENERATED_BODY()

public:
    UPROPERTY(BlueprintAssignable)
    FOnButtonBaseClick OnClick;

    UPROPERTY(Transient, BlueprintReadOnly)
    bool IsMouseHovering = false;

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FAutoText ButtonText;

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    bool TextToUpper = false;

    // Broadcast with OnClick.
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    int32 Index = -1;

    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<AInputController> InputController;

    // Raises OnClicked, broadcasts the index, and gives the keyboard back to the game.
    UFUNCTION(BlueprintCallable)
    void Click();
    UFUNCTION(BlueprintCallable)
    void SetText(FText InText);
    UFUNCTION(BlueprintPure)
    FText GetText() const { return ButtonText.Text; }
    // The class when it is a button class, loaded now if needed.
    UFUNCTION(BlueprintCallable)
    static UClass* LoadButtonBaseWidget(TSoftClassPtr<UButtonBaseWidget> InClass);

    UFUNCTION(BlueprintNativeEvent)
    void OnClicked();
    // The label as shown (upper case with TextToUpper).
    UFUNCTION(BlueprintNativeEvent)
    void OnSetText(FText Text);

    void NativePreConstruct() override;
    void NativeConstruct() override;
    void NativeOnMouseEnter(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent) override;
    void NativeOnMouseLeave(const FPointerEvent& InMouseEvent) override;

private:
    void ShowText();
};
