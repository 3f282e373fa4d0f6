/*
 * Wraps one Slate image in a size box and keeps both in step with the widget's properties.
 * RebuildWidget creates the pair, applies size and padding, and then calls ShowPortrait so that a
 * derived class can fill the image. The setters also work before that: they store values and skip
 * Slate.
 */
#include "Widgets/PortraitBoxWidget.h"

#include "Slate/SBox.h"
#include "Slate/SImage.h"

void UPortraitBoxWidget::UpdatePadding()
{
    if (MyBox.IsValid())
    {
        MyBox->SetPadding(GetPadding());
    }
    if (ClipImage && MyImage.IsValid())
    {
        MyImage->SetClipping(EWidgetClipping::ClipToBoundsAlways);
    }
}

void UPortraitBoxWidget::SetDesiredSize(FVector2D InDesiredSize)
{
    DesiredSize = InDesiredSize;
    if (MyBox.IsValid())
    {
        MyBox->SetWidthOverride(DesiredSize.X);
        MyBox->SetHeightOverride(DesiredSize.Y);
        UpdatePadding();
    }
}

TSharedRef<SWidget> UPortraitBoxWidget::RebuildWidget()
{
    MyBox = MakeShared<SBox>();
    MyImage = MakeShared<SImage>();
    MyBox->SetContent(MyImage.ToSharedRef());
    // The image keeps a pointer to the Brush member instead of a copy, so the brush must live as
    // long as the image.
    MyImage->SetImage(&Brush);
    if (ClipImage)
    {
        MyImage->SetClipping(EWidgetClipping::ClipToBoundsAlways);
    }
    // Passes the stored size back in, now that the box exists to receive it.
    SetDesiredSize(DesiredSize);
    ShowPortrait();
    return MyBox.ToSharedRef();
}

void UPortraitBoxWidget::SynchronizeProperties()
{
    UWidget::SynchronizeProperties();
    if (MyBox.IsValid())
    {
        MyBox->SetWidthOverride(DesiredSize.X);
        MyBox->SetHeightOverride(DesiredSize.Y);
    }
    if (MyImage.IsValid())
    {
        MyImage->SetImage(&Brush);
        if (ClipImage)
        {
            MyImage->SetClipping(EWidgetClipping::ClipToBoundsAlways);
        }
    }
}

void UPortraitBoxWidget::ReleaseSlateResources(bool bReleaseChildren)
{
    UWidget::ReleaseSlateResources(bReleaseChildren);
    MyBox.Reset();
    MyImage.Reset();
}
