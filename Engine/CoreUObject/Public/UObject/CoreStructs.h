#pragma once

#include "CoreMinimal.h"
#include "Internationalization/Text.h"
#include "Math/Box.h"
#include "Math/Box2D.h"
#include "Math/Color.h"
#include "Math/IntPoint.h"
#include "Math/Quat.h"
#include "Math/Rotator.h"
#include "Math/Transform.h"
#include "Math/Vector.h"
#include "Math/Vector2D.h"
#include "Misc/DateTime.h"
#include "Misc/Timespan.h"
#include "UObject/ObjectMacros.h"
#include "UObject/PrimaryAssetId.h"

class UEnum;
class UScriptStruct;

// The text genders of Core as an enum property ("/Script/CoreUObject.ETextGender"), so content
// can set a gender.
template <> struct TIsReflectedEnum<ETextGender> : std::true_type
{
};
template <> UEnum* StaticEnum<ETextGender>();

// Reflection of the Core math types ("/Script/CoreUObject.Vector" and so on), so they can be
// properties: text "(X=1,Y=2,Z=3)", fields in declaration order. Dates, time spans and primary
// asset ids have text forms of their own (TStructTextForm).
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
TESSARON_DECLARE_BASE_STRUCTURE(FDateTime)
TESSARON_DECLARE_BASE_STRUCTURE(FTimespan)
TESSARON_DECLARE_BASE_STRUCTURE(FPrimaryAssetId)

#undef TESSARON_DECLARE_BASE_STRUCTURE

// The text form of a struct that cannot carry the ExportTextItem/ImportTextItem members
// (types of Core); the forms are in FORMATS.md.
template <typename T> struct TStructTextForm
{
};

#define TESSARON_DECLARE_STRUCT_TEXT_FORM(Type)                                                                        \
    template <> struct TStructTextForm<Type>                                                                           \
    {                                                                                                                  \
        static bool Export(const Type& Value, FString& Out, uint32 PortFlags);                                         \
        static bool Import(Type& Value, const TCHAR*& Buffer, uint32 PortFlags, FString* OutError);                    \
    };

TESSARON_DECLARE_STRUCT_TEXT_FORM(FDateTime)
TESSARON_DECLARE_STRUCT_TEXT_FORM(FTimespan)
TESSARON_DECLARE_STRUCT_TEXT_FORM(FPrimaryAssetId)

#undef TESSARON_DECLARE_STRUCT_TEXT_FORM
