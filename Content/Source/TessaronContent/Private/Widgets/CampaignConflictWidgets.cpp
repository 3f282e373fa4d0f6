/*
 * Fills the campaign's conflict widgets: unit cards and menus, action rows, the playground, war
 * buttons and the start button. Each widget looks up its parts by name in the layout and skips a
 * part that is missing or of another type, so a layout may leave some out. Texts are rewritten
 * from the current unit, action or playground in the setup, update and change handlers. The
 * conflict widget sends every event it handles through one method, which decides anew whether the
 * player may start the fight.
 */
#include "Widgets/CampaignConflictWidgets.h"

#include "Blueprint/WidgetTree.h"
#include "Characters/TraitBase.h"
#include "Characters/TraitData.h"
#include "Characters/UnitBase.h"
#include "Components/ContentWidgets.h"
#include "Components/PanelWidget.h"
#include "Components/TextBlock.h"
#include "Conflicts/ConflictResolutionState.h"
#include "Conflicts/PlaygroundActionBase.h"
#include "Conflicts/PlaygroundActionData.h"
#include "Conflicts/PlaygroundBase.h"
#include "Conflicts/PlaygroundData.h"
#include "Conflicts/PlaygroundTemplate.h"
#include "Families/FamilyBase.h"

namespace
{
void SetText(UUserWidget& Layout, FName Name, const FText& Text)
{
    if (auto* Block = Cast<UTextBlock>(Layout.GetWidgetFromName(Name)))
    {
        Block->SetText(Text);
    }
}

// No unit counts as not social, so callers need no null check of their own.
bool IsSocialConflict(const UUnitBase* InUnit)
{
    return InUnit && InUnit->UseSocialStamina;
}
} // namespace

// Rounds down and never shows less than zero: a health of 12.7 gives "Health 12" and -3 gives
// "Health 0". An invalid unit gives an empty text, not a zero.
FText UCampaignUnitCardWidget::GetStrengthText(const UUnitBase* InUnit, bool InUseSocial)
{
    if (!IsValid(InUnit))
    {
        return FText();
    }
    const float Value = InUseSocial ? InUnit->SocialStamina : InUnit->Health;
    return FText::FromString(FString::Printf("%s %d", InUseSocial ? "Stamina" : "Health", FMath::FloorToInt(FMath::Max(0.f, Value))));
}

void UCampaignUnitCardWidget::OnSetup_Implementation()
{
    const UUnitBase* Shown = Unit.Get();
    SetText(*this, "CardName", IsValid(Shown) ? Shown->GetTitle() : FText());
    if (UWidget* Marker = GetWidgetFromName("CardSelected"))
    {
        // HitTestInvisible draws the marker but keeps it from catching the pointer, which would
        // otherwise take hover and clicks from the card beneath.
        Marker->SetVisibility(IsUnitSelected() ? ESlateVisibility::HitTestInvisible : ESlateVisibility::Collapsed);
    }
    ShowFrame(IsActorOrWidgetHovered());
}

void UCampaignUnitCardWidget::OnUpdate_Implementation()
{
    SetText(*this, "CardStrength", GetStrengthText(Unit.Get(), UseSocialStamina));
}

void UCampaignUnitCardWidget::NativeTick(const FGeometry& MyGeometry, float InDeltaTime)
{
    UUnitCardWidget::NativeTick(MyGeometry, InDeltaTime);
    const bool Pointed = IsCardHovered || IsWidgetHovered;
    // The frame is repainted only when the pointer state differs from the last one shown, not on
    // every tick.
    if (Pointed != ShownPointed)
    {
        ShownPointed = Pointed;
        ShowFrame(IsActorOrWidgetHovered());
    }
}

void UCampaignUnitCardWidget::OnHoveredChanged_Implementation(bool IsHovered)
{
    ShowFrame(IsHovered);
}

// Three looks in order of rank: highlighted wins over pointed at, and pointed at wins over
// resting. The pointer state is read from the members, so callers pass only the highlight.
void UCampaignUnitCardWidget::ShowFrame(bool Highlighted)
{
    if (auto* Frame = Cast<UBorder>(GetWidgetFromName("CardFrame")))
    {
        Frame->SetBrushColor(Highlighted ? HoveredColor : (IsCardHovered || IsWidgetHovered) ? PointedColor : RestingColor);
    }
}

void UCampaignUnitCardWidget::OnSelectedChanged_Implementation(bool IsSelected)
{
    if (UWidget* Marker = GetWidgetFromName("CardSelected"))
    {
        Marker->SetVisibility(IsSelected ? ESlateVisibility::HitTestInvisible : ESlateVisibility::Collapsed);
    }
}

