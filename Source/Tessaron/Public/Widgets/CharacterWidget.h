#pragma once

#include "Components/Widget.h"
#include "Conflicts/ConflictTypes.h"
#include "CoreMinimal.h"
#include "Slate/SlateBrush.h"
#include "UObject/WeakObjectPtr.h"
#include "CharacterWidget.generated.h"

class AInputController;
class SBox;
class SImage;
class UMaterialInterface;
class UTextureRenderTarget2D;
class UUnitBase;

// A unit's portrait fitted into a box of fixed size: a tall portrait is cropped by OffsetAlign,
// and the portrait is mirrored to look right.
UCLASS()
class UCharacterWidget : public UWidget
{
    GENERATED_BODY()

public:
    UCharacterWidget() { Clipping = EWidgetClipping::ClipToBoundsAlways; }

    UPROPERTY(BlueprintReadOnly, Transient)
    TWeakObjectPtr<UUnitBase> Character;
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    bool BigIcon = false;
    // Pixel size of the portrait texture.
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FVector2D TextureSize = FVector2D(512.f, 1024.f);
    // Width and height of the box.
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FVector2D DesiredSize = FVector2D(600.f, 800.f);
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FSlateBrush Brush;
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    ECharacterIconOrientation Orientation = ECharacterIconOrientation::Automatic;
    UPROPERTY(BlueprintReadOnly, Transient)
    bool CurrentlyPointingRight = false;
    // Where the crop falls: 1 cuts only at the bottom, 0 only at the top.
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    float OffsetAlign = 1.f;

    UFUNCTION(BlueprintCallable)
    static UCharacterWidget* CreateCharacterWidget(AInputController* InController, UUnitBase* InCharacter, bool InBigIcon, FVector2D InDesiredSize);
    // Before the layout widgets exist this only stores the unit.
    UFUNCTION(BlueprintCallable)
    void SetCharacter(UUnitBase* InCharacter, bool InBigIcon);
    UFUNCTION(BlueprintCallable)
    void SetDesiredSize(FVector2D InDesiredSize);
    // A given portrait, always looking right.
    UFUNCTION(BlueprintCallable)
    void SetIcon(UMaterialInterface* InIcon, UTextureRenderTarget2D* InSavedIcon);

    // The box's padding; zero for a texture or box without size.
    static FMargin PaddingFor(const FVector2D& InTextureSize, const FVector2D& InDesiredSize, float InOffsetAlign);
    const TSharedPtr<SBox>& GetBox() const { return MyBox; }
    const TSharedPtr<SImage>& GetImage() const { return MyImage; }

    void SynchronizeProperties() override;
    void ReleaseSlateResources(bool bReleaseChildren) override;

protected:
    TSharedRef<SWidget> RebuildWidget() override;

private:
    void UpdatePadding();
    void ShowTexture(UMaterialInterface* Texture, bool LookRight);
    void HideImage();

    TSharedPtr<SBox> MyBox;
    TSharedPtr<SImage> MyImage;
};
