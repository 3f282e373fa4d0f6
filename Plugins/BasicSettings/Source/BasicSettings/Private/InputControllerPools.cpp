/*
 * Reuses widgets and objects through pools and keeps the registered widgets up to date.
 * CreateWidget and CreateObjectFromPool look in their pool before they make something new;
 * AddWidgetToPool, AddObjectToPool and DestroyChildren give things back. Whatever is handed out is
 * also entered in CurrentlyCreatedObjects, which PlayerTick empties, so a caller must store its
 * object before the next tick. RefreshAllWidgets and UpdateWidgets walk the Widgets list, while
 * FindWidgetOfClass and RefreshKeyHints search all existing objects.
 */
#include "BaseWidget.h"
#include "ButtonBaseWidget.h"
#include "Components/PanelWidget.h"
#include "InputController.h"
#include "KeyHintBase.h"
#include "UObject/PropertyTypes.h"
#include "UObject/UObjectIterator.h"

// Reuse needs exactly the same class, not a subclass. A pooled widget comes back as it was left,
// so the caller has to set its content again.
UUserWidget* AInputController::CreateWidget(TSubclassOf<UUserWidget> InClass)
{
    if (!IsUsable())
    {
        return nullptr;
    }
    // A class that is no user-widget class matches nothing (and makes nothing below).
    const UClass* Wanted = InClass.Get();
    for (int32 Index = WidgetPool.Num() - 1; Index >= 0; --Index)
    {
        UUserWidget* Pooled = WidgetPool[Index];
        // Entries that died or belong to another world are dropped on the way.
        if (!IsValid(Pooled) || Pooled->GetWorld() != GetWorld())
        {
            WidgetPool.RemoveAt(Index);
            continue;
        }
        // Still in use on screen or in a panel; it stays in the pool and can be handed out once it
        // is detached.
        if (Pooled->IsInViewport() || Pooled->GetParent())
        {
            continue;
        }
        if (Wanted && Pooled->GetClass() == Wanted)
        {
            CurrentlyCreatedObjects.Add(Pooled);
            WidgetPool.RemoveAt(Index);
            return Pooled;
        }
    }
    UUserWidget* Created = ::CreateWidget(this, InClass.Get());
    if (Created)
    {
        CurrentlyCreatedObjects.Add(Created);
        // Remembered because AddWidgetToPool accepts only widgets that were made here.
        CreatedWidgets.Add(Created);
    }
    return Created;
}

void AInputController::AddWidgetToPool(UUserWidget* InWidget)
{
    if (!IsValid(InWidget) || !IsUsable())
    {
        return;
    }
    for (int32 Index = CreatedWidgets.Num() - 1; Index >= 0; --Index)
    {
        UUserWidget* Created = CreatedWidgets[Index].Get();
        if (!Created)
        {
            CreatedWidgets.RemoveAt(Index);
            continue;
        }
        if (Created == InWidget)
        {
            // AddUnique matters: a widget pooled twice could be handed out to two users.
            WidgetPool.AddUnique(InWidget);
            return;
        }
    }
}

void AInputController::RemoveWidgetFromPool(UUserWidget* InWidget)
{
    WidgetPool.Remove(InWidget);
}

void AInputController::DestroyChildren(UPanelWidget* InParent)
{
    if (!IsValid(InParent))
    {
        return;
    }
    if (AInputController* Controller = Cast<AInputController>(InParent->GetOwningPlayer()))
    {
        for (UWidget* Child : InParent->GetAllChildren())
        {
            // Children that are not user widgets become null in the cast, which AddWidgetToPool
            // ignores. Pooling has to come before ClearChildren, after which there would be no
            // children left to list.
            Controller->AddWidgetToPool(Cast<UUserWidget>(Child));
        }
    }
    InParent->ClearChildren();
}

UButtonBaseWidget* AInputController::CreateButtonWidget(TSubclassOf<UButtonBaseWidget> InClass, int32 InIndex, FText InText)
{
    UButtonBaseWidget* Button = Cast<UButtonBaseWidget>(CreateWidget(InClass.Get()));
    if (!Button)
    {
        return nullptr;
    }
    // A button from the pool may still carry its last text and index, so both are set each time.
    Button->SetText(InText);
    Button->Index = InIndex;
    return Button;
}

