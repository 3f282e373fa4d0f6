/*
 * Ties the campaign's game state to its controller, its save and its screens. The controller has
 * to be set before states are initialized, because that step reads the pointers cached when it was
 * set. From then on a change of the current state drives everything: it decides whether the
 * default state is showing, refreshes prompts, then scans the active states for a location and a
 * building. That selection steers the camera, and a second scan chooses music and ambience.
 */
#include "Strategy/Tessaron_GameState.h"

#include "AudioStatics.h"
#include "DirectionalLight.h"
#include "Events/Tessaron_EventManager.h"
#include "Families/FamilyBase.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "GameInstance/Tessaron_SaveGame.h"
#include "GameplayStatics.h"
#include "Locations/BuildingBase.h"
#include "Locations/LocationBase.h"
#include "Locations/ProfessionData.h"
#include "Map/MapManager.h"
#include "PostProcessVolume.h"
#include "SaveUtils.h"
#include "Prompts/ActionPromptManager.h"
#include "Prompts/NotificationsSystem.h"
#include "SkyLight.h"
#include "Sound.h"
#include "Strategy/DayCycleInterface.h"
#include "StateData.h"
#include "Strategy/DaySettings.h"
#include "Strategy/MapModeBase.h"
#include "Strategy/StrategyPlayerController.h"
#include "Strategy/Tessaron_StateBase.h"
#include "Strategy/TutorialStepState.h"
#include "World.h"

namespace
{
// A raw pointer can still reach an object already marked for destruction, so null alone is not a
// sufficient test.
bool IsLive(const UObject* Object)
{
    return Object && !Object->IsPendingKill();
}

bool IsLiveActor(const AActor* Actor)
{
    return IsLive(Actor) && !Actor->IsActorBeingDestroyed();
}

ATessaron_StateBase* LiveTessaronState(const TWeakObjectPtr<AStateBase>& Entry)
{
    return Cast<ATessaron_StateBase>(AVerdanholmStates_GameState::LiveState(Entry));
}
} // namespace

// The base class result is returned unchanged, even when one of the casts below leaves a cached
// pointer null.
bool ATessaron_GameState::SetStatesController(AVerdanholmStates_PlayerController* Controller)
{
    const bool Result = Super::SetStatesController(Controller);
    const bool bUsable = IsLiveActor(Controller);
    // An unusable controller clears the cached instance, which also skips the calendar setup
    // below.
    CastrelGameInstance = bUsable ? Cast<UTessaron_GameInstance>(GameInstance.Get()) : nullptr;
    StrategyPlayerController = Cast<AStrategyPlayerController>(Controller);

    UTessaron_GameInstance* Instance = CastrelGameInstance.Get();
    // Only a new campaign gets its start date here. With LoadGame set, RestoreFromSave loads into
    // this object later, during InitializeStates.
    if (Instance && !Instance->LoadGame)
    {
        // The first day of the first year; the calendar was checked when the settings were made.
        const int64 DaysPerYear = UDaySettings::GetDaysInYear(this);
        Years = UDaySettings::GetFirstYear(this);
        const int64 FirstDay = DaysPerYear * Years;
        // The product is formed in 64 bits and then clamped, so a late first year cannot wrap the
        // day counter. With 360 days a year and first year 1000 the campaign starts at day 360000.
        TotalDays = FTessaronDate(FMath::Clamp<int64>(FirstDay, MIN_int32, MAX_int32));
        // GetStartTotalDays subtracts this baseline, so a fresh campaign reports zero elapsed
        // days.
        StartTotalDays = TotalDays.DateInDays;
    }
    return Result;
}

