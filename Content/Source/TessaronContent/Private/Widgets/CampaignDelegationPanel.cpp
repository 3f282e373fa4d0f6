/*
 * Lets the player send the selected character on a delegation in steps: pick a seat, pick a kind,
 * confirm. The members Target and Confirm hold the step reached, and Rebuild derives the title and
 * buttons from them, so changes to either are followed by a rebuild while the panel is in use.
 * Button clicks come in as an index through Choose, which reads it against the list currently
 * shown. The rules for sending are asked when kinds are listed and once more after the player
 * confirms.
 */
#include "Widgets/CampaignDelegationPanel.h"

#include "Blueprint/WidgetTree.h"
#include "Characters/CharacterBase.h"
#include "Characters/DelegationBase.h"
#include "Components/ContentWidgets.h"
#include "Components/PanelWidget.h"
#include "Components/TextBlock.h"
#include "Families/FamilyBase.h"
#include "Families/FamilyData.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "Locations/LocationBase.h"
#include "Locations/ResourceData.h"
#include "Map/MapManager.h"
#include "Strategy/Tessaron_StateBase.h"

namespace
{
void SetShownText(UUserWidget& Layout, FName Name, const FText& Text)
{
    if (auto* Block = Cast<UTextBlock>(Layout.GetWidgetFromName(Name)))
    {
        Block->SetText(Text);
    }
}

// Falls back to the object's name when the kind has no written one, so a button is not left
// without a label.
FText KindName(const UDelegationData& Kind)
{
    return Kind.Name.Text.IsEmpty() ? FText::FromString(Kind.GetName()) : Kind.Name.Text;
}
} // namespace

// The panel is held weakly, so a click that arrives after it is gone does nothing.
void UCampaignDelegationPanelClick::Clicked()
{
    if (UCampaignDelegationPanel* Shown = Panel.Get())
    {
        Shown->Choose(Index);
    }
}

void UCampaignDelegationPanel::NativeConstruct()
{
    Super::NativeConstruct();
    if (auto* Back = Cast<UButton>(GetWidgetFromName("BackButton")))
    {
        Back->OnClicked.AddUniqueDynamic(this, &UCampaignDelegationPanel::StepBack);
    }
    // Stays out of sight until Refresh brings a living character.
    SetVisibility(ESlateVisibility::Collapsed);
}

void UCampaignDelegationPanel::NativeDestruct()
{
    // Closing the confirmation also takes the prepared kind back out of the state, which
    // outlasting this panel would otherwise keep.
    CloseConfirm();
    Super::NativeDestruct();
}

// Offers the seats of the other Normal families whose head is alive, since a delegation needs a
// host. AddUnique keeps a seat held by two entries from appearing twice.
TArray<AFiefdom*> UCampaignDelegationPanel::FindTargets(const UCharacterBase& Sender)
{
    TArray<AFiefdom*> Seats;
    const UFamilyBase* Own = Sender.GetFamily();
    const UTessaron_GameInstance* Instance = Sender.GameInstance.Get();
    if (!Instance)
    {
        return Seats;
    }
    for (const UFamilyBase* Family : Instance->Families)
    {
        if (!IsValid(Family) || Family == Own || Family->GetFamilyType() != EFamilyType::Normal)
        {
            continue;
        }
        AFiefdom* Seat = Family->Fiefdom.Get();
        const UCharacterBase* Head = Family->HeadOfFamily.Get();
        if (IsValid(Seat) && IsValid(Head) && !Head->Dead)
        {
            Seats.AddUnique(Seat);
        }
    }
    return Seats;
}

// The host is the living head of the family that owns the seat; null when there is no owner, no
// head or a dead one.
UCharacterBase* UCampaignDelegationPanel::HostAt(const AFiefdom& Seat)
{
    const UFamilyBase* Owner = Seat.OwnerFamilyBase.Get();
    UCharacterBase* Head = IsValid(Owner) ? Owner->HeadOfFamily.Get() : nullptr;
    return IsValid(Head) && !Head->Dead ? Head : nullptr;
}

ECanSendToDelegation UCampaignDelegationPanel::CanSend(UCharacterBase& Sender, AFiefdom& Seat, UDelegationData& InKind)
{
    UCharacterBase* Host = HostAt(Seat);
    // A seat without a host or a castle is answered with NoOther before the character's own rules
    // are asked.
    return Host && Seat.GetCastle() ? Sender.GetCanSendToDelegationWithOther(&InKind, Host, true) : ECanSendToDelegation::NoOther;
}

