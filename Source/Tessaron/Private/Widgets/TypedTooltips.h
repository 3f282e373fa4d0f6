#pragma once

#include "CoreMinimal.h"
#include "Slate/Geometry.h"
#include "Slate/InputEvents.h"
#include "Widgets/TooltipWidget.h"

#include <functional>

class AStrategyPlayerController;
class UWidget;

// The steps every typed tooltip shares: resolve its class, make it (pooled or kept by the
// controller), put it on screen, show it from its owner, bind and release hovers.
namespace TypedTooltip
{
enum class ECreation : uint8
{
    Pooled,
    // A new widget each time, kept referenced by the controller.
    Kept,
};

// Whether an object counts: set and not being destroyed.
inline bool IsLive(const UObject* Object)
{
    return IsValid(Object);
}

// A new tooltip of the soft class (which must derive from Expected), in the viewport at ZOrder;
// none when the ID is open or the class cannot be made.
// A ZOrder below 0 leaves it off the screen for the caller to add.
UTooltipWidget* Make(AStrategyPlayerController* Controller, const FSoftObjectPtr& WidgetClass, UClass* Expected, FName ID,
                     ECreation Creation, int32 ZOrder = 100);
template <typename T> T* Make(AStrategyPlayerController* Controller, const FSoftObjectPtr& WidgetClass, FName ID,
                              ECreation Creation = ECreation::Pooled, int32 ZOrder = 100)
{
    return static_cast<T*>(Make(Controller, WidgetClass, T::StaticClass(), ID, Creation, ZOrder));
}
// The typed set-up: no text, material, title or parent, into the viewport, not a menu tooltip.
void Setup(UTooltipWidget* Tooltip, AStrategyPlayerController* Controller, FName ID, UObject* CustomObject, float StartTime,
           TSoftClassPtr<ATutorialStepState> Tutorial = nullptr);
// The live strategy controller of a live widget's world, or none.
AStrategyPlayerController* ControllerFor(UWidget* Widget);
// Registers the tooltip from its owner, places it by the owner and marks it owner-hovered.
void Show(AStrategyPlayerController* Controller, UWidget* Widget, UTooltipWidget* Tooltip);
// Writes the ID into the owner's TooltipID when the owner is a UWidgetWithTooltipBase.
void RememberInOwner(UWidget* Widget, FName ID);
// The owner's TooltipID when it is a UWidgetWithTooltipBase, else Fallback.
FName OwnerIDOr(UWidget* Widget, FName Fallback);
// Replaces the widget's mouse-enter and mouse-leave handlers; false for a missing widget.
bool Bind(UWidget* Widget, std::function<void(const FGeometry&, const FPointerEvent&)> OnEnter,
          std::function<void(const FPointerEvent&)> OnLeave);
// The owner of ID is no longer hovered (nothing without a live widget or controller).
void Release(UWidget* Widget, FName ID);
} // namespace TypedTooltip
