#include "Blueprint/GameViewportClient.h"
#include "CameraComponent.h"
#include "GameInstance/Tessaron_AssetManager.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "GameInstance/Tessaron_SaveGame.h"
#include "Families/FamilyData.h"
#include "DisplayDevice.h"
#include "HostWidget.h"
#include "STessaronLoadingScreen.h"
#include "Locations/ResourceData.h"
#include "MaterialInterface.h"
#include "NiagaraComponent.h"
#include "Prompts/ActionPromptData.h"
#include "Strategy/MapModeData.h"
#include "Texture.h"
#include "Map/MapManager.h"
#include "Prompts/ActionPromptManager.h"
#include "Misc/ConfigCacheIni.h"
#include "MoviePlayer.h"
#include "Pawn.h"
#include "SEDC_LogWindow.h"
#include "SpringArmComponent.h"
#include "StartTestTypes.h"
#include "StateBase.h"
#include "StateData.h"
#include "StaticMeshComponent.h"
#include "Strategy/QualityManager.h"
#include "Strategy/StrategyPawn.h"
#include "Strategy/Tessaron_GameState.h"
#include "StrategyStartFixture.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

TEST_F(StrategyStart, TheStagesRunOneAfterTheOtherThenTheGameStartsOnceTheScreenIsLaidOut)
{
    AStrategyPlayerController* Start = Controller();
    ASSERT_TRUE(Start);
    ASSERT_TRUE(UTessaron_AssetManager::Get());
    EXPECT_TRUE(Start->IsLoading);
    EXPECT_FALSE(Start->WasInitialized);

    RunUntilStarted();
    ASSERT_TRUE(Start->IsFullyInitialized());

    const std::vector<FStartLog::FLine> Stages = Log.Matching("Loading stage finished: ");
    std::vector<std::string> Names;
    for (const FStartLog::FLine& Line : Stages)
    {
        Names.push_back(Line.Text);
    }
    EXPECT_THAT(Names, ElementsAreArray({"Start", "Resources", "Skills", "States", "Relations", "Families", "Characters", "Delegations",
                                         "EventCollections", "MapManager", "EventManager", "BuildingRandomization", "MilitaryUnits",
                                         "Companions", "Traditions", "CharacterTraits", "FamilyTraits", "NameAssets", "ActionPrompts",
                                         "MapModes", "Ranks", "PortraitLibraries", "Portraits"}));
    ASSERT_EQ(Stages.size(), 23u);
    // Each load completes on a frame after it was asked for; only Portraits, which loads
    // nothing, finishes within its predecessor's completion.
    for (size_t Index = 1; Index + 1 < Stages.size(); ++Index)
    {
        EXPECT_LT(Stages[Index - 1].Frame, Stages[Index].Frame) << Names[Index];
    }
    EXPECT_EQ(Stages[21].Frame, Stages[22].Frame);

    // The finish step, then the wait for the host widget's layout, a frame at least.
    const std::vector<FStartLog::FLine> Done = Log.Matching("Loading stages done");
    ASSERT_EQ(Done.size(), 1u);
    EXPECT_EQ(Done[0].Frame, Stages[22].Frame);
    EXPECT_GT(Start->GetWorld()->GetTimeSeconds(), 0.0);
    EXPECT_TRUE(Start->HostWidget);
    EXPECT_TRUE(Start->MapHostWidget);

    // The States stage loaded both "State" assets of the fixture.
    TArray<UStateData*> States;
    EXPECT_TRUE(UTessaron_AssetManager::GetAllLoadedStates(States));
    EXPECT_EQ(States.Num(), 2);
}

