#include "WidgetTestTypes.h"

#include "Components/Overlay.h"

TArray<FString>& WidgetTestLog()
{
    static TArray<FString> Log;
    return Log;
}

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
    Inner = Spacer;
    WidgetTree->RootWidget = Panel;
}
