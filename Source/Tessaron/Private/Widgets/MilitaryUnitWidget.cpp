/*
 * Shows a military unit's large portrait in a fixed-size box. The unit is remembered even while no
 * Slate image exists, and the portrait is applied once the image has been built, through
 * ShowPortrait.
 */
#include "Widgets/MilitaryUnitWidget.h"

#include "Characters/MilitaryUnitData.h"
#include "InputController.h"
#include "MaterialInterface.h"
#include "Slate/SBox.h"
#include "Slate/SImage.h"

UMilitaryUnitWidget::UMilitaryUnitWidget()
{
    Clipping = EWidgetClipping::ClipToBounds;
    TextureSize = FVector2D(300.f, 400.f);
    DesiredSize = FVector2D(300.f, 400.f);
}

UMilitaryUnitWidget* UMilitaryUnitWidget::CreateUnitWidget(AInputController* InController, UMilitaryUnitData* InUnit, FVector2D InDesiredSize)
{
    if (!IsValid(InUnit) || !IsValid(InController))
    {
        return nullptr;
    }
    auto* Widget = NewObject<UMilitaryUnitWidget>(InController);
    InController->CurrentlyCreatedObjects.Add(Widget);
    // No image exists yet, so this only stores the unit; TakeWidget below builds the Slate
    // widgets, at the size set in between, and that build fills in the portrait.
    Widget->SetUnit(InUnit);
    Widget->SetDesiredSize(InDesiredSize);
    Widget->TakeWidget();
    return Widget;
}

FMargin UMilitaryUnitWidget::PaddingFor(const FVector2D& InTextureSize, const FVector2D& InDesiredSize)
{
    // The formula divides by the texture's width.
    if (InTextureSize.X <= 0.f)
    {
        return FMargin(0.f);
    }
    // The bottom padding is what remains of the height once the texture is scaled to the desired
    // width. A 300 by 400 texture in a 150 by 250 box is 200 high, leaving 50; a box that is too
    // short gives a negative value.
    return FMargin(0.f, 0.f, 0.f, InDesiredSize.Y - InTextureSize.Y / InTextureSize.X * InDesiredSize.X);
}

void UMilitaryUnitWidget::SetUnit(UMilitaryUnitData* InUnit)
{
    Unit = InUnit;
    if (!MyImage.IsValid())
    {
        return;
    }
    TextureSize = FVector2D(300.f, 400.f);
    // Only a portrait in memory already: this never loads.
    UMaterialInterface* Material = IsValid(InUnit) ? Cast<UMaterialInterface>(InUnit->BigIcon.Get()) : nullptr;
    if (!Material)
    {
        // Hidden, unlike collapsed, keeps the image's space in the layout.
        MyImage->SetVisibility(EVisibility::Hidden);
        return;
    }
    Brush.SetResourceObject(Material);
    Brush.DrawAs = ESlateBrushDrawType::Image;
    MyImage->SetImage(&Brush);
    UpdatePadding();
    MyImage->SetVisibility(EVisibility::HitTestInvisible);
}

void UMilitaryUnitWidget::ShowPortrait()
{
    SetUnit(Unit.Get());
}
