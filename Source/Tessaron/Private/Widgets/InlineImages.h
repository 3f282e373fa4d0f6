#pragma once

#include "CoreMinimal.h"
#include "Slate/SBox.h"
#include "Slate/SImage.h"
#include "Slate/SlateBrush.h"
#include "Slate/SlateEnums.h"
#include "Slate/SlateStyles.h"

#include <optional>

class UMaterialInterface;

// Images standing in a line of text like a letter: as high as the line (at most the brush's 32),
// shrunk to fit and never enlarged.
namespace TessaronInlineImages
{
// A new brush of the engine's defaults drawing the material (or nothing).
TSharedRef<FSlateBrush> MakeBrush(UObject* Resource);
// The icon size for a line of the style: the smaller of its height and the brush's.
float IconSize(const FTextBlockStyle& TextStyle, const FSlateBrush& Brush);
// Box of Width x Height holding a scale box (the stretch, DownOnly, centred) holding the image.
TSharedRef<SBox> MakeImageBox(const FSlateBrush& Brush, float Width, float Height, EStretch Stretch);
} // namespace TessaronInlineImages

// An inline image that owns its brush (the image refers to it, so it lives as long as this).
class SInlineImageBase : public SCompoundWidget
{
public:
    void Construct(TSharedPtr<FSlateBrush> InBrush, const FTextBlockStyle& TextStyle, std::optional<int32> Width, std::optional<int32> Height,
                   EStretch Stretch);
    // The box holding the image; none without a brush.
    const TSharedPtr<SBox>& GetBox() const { return Box; }

private:
    TSharedPtr<FSlateBrush> Brush;
    TSharedPtr<SBox> Box;
};

// The image of an "img" run.
class SCastrelInlineImage : public SInlineImageBase
{
public:
    const char* GetTypeName() const override { return "SCastrelInlineImage"; }
};

// The icon of a "resource" run.
class SInlineResourceIcon : public SInlineImageBase
{
public:
    const char* GetTypeName() const override { return "SInlineResourceIcon"; }
};

// The crest of a "familycrest" run.
class SInlineFamilyCrest : public SInlineImageBase
{
public:
    const char* GetTypeName() const override { return "SInlineFamilyCrest"; }
};
