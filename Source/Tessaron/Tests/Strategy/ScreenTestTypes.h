#pragma once

#include "Components/CanvasPanel.h"
#include "CoreMinimal.h"
#include "GameModeBase.h"
#include "HostWidget.h"
#include "Strategy/Tessaron_GameState.h"
#include "Strategy/Tessaron_StateBase.h"
#include "Strategy/Tessaron_StateWidget.h"
#include "Strategy/TutorialStepState.h"
#include "VerdanholmStates_PlayerController.h"

#include <string>
#include <vector>
#include "ScreenTestTypes.generated.h"

// What the test classes saw, in order: "<who>.<hook>[ <details>]".
std::vector<std::string>& ScreenTestLog();
// A class name without its test prefix (class assets without their "_C"), or "None".
FString ScreenTestName(const UObject* Object);

UCLASS()
class UScreenTestHostWidget : public UHostWidget
{
    GENERATED_BODY()

public:
    UPROPERTY()
    UCanvasPanel* Canvas = nullptr;

    void NativeOnInitialized() override;
    void AddWidget_Implementation(UUserWidget* Widget, int32 zOrder) override;
};

// Records the selection events and the keys its state passes on.
UCLASS()
class UScreenTestWidget : public UTessaron_StateWidget
{
    GENERATED_BODY()

public:
    bool SkipAllowed = false;
    bool CustomConfirm = false;

    void OnBuildingChanged_Implementation() override;
    void OnCharacterChanged_Implementation(bool ForceUpdate) override;
    void OnOtherCharacterChanged_Implementation() override;
    void OnThirdCharacterChanged_Implementation() override;
    void OnResourceChanged_Implementation() override;
    void OnLocationChanged_Implementation() override;
    void OnDelegationChanged_Implementation() override;
    void OnObjectiveChanged_Implementation() override;
    void OnSpacePressed_Implementation() override;
    void OnConfirmPressed_Implementation() override;
    bool CanSkipTutorial_Implementation() override { return SkipAllowed; }
    bool UseCustomConfirm_Implementation() override { return CustomConfirm; }
};

UCLASS()
class AScreenTestDefault : public ATessaron_StateBase
{
    GENERATED_BODY()
};

// A screen with a recording widget.
UCLASS()
class AScreenTestScreen : public ATessaron_StateBase
{
    GENERATED_BODY()

public:
    AScreenTestScreen();
};

UCLASS()
class AScreenTestOther : public AScreenTestScreen
{
    GENERATED_BODY()
};

// Screens that only tutorial steps look at.
UCLASS()
class AScreenTestA : public ATessaron_StateBase
{
    GENERATED_BODY()
};
UCLASS()
class AScreenTestB : public ATessaron_StateBase
{
    GENERATED_BODY()
};
UCLASS()
class AScreenTestC : public ATessaron_StateBase
{
    GENERATED_BODY()
};
UCLASS()
class AScreenTestD : public ATessaron_StateBase
{
    GENERATED_BODY()
};

// The parent of the test content's tutorial steps; its script test refuses the steps named.
UCLASS()
class ATutorialTestStep : public ATutorialStepState
{
    GENERATED_BODY()

public:
    ATutorialTestStep();
    static inline TArray<FString> Refused;
    bool CanTrigger_Implementation(ATessaron_GameState* InGameState, UTessaron_GameInstance* InGameInstance) const override;
};

UCLASS()
class AScreenTestGameState : public ATessaron_GameState
{
    GENERATED_BODY()

public:
    AScreenTestGameState();
};

UCLASS()
class AScreenTestController : public AVerdanholmStates_PlayerController
{
    GENERATED_BODY()

public:
    AScreenTestController();
};

UCLASS()
class AScreenTestGameMode : public AGameModeBase
{
    GENERATED_BODY()

public:
    AScreenTestGameMode();
};
