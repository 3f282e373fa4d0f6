/*
 * Runs a small test level one frame at a time and checks what the world does to the actors in it,
 * from ticking, clocks and spawning to attachment, possession, input and garbage collection. Each
 * test starts on the level Other, which already holds one test actor, Lonely, and a game mode,
 * player controller and pawn. A test spawns what it needs, calls Frame with a delta time in
 * seconds and reads counters on the actors or the shared FrameworkTestLog. Every actor writes to
 * that one log, so tests that compare it reset it just before the step they measure.
 */
#include "FrameworkTestEngine.h"
#include "GameplayStatics.h"
#include "InputComponent.h"
#include "LatentActionInfo.h"
#include "PlayerCameraManager.h"
#include "PlayerStart.h"
#include "UObject/GarbageCollection.h"

namespace
{
class FrameworkWorldTest : public FrameworkEngineTest
{
protected:
    // Runs before each test body, so World(), the first player and the level's own actors can be
    // used from its first line.
    void SetUp() override { StartEngine("Other"); }
};

// Compares axis by axis, so a failure shows which one is off; the tolerance absorbs float rounding
// from rotations and scales.
void ExpectNear(const FVector& Actual, const FVector& Expected, const char* What)
{
    EXPECT_NEAR(Actual.X, Expected.X, 1e-3f) << What;
    EXPECT_NEAR(Actual.Y, Expected.Y, 1e-3f) << What;
    EXPECT_NEAR(Actual.Z, Expected.Z, 1e-3f) << What;
}
} // namespace

TEST_F(FrameworkWorldTest, TicksGetTheDilatedFrameTimeAndTheClocksFollow)
{
    AFrameworkTestActor* Actor = Spawn<AFrameworkTestActor>();
    ASSERT_NE(Actor, nullptr);
    ASSERT_TRUE(Frame(0.1f));
    EXPECT_FLOAT_EQ(Actor->LastDeltaTime, 0.1f);
    EXPECT_FLOAT_EQ(Actor->Counter->LastDeltaTime, 0.1f);

    // Dilation scales game time only: a 0.1 s frame reaches ticks and the game clock as 0.1 * 0.5
    // = 0.05 s, while the undilated delta and the real clock still move by 0.1 s.
    UGameplayStatics::SetGlobalTimeDilation(Actor, 0.5f);
    EXPECT_FLOAT_EQ(UGameplayStatics::GetGlobalTimeDilation(Actor), 0.5f);
    // The first frame has already moved both clocks, so the checks below use differences.
    const double TimeBefore = World()->GetTimeSeconds();
    const double RealBefore = World()->GetRealTimeSeconds();
    ASSERT_TRUE(Frame(0.1f));
    EXPECT_FLOAT_EQ(Actor->LastDeltaTime, 0.05f);
    EXPECT_FLOAT_EQ(Actor->Counter->LastDeltaTime, 0.05f);
    EXPECT_FLOAT_EQ(World()->GetDeltaSeconds(), 0.05f);
    EXPECT_FLOAT_EQ(World()->GetUndilatedDeltaSeconds(), 0.1f);
    EXPECT_NEAR(World()->GetTimeSeconds() - TimeBefore, 0.05, 1e-6);
    EXPECT_NEAR(World()->GetRealTimeSeconds() - RealBefore, 0.1, 1e-6);
}

TEST_F(FrameworkWorldTest, TimeDilationIsClampedAndIgnoresNotANumber)
{
    // The accepted range is 0.0001 to 20: zero and -3 rise to the floor, 100 drops to the ceiling.
    // Row order matters: the 20 expected for NaN is what the row before left behind, so moving
    // that row changes its expected value.
    const struct
    {
        float Set;
        float Expected;
    } Cases[] = {{2.f, 2.f}, {0.f, 0.0001f}, {-3.f, 0.0001f}, {100.f, 20.f}, {std::nanf(""), 20.f}, {1.f, 1.f}};
    for (const auto& Case : Cases)
    {
        UGameplayStatics::SetGlobalTimeDilation(World(), Case.Set);
        EXPECT_FLOAT_EQ(World()->GetTimeDilation(), Case.Expected) << Case.Set;
    }
}

