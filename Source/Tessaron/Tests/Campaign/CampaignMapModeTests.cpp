/*
 * Works the campaign map's mode list in a running headless campaign and checks that the active
 * mode on the game state, the colour of every province and the panel on the screen agree. One long
 * test walks the same campaign from no mode to the realm, on to safety and back to none, so each
 * section depends on the state the one before it left. Provinces are checked straight after a
 * switch, while the panel is given a few frames first, because it follows on the screen's update.
 * The fixture steps those frames by hand.
 */
#include "Blueprint/InterfaceTestDriver.h"
#include "CampaignInProcess.h"
#include "Components/ContentWidgets.h"
#include "Components/PanelWidget.h"
#include "Components/TextBlock.h"
#include "Families/FamilyBase.h"
#include "Locations/LocationBase.h"
#include "Map/MapManager.h"
#include "Map/CampaignMapModes.h"
#include "Map/Province.h"
#include "Map/ProvinceStateColour.h"
#include "ProceduralMeshComponent.h"
#include "Strategy/MapModeData.h"
#include "Strategy/StrategyPlayerController.h"
#include "Strategy/Tessaron_GameState.h"
#include "Strategy/Tessaron_StateBase.h"
#include "Widgets/CampaignMapModeWidgets.h"
#include "Widgets/CampaignMapStateWidget.h"
#include "Widgets/LocationWidget.h"
#include "World.h"

#include <set>

namespace
{
// Adds frame stepping and small lookups to the bundled campaign. It starts at the first in-game
// hour with no days played, and its clock moves only when a test ticks the loop.
class CampaignMapModes : public FBundledCampaignTest
{
protected:
    CampaignMapModes() : FBundledCampaignTest("Tessaron_CampaignMapModes", 3) {}

    // A failed ASSERT leaves only this function, not the test that called it. Callers therefore
    // wrap it in ASSERT_NO_FATAL_FAILURE, which stops the test too.
    void Frames(int32 Count)
    {
        for (int32 Frame = 0; Frame < Count; ++Frame)
        {
            FString Error;
            ASSERT_TRUE(Loop.Tick(Instance->GetDaysRunFrameSeconds(), Error)) << *Error;
        }
    }

    // Gathered afresh from the world's actors on each call, in the order the world lists them.
    static TArray<AProvince*> Provinces()
    {
        TArray<AProvince*> Found;
        for (AActor* Actor : GEngine->World->GetActors())
        {
            if (auto* Province = Cast<AProvince>(Actor))
            {
                Found.Add(Province);
            }
        }
        return Found;
    }

    // Gives null for a missing panel, an empty one and one with several children alike, so a
    // non-null result also proves that exactly one widget is shown.
    static UWidget* OnlyChild(const UPanelWidget* Panel) { return Panel && Panel->GetChildrenCount() == 1 ? Panel->GetChildAt(0) : nullptr; }
};
} // namespace

