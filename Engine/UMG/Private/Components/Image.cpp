/*
 * Implements an image widget and an empty spacer, each storing its settings and copying them to a
 * Slate widget when one exists. The image's brush setters all edit the Brush member and finish in
 * SetBrush. Its colour comes either from a fixed value or from a bound delegate, and setting a
 * fixed colour removes the binding.
 */
#include "Components/Image.h"

#include "MaterialInterface.h"
#include "Texture.h"

void UImage::SetBrush(const FSlateBrush& InBrush)
{
    Brush = InBrush;
    if (MyImage.IsValid())
    {
        // Slate gets the address of the member, so Brush has to outlive its use there.
        MyImage->SetImage(&Brush);
    }
}

void UImage::SetBrushFromTexture(UTexture2D* Texture, bool bMatchSize)
{
    Brush.SetResourceObject(Texture);
    // With a null texture the old ImageSize stays. A 256 by 128 texture with bMatchSize sets it to
    // (256, 128).
    if (Texture && bMatchSize)
    {
        Brush.ImageSize = FVector2D(static_cast<float>(Texture->GetSizeX()), static_cast<float>(Texture->GetSizeY()));
    }
    SetBrush(Brush);
}

void UImage::SetBrushFromMaterial(UMaterialInterface* Material)
{
    Brush.SetResourceObject(Material);
    SetBrush(Brush);
}

void UImage::SetBrushResourceObject(UObject* ResourceObject)
{
    Brush.SetResourceObject(ResourceObject);
    SetBrush(Brush);
}

void UImage::SetBrushSize(FVector2D DesiredSize)
{
    Brush.ImageSize = DesiredSize;
    SetBrush(Brush);
}

void UImage::SetBrushTintColor(FSlateColor TintColor)
{
    Brush.TintColor = TintColor;
    SetBrush(Brush);
}

void UImage::SetColorAndOpacity(FLinearColor InColorAndOpacity)
{
    ColorAndOpacity = InColorAndOpacity;
    // Without this, the next SynchronizeProperties would bind the delegate again and hide the
    // fixed colour.
    ColorAndOpacityDelegate.Unbind();
    if (MyImage.IsValid())
    {
        MyImage->SetColorAndOpacity(FSlateColor(InColorAndOpacity));
    }
}

void UImage::SetOpacity(float InOpacity)
{
    // Starts from the stored colour, not the delegate's: (1, 0.5, 0, 1) with opacity 0.25 becomes
    // (1, 0.5, 0, 0.25). Any binding is dropped too.
    FLinearColor Color = ColorAndOpacity;
    Color.A = InOpacity;
    SetColorAndOpacity(Color);
}

void UImage::SynchronizeProperties()
{
    UWidget::SynchronizeProperties();
    if (!MyImage.IsValid())
    {
        return;
    }
    MyImage->SetImage(&Brush);
    if (ColorAndOpacityDelegate.IsBound())
    {
        // The colour is worked out whenever Slate reads the attribute, so it follows the delegate.
        // The weak pointer covers a Slate image that outlives this object, which then reads white.
        MyImage->SetColorAndOpacity(TAttribute<FSlateColor>::Create([Self = TWeakObjectPtr<UImage>(this)]() {
            UImage* Image = Self.Get();
            return FSlateColor(Image ? Image->ResolveColor(Image->ColorAndOpacityDelegate, Image->ColorAndOpacity)
                                     : FLinearColor(1.f, 1.f, 1.f, 1.f));
        }));
    }
    else
    {
        MyImage->SetColorAndOpacity(FSlateColor(ColorAndOpacity));
    }
}

TSharedRef<SWidget> UImage::RebuildWidget()
{
    MyImage = MakeShared<SImage>();
    return MyImage.ToSharedRef();
}

void UImage::ReleaseSlateResources(bool bReleaseChildren)
{
    UWidget::ReleaseSlateResources(bReleaseChildren);
    MyImage.Reset();
}

void USpacer::SetSize(FVector2D InSize)
{
    Size = InSize;
    if (MySpacer.IsValid())
    {
        MySpacer->SetSize(InSize);
    }
}

void USpacer::SynchronizeProperties()
{
    UWidget::SynchronizeProperties();
    if (MySpacer.IsValid())
    {
        // Gives a newly rebuilt spacer the size stored before it existed.
        MySpacer->SetSize(Size);
    }
}

TSharedRef<SWidget> USpacer::RebuildWidget()
{
    MySpacer = MakeShared<SSpacer>();
    return MySpacer.ToSharedRef();
}

void USpacer::ReleaseSlateResources(bool bReleaseChildren)
{
    UWidget::ReleaseSlateResources(bReleaseChildren);
    MySpacer.Reset();
}