TEST_F(FrameworkWorldTest, ActorsTickInLevelOrderThenComponents)
{
    AFrameworkTestActor* First = Spawn<AFrameworkTestActor>();
    AFrameworkTestActor* Second = Spawn<AFrameworkTestActor>();
    // Lonely would add its own lines to the log. Its actor tick and its component's tick are
    // separate switches, so both have to go off.
    FindActor<AFrameworkTestActor>("Lonely")->SetActorTickEnabled(false);
    FindActor<AFrameworkTestActor>("Lonely")->Counter->SetComponentTickEnabled(false);
    FrameworkTestLog::Reset();
    ASSERT_TRUE(Frame());
    // Both actors tick before either component does. The two components share the name Counter, so
    // the log cannot tell which of them ran first.
    const TArray<FString> Expected = {First->GetName() + ":Tick", Second->GetName() + ":Tick", "Counter:Tick",
                                      "Counter:Tick"};
    EXPECT_EQ(FrameworkTestLog::Get(), Expected);
}

TEST_F(FrameworkWorldTest, DisabledTicksAndTickIntervals)
{
    AFrameworkTestActor* Actor = Spawn<AFrameworkTestActor>();
    // Switching off the actor's tick leaves its component ticking, hence 0 against 1 below.
    Actor->SetActorTickEnabled(false);
    EXPECT_FALSE(Actor->IsActorTickEnabled());
    ASSERT_TRUE(Frame());
    EXPECT_EQ(Actor->TickCount, 0);
    EXPECT_EQ(Actor->Counter->TickCount, 1);

    Actor->SetActorTickEnabled(true);
    // An interval does not split or add frames. Steps one and two gather 0.1 and 0.2 s, below
    // 0.25; the third reaches 0.3 and ticks once with all of it, and the fourth starts gathering
    // again.
    Actor->SetActorTickInterval(0.25f);
    for (int32 Step = 0; Step < 4; ++Step)
    {
        ASSERT_TRUE(Frame(0.1f));
    }
    // Ticks at 0.3 (with the time gathered since the last tick); the next would be at 0.6.
    EXPECT_EQ(Actor->TickCount, 1);
    EXPECT_NEAR(Actor->LastDeltaTime, 0.3f, 1e-5f);
}

TEST_F(FrameworkWorldTest, PausedWorldTicksOnlyWhatTicksWhilePaused)
{
    AFrameworkTestActor* Normal = Spawn<AFrameworkTestActor>();
    AFrameworkTestActor* Always = Spawn<AFrameworkTestActor>();
    // Set on the actor before the pause; Normal is the control that keeps the default.
    Always->SetTickableWhenPaused(true);
    ASSERT_TRUE(UGameplayStatics::SetGamePaused(Normal, true));
    EXPECT_TRUE(UGameplayStatics::IsGamePaused(Normal));
    const double Time = World()->GetTimeSeconds();
    ASSERT_TRUE(Frame(0.5f));
    EXPECT_EQ(Normal->TickCount, 0);
    EXPECT_EQ(Normal->Counter->TickCount, 0);
    EXPECT_EQ(Always->TickCount, 1);
    // Exact equality is meant here: game time must not move at all while paused, although the
    // frame was 0.5 s long.
    EXPECT_EQ(World()->GetTimeSeconds(), Time);
    EXPECT_GT(World()->GetRealTimeSeconds(), 0.0);

    UGameplayStatics::SetGamePaused(Normal, false);
    ASSERT_TRUE(Frame(0.5f));
    EXPECT_EQ(Normal->TickCount, 1);
    // The paused half second is not made up afterwards; only the new frame's 0.5 s is added.
    EXPECT_NEAR(World()->GetTimeSeconds(), Time + 0.5, 1e-6);
}

