/*
 * Checks how a campaign game state starts up, how pushing and removing screens changes what is
 * shown, and how map modes are switched. The fixture wires a controller, map manager, prompt
 * manager and one fiefdom to the game state and initializes its states, so tests begin in the
 * default state. The wired objects report calls to one shared log, which a test takes and empties
 * between steps. A step whose log is not taken passes its lines on to the next check.
 */
#include "Prompts/NotificationsSystem.h"
#include "RecordsWorldFixture.h"
#include "Strategy/MapModeData.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// A campaign game state on a strategy controller with a recording map manager and prompt
// manager, its default state pushed.
class FGameStateSetupTest : public FRecordsWorldTest
{
protected:
    ARecordsController* Controller = nullptr;
    ARecordsMapManager* Map = nullptr;
    ARecordsFiefdom* Fiefdom = nullptr;

    void SetUp() override
    {
        FRecordsWorldTest::SetUp();
        // The log outlives a single test, so it is emptied before anything is spawned. Lines
        // written during the rest of the setup stay in it until the test's first Take.
        RecordsTestLog().clear();
        Controller = World->SpawnActor<ARecordsController>();
        Controller->GameInstance = GameInstance;
        Map = World->SpawnActor<ARecordsMapManager>();
        // Enabling a map mode replays this level to the map, which is where the 2 in
        // "Map.OnZoomLevelChanged 2" comes from.
        Map->PreviousZoomLevel = 2;
        Controller->MapManager = Map;
        Controller->ActionPromptManager = NewObject<URecordsPromptManager>(Controller);
        Fiefdom = World->SpawnActor<ARecordsFiefdom>();
        Map->Fiefdoms = {Fiefdom};
        // Must be set before InitializeStates, which pushes this state.
        GameState->DefaultState = ARecordsDefaultScreen::StaticClass();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so tests can rely on an
        // initialized game state.
        ASSERT_TRUE(GameState->SetStatesController(Controller));
        ASSERT_TRUE(GameState->InitializeStates(Controller));
        ASSERT_TRUE(GameState->InitializationComplete);
    }
    // Hands the lines over and leaves the shared log empty in one step.
    std::vector<std::string> Take() { return std::exchange(RecordsTestLog(), {}); }
    static bool Has(const std::vector<std::string>& Log, const std::string& Line)
    {
        return std::find(Log.begin(), Log.end(), Line) != Log.end();
    }
    static int32 Count(const std::vector<std::string>& Log, const std::string& Line)
    {
        return static_cast<int32>(std::count(Log.begin(), Log.end(), Line));
    }
};

TSoftObjectPtr<UMapModeData> ModeAsset(const char* Name)
{
    // The name is used twice, for the package and for the object inside it: MM_One becomes
    // /Game/MapModes/MM_One.MM_One.
    return TSoftObjectPtr<UMapModeData>(FSoftObjectPath(FString::Printf("/Game/MapModes/%s.%s", Name, Name)));
}
} // namespace

TEST_F(FGameStateSetupTest, ANewCampaignStartsOnTheFirstDayOfTheFirstYear)
{
    // The test calendar: 90 days a year, first year 960.
    EXPECT_EQ(GameState->Years, 960);
    // 960 years of 90 days give day 86400. The start is the same day, so no time counts as played
    // yet.
    EXPECT_EQ(GameState->TotalDays.DateInDays, 960 * 90);
    EXPECT_EQ(GameState->StartTotalDays, 960 * 90);
    EXPECT_EQ(GameState->NotificationsSystem->Tessaron_GameState.Get(), GameState);
    EXPECT_TRUE(GameState->InDefaultState);
    EXPECT_TRUE(GameState->IsActorTickEnabled());
}

TEST_F(FGameStateSetupTest, TheDefaultStateFollowsTheStackAndOnlyTutorialsKeepMenusOpen)
{
    // Built from the spawned fiefdom's own name, followed by the None it is told when another
    // screen takes over.
    const FString Menu = Fiefdom->GetName() + ".OnLocationMenuOpened None";
    // A tutorial leaves the default state like any screen, but the fiefdom must not get the menu
    // line. The same push with an ordinary screen further down must produce it.
    ASSERT_TRUE(GameState->SetCurrentState(ARecordsTutorial::StaticClass(), false));
    std::vector<std::string> Log = Take();
    EXPECT_FALSE(GameState->InDefaultState);
    EXPECT_FALSE(Has(Log, std::string(*Menu)));
    EXPECT_TRUE(Has(Log, "Controller.DestroyAllTooltips"));
    EXPECT_TRUE(Has(Log, "Map.QueueVisibilityUpdate"));

    // Back to the default state: the prompts are refreshed twice.
    ASSERT_TRUE(GameState->DeactivateCurrentState());
    Log = Take();
    EXPECT_TRUE(GameState->InDefaultState);
    EXPECT_EQ(Count(Log, "Prompts.Update false"), 2);

    ASSERT_TRUE(GameState->SetCurrentState(ARecordsScreen::StaticClass(), false));
    Log = Take();
    EXPECT_FALSE(GameState->InDefaultState);
    EXPECT_TRUE(Has(Log, std::string(*Menu)));
    EXPECT_EQ(Count(Log, "Prompts.Update false"), 1);
}

