#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"
#include "ArrowWidgetTypes.generated.h"

// The sides a hint arrow may take beside its parent widget.
UENUM(BlueprintType)
enum class EArrowWidgetSetting : uint8
{
    AllowBoth = 0,
    HorizontalOnly = 1,
    VerticalOnly = 2,
    ForceUp = 3,
    ForceDown = 4,
    ForceRight = 5,
    ForceLeft = 6,
};

// Where the arrow head points: Up lies below its target, Down above, Right to the left of it
// and Left to the right of it.
UENUM(BlueprintType)
enum class EArrowWidgetPosition : uint8
{
    None = 0,
    Up = 1,
    Down = 2,
    Right = 3,
    Left = 4,
};
