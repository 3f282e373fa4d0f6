#pragma once

#include "CoreMinimal.h"
#include "LaunchOptions.h"
#include "LocalPlayer.h"
#include "UObject/Object.h"
#include "GameInstance.generated.h"

class UEngine;
class UWorld;

// Where a run of in-game days stands after a frame (see UGameInstance::TickDaysRun).
enum class EDaysRunState : uint8
{
    // The campaign is still starting or loading.
    Starting,
    Running,
    Done,
    // The campaign cannot be played (content or start-up refused): exit code 1.
    Refused,
    // Something waits for a player and nothing answers it: exit code 3.
    Stalled
};

// The game's own state for the whole run: created once at start-up (class named by
// GameInstanceClass in the Engine ini), kept across level changes, shut down at exit.
UCLASS()
class UGameInstance : public UObject
{
    GENERATED_BODY()

public:
    UPROPERTY()
    TArray<ULocalPlayer*> LocalPlayers;

    // Once, after the engine is up and before the first level opens.
    virtual void Init();
    // Once, at exit, after the last level has been torn down.
    virtual void Shutdown();
    // After the first level has begun play.
    virtual void OnStart();

    UWorld* GetWorld() const override;
    UEngine* GetEngine() const;
    ULocalPlayer* GetFirstGamePlayer() const;
    APlayerController* GetFirstLocalPlayerController(const UWorld* World = nullptr) const;
    const TArray<ULocalPlayer*>& GetLocalPlayers() const { return LocalPlayers; }
    int32 GetNumLocalPlayers() const { return LocalPlayers.Num(); }
    // Player 0, created by the engine before the first level.
    ULocalPlayer* CreateInitialPlayer(FString& OutError);

    // ---- Run of in-game days (tessaron --days) ----
    // The engine drives the frames; only the game knows its clock, so it answers here. The
    // engine's own instance plays no days: BeginDaysRun refuses.

    // After the first level has started: continue Options.LoadSlot if given, and get ready to
    // play Options.Days days. False with the message when the run cannot begin.
    virtual bool BeginDaysRun(const FLaunchOptions& Options, FString& OutError);
    // After every frame of the run; OutMessage says why for Refused and Stalled.
    virtual EDaysRunState TickDaysRun(FString& OutMessage);
    // The fixed frame time of the run: at most one in-game hour at the fastest time mode.
    virtual float GetDaysRunFrameSeconds() const;
    // In-game days played so far in this run.
    virtual int32 GetDaysRunDaysPlayed() const { return 0; }
    // True once per new in-game year of the run, with the date it reached.
    virtual bool TakeDaysRunYear(FString& OutDate) { return false; }
    // "key: value" lines read from the live game.
    virtual void GetDaysRunSummary(TArray<FString>& OutLines) const {}
    // Writes the campaign to the slot; false with the message.
    virtual bool SaveDaysRun(const FString& Slot, FString& OutError);
    // Starts continuing the slot's campaign; TickDaysRun says Starting until it runs again.
    virtual bool LoadDaysRun(const FString& Slot, FString& OutError);
};