TEST_F(StrategyStart, TheStartedCampaignHasItsManagersAndTheDefaultState)
{
    auto* Starting = Cast<ATessaron_GameState>(GEngine->World->GetGameState());
    ASSERT_TRUE(Starting);
    UStartTestListener* Listener = NewObject<UStartTestListener>(Starting);
    Starting->TimeModeChanged.AddDynamic(Listener, &UStartTestListener::OnTimeMode);
    RunUntilStarted();
    AStrategyPlayerController* Start = Controller();
    ASSERT_TRUE(Start && Start->IsFullyInitialized());
    UWorld* World = Start->GetWorld();

    EXPECT_EQ(Start->StrategyPawn.Get(), Start->GetPawn());
    EXPECT_EQ(Start->CastrelGameInstance.Get(), GEngine->GameInstance);
    EXPECT_TRUE(Start->EventManager.IsValid());
    ASSERT_TRUE(Start->MapManager.IsValid());
    EXPECT_EQ(Start->MapManager->GetClass(), AMapManager::StaticClass());
    ASSERT_TRUE(Start->ActionPromptManager);
    EXPECT_EQ(Start->ActionPromptManager->GetName(), "ActionPromptManager");
    EXPECT_TRUE(Start->GetLogWindow());
    EXPECT_EQ(Start->GetLogWindow()->OwningController.Get(), Start);
    // The developer log window comes over the game only where cheats are allowed.
    const auto InViewport = [Start] {
        FChildren* Layers = UGameViewportClient::Get()->GetGameViewportWidget()->GetChildren();
        for (int32 Index = 0; Layers && Index < Layers->Num(); ++Index)
        {
            if (Layers->GetChildAt(Index).Get() == Start->GetLogWindow().get())
            {
                return true;
            }
        }
        return false;
    };
    Start->ToggleLogWindow();
    EXPECT_FALSE(Start->IsLogWindowShown());
    EXPECT_FALSE(InViewport());
    Start->AllowCheats = true;
    Start->ToggleLogWindow();
    EXPECT_TRUE(Start->IsLogWindowShown());
    EXPECT_TRUE(InViewport());
    Start->ToggleLogWindow();
    EXPECT_FALSE(Start->IsLogWindowShown());
    EXPECT_FALSE(InViewport());
    Start->AllowCheats = false;

    auto* Campaign = Cast<ATessaron_GameState>(World->GetGameState());
    ASSERT_TRUE(Campaign);
    EXPECT_TRUE(Campaign->HasBeenInitialized);
    ASSERT_EQ(Campaign->GetActiveStatesCount(), 1);
    EXPECT_EQ(Campaign->GetCurrentState()->GetClass()->GetName(), "BP_DefaultState_C");

    // Paused twice: the first toggle of the clock then resumes at Normal speed.
    EXPECT_THAT(Listener->TimeModes, ElementsAre(ECastrelTimeMode::Paused, ECastrelTimeMode::Paused));
    EXPECT_EQ(Campaign->TimeMode, ECastrelTimeMode::Paused);
    EXPECT_EQ(Campaign->OldTimeMode, ECastrelTimeMode::Paused);
    // The run's summary shows the campaign's date as the calendar counts it.
    EXPECT_EQ(std::string(*Loop.GetSummary().GameSummary),
              std::string(*FString::Printf("campaign date %04d-%02d-%02d", Campaign->Years, Campaign->Months + 1, Campaign->Days + 1)));

    Campaign->ToggleTimeMode(false);
    EXPECT_EQ(Campaign->TimeMode, ECastrelTimeMode::Normal);

    // The quality manager was linked; static scenery lost its tick and its collision.
    ASSERT_TRUE(Start->QualityManager.IsValid());
    EXPECT_EQ(Start->QualityManager->Controller.Get(), Start);
    int32 Scenery = 0;
    for (AActor* Actor : World->GetActors())
    {
        if (auto* Mesh = Cast<AStaticMeshActor>(Actor))
        {
            ++Scenery;
            EXPECT_FALSE(Mesh->IsActorTickEnabled());
            EXPECT_FALSE(Mesh->GetActorEnableCollision());
            EXPECT_FALSE(Mesh->GetStaticMeshComponent()->IsComponentTickEnabled());
        }
    }
    EXPECT_EQ(Scenery, 1);
}

namespace
{
// The fixture's map opened again under the recording game mode, whose class defaults a test may
// change first.
class StrategyStartRecorded : public StrategyStart
{
protected:
    void TearDown() override
    {
        StartTestSettings() = FStartTestSettings();
        StrategyStart::TearDown();
    }
    AStartTestController* OpenRecorded()
    {
        GConfig->SetString("/Script/EngineSettings.GameMapsSettings", "GlobalDefaultGameMode", AStartTestGameMode::StaticClass()->GetPathName(),
                           GEngineIni);
        StartTestLog().clear();
        Log.Lines.clear();
        FString Error;
        EXPECT_TRUE(GEngine->LoadMap("/Game/Maps/Start", FString(), Error)) << *Error;
        return Cast<AStartTestController>(Controller());
    }
    int32 CountLines(const std::string& Prefix) const { return static_cast<int32>(Log.Matching(Prefix).size()); }
};
} // namespace

