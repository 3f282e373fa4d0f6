#pragma once

#include "ActorComponent.h"
#include "CoreMinimal.h"
#include "GameInstance.h"
#include "GameModeBase.h"
#include "Pawn.h"
#include "PlayerController.h"
#include "SceneComponent.h"
#include "FrameworkTestTypes.generated.h"

// What the test types saw, in order: "<Name>:<Event>".
namespace FrameworkTestLog
{
TArray<FString>& Get();
void Add(const UObject* Object, const char* Event);
void Reset();
} // namespace FrameworkTestLog

UCLASS()
class UFrameworkTestComponent : public UActorComponent
{
    GENERATED_BODY()

public:
    UFrameworkTestComponent();

    UPROPERTY()
    int32 TickCount = 0;

    float LastDeltaTime = 0.f;

    void BeginPlay() override;
    void EndPlay(const EEndPlayReason::Type EndPlayReason) override;
    void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) override;
};

// An actor with a root, a child scene component and a ticking component, counting what happens
// to it; its timer function is called by name.
UCLASS()
class AFrameworkTestActor : public AActor
{
    GENERATED_BODY()

public:
    AFrameworkTestActor();

    UPROPERTY()
    USceneComponent* Root = nullptr;

    UPROPERTY()
    USceneComponent* Child = nullptr;

    UPROPERTY()
    UFrameworkTestComponent* Counter = nullptr;

    // A component the level adds, named by the actor's own properties.
    UPROPERTY()
    USceneComponent* Linked = nullptr;

    UPROPERTY()
    int32 Score = 0;

    // A timer on OnTimer starts at BeginPlay when set (seconds; looping).
    UPROPERTY()
    float TimerRate = 0.f;

    UPROPERTY()
    int32 TickCount = 0;

    UPROPERTY()
    int32 TimerCount = 0;

    float LastDeltaTime = 0.f;
    double LastTimerWorldTime = -1.0;
    int32 BeginPlayCount = 0;
    int32 EndPlayCount = 0;
    int32 DestroyedCount = 0;
    EEndPlayReason::Type LastEndPlayReason = EEndPlayReason::Quit;
    FTimerHandle TimerHandle;

    UFUNCTION()
    void OnTimer();

    UFUNCTION()
    void TakesAnInt(int32 Value) { Score = Value; }

    UFUNCTION()
    void OnLatentDone(int32 Linkage) { Score = Linkage; }

    void BeginPlay() override;
    void EndPlay(const EEndPlayReason::Type EndPlayReason) override;
    void Destroyed() override;
    void Tick(float DeltaSeconds) override;
};

UCLASS()
class AFrameworkTestPawn : public APawn
{
    GENERATED_BODY()

public:
    AFrameworkTestPawn();

    int32 PossessedCount = 0;
    int32 JumpCount = 0;
    float LastForward = 0.f;

    void PossessedBy(AController* NewController) override;
    void SetupPlayerInputComponent(UInputComponent* PlayerInputComponent) override;

    void OnJump() { ++JumpCount; }
    void MoveForward(float Value) { LastForward = Value; }
};

// Logs its camera updates.
UCLASS()
class AFrameworkTestPlayerController : public APlayerController
{
    GENERATED_BODY()

public:
    float LastCameraDeltaTime = -1.f;
    bool bCheatsAllowed = false;

    void UpdateCameraManager(float DeltaSeconds) override;
    bool AreCheatsAllowed() const override { return bCheatsAllowed; }
};

UCLASS()
class AFrameworkTestGameMode : public AGameModeBase
{
    GENERATED_BODY()

public:
    AFrameworkTestGameMode();
};

// Counts how many of its kind the collector has begun to destroy.
UCLASS()
class AFrameworkTestVictim : public AActor
{
    GENERATED_BODY()

public:
    static int32 BeginDestroyCount;
    void BeginDestroy() override;
};

// Destroys its victim and collects garbage from its own tick, as gameplay code may.
UCLASS()
class AFrameworkTestReaper : public AActor
{
    GENERATED_BODY()

public:
    AFrameworkTestReaper();

    UPROPERTY()
    AActor* Victim = nullptr;

    // What AFrameworkTestVictim::BeginDestroyCount read right after the collection was asked for.
    int32 DestroyedBeforeTheFrameEnded = -1;

    void Tick(float DeltaSeconds) override;
};

UCLASS()
class UFrameworkTestGameInstance : public UGameInstance
{
    GENERATED_BODY()

public:
    UPROPERTY()
    int32 KeptAcrossLevels = 0;

    int32 InitCount = 0;
    int32 ShutdownCount = 0;
    int32 StartCount = 0;

    void Init() override;
    void Shutdown() override;
    void OnStart() override;
};
