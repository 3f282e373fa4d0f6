#pragma once

#include "Blueprint/UserWidget.h"
#include "CoreMinimal.h"
#include "UObject/SoftObjectPath.h"
#include "UObject/SubclassOf.h"
#include "UObject/WeakObjectPtr.h"
#include "Widgets/WidgetWithTooltipBase.h"
#include "CharacterInfo.generated.h"

class AInputController;
class ALocationBase;
class AStateBase;
class UCharacterBase;
class UCharacterInfoRow;
class UPanelWidget;

// A panel of rows about one character; the rows are content classes taken from the pool.
UCLASS(Blueprintable)
class UCharacterInfo : public UWidgetWithTooltipBase
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<TSoftClassPtr<UCharacterInfoRow>> Info;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool AllowChangingState = false;
    UPROPERTY(BlueprintReadOnly, Transient)
    TWeakObjectPtr<UCharacterBase> Character;
    UPROPERTY(BlueprintReadOnly, Transient)
    TArray<TWeakObjectPtr<UCharacterInfoRow>> InfoRows;
    // The row being set up; empty otherwise.
    UPROPERTY(BlueprintReadOnly, Transient)
    UCharacterInfoRow* NewRow = nullptr;

    // True when the character changed and the rows were made again.
    UFUNCTION(BlueprintCallable)
    bool SetCharacter(UCharacterBase* InCharacter, UPanelWidget* InfoParent, bool ForceUpdate);
    UFUNCTION(BlueprintCallable)
    void CreateRows(UPanelWidget* InfoParent);
    UFUNCTION(BlueprintPure)
    UCharacterBase* GetCharacter() const;
    // The first row of exactly that class.
    UFUNCTION(BlueprintCallable)
    UCharacterInfoRow* GetInfoRowWidget(TSubclassOf<UCharacterInfoRow> InClass) const;
    void ClearRows();

    UFUNCTION(BlueprintNativeEvent, BlueprintCallable)
    void OnCharacterChanged();

    void NativeDestruct() override;
};

// One row of a character info panel.
UCLASS(Blueprintable)
class UCharacterInfoRow : public UUserWidget
{
    GENERATED_BODY()

public:
    UPROPERTY(BlueprintReadOnly, Transient)
    TWeakObjectPtr<UCharacterBase> Character;
    UPROPERTY(BlueprintReadOnly, Transient)
    bool AllowChangingState = false;

    UFUNCTION(BlueprintCallable)
    void SetCharacter(UCharacterBase* InCharacter, bool InAllowChangingState);
    // The other character of the current state: its character unless that is the row's.
    UFUNCTION(BlueprintPure)
    UCharacterBase* GetOther() const;
    UFUNCTION(BlueprintCallable)
    bool SetToCharacterState(TSoftClassPtr<AStateBase> InState, UCharacterBase* InCharacter);
    UFUNCTION(BlueprintCallable)
    bool SetToLocationState(TSoftClassPtr<AStateBase> InState, ALocationBase* InLocation);

    UFUNCTION(BlueprintNativeEvent)
    void OnSetup();
    UFUNCTION(BlueprintNativeEvent)
    void OnUpdate();
};
