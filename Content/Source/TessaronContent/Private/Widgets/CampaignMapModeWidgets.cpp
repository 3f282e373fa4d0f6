/*
 * Describes the active map mode with a legend, gives a line about a fiefdom, and offers a row of
 * buttons that switch modes. The buttons are built once the asset manager can supply the modes;
 * until then each refresh or tick tries again. ShownModes and the buttons share one order, so an
 * index carried by a click object identifies the mode. Toggling goes through the game state, and
 * the title colours are then read back from it.
 */
#include "Widgets/CampaignMapModeWidgets.h"

#include "Blueprint/WidgetTree.h"
#include "Components/BoxPanels.h"
#include "Components/ContentWidgets.h"
#include "Components/PanelWidget.h"
#include "Components/TextBlock.h"
#include "GameInstance/Tessaron_AssetManager.h"
#include "Locations/LocationBase.h"
#include "Map/CampaignMapModes.h"
#include "Map/Province.h"
#include "Map/ProvinceStateColour.h"
#include "Strategy/MapModeData.h"
#include "Strategy/Tessaron_GameState.h"

namespace
{
void SetText(UUserWidget& Layout, FName Name, const FText& Text)
{
    if (auto* Block = Cast<UTextBlock>(Layout.GetWidgetFromName(Name)))
    {
        Block->SetText(Text);
    }
}

constexpr float SwatchSize = 24.f;

// A swatch in the colour the province shows for a mode's answer, then what it means.
UWidget* MakeLegendRow(UWidgetTree& Tree, const FCampaignMapModeLegendRow& Entry)
{
    EProvinceState Stored = EProvinceState::Normal;
    EProvinceState Shown = EProvinceState::Normal;
    // The legend asks the province's own mapping for the colour, so the two cannot drift apart.
    // Only the Shown state is needed here.
    AProvince::MapModeStates(Entry.Colour, Stored, Shown);
    // The empty size box gives the border its 24 by 24 area, as a border takes its size from its
    // content. Zero padding keeps it from growing beyond that.
    auto* Size = Tree.ConstructWidget<USizeBox>();
    Size->SetWidthOverride(SwatchSize);
    Size->SetHeightOverride(SwatchSize);
    auto* Swatch = Tree.ConstructWidget<UBorder>();
    Swatch->SetBrushColor(FLinearColor(GetProvinceStateColour(Shown)));
    Swatch->SetPadding(FMargin(0.f));
    Swatch->SetVerticalAlignment(VAlign_Center);
    Swatch->AddChild(Size);
    auto* Meaning = Tree.ConstructWidget<UTextBlock>();
    Meaning->SetText(Entry.Meaning);
    auto* Row = Tree.ConstructWidget<UHorizontalBox>();
    if (auto* SwatchSlot = Cast<UHorizontalBoxSlot>(Row->AddChild(Swatch)))
    {
        SwatchSlot->SetPadding(FMargin(0.f, 0.f, 6.f, 0.f));
        SwatchSlot->SetVerticalAlignment(VAlign_Center);
    }
    Row->AddChild(Meaning);
    return Row;
}
} // namespace

void UCampaignMapModeInfoPanel::OnSetup_Implementation()
{
    const UMapModeBase* Mode = MapMode.Get();
    const UMapModeData* Data = Mode ? Mode->Data : nullptr;
    SetText(*this, "ModeTitle", Data ? Data->GetTitle() : FText());
    SetText(*this, "ModeDescription", Data ? Data->GetDescription() : FText());
    auto* Legend = Cast<UPanelWidget>(GetWidgetFromName("Legend"));
    if (!Legend)
    {
        return;
    }
    // The set-up runs again on a panel taken back from the pool.
    Legend->ClearChildren();
    // Only a UCampaignMapMode has a legend; with another mode, or none, the panel stays cleared.
    if (const auto* Campaign = Cast<UCampaignMapMode>(Mode))
    {
        for (const FCampaignMapModeLegendRow& Entry : Campaign->GetLegend())
        {
            Legend->AddChild(MakeLegendRow(*WidgetTree, Entry));
        }
    }
}

void UCampaignMapModeFiefdomPanel::OnUpdate_Implementation()
{
    const auto* Mode = Cast<UCampaignMapMode>(MapMode.Get());
    const AFiefdom* Shown = Fiefdom.Get();
    // The text is blanked when the mode is not a campaign mode or the fiefdom is gone, so no old
    // description lingers.
    SetText(*this, "FiefdomText", Mode && IsValid(Shown) ? Mode->DescribeFiefdom(*Shown) : FText());
}

