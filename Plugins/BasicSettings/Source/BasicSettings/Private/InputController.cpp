/*
 * Takes the controller from spawning to a started game, then runs its per-frame, HUD and main menu
 * work. InitializeController is tried from both BeginPlay and OnPossess because it needs a pawn,
 * and a successful call leaves the controller loading, waiting for the host widget to get a size,
 * or finished. PlayerTick ends the waiting state, and IsFullyInitialized holds back Back, quick
 * save and quick load until neither state is pending. The main menu pauses the game through
 * OnMainMenu, and ShowHud decides together with the menu whether the HUD is shown.
 */
#include "InputController.h"

#include "AudioComponent.h"
#include "BaseWidget.h"
#include "BasicSettings_GameInstance.h"
#include "Blueprint/WidgetBlueprintLibrary.h"
#include "GameplayStatics.h"
#include "HostWidget.h"
#include "InputComponent.h"
#include "MainMenuWidget.h"
#include "Pawn.h"
#include "UObject/FunctionCall.h"
#include "World.h"

AInputController::AInputController()
{
    bShowMouseCursor = true;
    DefaultMouseCursor = EMouseCursor::Default;
    // Without this a paused game would process little more than input, and the work in PlayerTick
    // would stop while the main menu is open.
    bShouldPerformFullTickWhenPaused = true;
    MusicComponent1 = CreateDefaultSubobject<UAudioComponent>("MusicComponent1");
    MusicComponent2 = CreateDefaultSubobject<UAudioComponent>("MusicComponent2");
    AmbienceComponent1 = CreateDefaultSubobject<UAudioComponent>("AmbienceComponent1");
    AmbienceComponent2 = CreateDefaultSubobject<UAudioComponent>("AmbienceComponent2");
    for (EQualityOptionType Option :
         {EQualityOptionType::Animals, EQualityOptionType::AntiAliasing, EQualityOptionType::Foliage, EQualityOptionType::PostProcessing,
          EQualityOptionType::Shadow, EQualityOptionType::Texture, EQualityOptionType::ViewDistance, EQualityOptionType::VisualEffect})
    {
        LastCustomSettings.Add(Option, 0);
    }
}

bool AInputController::IsFullyInitialized() const
{
    return WasInitialized && !IsLoading && !StartedWaiting;
}

// Returns true only when this call moved the start forward. Without a pawn or a matching game
// instance it returns false with none of the three state flags set, so a later call can try again.
bool AInputController::InitializeController()
{
    if (WasInitialized || IsLoading || StartedWaiting)
    {
        return false;
    }
    APawn* Possessed = GetPawn();
    if (!Possessed || Possessed->IsPendingKillPending())
    {
        return false;
    }
    ShowHud = true;
    GameInstance = Cast<UBasicSettings_GameInstance>(GetGameInstance());
    if (!GameInstance.IsValid())
    {
        return false;
    }
    LoadInputSettings();
    LoadAudioSettings();
    LoadUserSettings();
    LoadGameplaySettings();
    IsLoading = StartLoading();
    // While loading, WasInitialized stays false and neither the host widget nor
    // FinishInitialization is reached from here.
    if (IsLoading)
    {
        return true;
    }
    // Without a host widget class there is no size to wait for, so the game starts at once.
    if (HostWidgetClass.IsNull())
    {
        FinishInitialization();
        return true;
    }
    AddToHostWidget(nullptr, 0);
    if (!IsValid(MapHostWidget))
    {
        CreateMapHostWidget();
    }
    // From here on PlayerTick finishes the start, and further calls of InitializeController return
    // false.
    StartedWaiting = true;
    return true;
}

void AInputController::FinishInitialization()
{
    // Set before the event, so that an override of OnInitialize already finds WasInitialized true.
    WasInitialized = true;
    OnInitialize();
}

void AInputController::OnInitialize_Implementation() {}

// An open main menu hides the HUD unless the caller passes IgnoreMainMenu; a HUD switched off by
// ToggleHud stays hidden either way.
bool AInputController::ShouldShowHud(bool IgnoreMainMenu) const
{
    return ShowHud && (IgnoreMainMenu || !MainMenuWidget);
}

// The pools ask this before they create or take back anything, so that nothing new is made while
// the world or this actor is going away.
bool AInputController::IsUsable() const
{
    const UWorld* World = GetWorld();
    return IsValid(this) && World && !World->IsTornDown() && !IsActorBeingDestroyed();
}

// Finds where a ray meets the horizontal plane at Height. From (0, 0, 1000) along (0.6, 0, -0.8)
// to Height 200, T is -800 / -0.8 = 1000 and the end is (600, 0, 200).
bool AInputController::CalculateCameraEndPosition(FVector InOrigin, FVector InDirection, float Height, FVector& OutEnd)
{
    // Level and upward rays are refused, which also rules out a division by zero below. The
    // negated test catches NaN as well, and OutEnd is left untouched.
    if (!(InDirection.Z < 0.f))
    {
        return false;
    }
    const float T = (Height - InOrigin.Z) / InDirection.Z;
    OutEnd = FVector(InOrigin.X + T * InDirection.X, InOrigin.Y + T * InDirection.Y, Height);
    return true;
}

void AInputController::BeginPlay()
{
    APlayerController::BeginPlay();
    InitializeController();
}

void AInputController::OnPossess(APawn* InPawn)
{
    APlayerController::OnPossess(InPawn);
    // The pawn may arrive before or after BeginPlay, so both try; once one has begun the start,
    // the other call returns false.
    InitializeController();
}

