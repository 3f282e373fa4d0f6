/*
 * Drives the campaign's main screen: the clock, family members, resources of the family's seat,
 * prompts, notifications, map modes and delegation. An update reads the game state, controller and
 * player state again and rebuilds a part only where its content has changed. Clicks go to the
 * controller or player state first, after which the affected part is redrawn from what they hold.
 * ShownMembers links the member buttons, their click objects and the highlight by index.
 */
#include "Widgets/CampaignMapStateWidget.h"

#include "Blueprint/WidgetTree.h"
#include "Characters/CharacterBase.h"
#include "Components/CanvasPanel.h"
#include "Components/ContentWidgets.h"
#include "Components/PanelWidget.h"
#include "Components/TextBlock.h"
#include "Families/FamilyBase.h"
#include "Families/FamilyData.h"
#include "Locations/LocationBase.h"
#include "Locations/ResourceData.h"
#include "Prompts/ActionPromptManager.h"
#include "Strategy/MapModeWidget.h"
#include "Strategy/StrategyPlayerController.h"
#include "Strategy/Tessaron_GameState.h"
#include "Strategy/Tessaron_StateBase.h"
#include "Widgets/ActionPromptWidgets.h"
#include "Widgets/CampaignDelegationPanel.h"
#include "Widgets/CampaignMapModeWidgets.h"
#include "Widgets/NotificationsWidget.h"
#include "Widgets/ResourceList.h"
#include "Widgets/ResourceWidget.h"

namespace
{
void SetText(UUserWidget& Layout, FName Name, const FText& Text)
{
    if (auto* Block = Cast<UTextBlock>(Layout.GetWidgetFromName(Name)))
    {
        Block->SetText(Text);
    }
}

// Clicking the layout's button runs Handler, a member function of the widget.
#define BIND_CLICK(Name, Handler)                                                                                                \
    if (auto* Button = Cast<UButton>(GetWidgetFromName(Name)))                                                                   \
    {                                                                                                                            \
        Button->OnClicked.AddDynamic(this, Handler);                                                                             \
    }
} // namespace

// Held takes precedence over the mode, so a running speed is not shown while time stands still.
// Paused leaves the switch and shares the final return with values that have no case.
FText UCampaignMapStateWidget::SpeedText(ECastrelTimeMode Mode, bool Held)
{
    if (Held)
    {
        return FText::FromString("Held");
    }
    switch (Mode)
    {
    case ECastrelTimeMode::Normal:
        return FText::FromString("Normal speed");
    case ECastrelTimeMode::Half:
        return FText::FromString("Half speed");
    case ECastrelTimeMode::TwoTimes:
        return FText::FromString("Double speed");
    case ECastrelTimeMode::FourTimes:
        return FText::FromString("Fourfold speed");
    case ECastrelTimeMode::Paused:
        break;
    }
    return FText::FromString("Paused");
}

void UCampaignMapStateWidget::OnSetup_Implementation()
{
    // The host places widgets at their own size; this one lays itself out over the whole screen.
    if (auto* OnCanvas = Cast<UCanvasPanelSlot>(Slot))
    {
        OnCanvas->SetAutoSize(false);
        OnCanvas->SetAnchors(FAnchors(0.f, 0.f, 1.f, 1.f));
        OnCanvas->SetAlignment(FVector2D(0.f, 0.f));
        OnCanvas->SetOffsets(FMargin(0.f));
    }
    // Four of the time modes get a button here; half speed has a text in SpeedText but no button
    // bound.
    BIND_CLICK("PauseButton", &UCampaignMapStateWidget::OnPauseClicked)
    BIND_CLICK("NormalButton", &UCampaignMapStateWidget::OnNormalClicked)
    BIND_CLICK("DoubleButton", &UCampaignMapStateWidget::OnDoubleClicked)
    BIND_CLICK("FourfoldButton", &UCampaignMapStateWidget::OnFourfoldClicked)
    if (ATessaron_GameState* Campaign = CastrelGameState.Get())
    {
        // If the game state is not there yet, UpdatePromptsAndNotifications does this set-up
        // later.
        if (auto* Notifications = Cast<UNotificationsWidget>(GetWidgetFromName("Notifications")))
        {
            Notifications->Setup(Campaign);
        }
    }
}

// Each part checks for its own widgets and sources, so one that is missing does not stop the
// others from updating.
void UCampaignMapStateWidget::OnUpdate_Implementation()
{
    UpdateClock();
    UpdateFamily();
    UpdateResources();
    UpdatePromptsAndNotifications();
    UpdateMapModePanel();
    UpdateDelegationPanel();
}

// A change of character affects the highlight and the delegation panel, so the member buttons are
// left standing.
void UCampaignMapStateWidget::OnCharacterChanged_Implementation(bool ForceUpdate)
{
    UpdateMemberLook();
    UpdateDelegationPanel();
}