TEST_F(FrameworkWorldTest, LocalControllersUpdateTheirCameraLastInTheWorldTickAlsoWhilePaused)
{
    AFrameworkTestActor* Actor = Spawn<AFrameworkTestActor>();
    // Silences every test actor and component tick except Actor's own, so that the expected log
    // stays short and exact.
    Actor->Counter->SetComponentTickEnabled(false);
    FindActor<AFrameworkTestActor>("Lonely")->SetActorTickEnabled(false);
    FindActor<AFrameworkTestActor>("Lonely")->Counter->SetComponentTickEnabled(false);
    AFrameworkTestPlayerController* Local = Spawn<AFrameworkTestPlayerController>();
    AFrameworkTestPlayerController* Remote = Spawn<AFrameworkTestPlayerController>();
    // This is the only difference between the two controllers: Local has a player attached and
    // Remote has none, so only Local should update a camera.
    Local->SetPlayer(World()->GetGameInstance()->LocalPlayers[0]);
    FTimerHandle Handle;
    // A one-shot timer far shorter than a frame, so it fires in the first frame that counts it,
    // which is the measured one.
    World()->GetTimerManager().SetTimer(Handle, Actor, FName("OnTimer"), 0.01f, false);
    // With dilation at 0.5 a camera fed game time would get 0.05 s, which makes the undilated 0.1
    // s expected below easy to tell apart.
    UGameplayStatics::SetGlobalTimeDilation(Actor, 0.5f);
    ASSERT_TRUE(Frame(0.1f)); // the timer starts counting after this step
    FrameworkTestLog::Reset();
    ASSERT_TRUE(Frame(0.1f));
    // The order is the point: actor ticks, then timers, then the camera, so the camera sees
    // everything the frame has moved.
    const TArray<FString> Expected = {Actor->GetName() + ":Tick", Actor->GetName() + ":Timer",
                                      Local->GetName() + ":UpdateCameraManager"};
    EXPECT_EQ(FrameworkTestLog::Get(), Expected);
    EXPECT_FLOAT_EQ(Local->LastCameraDeltaTime, 0.1f); // undilated
    // Still -1, so the camera update did not reach the controller without a player.
    EXPECT_EQ(Remote->LastCameraDeltaTime, -1.f);

    // While paused the actor's tick drops out of the log, but the camera update has to stay.
    UGameplayStatics::SetGamePaused(Actor, true);
    FrameworkTestLog::Reset();
    ASSERT_TRUE(Frame(0.1f));
    EXPECT_EQ(FrameworkTestLog::Get(), TArray<FString>{Local->GetName() + ":UpdateCameraManager"});
    UGameplayStatics::SetGamePaused(Actor, false);
}

TEST_F(FrameworkWorldTest, TheBaseCameraUpdateCachesTheViewOfTheMovedTarget)
{
    APlayerController* Controller = World()->GetFirstPlayerController();
    ASSERT_NE(Controller, nullptr);
    APlayerCameraManager* Manager = APlayerCameraManager::FindOrSpawn(Controller);
    ASSERT_NE(Manager, nullptr);
    AFrameworkTestActor* Target = Spawn<AFrameworkTestActor>(FVector(100, 0, 0));
    Controller->SetViewTarget(Target);
    ASSERT_TRUE(Frame());
    EXPECT_NEAR(Manager->GetCameraLocation().X, 100.f, 1e-3f);
    // Moves the target after a view has been cached. The next frame must replace the old 100 with
    // 700, which a view computed just once would not do.
    Target->SetActorLocation(FVector(700, 0, 0));
    ASSERT_TRUE(Frame());
    EXPECT_NEAR(Manager->GetCameraLocation().X, 700.f, 1e-3f);
}

TEST_F(FrameworkWorldTest, SpawnedActorBeginsPlayAndDestroyRunsEndPlayThenDestroyed)
{
    AFrameworkTestActor* Actor = Spawn<AFrameworkTestActor>(FVector(1.f, 2.f, 3.f));
    ASSERT_NE(Actor, nullptr);
    // Begin play has already run when Spawn returns; no frame is needed first.
    EXPECT_TRUE(Actor->HasActorBegunPlay());
    EXPECT_EQ(Actor->BeginPlayCount, 1);
    ExpectNear(Actor->GetActorLocation(), FVector(1.f, 2.f, 3.f), "spawn location");
    TArray<AActor*> Found;
    UGameplayStatics::GetAllActorsOfClass(Actor, AFrameworkTestActor::StaticClass(), Found);
    // Lonely and the actor spawned above.
    EXPECT_EQ(Found.Num(), 2);

    // Taken while the objects are alive, to watch them first become invalid and later be freed.
    const TWeakObjectPtr<AFrameworkTestActor> Weak(Actor);
    const TWeakObjectPtr<UFrameworkTestComponent> WeakComponent(Actor->Counter);
    FrameworkTestLog::Reset();
    EXPECT_TRUE(Actor->Destroy());
    // The actor ends play before its component does, and Destroyed comes last, once both have
    // ended play.
    EXPECT_EQ(FrameworkTestLog::Get(),
              (TArray<FString>{Actor->GetName() + ":EndPlay", "Counter:EndPlay", Actor->GetName() + ":Destroyed"}));
    EXPECT_EQ(Actor->LastEndPlayReason, EEndPlayReason::Destroyed);
    // Weak pointers stop being valid as soon as Destroy returns, but the memory stays until a
    // collection. That is why Actor can still be read below, up to CollectGarbage and no further.
    EXPECT_FALSE(Weak.IsValid());
    EXPECT_FALSE(WeakComponent.IsValid());
    // Found still holds two entries from the first call; the count of 1 shows that the call
    // replaces the contents and does not append.
    UGameplayStatics::GetAllActorsOfClass(World(), AFrameworkTestActor::StaticClass(), Found);
    EXPECT_EQ(Found.Num(), 1);
    // The second call reports success again but must not run the callbacks again, so
    // DestroyedCount stays at 1.
    EXPECT_TRUE(Actor->Destroy()) << "destroying twice is harmless";
    EXPECT_EQ(Actor->DestroyedCount, 1);
    ASSERT_TRUE(Frame());
    CollectGarbage();
    // Passing true also returns objects that are only marked for destruction, so null here means
    // the actor is really gone.
    EXPECT_EQ(Weak.Get(true), nullptr);
}