TEST_F(StrategyStartRecorded, TheGameSessionStartsBeforeTheStackAndTheLoadFinishesAfterIt)
{
    AStartTestController* Start = OpenRecorded();
    ASSERT_TRUE(Start);
    RunUntilStarted();
    ASSERT_TRUE(Start->IsFullyInitialized());
    EXPECT_THAT(StartTestLog(), ElementsAre("StartGameSession loading states=0", //
                                            "OnInitialize initialized states=0", //
                                            "FinishGameLoad initialized states=1", //
                                            "OnFullyInitialized initialized states=1", //
                                            "FinishGameLoad done initialized states=1"));
}

TEST_F(StrategyStartRecorded, AControllerGoneDuringALoadHearsNoCompletion)
{
    AStartTestController* Start = OpenRecorded();
    ASSERT_TRUE(Start);
    FString Error;
    ASSERT_TRUE(Loop.Tick(1.f / 60.f, Error)) << *Error;
    const int32 Finished = CountLines("Loading stage finished: ");
    EXPECT_GE(Finished, 1);
    Start->Destroy();
    for (int32 Frame = 0; Frame < 30; ++Frame)
    {
        ASSERT_TRUE(Loop.Tick(1.f / 60.f, Error)) << *Error;
    }
    EXPECT_EQ(CountLines("Loading stage finished: "), Finished);
    EXPECT_EQ(CountLines("Loading stages done"), 0);
}

TEST_F(StrategyStartRecorded, WithAnotherAssetManagerTheChainStopsAtItsFirstStageAndSaysWhyOnce)
{
    FString Error;
    ASSERT_TRUE(UAssetManager::Initialize(UAssetManager::StaticClass(), Error)) << *Error;
    AStartTestController* Start = OpenRecorded();
    ASSERT_TRUE(Start);
    EXPECT_EQ(RunUntilStarted(60), 60);
    EXPECT_FALSE(Start->WasInitialized);
    EXPECT_TRUE(Start->IsLoading);
    EXPECT_TRUE(GetMoviePlayer()->IsMovieCurrentlyPlaying());
    EXPECT_THAT(Log.Matching("Loading stage finished: "), testing::SizeIs(1));
    const std::vector<std::string> Errors = Log.Errors();
    ASSERT_EQ(Errors.size(), 1u);
    EXPECT_THAT(Errors[0], testing::HasSubstr("\"Resource\" assets cannot be loaded: the engine's asset manager is /Script/Engine.AssetManager"));
    EXPECT_TRUE(StartTestLog().empty());
}

// Starts that cannot go on: each says why in one error and stops where it is.
TEST_F(StrategyStartRecorded, AStartThatCannotGoOnSaysWhyOnce)
{
    struct FCase
    {
        const char* Name;
        std::function<void()> Break;
        const char* Message;
        bool Loading;
    };
    const FCase Cases[] = {
        {"no strategy pawn", [] { StartTestSettings().PawnClass = APawn::StaticClass(); },
         "The campaign cannot start: the possessed pawn is Pawn, not a live strategy pawn.", false},
        {"no host widget class", [] { StartTestSettings().HostWidget = false; },
         "The campaign cannot start: the controller has no host widget class, so there is no screen to wait for.", true},
        {"default state not loadable",
         [] { StartTestSettings().DefaultState = "/Game/Classes/BP_Gone.BP_Gone_C"; },
         "The campaign cannot start: the game state's default state /Game/Classes/BP_Gone.BP_Gone_C cannot be loaded.", true},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        Case.Break();
        AStartTestController* Start = OpenRecorded();
        ASSERT_TRUE(Start);
        RunUntilStarted(60);
        EXPECT_FALSE(Start->WasInitialized);
        EXPECT_EQ(Start->IsLoading, Case.Loading);
        EXPECT_THAT(Log.Errors(), ElementsAre(Case.Message));
        EXPECT_TRUE(StartTestLog().empty());
        TearDown();
        SetUp();
    }
}