void UCampaignMapStateWidget::OnPauseClicked() { PressTimeKey(ECastrelTimeMode::Paused); }
void UCampaignMapStateWidget::OnNormalClicked() { PressTimeKey(ECastrelTimeMode::Normal); }
void UCampaignMapStateWidget::OnDoubleClicked() { PressTimeKey(ECastrelTimeMode::TwoTimes); }
void UCampaignMapStateWidget::OnFourfoldClicked() { PressTimeKey(ECastrelTimeMode::FourTimes); }

// The controller decides what a key does. The clock is then read back from the game state, so it
// shows the speed in force and not merely the one pressed.
void UCampaignMapStateWidget::PressTimeKey(ECastrelTimeMode Mode)
{
    if (AStrategyPlayerController* Controller = StrategyController.Get())
    {
        Controller->OnTimeKey(Mode);
    }
    UpdateClock();
}

// Index is a place in ShownMembers. The two are rebuilt together in UpdateFamily, which keeps them
// matched.
void UCampaignMemberClick::Clicked()
{
    if (UCampaignMapStateWidget* Shown = Screen.Get())
    {
        Shown->SelectMember(Index);
    }
}

// Returns false and leaves the selection alone if there is no player state, the index is out of
// range or the character is gone.
bool UCampaignMapStateWidget::SelectMember(int32 Index)
{
    ATessaron_StateBase* State = CastrelState.Get();
    UCharacterBase* Member = ShownMembers.IsValidIndex(Index) ? ShownMembers[Index].Get() : nullptr;
    if (!State || !IsValid(Member))
    {
        return false;
    }
    State->SetCharacter(Member, false);
    UpdateMemberLook();
    return true;
}

// Null without a controller, so callers check the result before use.
UFamilyBase* UCampaignMapStateWidget::PlayerFamily() const
{
    const AStrategyPlayerController* Controller = StrategyController.Get();
    return Controller ? Controller->GetPlayerFamilyBase() : nullptr;
}

void UCampaignMapStateWidget::UpdateClock()
{
    const ATessaron_GameState* Campaign = CastrelGameState.Get();
    // Without a game state the last date and speed stay on screen.
    if (!Campaign)
    {
        return;
    }
    FText Date;
    Campaign->GetTessaronDateFormat(Campaign->TotalDays, Date);
    SetText(*this, "DateText", Date);
    // Held means that a speed is chosen but the game state wants time stopped. Normal with
    // ShouldBePaused() true shows "Held"; Paused shows "Paused" whatever ShouldBePaused() says.
    SetText(*this, "SpeedText", SpeedText(Campaign->TimeMode, Campaign->TimeMode != ECastrelTimeMode::Paused && Campaign->ShouldBePaused()));
}

void UCampaignMapStateWidget::UpdateFamily()
{
    const UFamilyBase* Family = PlayerFamily();
    auto* Box = Cast<UPanelWidget>(GetWidgetFromName("FamilyMembers"));
    if (!Box)
    {
        return;
    }
    TArray<UCharacterBase*> Members;
    // Without a valid family Members stays empty, so the comparison below finds a difference and
    // removes any buttons left from before.
    if (IsValid(Family))
    {
        Family->GetFamilyMembers(Members);
        const UFamilyData* Data = Family->FamilyData;
        SetText(*this, "FamilyTitle", Data ? (Data->LocalizedFamilyName.Text.IsEmpty() ? FText::FromString(Data->FamilyName) : Data->LocalizedFamilyName.Text)
                                           : FText());
    }
    // The dead are removed before the comparison, so a death shortens the list and causes a
    // rebuild. The validity test comes first because Dead is read through the pointer.
    Members.RemoveAll([](const UCharacterBase* Member) { return !IsValid(Member) || Member->Dead; });
    // Buttons are kept only if the same characters stand in the same order; two members changing
    // places is enough to rebuild. Keeping them means a click in progress survives the frequent
    // updates.
    bool Same = Members.Num() == ShownMembers.Num();
    for (int32 Index = 0; Same && Index < Members.Num(); ++Index)
    {
        Same = ShownMembers[Index].Get() == Members[Index];
    }
    if (!Same)
    {
        Box->ClearChildren();
        ShownMembers.Reset();
        MemberClicks.Reset();
        for (UCharacterBase* Member : Members)
        {
            auto* Button = WidgetTree->ConstructWidget<UButton>();
            Button->SetBackgroundColor(FLinearColor(0.2f, 0.17f, 0.12f, 0.9f));
            auto* Name = WidgetTree->ConstructWidget<UTextBlock>();
            Name->SetText(Member->GetTitle());
            Button->AddChild(Name);
            auto* Click = NewObject<UCampaignMemberClick>(this);
            Click->Screen = this;
            // Read before the member is added below, so the first button gets 0 and each index
            // matches its place in ShownMembers.
            Click->Index = ShownMembers.Num();
            Button->OnClicked.AddDynamic(Click, &UCampaignMemberClick::Clicked);
            MemberClicks.Add(Click);
            Box->AddChild(Button);
            ShownMembers.Add(Member);
        }
    }
    // Needed even when the buttons are kept, because the selected character may have changed on
    // its own.
    UpdateMemberLook();
}

