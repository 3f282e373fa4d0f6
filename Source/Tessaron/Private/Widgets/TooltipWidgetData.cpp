/*
 * Creates tooltip widgets, fills them from data table rows and connects them to the mouse events
 * of ordinary widgets. SetWidgetTooltip and SetCustomWidgetTooltip put enter and leave handlers on
 * a widget's Slate counterpart. Entering runs OnTooltipHover, which merges custom content with the
 * row, asks the controller for a tooltip, and then gives it its owner's position and hovered
 * state; leaving reports the ID to the controller. FindTooltipRow is the common source of row
 * content for hovering, for plain text queries and for refreshing an open tooltip.
 */
#include "Blueprint/UserWidget.h"
#include "Strategy/StrategyPlayerController.h"
#include "Strategy/TutorialStepState.h"
#include "Widgets/MarkupText.h"
#include "Widgets/TooltipDataRow.h"
#include "Widgets/TooltipWidget.h"

// A class not yet in memory is loaded on the spot, which blocks the caller. Null stands for an
// unset reference, a failed load or a class that is not a tooltip.
UClass* UTooltipWidget::LoadTooltipClass(const TSoftClassPtr<UTooltipWidget>& WidgetClass)
{
    if (WidgetClass.IsNull())
    {
        return nullptr;
    }
    UClass* Class = WidgetClass.Get();
    if (!Class)
    {
        Class = WidgetClass.LoadSynchronous();
    }
    return Class && Class->IsChildOf(UTooltipWidget::StaticClass()) ? Class : nullptr;
}

UTooltipWidget* UTooltipWidget::CreateTooltipWidget(AStrategyPlayerController* InController, TSoftClassPtr<UTooltipWidget> WidgetClass,
                                                    FName InID, FText InText, UMaterialInterface* InMaterial, FText InTitle,
                                                    UObject* InCustomObject, UTooltipWidget* InParent, bool IntoViewport,
                                                    bool InMenuTooltip, float InStartTime, TArray<FText> InAdditionalTexts,
                                                    TSoftClassPtr<ATutorialStepState> InTutorial)
{
    // A tooltip without text is not created, so callers have to be ready for null.
    if (InText.IsEmpty() || WidgetClass.IsNull() || !IsValid(InController))
    {
        return nullptr;
    }
    UClass* Class = LoadTooltipClass(WidgetClass);
    UTooltipWidget* Tooltip = Class ? Cast<UTooltipWidget>(InController->CreateWidget(Class)) : nullptr;
    if (!Tooltip)
    {
        return nullptr;
    }
    if (IntoViewport)
    {
        Tooltip->AddToViewport(2000);
        // Set before SetupTooltip so the new widget, possibly under the pointer, does not take the
        // hover away from its owner.
        Tooltip->SetVisibility(ESlateVisibility::HitTestInvisible);
    }
    Tooltip->SetupTooltip(InController, InID, InText, InMaterial, InTitle, InCustomObject, InParent, IntoViewport, InMenuTooltip,
                          InStartTime, InAdditionalTexts, InTutorial);
    return Tooltip;
}

// Text and Title are both input and output: a text passed in is kept and gets the row's icons, an
// empty one is replaced by the row's. Material is overwritten regardless. If the row is not found
// the three stay as they were.
bool UTooltipWidget::FindTooltipRow(TSoftObjectPtr<UDataTable> DataSet, FName ID, FText& Text, UMaterialInterface*& Material, FText& Title)
{
    const FTooltipDataRow* Row = TessaronMarkup::FindTooltipRow(DataSet, ID);
    if (!Row)
    {
        return false;
    }
    const FFormatNamedArguments Icons = TessaronMarkup::IconArguments(*Row);
    Text = !Text.IsEmpty() ? FText::Format(FTextFormat(Text), Icons) : FText::Format(FTextFormat(Row->TooltipText.Text), Icons);
    Material = Row->TooltipImage.LoadSynchronous();
    Title = !Title.IsEmpty() ? FText::Format(FTextFormat(Title), Icons) : FText::Format(FTextFormat(Row->TooltipTitle.Text), Icons);
    return true;
}