// Repeats the check before sending and returns null when it fails. A passed check also means that
// HostAt finds a host.
UDelegationBase* UCampaignDelegationPanel::Send(UCharacterBase& Sender, AFiefdom& Seat, UDelegationData& InKind)
{
    return CanSend(Sender, Seat, InKind) == ECanSendToDelegation::CanSend
               ? Sender.SendDelegationToCharacter(HostAt(Seat), &InKind, nullptr, nullptr, true)
               : nullptr;
}

void UCampaignDelegationPanel::Refresh(ATessaron_StateBase* InState)
{
    State = InState;
    UCharacterBase* Selected = InState ? InState->Character.Get() : nullptr;
    // Only a change of character throws the choices away. A refresh for the same one keeps the
    // seat and an open confirmation.
    if (Selected != Member.Get())
    {
        Member = Selected;
        Target = nullptr;
        CloseConfirm();
    }
    Rebuild();
}

// The index means a seat while no target is set and a kind afterwards. An index outside the list
// becomes null and is refused, and nothing can be chosen while a confirmation is open.
bool UCampaignDelegationPanel::Choose(int32 Index)
{
    UCharacterBase* Sender = Member.Get();
    if (!IsValid(Sender) || Confirm)
    {
        return false;
    }
    if (!Target.IsValid())
    {
        return PickTarget(ShownTargets.IsValidIndex(Index) ? ShownTargets[Index].Get() : nullptr);
    }
    UDelegationData* Chosen = ShownKinds.IsValidIndex(Index) ? ShownKinds[Index] : nullptr;
    AFiefdom* Seat = Target.Get();
    auto* Slot = Cast<UPanelWidget>(GetWidgetFromName("ConfirmSlot"));
    if (!IsValid(Chosen) || !Slot)
    {
        return false;
    }
    Confirm = UDelegationConfirmWidget::CreateDelegationConfirmWidget(Slot, Sender, Seat->GetCastle(), Chosen);
    if (!Confirm)
    {
        return false;
    }
    // Kept so that CloseConfirm can tell whether the state still holds the kind set here.
    Kind = Chosen;
    if (ATessaron_StateBase* Shown = State.Get())
    {
        Shown->SetDelegation(Chosen);
    }
    Confirm->OnClose.AddUniqueDynamic(this, &UCampaignDelegationPanel::OnConfirmClosed);
    Rebuild();
    return true;
}

// Accepts only a seat that is on offer now, and only in the first step, with the panel visible.
// The index path through Choose and a call with a location therefore obey the same rules. A null
// seat fails the cast and returns false.
bool UCampaignDelegationPanel::PickTarget(ALocationBase* Seat)
{
    auto* Fiefdom = Cast<AFiefdom>(Seat);
    const bool Offered = IsValid(Fiefdom) && ShownTargets.ContainsByPredicate([Fiefdom](const TWeakObjectPtr<AFiefdom>& Each) { return Each.Get() == Fiefdom; });
    if (!Offered || Target.IsValid() || Confirm || !IsVisible())
    {
        return false;
    }
    // Not the state's location: that would pin the camera on the seat.
    Target = Fiefdom;
    Rebuild();
    return true;
}

// Undoes one step per call: an open confirmation first, then the chosen seat, then the selection
// of the character itself.
void UCampaignDelegationPanel::StepBack()
{
    if (Confirm)
    {
        CloseConfirm();
    }
    else if (Target.IsValid())
    {
        Target = nullptr;
    }
    else if (ATessaron_StateBase* Shown = State.Get())
    {
        // Back from the seats lets the member go; the screen hears of it and closes the panel.
        Shown->SetCharacter(nullptr, false);
        return;
    }
    Rebuild();
}

void UCampaignDelegationPanel::OnConfirmClosed(bool Confirmed)
{
    UCharacterBase* Sender = Member.Get();
    AFiefdom* Seat = Target.Get();
    // Copied before CloseConfirm, which sets Kind to null.
    UDelegationData* Chosen = Kind;
    CloseConfirm();
    if (Confirmed && IsValid(Sender) && IsValid(Seat) && IsValid(Chosen))
    {
        // The rules may have changed since the kind was offered: they are asked again.
        Sent = Send(*Sender, *Seat, *Chosen);
        if (Sent.IsValid())
        {
            // After a successful send the seat is dropped. After a refusal it stays, and the
            // rebuild lists the kinds that are still possible.
            Target = nullptr;
        }
    }
    Rebuild();
}

