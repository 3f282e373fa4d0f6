#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"
#include "CurvedTextTypes.generated.h"

// Where a curved text's lines sit against the component's origin, across.
UENUM(BlueprintType)
enum EHorizTextAligment : uint8
{
    EHTA_Left,
    EHTA_Center,
    EHTA_Right,
};

// Where the whole text sits against the component's origin, up and down.
UENUM(BlueprintType)
enum EVerticalTextAligment : uint8
{
    EVRTA_TextTop,
    EVRTA_TextCenter,
    EVRTA_TextBottom,
    EVRTA_QuadTop,
};