void UCampaignMapStateWidget::UpdateMemberLook()
{
    const auto* Box = Cast<UPanelWidget>(GetWidgetFromName("FamilyMembers"));
    const ATessaron_StateBase* State = CastrelState.Get();
    const UCharacterBase* Selected = State ? State->Character.Get() : nullptr;
    for (int32 Index = 0; Box && Index < Box->GetChildrenCount(); ++Index)
    {
        const auto* Button = Cast<UButton>(Box->GetChildAt(Index));
        auto* Name = Button ? Cast<UTextBlock>(Button->GetChildAt(0)) : nullptr;
        if (Name && ShownMembers.IsValidIndex(Index))
        {
            // A member whose object is gone reads as null and would equal an empty selection. The
            // extra test of Selected keeps such a button from being highlighted when nobody is
            // selected.
            Name->SetColorAndOpacity(ShownMembers[Index].Get() == Selected && Selected ? SelectedColor : TextColor);
        }
    }
}

// Follows the fiefdom of the player's family. If the panel, the fiefdom or the widget class is
// missing, the present list stays as it is.
void UCampaignMapStateWidget::UpdateResources()
{
    auto* Box = Cast<UPanelWidget>(GetWidgetFromName("Resources"));
    const UFamilyBase* Family = PlayerFamily();
    ALocationBase* Seat = IsValid(Family) ? Family->Fiefdom.Get() : nullptr;
    if (!Box || !Seat || ResourceWidgetClass.IsNull())
    {
        return;
    }
    // The list is built for one location, so a new seat needs a rebuild; while the seat is the
    // same, updating the existing rows is enough.
    if (!ResourceList || ResourceList->Location.Get() != Seat)
    {
        ResourceList = ResourceList ? ResourceList : NewObject<UResourceList>(this);
        // The same list object is used again for a new seat, so the former seat's rows must go
        // before new ones are created.
        ResourceList->DestroyAllLists();
        ResourceList->CreateList(Box, ResourceWidgetClass, Seat, true, false, false, false, EResources::AllResources);
        return;
    }
    ResourceList->UpdateList();
}

void UCampaignMapStateWidget::UpdatePromptsAndNotifications()
{
    ATessaron_GameState* Campaign = CastrelGameState.Get();
    auto* Prompts = Cast<UActionPromptListWidget>(GetWidgetFromName("PromptList"));
    const AStrategyPlayerController* Controller = StrategyController.Get();
    UActionPromptManager* Manager = Controller ? Controller->ActionPromptManager : nullptr;
    // A valid Manager on the widget marks it as set up, so repeated updates do not set it up
    // again. If that manager goes away, the next update connects the current one.
    if (Prompts && Manager && !Prompts->Manager.IsValid())
    {
        Prompts->Setup(Manager);
        // Categories are created only once Setup has left a valid manager on the widget. A set-up
        // that did not take is tried again at the next update.
        if (Prompts->Manager.IsValid())
        {
            Prompts->CreateCategories(Cast<UPanelWidget>(Prompts->GetWidgetFromName("Categories")));
        }
    }
    if (auto* Notifications = Cast<UNotificationsWidget>(GetWidgetFromName("Notifications")); Notifications && Campaign &&
                                                                                                !Notifications->GameState.IsValid())
    {
        // Covers the case where the game state arrived after OnSetup; a valid GameState on the
        // widget prevents a second set-up.
        Notifications->Setup(Campaign);
    }
}

void UCampaignMapStateWidget::UpdateMapModePanel()
{
    ATessaron_GameState* Campaign = CastrelGameState.Get();
    if (auto* Modes = Cast<UCampaignMapModeList>(GetWidgetFromName("MapModes")))
    {
        // Called on each update even without a game state, since the list stores what it is given
        // and builds its buttons when it can.
        Modes->Refresh(Campaign);
    }
    // The current panel goes in and the returned one replaces it, so the member must be taken from
    // the result each time. Without a game state the mode passed is null.
    MapModePanel = UMapModeWidget::CreateMapModeWidget(Campaign ? Campaign->MapMode : nullptr, MapModePanel,
                                                       Cast<UPanelWidget>(GetWidgetFromName("MapModePanel")), nullptr);
}

void UCampaignMapStateWidget::UpdateDelegationPanel()
{
    if (auto* Panel = Cast<UCampaignDelegationPanel>(GetWidgetFromName("DelegationPanel")))
    {
        // The player state may be null here and is passed on as such.
        Panel->Refresh(CastrelState.Get());
    }
}

// Amounts are rounded down, so 12.9 shows as 12 and a part of a unit is not shown as a whole one.
// The leading :: picks this file's helper over any member of the same name.
void UCampaignResourceWidget::OnUpdate_Implementation()
{
    const FText Title = IsValid(Resource) ? Resource->GetTitle() : FText();
    ::SetText(*this, "ResourceText", FText::FromString(Title.ToString() + " " + FString::FromInt(FMath::FloorToInt(FloatValue))));
}