void UCampaignDelegationPanel::CloseConfirm()
{
    if (UDelegationConfirmWidget* Open = Confirm)
    {
        // The member is cleared and the handler unbound before the widget is removed, so the
        // removal cannot lead back into OnConfirmClosed.
        Confirm = nullptr;
        Open->OnClose.RemoveAll(this);
        Open->RemoveFromParent();
    }
    // The kind was being prepared for the confirmation only.
    ATessaron_StateBase* Shown = State.Get();
    // The state is reset only if it still holds this kind; a delegation set there by something
    // else is left alone.
    if (Kind && Shown && Shown->Delegation == Kind)
    {
        Shown->SetDelegation(nullptr);
    }
    Kind = nullptr;
}

void UCampaignDelegationPanel::ShowChoices(const FText& Title, const TArray<FText>& Labels)
{
    SetShownText(*this, "PanelTitle", Title);
    auto* Box = Cast<UPanelWidget>(GetWidgetFromName("Choices"));
    if (!Box)
    {
        return;
    }
    // Refreshes come often: buttons that stay are kept, so a click in progress is not lost.
    bool Same = Box->GetChildrenCount() == Labels.Num();
    for (int32 Index = 0; Same && Index < Labels.Num(); ++Index)
    {
        const auto* Button = Cast<UButton>(Box->GetChildAt(Index));
        const auto* Label = Button ? Cast<UTextBlock>(Button->GetChildAt(0)) : nullptr;
        Same = Label && Label->GetText().ToString() == Labels[Index].ToString();
    }
    if (Same)
    {
        return;
    }
    Box->ClearChildren();
    Clicks.Reset();
    for (const FText& Text : Labels)
    {
        auto* Button = WidgetTree->ConstructWidget<UButton>();
        Button->SetBackgroundColor(FLinearColor(0.2f, 0.17f, 0.12f, 0.9f));
        auto* Label = WidgetTree->ConstructWidget<UTextBlock>();
        Label->SetText(Text);
        Label->SetColorAndOpacity(TextColor);
        Button->AddChild(Label);
        auto* Click = NewObject<UCampaignDelegationPanelClick>(this);
        Click->Panel = this;
        // The count before the click is added is its index: the first button gets 0, the second 1,
        // matching the order in which the lists were filled.
        Click->Index = Clicks.Num();
        Button->OnClicked.AddDynamic(Click, &UCampaignDelegationPanelClick::Clicked);
        Clicks.Add(Click);
        Box->AddChild(Button);
    }
}

// Chooses one view, tested in this order: no living character, already away, no seat chosen,
// confirmation open, and last the kinds for the seat. The lists are emptied first, so views
// without choices leave nothing for a late click to pick.
void UCampaignDelegationPanel::Rebuild()
{
    ShownTargets.Reset();
    ShownKinds.Reset();
    UCharacterBase* Sender = Member.Get();
    if (!IsValid(Sender) || Sender->Dead)
    {
        CloseConfirm();
        ShowChoices(FText(), {});
        SetVisibility(ESlateVisibility::Collapsed);
        return;
    }
    SetVisibility(ESlateVisibility::SelfHitTestInvisible);
    const FString Name = Sender->GetTitle().ToString();
    TArray<FText> Labels;
    if (Sender->Delegation.IsValid())
    {
        CloseConfirm();
        const UDelegationData* Away = Sender->Delegation->DelegationData;
        ShowChoices(FText::FromString(FString::Printf("%s is away: %s", *Name, Away ? *KindName(*Away).ToString() : "on a delegation")), Labels);
        return;
    }
    AFiefdom* Seat = Target.Get();
    if (!IsValid(Seat))
    {
        // A seat that has become invalid is cleared here as well, which takes the player back to
        // the list of seats.
        Target = nullptr;
        for (AFiefdom* Each : FindTargets(*Sender))
        {
            // Seat and label are added together, so a button's position is also the seat's index.
            ShownTargets.Add(Each);
            Labels.Add(Each->GetTitle());
        }
        ShowChoices(FText::FromString(FString::Printf("Send %s to:", *Name)), Labels);
        return;
    }
    const FString Where = Seat->GetTitle().ToString();
    if (Confirm)
    {
        ShowChoices(FText::FromString(FString::Printf("Send %s to %s?", *Name, *Where)), Labels);
        return;
    }
    for (const TSoftObjectPtr<UDelegationData>& Entry : SendableDelegations)
    {
        UDelegationData* Offered = Entry.LoadSynchronous();
        // A kind without a confirmation widget is not offered, because choosing it could not lead
        // to the next step.
        if (IsValid(Offered) && !Offered->ConfirmWidgetClass.IsNull() && CanSend(*Sender, *Seat, *Offered) == ECanSendToDelegation::CanSend)
        {
            ShownKinds.Add(Offered);
            Labels.Add(KindName(*Offered));
        }
    }
    ShowChoices(FText::FromString(Labels.IsEmpty() ? FString::Printf("%s cannot be sent to %s now.", *Name, *Where)
                                                   : FString::Printf("Send %s to %s as:", *Name, *Where)),
                Labels);
}

