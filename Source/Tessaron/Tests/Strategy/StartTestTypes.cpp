/*
 * Implements the classes that record a campaign start, and the settings they are built from. The
 * constructors read StartTestSettings, so a test has to change it before the map is opened. The
 * controller's overrides write each step with its flags to StartTestLog, and the two session steps
 * then run the real code.
 */
#include "StartTestTypes.h"

#include "StateBase.h"
#include "World.h"

FStartTestSettings& StartTestSettings()
{
    static FStartTestSettings Settings;
    return Settings;
}

std::vector<std::string>& StartTestLog()
{
    static std::vector<std::string> Log;
    return Log;
}

AStartTestController::AStartTestController()
{
    MapHostWidgetClass = TSoftClassPtr<UHostWidget>(FSoftObjectPath("/Game/UI/WBP_Host.WBP_Host_C"));
    // When switched off, HostWidgetClass stays unset while the map's widget class remains, giving
    // a start without a screen to wait for.
    if (StartTestSettings().HostWidget)
    {
        HostWidgetClass = MapHostWidgetClass;
    }
    EventManagerClass = TSoftClassPtr<AEENM_EventManager>(FSoftObjectPath("/Script/EENM.EENM_EventManager"));
}

// Gives text such as " loading states=0"; the leading space separates it from the step's name, and
// -1 means no game state.
std::string AStartTestController::Flags() const
{
    const AVerdanholmStates_GameState* States = GameState.Get();
    return std::string(WasInitialized ? " initialized" : "") + (IsLoading ? " loading" : "") + (StartedWaiting ? " waiting" : "") +
           " states=" + std::to_string(States ? States->GetActiveStatesCount() : -1);
}

void AStartTestController::StartGameSession()
{
    StartTestLog().push_back("StartGameSession" + Flags());
    AStrategyPlayerController::StartGameSession();
}

void AStartTestController::FinishGameLoad()
{
    // Logged on both sides of the base call, so steps that run inside it appear between the two
    // entries.
    StartTestLog().push_back("FinishGameLoad" + Flags());
    AStrategyPlayerController::FinishGameLoad();
    StartTestLog().push_back("FinishGameLoad done" + Flags());
}

void AStartTestController::OnInitialize_Implementation()
{
    StartTestLog().push_back("OnInitialize" + Flags());
}

void AStartTestController::OnFullyInitialized_Implementation()
{
    StartTestLog().push_back("OnFullyInitialized" + Flags());
}

AStartTestGameState::AStartTestGameState()
{
    // Only names the class without loading it, so a wrong path shows up later in the start.
    DefaultState = TSoftClassPtr<AStateBase>(FSoftObjectPath(StartTestSettings().DefaultState));
}

AStartTestPlainGameState::AStartTestPlainGameState()
{
    DefaultState = TSoftClassPtr<AStateBase>(FSoftObjectPath(StartTestSettings().DefaultState));
}

AStartTestGameMode::AStartTestGameMode()
{
    GameStateClass = StartTestSettings().CampaignGameState ? AStartTestGameState::StaticClass() : AStartTestPlainGameState::StaticClass();
    PlayerControllerClass = AStartTestController::StaticClass();
    // A null class keeps the pawn chosen by the parent game mode.
    if (StartTestSettings().PawnClass)
    {
        DefaultPawnClass = StartTestSettings().PawnClass;
    }
}