TEST_F(FGameStateSetupTest, ScreenFlagsAboveTheDefaultStateDecide)
{
    EXPECT_TRUE(GameState->ShowControls());
    EXPECT_FALSE(GameState->GetShowEnemyListOnRight());
    // A plain screen turns the controls off. The flag screen pushed over it turns them on again,
    // so the upper screen decides and not the one beneath.
    ASSERT_TRUE(GameState->SetCurrentState(ARecordsScreen::StaticClass(), false));
    EXPECT_FALSE(GameState->ShowControls());
    EXPECT_FALSE(GameState->ShouldShowProvinces());
    ASSERT_TRUE(GameState->SetCurrentState(ARecordsFlagScreen::StaticClass(), false));
    EXPECT_TRUE(GameState->ShowControls());
    EXPECT_FALSE(GameState->ShowDefaultState());
    EXPECT_TRUE(GameState->GetShowEnemyListOnRight());
    EXPECT_TRUE(GameState->ShouldShowProvinces());
    EXPECT_FALSE(GameState->ShouldAlwaysShowProvinces());

    ASSERT_TRUE(GameState->SetCurrentState(ARecordsTutorial::StaticClass(), false));
    // With true the tutorial on top is passed over and the flag screen below is returned; with
    // false the tutorial itself is.
    EXPECT_EQ(GameState->GetCurrentTessaronState(true), GameState->GetState(ARecordsFlagScreen::StaticClass()));
    EXPECT_TRUE(Cast<ARecordsTutorial>(GameState->GetCurrentTessaronState(false)));
    // The current state again: nothing changes, so no state is handed back.
    EXPECT_EQ(GameState->SetTessaronState(ARecordsTutorial::StaticClass(), false), nullptr);
}

TEST_F(FGameStateSetupTest, MapModesSwitchThroughThePoolAndDisableAlwaysAnnounces)
{
    UMapModeData* One = ModeAsset("MM_One").LoadSynchronous();
    UMapModeData* Other = ModeAsset("MM_Other").LoadSynchronous();
    ASSERT_TRUE(One && Other);
    URecordsTestListener* Listener = Make<URecordsTestListener>();

    ASSERT_TRUE(GameState->EnableMapMode(One));
    auto* First = Cast<URecordsTestMapMode>(GameState->MapMode);
    ASSERT_TRUE(First);
    EXPECT_EQ(First->Data, One);
    EXPECT_EQ(First->GameState.Get(), GameState);
    EXPECT_EQ(First->Activated, 1);
    EXPECT_TRUE(GameState->IsInMapMode(One));
    EXPECT_EQ(GameState->GetProvinceOverrider(), First);
    std::vector<std::string> Log = Take();
    EXPECT_TRUE(Has(Log, "Map.ClearArrowMesh"));
    EXPECT_TRUE(Has(Log, "Map.OnZoomLevelChanged 2"));

    // Enabling the mode already running returns false and must not touch the map, hence the empty
    // log.
    EXPECT_FALSE(GameState->EnableMapMode(One));
    EXPECT_TRUE(Take().empty());

    // Switching hands the old mode back without telling it.
    ASSERT_TRUE(GameState->EnableMapMode(Other));
    EXPECT_EQ(First->Deactivated, 0);
    auto* Second = Cast<URecordsOtherMapMode>(GameState->MapMode);
    ASSERT_TRUE(Second);
    EXPECT_EQ(Second->Activated, 1);

    // Bound only now, so the counted calls come from DisableMapMode alone. The second call finds
    // no mode to end and still announces, which makes 2.
    GameState->MapModeChanged.AddDynamic(Listener, &URecordsTestListener::OnMapMode);
    GameState->DisableMapMode();
    EXPECT_EQ(Second->Deactivated, 1);
    EXPECT_EQ(GameState->MapMode, nullptr);
    EXPECT_EQ(Listener->Calls, 1);
    GameState->DisableMapMode();
    EXPECT_EQ(Listener->Calls, 2);

    // The pool hands the same object back, its selection kept.
    First->SelectedFiefdoms.Add(Fiefdom);
    ASSERT_TRUE(GameState->EnableMapMode(One));
    EXPECT_EQ(GameState->MapMode, First);
    EXPECT_EQ(First->SelectedFiefdoms.Num(), 1);
}