// The order matters: scene actors and the save come first, then the god family, then the base
// class, and last the day cycle actors. InitializationComplete is set only when the base class
// succeeds.
bool ATessaron_GameState::InitializeStates(AVerdanholmStates_PlayerController* Controller)
{
    AStrategyPlayerController* Strategy = StrategyPlayerController.Get();
    EventManager = Strategy ? Cast<ATessaron_EventManager>(Strategy->EventManager.Get()) : nullptr;

    PostProcessVolume = UGameplayStatics::GetActorOfClass(this, APostProcessVolume::StaticClass());
    DirectionalLight = UGameplayStatics::GetActorOfClass(this, ADirectionalLight::StaticClass());
    SkyLight = UGameplayStatics::GetActorOfClass(this, ASkyLight::StaticClass());

    if (NotificationsSystem)
    {
        NotificationsSystem->Tessaron_GameState = this;
    }
    UTessaron_GameInstance* Instance = CastrelGameInstance.Get();
    if (Instance && Instance->LoadGame)
    {
        // Runs ahead of the GodFamily check, so a family filled in by loading is kept and no
        // second one is created.
        RestoreFromSave(*Instance->LoadGame);
    }
    if (!GodFamily.IsValid() && Instance)
    {
        GodFamily = Instance->CreateFamily(Strategy, GodFamilyData);
    }

    // The base class runs once the save and the family are in place, so whatever it starts finds
    // both. Its result is held back because the day and night setting is read even after a
    // failure.
    const bool Result = Super::InitializeStates(Controller);
    SetupDayNightCycleSettings(Controller);
    if (!Result)
    {
        return false;
    }
    // Emptied first, so initializing again does not list an actor twice.
    DayNightCycleActors.Empty();
    if (const UWorld* World = GetWorld())
    {
        for (AActor* Actor : World->GetActors())
        {
            if (IsLiveActor(Actor) && Actor->Implements<UDayCycleInterface>())
            {
                DayNightCycleActors.Add(Actor);
            }
        }
    }
    // Gives the gathered actors a value at once. Tick returns before its own push while the clock
    // is held, so they might otherwise wait.
    PushDayCycle();
    InitializationComplete = true;
    return true;
}

void ATessaron_GameState::OnInitializeStates()
{
    UTessaron_GameInstance* Instance = CastrelGameInstance.Get();
    if (IsLive(Instance) && !Instance->LoadGame)
    {
        GenerateStartingCharacters();
    }
}

void ATessaron_GameState::GenerateStartingCharacters_Implementation() {}

bool ATessaron_GameState::CreateBanditsArmy_Implementation(ANodeBase* InNode, int32 InSize, int32 InType)
{
    return false;
}

// The default-state flag is settled before OnStateChanged goes out, so listeners and
// ShouldBePaused already see the new value. The selection comes last and also runs when NewCurrent
// is null.
void ATessaron_GameState::OnCurrentStateChanged(AStateBase* NewCurrent, AStateBase* OldCurrent)
{
    Super::OnCurrentStateChanged(NewCurrent, OldCurrent);
    AStrategyPlayerController* Strategy = StrategyPlayerController.Get();
    if (Strategy)
    {
        Strategy->DestroyAllTooltips();
    }
    // The constructor leaves ticking disabled, so the first state change is what lets the clock
    // run.
    SetActorTickEnabled(true);
    UpdateInDefaultState(NewCurrent);
    if (NewCurrent)
    {
        PlayStateSound(NewCurrent);
    }
    OnStateChanged.Broadcast();
    if (AMapManager* MapManager = Strategy ? Strategy->MapManager.Get() : nullptr)
    {
        MapManager->QueueVisibilityUpdate();
    }
    if (InDefaultState)
    {
        UpdateActionPrompts();
    }
    UpdateActiveSelection();
}

// Sets the flag that ShouldBePaused reads: outside the default state the clock is held. A null
// state counts as leaving the default one.
void ATessaron_GameState::UpdateInDefaultState(AStateBase* NewCurrent)
{
    // Only a class already in memory counts: the default state was made from it.
    UClass* DefaultClass = DefaultState.Get();
    if (DefaultClass && !DefaultClass->IsChildOf(AStateBase::StaticClass()))
    {
        DefaultClass = nullptr;
    }
    // The class must match exactly; a state of a derived class is not the default state.
    if (NewCurrent && DefaultClass && NewCurrent->GetClass() == DefaultClass)
    {
        InDefaultState = true;
    }
    else if (InDefaultState)
    {
        // Reached only on the way out of the default state, so moving between two other states
        // does not notify the locations again.
        InDefaultState = false;
        AStrategyPlayerController* Strategy = StrategyPlayerController.Get();
        AMapManager* MapManager = Strategy ? Strategy->MapManager.Get() : nullptr;
        // A tutorial step explains the open menu: it stays open.
        if (MapManager && !Cast<ATutorialStepState>(NewCurrent))
        {
            TArray<ALocationBase*> Locations;
            MapManager->GetLocationsCallable(Locations);
            for (ALocationBase* Each : Locations)
            {
                if (IsLiveActor(Each))
                {
                    Each->OnLocationMenuOpened(nullptr);
                }
            }
        }
    }
    UpdateActionPrompts();
}

