#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"
#include "SlateEnums.generated.h"

UENUM(BlueprintType)
enum EHorizontalAlignment : uint8
{
    HAlign_Fill,
    HAlign_Left,
    HAlign_Center,
    HAlign_Right,
};

UENUM(BlueprintType)
enum EVerticalAlignment : uint8
{
    VAlign_Fill,
    VAlign_Top,
    VAlign_Center,
    VAlign_Bottom,
};

UENUM(BlueprintType)
enum EOrientation : uint8
{
    Orient_Horizontal,
    Orient_Vertical,
};

// How a scale box fits its content into the space it is given.
UENUM(BlueprintType)
enum class EStretch : uint8
{
    None,
    Fill,
    ScaleToFit,
    ScaleToFitX,
    ScaleToFitY,
    ScaleToFill,
    ScaleBySafeZone,
    UserSpecified,
};

UENUM(BlueprintType)
enum class EStretchDirection : uint8
{
    Both,
    DownOnly,
    UpOnly,
};

UENUM(BlueprintType)
enum class ETextJustify : uint8
{
    Left,
    Center,
    Right,
};

// Clipping of a widget's own painting and its children to its painted rectangle.
UENUM(BlueprintType)
enum class EWidgetClipping : uint8
{
    Inherit,
    ClipToBounds,
    ClipToBoundsWithoutIntersecting,
    ClipToBoundsAlways,
    OnDemand,
};

UENUM(BlueprintType)
enum class ESlateBrushDrawType : uint8
{
    NoDrawType,
    // The image stretched over the box, its Margin kept unstretched at the edges.
    Box,
    // Only the edges of the box given by the Margin.
    Border,
    // The whole image stretched over the box.
    Image,
};

UENUM(BlueprintType)
enum class ETextCommit : uint8
{
    Default,
    OnEnter,
    OnUserMovedFocus,
    OnCleared,
};

UENUM(BlueprintType)
enum class ECheckBoxState : uint8
{
    Unchecked,
    Checked,
    Undetermined,
};

// The five visibility values of the object layer, with their hit-test rules.
UENUM(BlueprintType)
enum class ESlateVisibility : uint8
{
    // Drawn and hit-tested, children too.
    Visible,
    // Not drawn and takes no space.
    Collapsed,
    // Not drawn but keeps its space.
    Hidden,
    // Drawn; neither it nor its children are hit-tested.
    HitTestInvisible,
    // Drawn; it is not hit-tested, its children are.
    SelfHitTestInvisible,
};

UENUM(BlueprintType)
enum class ESlateSizeRule : uint8
{
    Automatic,
    Fill,
};

UENUM(BlueprintType)
enum class EButtonClickMethod : uint8
{
    // A press and a release over the button.
    DownAndUp,
    MouseDown,
    MouseUp,
};
