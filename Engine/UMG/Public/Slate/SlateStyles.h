/*
 * Holds the looks of widgets as plain value structs built from brushes, fonts, colours and
 * margins. Larger styles embed smaller ones by value, a text box its scroll bar style and a combo
 * box its button style, so the embedded struct must be declared first and each owner has its own
 * copy. Each struct's GetDefault hands out a const reference, to be copied before changes.
 * FCoreStyle stands apart as a shared table of brushes looked up by name.
 */
#pragma once

#include "CoreMinimal.h"
#include "Slate/Margin.h"
#include "Slate/SlateBrush.h"
#include "Slate/SlateColor.h"
#include "Slate/SlateFontInfo.h"
#include "UObject/ObjectMacros.h"
#include "SlateStyles.generated.h"

// The look of a run of text.
USTRUCT(BlueprintType)
struct FTextBlockStyle
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FSlateFontInfo Font;

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FSlateColor ColorAndOpacity;

    // Zero draws no shadow.
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FVector2D ShadowOffset = FVector2D(0.f, 0.f);

    // Opaque black has no visible effect until ShadowOffset is also moved away from zero.
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FLinearColor ShadowColorAndOpacity = FLinearColor(0.f, 0.f, 0.f, 1.f);

    static const FTextBlockStyle& GetDefault();

    // Returns the style itself so calls can be chained. This replaces the whole font, size
    // included, so SetFontSize has to come after it: SetFontSize(18).SetFont(F) ends with F's
    // size.
    FTextBlockStyle& SetFont(const FSlateFontInfo& InFont)
    {
        Font = InFont;
        return *this;
    }
    // Changes the size alone and keeps the face, typeface and letter spacing. 18 points come out
    // 24 layout units high.
    FTextBlockStyle& SetFontSize(int32 InSize)
    {
        Font.Size = InSize;
        return *this;
    }
    // Also accepts a plain FLinearColor, which converts implicitly to a specified colour.
    FTextBlockStyle& SetColorAndOpacity(const FSlateColor& InColor)
    {
        ColorAndOpacity = InColor;
        return *this;
    }
    FTextBlockStyle& SetShadowOffset(const FVector2D& InOffset)
    {
        ShadowOffset = InOffset;
        return *this;
    }
    FTextBlockStyle& SetShadowColorAndOpacity(const FLinearColor& InColor)
    {
        ShadowColorAndOpacity = InColor;
        return *this;
    }
    // Compares stored values, not the visible result: two styles without a shadow still differ if
    // their shadow colours do.
    bool operator==(const FTextBlockStyle& Other) const
    {
        return Font == Other.Font && ColorAndOpacity == Other.ColorAndOpacity && ShadowOffset == Other.ShadowOffset &&
               ShadowColorAndOpacity == Other.ShadowColorAndOpacity;
    }
};

// A brush left unset is not invisible: it has no resource and a white tint, so it paints solid
// white. Set DrawAs to NoDrawType for a state that should show nothing.
USTRUCT(BlueprintType)
struct FButtonStyle
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FSlateBrush Normal;

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FSlateBrush Hovered;

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FSlateBrush Pressed;

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FSlateBrush Disabled;

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FMargin NormalPadding = FMargin(2.f, 2.f, 2.f, 2.f);

    // Top and bottom add up to 4 as in NormalPadding (3 + 1 against 2 + 2), so pressing moves the
    // content down by 1 without resizing the button. Keep the sums equal when changing either.
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FMargin PressedPadding = FMargin(2.f, 3.f, 2.f, 1.f);

    static const FButtonStyle& GetDefault();
};

USTRUCT(BlueprintType)
struct FCheckBoxStyle
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FSlateBrush UncheckedImage;

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FSlateBrush UncheckedHoveredImage;

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FSlateBrush CheckedImage;

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FSlateBrush CheckedHoveredImage;

    // Has no hovered counterpart, unlike the other two states.
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FSlateBrush UndeterminedImage;

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FMargin Padding = FMargin(2.f, 0.f, 0.f, 0.f);

    static const FCheckBoxStyle& GetDefault();
};

USTRUCT(BlueprintType)
struct FScrollBarStyle
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FSlateBrush VerticalBackgroundImage;

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FSlateBrush HorizontalBackgroundImage;

    // The thumb brushes are shared by both orientations; only the backgrounds are separate.
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FSlateBrush NormalThumbImage;

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FSlateBrush HoveredThumbImage;

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FSlateBrush DraggedThumbImage;

    static const FScrollBarStyle& GetDefault();
};

USTRUCT(BlueprintType)
struct FEditableTextBoxStyle
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FSlateBrush BackgroundImageNormal;

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FSlateBrush BackgroundImageHovered;

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FSlateBrush BackgroundImageFocused;

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FSlateBrush BackgroundImageReadOnly;

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FMargin Padding = FMargin(4.f, 2.f, 4.f, 2.f);

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FSlateFontInfo Font;

    // Set explicitly because a default FSlateColor is white, which would vanish against the white
    // background.
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FSlateColor ForegroundColor = FSlateColor(FLinearColor(0.f, 0.f, 0.f, 1.f));

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FSlateColor BackgroundColor = FSlateColor(FLinearColor(1.f, 1.f, 1.f, 1.f));

    // Independent of ForegroundColor, so recolouring the text in both modes means setting both.
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FSlateColor ReadOnlyForegroundColor = FSlateColor(FLinearColor(0.f, 0.f, 0.f, 1.f));

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FScrollBarStyle ScrollBarStyle;

    static const FEditableTextBoxStyle& GetDefault();
};

USTRUCT(BlueprintType)
struct FProgressBarStyle
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FSlateBrush BackgroundImage;

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FSlateBrush FillImage;

    static const FProgressBarStyle& GetDefault();
};

USTRUCT(BlueprintType)
struct FSliderStyle
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FSlateBrush NormalBarImage;

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FSlateBrush NormalThumbImage;

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    float BarThickness = 2.f;

    static const FSliderStyle& GetDefault();
};

USTRUCT(BlueprintType)
struct FComboBoxStyle
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FButtonStyle ButtonStyle;

    // The background of the open list.
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FSlateBrush MenuBackground;

    static const FComboBoxStyle& GetDefault();
};

// The named brushes and styles every widget can fall back on ("BlackBrush", "WhiteBrush",
// "Border", "NoBrush").
class FCoreStyle
{
public:
    static const FCoreStyle& Get();
    // An unknown name gives the "NoBrush" brush (draws nothing).
    const FSlateBrush* GetBrush(FName Name) const;
    // Takes the typeface before the size, the reverse of the FSlateFontInfo constructor.
    static FSlateFontInfo GetDefaultFontStyle(FName TypefaceName, int32 Size);

private:
    FCoreStyle();
    // GetBrush returns pointers, and adding to a TMap can move its elements, so adding brushes
    // later can leave pointers already handed out dangling.
    TMap<FName, FSlateBrush> Brushes;
};