// Unlike CreateWidget, this treats an unusable controller or class as fatal, so callers need not
// expect null.
UObject* AInputController::CreateObjectFromPool(AInputController* Controller, UClass* Class)
{
    if (!IsValid(Controller) || !Controller->IsUsable())
    {
        LowLevelFatalError("Invalid controller!");
    }
    if (!IsValid(Class))
    {
        LowLevelFatalError("NULL class!");
    }
    // The first request for a class puts its type instance in the pool, where the loop below finds
    // it at once. A second request, with nothing given back, makes a new object.
    FindOrCreateObjectType(Controller, Class);
    TArray<UObject*>& Pool = Controller->ObjectPool;
    for (int32 Index = 0; Index < Pool.Num(); ++Index)
    {
        UObject* Pooled = Pool[Index];
        if (IsValid(Pooled) && Pooled->GetClass() == Class)
        {
            Controller->CurrentlyCreatedObjects.Add(Pooled);
            Pool.RemoveAt(Index);
            return Pooled;
        }
    }
    UObject* Created = NewObject<UObject>(Controller, Class);
    Controller->CurrentlyCreatedObjects.Add(Created);
    return Created;
}

// Returns the one instance kept per class in ObjectTypes, creating it if needed. It stays listed
// there while in use, so the result may be an object that someone already holds.
UObject* AInputController::FindOrCreateObjectType(AInputController* Controller, UClass* Class)
{
    if (!IsValid(Class))
    {
        return nullptr;
    }
    if (!IsValid(Controller) || !Controller->IsUsable())
    {
        LowLevelFatalError("Invalid controller!");
    }
    for (UObject* Type : Controller->ObjectTypes)
    {
        if (IsValid(Type) && Type->GetClass() == Class)
        {
            return Type;
        }
    }
    // The type instance is also the first object the pool hands out.
    UObject* Type = NewObject<UObject>(Controller, Class);
    Controller->CurrentlyCreatedObjects.Add(Type);
    Controller->ObjectTypes.Add(Type);
    Controller->ObjectPool.Add(Type);
    return Type;
}

// Duplicates are not checked, so an object must be given back only once each time it is handed
// out.
void AInputController::AddObjectToPool(AInputController* Controller, UObject* Object)
{
    if (IsValid(Controller) && Controller->IsUsable() && IsValid(Object))
    {
        Controller->ObjectPool.Add(Object);
    }
}

void AInputController::RefreshAllWidgets()
{
    for (int32 Index = Widgets.Num() - 1; Index >= 0; --Index)
    {
        if (Index >= Widgets.Num())
        {
            continue; // an update removed more than itself
        }
        if (UBaseWidget* Widget = Widgets[Index].Get())
        {
            Widget->Update();
        }
        else
        {
            Widgets.RemoveAt(Index);
        }
    }
}

// Moves only the widgets last found visible, which keeps this per-frame pass cheaper than
// RefreshAllWidgets, and drops dead entries.
void AInputController::UpdateWidgets()
{
    for (int32 Index = Widgets.Num() - 1; Index >= 0; --Index)
    {
        if (Index >= Widgets.Num())
        {
            continue;
        }
        UBaseWidget* Widget = Widgets[Index].Get();
        if (!Widget)
        {
            Widgets.RemoveAt(Index);
        }
        else if (Widget->PreviousShouldBeVisible)
        {
            Widget->UpdatePosition();
        }
    }
}

UWidget* AInputController::FindWidgetOfClass(TSoftClassPtr<UWidget> InClass, UObject* InRelatedObject)
{
    const UWorld* World = GetWorld();
    // Get does not load the class; if it is not loaded, null is returned.
    const UClass* Wanted = InClass.Get();
    if (!World || !Wanted)
    {
        return nullptr;
    }
    for (TObjectIterator<UWidget> It; It; ++It)
    {
        UWidget* Widget = *It;
        // Only the exact class in this world counts, since the iterator also meets widgets of
        // other worlds.
        if (Widget->GetClass() != Wanted || Widget->GetWorld() != World)
        {
            continue;
        }
        if (!InRelatedObject)
        {
            return Widget;
        }
        for (TFieldIterator<FObjectProperty> Property(Widget->GetClass()); Property; ++Property)
        {
            // A property may be a fixed-size array, so each element is compared: with an ArrayDim
            // of 3, a match in any of the slots is enough.
            for (int32 Element = 0; Element < Property->ArrayDim; ++Element)
            {
                if (Property->GetObjectPropertyValue(Property->ContainerPtrToValuePtr<void>(Widget, Element)) == InRelatedObject)
                {
                    return Widget;
                }
            }
        }
    }
    return nullptr;
}

void AInputController::RefreshKeyHints()
{
    for (TObjectIterator<UKeyHintBase> It; It; ++It)
    {
        // Passing each hint its own action and axis again changes no setting; it makes the hint
        // pick up the current bindings and device.
        It->SetAction(It->ActionName, It->Axis);
    }
}
