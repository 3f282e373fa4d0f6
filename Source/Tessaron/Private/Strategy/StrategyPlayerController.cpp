/*
 * Takes a campaign from its first asset load to a playable map, for new and saved games alike, and
 * keeps the player's family, castle and log window. Loading is a chain: a finished stage requests
 * the next one through a completion delegate, until the loading screen stops and the host widgets
 * are added. StartGameSession then finds the managers and creates or restores the game's objects,
 * and FinishGameLoad builds on them with the saved data, the view and the clock. Both read
 * Instance->LoadGame to tell the two kinds of start apart: null means a new campaign.
 */
#include "Strategy/StrategyPlayerController.h"

#include "Blueprint/GameViewportClient.h"
#include "Blueprint/WidgetBlueprintLibrary.h"
#include "Characters/CharacterBase.h"
#include "EENM_AssetManager.h"
#include "EENM_EventManager.h"
#include "Events/Tessaron_EventManager.h"
#include "Families/FamilyBase.h"
#include "Families/FamilyData.h"
#include "GameInstance/Tessaron_AssetManager.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "GameInstance/Tessaron_SaveGame.h"
#include "InputCoreTypes.h"
#include "PlayerStart.h"
#include "SceneComponent.h"
#include "Locations/LocationBase.h"
#include "Locations/ProfessionData.h"
#include "Map/MapManager.h"
#include "Prompts/ActionPromptManager.h"
#include "SEDC_LogWindow.h"
#include "SaveUtils.h"
#include "StateBase.h"
#include "StaticMeshComponent.h"
#include "SpringArmComponent.h"
#include "Strategy/StrategyPawn.h"
#include "Strategy/Tessaron_GameState.h"
#include "TessaronLoadingScreen.h"
#include "TessaronLog.h"
#include "UObject/UObjectIterator.h"
#include "World.h"

#include <chrono>

namespace
{
// A steady clock does not jump when the system time is changed, so two of these values can be
// subtracted. The zero point is arbitrary: a single value means nothing as a date.
double NowInSeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Loading order is the order of the enumerators: the next stage is simply the next value. The
// enumerators must stay contiguous, and the caller must not pass the last one, as nothing here
// checks the range.
ECastrelLoadingStage NextStage(ECastrelLoadingStage Stage)
{
    return static_cast<ECastrelLoadingStage>(static_cast<uint8>(Stage) + 1);
}
} // namespace

AStrategyPlayerController::AStrategyPlayerController()
{
    bShowMouseCursor = true;
    bEnableClickEvents = true;
    bEnableMouseOverEvents = true;
    // The native class is the default, so the MapManager stage has a path to load even if no
    // derived controller names one. EventManagerClass gets no such default in this constructor.
    MapManagerClass = AMapManager::StaticClass();
    ActionPromptManager = CreateDefaultSubobject<UActionPromptManager>("ActionPromptManager");
}

// Fails if nothing is possessed, if the pawn is of another class or if it is already being
// destroyed. In each case the start problem is reported and the pawn is left untouched.
bool AStrategyPlayerController::InitializePawn()
{
    StrategyPawn = Cast<AStrategyPawn>(GetPawn());
    AStrategyPawn* Pawn = StrategyPawn.Get();
    if (!Pawn || Pawn->IsPendingKillPending())
    {
        ReportStartProblem(FString::Printf("the possessed pawn is %s, not a live strategy pawn",
                                           GetPawn() ? *GetPawn()->GetClass()->GetName() : "missing"));
        return false;
    }
    // The back pointer is set first, so that ResetToStart and OnInitialize can already reach this
    // controller through the pawn.
    Pawn->StrategyPlayerController = this;
    Pawn->ResetToStart();
    Pawn->OnInitialize();
    return true;
}

