#pragma once

#include "CoreMinimal.h"
#include "Blueprint/UserWidget.h"
#include "WarListWidget.generated.h"

class UCaravanBase;
class UFamilyBase;
class UWarBase;

// The player family's armies at war.
UCLASS(Blueprintable)
class UWarListWidget : public UUserWidget
{
    GENERATED_BODY()

public:
    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<UFamilyBase> PlayerFamily;

    UFUNCTION(BlueprintCallable)
    void Setup(UFamilyBase* InFamily);
    // The family's armies still in the field or on their way home.
    UFUNCTION(BlueprintCallable)
    bool GetWarCaravans(TArray<UCaravanBase*>& OutCaravans) const;

    UFUNCTION(BlueprintNativeEvent)
    void OnCaravansChanged();

    void NativeDestruct() override;
};

// One war of the list.
UCLASS(Blueprintable)
class UWarButtonWidget : public UUserWidget
{
    GENERATED_BODY()

public:
    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<UWarBase> WarBase;
    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<UFamilyBase> Player;
    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<UFamilyBase> Enemy;

    UFUNCTION(BlueprintCallable)
    void Setup(UWarBase* InWarBase, UFamilyBase* InPlayer, UFamilyBase* InEnemy);

    UFUNCTION(BlueprintNativeEvent)
    void OnSetup();

    void NativeDestruct() override;
};