TEST_F(FrameworkWorldTest, DeferredSpawnWaitsForFinishSpawning)
{
    const FTransform Transform(FRotator::ZeroRotator, FVector(5.f, 0.f, 0.f));
    // Between this call and FinishSpawningActor the actor exists but has not begun play, which is
    // the time to set the properties that begin play depends on.
    AFrameworkTestActor* Actor = Cast<AFrameworkTestActor>(
        UGameplayStatics::BeginDeferredActorSpawnFromClass(World(), AFrameworkTestActor::StaticClass(), Transform));
    ASSERT_NE(Actor, nullptr);
    EXPECT_FALSE(Actor->HasActorBegunPlay());
    // Set before the spawn is finished; the timer expected to be active afterwards shows that the
    // value was picked up then.
    Actor->TimerRate = 0.25f;
    // Even a whole frame passing in between must not tick an actor that has not begun play.
    ASSERT_TRUE(Frame());
    EXPECT_EQ(Actor->TickCount, 0);
    UGameplayStatics::FinishSpawningActor(Actor, Transform);
    EXPECT_TRUE(Actor->HasActorBegunPlay());
    EXPECT_TRUE(World()->GetTimerManager().IsTimerActive(Actor->TimerHandle));
    ExpectNear(Actor->GetActorLocation(), FVector(5.f, 0.f, 0.f), "deferred spawn location");
}

TEST_F(FrameworkWorldTest, LifeSpanDestroysTheActorInGameTime)
{
    ASSERT_TRUE(Frame());
    AFrameworkTestActor* Actor = Spawn<AFrameworkTestActor>();
    Actor->SetLifeSpan(0.5f);
    UGameplayStatics::SetGlobalTimeDilation(World(), 0.5f);
    // At half speed nine steps of 0.1 s make 0.45 s of game time, which leaves 0.05 of the 0.5 s
    // span. The 0.2 s step after the loop adds 0.1 and runs past the end.
    for (int32 Step = 0; Step < 9; ++Step)
    {
        ASSERT_TRUE(Frame(0.1f));
    }
    EXPECT_FALSE(Actor->IsActorBeingDestroyed()) << "0.45 s of game time";
    EXPECT_NEAR(Actor->GetLifeSpan(), 0.05f, 1e-4f);
    ASSERT_TRUE(Frame(0.2f));
    EXPECT_TRUE(Actor->IsActorBeingDestroyed());
    EXPECT_EQ(Actor->DestroyedCount, 1);
}

TEST_F(FrameworkWorldTest, ComponentsAreFoundByClassInCreationOrder)
{
    AFrameworkTestActor* Actor = Spawn<AFrameworkTestActor>();
    // Root and Child are both scene components; the one created first is returned.
    EXPECT_EQ(Actor->FindComponentByClass<USceneComponent>(), Actor->Root);
    EXPECT_EQ(Actor->FindComponentByClass<UFrameworkTestComponent>(), Actor->Counter);
    TArray<USceneComponent*> Scenes;
    Actor->GetComponents(Scenes);
    // Counter is missing from the list because the array's element type selects the class, and it
    // is not a scene component.
    EXPECT_EQ(Scenes, (TArray<USceneComponent*>{Actor->Root, Actor->Child}));
    EXPECT_EQ(Actor->GetRootComponent(), Actor->Root);
    EXPECT_EQ(Actor->Child->GetAttachParent(), Actor->Root);
    EXPECT_EQ(Actor->Root->GetPathName(), Actor->GetPathName() + ".Root");
}

