/*
 * Supplies the fallback look of the widgets as plain solid colours, so that they can be drawn
 * without image assets. Each GetDefault builds its style once, on first use, and hands out the
 * same constant object afterwards. FCoreStyle does the same for a small table of named brushes.
 */
#include "Slate/SlateStyles.h"

namespace
{
FSlateBrush SolidBrush(float R, float G, float B, float A = 1.f)
{
    return FSlateBrush::Solid(FLinearColor(R, G, B, A));
}
} // namespace

const FTextBlockStyle& FTextBlockStyle::GetDefault()
{
    // The lambda fills in the style as part of initialising the static, so it runs once and later
    // calls return the finished object. C++ also makes other threads wait while the first call
    // builds it. The other GetDefault functions follow this pattern.
    static const FTextBlockStyle Default = [] {
        FTextBlockStyle Style;
        Style.Font.Size = 24;
        Style.ColorAndOpacity = FSlateColor(FLinearColor(1.f, 1.f, 1.f, 1.f));
        return Style;
    }();
    return Default;
}

const FButtonStyle& FButtonStyle::GetDefault()
{
    static const FButtonStyle Default = [] {
        FButtonStyle Style;
        Style.Normal = SolidBrush(0.6f, 0.6f, 0.6f);
        Style.Hovered = SolidBrush(0.75f, 0.75f, 0.75f);
        Style.Pressed = SolidBrush(0.45f, 0.45f, 0.45f);
        // The disabled brush is half transparent as well as darker, so what lies behind the button
        // shows through.
        Style.Disabled = SolidBrush(0.3f, 0.3f, 0.3f, 0.5f);
        return Style;
    }();
    return Default;
}

const FCheckBoxStyle& FCheckBoxStyle::GetDefault()
{
    static const FCheckBoxStyle Default = [] {
        FCheckBoxStyle Style;
        Style.UncheckedImage = SolidBrush(0.25f, 0.25f, 0.25f);
        // SolidBrush takes only a colour, so the 16 by 16 size has to be set on every state image.
        // Keep the sizes equal, or the box could change size as its state changes.
        Style.UncheckedImage.ImageSize = FVector2D(16.f, 16.f);
        Style.UncheckedHoveredImage = SolidBrush(0.35f, 0.35f, 0.35f);
        Style.UncheckedHoveredImage.ImageSize = FVector2D(16.f, 16.f);
        Style.CheckedImage = SolidBrush(0.9f, 0.9f, 0.9f);
        Style.CheckedImage.ImageSize = FVector2D(16.f, 16.f);
        Style.CheckedHoveredImage = SolidBrush(1.f, 1.f, 1.f);
        Style.CheckedHoveredImage.ImageSize = FVector2D(16.f, 16.f);
        Style.UndeterminedImage = SolidBrush(0.6f, 0.6f, 0.6f);
        Style.UndeterminedImage.ImageSize = FVector2D(16.f, 16.f);
        return Style;
    }();
    return Default;
}

const FScrollBarStyle& FScrollBarStyle::GetDefault()
{
    static const FScrollBarStyle Default = [] {
        FScrollBarStyle Style;
        Style.VerticalBackgroundImage = SolidBrush(0.1f, 0.1f, 0.1f, 0.5f);
        Style.HorizontalBackgroundImage = SolidBrush(0.1f, 0.1f, 0.1f, 0.5f);
        Style.NormalThumbImage = SolidBrush(0.5f, 0.5f, 0.5f);
        Style.HoveredThumbImage = SolidBrush(0.7f, 0.7f, 0.7f);
        Style.DraggedThumbImage = SolidBrush(0.9f, 0.9f, 0.9f);
        return Style;
    }();
    return Default;
}

const FEditableTextBoxStyle& FEditableTextBoxStyle::GetDefault()
{
    static const FEditableTextBoxStyle Default = [] {
        FEditableTextBoxStyle Style;
        Style.BackgroundImageNormal = SolidBrush(1.f, 1.f, 1.f);
        Style.BackgroundImageHovered = SolidBrush(1.f, 1.f, 1.f);
        Style.BackgroundImageFocused = SolidBrush(1.f, 1.f, 1.f);
        Style.BackgroundImageReadOnly = SolidBrush(0.8f, 0.8f, 0.8f);
        Style.Font.Size = 9;
        // Calling GetDefault builds the scroll bar style first if needed, so the order in which
        // the styles are first used does not matter.
        Style.ScrollBarStyle = FScrollBarStyle::GetDefault();
        return Style;
    }();
    return Default;
}

const FProgressBarStyle& FProgressBarStyle::GetDefault()
{
    static const FProgressBarStyle Default = [] {
        FProgressBarStyle Style;
        Style.BackgroundImage = SolidBrush(0.1f, 0.1f, 0.1f);
        Style.FillImage = SolidBrush(1.f, 1.f, 1.f);
        return Style;
    }();
    return Default;
}

const FSliderStyle& FSliderStyle::GetDefault()
{
    static const FSliderStyle Default = [] {
        FSliderStyle Style;
        Style.NormalBarImage = SolidBrush(0.4f, 0.4f, 0.4f);
        Style.NormalThumbImage = SolidBrush(0.9f, 0.9f, 0.9f);
        // Eight wide and fourteen high makes an upright thumb.
        Style.NormalThumbImage.ImageSize = FVector2D(8.f, 14.f);
        return Style;
    }();
    return Default;
}

const FComboBoxStyle& FComboBoxStyle::GetDefault()
{
    static const FComboBoxStyle Default = [] {
        FComboBoxStyle Style;
        // The button part follows FButtonStyle, so a change to the default button colours also
        // reaches combo boxes.
        Style.ButtonStyle = FButtonStyle::GetDefault();
        Style.MenuBackground = SolidBrush(0.15f, 0.15f, 0.15f);
        return Style;
    }();
    return Default;
}

FCoreStyle::FCoreStyle()
{
    Brushes.Add("BlackBrush", SolidBrush(0.f, 0.f, 0.f));
    Brushes.Add("WhiteBrush", SolidBrush(1.f, 1.f, 1.f));
    Brushes.Add("Border", SolidBrush(0.2f, 0.2f, 0.2f));
    FSlateBrush NoBrush;
    NoBrush.DrawAs = ESlateBrushDrawType::NoDrawType;
    // GetBrush falls back to this entry, so it must stay in the table under this exact name.
    Brushes.Add("NoBrush", NoBrush);
}

const FCoreStyle& FCoreStyle::Get()
{
    static const FCoreStyle Instance;
    return Instance;
}

// An unknown name gives the brush that draws nothing instead of null. The pointer refers to an
// entry inside Brushes, so callers must not free it.
const FSlateBrush* FCoreStyle::GetBrush(FName Name) const
{
    const FSlateBrush* Found = Brushes.Find(Name);
    return Found ? Found : Brushes.Find("NoBrush");
}

// No font object is given, which leaves the typeface name and size to describe the font.
FSlateFontInfo FCoreStyle::GetDefaultFontStyle(FName TypefaceName, int32 Size)
{
    return FSlateFontInfo(nullptr, Size, TypefaceName);
}
