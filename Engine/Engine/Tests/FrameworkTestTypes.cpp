/*
 * Test actors, components and framework classes that record what the engine does to them, in
 * counters and in one shared text log. The log keeps the order of events across objects, while the
 * counters give totals. Lifecycle overrides pass the call on to Super; the tick overrides do not.
 */
#include "FrameworkTestTypes.h"

#include "InputComponent.h"
#include "UObject/GarbageCollection.h"
#include "World.h"

// One log for the whole process, built on first use and returned by reference, so entries last
// until Reset.
TArray<FString>& FrameworkTestLog::Get()
{
    static TArray<FString> Log;
    return Log;
}

void FrameworkTestLog::Add(const UObject* Object, const char* Event)
{
    Get().Add(Object->GetName() + ":" + Event);
}

void FrameworkTestLog::Reset()
{
    Get().Reset();
}

UFrameworkTestComponent::UFrameworkTestComponent()
{
    PrimaryComponentTick.bCanEverTick = true;
}

void UFrameworkTestComponent::BeginPlay()
{
    Super::BeginPlay();
    FrameworkTestLog::Add(this, "BeginPlay");
}

void UFrameworkTestComponent::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
    FrameworkTestLog::Add(this, "EndPlay");
    Super::EndPlay(EndPlayReason);
}

void UFrameworkTestComponent::TickComponent(float DeltaTime, ELevelTick TickType,
                                            FActorComponentTickFunction* ThisTickFunction)
{
    ++TickCount;
    LastDeltaTime = DeltaTime;
    FrameworkTestLog::Add(this, "Tick");
}

AFrameworkTestActor::AFrameworkTestActor()
{
    PrimaryActorTick.bCanEverTick = true;
    Root = CreateDefaultSubobject<USceneComponent>(TEXT("Root"));
    RootComponent = Root;
    Child = CreateDefaultSubobject<USceneComponent>(TEXT("Child"));
    // Child moves with Root, and a level file can attach components to it by its subobject name.
    Child->SetupAttachment(Root);
    Counter = CreateDefaultSubobject<UFrameworkTestComponent>(TEXT("Counter"));
}

void AFrameworkTestActor::OnTimer()
{
    ++TimerCount;
    // -1.0 marks a call on an actor without a world, such as one made in the transient package.
    LastTimerWorldTime = GetWorld() ? GetWorld()->GetTimeSeconds() : -1.0;
    FrameworkTestLog::Add(this, "Timer");
}

void AFrameworkTestActor::BeginPlay()
{
    Super::BeginPlay();
    ++BeginPlayCount;
    FrameworkTestLog::Add(this, "BeginPlay");
    // A rate of zero or less starts no timer. The level's properties must be in place by now, or a
    // TimerRate from the file would be missed. OnTimer is looked up by name, so it has to stay a
    // UFUNCTION.
    if (TimerRate > 0.f)
    {
        GetWorldTimerManager().SetTimer(TimerHandle, this, FName("OnTimer"), TimerRate, true);
    }
}

void AFrameworkTestActor::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
    ++EndPlayCount;
    LastEndPlayReason = EndPlayReason;
    FrameworkTestLog::Add(this, "EndPlay");
    Super::EndPlay(EndPlayReason);
}

void AFrameworkTestActor::Destroyed()
{
    ++DestroyedCount;
    FrameworkTestLog::Add(this, "Destroyed");
    Super::Destroyed();
}

void AFrameworkTestActor::Tick(float DeltaSeconds)
{
    ++TickCount;
    LastDeltaTime = DeltaSeconds;
    FrameworkTestLog::Add(this, "Tick");
}

// Counts across all victims, and nothing in these types sets it back, so a test must zero it or
// note its value first.
int32 AFrameworkTestVictim::BeginDestroyCount = 0;

void AFrameworkTestVictim::BeginDestroy()
{
    ++BeginDestroyCount;
    Super::BeginDestroy();
}

AFrameworkTestReaper::AFrameworkTestReaper()
{
    PrimaryActorTick.bCanEverTick = true;
}

void AFrameworkTestReaper::Tick(float DeltaSeconds)
{
    // Acts once, as Victim is null afterwards. The reference is cleared before the collection so
    // that the reaper itself does not hold the victim. Reading the count straight after
    // CollectGarbage shows whether the collection ran inside this tick or was put off.
    if (Victim)
    {
        Victim->Destroy();
        Victim = nullptr;
        CollectGarbage();
        DestroyedBeforeTheFrameEnded = AFrameworkTestVictim::BeginDestroyCount;
    }
}

AFrameworkTestPawn::AFrameworkTestPawn()
{
    RootComponent = CreateDefaultSubobject<USceneComponent>(TEXT("PawnRoot"));
}

void AFrameworkTestPawn::PossessedBy(AController* NewController)
{
    Super::PossessedBy(NewController);
    ++PossessedCount;
}

void AFrameworkTestPawn::SetupPlayerInputComponent(UInputComponent* PlayerInputComponent)
{
    Super::SetupPlayerInputComponent(PlayerInputComponent);
    PlayerInputComponent->BindAction("Jump", IE_Pressed, this, &AFrameworkTestPawn::OnJump);
    PlayerInputComponent->BindAxis("MoveForward", this, &AFrameworkTestPawn::MoveForward);
}

void AFrameworkTestPlayerController::UpdateCameraManager(float DeltaSeconds)
{
    LastCameraDeltaTime = DeltaSeconds;
    FrameworkTestLog::Add(this, "UpdateCameraManager");
    Super::UpdateCameraManager(DeltaSeconds);
}

AFrameworkTestGameMode::AFrameworkTestGameMode()
{
    DefaultPawnClass = AFrameworkTestPawn::StaticClass();
}

void UFrameworkTestGameInstance::Init()
{
    Super::Init();
    ++InitCount;
}

void UFrameworkTestGameInstance::Shutdown()
{
    ++ShutdownCount;
    Super::Shutdown();
}

void UFrameworkTestGameInstance::OnStart()
{
    Super::OnStart();
    ++StartCount;
}
