#pragma once

#include "CoreMinimal.h"
#include "Map/NodeBase.h"
#include "MapBenchmarkTypes.generated.h"

// The map's plain node without the content's class asset, which needs the content start-up.
UCLASS()
class ABenchmarkNode : public ANodeBase
{
    GENERATED_BODY()
};
