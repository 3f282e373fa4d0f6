#pragma once

#include "CoreMinimal.h"

// Mouse cursor shapes the game asks for.
namespace EMouseCursor
{
enum Type : uint8
{
    None,
    Default,
    TextEditBeam,
    ResizeLeftRight,
    ResizeUpDown,
    ResizeSouthEast,
    ResizeSouthWest,
    CardinalCross,
    Crosshairs,
    Hand,
    GrabHand,
    GrabHandClosed,
    SlashedCircle,
    EyeDropper,
    Custom,
};
}