// Starts the chain by reporting the Start stage as finished, which requests the stage after it.
// The loading screen is told to play until stopped, and FinishLoadingStages is what stops it.
bool AStrategyPlayerController::StartLoading()
{
    DoEnableLoadingScreen(true, 0.f);
    OnFinishLoadingStage(ECastrelLoadingStage::Start, NowInSeconds());
    return true;
}

void AStrategyPlayerController::DoEnableLoadingScreen(bool bPlayUntilStopped, float PlayTime)
{
    ITessaronLoadingScreenModule::Get().PlayLoadingScreen(bPlayUntilStopped, PlayTime);
}

// The hub of the loading chain. Stages below PortraitLibraries request their successor,
// PortraitLibraries passes straight on to Portraits, and Portraits ends the chain. Since a stage
// is requested only once the one before it is done, assets of a later stage can count on those of
// the earlier ones.
void AStrategyPlayerController::OnFinishLoadingStage(ECastrelLoadingStage Stage, double /*StartTime*/)
{
    // A start that hangs shows in the log where it stopped.
    UE_LOG(LogTessaron, Log, "Loading stage finished: %s", *StaticEnum<ECastrelLoadingStage>()->GetNameStringByValue(static_cast<int64>(Stage)));
    switch (Stage)
    {
    case ECastrelLoadingStage::PortraitLibraries:
        // Portraits load nothing of their own: that stage finishes at once.
        OnFinishLoadingStage(ECastrelLoadingStage::Portraits, NowInSeconds());
        return;
    case ECastrelLoadingStage::Portraits:
        FinishLoadingStages();
        return;
    case ECastrelLoadingStage::Finish:
        return;
    default:
        if (Stage < ECastrelLoadingStage::PortraitLibraries)
        {
            RequestStage(NextStage(Stage));
        }
        return;
    }
}

// The delegate is bound weakly: if the controller is gone by the time an asynchronous load
// completes, the callback does not run and the captured pointer is not touched.
FStreamableDelegate AStrategyPlayerController::StageCompletion(ECastrelLoadingStage Next)
{
    return FStreamableDelegate::CreateWeakLambda(this, [this, Next]() { OnFinishLoadingStage(Next, NowInSeconds()); });
}

