#pragma once

#include "Actor.h"
#include "CoreMinimal.h"
#include "Map/MapTypes.h"
#include "NiagaraComponent.h"
#include "LocationEffect.generated.h"

// A visual effect a location switches on and off when it is activated or hovered. Its own effect
// components start and stop with the native defaults; content may override the events.
UCLASS(Blueprintable)
class ALocationEffect : public AActor
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    ELocationEffectType Type = ELocationEffectType::OnActivation;

    UFUNCTION(BlueprintNativeEvent)
    void OnActivate();
    UFUNCTION(BlueprintNativeEvent)
    void OnDeactivate();
    UFUNCTION(BlueprintNativeEvent)
    void OnMouseEnter();
    UFUNCTION(BlueprintNativeEvent)
    void OnMouseLeave();

    // The effect components the native events switch; nothing fills it but content.
    TArray<TWeakObjectPtr<UNiagaraComponent>> Effects;

    bool RunsOnActivation() const { return Type != ELocationEffectType::OnHover; }
    bool RunsOnHover() const { return Type != ELocationEffectType::OnActivation; }

private:
    void SetEffectsActive(bool Active);
};

// A particle effect on a location, of one of the location effect types.
UCLASS(Blueprintable)
class ULocationEffectComponent : public UNiagaraComponent
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    ELocationEffectType Type = ELocationEffectType::OnActivation;
};
