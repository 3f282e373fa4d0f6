#pragma once

#include "Conflicts/ConflictTypes.h"
#include "CoreMinimal.h"
#include "UObject/WeakObjectPtr.h"
#include "Widgets/PortraitBoxWidget.h"
#include "CharacterWidget.generated.h"

class AInputController;
class UMaterialInterface;
class UTextureRenderTarget2D;
class UUnitBase;

// A unit's portrait fitted into a box of fixed size: a tall portrait is cropped by OffsetAlign,
// and the portrait is mirrored to look right.
UCLASS()
class UCharacterWidget : public UPortraitBoxWidget
{
    GENERATED_BODY()

public:
    UCharacterWidget();

    UPROPERTY(BlueprintReadOnly, Transient)
    TWeakObjectPtr<UUnitBase> Character;
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    bool BigIcon = false;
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
    // A given portrait, always looking right.
    UFUNCTION(BlueprintCallable)
    void SetIcon(UMaterialInterface* InIcon, UTextureRenderTarget2D* InSavedIcon);

    // The box's padding; zero for a texture or box without size.
    static FMargin PaddingFor(const FVector2D& InTextureSize, const FVector2D& InDesiredSize, float InOffsetAlign);

protected:
    FMargin GetPadding() const override { return PaddingFor(TextureSize, DesiredSize, OffsetAlign); }
    void ShowPortrait() override;

private:
    void ShowTexture(UMaterialInterface* Texture, bool LookRight);
    void HideImage();
};