TEST_F(FrameworkWorldTest, SceneComponentsCarryTheirParentsTransform)
{
    AFrameworkTestActor* Actor = Spawn<AFrameworkTestActor>(FVector(100.f, 0.f, 0.f));
    Actor->Child->SetRelativeLocation(FVector(10.f, 0.f, 0.f));
    ExpectNear(Actor->Child->GetComponentLocation(), FVector(110.f, 0.f, 0.f), "child follows root");
    // The arguments are pitch, yaw, roll. A yaw of 90 degrees turns the child's offset (10, 0, 0)
    // into (0, 10, 0), so it lands at (100, 10, 0).
    Actor->SetActorRotation(FRotator(0.f, 90.f, 0.f));
    ExpectNear(Actor->Child->GetComponentLocation(), FVector(100.f, 10.f, 0.f), "child turns with root");
    // The scale stretches the offset as well: 10 * 2 = 20 along the turned axis. The stored
    // relative location is not rewritten.
    Actor->SetActorScale3D(FVector(2.f, 2.f, 2.f));
    ExpectNear(Actor->Child->GetComponentLocation(), FVector(100.f, 20.f, 0.f), "child scales with root");
    ExpectNear(Actor->Child->GetRelativeLocation(), FVector(10.f, 0.f, 0.f), "relative stays");

    // The way back undoes each step: the world offset (0, 40, 0) turned back by 90 degrees is (40,
    // 0, 0), and divided by the scale of 2 it is (20, 0, 0).
    Actor->Child->SetWorldLocation(FVector(100.f, 40.f, 0.f));
    ExpectNear(Actor->Child->GetRelativeLocation(), FVector(20.f, 0.f, 0.f), "world location back to relative");
    // From here on the relative location is read as a world location, and the parent's place,
    // rotation and scale no longer count for it.
    Actor->Child->SetUsingAbsoluteLocation(true);
    Actor->Child->SetRelativeLocation(FVector(1.f, 2.f, 3.f));
    ExpectNear(Actor->Child->GetComponentLocation(), FVector(1.f, 2.f, 3.f), "absolute location");
}

TEST_F(FrameworkWorldTest, AttachmentRulesKeepOrSnapTheTransform)
{
    AFrameworkTestActor* Parent = Spawn<AFrameworkTestActor>(FVector(0.f, 100.f, 0.f));
    // The child starts at (50, 0, 0) and the parent stands at (0, 100, 0). Keeping world leaves
    // the child where it is, keeping relative reuses (50, 0, 0) as an offset from the parent, and
    // snapping drops the offset.
    const struct
    {
        const char* Name;
        FAttachmentTransformRules Rules;
        FVector ExpectedWorld;
    } Cases[] = {
        {"keep world", FAttachmentTransformRules::KeepWorldTransform, FVector(50.f, 0.f, 0.f)},
        {"keep relative", FAttachmentTransformRules::KeepRelativeTransform, FVector(50.f, 100.f, 0.f)},
        {"snap", FAttachmentTransformRules::SnapToTargetIncludingScale, FVector(0.f, 100.f, 0.f)},
    };
    for (const auto& Case : Cases)
    {
        AFrameworkTestActor* Child = Spawn<AFrameworkTestActor>(FVector(50.f, 0.f, 0.f));
        ASSERT_TRUE(Child->AttachToActor(Parent, Case.Rules)) << Case.Name;
        ExpectNear(Child->GetActorLocation(), Case.ExpectedWorld, Case.Name);
        EXPECT_EQ(Child->GetAttachParentActor(), Parent) << Case.Name;
        // Whichever rule placed the child, it must follow the parent afterwards. The move is
        // undone below so that the next case finds the parent in the same place.
        Parent->AddActorWorldOffset(FVector(0.f, 0.f, 10.f));
        ExpectNear(Child->GetActorLocation(), Case.ExpectedWorld + FVector(0.f, 0.f, 10.f), Case.Name);
        Parent->AddActorWorldOffset(FVector(0.f, 0.f, -10.f));
        // Detaching must not move the child, and it leaves the parent without attachments for the
        // check after the loop.
        Child->DetachFromActor(FDetachmentTransformRules::KeepWorldTransform);
        ExpectNear(Child->GetActorLocation(), Case.ExpectedWorld, Case.Name);
    }
    // An actor cannot be its own parent; the call is refused and adds nothing to the attached
    // list.
    EXPECT_FALSE(Parent->AttachToActor(Parent, FAttachmentTransformRules::KeepWorldTransform));
    TArray<AActor*> Attached;
    Parent->GetAttachedActors(Attached);
    EXPECT_TRUE(Attached.IsEmpty());
}