void UTooltipWidget::OnTooltipHover(FGeometry InGeometry, FPointerEvent PointerEvent, UWidget* Widget, TSoftClassPtr<UTooltipWidget> WidgetClass,
                                    TSoftObjectPtr<UDataTable> DataSet, FName ID, FText CustomText, UMaterialInterface* CustomMaterial,
                                    FText CustomTitle, UObject* CustomObject, bool InMenuTooltip, float InStartTime, bool InClearOthers,
                                    bool InDontUseExtendedBounds, TArray<FText> InAdditionalTexts,
                                    TSoftClassPtr<ATutorialStepState> InTutorial)
{
    AStrategyPlayerController* Controller = IsValid(Widget) ? FindStrategyController(Widget) : nullptr;
    if (!Controller)
    {
        return;
    }
    FText Text = CustomText;
    // Left empty so the row's title is read. A custom title replaces it afterwards, without having
    // its icon placeholders filled, unlike custom text, which goes through FindTooltipRow.
    FText Title;
    UMaterialInterface* Material = nullptr;
    const bool bFoundRow = FindTooltipRow(DataSet, ID, Text, Material, Title);
    // Custom text is enough without a row; it is then shown as passed in, with no icons filled.
    if (!bFoundRow && CustomText.IsEmpty())
    {
        return;
    }
    if (CustomMaterial)
    {
        Material = CustomMaterial;
    }
    if (!CustomTitle.IsEmpty())
    {
        Title = CustomTitle;
    }
    UTooltipWidget* Tooltip = Controller->AddTooltip(Widget, ID, Text, Material, Title, CustomObject, WidgetClass, FindTooltipAncestor(Widget),
                                                     InMenuTooltip, InStartTime, InClearOthers, InAdditionalTexts, InTutorial);
    if (!Tooltip)
    {
        return;
    }
    if (InDontUseExtendedBounds)
    {
        // Has to follow AddTooltip, because SetupTooltip resets the size to 4 by 4.
        Tooltip->ExtendedSize = FVector2D(0.f, 0.f);
    }
    // The position comes first, since marking the owner as hovered runs Update and its hook.
    Tooltip->SetOwnerFromWidget(Widget);
    Tooltip->SetIsOwnerHovered(true);
}

void UTooltipWidget::OnTooltipUnhover(FPointerEvent PointerEvent, UWidget* Widget, FName ID)
{
    if (AStrategyPlayerController* Controller = IsValid(Widget) ? FindStrategyController(Widget) : nullptr)
    {
        Controller->UnhoverTooltip(ID);
    }
}

// The handlers sit on the Slate widget, not on the UWidget. If that Slate widget is released and
// built anew, they are gone and this must be called again. A second call replaces the earlier
// handlers.
void UTooltipWidget::SetWidgetTooltip(UWidget* Widget, TSoftClassPtr<UTooltipWidget> WidgetClass, TSoftObjectPtr<UDataTable> DataSet, FName ID,
                                      FText CustomText, UMaterialInterface* CustomMaterial, FText CustomTitle, UObject* CustomObject,
                                      bool InMenuTooltip, float InStartTime, bool InClearOthers, bool InDontUseExtendedBounds,
                                      TSoftClassPtr<ATutorialStepState> InTutorial)
{
    if (!IsValid(Widget))
    {
        return;
    }
    TSharedRef<SWidget> Slate = Widget->TakeWidget();
    // Weak, because garbage collection does not see pointers captured in a lambda. A collected
    // widget makes the hover do nothing; a collected material arrives as null, and the row's image
    // is used.
    const TWeakObjectPtr<UWidget> WeakWidget(Widget);
    const TWeakObjectPtr<UMaterialInterface> WeakMaterial(CustomMaterial);
    const TWeakObjectPtr<UObject> WeakObject(CustomObject);
    Slate->SetOnMouseEnter([=](const FGeometry& Geometry, const FPointerEvent& Event) {
        OnTooltipHover(Geometry, Event, WeakWidget.Get(), WidgetClass, DataSet, ID, CustomText, WeakMaterial.Get(), CustomTitle,
                       WeakObject.Get(), InMenuTooltip, InStartTime, InClearOthers, InDontUseExtendedBounds, TArray<FText>(), InTutorial);
    });
    Slate->SetOnMouseLeave([=](const FPointerEvent& Event) { OnTooltipUnhover(Event, WeakWidget.Get(), ID); });
}

