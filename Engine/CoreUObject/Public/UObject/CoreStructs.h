#pragma once

#include "CoreMinimal.h"
#include "Math/Box.h"
#include "Math/Box2D.h"
#include "Math/Color.h"
#include "Math/IntPoint.h"
#include "Math/Quat.h"
#include "Math/Rotator.h"
#include "Math/Transform.h"
#include "Math/Vector.h"
#include "Math/Vector2D.h"

class UScriptStruct;

// Reflection of the Core math types ("/Script/CoreUObject.Vector" and so on), so they can be
// properties: text "(X=1,Y=2,Z=3)", fields in declaration order.
template <typename T> struct TBaseStructure;

#define TESSARON_DECLARE_BASE_STRUCTURE(Type)                                                                          \
    template <> struct TBaseStructure<Type>                                                                            \
    {                                                                                                                  \
        static UScriptStruct* Get();                                                                                   \
    };

TESSARON_DECLARE_BASE_STRUCTURE(FVector)
TESSARON_DECLARE_BASE_STRUCTURE(FVector2D)
TESSARON_DECLARE_BASE_STRUCTURE(FIntPoint)
TESSARON_DECLARE_BASE_STRUCTURE(FRotator)
TESSARON_DECLARE_BASE_STRUCTURE(FQuat)
TESSARON_DECLARE_BASE_STRUCTURE(FTransform)
TESSARON_DECLARE_BASE_STRUCTURE(FLinearColor)
TESSARON_DECLARE_BASE_STRUCTURE(FColor)
TESSARON_DECLARE_BASE_STRUCTURE(FBox)
TESSARON_DECLARE_BASE_STRUCTURE(FBox2D)

#undef TESSARON_DECLARE_BASE_STRUCTURE