TEST_F(FrameworkWorldTest, GameModeSpawnsStateControllerAndPossessedPawn)
{
    AGameModeBase* GameMode = UGameplayStatics::GetGameMode(World());
    // Starting the level has already done all the work, so this test only reads the result.
    ASSERT_NE(Cast<AFrameworkTestGameMode>(GameMode), nullptr);
    EXPECT_NE(UGameplayStatics::GetGameState(World()), nullptr);
    EXPECT_EQ(UGameplayStatics::GetGameState(World()), GameMode->GameState);
    APlayerController* Controller = UGameplayStatics::GetPlayerController(World(), 0);
    ASSERT_NE(Controller, nullptr);
    // There is one player, so index 1 gives null.
    EXPECT_EQ(UGameplayStatics::GetPlayerController(World(), 1), nullptr);
    AFrameworkTestPawn* Pawn = Cast<AFrameworkTestPawn>(Controller->GetPawn());
    ASSERT_NE(Pawn, nullptr);
    EXPECT_EQ(Pawn->PossessedCount, 1);
    EXPECT_EQ(Pawn->GetController(), Controller);
    // Possession also points the view at the pawn, with no separate call.
    EXPECT_EQ(Controller->GetViewTarget(), Pawn);
    EXPECT_EQ(Controller->GetLocalPlayer(), GEngine->GameInstance->GetFirstGamePlayer());
    EXPECT_EQ(UGameplayStatics::GetGameInstance(Pawn), GEngine->GameInstance);
    EXPECT_EQ(UGameplayStatics::GetCurrentLevelName(Pawn), FString("Other"));
    EXPECT_TRUE(Controller->HasActorBegunPlay());
    EXPECT_TRUE(Pawn->HasActorBegunPlay());
}

TEST_F(FrameworkWorldTest, PossessingAnotherPawnReleasesTheFirst)
{
    APlayerController* Controller = UGameplayStatics::GetPlayerController(World(), 0);
    APawn* First = Controller->GetPawn();
    AFrameworkTestPawn* Second = Spawn<AFrameworkTestPawn>();
    Controller->Possess(Second);
    EXPECT_EQ(Controller->GetPawn(), Second);
    EXPECT_EQ(First->GetController(), nullptr);
    EXPECT_EQ(Controller->GetViewTarget(), Second);
    // Destroying a possessed pawn releases it too: the controller is left without a pawn and falls
    // back to itself as view target, so it does not keep looking from a destroyed actor.
    Second->Destroy();
    EXPECT_EQ(Controller->GetPawn(), nullptr);
    EXPECT_EQ(Controller->GetViewTarget(), Controller);
}

TEST_F(FrameworkWorldTest, ViewTargetBlendsInUndilatedTime)
{
    APlayerController* Controller = UGameplayStatics::GetPlayerController(World(), 0);
    APawn* Pawn = Controller->GetPawn();
    AFrameworkTestActor* Camera = Spawn<AFrameworkTestActor>();
    // If the blend ran on game time, the 0.3 s frame would move it by just 0.075 s; the checks
    // below expect the full 0.3.
    UGameplayStatics::SetGlobalTimeDilation(World(), 0.25f);
    Controller->SetViewTargetWithBlend(Camera, 0.5f);
    // Until the blend is over the old target stays the current one and the new one is only
    // pending.
    EXPECT_EQ(Controller->GetViewTarget(), Pawn);
    EXPECT_EQ(Controller->GetPendingViewTarget(), Camera);
    ASSERT_TRUE(Frame(0.3f));
    EXPECT_TRUE(Controller->IsBlendingViewTarget());
    EXPECT_NEAR(Controller->GetViewTargetBlendTimeToGo(), 0.2f, 1e-5f);
    // Brings the total to 0.6 s, past the 0.5 s blend, so the pending target takes over.
    ASSERT_TRUE(Frame(0.3f));
    EXPECT_EQ(Controller->GetViewTarget(), Camera);
    EXPECT_FALSE(Controller->IsBlendingViewTarget());
    // Without a blend time the change takes effect at once, with no frame in between.
    Controller->SetViewTarget(Pawn);
    EXPECT_EQ(Controller->GetViewTarget(), Pawn);
}

