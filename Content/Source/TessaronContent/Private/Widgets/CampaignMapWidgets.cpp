/*
 * Fills the campaign map's caravan and location widgets by looking up named children in their
 * layouts. Setup writes the titles, while a location's update writes its army lists and, for a
 * fiefdom, the map mode panel. From setup on a location listens to its game state's map mode
 * delegate, so a mode change runs the update again. A layout without one of the named text blocks
 * goes without that text, since the lookups are checked before use.
 */
#include "Widgets/CampaignMapWidgets.h"

#include "Components/CanvasPanel.h"
#include "Components/PanelWidget.h"
#include "Components/TextBlock.h"
#include "Families/FamilyBase.h"
#include "Families/FamilyData.h"
#include "GameInstance/TessaronObjectNames.h"
#include "Locations/LocationBase.h"
#include "Map/CaravanBase.h"
#include "Strategy/StrategyPlayerController.h"
#include "Strategy/Tessaron_GameState.h"
#include "Strategy/Tessaron_StateBase.h"
#include "Widgets/CampaignDelegationPanel.h"
#include "Widgets/CampaignMapStateWidget.h"

namespace
{
void ShowTitle(UUserWidget& Layout, const FText& Title)
{
    if (auto* Block = Cast<UTextBlock>(Layout.GetWidgetFromName("MapTitle")))
    {
        Block->SetText(Title);
    }
}

// The armies' titles, one a line; the text takes no room without armies.
void ShowArmies(UUserWidget& Layout, FName TextName, const TArray<UCaravanBase*>& Armies)
{
    auto* Block = Cast<UTextBlock>(Layout.GetWidgetFromName(TextName));
    if (!Block)
    {
        return;
    }
    FString Lines;
    for (const UCaravanBase* Army : Armies)
    {
        // The break goes before a title, and only once there is text, so two armies A and B give
        // two lines with no blank one at either end.
        Lines += (Lines.IsEmpty() ? "" : "\n") + Army->GetTitle().ToString();
    }
    Block->SetText(FText::FromString(Lines));
    // Collapsed gives up the layout space that Hidden would keep. SelfHitTestInvisible draws the
    // text but lets the mouse pass through it.
    Block->SetVisibility(Armies.IsEmpty() ? ESlateVisibility::Collapsed : ESlateVisibility::SelfHitTestInvisible);
}
} // namespace

FText UCampaignCaravanWidget::GetShownTitle(const UCaravanBase& Shown)
{
    // An untitled caravan carries its object name as its title: the player reads whose it is. A
    // loaded game gives the caravan a new id, while its saved title keeps the old one.
    const FText Title = Shown.GetTitle();
    const bool Untitled =
        Title.IsEmpty() || TessaronObjectNames::CutBeforeId(Title.ToString()) == TessaronObjectNames::CutBeforeId(Shown.GetName());
    if (!Untitled)
    {
        return Title;
    }
    const UFamilyBase* Family = Shown.Family.Get();
    const UFamilyData* Data = IsValid(Family) ? Family->FamilyData : nullptr;
    // Without a valid family and its data there is no owner to name, so the title is returned as
    // it stands, even if empty.
    if (!Data)
    {
        return Title;
    }
    const FText Name =
        Data->LocalizedFamilyName.Text.IsEmpty() ? FText::FromString(Data->FamilyName) : Data->LocalizedFamilyName.Text;
    // A family named Orsa gives "Orsa army" for an army and "Orsa caravan" for each other caravan
    // type.
    return FText::FromString(Name.ToString() + (Shown.CaravanType == ECaravanType::Army ? " army" : " caravan"));
}

void UCampaignCaravanWidget::OnSetup_Implementation()
{
    const UCaravanBase* Shown = Caravan.Get();
    ShowTitle(*this, IsValid(Shown) ? GetShownTitle(*Shown) : FText());
}

void UCampaignLocationWidget::OnSetup_Implementation()
{
    // The slot is a canvas slot only under a canvas panel; with another parent the cast leaves
    // this null.
    MapHostPanelSlot = Cast<UCanvasPanelSlot>(Slot);
    if (ATessaron_GameState* Campaign = GameState.Get())
    {
        // A family change runs this setup again, so the handler is added as unique and stays bound
        // once.
        Campaign->MapModeChanged.AddUniqueDynamic(this, &UCampaignLocationWidget::OnMapModeChanged);
    }
    const ALocationBase* Shown = Location.Get();
    ShowTitle(*this, IsValid(Shown) ? Shown->GetTitle() : FText());
}

void UCampaignLocationWidget::OnUpdate_Implementation()
{
    TArray<UCaravanBase*> Defenders;
    TArray<UCaravanBase*> Attackers;
    // A location that is no population centre leaves both lists empty, which collapses both texts.
    if (const auto* Centre = Cast<APopulationCenter>(Location.Get()))
    {
        Centre->GetVisibleArmyCaravans(true, Defenders);
        Centre->GetVisibleArmyCaravans(false, Attackers);
    }
    ShowArmies(*this, "MapDefenders", Defenders);
    ShowArmies(*this, "MapAttackers", Attackers);
    // The overlay colours the map only on the default screen; the panel follows it.
    if (auto* Fiefdom = Cast<AFiefdom>(Location.Get()))
    {
        const ATessaron_GameState* Campaign = GameState.Get();
        // The panel from the previous update goes in and the returned one takes its place for the
        // next update. Without a game state the overrider passed is null.
        MapModePanel = UMapModeWidget::CreateMapModeWidget(Campaign ? Campaign->GetProvinceOverrider() : nullptr, MapModePanel,
                                                           Cast<UPanelWidget>(GetWidgetFromName("MapModeBox")), Fiefdom);
    }
}

FReply UCampaignLocationWidget::NativeOnMouseButtonDown(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent)
{
    const AStrategyPlayerController* Controller = StrategyController.Get();
    const ATessaron_StateBase* Screen = Controller ? Controller->GetTopTessaronState() : nullptr;
    const auto* Map = Screen ? Cast<UCampaignMapStateWidget>(Screen->Widget) : nullptr;
    auto* Panel = Map ? Cast<UCampaignDelegationPanel>(Map->GetWidgetFromName("DelegationPanel")) : nullptr;
    // PickTarget is tested last, so it runs only for a left click with a delegation panel on the
    // top screen. If it returns false the click goes on to the base class.
    if (InMouseEvent.GetEffectingButton() == EKeys::LeftMouseButton && Panel && Panel->PickTarget(Location.Get()))
    {
        return FReply::Handled();
    }
    return Super::NativeOnMouseButtonDown(InGeometry, InMouseEvent);
}

void UCampaignLocationWidget::OnMapModeChanged(UMapModeBase* InMapMode)
{
    // The mode passed in is not needed: the update asks the game state for the overrider again.
    Update();
}

void UCampaignLocationWidget::OnFamilyChanged_Implementation()
{
    OnSetup_Implementation();
}
