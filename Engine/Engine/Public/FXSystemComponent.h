#pragma once

#include "CoreMinimal.h"
#include "Math/Color.h"
#include "PrimitiveComponent.h"
#include "FXSystemComponent.generated.h"

// What every effect component offers, whatever system runs it: start and stop (the actor
// component's Activate and Deactivate), the effect asset, and named parameters. Callers that
// only switch effects on and off keep this type. It has no collision.
UCLASS(Abstract)
class UFXSystemComponent : public UPrimitiveComponent
{
    GENERATED_BODY()

public:
    UFXSystemComponent();

    virtual UObject* GetFXSystemAsset() const { return nullptr; }

    virtual void SetFloatParameter(FName ParameterName, float Param) {}
    virtual void SetVectorParameter(FName ParameterName, FVector Param) {}
    virtual void SetColorParameter(FName ParameterName, FLinearColor Param) {}
    virtual void SetBoolParameter(FName ParameterName, bool Param) { SetFloatParameter(ParameterName, Param ? 1.f : 0.f); }
    virtual void SetIntParameter(FName ParameterName, int32 Param) { SetFloatParameter(ParameterName, static_cast<float>(Param)); }

    // Effects are not pooled: a released effect stops and leaves its owner.
    virtual void ReleaseToPool();
};