TEST_F(StrategyStartRecorded, WithoutTheCampaignGameStateTheStartReportsItAndGoesOn)
{
    StartTestSettings().CampaignGameState = false;
    AStartTestController* Start = OpenRecorded();
    ASSERT_TRUE(Start);
    RunUntilStarted();
    EXPECT_TRUE(Start->IsFullyInitialized());
    EXPECT_THAT(Log.Errors(), ElementsAre("No Tessaron_GameState!"));
    EXPECT_THAT(std::string(*Project.AnalyticsEvents()), testing::HasSubstr("No Tessaron_GameState!"));
    // The managers are still found or made, and the stack still starts.
    EXPECT_TRUE(Start->EventManager.IsValid());
    EXPECT_EQ(Start->GameState->GetActiveStatesCount(), 1);
}

// The test content names no conflict states: the campaign says so as it starts, before any
// conflict could need them.
TEST_F(StrategyStart, MissingConflictStatesAreReportedAsTheCampaignStarts)
{
    RunUntilStarted();
    AStrategyPlayerController* Start = Controller();
    ASSERT_TRUE(Start && Start->IsFullyInitialized());
    EXPECT_EQ(Start->ConflictResolutionData, nullptr);
    EXPECT_THAT(std::string(*Project.AnalyticsEvents()), testing::HasSubstr("Failed to load conflict resolution state data!"));
    EXPECT_EQ(Start->CastrelGameInstance->EventCounters.ContentErrors, 1);
}

TEST_F(StrategyStart, AssetQueriesListWhatTheStagesLoadedAndFindNamesExactly)
{
    // Before its stage a type lists nothing loaded, though its assets are known.
    TArray<UResourceData*> Resources;
    EXPECT_FALSE(UTessaron_AssetManager::GetAllLoadedResources(Resources));
    TSoftObjectPtr<UResourceData> Found;
    ASSERT_TRUE(UTessaron_AssetManager::GetResourceByName("Iron", Found));
    EXPECT_EQ(std::string(*Found.ToSoftObjectPath().ToString()), "/Game/Resources/Iron.Iron");
    EXPECT_FALSE(Found.Get());
    // Every asset of a type, loaded or not, in the registry's order; a type without assets lists none.
    TArray<TSoftObjectPtr<UMapModeData>> Modes;
    ASSERT_TRUE(UTessaron_AssetManager::GetAllMapModes(Modes));
    ASSERT_EQ(Modes.Num(), 4);
    EXPECT_EQ(std::string(*Modes[0].ToSoftObjectPath().ToString()), "/Game/MapModes/MM_Five.MM_Five");
    EXPECT_EQ(std::string(*Modes[3].ToSoftObjectPath().ToString()), "/Game/MapModes/MM_Three.MM_Three");
    EXPECT_FALSE(Modes[0].Get());
    TArray<TSoftObjectPtr<UActionPromptData>> Prompts;
    EXPECT_FALSE(UTessaron_AssetManager::GetAllActionPrompts(Prompts));

    RunUntilStarted();
    ASSERT_TRUE(UTessaron_AssetManager::GetAllMapModes(Modes));
    EXPECT_TRUE(Modes[0].Get()) << "loaded by its stage";
    ASSERT_TRUE(UTessaron_AssetManager::GetAllLoadedResources(Resources));
    ASSERT_EQ(Resources.Num(), 2);
    // The registry's order: files by path.
    EXPECT_EQ(Resources[0]->GetName(), "Grain");
    EXPECT_EQ(Resources[1]->GetName(), "Iron");
    TArray<UResourceData*> Resolved;
    UTessaron_AssetManager::ResolveAllResources(Resolved);
    EXPECT_EQ(Resolved, Resources);
    EXPECT_EQ(Found.Get(), Resources[1]);

    // Whole object names, letter case included; a miss leaves the output as it was.
    for (const char* Miss : {"iron", "IRON", "Iro", "Iron.Iron", "Resources"})
    {
        TSoftObjectPtr<UResourceData> Untouched = Found;
        EXPECT_FALSE(UTessaron_AssetManager::GetResourceByName(Miss, Untouched)) << Miss;
        EXPECT_EQ(Untouched.Get(), Resources[1]) << Miss;
    }
    // A type with no assets still ran its stage and lists nothing; so does another class.
    TArray<UFamilyData*> Families;
    EXPECT_FALSE(UTessaron_AssetManager::GetAllLoadedFamilies(Families));
    TArray<UStateData*> States;
    EXPECT_TRUE(UTessaron_AssetManager::GetAllLoadedStates(States));
    TArray<UResourceData*> NotResources;
    EXPECT_FALSE(UTessaron_AssetManager::GetAllLoadedOfType(UTessaron_AssetManager::StateType, NotResources));

    // Soft getters: from memory, or loaded only when asked to.
    const TSoftObjectPtr<UTexture2D> Missing(FSoftObjectPath("/Game/Textures/T_None.T_None"));
    EXPECT_EQ(UTessaron_AssetManager::GetTexture(Missing, true), nullptr);
    EXPECT_EQ(UTessaron_AssetManager::GetTexture(TSoftObjectPtr<UTexture2D>(), true), nullptr);
    const FSoftObjectPath Blue("/Game/Portraits/T_Blue.T_Blue");
    ASSERT_EQ(Blue.ResolveObject(), nullptr);
    EXPECT_EQ(UTessaron_AssetManager::GetTexture(TSoftObjectPtr<UTexture2D>(Blue), false), nullptr);
    // Another class gives none, but a forced load has still loaded the asset.
    EXPECT_EQ(UTessaron_AssetManager::GetMaterial(TSoftObjectPtr<UMaterialInterface>(Blue), true), nullptr);
    EXPECT_EQ(UTessaron_AssetManager::GetNiagaraSystem(TSoftObjectPtr<UNiagaraSystem>(Blue), true), nullptr);
    UTexture2D* Loaded = Cast<UTexture2D>(Blue.ResolveObject());
    ASSERT_TRUE(Loaded);
    EXPECT_EQ(UTessaron_AssetManager::GetTexture(TSoftObjectPtr<UTexture2D>(Blue), false), Loaded);
}

