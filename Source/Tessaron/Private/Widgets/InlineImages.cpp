/*
 * Builds the image boxes that stand in a line of text: a brush is made for a resource, measured
 * against the line, and drawn by an image inside a scale box inside a fixed box.
 */
#include "Widgets/InlineImages.h"

#include "Widgets/RichTextRuns.h"

#include <algorithm>

namespace TessaronInlineImages
{
TSharedRef<FSlateBrush> MakeBrush(UObject* Resource)
{
    TSharedRef<FSlateBrush> Brush = MakeShared<FSlateBrush>();
    Brush->SetResourceObject(Resource);
    return Brush;
}

float IconSize(const FTextBlockStyle& TextStyle, const FSlateBrush& Brush)
{
    // With a brush 32 high, a line of 24 gives 24 and a line of 40 gives 32.
    return std::min(TessaronRuns::LineHeight(TextStyle), Brush.GetImageSize().Y);
}

TSharedRef<SBox> MakeImageBox(const FSlateBrush& Brush, float Width, float Height, EStretch Stretch)
{
    TSharedRef<SImage> Image = SNew(SImage);
    // The image keeps only this pointer, so the caller's brush must outlive the returned box.
    Image->SetImage(&Brush);
    TSharedRef<SScaleBox> Scale = SNew(SScaleBox);
    Scale->SetStretch(Stretch);
    Scale->SetStretchDirection(EStretchDirection::DownOnly);
    Scale->SetVAlign(VAlign_Center);
    Scale->SetContent(Image);
    TSharedRef<SBox> Box = SNew(SBox);
    Box->SetWidthOverride(Width);
    Box->SetHeightOverride(Height);
    Box->SetContent(Scale);
    return Box;
}
} // namespace TessaronInlineImages

void SInlineImageBase::Construct(TSharedPtr<FSlateBrush> InBrush, const FTextBlockStyle& TextStyle, std::optional<int32> Width,
                                 std::optional<int32> Height, EStretch Stretch)
{
    // Stored first, so the image below points at the brush this widget owns. Without a brush the
    // slot stays empty.
    Brush = std::move(InBrush);
    if (!Brush)
    {
        return;
    }
    const float Size = TessaronInlineImages::IconSize(TextStyle, *Brush);
    // Each side falls back on its own: width 48 with no height, on an icon size of 24, gives a box
    // of 48 x 24.
    Box = TessaronInlineImages::MakeImageBox(*Brush, Width ? static_cast<float>(*Width) : Size, Height ? static_cast<float>(*Height) : Size,
                                             Stretch);
    ChildSlot[Box.ToSharedRef()];
}
