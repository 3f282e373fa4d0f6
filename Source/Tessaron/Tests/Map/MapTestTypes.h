#pragma once

#include "CoreMinimal.h"
#include "Map/MapManager.h"
#include "MapTestTypes.generated.h"

UCLASS()
class ATestMapManager : public AMapManager
{
    GENERATED_BODY()
};
