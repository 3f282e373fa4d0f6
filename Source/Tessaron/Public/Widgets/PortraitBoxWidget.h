#pragma once

#include "Components/Widget.h"
#include "CoreMinimal.h"
#include "Slate/SlateBrush.h"
#include "PortraitBoxWidget.generated.h"

class SBox;
class SImage;

// A portrait fitted into a box of fixed size: the box's padding crops or pads the texture to the
// box's shape. Subclasses say what the padding is and what the image shows.
UCLASS(Abstract)
class UPortraitBoxWidget : public UWidget
{
    GENERATED_BODY()

public:
    // Pixel size of the portrait texture.
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FVector2D TextureSize = FVector2D(0.f, 0.f);
    // Width and height of the box.
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FVector2D DesiredSize = FVector2D(0.f, 0.f);
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FSlateBrush Brush;

    UFUNCTION(BlueprintCallable)
    void SetDesiredSize(FVector2D InDesiredSize);

    const TSharedPtr<SBox>& GetBox() const { return MyBox; }
    const TSharedPtr<SImage>& GetImage() const { return MyImage; }

    void SynchronizeProperties() override;
    void ReleaseSlateResources(bool bReleaseChildren) override;

protected:
    TSharedRef<SWidget> RebuildWidget() override;

    // The box's padding for the current sizes.
    virtual FMargin GetPadding() const { return FMargin(0.f); }
    // Shows what the widget was given before its layout widgets existed.
    virtual void ShowPortrait() {}
    void UpdatePadding();

    // The image is clipped to its own bounds whenever it is set up.
    bool ClipImage = false;
    TSharedPtr<SBox> MyBox;
    TSharedPtr<SImage> MyImage;
};