// Starts the load for one stage and hands it the delegate that reports the stage as finished. The
// chain moves on only when that delegate runs, so a branch that leaves without passing it on ends
// the start right there.
void AStrategyPlayerController::RequestStage(ECastrelLoadingStage Next)
{
    FStreamableDelegate Done = StageCompletion(Next);
    switch (Next)
    {
    case ECastrelLoadingStage::Resources:
        UTessaron_AssetManager::LoadResources(PreLoadResourceBundles, Done);
        break;
    case ECastrelLoadingStage::Skills:
        UTessaron_AssetManager::LoadSkills(PreLoadSkillBundles, Done);
        break;
    case ECastrelLoadingStage::States:
        UTessaron_AssetManager::LoadStates(PreLoadStateBundles, Done);
        break;
    case ECastrelLoadingStage::Relations:
        UTessaron_AssetManager::LoadRelations(PreLoadRelationBundles, Done);
        break;
    case ECastrelLoadingStage::Families:
        UTessaron_AssetManager::LoadFamilies(PreLoadFamilyBundles, Done);
        break;
    case ECastrelLoadingStage::Characters:
        UTessaron_AssetManager::LoadCharacters(PreLoadCharacterBundles, Done);
        break;
    case ECastrelLoadingStage::Delegations:
        UTessaron_AssetManager::LoadDelegations(PreLoadDelegationsBundles, Done);
        break;
    case ECastrelLoadingStage::EventCollections:
        UEENM_AssetManager::LoadEventCollectionsWithCallback(PreLoadEventCollectionBundles, Done);
        break;
    case ECastrelLoadingStage::MapManager:
    case ECastrelLoadingStage::EventManager:
    {
        UTessaron_AssetManager* Manager = UTessaron_AssetManager::Get();
        // Done is never handed over in this case, so the loading chain stops at this stage; the
        // reported problem is the only trace of why.
        if (!Manager)
        {
            ReportStartProblem("the engine's asset manager is not the game's, so the manager classes cannot load");
            break;
        }
        // The list differs by stage: one path for the map manager, and one or two for the event
        // manager, depending on who answers the player's events.
        TArray<FSoftObjectPath> Classes;
        if (Next == ECastrelLoadingStage::MapManager)
        {
            Classes.Add(MapManagerClass.ToSoftObjectPath());
        }
        else
        {
            Classes.Add(EventManagerClass.ToSoftObjectPath());
            // A run that answers the player's events itself never shows their window; loading its
            // class would only shift the start by a frame.
            if (!ATessaron_EventManager::GetAnswerPlayerEvents())
            {
                Classes.Add(EventWidgetClass.ToSoftObjectPath());
            }
        }
        // The controller keeps no hold on the load, since Done alone carries the chain forward. A
        // null handle only means that there is nothing to release.
        if (std::shared_ptr<FStreamableHandle> Handle =
                Manager->LoadAssetList(Classes, Done, FStreamableManager::DefaultAsyncLoadPriority, "LoadAssetList"))
        {
            Handle->ReleaseHandle();
        }
        break;
    }
    case ECastrelLoadingStage::BuildingRandomization:
        UTessaron_AssetManager::LoadBuildingRandomization(PreLoadBuildingRandomizationBundles, Done);
        break;
    case ECastrelLoadingStage::MilitaryUnits:
        UTessaron_AssetManager::LoadMilitaryUnits(PreLoadMilitaryUnitsBundles, Done);
        break;
    case ECastrelLoadingStage::Companions:
        UTessaron_AssetManager::LoadCompanions(PreLoadCompanionsBundles, Done);
        break;
    case ECastrelLoadingStage::Traditions:
        UTessaron_AssetManager::LoadTraditions(PreLoadTraditionsBundles, Done);
        break;
    case ECastrelLoadingStage::CharacterTraits:
        UTessaron_AssetManager::LoadCharacterTraits(PreLoadTraitsBundles, Done);
        break;
    // Family traits use the same bundle list as character traits, so a change to
    // PreLoadTraitsBundles affects both stages.
    case ECastrelLoadingStage::FamilyTraits:
        UTessaron_AssetManager::LoadFamilyTraits(PreLoadTraitsBundles, Done);
        break;
    case ECastrelLoadingStage::NameAssets:
        UTessaron_AssetManager::LoadNames(Done);
        break;
    case ECastrelLoadingStage::ActionPrompts:
        UTessaron_AssetManager::LoadActionPrompts(PreLoadActionPromptBundles, Done);
        break;
    case ECastrelLoadingStage::MapModes:
        UTessaron_AssetManager::LoadMapModes(PreLoadMapModeBundles, Done);
        break;
    case ECastrelLoadingStage::Ranks:
        UTessaron_AssetManager::LoadRanks(PreLoadRankBundles, Done);
        break;
    case ECastrelLoadingStage::PortraitLibraries:
        UTessaron_AssetManager::LoadPortraitLibraries(PreLoadPortraitBundles, Done);
        break;
    // A stage without a case requests nothing and its delegate is dropped. An enumerator added
    // before PortraitLibraries therefore needs a case here, or the start would stop when it is
    // reached.
    default:
        break;
    }
}

void AStrategyPlayerController::FinishLoadingStages()
{
    ITessaronLoadingScreenModule::Get().StopLoadingScreen();
    UE_LOG(LogTessaron, Log, "Loading stages done: waiting for the screen layout");
    // Set before the host widgets are added, so that whatever those calls trigger already sees the
    // controller as waiting.
    StartedWaiting = true;
    if (HostWidgetClass.IsNull())
    {
        ReportStartProblem("the controller has no host widget class, so there is no screen to wait for");
    }
    AddToHostWidget(nullptr, 0);
    AddToMapHostWidget(nullptr, 0);
}