void UCampaignMapModeClick::Clicked()
{
    if (UCampaignMapModeList* Shown = List.Get())
    {
        Shown->ToggleMode(Index);
    }
}

// An empty ShownModes marks the buttons as not built yet. Once it is filled, a refresh only
// recolours the titles.
void UCampaignMapModeList::Refresh(ATessaron_GameState* InGameState)
{
    // Stored before building, since NativeTick needs it to try again if the modes are not loaded.
    GameState = InGameState;
    if (ShownModes.IsEmpty())
    {
        BuildButtons();
    }
    UpdateLook();
}

void UCampaignMapModeList::NativeTick(const FGeometry& MyGeometry, float InDeltaTime)
{
    Super::NativeTick(MyGeometry, InDeltaTime);
    // Lets the buttons appear as soon as the modes are loaded, without waiting for the screen to
    // refresh. Once they are built, this test ends the retries.
    if (ShownModes.IsEmpty() && GameState.IsValid())
    {
        Refresh(GameState.Get());
    }
}

// Returns false for an index out of range, a missing game state or an invalid mode; otherwise the
// result is what the game state answers.
bool UCampaignMapModeList::ToggleMode(int32 Index)
{
    ATessaron_GameState* Campaign = GameState.Get();
    UMapModeData* Mode = ShownModes.IsValidIndex(Index) ? ShownModes[Index] : nullptr;
    if (!Campaign || !IsValid(Mode))
    {
        return false;
    }
    // Pressing the active mode's button passes null, which asks for no mode; pressing another
    // passes that mode.
    const bool Switched = Campaign->EnableMapMode(Campaign->IsInMapMode(Mode) ? nullptr : Mode);
    // Runs even if the switch was refused, so the colours follow the game state and not the click.
    UpdateLook();
    return Switched;
}

void UCampaignMapModeList::BuildButtons()
{
    auto* Box = Cast<UPanelWidget>(GetWidgetFromName("ModeButtons"));
    TArray<TSoftObjectPtr<UMapModeData>> Listed;
    TArray<UMapModeData*> Sorted;
    // Before the modes' loading stage nothing is in memory yet: the next refresh asks again.
    if (!Box || !UTessaron_AssetManager::GetAllMapModes(Listed) || !UMapModeData::SortMapModes(Listed, Sorted))
    {
        return;
    }
    // Reached only when the sorted modes are at hand, so a failed attempt leaves the box and
    // ShownModes as they were.
    Box->ClearChildren();
    ModeClicks.Reset();
    for (UMapModeData* Mode : Sorted)
    {
        auto* Button = WidgetTree->ConstructWidget<UButton>();
        Button->SetBackgroundColor(FLinearColor(0.3f, 0.25f, 0.17f, 1.f));
        auto* Title = WidgetTree->ConstructWidget<UTextBlock>();
        Title->SetText(Mode->GetTitle());
        Button->AddChild(Title);
        auto* Click = NewObject<UCampaignMapModeClick>(this);
        Click->List = this;
        // Taken before the mode is added below: the first button gets 0, the second 1, matching
        // their places in ShownModes.
        Click->Index = ShownModes.Num();
        Button->OnClicked.AddDynamic(Click, &UCampaignMapModeClick::Clicked);
        ModeClicks.Add(Click);
        if (auto* ButtonSlot = Cast<UHorizontalBoxSlot>(Box->AddChild(Button)))
        {
            ButtonSlot->SetPadding(FMargin(2.f, 0.f));
        }
        ShownModes.Add(Mode);
    }
}

void UCampaignMapModeList::UpdateLook()
{
    const auto* Box = Cast<UPanelWidget>(GetWidgetFromName("ModeButtons"));
    const ATessaron_GameState* Campaign = GameState.Get();
    // Stops at the shorter of the two, so an unbuilt list touches no buttons.
    for (int32 Index = 0; Box && Index < Box->GetChildrenCount() && Index < ShownModes.Num(); ++Index)
    {
        const auto* Button = Cast<UButton>(Box->GetChildAt(Index));
        // Relies on BuildButtons having made the title the button's first child.
        auto* Title = Button ? Cast<UTextBlock>(Button->GetChildAt(0)) : nullptr;
        if (Title)
        {
            Title->SetColorAndOpacity(Campaign && Campaign->IsInMapMode(ShownModes[Index]) ? SelectedColor : TextColor);
        }
    }
}
