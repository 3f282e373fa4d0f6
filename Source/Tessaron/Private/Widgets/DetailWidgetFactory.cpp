/*
 * Holds the common steps for creating widgets: resolving a soft class, making an instance that the
 * controller keeps, and finding the controller or campaign game state. Failed lookups come back as
 * null, so callers can chain the calls and test once. HorizontalScaleUpwards stands apart and
 * measures how far a widget is stretched by its ancestors.
 */
#include "Widgets/DetailWidgetFactory.h"

#include "Blueprint/UserWidget.h"
#include "Components/PanelWidget.h"
#include "InputController.h"
#include "Misc/FatalError.h"
#include "Strategy/StrategyPlayerController.h"
#include "Strategy/Tessaron_GameState.h"
#include "Widgets/TooltipWidget.h"
#include "World.h"

namespace DetailWidgets
{
UClass* ResolveClass(const FSoftObjectPtr& WidgetClass, UClass* Expected)
{
    if (WidgetClass.IsNull())
    {
        return nullptr;
    }
    UClass* Class = Cast<UClass>(WidgetClass.Get());
    if (!Class)
    {
        // Loading blocks the calling thread, so it is done only when the class is not already in
        // memory.
        Class = Cast<UClass>(WidgetClass.LoadSynchronous());
    }
    // A soft path can name a class of the wrong type; it is turned down here, before an instance
    // is made.
    return Class && Class->IsChildOf(Expected) ? Class : nullptr;
}

UUserWidget* MakeKept(AInputController* Controller, UClass* Class, UClass* Expected)
{
    UUserWidget* Widget = ::CreateWidget(Controller, Class);
    if (!Widget || !Widget->IsA(Expected))
    {
        return nullptr;
    }
    if (!IsValid(Controller))
    {
        LowLevelFatalError("No controller!");
    }
    Controller->CurrentlyCreatedObjects.Add(Widget);
    return Widget;
}

AStrategyPlayerController* FirstStrategyController(const UObject* WorldContext)
{
    return UTooltipWidget::FindStrategyController(WorldContext);
}

AInputController* FirstInputController(const UObject* WorldContext)
{
    UWorld* World = WorldContext ? WorldContext->GetWorld() : nullptr;
    UGameInstance* WorldGameInstance = World ? World->GetGameInstance() : nullptr;
    AInputController* Controller = WorldGameInstance ? Cast<AInputController>(WorldGameInstance->GetFirstLocalPlayerController(World)) : nullptr;
    return IsValid(Controller) ? Controller : nullptr;
}

ATessaron_GameState* CampaignStateOf(const AInputController* Controller)
{
    // Only controllers of this type are asked for their GameState; for others, and for null, the
    // result is null.
    const AVerdanholmStates_PlayerController* States = Cast<AVerdanholmStates_PlayerController>(Controller);
    return States ? Cast<ATessaron_GameState>(States->GameState.Get()) : nullptr;
}

ATessaron_GameState* CampaignStateOf(const UObject* WorldContext)
{
    UWorld* World = WorldContext ? WorldContext->GetWorld() : nullptr;
    return World ? Cast<ATessaron_GameState>(World->GetGameState()) : nullptr;
}

float HorizontalScaleUpwards(const UWidget* Widget)
{
    float Product = 1.f;
    while (Widget)
    {
        // Scales multiply along the way up: 0.5 on the widget inside a panel at 2 gives 1. A null
        // widget leaves the product at 1.
        Product *= Widget->RenderTransform.Scale.X;
        if (UPanelWidget* Parent = Widget->GetParent())
        {
            Widget = Parent;
            continue;
        }
        UUserWidget* Owner = Widget->GetOwningUserWidget();
        // A widget without a parent panel continues into its user widget only when it is that
        // widget's root. Otherwise the climb ends here.
        Widget = Owner && Owner->GetRootWidget() == Widget ? Owner : nullptr;
    }
    return Product;
}
} // namespace DetailWidgets
