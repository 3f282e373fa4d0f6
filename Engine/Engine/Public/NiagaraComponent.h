#pragma once

#include "CoreMinimal.h"
#include "Math/Color.h"
#include "FXSystemComponent.h"
#include "NiagaraComponent.generated.h"

// A particle effect asset; nothing is simulated, so it is only a name components refer to.
UCLASS()
class UNiagaraSystem : public UObject
{
    GENERATED_BODY()
};

// A particle effect as state: which system, whether it runs, and the parameters set on it.
UCLASS()
class UNiagaraComponent : public UFXSystemComponent
{
    GENERATED_BODY()

public:
    UNiagaraComponent();

    UPROPERTY()
    UNiagaraSystem* Asset = nullptr;

    void SetAsset(UNiagaraSystem* InAsset);
    UNiagaraSystem* GetAsset() const { return Asset; }

    void Activate(bool bReset = false) override;
    void Deactivate() override;
    // Deactivates and drops what the effect had running at once.
    void DeactivateImmediate();
    void ResetSystem();
    void ReinitializeSystem() { ResetSystem(); }
    void SetPaused(bool bInPaused) { bPaused = bInPaused; }
    bool IsPaused() const { return bPaused; }
    // Times the effect was started, for callers that watch restarts.
    int32 GetActivationCount() const { return ActivationCount; }

    void SetNiagaraVariableFloat(const FString& InVariableName, float InValue);
    void SetNiagaraVariableInt(const FString& InVariableName, int32 InValue);
    void SetNiagaraVariableBool(const FString& InVariableName, bool InValue);
    void SetNiagaraVariableVec3(const FString& InVariableName, FVector InValue);
    void SetNiagaraVariableLinearColor(const FString& InVariableName, const FLinearColor& InValue);
    bool GetFloatParameter(const FString& InVariableName, float& OutValue) const;
    bool GetVectorParameter(const FString& InVariableName, FVector& OutValue) const;
    bool GetColorParameter(const FString& InVariableName, FLinearColor& OutValue) const;

    UObject* GetFXSystemAsset() const override;
    void SetFloatParameter(FName ParameterName, float Param) override;
    void SetVectorParameter(FName ParameterName, FVector Param) override;
    void SetColorParameter(FName ParameterName, FLinearColor Param) override;


private:
    bool bPaused = false;
    int32 ActivationCount = 0;
    TMap<FString, float> FloatParameters;
    TMap<FString, FVector> VectorParameters;
    TMap<FString, FLinearColor> ColorParameters;
};

class UNiagaraFunctionLibrary
{
public:
    // A component owned by the world context's world, placed and started; null without a
    // system or a world.
    static UNiagaraComponent* SpawnSystemAtLocation(const UObject* WorldContextObject, UNiagaraSystem* SystemTemplate,
                                                    FVector Location, FRotator Rotation = FRotator::ZeroRotator,
                                                    FVector Scale = FVector(1.f), bool bAutoDestroy = true,
                                                    bool bAutoActivate = true);
    // A component attached to a scene component of an actor, started.
    static UNiagaraComponent* SpawnSystemAttached(UNiagaraSystem* SystemTemplate, USceneComponent* AttachToComponent,
                                                  FName AttachPointName, FVector Location, FRotator Rotation,
                                                  bool bAutoDestroy = true, bool bAutoActivate = true);
};