TEST_F(FrameworkWorldTest, LatentCompletionCallsTheNamedFunctionWithTheLinkage)
{
    AFrameworkTestActor* Target = Spawn<AFrameworkTestActor>();
    // The first argument is the linkage, which the named function receives; OnLatentDone stores it
    // in Score.
    EXPECT_TRUE(FLatentActions::Complete(FLatentActionInfo(42, 1, TEXT("OnLatentDone"), Target)));
    EXPECT_EQ(Target->Score, 42);
    EXPECT_TRUE(FLatentActions::Complete(FLatentActionInfo(5, 2, TEXT("OnTimer"), Target)));
    EXPECT_EQ(Target->TimerCount, 1);
    // An unknown function name, a null target and, further down, a destroyed target all give false
    // and call nothing.
    EXPECT_FALSE(FLatentActions::Complete(FLatentActionInfo(7, 3, TEXT("NoSuchFunction"), Target)));
    EXPECT_FALSE(FLatentActions::Complete(FLatentActionInfo(7, 3, TEXT("OnLatentDone"), nullptr)));
    Target->Destroy();
    // No collection has run, so the object is still in memory; being destroyed is enough to refuse
    // the call. Score staying at 42 shows that 9 never arrived.
    EXPECT_FALSE(FLatentActions::Complete(FLatentActionInfo(9, 4, TEXT("OnLatentDone"), Target)));
    EXPECT_EQ(Target->Score, 42);
}

TEST_F(FrameworkWorldTest, KeyEventsOfThePlayerReachThePossessedPawnsBindings)
{
    APlayerController* Controller = UGameplayStatics::GetPlayerController(World(), 0);
    AFrameworkTestPawn* Pawn = Cast<AFrameworkTestPawn>(Controller->GetPawn());
    ASSERT_NE(Pawn, nullptr);
    ASSERT_NE(Pawn->InputComponent, nullptr);
    // Both keys go in before the frame and the pawn is checked after it: the action counts one
    // press, while the axis reports 1 as long as W is held.
    EXPECT_TRUE(Controller->InputKey(EKeys::SpaceBar, IE_Pressed));
    EXPECT_TRUE(Controller->InputKey(EKeys::W, IE_Pressed));
    ASSERT_TRUE(Frame());
    EXPECT_EQ(Pawn->JumpCount, 1);
    EXPECT_FLOAT_EQ(Pawn->LastForward, 1.f);
    EXPECT_TRUE(Controller->IsInputKeyDown(EKeys::W));
    // Releasing adds no second jump and brings the axis back to 0. It also makes the later press
    // of the space bar a new one.
    Controller->InputKey(EKeys::SpaceBar, IE_Released);
    Controller->InputKey(EKeys::W, IE_Released);
    ASSERT_TRUE(Frame());
    EXPECT_EQ(Pawn->JumpCount, 1);
    EXPECT_FLOAT_EQ(Pawn->LastForward, 0.f);

    // A pawn let go of loses the player's bindings; the next one gets its own.
    AFrameworkTestPawn* Next = Spawn<AFrameworkTestPawn>();
    Controller->Possess(Next);
    EXPECT_EQ(Pawn->InputComponent, nullptr);
    ASSERT_NE(Next->InputComponent, nullptr);
    Controller->InputKey(EKeys::SpaceBar, IE_Pressed);
    ASSERT_TRUE(Frame());
    EXPECT_EQ(Pawn->JumpCount, 1);
    EXPECT_EQ(Next->JumpCount, 1);
}

