#include "InputController.h"

#include "AudioComponent.h"
#include "BasicSettings_GameInstance.h"
#include "InputComponent.h"
#include "Pawn.h"

AInputController::AInputController()
{
    bShowMouseCursor = true;
    DefaultMouseCursor = EMouseCursor::Default;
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
    if (IsLoading)
    {
        return true;
    }
    // No host widget yet, so there is no screen layout to wait for.
    FinishInitialization();
    return true;
}

void AInputController::FinishInitialization()
{
    WasInitialized = true;
    OnInitialize();
}

void AInputController::OnInitialize_Implementation() {}

bool AInputController::ShouldShowHud(bool IgnoreMainMenu) const
{
    return ShowHud;
}

bool AInputController::CalculateCameraEndPosition(FVector InOrigin, FVector InDirection, float Height, FVector& OutEnd)
{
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
    InitializeController();
}

void AInputController::SetupInputComponent()
{
    APlayerController::SetupInputComponent();
    InputComponent->BindAction("Back", IE_Pressed, this, &AInputController::OnBackPressed);
    InputComponent->BindAction("QuickSave", IE_Pressed, this, &AInputController::OnQuickSavePressed);
    InputComponent->BindAction("QuickLoad", IE_Pressed, this, &AInputController::OnQuickLoadPressed);
    InputComponent->BindAction("Screenshot", IE_Pressed, this, &AInputController::OnScreenshotPressed);
}

void AInputController::OnBackPressed()
{
    if (IsFullyInitialized())
    {
        OnBack();
    }
}

void AInputController::OnQuickSavePressed()
{
    if (IsFullyInitialized())
    {
        OnQuickSave();
    }
}

void AInputController::OnQuickLoadPressed()
{
    if (IsFullyInitialized())
    {
        OnQuickLoad();
    }
}

void AInputController::ToggleHud()
{
    ShowHud = !ShowHud;
}

void AInputController::OnAutoSave_Implementation() {}
void AInputController::OnQuickSave_Implementation() {}
void AInputController::OnQuickLoad_Implementation() {}
void AInputController::OnBack_Implementation() {}