void AStrategyPlayerController::FinishInitialization()
{
    // The stack starts with the default state; without one the campaign has no screen.
    if (const AVerdanholmStates_GameState* States = GameState.Get())
    {
        // The soft pointer is tried first and the class is loaded only if it is not in memory yet.
        // If both fail, the base initialization is not run, so the state stack is never started
        // from here.
        if (!States->DefaultState.Get() && !AStateBase::LoadStateBase(States->DefaultState))
        {
            ReportStartProblem(FString::Printf("the game state's default state %s cannot be loaded",
                                               States->DefaultState.IsNull() ? "(none)" : *States->DefaultState.ToSoftObjectPath().ToString()));
            return;
        }
    }
    AVerdanholmStates_PlayerController::FinishInitialization();
    // Conflict states that cannot load are reported as the campaign starts, not at its first conflict.
    const auto* Campaign = Cast<ATessaron_GameState>(GameState.Get());
    auto* Instance = Cast<UTessaron_GameInstance>(GetGameInstance());
    FString ConflictError;
    // Unlike a missing default state, bad conflict data does not stop the start: the base
    // initialization has already run, and the error is only passed on to the game instance.
    if (Campaign && Instance && !Campaign->ValidateConflictStateData(ConflictError))
    {
        Instance->ReportContentError(ConflictError);
    }
}

// Only the first problem is reported. Later ones are usually consequences of it, and the flag is
// not reset here, so a second call returns without logging or recording anything.
void AStrategyPlayerController::ReportStartProblem(const FString& Problem)
{
    if (ReportedStartProblem)
    {
        return;
    }
    ReportedStartProblem = true;
    const FString Message = FString::Printf("The campaign cannot start: %s.", *Problem);
    UE_LOG(LogTessaron, Error, "%s", *Message);
    if (UTessaron_GameInstance* Instance = Cast<UTessaron_GameInstance>(GetGameInstance()))
    {
        Instance->RecordErrorEvent(EAnalyticsExceptionSeverity::C_Error, Message);
    }
}