void UCampaignDelegationConfirmWidget::OnSendClicked()
{
    Close(true);
}

void UCampaignDelegationConfirmWidget::OnCancelClicked()
{
    Close(false);
}

void UCampaignDelegationConfirmWidget::OnSetup_Implementation()
{
    if (auto* Button = Cast<UButton>(GetWidgetFromName("SendButton")))
    {
        // Bound once even if the setup runs again; otherwise one click would close the widget
        // twice.
        Button->OnClicked.AddUniqueDynamic(this, &UCampaignDelegationConfirmWidget::OnSendClicked);
    }
    if (auto* Button = Cast<UButton>(GetWidgetFromName("CancelButton")))
    {
        Button->OnClicked.AddUniqueDynamic(this, &UCampaignDelegationConfirmWidget::OnCancelClicked);
    }
}

void UCampaignDelegationConfirmWidget::OnUpdate_Implementation()
{
    SetShownText(*this, "ConfirmText", Describe());
}

// Builds the text line by line: the kind with sender and destination, the costs, and the journey
// if one can be worked out. Missing data gives an empty text.
FText UCampaignDelegationConfirmWidget::Describe() const
{
    const UCharacterBase* Sender = Character.Get();
    APopulationCenter* Seat = PopulationCenter.Get();
    if (!IsValid(Sender) || !IsValid(Seat) || !IsValid(DelegationData))
    {
        return FText();
    }
    FString Text = KindName(*DelegationData).ToString() + ": " + Sender->GetTitle().ToString();
    auto* Fiefdom = Cast<AFiefdom>(Seat);
    const UCharacterBase* Host = Fiefdom ? UCampaignDelegationPanel::HostAt(*Fiefdom) : nullptr;
    // With a host the line ends in " to " host " at " seat; a place that is no fiefdom, or has no
    // living head, is named alone.
    Text += (Host ? " to " + Host->GetTitle().ToString() + " at " : FString(" to ")) + Seat->GetTitle().ToString();
    FString Costs;
    for (const FResourceValue& Cost : DelegationData->RequiredResources)
    {
        if (Cost.Resource)
        {
            // The separator is written before every cost but the first. Values are divided by 100
            // in whole numbers, so 250 shows as 2.
            Costs += FString::Printf("%s%s %d", Costs.IsEmpty() ? "" : ", ", *Cost.Resource->GetTitle().ToString(), Cost.Value / 100);
        }
    }
    Text += "\nCosts: " + (Costs.IsEmpty() ? FString("nothing") : Costs);
    AFiefdom* Home = MyFiefdom.Get();
    AMapManager* Map = Seat->MapManager.Get();
    TArray<ANodeBase*> Path;
    float Length = 0.f;
    // The line about the road is left out when the sender's home is the destination, or when there
    // is no map or no path.
    if (IsValid(Home) && Map && Home != Seat && Home->FindPathTo(Seat, Path, Length, true))
    {
        // Part days are rounded up and the least shown is one day: 2.3 gives 3 and 0.2 gives 1.
        const int32 Days = FMath::Max(1, FMath::CeilToInt(Map->CalculateTravelDuration(Length, false)));
        Text += FString::Printf("\n%d %s on the road", Days, Days == 1 ? "day" : "days");
    }
    return FText::FromString(Text);
}