void AInputController::SetupInputComponent()
{
    APlayerController::SetupInputComponent();
    // The main menu pauses the game; Back must still reach it to close it, and a screenshot
    // may be taken of it.
    InputComponent->BindAction("Back", IE_Pressed, this, &AInputController::OnBackPressed).bExecuteWhenPaused = true;
    InputComponent->BindAction("QuickSave", IE_Pressed, this, &AInputController::OnQuickSavePressed);
    InputComponent->BindAction("QuickLoad", IE_Pressed, this, &AInputController::OnQuickLoadPressed);
    InputComponent->BindAction("Screenshot", IE_Pressed, this, &AInputController::OnScreenshotPressed).bExecuteWhenPaused = true;
    InputComponent->BindAxis("MoveMouseX", this, &AInputController::OnMoveMouseX);
    InputComponent->BindAxis("MoveMouseY", this, &AInputController::OnMoveMouseY);
}

void AInputController::OnBackPressed()
{
    if (UUserWidget* Binding = BindingKeysWidget.Get())
    {
        // Back ends a key capture through the capturing widget, when it offers a way.
        if (UFunction* Cancel = Binding->FindFunction("CancelBinding"))
        {
            FFunctionParms Parms(Cancel);
            Binding->ProcessEvent(Cancel, Parms.Get());
        }
        // During a key capture Back never goes on to OnBack, even when the widget has no
        // CancelBinding function.
        return;
    }
    if (IsFullyInitialized())
    {
        OnBack();
    }
}

void AInputController::OnQuickSavePressed()
{
    if (!IsBindingKeys() && IsFullyInitialized())
    {
        OnQuickSave();
    }
}

void AInputController::OnQuickLoadPressed()
{
    if (!IsBindingKeys() && IsFullyInitialized())
    {
        OnQuickLoad();
    }
}

void AInputController::PlayerTick(float DeltaTime)
{
    APlayerController::PlayerTick(DeltaTime);
    // What the pools handed out last frame has been stored by now, or is let go.
    CurrentlyCreatedObjects.Reset();
    FollowMouseWithFakeDragVisual();
    if (StartedWaiting)
    {
        // The game starts once the screen host widget has a size on screen.
        if (IsValid(HostWidget))
        {
            const FVector2D OnScreen = HostWidget->GetCachedGeometry().GetAbsoluteSize();
            if (OnScreen.X > 0.f && OnScreen.Y > 0.f)
            {
                // Cleared before finishing, because IsFullyInitialized is false as long as
                // StartedWaiting is set.
                StartedWaiting = false;
                FinishInitialization();
            }
        }
        // Display following and arrows begin on the tick after the wait has ended, not on the one
        // that ends it.
        return;
    }
    FollowDisplay();
    UpdateArrowWidgets();
}

void AInputController::UpdateCameraManager(float DeltaSeconds)
{
    APlayerController::UpdateCameraManager(DeltaSeconds);
    // Runs after the camera update, so that widget positions are worked out with this frame's
    // camera and not the last one's.
    UpdateWidgets();
}

void AInputController::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
    ReleaseControllerWidgets();
    APlayerController::EndPlay(EndPlayReason);
}

void AInputController::Destroyed()
{
    // Destroying an actor in play also leads to EndPlay, so the release has to bear being called
    // twice.
    ReleaseControllerWidgets();
    APlayerController::Destroyed();
}

void AInputController::ToggleHud()
{
    ShowHud = !ShowHud;
    RefreshAllWidgets();
    if (MainMenuWidget)
    {
        MainMenuWidget->SetVisibility(ShowHud ? ESlateVisibility::SelfHitTestInvisible : ESlateVisibility::Collapsed);
    }
}

// Asking for the state already in force does nothing, so OnMainMenu fires only on a real change.
void AInputController::SetMainMenu(bool Enable)
{
    if (Enable && !MainMenuWidget)
    {
        EndFakeDragDrop(false);
        if (UMainMenuWidget* Menu = CreateMainMenuWidget())
        {
            Menu->SetVisibility(ShowHud ? ESlateVisibility::SelfHitTestInvisible : ESlateVisibility::Collapsed);
            OnMainMenu(true);
        }
        UWidgetBlueprintLibrary::SetFocusToGameViewport();
    }
    else if (!Enable && MainMenuWidget)
    {
        // With the HUD shown the menu closes itself (content may animate it out).
        if (ShowHud)
        {
            MainMenuWidget->OnClose();
        }
        else
        {
            // With the HUD hidden a closing animation could not be seen, so the menu is taken off
            // directly.
            MainMenuWidget->RemoveFromParent();
        }
        // Cleared before the event, whose widget refresh would otherwise still find ShouldShowHud
        // false because of the menu.
        MainMenuWidget = nullptr;
        OnMainMenu(false);
    }
}

// Returns false when a visible override widget was closed, which uses up the Back press; true
// means there was nothing to close here.
bool AInputController::CheckMainMenuOverrideBack()
{
    if (!IsValid(MainMenuWidget))
    {
        return true;
    }
    UUserWidget* Override = MainMenuWidget->OverrideWidget.Get();
    if (!IsValid(Override) || !Override->IsVisible())
    {
        return true;
    }
    Override->RemoveFromParent();
    MainMenuWidget->OverrideWidget.Reset();
    return false;
}

// An override that does not call this version gets neither the widget refresh nor the pausing and
// resuming of the game.
void AInputController::OnMainMenu_Implementation(bool InMainMenu)
{
    RefreshAllWidgets();
    UGameplayStatics::SetGamePaused(this, InMainMenu);
}

void AInputController::OnAutoSave_Implementation() {}
void AInputController::OnQuickSave_Implementation() {}
void AInputController::OnQuickLoad_Implementation() {}
void AInputController::OnBack_Implementation() {}