void ATessaron_GameState::UpdateActionPrompts()
{
    AStrategyPlayerController* Strategy = StrategyPlayerController.Get();
    if (Strategy && Strategy->ActionPromptManager)
    {
        Strategy->ActionPromptManager->Update(false);
    }
}

void ATessaron_GameState::PlayStateSound(AStateBase* State)
{
    // Loading blocks until the sound is in memory. A state without a sound gives null here and
    // stays silent.
    if (USoundBase* Sound = State->GetSound().LoadSynchronous())
    {
        FAudioStatics::PlaySound2D(this, Sound, 1.f, 1.f, 0.f);
    }
}

// Scans the active states from bottom to top and lets later entries overwrite earlier ones, so the
// highest state with a location decides the location, and likewise for the building. The two can
// come from different states: if the lower one has a building and the upper one only a location,
// both are used.
void ATessaron_GameState::UpdateActiveSelection()
{
    ALocationBase* CandidateLocation = nullptr;
    ABuildingBase* CandidateBuilding = nullptr;
    for (const TWeakObjectPtr<AStateBase>& Entry : ActiveStates)
    {
        ATessaron_StateBase* State = LiveTessaronState(Entry);
        // Only states flagged active may select something, whereas OnStatesRefreshed below also
        // listens to inactive ones.
        if (!State || !State->IsActive)
        {
            continue;
        }
        if (ALocationBase* StateLocation = State->GetLocation(); IsLiveActor(StateLocation))
        {
            CandidateLocation = StateLocation;
        }
        if (UProfessionData* Profession = State->Building.Get(); IsLive(Profession) && Profession->BuildingBase.IsValid())
        {
            CandidateBuilding = Profession->BuildingBase.Get();
        }
    }

    const bool bLocationChanged = CandidateLocation != Location.Get();
    if (bLocationChanged)
    {
        if (ALocationBase* Old = Location.Get(); IsLiveActor(Old))
        {
            // The old location is switched off before the new one is switched on, and the field is
            // updated in between, so code run by SetActive(true) already reads the new selection.
            Old->SetActive(false);
        }
        Location = CandidateLocation;
        if (IsLiveActor(CandidateLocation))
        {
            CandidateLocation->SetActive(true);
        }
    }
    const bool bBuildingChanged = CandidateBuilding != Building.Get();
    if (bBuildingChanged)
    {
        if (ABuildingBase* Old = Building.Get(); IsLiveActor(Old))
        {
            Old->SetIsActive(false);
        }
        Building = CandidateBuilding;
        if (IsLiveActor(CandidateBuilding))
        {
            CandidateBuilding->SetIsActive(true);
        }
    }
    UpdateCamera(bLocationChanged || bBuildingChanged);
    // Called even when the selection stayed the same, because the screens themselves can bring
    // other music or ambience.
    OnStatesRefreshed();
}

// Blends to the selected location when the current screen allows zoom, otherwise back to the
// controller's pawn. Nothing happens when neither the selection nor that permission changed.
void ATessaron_GameState::UpdateCamera(bool bSelectionChanged)
{
    ATessaron_StateBase* Current = Cast<ATessaron_StateBase>(GetCurrentStateActuallyActive());
    const bool Allowed = Current && !Current->DisableCameraZoom;
    if (!bSelectionChanged && Allowed == StateAllowedCamera)
    {
        return;
    }
    // A tutorial step on top never keeps the camera where it is.
    ATessaron_StateBase* TopScreen = nullptr;
    // Walks down from the top and stops at the first state that is not a tutorial step; that one
    // decides whether the camera may move.
    for (int32 Index = ActiveStates.Num() - 1; Index >= 0 && !TopScreen; --Index)
    {
        ATessaron_StateBase* State = Cast<ATessaron_StateBase>(ActiveStates[Index].Get());
        if (State && !Cast<ATutorialStepState>(State))
        {
            TopScreen = State;
        }
    }
    // Leaving before StateAllowedCamera is stored keeps a changed permission pending, so a later
    // call still sees the difference and tries again.
    if (!Current || (TopScreen && TopScreen->DisableCameraChange))
    {
        return;
    }
    StateAllowedCamera = Allowed;
    AStrategyPlayerController* Strategy = StrategyPlayerController.Get();
    if (!Strategy)
    {
        return;
    }
    if (ALocationBase* Selected = Location.Get(); Allowed && Selected)
    {
        Strategy->StartBlending(Selected, CameraFadeInTime, true);
    }
    else if (AVerdanholmStates_PlayerController* Controller = StatesController.Get())
    {
        // The way back takes half the time of the way in: with CameraFadeInTime at 2 it gets 1.
        Strategy->StartBlending(Controller->GetPawn(), CameraFadeInTime * 0.5f, false);
    }
}

