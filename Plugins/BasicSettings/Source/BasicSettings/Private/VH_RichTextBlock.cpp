/*
 * Shares rich text decorators among the blocks of one input controller, keeping one instance per
 * class in the controller's list. Without such a controller the engine's own update runs.
 */
#include "VH_RichTextBlock.h"

#include "InputController.h"

void UVH_RichTextBlock::UpdateStyleData()
{
    AInputController* Controller = Cast<AInputController>(GetOwningPlayer());
    if (!IsValid(Controller))
    {
        Super::UpdateStyleData();
        return;
    }
    // An existing style instance means the decorators were already gathered.
    if (HasStyleInstance())
    {
        return;
    }
    RebuildStyleInstance();
    InstanceDecorators.Empty();
    for (const TSubclassOf<URichTextBlockDecorator>& DecoratorClass : DecoratorClasses)
    {
        UClass* Class = DecoratorClass.Get();
        if (!Class || !Class->IsChildOf(URichTextBlockDecorator::StaticClass()))
        {
            continue;
        }
        URichTextBlockDecorator* const* Shared =
            Controller->CreatedDecorators.FindByPredicate([Class](const URichTextBlockDecorator* Decorator) {
                // Compares the exact class, so a subclass never stands in for its parent.
                return IsValid(Decorator) && Decorator->GetClass() == Class;
            });
        if (Shared)
        {
            InstanceDecorators.Add(*Shared);
        }
        else if (!Class->HasAnyClassFlags(CLASS_Abstract))
        {
            // The controller is the outer, so the decorator does not belong to the first block
            // that asked.
            URichTextBlockDecorator* Made = NewObject<URichTextBlockDecorator>(Controller, Class);
            Controller->CreatedDecorators.Add(Made);
            InstanceDecorators.Add(Made);
        }
    }
}