// The in-game screen the start shows: a hint of the fixture's one-row table in that row's size
// (0 taken as it is) and typeface, over the background sized from the viewport's height.
TEST_F(StrategyStart, TheLoadingScreenShowsTheHintOfAOneRowTable)
{
    const auto* Screen = dynamic_cast<const STessaronLoadingScreen*>(GetMoviePlayer()->GetWidget().get());
    ASSERT_TRUE(Screen);
    EXPECT_EQ(std::string(*Screen->GetHintText().ToString()), "Roads fade in as the camera rises.");
    EXPECT_EQ(Screen->GetHintFont().Size, 0);
    EXPECT_EQ(Screen->GetHintFont().TypefaceFontName, FName("Bold"));
    ASSERT_TRUE(Screen->GetBackgroundBrush());
    EXPECT_TRUE(Cast<UTexture2D>(Screen->GetBackgroundBrush()->GetResourceObject()));
    const float Height = static_cast<float>(FDisplayDevice::Get().GetViewportSize().Y);
    EXPECT_EQ(Screen->GetBackgroundBrush()->GetImageSize(), STessaronLoadingScreen::GetBackgroundImageSize(Height));
}

TEST_F(StrategyStart, ALoadedCampaignGetsItsControllerAndPawnBackAndLetsTheSaveGo)
{
    RunUntilStarted();
    AStrategyPlayerController* Saved = Controller();
    ASSERT_TRUE(Saved && Saved->IsFullyInitialized());
    TArray<UResourceData*> Resources;
    ASSERT_TRUE(UTessaron_AssetManager::GetAllLoadedResources(Resources));
    Saved->LandingDone = true;
    Saved->SetNotInterestedInBuying(Resources[1], true);
    auto* Pawn = Cast<AStrategyPawn>(Saved->GetPawn());
    ASSERT_TRUE(Pawn);
    Pawn->TargetPosition = FVector(1234.f, 567.f, 0.f);
    // A settled view: the arm's height and the tilt it was given there.
    Pawn->SetTargetHeight(30000.f);
    Pawn->TargetRotation = FRotator(280.f, 0.f, 0.f);
    ASSERT_TRUE(UTessaron_SaveGame::SaveGame(Saved, "StartRoundTrip", false));

    FString Error;
    ASSERT_TRUE(UTessaron_SaveGame::LoadGameWithReason(Saved, "StartRoundTrip", Error)) << *Error;
    auto* Instance = Cast<UTessaron_GameInstance>(GEngine->GameInstance);
    ASSERT_TRUE(Instance->LoadGame);
    // The old controller's memory may be reused: it is told apart by its weak pointer.
    const TWeakObjectPtr<AStrategyPlayerController> Old = Saved;
    for (int32 Frame = 0; Frame < 200 && !(!Old.IsValid() && Controller() && Controller()->IsFullyInitialized()); ++Frame)
    {
        ASSERT_TRUE(Loop.Tick(1.f / 60.f, Error)) << *Error;
    }
    AStrategyPlayerController* Loaded = Controller();
    ASSERT_FALSE(Old.IsValid());
    ASSERT_TRUE(Loaded && Loaded->IsFullyInitialized());
    EXPECT_EQ(Instance->LoadGame, nullptr);
    EXPECT_TRUE(Loaded->LandingDone);
    ASSERT_EQ(Loaded->InterestedBuying.Num(), 1);
    EXPECT_EQ(Loaded->InterestedBuying[0]->GetName(), "Iron");
    ASSERT_TRUE(Loaded->StrategyPawn.IsValid());
    EXPECT_EQ(Loaded->StrategyPawn->TargetPosition, FVector(1234.f, 567.f, 0.f));
    EXPECT_EQ(Loaded->StrategyPawn->GetActorLocation(), FVector(1234.f, 567.f, 0.f));
    // The saved view from the first frame on: high above the map, looking down at it.
    EXPECT_EQ(Loaded->StrategyPawn->SpringArmComponent->TargetArmLength, 30000.f);
    EXPECT_EQ(Loaded->StrategyPawn->SpringArmComponent->GetRelativeRotation(), FRotator(280.f, 0.f, 0.f));
    EXPECT_GT(Loaded->StrategyPawn->CameraComponent->GetComponentLocation().Z, 20000.f);
    auto* Campaign = Cast<ATessaron_GameState>(Loaded->GetWorld()->GetGameState());
    ASSERT_TRUE(Campaign);
    EXPECT_EQ(Campaign->TimeMode, ECastrelTimeMode::Paused);
    EXPECT_EQ(Campaign->OldTimeMode, ECastrelTimeMode::Paused);
}