// Sets up the session in a fixed order: settings and save objects, ranks, event manager, the
// emperor's family, map, relations, the cached fiefdom, then events and the pawn. Each manager is
// used through a checked pointer, so one that was not found only skips its own steps.
void AStrategyPlayerController::StartGameSession()
{
    UWorld* World = GetWorld();
    CastrelGameInstance = Cast<UTessaron_GameInstance>(GetGameInstance());
    if (UTessaron_GameInstance* Instance = CastrelGameInstance.Get())
    {
        Instance->RefreshSettingsCaches();
        Instance->ClearDataOnNewGame();
        if (UTessaron_SaveGame* Save = Instance->LoadGame)
        {
            FString Error;
            // The objects must exist before any data is loaded: both LoadData calls below are
            // given RestoredObjects to resolve what the saved data refers to. On failure the load
            // is stopped and none of the later session steps run.
            if (!Save->RestoreObjects(Instance, this, Error))
            {
                UTessaron_SaveGame::StopLoad(this, Error);
                return;
            }
            USaveUtils::LoadData(Instance, Save->GameInstanceData, Save->RestoredObjects, false);
            USaveUtils::LoadData(this, Save->PlayerController, Save->RestoredObjects, false);
        }
        else
        {
            // A loaded campaign gets its rank objects back from the save.
            Instance->InitializeRanks();
        }
    }

    StopStaticMeshTicks();

    ATessaron_GameState* CampaignState = World ? Cast<ATessaron_GameState>(World->GetGameState()) : nullptr;
    if (!IsValid(CampaignState))
    {
        // Nothing may block a headless run: the missing campaign state is reported, and the
        // steps that need it are skipped.
        CampaignState = nullptr;
        UE_LOG(LogTessaron, Error, "No Tessaron_GameState!");
        if (UTessaron_GameInstance* Instance = CastrelGameInstance.Get())
        {
            Instance->RecordErrorEvent(EAnalyticsExceptionSeverity::C_Error, "No Tessaron_GameState!");
        }
    }

    EventManager = AEENM_EventManager::FindEventManager(this, EventManagerClass, World ? World->GetGameState() : nullptr);

    if (UTessaron_GameInstance* Instance = CastrelGameInstance.Get())
    {
        // A loaded game has the emperor's family already; a new one gets it before the map's
        // centres make the families that own them.
        Instance->CreateFamilyOfType(this, EFamilyType::Emperor);
    }
    // The map comes after the ranks and the emperor's family and before the starting relations,
    // because initializing it makes the families that own the centres and the relations need those
    // families.
    MapManager = AMapManager::FindMapManager(this, MapManagerClass);
    if (AMapManager* Map = MapManager.Get())
    {
        Map->Initialize(this);
    }
    if (CampaignState)
    {
        // A loaded game keeps the relations it saved: the roll does nothing for it.
        CampaignState->GenerateStartingRelations();
    }

    FindQualityManager();
    // Needs the map's locations and their owners, so it cannot move above the map's
    // initialization.
    UpdateCachedPlayerFiefdom();
    if (AMapManager* Map = MapManager.Get())
    {
        // Queued and then checked at once, so that visibility is up to date before the first frame
        // instead of waiting for PlayerTick.
        Map->QueueVisibilityUpdate();
        Map->CheckUpdateVisibility();
    }

    if (AEENM_EventManager* Events = EventManager.Get())
    {
        Events->Initialize();
    }
    if (AStrategyPawn* Pawn = StrategyPawn.Get())
    {
        Pawn->OnFullyLoaded();
    }

    // Created here but not shown: ToggleLogWindow puts it into the viewport, and
    // ReleaseSessionWidgets takes it out again.
    LogWindow = std::make_shared<SEDC_LogWindow>();
    LogWindow->OwningController = this;
}

// Runs twice for a loaded game: with LoadData true before the pawn and prompts are restored, and
// with false after PostRestoreObjects. The two fallible steps are joined by a short-circuit, so
// Error describes the first failure and the second step is not tried after it. False means the
// load was already stopped and the caller must return; without a game instance there is nothing to
// restore and the result is true.
bool AStrategyPlayerController::RestoreSavedStates(bool LoadData)
{
    UTessaron_GameInstance* Instance = CastrelGameInstance.Get();
    FString Error;
    if (Instance && (!Instance->RestoreRanksState(this, LoadData, Error) || !Instance->RestoreConflictResolutionState(this, LoadData, Error)))
    {
        UTessaron_SaveGame::StopLoad(this, Error);
        return false;
    }
    if (Instance)
    {
        Instance->RestoreConflictResolutionSetupState(this, LoadData);
    }
    return true;
}