void UCampaignUnitCardWidget::CloseWidget_Implementation()
{
    RemoveFromParent();
}

void UCampaignUnitMenuWidget::OnSetup_Implementation()
{
    // The card's own part is filled first; the menu then adds the unit row and the action rows to
    // it.
    UCampaignUnitCardWidget::OnSetup_Implementation();
    auto* Holder = Cast<UPanelWidget>(GetWidgetFromName("CardUnit"));
    UClass* Shown = UnitClass.IsNull() ? nullptr : UnitClass.LoadSynchronous();
    // The soft class is set in content and may be empty or of another kind, so it is checked
    // before a widget is made from it.
    if (Holder && Shown && Shown->IsChildOf(UUnitWidget::StaticClass()))
    {
        Holder->ClearChildren();
        if (auto* Row = CreateWidget<UUnitWidget>(this, Shown))
        {
            Holder->AddChild(Row);
            Row->ChangeUnit(Unit.Get());
        }
    }
    auto* Panel = Cast<UPanelWidget>(GetWidgetFromName("CardActions"));
    UClass* Class = ActionClass.IsNull() ? nullptr : ActionClass.LoadSynchronous();
    if (!Panel || !Class || !Class->IsChildOf(UUnitCardActionWidget::StaticClass()))
    {
        return;
    }
    // Cleared before the conflict is asked, so rows of an earlier unit vanish even when there is
    // no conflict or it offers no actions.
    Panel->ClearChildren();
    TArray<UPlaygroundActionBase*> Actions;
    const AConflictResolutionState* Conflict = ConflictResolution.Get();
    if (!Conflict || !Conflict->GetHudActionsForUnit(Unit.Get(), Actions))
    {
        return;
    }
    for (UPlaygroundActionBase* Action : Actions)
    {
        if (auto* Row = CreateWidget<UUnitCardActionWidget>(this, Class))
        {
            Panel->AddChild(Row);
            Row->Setup(Unit.Get(), Action);
        }
    }
}

// An action with data comes first and a trait is the fallback; with neither, the title is blanked.
// The unit decides only whether the action shows its social title.
void UCampaignUnitCardActionWidget::OnSetup_Implementation()
{
    FText Title;
    if (const UPlaygroundActionBase* Shown = Action.Get(); Shown && Shown->ActionData)
    {
        Title = Shown->ActionData->GetTitle(IsSocialConflict(Unit.Get()));
    }
    else if (const UTraitBase* ShownTrait = Trait.Get(); ShownTrait && ShownTrait->TraitData)
    {
        Title = ShownTrait->TraitData->Title.Text;
    }
    SetText(*this, "ActionTitle", Title);
}

void UCampaignUnitCardActionWidget::NativeOnMouseEnter(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent)
{
    UUnitCardActionWidget::NativeOnMouseEnter(InGeometry, InMouseEvent);
    EnableHover(true);
}

void UCampaignUnitCardActionWidget::NativeOnMouseLeave(const FPointerEvent& InMouseEvent)
{
    UUnitCardActionWidget::NativeOnMouseLeave(InMouseEvent);
    EnableHover(false);
}

void UCampaignUnitWidget::OnHealthChanged_Implementation(UUnitBase* InUnit)
{
    // Takes the kind of strength from the unit itself, whereas the card above goes by its own
    // UseSocialStamina.
    SetText(*this, "UnitStrength", UCampaignUnitCardWidget::GetStrengthText(InUnit, IsSocialConflict(InUnit)));
}

void UCampaignUnitWidget::OnMoraleChanged_Implementation(UUnitBase* InUnit)
{
    SetText(*this, "UnitMorale", IsValid(InUnit) ? FText::FromString(FString::Printf("Morale %d", InUnit->Morale)) : FText());
}

void UCampaignUnitWidget::OnUnitChanged_Implementation()
{
    UUnitBase* Shown = Unit.Get();
    SetText(*this, "UnitName", IsValid(Shown) ? Shown->GetTitle() : FText());
    // Strength and morale are otherwise written by their own change handlers, so without a unit
    // the old values would stay on screen unless cleared here.
    if (!IsValid(Shown))
    {
        SetText(*this, "UnitStrength", FText());
        SetText(*this, "UnitMorale", FText());
    }
}

void UCampaignPlaygroundWidget::OnSetup_Implementation()
{
    const UPlaygroundBase* Shown = Playground.Get();
    SetText(*this, "PlaygroundName", Shown && Shown->PlaygroundData ? Shown->PlaygroundData->GetTitle() : FText());
    // Fills the unit count right away, so it does not stay blank until the first update.
    OnUpdate_Implementation();
}