TEST_F(FrameworkWorldTest, PushedInputComponentsGoAboveTheControllersOwn)
{
    APlayerController* Controller = UGameplayStatics::GetPlayerController(World(), 0);
    AFrameworkTestActor* Listener = Spawn<AFrameworkTestActor>();
    UInputComponent* Input = NewObject<UInputComponent>(Listener, FName("ListenerInput"));
    Input->RegisterComponent();
    int32 Heard = 0;
    // The binding captures a local variable by reference, so it must not fire after this test
    // returns; the component is popped further down.
    Input->BindAction("Jump", IE_Pressed, [&Heard]() { ++Heard; });
    Controller->PushInputComponent(Input);
    TArray<UInputComponent*> Stack;
    Controller->BuildInputStack(Stack);
    ASSERT_EQ(Stack.Num(), 3);
    // The stack is listed from the bottom up. Keys are offered from the last entry down, so the
    // pushed component hears them before the controller and the pawn.
    EXPECT_EQ(Stack[0], Controller->GetPawn()->InputComponent);
    EXPECT_EQ(Stack[1], Controller->InputComponent);
    EXPECT_EQ(Stack[2], Input);
    Controller->InputKey(EKeys::SpaceBar, IE_Pressed);
    ASSERT_TRUE(Frame());
    EXPECT_EQ(Heard, 1);
    // The pushed binding consumed the key: the pawn below did not hear it.
    EXPECT_EQ(Cast<AFrameworkTestPawn>(Controller->GetPawn())->JumpCount, 0);
    // Popped before its owner is destroyed, so the controller's stack does not keep a component of
    // a destroyed actor.
    EXPECT_TRUE(Controller->PopInputComponent(Input));
    Listener->Destroy();
    Controller->BuildInputStack(Stack);
    EXPECT_EQ(Stack.Num(), 2);
}

TEST_F(FrameworkWorldTest, TheWorldAndTheGameInstanceKeepWhatIsInThemAlive)
{
    AFrameworkTestActor* Actor = Spawn<AFrameworkTestActor>();
    const TWeakObjectPtr<AFrameworkTestActor> Weak(Actor);
    const TWeakObjectPtr<USceneComponent> Child(Actor->Child);
    const TWeakObjectPtr<UGameInstance> GameInstance(GEngine->GameInstance);
    const TWeakObjectPtr<APlayerController> Controller(UGameplayStatics::GetPlayerController(World(), 0));
    // Raw and weak pointers on the stack do not keep objects alive, so whatever survives this is
    // held by the world or the game instance.
    CollectGarbage();
    EXPECT_TRUE(Weak.IsValid());
    EXPECT_TRUE(Child.IsValid());
    EXPECT_TRUE(GameInstance.IsValid());
    EXPECT_TRUE(Controller.IsValid());
    ASSERT_TRUE(Frame());
    EXPECT_EQ(Actor->TickCount, 1);

    // A destroyed actor goes with the collection the engine runs at the end of the frame.
    Actor->Destroy();
    // This only asks for a collection; it happens within the next Frame, so the weak pointers are
    // checked after that.
    GEngine->ForceGarbageCollection(true);
    ASSERT_TRUE(Frame());
    EXPECT_EQ(Weak.Get(true), nullptr);
    EXPECT_EQ(Child.Get(true), nullptr);
    EXPECT_TRUE(Controller.IsValid());
}

TEST_F(FrameworkWorldTest, ACollectionAskedForDuringTheFrameRunsAtItsEnd)
{
    // The victim comes after the reaper in the level, so the frame still has it in its list
    // when the reaper destroys it and asks for the collection.
    AFrameworkTestReaper* Reaper = Spawn<AFrameworkTestReaper>();
    AFrameworkTestVictim* Victim = Spawn<AFrameworkTestVictim>();
    // Spawned after the victim, so its tick shows that the frame carried on past the destroyed
    // entry.
    AFrameworkTestActor* Bystander = Spawn<AFrameworkTestActor>();
    ASSERT_NE(Victim, nullptr);
    Reaper->Victim = Victim;
    const TWeakObjectPtr<AFrameworkTestVictim> WeakVictim(Victim);
    // The counter is static and outlives single tests, so it has to start from zero here.
    AFrameworkTestVictim::BeginDestroyCount = 0;

    ASSERT_TRUE(Frame());
    // Zero means that no victim had begun its destruction while the reaper was still in the frame;
    // the 1 below shows that it did happen by the time Frame returned.
    EXPECT_EQ(Reaper->DestroyedBeforeTheFrameEnded, 0);
    EXPECT_EQ(AFrameworkTestVictim::BeginDestroyCount, 1);
    EXPECT_EQ(WeakVictim.Get(true), nullptr);
    EXPECT_EQ(Bystander->TickCount, 1);
    EXPECT_EQ(Bystander->Counter->TickCount, 1);
}