// The second half of the start, run on top of StartGameSession. It fills the pawn, prompts, events
// and clock from the save, or gives a new campaign its opening values. Each failed restore stops
// the load and returns, which leaves the remaining steps undone.
void AStrategyPlayerController::FinishGameLoad()
{
    UWorld* World = GetWorld();
    ATessaron_GameState* CampaignState = World ? Cast<ATessaron_GameState>(World->GetGameState()) : nullptr;
    if (!IsValid(CampaignState))
    {
        CampaignState = nullptr;
    }
    UTessaron_GameInstance* Instance = CastrelGameInstance.Get();
    // Kept in a local because LoadGame is cleared further down, while later steps still need to
    // know whether this was a loaded game.
    UTessaron_SaveGame* Save = Instance ? Instance->LoadGame : nullptr;
    if (!RestoreSavedStates(true))
    {
        return;
    }

    if (AStrategyPawn* Pawn = StrategyPawn.Get())
    {
        // The pawn's data has to be loaded before RestoreSavedView, which reads the target
        // position, height and rotation from it. A new campaign moves the pawn only if the player
        // holds a fiefdom.
        if (Save)
        {
            USaveUtils::LoadData(Pawn, Save->PawnData, Save->RestoredObjects, false);
            RestoreSavedView(*Pawn);
        }
        else if (GetPlayerFiefdom())
        {
            PlacePawnAtPlayerStart(*Pawn);
        }
        Pawn->OnFullyInitialized();
    }

    OnFullyInitialized();

    if (CampaignState && ActionPromptManager)
    {
        // Setup gives the prompt manager its campaign and family first; the saved fields and then
        // the saved prompts are laid over that.
        ActionPromptManager->Setup(CampaignState, GetPlayerFamilyBase());
        if (Save)
        {
            USaveUtils::LoadData(ActionPromptManager, Save->ActionPromptManager, Save->RestoredObjects, false);
            ActionPromptManager->RestoreActionPrompts(Save->ActionPrompts, Save->RestoredObjects);
        }
    }

    StopStaticMeshCollision();

    if (Instance)
    {
        // Runs for new and loaded games alike. With a pool size of 3, three spare caravans are
        // made, each with a visualizer if there is a map; a size of zero makes none.
        for (int32 Spare = 0; Spare < Instance->InitialCaravanPoolSize; ++Spare)
        {
            UTessaron_GameInstance::CreatePooledCaravan(this, Instance, GetPlayerFamilyBase());
            if (AMapManager* Map = MapManager.Get())
            {
                Map->SpawnCaravanVisualizer(GetPlayerFamilyBase());
            }
        }
        if (!Save)
        {
            Instance->IncreaseAchievementStat(this, "FreshNewStart", 1, 2, "A_FRESH_NEW_START");
            Instance->IncreaseAchievementStat(this, "FreshNewStart", 0, 20, "EVERY_CORNER_OF_THE_WORLD");
        }
        else
        {
            Instance->SetDisableTutorials(Instance->DisableTutorialsSaved);
            FString Error;
            // The order matters for a save: objects finish restoring, then vassals are put right,
            // and only then does the second pass over ranks and conflicts run on the result.
            if (!Save->PostRestoreObjects(Instance, this, Error))
            {
                UTessaron_SaveGame::StopLoad(this, Error);
                return;
            }
            Instance->FixupVassals();
            if (!RestoreSavedStates(false))
            {
                return;
            }
            // Marks the load as used up, so that a later check of LoadGame does not take the
            // session for one still being loaded.
            Instance->LoadGame = nullptr;
        }
        if (CampaignState)
        {
            CampaignState->SyncPlayerDelegationsInfo();
        }
        if (!Save)
        {
            Instance->FixupVassals();
        }
        EventManager = AEENM_EventManager::FindEventManager(this, EventManagerClass, World ? World->GetGameState() : nullptr);
        if (AEENM_EventManager* Events = EventManager.Get())
        {
            Events->CheckActiveEvents();
        }
    }
    // After the save's events are back, so that a waiting one shows at once.
    if (auto* Events = Cast<ATessaron_EventManager>(EventManager.Get()))
    {
        Events->CreatePlayerEventWidget(this);
    }

    if (AMapManager* Map = MapManager.Get())
    {
        Map->UpdateVisualizers(0.f, 0.f);
    }
    if (CampaignState)
    {
        CampaignState->CheckTutorials();
    }

    SetActionKeyIfNotBound("ShowSkills", EKeys::LeftAlt, false);

    if (CampaignState)
    {
        CampaignState->UpdateStateWidget();
        // Twice: whatever speed a save was made at, the speed a pause returns to is Paused too,
        // so the first toggle of the clock resumes at Normal.
        CampaignState->ToggleTimeMode(true);
        CampaignState->ToggleTimeMode(true);
    }
    UWidgetBlueprintLibrary::SetFocusToGameViewport();
    // Last, so that nothing the start draws shifts the saved sequence.
    if (Save)
    {
        Save->RestoreRandomState();
    }
}