// Counts the slots that hold a live unit. Without a playground the text still appears, with a
// count of 0.
void UCampaignPlaygroundWidget::OnUpdate_Implementation()
{
    const UPlaygroundBase* Shown = Playground.Get();
    int32 Standing = 0;
    if (Shown && Shown->Playground)
    {
        for (const UPlaygroundSlot* Slot : Shown->Playground->Slots)
        {
            Standing += Slot && Slot->Unit.IsValid() ? 1 : 0;
        }
    }
    SetText(*this, "PlaygroundUnits", FText::FromString(FString::Printf("%d on the field", Standing)));
}

// Rounds down to whole seconds and pads them to two digits: 125.9 becomes 125 and shows as "2:05".
// A negative time shows as "0:00".
void UCampaignPlaygroundWidget::OnUpdateTimer_Implementation(float Time)
{
    const int32 Seconds = FMath::FloorToInt(FMath::Max(0.f, Time));
    SetText(*this, "PlaygroundTimer", FText::FromString(FString::Printf("%d:%02d", Seconds / 60, Seconds % 60)));
}

void UCampaignSlotActionWidget::OnSetup_Implementation()
{
    const UPlaygroundSlot* Slot = PlaygroundSlot.Get();
    const UUnitBase* Holder = Slot ? Slot->Unit.Get() : nullptr;
    FText Title;
    // The action names the slot when there is one, with the unit standing there choosing the
    // social or the plain title. Without an action the unit's own title is shown, and an empty
    // slot gets an empty text.
    if (ActionData)
    {
        Title = ActionData->GetTitle(IsSocialConflict(Holder));
    }
    else if (Holder)
    {
        Title = Holder->GetTitle();
    }
    SetText(*this, "ActionTitle", Title);
}

void UCampaignWarButtonWidget::OnSetup_Implementation()
{
    const UFamilyBase* Other = Enemy.Get();
    SetText(*this, "WarEnemy", IsValid(Other) ? Other->Surname : FText());
}

void UCampaignConflictStateWidget::OnSetup_Implementation()
{
    // The host places widgets at their own size; this one lays itself out over the whole screen
    // and lets the pointer through everywhere but its button.
    if (auto* OnCanvas = Cast<UCanvasPanelSlot>(Slot))
    {
        OnCanvas->SetAutoSize(false);
        OnCanvas->SetAnchors(FAnchors(0.f, 0.f, 1.f, 1.f));
        OnCanvas->SetAlignment(FVector2D(0.f, 0.f));
        OnCanvas->SetOffsets(FMargin(0.f));
    }
    if (auto* Button = Cast<UButton>(GetWidgetFromName("StartButton")))
    {
        // The unique binding keeps a repeated setup from making one click call the handler twice.
        Button->OnClicked.AddUniqueDynamic(this, &UCampaignConflictStateWidget::OnStartClicked);
    }
    ShowStartButton();
}

void UCampaignConflictStateWidget::OnUpdate_Implementation()
{
    ShowStartButton();
}

void UCampaignConflictStateWidget::OnConflictSetup_Implementation()
{
    ShowStartButton();
}

void UCampaignConflictStateWidget::OnConflictStarted_Implementation()
{
    ShowStartButton();
}

void UCampaignConflictStateWidget::OnConflictVictory_Implementation()
{
    ShowStartButton();
}

void UCampaignConflictStateWidget::OnConflictGameOver_Implementation()
{
    ShowStartButton();
}

// The single rule for both showing the button and acting on it: a valid conflict state, in
// resolution, in the player's setup phase, and with PlayerSideByTree off.
bool UCampaignConflictStateWidget::CanPlayerStart() const
{
    const auto* Conflict = Cast<AConflictResolutionState>(CastrelState.Get());
    return IsValid(Conflict) && Conflict->IsInConflictResolution() && Conflict->IsInPlayerSetupState() && !Conflict->PlayerSideByTree;
}

void UCampaignConflictStateWidget::OnStartClicked()
{
    // A second click queued in the same frame finds the fight begun and does nothing.
    if (CanPlayerStart())
    {
        // The cast needs no check of its own, since CanPlayerStart has just made the same cast and
        // found it valid.
        Cast<AConflictResolutionState>(CastrelState.Get())->Start();
    }
    ShowStartButton();
}

// Collapsed rather than hidden, so the button takes no room in the layout while the player cannot
// start.
void UCampaignConflictStateWidget::ShowStartButton()
{
    if (UWidget* Button = GetWidgetFromName("StartButton"))
    {
        Button->SetVisibility(CanPlayerStart() ? ESlateVisibility::Visible : ESlateVisibility::Collapsed);
    }
}
