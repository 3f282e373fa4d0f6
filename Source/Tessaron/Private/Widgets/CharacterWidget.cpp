/*
 * Shows a unit's portrait, or an icon given directly, in a Slate image that is clipped to its box.
 * SetCharacter and SetIcon choose the material and record its pixel size, then ShowTexture fills
 * the brush, updates the padding and mirrors the picture if needed. Both do nothing to the image
 * until MyImage exists, and both hide it when there is nothing to show.
 */
#include "Widgets/CharacterWidget.h"

#include "Characters/UnitBase.h"
#include "InputController.h"
#include "MaterialInterface.h"
#include "Slate/SBox.h"
#include "Slate/SImage.h"
#include "TextureRenderTarget2D.h"

namespace
{
FVector2D SizeOf(const UTextureRenderTarget2D* Target)
{
    return FVector2D(static_cast<float>(Target->SizeX), static_cast<float>(Target->SizeY));
}
} // namespace

UCharacterWidget::UCharacterWidget()
{
    Clipping = EWidgetClipping::ClipToBoundsAlways;
    ClipImage = true;
    TextureSize = FVector2D(512.f, 1024.f);
    DesiredSize = FVector2D(600.f, 800.f);
}

UCharacterWidget* UCharacterWidget::CreateCharacterWidget(AInputController* InController, UUnitBase* InCharacter, bool InBigIcon,
                                                          FVector2D InDesiredSize)
{
    if (!IsValid(InCharacter) || !IsValid(InController))
    {
        return nullptr;
    }
    auto* Widget = NewObject<UCharacterWidget>(InController);
    InController->CurrentlyCreatedObjects.Add(Widget);
    Widget->SetCharacter(InCharacter, InBigIcon);
    Widget->SetDesiredSize(InDesiredSize);
    Widget->TakeWidget();
    return Widget;
}

FMargin UCharacterWidget::PaddingFor(const FVector2D& InTextureSize, const FVector2D& InDesiredSize, float InOffsetAlign)
{
    // The formula divides by both: a texture or box without size would give NaN margins.
    if (InTextureSize.X <= 0.f || InDesiredSize.Y <= 0.f)
    {
        return FMargin(0.f);
    }
    // Height beyond a square, scaled to the box. A 512x1024 texture in a 600x800 box gives 512 *
    // (600/512) * (600/800) = 450. InOffsetAlign 0 then puts -450 on top, 1 puts -450 at the
    // bottom, and 0.5 puts -225 on each. A square texture gives 0.
    const float Overflow = (InTextureSize.Y - InTextureSize.X) * (InDesiredSize.X / InTextureSize.X) * (InDesiredSize.X / InDesiredSize.Y);
    return FMargin(0.f, (InOffsetAlign - 1.f) * Overflow, 0.f, -InOffsetAlign * Overflow);
}

void UCharacterWidget::HideImage()
{
    TextureSize = FVector2D(512.f, 1024.f);
    MyImage->SetVisibility(EVisibility::Hidden);
    MyImage->SetClipping(EWidgetClipping::ClipToBoundsAlways);
}

void UCharacterWidget::ShowTexture(UMaterialInterface* Texture, bool LookRight)
{
    Brush.SetResourceObject(Texture);
    Brush.DrawAs = ESlateBrushDrawType::Image;
    // The image receives the address of the Brush member, not a copy, so Brush has to stay in
    // place for as long as MyImage draws it.
    MyImage->SetImage(&Brush);
    UpdatePadding();
    CurrentlyPointingRight = LookRight;
    MyImage->SetRenderTransformPivot(FVector2D(0.5f, 0.5f));
    // Looking right is done by mirroring: an X scale of -1 about the centre pivot flips the
    // picture without moving it.
    MyImage->SetRenderTransform(FSlateRenderTransform::MakeScale(FVector2D(LookRight ? -1.f : 1.f, 1.f)));
    MyImage->SetVisibility(EVisibility::HitTestInvisible);
    MyImage->SetClipping(EWidgetClipping::ClipToBoundsAlways);
}

void UCharacterWidget::SetCharacter(UUnitBase* InCharacter, bool InBigIcon)
{
    Character = InCharacter;
    BigIcon = InBigIcon;
    // Before the image is built, the character and icon choice are merely recorded; ShowPortrait
    // can apply them later.
    if (!MyImage.IsValid())
    {
        return;
    }
    if (!IsValid(InCharacter))
    {
        HideImage();
        return;
    }
    UMaterialInterface* Big = BigIcon ? InCharacter->GetBigIcon() : nullptr;
    UMaterialInterface* Texture = Big ? Big : InCharacter->GetIcon();
    const UTextureRenderTarget2D* Saved = InCharacter->GetSavedIcon();
    // The size must match the material chosen above. A big icon counts as 960x960; if it was not
    // asked for or is missing, the saved render target's size is used, or 512x512 without one.
    TextureSize = Big ? FVector2D(960.f, 960.f) : Saved ? SizeOf(Saved) : FVector2D(512.f, 512.f);
    bool LookRight = Orientation == ECharacterIconOrientation::LookRight;
    if (Orientation == ECharacterIconOrientation::Automatic)
    {
        LookRight = InCharacter->IsPlayerCharacter();
    }
    ShowTexture(Texture, LookRight);
}

void UCharacterWidget::SetIcon(UMaterialInterface* InIcon, UTextureRenderTarget2D* InSavedIcon)
{
    if (!MyImage.IsValid())
    {
        return;
    }
    if (!IsValid(InIcon))
    {
        HideImage();
        return;
    }
    TextureSize = InSavedIcon ? SizeOf(InSavedIcon) : FVector2D(512.f, 512.f);
    // Character and BigIcon are left untouched, so ShowPortrait can switch back from this icon to
    // the unit.
    ShowTexture(InIcon, true);
}

void UCharacterWidget::ShowPortrait()
{
    SetCharacter(Character.Get(), BigIcon);
}