// Must be called after the pawn's saved data is loaded, because it only copies the pawn's targets
// to the actor and its spring arm.
void AStrategyPlayerController::RestoreSavedView(AStrategyPawn& Pawn)
{
    Pawn.SetActorLocation(Pawn.TargetPosition);
    // The arm takes the saved height and tilt at once: eased from its fresh length, the loaded map
    // would first be seen from the ground.
    if (USpringArmComponent* Arm = Pawn.SpringArmComponent)
    {
        Arm->SetTargetArmLength(Pawn.TargetHeight);
        Arm->SetRelativeRotation(Pawn.TargetRotation);
    }
}

// Only the pawn's targets take the player start; the actor itself is put at the world origin. The
// start's X and Y become the position on the ground, and its Z becomes the camera height: with
// limits of 500 and 3000, a start at Z 4000 gives a height of 3000. If there is no player start,
// the targets keep their values.
void AStrategyPlayerController::PlacePawnAtPlayerStart(AStrategyPawn& Pawn)
{
    Pawn.SetActorLocation(FVector::ZeroVector);
    // Every player start in the engine's order: the last one wins.
    for (TObjectIterator<APlayerStart> It; It; ++It)
    {
        const USceneComponent* Root = It->GetRootComponent();
        const FVector Location = Root ? Root->GetComponentLocation() : FVector::ZeroVector;
        Pawn.TargetPosition = FVector(Location.X, Location.Y, 0.f);
        Pawn.TargetHeight = FMath::Clamp(Location.Z, Pawn.MinHeight, Pawn.MaxHeight);
    }
}

// May return null. A failed search is not remembered as such, so the next call searches again, and
// so does a call after the cached family has gone. The const_cast is there because filling the
// cache is no visible change for a caller.
UFamilyBase* AStrategyPlayerController::GetPlayerFamilyBase() const
{
    if (UFamilyBase* Cached = PlayerFamilyBase.Get())
    {
        return Cached;
    }
    // Found once from the family data the player plays, then kept.
    if (const auto* Instance = Cast<UTessaron_GameInstance>(GetGameInstance()))
    {
        const_cast<AStrategyPlayerController*>(this)->PlayerFamilyBase = Instance->FindFamilyFromSoftPtr(PlayerFamily);
    }
    return PlayerFamilyBase.Get();
}

UCharacterBase* AStrategyPlayerController::GetHeadOfFamily() const
{
    const UFamilyBase* Family = GetPlayerFamilyBase();
    return Family ? Family->HeadOfFamily.Get() : nullptr;
}

AFiefdom* AStrategyPlayerController::GetPlayerFiefdom() const
{
    return CachedFiefdom.Get();
}

UCastleData* AStrategyPlayerController::GetPlayerCastle() const
{
    return CachedCastle.Get();
}

// Refreshes the castle and fiefdom together, so the two getters agree. A family without a valid
// castle clears both. Nothing happens if neither has changed, and OnCastleChanged is held back
// until the controller is fully initialized, so the first fill during the start stays silent.
void AStrategyPlayerController::UpdateCachedPlayerFiefdom()
{
    UCastleData* Castle = UCastleData::FindCastleBelongingToFamily(this, PlayerFamily.Get());
    AFiefdom* Fiefdom = IsValid(Castle) ? Cast<AFiefdom>(Castle->GetOwner()) : nullptr;
    if (!IsValid(Castle))
    {
        Castle = nullptr;
    }
    if (Castle == GetPlayerCastle() && Fiefdom == GetPlayerFiefdom())
    {
        return;
    }
    CachedCastle = Castle;
    CachedFiefdom = Fiefdom;
    if (IsFullyInitialized())
    {
        OnCastleChanged();
    }
}

