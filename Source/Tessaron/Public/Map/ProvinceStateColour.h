#pragma once

#include "CoreMinimal.h"
#include "Strategy/MapModeBase.h"

// A province's area colour in a display state, unselected; an overlay's legend shows the same.
FColor GetProvinceStateColour(EProvinceState State);
