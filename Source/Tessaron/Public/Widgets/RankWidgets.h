#pragma once

#include "Blueprint/UserWidget.h"
#include "CoreMinimal.h"
#include "Families/RankBase.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "Strategy/RankStateWidget.h"
#include "Strategy/Tessaron_StateBase.h"
#include "Strategy/StrategyTypes.h"
#include "UObject/WeakObjectPtr.h"
#include "RankWidgets.generated.h"

// One rank on the ranks screen, with its slots.
UCLASS(Blueprintable)
class URankWidget : public UUserWidget
{
    GENERATED_BODY()

public:
    UPROPERTY(BlueprintReadOnly, Transient)
    TWeakObjectPtr<URankBase> Rank;
    UPROPERTY(BlueprintReadOnly, Transient)
    TWeakObjectPtr<ATessaron_StateBase> RankState;
    UPROPERTY(BlueprintReadOnly, Transient)
    TWeakObjectPtr<UUserWidget> Parent;
    UPROPERTY(BlueprintReadOnly, Transient)
    ERankStateType RankStateType = ERankStateType::None;

    UFUNCTION(BlueprintCallable)
    void Setup(URankBase* InRank, ERankStateType InRankStateType, UUserWidget* InParent, ATessaron_StateBase* InRankState);
    // Places the object in a free slot of the rank; raises OnRankObjectChanged only when it did.
    UFUNCTION(BlueprintCallable)
    void SetRankObject(UObject* InObject);
    // Each slot's object in slot order, none for a free slot.
    UFUNCTION(BlueprintPure)
    void GetRankObjects(TArray<UObject*>& OutObjects) const;

    UFUNCTION(BlueprintNativeEvent)
    void OnSetup();
    UFUNCTION(BlueprintNativeEvent)
    void OnRankObjectChanged();
    UFUNCTION(BlueprintNativeEvent)
    void OnSlotsChanged();
};

// The list of ranks on the ranks screen.
UCLASS(Blueprintable)
class URankListWidget : public UUserWidget
{
    GENERATED_BODY()

public:
    UPROPERTY(BlueprintReadOnly, Transient)
    TWeakObjectPtr<URankStateWidget> RankStateWidget;
    UPROPERTY(BlueprintReadOnly, Transient)
    TWeakObjectPtr<UTessaron_GameInstance> GameInstance;
    UPROPERTY(BlueprintReadOnly, Transient)
    ERankStateType RankStateType = ERankStateType::None;

    UFUNCTION(BlueprintCallable, BlueprintNativeEvent)
    void Setup(URankStateWidget* InRankStateWidget, UTessaron_GameInstance* InGameInstance, ERankStateType InRankStateType);
    UFUNCTION(BlueprintPure)
    URankStateWidget* GetRankStateWidget() const { return RankStateWidget.Get(); }
    UFUNCTION(BlueprintNativeEvent)
    void OnRankObjectChanged();
};
