#pragma once

#include "CoreMinimal.h"
#include "Locations/LocationBase.h"
#include "EconomyBenchmarkTypes.generated.h"

// The resources the benchmark's locations lay their stocks out for; without the content start-up
// the asset manager lists none.
inline TArray<UResourceData*> GEconomyBenchmarkResources;

UCLASS()
class ABenchmarkFiefdom : public AFiefdom
{
    GENERATED_BODY()

protected:
    void GetLoadedResources(TArray<UResourceData*>& OutResources) const override { OutResources = GEconomyBenchmarkResources; }
};

UCLASS()
class ABenchmarkMine : public AProductionLocation
{
    GENERATED_BODY()

protected:
    void GetLoadedResources(TArray<UResourceData*>& OutResources) const override { OutResources = GEconomyBenchmarkResources; }
};

UCLASS()
class ABenchmarkHidden : public AHiddenLocation
{
    GENERATED_BODY()

protected:
    void GetLoadedResources(TArray<UResourceData*>& OutResources) const override { OutResources = GEconomyBenchmarkResources; }
};
