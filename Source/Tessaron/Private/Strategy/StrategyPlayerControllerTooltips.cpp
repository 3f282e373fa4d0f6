/*
 * Keeps the registry of open tooltips, with the widget and its optional source widget stored under
 * the same ID in two maps. AddTooltip first closes what no longer fits, then returns the tooltip
 * still open under the ID or creates and registers a new one. The closing methods take entries out
 * of both maps before the widget leaves the screen, and parent links decide which tooltips belong
 * together.
 */
#include "Misc/FatalError.h"
#include "Strategy/StrategyPlayerController.h"
#include "Strategy/TutorialStepState.h"
#include "Widgets/TooltipWidget.h"

UTooltipWidget* AStrategyPlayerController::AddTooltip(UWidget* Source, FName ID, const FText& Text, UMaterialInterface* Material,
                                                      const FText& Title, UObject* CustomObject, TSoftClassPtr<UTooltipWidget> WidgetClass,
                                                      UTooltipWidget* Parent, bool MenuTooltip, float StartTime, bool ClearOthers,
                                                      const TArray<FText>& AdditionalTexts, TSoftClassPtr<ATutorialStepState> Tutorial)
{
    // Must come before the lookup below, which would otherwise return the old text: if an ID is
    // open with "10" and "12" is requested, the old tooltip closes and a new one is made.
    CloseTooltipIfTextDiffers(ID, Text);
    if (ClearOthers)
    {
        DeleteTooltipsNotRelatedToParent(this, Parent);
    }
    if (UTooltipWidget* const* Open = TooltipWidgets.Find(ID))
    {
        return *Open;
    }
    if (!Parent)
    {
        Parent = UTooltipWidget::FindTooltipAncestor(Source);
    }
    UTooltipWidget* Tooltip = UTooltipWidget::CreateTooltipWidget(this, WidgetClass, ID, Text, Material, Title, CustomObject, Parent, true,
                                                                  MenuTooltip, StartTime, AdditionalTexts, Tutorial);
    if (!Tooltip)
    {
        return nullptr;
    }
    RegisterTooltip(Source, ID, Tooltip);
    return Tooltip;
}

void AStrategyPlayerController::RegisterTooltip(UWidget* Source, FName ID, UTooltipWidget* Tooltip)
{
    TooltipWidgets.Add(ID, Tooltip);
    if (IsValid(Source))
    {
        TooltipSources.Add(ID, Source);
    }
    else
    {
        // Drops a source left from an earlier tooltip with this ID, so the two maps stay in step.
        TooltipSources.Remove(ID);
    }
}

void AStrategyPlayerController::UnhoverTooltip(FName ID)
{
    UTooltipWidget* const* Open = TooltipWidgets.Find(ID);
    if (Open && *Open && (*Open)->IsOwnerHovered)
    {
        (*Open)->IsOwnerHovered = false;
        (*Open)->Update();
    }
}

void AStrategyPlayerController::DestroyTooltip(FName ID, bool RemoveFromParent)
{
    UTooltipWidget* const* Open = TooltipWidgets.Find(ID);
    if (!Open)
    {
        return;
    }
    UTooltipWidget* Tooltip = *Open;
    // Forgotten first: leaving the screen runs the tooltip's destruct, which asks the registry.
    TooltipWidgets.Remove(ID);
    TooltipSources.Remove(ID);
    // With RemoveFromParent false only the registry entries go, and the widget is neither pooled
    // nor taken off screen.
    if (RemoveFromParent && IsValid(Tooltip))
    {
        AddWidgetToPool(Tooltip);
        Tooltip->RemoveFromParent();
    }
}

bool AStrategyPlayerController::DeleteTooltipsNotRelatedToParent(AStrategyPlayerController* Controller, UTooltipWidget* Parent)
{
    if (!IsValid(Controller))
    {
        LowLevelFatalError("NULL controller on DeleteTooltipsNotRelatedToParent!");
    }
    // Holds Parent and its ancestors, the tooltips to keep. If A is the parent of B and B of C,
    // passing B keeps A and B but closes C and any unrelated tooltip. A null Parent leaves the
    // chain empty, so everything closes.
    TArray<const UTooltipWidget*> Chain;
    // A chain that comes back on itself (a pooled tooltip reused below its former child) ends.
    for (UTooltipWidget* Link = Parent; IsValid(Link) && !Chain.Contains(Link); Link = Link->ParentTooltip.Get())
    {
        Chain.Add(Link);
    }
    // IDs are collected first because the map must not change while it is being iterated.
    TArray<FName> Closed;
    for (const auto& Entry : Controller->TooltipWidgets)
    {
        if (!IsValid(Entry.Value) || !Chain.Contains(Entry.Value))
        {
            Closed.Add(Entry.Key);
        }
    }
    for (const FName& ID : Closed)
    {
        // Looked up again by ID, since removing an earlier tooltip may have changed the registry;
        // a missing entry gives null and is skipped below.
        UTooltipWidget* Tooltip = Controller->TooltipWidgets.FindRef(ID);
        Controller->TooltipWidgets.Remove(ID);
        Controller->TooltipSources.Remove(ID);
        if (IsValid(Tooltip))
        {
            Tooltip->RemoveFromParent();
        }
    }
    return !Closed.IsEmpty();
}

void AStrategyPlayerController::DestroyAllTooltips()
{
    // The widgets are copied out so both maps can be emptied before any of them is removed, and
    // the loop does not depend on the registry.
    TArray<UTooltipWidget*> Open;
    for (const auto& Entry : TooltipWidgets)
    {
        Open.Add(Entry.Value);
    }
    TooltipWidgets.Empty();
    TooltipSources.Empty();
    for (UTooltipWidget* Tooltip : Open)
    {
        if (IsValid(Tooltip))
        {
            Tooltip->RemoveFromParent();
        }
    }
}

void AStrategyPlayerController::CloseTooltipIfTextDiffers(FName ID, const FText& Text)
{
    // An empty text or a None ID asks for no comparison, so an open tooltip stays.
    if (Text.IsEmpty() || ID.IsNone())
    {
        return;
    }
    UTooltipWidget* const* Open = TooltipWidgets.Find(ID);
    if (!Open)
    {
        return;
    }
    UTooltipWidget* Tooltip = *Open;
    // Case counts, so "Gold" and "gold" differ. A null entry never matches and is dropped from the
    // registry.
    if (Tooltip && Tooltip->Text.ToString().Equals(Text.ToString(), ESearchCase::CaseSensitive))
    {
        return;
    }
    TooltipWidgets.Remove(ID);
    TooltipSources.Remove(ID);
    if (IsValid(Tooltip))
    {
        Tooltip->RemoveFromParent();
    }
}

bool AStrategyPlayerController::IsAnyChildTooltipHovered(const UTooltipWidget* Tooltip) const
{
    for (const auto& Entry : TooltipWidgets)
    {
        const UTooltipWidget* Other = Entry.Value;
        // A nonzero DestroyWaitTime counts like hovering. The tooltip itself is left out, so only
        // those below it can give true.
        if (IsValid(Other) && Other != Tooltip && (Other->IsTooltipHovered || Other->DestroyWaitTime != 0.f) &&
            UTooltipWidget::IsDescendantOf(Other, Tooltip))
        {
            return true;
        }
    }
    return false;
}