// Both engine generators go into the save; a load hands them back once the start is done, so a
// continued campaign draws on where the saved one stopped, not again from the launch seed.
TEST_F(StrategyStart, ALoadedCampaignDrawsOnWhereTheSavedOneStopped)
{
    RunUntilStarted();
    AStrategyPlayerController* Saved = Controller();
    ASSERT_TRUE(Saved && Saved->IsFullyInitialized());
    FMath::RandInit(4242);
    FMath::SRandInit(977);
    FMath::Rand();
    FMath::SRand();
    ASSERT_TRUE(UTessaron_SaveGame::SaveGame(Saved, "Generators", false));
    const std::vector<int32> Next = {FMath::Rand(), FMath::Rand(), FMath::Rand()};
    const std::vector<float> NextStream = {FMath::SRand(), FMath::SRand()};

    // As a fresh process would have them.
    FMath::RandInit(1);
    FMath::SRandInit(0);
    FString Error;
    ASSERT_TRUE(UTessaron_SaveGame::LoadGameWithReason(Saved, "Generators", Error)) << *Error;
    const TWeakObjectPtr<AStrategyPlayerController> Old = Saved;
    for (int32 Frame = 0; Frame < 200 && !(!Old.IsValid() && Controller() && Controller()->IsFullyInitialized()); ++Frame)
    {
        ASSERT_TRUE(Loop.Tick(1.f / 60.f, Error)) << *Error;
    }
    ASSERT_TRUE(Controller() && Controller()->IsFullyInitialized());
    EXPECT_EQ((std::vector<int32>{FMath::Rand(), FMath::Rand(), FMath::Rand()}), Next);
    EXPECT_EQ((std::vector<float>{FMath::SRand(), FMath::SRand()}), NextStream);
}