// Two passes are needed: the first covers static mesh actors themselves, the second static mesh
// components on actors of whatever class. The object iterator is not limited to one world, hence
// the world check before a component is changed.
void AStrategyPlayerController::StopStaticMeshTicks()
{
    UWorld* World = GetWorld();
    if (!World)
    {
        return;
    }
    for (AActor* Actor : World->GetActors())
    {
        if (AStaticMeshActor* Scenery = Cast<AStaticMeshActor>(Actor))
        {
            Scenery->SetActorTickEnabled(false);
        }
    }
    for (TObjectIterator<UStaticMeshComponent> It; It; ++It)
    {
        if (It->GetWorld() == World)
        {
            It->SetComponentTickEnabled(false);
        }
    }
}

// Covers static mesh actors only, so meshes on other actors keep their collision. Actors of this
// kind that are spawned later are not covered either, as this runs once at the end of the load.
void AStrategyPlayerController::StopStaticMeshCollision()
{
    UWorld* World = GetWorld();
    if (!World)
    {
        return;
    }
    for (AActor* Actor : World->GetActors())
    {
        if (AStaticMeshActor* Scenery = Cast<AStaticMeshActor>(Actor))
        {
            if (UStaticMeshComponent* Mesh = Scenery->GetStaticMeshComponent())
            {
                Mesh->SetCollisionProfileName("NoCollision", true);
                Mesh->SetGenerateOverlapEvents(false);
            }
            Scenery->SetActorEnableCollision(false);
        }
    }
}

void AStrategyPlayerController::OnFullyInitialized_Implementation() {}

void AStrategyPlayerController::OnCastleChanged_Implementation() {}

void AStrategyPlayerController::OnMainMenu_Implementation(bool InMainMenu)
{
    AVerdanholmStates_PlayerController::OnMainMenu_Implementation(InMainMenu);
    DestroyAllTooltips();
    UWorld* World = GetWorld();
    if (ATessaron_GameState* Campaign = World ? Cast<ATessaron_GameState>(World->GetGameState()) : nullptr; IsValid(Campaign))
    {
        Campaign->OnMainMenuChanged.Broadcast(InMainMenu);
    }
}

void AStrategyPlayerController::ToggleLogWindow()
{
    UGameViewportClient* Viewport = UGameViewportClient::Get();
    // Opening the window needs cheats, but closing does not: if cheats are switched off while it
    // is shown, the key can still remove it.
    if (!LogWindow || !Viewport || (!AllowCheats && !LogWindowShown))
    {
        return;
    }
    LogWindowShown = !LogWindowShown;
    if (LogWindowShown)
    {
        // Above every game widget: it is a developer's tool.
        Viewport->AddViewportWidgetContent(LogWindow, 10000);
    }
    else
    {
        Viewport->RemoveViewportWidgetContent(LogWindow);
    }
}

// Reached from both EndPlay and Destroyed, so it may run more than once. Clearing LogWindowShown
// keeps a second pass from removing the window from the viewport again.
void AStrategyPlayerController::ReleaseSessionWidgets()
{
    if (LogWindow)
    {
        if (LogWindowShown)
        {
            if (UGameViewportClient* Viewport = UGameViewportClient::Get())
            {
                Viewport->RemoveViewportWidgetContent(LogWindow);
            }
            LogWindowShown = false;
        }
        LogWindow->ShutdownLogCapture();
    }
    if (ActionPromptManager)
    {
        ActionPromptManager->ClearActionPrompts();
    }
}

void AStrategyPlayerController::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
    DestroyAllTooltips();
    ReleaseSessionWidgets();
    AVerdanholmStates_PlayerController::EndPlay(EndPlayReason);
}

void AStrategyPlayerController::Destroyed()
{
    DestroyAllTooltips();
    ReleaseSessionWidgets();
    // The window is dropped only here, after it has left the viewport and stopped capturing the
    // log; EndPlay keeps the object.
    LogWindow.reset();
    AVerdanholmStates_PlayerController::Destroyed();
}
