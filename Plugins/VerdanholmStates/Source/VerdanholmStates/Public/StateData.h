#pragma once

#include "CoreMinimal.h"
#include "DataAsset.h"
#include "UObject/PrimaryAssetId.h"
#include "UObject/SoftObjectPath.h"
#include "StateData.generated.h"

class AStateBase;
class USoundCue;
class UStateBaseWidget;
class UUserWidget;

// The content of one kind of state: its class, widget, music, ambience and sounds. Listed by
// the asset manager as ("State", the asset's own name).
UCLASS(BlueprintType)
class UStateData : public UPrimaryDataAsset
{
    GENERATED_BODY()

public:
    static const FPrimaryAssetType StateType;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSoftClassPtr<AStateBase> StateClass;

    // Takes precedence over the state's own widget class.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSoftClassPtr<UStateBaseWidget> WidgetClass;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<TSoftClassPtr<UUserWidget>> OtherWidgetsToLoad;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<TSoftClassPtr<AStateBase>> Tutorials;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TMap<FName, TSoftObjectPtr<USoundCue>> LoopingMusic;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TMap<FName, TSoftObjectPtr<USoundCue>> LoopingAmbience;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TMap<FName, TSoftObjectPtr<USoundCue>> Sound;

    FPrimaryAssetId GetPrimaryAssetId() const override;

    // StateClass, from memory or loaded. Content (a mod among it) may bring an asset without a
    // usable class: that is reported once per asset and answered with null, so callers skip it.
    UClass* LoadStateClass();

private:
    bool ReportedUnusableClass = false;
};
