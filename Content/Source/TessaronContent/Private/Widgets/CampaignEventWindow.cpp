/*
 * Shows the first active player event with its choices and passes the player's pick to the event
 * manager. An update looks for the event, and ShowEvent fills the layout and remembers the event
 * and the choice numbers on offer. A click object carries its number back to Choose, which accepts
 * it only if it matches what was remembered.
 */
#include "Widgets/CampaignEventWindow.h"

#include "Blueprint/WidgetTree.h"
#include "Components/BoxPanels.h"
#include "Components/CanvasPanel.h"
#include "Components/ContentWidgets.h"
#include "Components/PanelWidget.h"
#include "Components/RichTextBlock.h"
#include "Components/TextBlock.h"
#include "EENM_ActiveEvent.h"
#include "EENM_Event.h"
#include "Events/Tessaron_EventManager.h"
#include "Strategy/StrategyPlayerController.h"

// The button's click delegate passes no arguments, so each button has an object of its own that
// holds the choice number.
void UCampaignEventChoiceClick::Clicked()
{
    if (UCampaignEventWindow* Shown = Window.Get())
    {
        Shown->Choose(Choice);
    }
}

void UCampaignEventWindow::OnSetup_Implementation()
{
    // The host puts its widgets at the top left; the window stands at the bottom middle, out of the
    // way of the house's panel, the clock and the map modes.
    if (auto* CanvasSlot = Cast<UCanvasPanelSlot>(Slot))
    {
        // Anchor and alignment both use (0.5, 1), so the window's bottom centre is pinned to the
        // canvas's bottom centre. The position then lifts it by 40 units.
        CanvasSlot->SetAnchors(FAnchors(0.5f, 1.f));
        CanvasSlot->SetAlignment(FVector2D(0.5f, 1.f));
        CanvasSlot->SetPosition(FVector2D(0.f, -40.f));
    }
}

int32 UCampaignEventWindow::FindPlayerEvent() const
{
    const ATessaron_EventManager* Manager = EventManager.Get();
    // The index holds only until ActiveEvents changes, so the window stores the event itself and
    // not this number.
    return IsValid(Manager) ? Manager->ActiveEvents.IndexOfByPredicate([](const FEENM_ActiveEvent& Active)
                                                                       { return Active.IsPlayerEvent && IsValid(Active.Event); })
                            : INDEX_NONE;
}

bool UCampaignEventWindow::ShouldBeVisible_Implementation()
{
    const AStrategyPlayerController* Controller = StrategyPlayerController.Get();
    // A missing controller does not hide the window; only one that reports the main menu does.
    return FindPlayerEvent() != INDEX_NONE && !(Controller && Controller->IsInMainMenu());
}

void UCampaignEventWindow::OnUpdate_Implementation(bool BecameVisible)
{
    if (!ShouldBeVisible())
    {
        // With the event and choices forgotten, Choose refuses a late click on the hidden window.
        ShownEvent = nullptr;
        ShownChoices.Reset();
        SetVisibility(ESlateVisibility::Collapsed);
        return;
    }
    ShowEvent(FindPlayerEvent());
    SetVisibility(ESlateVisibility::Visible);
}

// Index must point at an active event with a valid Event, as FindPlayerEvent returns it. OnUpdate
// tests visibility first, which is what rules out INDEX_NONE here.
void UCampaignEventWindow::ShowEvent(int32 Index)
{
    ATessaron_EventManager* Manager = EventManager.Get();
    UEENM_Event* Event = Manager->ActiveEvents[Index].Event;
    TArray<int32> Offered;
    TArray<FText> Labels;
    for (int32 Choice = 0; Choice < Event->Choices.Num(); ++Choice)
    {
        if (Manager->IsChoiceVisible(Index, Choice))
        {
            // Offered and Labels grow together, so a button's place is not its choice number. With
            // choices 0, 1 and 2 of which 1 is hidden, Offered is [0, 2] and the second button
            // stands for choice 2.
            Offered.Add(Choice);
            Labels.Add(Manager->FormatEventText(Index, Event->Choices[Choice].Description.Text));
        }
    }
    ShownEvent = Event;
    ShownChoices = Offered;
    if (auto* Title = Cast<UTextBlock>(GetWidgetFromName("EventTitle")))
    {
        Title->SetText(Manager->GetActiveEventTitle(Index, false));
    }
    if (auto* Text = Cast<URichTextBlock>(GetWidgetFromName("EventText")))
    {
        Text->SetText(Manager->GetActiveEventDescription(Index));
    }
    auto* Box = Cast<UPanelWidget>(GetWidgetFromName("Choices"));
    if (!Box)
    {
        return;
    }
    // Refreshes come on every change of the game's state: buttons that stay are kept, so a click in
    // progress is not lost.
    bool Same = Box->GetChildrenCount() == Labels.Num();
    for (int32 Button = 0; Same && Button < Labels.Num(); ++Button)
    {
        const auto* Shown = Cast<UButton>(Box->GetChildAt(Button));
        const auto* Label = Shown ? Cast<UTextBlock>(Shown->GetChildAt(0)) : nullptr;
        Same = Label && Label->GetText().ToString() == Labels[Button].ToString();
    }
    if (Same)
    {
        for (int32 Button = 0; Button < Clicks.Num(); ++Button)
        {
            // Equal labels can still stand for other choices, for instance after a change of
            // event, so the kept click objects are given the current numbers.
            Clicks[Button]->Choice = Offered[Button];
        }
        return;
    }
    Box->ClearChildren();
    Clicks.Reset();
    for (int32 Button = 0; Button < Offered.Num(); ++Button)
    {
        auto* Shown = WidgetTree->ConstructWidget<UButton>();
        Shown->SetBackgroundColor(FLinearColor(0.3f, 0.25f, 0.17f, 1.f));
        auto* Label = WidgetTree->ConstructWidget<UTextBlock>();
        Label->SetText(Labels[Button]);
        Label->SetColorAndOpacity(TextColor);
        Shown->AddChild(Label);
        auto* Click = NewObject<UCampaignEventChoiceClick>(this);
        Click->Window = this;
        Click->Choice = Offered[Button];
        Shown->OnClicked.AddDynamic(Click, &UCampaignEventChoiceClick::Clicked);
        // Binding the delegate does not keep the click object alive. Clicks holds it and lets a
        // later refresh renumber it, in the order of the buttons.
        Clicks.Add(Click);
        if (auto* Row = Cast<UVerticalBoxSlot>(Box->AddChild(Shown)))
        {
            Row->SetPadding(FMargin(0.f, 2.f, 0.f, 0.f));
        }
    }
}

// Returns true once the choice has been handed to the manager, and false if the event has ended or
// the choice was not on offer.
bool UCampaignEventWindow::Choose(int32 Choice)
{
    ATessaron_EventManager* Manager = EventManager.Get();
    // The event's place may have shifted since it was shown, so it is looked up afresh.
    const int32 Index = IsValid(Manager) && ShownEvent ? Manager->GetActiveEventIndex(ShownEvent) : INDEX_NONE;
    if (Index == INDEX_NONE || !ShownChoices.Contains(Choice))
    {
        return false;
    }
    bool Cleared = false;
    Manager->MakeEventChoice(Index, Choice, Cleared, true);
    // An outcome may keep the event to be shown; the window has nothing more to show of it.
    if (const int32 Still = Manager->GetActiveEventIndex(ShownEvent); Still != INDEX_NONE)
    {
        // Still comes from a second lookup because the outcome may have altered the active events,
        // which would make Index point elsewhere.
        Manager->ClearActiveEvent(Still);
    }
    return true;
}
