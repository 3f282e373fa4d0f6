#pragma once

#include "CoreMinimal.h"
#include "UObject/WeakObjectPtr.h"
#include "Widgets/PortraitBoxWidget.h"
#include "MilitaryUnitWidget.generated.h"

class AInputController;
class UMilitaryUnitData;

// A military unit type's portrait fitted into a box of fixed size.
UCLASS()
class UMilitaryUnitWidget : public UPortraitBoxWidget
{
    GENERATED_BODY()

public:
    UMilitaryUnitWidget();

    UPROPERTY(BlueprintReadOnly, Transient)
    TWeakObjectPtr<UMilitaryUnitData> Unit;

    UFUNCTION(BlueprintCallable)
    static UMilitaryUnitWidget* CreateUnitWidget(AInputController* InController, UMilitaryUnitData* InUnit, FVector2D InDesiredSize);
    // Shows the type's big icon only when it is in memory already.
    UFUNCTION(BlueprintCallable)
    void SetUnit(UMilitaryUnitData* InUnit);

    // The box's padding; zero for a texture without width.
    static FMargin PaddingFor(const FVector2D& InTextureSize, const FVector2D& InDesiredSize);

protected:
    FMargin GetPadding() const override { return PaddingFor(TextureSize, DesiredSize); }
    void ShowPortrait() override;
};