// The map screen lists the bundled modes; a click on one colours every province by it and shows
// its panel, which stays the same widget while the mode stays; a click on the active one turns
// the overlay off.
TEST_F(CampaignMapModes, AModeColoursTheProvincesAndKeepsItsPanel)
{
    ATessaron_GameState* GameState = GEngine->World->GetGameState<ATessaron_GameState>();
    ASSERT_NE(GameState, nullptr);
    auto* Map = Cast<ATessaron_StateBase>(GameState->GetCurrentState());
    ASSERT_NE(Map, nullptr);
    // The map state's widget may not exist yet at the first hour, so it gets up to ten frames to
    // appear; the check after the cast reports it if it never does.
    for (int32 Frame = 0; Frame < 10 && !Map->Widget; ++Frame)
    {
        ASSERT_NO_FATAL_FAILURE(Frames(1));
    }
    auto* Screen = Cast<UCampaignMapStateWidget>(Map->Widget);
    ASSERT_NE(Screen, nullptr);
    auto* List = Cast<UCampaignMapModeList>(Screen->GetWidgetFromName("MapModes"));
    auto* PanelBox = Cast<UPanelWidget>(Screen->GetWidgetFromName("MapModePanel"));
    ASSERT_NE(List, nullptr);
    ASSERT_NE(PanelBox, nullptr);
    ASSERT_NO_FATAL_FAILURE(Frames(2));
    ASSERT_EQ(List->ShownModes.Num(), 2);
    EXPECT_EQ(List->ShownModes[0]->GetTitle().ToString(), "Realm") << "highest priority first";
    EXPECT_EQ(List->ShownModes[1]->GetTitle().ToString(), "Safety");
    EXPECT_EQ(PanelBox->GetChildrenCount(), 0) << "no mode, no panel";

    const auto* Buttons = Cast<UPanelWidget>(List->GetWidgetFromName("ModeButtons"));
    ASSERT_NE(Buttons, nullptr);
    ASSERT_EQ(Buttons->GetChildrenCount(), 2);
    FInterfaceTestDriver Driver(&Loop, Instance->GetDaysRunFrameSeconds());
    // A widget's cached geometry is filled in by layout, so a frame must pass before the button's
    // position is read.
    Driver.AdvanceFrames(1);
    const FGeometry& RealmButton = Buttons->GetChildAt(0)->GetCachedGeometry();
    // Aims at the middle of the button: one at (100, 40) with size (60, 20) is clicked at (130,
    // 50).
    Driver.Click(RealmButton.GetAbsolutePosition() + RealmButton.GetAbsoluteSize() * 0.5f);
    ASSERT_TRUE(GameState->IsInMapMode(List->ShownModes[0])) << "a click on the first button turns the realm on";
    auto* Realm = Cast<UCampaignRealmMapMode>(GameState->MapMode);
    ASSERT_NE(Realm, nullptr);

    // Every province shows the mode's colour: the one with the player's seat its own bright green
    // (a baron's seat shares its province with a count's), the viceroy's, above every house, a lord's.
    UFamilyBase* Player = Cast<AStrategyPlayerController>(Screen->StrategyController.Get())->GetPlayerFamilyBase();
    ASSERT_NE(Player, nullptr);
    ASSERT_TRUE(Player->Fiefdom.IsValid());
    const AProvince* PlayerProvince = Player->Fiefdom->Province.Get();
    ASSERT_NE(PlayerProvince, nullptr);
    std::set<EProvinceState> Seen;
    int32 ViceroyProvinces = 0;
    for (AProvince* Province : Provinces())
    {
        const AFiefdom* Fiefdom = Province->Fiefdom.Get();
        ASSERT_NE(Fiefdom, nullptr) << *Province->GetName();
        // Expected comes from the mode itself, so these two comparisons show that its answer
        // reached both the province's state and the mesh's vertex colours. Whether the answer is
        // right is tested by the fixed colours further down.
        const EProvinceState Expected = Realm->GetMapModeColor(Province);
        EXPECT_EQ(Province->State, Expected) << *Province->GetName();
        EXPECT_EQ(Province->ProceduralMesh->GetProcMeshSection(0)->ProcVertexBuffer[0].Color, GetProvinceStateColour(Expected))
            << *Province->GetName();
        Seen.insert(Expected);
        // The player's province is taken first, so it is held to bright green and never counted
        // among the viceroy's.
        if (Province == PlayerProvince)
        {
            EXPECT_EQ(Expected, EProvinceState::MapMode_BrightGreen);
        }
        else if (Fiefdom->OwnerFamilyBase.IsValid() && Fiefdom->OwnerFamilyBase->FeudalLevel == EFeudalLevel::Viceroy)
        {
            ++ViceroyProvinces;
            EXPECT_EQ(Expected, EProvinceState::MapMode_Yellow) << *Province->GetName();
        }
    }
    // Guards the yellow check above, which would otherwise pass unrun if no province belonged to a
    // viceroy.
    EXPECT_GT(ViceroyProvinces, 0);
    EXPECT_GE(Seen.size(), 2u) << "the realm tells houses apart";

    // The panel follows on the screen's next update and is kept while the mode stays.
    ASSERT_NO_FATAL_FAILURE(Frames(2));
    auto* Panel = Cast<UCampaignMapModeInfoPanel>(OnlyChild(PanelBox));
    ASSERT_NE(Panel, nullptr);
    EXPECT_EQ(Panel->MapMode.Get(), Realm);
    EXPECT_EQ(Cast<UTextBlock>(Panel->GetWidgetFromName("ModeTitle"))->GetText().ToString(), "Realm");
    EXPECT_EQ(Cast<UPanelWidget>(Panel->GetWidgetFromName("Legend"))->GetChildrenCount(), Realm->GetLegend().Num());
    // Asks for a refresh with the mode unchanged, the moment at which a needless rebuild would
    // show. Comparing pointers catches a new panel even if it looks the same.
    GameState->UpdateStateWidget();
    ASSERT_NO_FATAL_FAILURE(Frames(3));
    EXPECT_EQ(OnlyChild(PanelBox), Panel) << "the same mode keeps its panel";

    // The player's seat says on the map what the mode makes of it.
    auto* SeatWidget = Cast<ULocationWidget>(Player->Fiefdom.IsValid() ? Player->Fiefdom->LocationWidget : nullptr);
    ASSERT_NE(SeatWidget, nullptr);
    // Updates the seat's widget directly, so its mode box is filled without waiting for the
    // widget's own turn.
    SeatWidget->OnUpdate();
    const auto* SeatPanel = Cast<UCampaignMapModeFiefdomPanel>(OnlyChild(Cast<UPanelWidget>(SeatWidget->GetWidgetFromName("MapModeBox"))));
    ASSERT_NE(SeatPanel, nullptr);
    EXPECT_EQ(Cast<UTextBlock>(SeatPanel->GetWidgetFromName("FiefdomText"))->GetText().ToString(), "Your house");

    // Another mode: a new panel and the provinces by safety.
    ASSERT_TRUE(List->ToggleMode(1));
    auto* Safety = Cast<UCampaignSafetyMapMode>(GameState->MapMode);
    ASSERT_NE(Safety, nullptr);
    for (AProvince* Province : Provinces())
    {
        EXPECT_EQ(Province->State, Safety->GetMapModeColor(Province)) << *Province->GetName();
    }
    ASSERT_NO_FATAL_FAILURE(Frames(2));
    const auto* SafetyPanel = Cast<UCampaignMapModeInfoPanel>(OnlyChild(PanelBox));
    ASSERT_NE(SafetyPanel, nullptr);
    EXPECT_EQ(SafetyPanel->MapMode.Get(), Safety);
    EXPECT_EQ(Cast<UTextBlock>(SafetyPanel->GetWidgetFromName("ModeTitle"))->GetText().ToString(), "Safety");
    EXPECT_NE(SafetyPanel, Panel);
    EXPECT_EQ(Cast<UPanelWidget>(SafetyPanel->GetWidgetFromName("Legend"))->GetChildrenCount(), Safety->GetLegend().Num());

    // The overlay follows the days: a province whose seats all grow safe turns green by the next day.
    AProvince* Watched = Provinces()[0];
    for (const TWeakObjectPtr<AFiefdom>& Entry : Cast<AStrategyPlayerController>(Screen->StrategyController.Get())->MapManager->CachedFiefdoms)
    {
        // A province can hold several seats, so each seat that names it is raised, along with the
        // one the province itself names. A single seat left unsafe could keep it from turning
        // green.
        if (AFiefdom* Seat = Entry.Get(); Seat && (Seat->Province.Get() == Watched || Watched->Fiefdom.Get() == Seat))
        {
            Seat->SafetyLevel = 1000.f;
        }
    }
    const int32 Today = GameState->TotalDays.DateInDays;
    // Waits for two changes of day, so that one whole day passes after the edit: from partway
    // through day 4, day 5 runs in full before day 6 ends the wait. The limit of 200 frames makes
    // a stopped clock fail the next check instead of looping forever.
    for (int32 Frame = 0; Frame < 200 && GameState->TotalDays.DateInDays < Today + 2; ++Frame)
    {
        ASSERT_NO_FATAL_FAILURE(Frames(1));
    }
    ASSERT_GE(GameState->TotalDays.DateInDays, Today + 2) << "the clock runs";
    EXPECT_EQ(Watched->State, EProvinceState::MapMode_Green) << *Watched->GetName();
    // The active mode must be bound to the day change to keep its colours current. The replaced
    // one must not be, or it would go on answering each new day.
    EXPECT_TRUE(GameState->OnDayChanged.Contains(Safety, "OnDayChanged"));
    EXPECT_FALSE(GameState->OnDayChanged.Contains(Realm, "OnDayChanged")) << "the mode replaced without a word let go of the days";

    // The active mode's button again: no overlay, no panel, the plain colour.
    ASSERT_TRUE(List->ToggleMode(1));
    EXPECT_EQ(GameState->MapMode, nullptr);
    ASSERT_NO_FATAL_FAILURE(Frames(2));
    EXPECT_EQ(PanelBox->GetChildrenCount(), 0);
    for (const AProvince* Province : Provinces())
    {
        EXPECT_EQ(Province->State, EProvinceState::Normal) << *Province->GetName();
    }
    EXPECT_FALSE(List->ToggleMode(2)) << "no button there";
    // Makes index 2 valid, so the second refusal has a different cause from the first: the entry
    // exists but names no gameplay class. The active mode must stay null after both.
    List->ShownModes.Add(NewObject<UMapModeData>(GEngine->GameInstance));
    EXPECT_FALSE(List->ToggleMode(2)) << "a mode without a gameplay class does not come on";
    EXPECT_EQ(GameState->MapMode, nullptr);
}
