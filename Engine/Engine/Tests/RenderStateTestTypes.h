#pragma once

#include "CoreMinimal.h"
#include "MaterialInterface.h"
#include "PrimitiveComponent.h"
#include "RenderStateTestTypes.generated.h"

// One square of Size in the component's Y-Z plane, facing along X, drawn with Material in
// Colour: what a render-state or painter test needs to see a proxy.
UCLASS()
class URenderStateTestComponent : public UPrimitiveComponent
{
    GENERATED_BODY()

public:
    UPROPERTY()
    UMaterialInterface* Material = nullptr;

    FColor Colour = FColor(255, 255, 255, 255);
    float Size = 100.f;
    // The colour each proxy was made with, in order.
    TArray<FColor> ProxyColours;

    FPrimitiveSceneProxy* CreateSceneProxy() override;
};