void UTooltipWidget::SetCustomWidgetTooltip(UWidget* Widget, TSoftClassPtr<UTooltipWidget> WidgetClass, TSoftObjectPtr<UDataTable> DataSet,
                                            FName ID, TArray<FText> InAdditionalTexts, TSoftClassPtr<ATutorialStepState> InTutorial,
                                            FText InCustomText, FText InCustomTitle)
{
    if (!IsValid(Widget))
    {
        return;
    }
    TSharedRef<SWidget> Slate = Widget->TakeWidget();
    const TWeakObjectPtr<UWidget> WeakWidget(Widget);
    Slate->SetOnMouseEnter([=](const FGeometry& Geometry, const FPointerEvent& Event) {
        OnTooltipHover(Geometry, Event, WeakWidget.Get(), WidgetClass, DataSet, ID, InCustomText, nullptr, InCustomTitle, nullptr, false,
                       0.5f, false, false, InAdditionalTexts, InTutorial);
    });
    Slate->SetOnMouseLeave([=](const FPointerEvent& Event) { OnTooltipUnhover(Event, WeakWidget.Get(), ID); });
    // An empty list leaves an open tooltip's additional texts as they are. Otherwise the open one
    // is updated here, as the handlers just bound act only on the next hover.
    if (InAdditionalTexts.IsEmpty())
    {
        return;
    }
    if (AStrategyPlayerController* Controller = FindStrategyController(Widget))
    {
        if (UTooltipWidget* Open = Controller->TooltipWidgets.FindRef(ID))
        {
            Open->AdditionalText = InAdditionalTexts;
            Open->Update();
        }
    }
}

// Unbinds the handlers and closes the tooltip open under the ID. With an ID of None it only
// unbinds.
void UTooltipWidget::ClearWidgetTooltip(UWidget* Widget, FName ID)
{
    if (!IsValid(Widget))
    {
        return;
    }
    // The cached widget is used so that clearing does not build a Slate widget that did not exist;
    // with none, there are no handlers to remove.
    if (TSharedPtr<SWidget> Slate = Widget->GetCachedWidget())
    {
        Slate->SetOnMouseEnter(nullptr);
        Slate->SetOnMouseLeave(nullptr);
    }
    if (AStrategyPlayerController* Controller = ID.IsNone() ? nullptr : FindStrategyController(Widget))
    {
        Controller->DestroyTooltip(ID, true);
    }
}

FText UTooltipWidget::GetTooltipText(TSoftObjectPtr<UDataTable> DataSet, FName ID)
{
    FText Text;
    FText Title;
    UMaterialInterface* Material = nullptr;
    return FindTooltipRow(DataSet, ID, Text, Material, Title) ? Text : FText();
}

// Replaces text, image and title with those of the row. It works on local values, so a missing row
// leaves the tooltip untouched. TooltipID stays the same even if InID differs, and Update is not
// called, so the caller has to refresh the display.
bool UTooltipWidget::UpdateDataSetRow(TSoftObjectPtr<UDataTable> DataSet, FName InID)
{
    FText RowText;
    FText RowTitle;
    UMaterialInterface* Material = nullptr;
    if (!FindTooltipRow(DataSet, InID, RowText, Material, RowTitle))
    {
        return false;
    }
    Text = RowText;
    TooltipMaterial = Material;
    Title = RowTitle;
    return true;
}
