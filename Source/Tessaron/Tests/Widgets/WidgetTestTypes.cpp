/*
 * Builds the small widgets and decorators that the widget tests hover, open and inspect. Host and
 * sizing widgets construct their tree in NativeOnInitialized, where the root must be set before
 * the widget is shown. Tooltips report their callbacks to one shared log, which tests read back in
 * order.
 */
#include "WidgetTestTypes.h"

#include "Components/Overlay.h"
#include "Widgets/FamilyCrestDecorator.h"

TArray<FString>& WidgetTestLog()
{
    // Created on first use and shared by the whole process, so entries outlive a test unless
    // someone empties the log.
    static TArray<FString> Log;
    return Log;
}

// Read once, when a widget is initialised: set it before creating the widget. A changed value
// stays in force for later widgets until it is set back.
FVector2D UWidgetTestTooltip::NextSize = FVector2D(200.f, 100.f);
FVector2D UWidgetTestOwner::NextSize = FVector2D(100.f, 40.f);

void UWidgetTestTooltip::NativeOnInitialized()
{
    USpacer* Spacer = WidgetTree->ConstructWidget<USpacer>();
    Spacer->Size = NextSize;
    WidgetTree->RootWidget = Spacer;
}

void UWidgetTestTooltip::OnSetup_Implementation()
{
    WidgetTestLog().Add(FString("Setup ") + TooltipID.ToString());
}

void UWidgetTestTooltip::OnUpdate_Implementation(bool BecameVisible)
{
    WidgetTestLog().Add(FString("Update ") + TooltipID.ToString() + (BecameVisible ? FString(" 1") : FString(" 0")));
}

void UWidgetTestOwner::NativeOnInitialized()
{
    UOverlay* Panel = WidgetTree->ConstructWidget<UOverlay>();
    USpacer* Spacer = WidgetTree->ConstructWidget<USpacer>();
    Spacer->Size = NextSize;
    Panel->AddChild(Spacer);
    // Kept so that tests can reach the child as well as the panel around it.
    Inner = Spacer;
    WidgetTree->RootWidget = Panel;
}

// Hosts pass decorator classes, not objects, so settings must be made in the constructor to reach
// the instances made from them.
UWidgetTestCharacterDecorator::UWidgetTestCharacterDecorator()
{
    ColorAndOpacity = FSlateColor(FLinearColor(0.f, 0.f, 1.f, 1.f));
    PlayerColorAndOpacity = FSlateColor(FLinearColor(0.f, 1.f, 0.f, 1.f));
    WidgetClass = UWidgetTestCharacterTooltip::StaticClass();
}

UWidgetTestFamilyDecorator::UWidgetTestFamilyDecorator()
{
    WidgetClass = UWidgetTestFamilyTooltip::StaticClass();
}

UWidgetTestTooltipDecorator::UWidgetTestTooltipDecorator()
{
    WidgetClass = UWidgetTestTooltip::StaticClass();
    DataSet = TSoftObjectPtr<UDataTable>(FSoftObjectPath("/Game/UI/DT_WidgetTooltips.DT_WidgetTooltips"));
}

UWidgetTestWeddingCostDecorator::UWidgetTestWeddingCostDecorator()
{
    WidgetClass = UWidgetTestWeddingCostTooltip::StaticClass();
}

void UWidgetTestTextHost::NativeOnInitialized()
{
    Block = WidgetTree->ConstructWidget<UVH_RichTextBlock>();
    Block->SetDecorators({UWidgetTestCharacterDecorator::StaticClass(), UWidgetTestFamilyDecorator::StaticClass(),
                          UWidgetTestTooltipDecorator::StaticClass(), UWidgetTestWeddingCostDecorator::StaticClass()});
    WidgetTree->RootWidget = Block;
}

// Leaves out the visibility flag that UWidgetTestTooltip appends, so an entry is just the word
// Update and the ID.
void UWidgetTestLocationTooltip::OnUpdate_Implementation(bool BecameVisible)
{
    WidgetTestLog().Add(FString("Update ") + TooltipID.ToString());
}

void UWidgetTestBuildingTooltip::OnUpdate_Implementation(bool BecameVisible)
{
    WidgetTestLog().Add(FString("Update ") + TooltipID.ToString());
}

void UWidgetTestUnitTooltip::OnUpdate_Implementation(bool BecameVisible)
{
    WidgetTestLog().Add(FString("Update ") + TooltipID.ToString());
}

void UWidgetTestOwningWidget::NativeOnInitialized()
{
    USpacer* Spacer = WidgetTree->ConstructWidget<USpacer>();
    Spacer->Size = FVector2D(100.f, 40.f);
    WidgetTree->RootWidget = Spacer;
}

void UWidgetTestResourceWidget::NativeOnInitialized()
{
    USpacer* Spacer = WidgetTree->ConstructWidget<USpacer>();
    Spacer->Size = FVector2D(50.f, 20.f);
    WidgetTree->RootWidget = Spacer;
}

UWidgetTestResourceDecorator::UWidgetTestResourceDecorator()
{
    WidgetClass = UWidgetTestTooltip::StaticClass();
    DataSet = TSoftObjectPtr<UDataTable>(FSoftObjectPath("/Game/UI/DT_WidgetTooltips.DT_WidgetTooltips"));
}

// Uses the plain URichTextBlock, unlike the text host, which builds a UVH_RichTextBlock.
void UWidgetTestImageHost::NativeOnInitialized()
{
    Block = WidgetTree->ConstructWidget<URichTextBlock>();
    Block->SetDecorators({UIconDecorator::StaticClass(), UWidgetTestResourceDecorator::StaticClass(), UFamilyCrestDecorator::StaticClass()});
    WidgetTree->RootWidget = Block;
}