// Chooses one music track and one ambience for the whole stack of states. Music comes from the
// highest screen that has any. Ambience is tried in a fixed order: the building, the location,
// then the screens from the top down, and it stops when none of them offers one.
void ATessaron_GameState::OnStatesRefreshed()
{
    AVerdanholmStates_PlayerController* Controller = StatesController.Get();
    if (!IsLiveActor(Controller))
    {
        return;
    }
    ALocationBase* Place = nullptr;
    UProfessionData* Profession = nullptr;
    TArray<ATessaron_StateBase*> Screens;
    for (const TWeakObjectPtr<AStateBase>& Entry : ActiveStates)
    {
        ATessaron_StateBase* State = LiveTessaronState(Entry);
        if (!State)
        {
            continue;
        }
        Screens.Add(State);
        if (ALocationBase* StateLocation = State->GetLocation(); IsLiveActor(StateLocation))
        {
            Place = StateLocation;
        }
        if (UProfessionData* StateBuilding = State->Building.Get(); IsLive(StateBuilding))
        {
            Profession = StateBuilding;
        }
    }

    bool bMusic = false;
    // The search ends at the first hit from the top. With three screens where only the lower two
    // have music, the middle one plays.
    for (int32 Index = Screens.Num() - 1; Index >= 0 && !bMusic; --Index)
    {
        if (Screens[Index]->StateData)
        {
            const TSoftObjectPtr<USoundCue> Music = Screens[Index]->GetLoopingMusic();
            if (!Music.IsNull())
            {
                Controller->PlayMusic(Music, 1.f);
                bMusic = true;
            }
        }
    }
    if (!bMusic)
    {
        Controller->StopMusic(1.f);
    }

    // A single screen with StateData that disallows location sound is enough to silence building
    // and location ambience, wherever it sits in the stack.
    bool bPlaceAmbienceAllowed = true;
    for (ATessaron_StateBase* Screen : Screens)
    {
        if (Screen->StateData && !Screen->AllowLocationAmbientSound)
        {
            bPlaceAmbienceAllowed = false;
        }
    }
    if (bPlaceAmbienceAllowed)
    {
        // The building outranks the location around it. The return keeps the later choices from
        // replacing this one.
        if (Profession && !Profession->BuildingAmbient.IsNull())
        {
            Controller->PlayAmbience(Profession->BuildingAmbient, 1.f);
            return;
        }
        if (Place)
        {
            const TSoftObjectPtr<USoundCue> Ambience = Place->GetAmbience();
            if (!Ambience.IsNull())
            {
                Controller->PlayAmbience(Ambience, 1.f);
                return;
            }
        }
    }
    for (int32 Index = Screens.Num() - 1; Index >= 0; --Index)
    {
        if (Screens[Index]->StateData)
        {
            const TSoftObjectPtr<USoundCue> Ambience = Screens[Index]->GetLoopingAmbience();
            if (!Ambience.IsNull())
            {
                Controller->PlayAmbience(Ambience, 1.f);
                return;
            }
        }
    }
    Controller->StopAmbience(1.f);
}

void ATessaron_GameState::BroadcastMainMenu(bool InMainMenu)
{
    Super::BroadcastMainMenu(InMainMenu);
    OnMainMenuChanged.Broadcast(InMainMenu);
}

void ATessaron_GameState::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
    // A destroyed actor passes through both Destroyed and EndPlay, while a level change brings
    // only EndPlay. ReleaseMapMode is therefore called from both and has to cope with running
    // twice.
    ReleaseMapMode();
    Super::EndPlay(EndPlayReason);
}

void ATessaron_GameState::Destroyed()
{
    ReleaseMapMode();
    Super::Destroyed();
}

void ATessaron_GameState::RestoreFromSave(const UTessaron_SaveGame& Save)
{
    // Both loads are given the same RestoredObjects, so the game state and the notifications work
    // from one set of objects.
    USaveUtils::LoadData(this, Save.GameState, Save.RestoredObjects, false);
    if (NotificationsSystem)
    {
        USaveUtils::LoadData(NotificationsSystem, Save.Notifications, Save.RestoredObjects, false);
    }
}
