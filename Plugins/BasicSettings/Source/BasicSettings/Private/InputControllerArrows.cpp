/*
 * Creates arrow widgets in the viewport, updates them each frame and takes them away by ID, all at
 * once, or when a widget they belong to is gone. Both create methods build the arrow with
 * MakeArrow and hand it on to Setup. ArrowWidgets holds weak references, so an arrow can vanish on
 * its own and leave an empty entry, which UpdateArrowWidgets clears out.
 */
#include "ArrowWidget.h"
#include "DirectionalArrowWidget.h"
#include "InputController.h"

namespace
{
// A collapsed arrow of the class in the viewport, above the game's widgets.
template <typename T> T* MakeArrow(AInputController* Controller, const TSoftClassPtr<T>& InClass)
{
    if (InClass.IsNull())
    {
        return nullptr;
    }
    UClass* Class = InClass.LoadSynchronous();
    T* Arrow = Class ? ::CreateWidget<T>(Controller, Class) : nullptr;
    if (Arrow)
    {
        Arrow->AddToViewport(1000);
        Arrow->SetVisibility(ESlateVisibility::Collapsed);
    }
    return Arrow;
}
} // namespace

bool AInputController::CreateArrowWidget(TSoftClassPtr<UArrowWidget> InClass, FAutoText InTitle, FAutoText InDescription,
                                         EArrowWidgetSetting InSetting, FName InOptionalID, UWidget* InParentWidget, FVector2D InAlignment,
                                         bool InUseAlignment)
{
    UArrowWidget* Arrow = MakeArrow(this, InClass);
    if (!Arrow)
    {
        return false;
    }
    Arrow->Setup(this, InTitle, InDescription, InSetting, InOptionalID, InParentWidget, InAlignment, InUseAlignment, nullptr);
    return true;
}

bool AInputController::CreateDirectionalArrowWidget(TSoftClassPtr<UDirectionalArrowWidget> InClass, FName InOptionalID,
                                                    UWidget* InParentWidget, UWidget* InSecondaryWidget)
{
    UDirectionalArrowWidget* Arrow = MakeArrow(this, InClass);
    if (!Arrow)
    {
        return false;
    }
    // A directional arrow has no texts and no alignment of its own; it differs from a plain one by
    // the secondary widget, for which CreateArrowWidget passes null.
    Arrow->Setup(this, FAutoText(), FAutoText(), EArrowWidgetSetting::AllowBoth, InOptionalID, InParentWidget, FVector2D(0.f, 0.f), false,
                 InSecondaryWidget);
    return true;
}

void AInputController::RemoveArrowWidgetByID(FName InID)
{
    // Goes on after a match, so each arrow sharing the ID is removed; an empty ID matches the
    // arrows that have none. Counting down keeps RemoveAt from skipping an entry.
    for (int32 Index = ArrowWidgets.Num() - 1; Index >= 0; --Index)
    {
        UArrowWidget* Arrow = ArrowWidgets[Index].Get();
        if (Arrow && Arrow->OptionalID == InID)
        {
            ArrowWidgets.RemoveAt(Index);
            Arrow->RemoveFromParent();
        }
    }
}

void AInputController::RemoveArrowWidgets()
{
    // Walks a copy, since removing an arrow from the viewport may change ArrowWidgets during the
    // loop.
    for (const TWeakObjectPtr<UArrowWidget>& Entry : TArray<TWeakObjectPtr<UArrowWidget>>(ArrowWidgets))
    {
        if (UArrowWidget* Arrow = Entry.Get())
        {
            Arrow->RemoveFromParent();
        }
    }
    ArrowWidgets.Empty();
}

void AInputController::UpdateArrowWidgets()
{
    for (int32 Index = ArrowWidgets.Num() - 1; Index >= 0; --Index)
    {
        // Removing or updating an arrow may shorten the list by more than one. If it drops from 5
        // entries to 2 while Index is 4, then 3 and 2 are skipped and the loop resumes at 1.
        if (Index >= ArrowWidgets.Num())
        {
            continue;
        }
        UArrowWidget* Arrow = ArrowWidgets[Index].Get();
        if (!Arrow)
        {
            ArrowWidgets.RemoveAt(Index);
            continue;
        }
        const UDirectionalArrowWidget* Directional = Cast<UDirectionalArrowWidget>(Arrow);
        // The Had flags tell a parent that has died from one that was never given; an arrow
        // without a parent must not be removed here.
        const bool bParentDied = Arrow->HadParentWidget && !Arrow->ParentWidget.IsValid();
        const bool bSecondaryDied = Directional && Directional->HadSecondaryParentWidget && !Directional->SecondaryParentWidget.IsValid();
        if (bParentDied || bSecondaryDied)
        {
            ArrowWidgets.RemoveAt(Index);
            Arrow->RemoveFromParent();
            continue;
        }
        Arrow->UpdateArrow();
    }
    ArrowWidgets.Shrink();
}
