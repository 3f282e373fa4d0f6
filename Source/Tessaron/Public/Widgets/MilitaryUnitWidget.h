#pragma once

#include "Components/Widget.h"
#include "CoreMinimal.h"
#include "Slate/SlateBrush.h"
#include "UObject/WeakObjectPtr.h"
#include "MilitaryUnitWidget.generated.h"

class AInputController;
class SBox;
class SImage;
class UMilitaryUnitData;

// A military unit type's portrait fitted into a box of fixed size.
UCLASS()
class UMilitaryUnitWidget : public UWidget
{
    GENERATED_BODY()

public:
    UMilitaryUnitWidget() { Clipping = EWidgetClipping::ClipToBounds; }

    UPROPERTY(BlueprintReadOnly, Transient)
    TWeakObjectPtr<UMilitaryUnitData> Unit;
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FVector2D TextureSize = FVector2D(300.f, 400.f);
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FVector2D DesiredSize = FVector2D(300.f, 400.f);
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FSlateBrush Brush;

    UFUNCTION(BlueprintCallable)
    static UMilitaryUnitWidget* CreateUnitWidget(AInputController* InController, UMilitaryUnitData* InUnit, FVector2D InDesiredSize);
    // Shows the type's big icon only when it is in memory already.
    UFUNCTION(BlueprintCallable)
    void SetUnit(UMilitaryUnitData* InUnit);
    UFUNCTION(BlueprintCallable)
    void SetDesiredSize(FVector2D InDesiredSize);

    // The box's padding; zero for a texture without width.
    static FMargin PaddingFor(const FVector2D& InTextureSize, const FVector2D& InDesiredSize);
    const TSharedPtr<SBox>& GetBox() const { return MyBox; }
    const TSharedPtr<SImage>& GetImage() const { return MyImage; }

    void SynchronizeProperties() override;
    void ReleaseSlateResources(bool bReleaseChildren) override;

protected:
    TSharedRef<SWidget> RebuildWidget() override;

private:
    void UpdatePadding();

    TSharedPtr<SBox> MyBox;
    TSharedPtr<SImage> MyImage;
};
