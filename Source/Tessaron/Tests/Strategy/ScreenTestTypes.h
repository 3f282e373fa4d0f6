#pragma once

#include "Components/CanvasPanel.h"
#include "CoreMinimal.h"
#include "GameModeBase.h"
#include "HostWidget.h"
#include "Characters/CharacterBase.h"
#include "Locations/LocationBase.h"
#include "Families/FamilyBase.h"
#include "Families/RankBase.h"
#include "Map/CaravanVisualizer.h"
#include "Map/CaravanBase.h"
#include "Map/MapManager.h"
#include "Map/Traderoute.h"
#include "Strategy/RaiseArmyState.h"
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

// The map of the tests: it records the overlay redraws and times a way at a tenth of its
// length (a twentieth for armies).
UCLASS()
class AScreenTestMapManager : public AMapManager
{
    GENERATED_BODY()

public:
    void OnZoomLevelChanged(int32 ZoomLevel) override;
    float CalculateTravelDuration(float Length, bool Army) override { return Length / (Army ? 20.f : 10.f); }
};

// A fiefdom whose ways to other nodes are given by the test.
UCLASS()
class AScreenTestFiefdom : public AFiefdom
{
    GENERATED_BODY()

public:
    TMap<ANodeBase*, float> Ways;
    bool FindPathTo(ANodeBase* Node, TArray<ANodeBase*>& Path, float& OutLength, bool AllowWater) override;
};

UCLASS()
class AScreenTestRoute : public ATraderoute
{
    GENERATED_BODY()

public:
    void SetLocations(ALocationBase* From, ALocationBase* To, const TArray<ANodeBase*>& Path) override;
    void SetActive(bool Active) override;
};

// Records what a merge does to it; its characters and units are given by the test.
UCLASS()
class UScreenTestCaravan : public UCaravanBase
{
    GENERATED_BODY()

public:
    TArray<UCharacterBase*> Members;
    TArray<UUnitBase*> Units;
    bool GetCharactersCallable(TArray<UCharacterBase*>& OutCharacters) override;
    bool GetUnitsCallable(TArray<UUnitBase*>& OutUnits) override;
    void SetArmyStatus(EArmyStatus InStatus) override;
    void OnResourcesChanged() override;
};

UCLASS()
class UScreenTestCharacter : public UCharacterBase
{
    GENERATED_BODY()

public:
    int32 MaxArmy = 0;
    int32 CalculateArmyMaxSize_Implementation() const override { return MaxArmy; }
    void AddToCaravan(UCaravanBase* InCaravan, bool InUpdate) override;
};

UCLASS()
class UScreenTestUnit : public UUnitBase
{
    GENERATED_BODY()

public:
    void AddToCaravan(UCaravanBase* InCaravan, bool InUpdate) override;
};

// Hears the state's events.
UCLASS()
class UScreenTestListener : public UObject
{
    GENERATED_BODY()

public:
    UFUNCTION()
    void HearCharactersUpdated();
    UFUNCTION()
    void HearCharacterHovered(UCharacterBase* HoveredCharacter, UProfessionData* InProfession);
};

// A screen with a recording widget; the map and the player's fiefdom are the test's.
UCLASS()
class AScreenTestScreen : public ATessaron_StateBase
{
    GENERATED_BODY()

public:
    AScreenTestScreen();
    static inline AMapManager* TestMapManager = nullptr;
    static inline AFiefdom* TestFiefdom = nullptr;

    void OnCharacterChanged_Implementation() override;
    void SetIsCurrent(bool Current) override;
    AMapManager* GetMapManager() const override { return TestMapManager; }
    AFiefdom* GetPlayerFiefdom() const override { return TestFiefdom; }
    UScreenTestWidget* TestWidget() const { return Cast<UScreenTestWidget>(Widget); }
};

UCLASS()
class UScreenTestFamily : public UFamilyBase
{
    GENERATED_BODY()

public:
    void ResetRankPoints() override;
};

UCLASS()
class AScreenTestVisualizer : public ACaravanVisualizer
{
    GENERATED_BODY()

public:
    void SetVisibility(bool Visible) override;
};

UCLASS()
class UScreenTestRank : public UFamilyRank
{
    GENERATED_BODY()

public:
    bool SetNewOwnerByPower() override;
};

UCLASS()
class AScreenTestRaiseArmy : public ARaiseArmyState
{
    GENERATED_BODY()
};

// A state of the states plug-in only.
UCLASS()
class AScreenTestPlain : public AStateBase
{
    GENERATED_BODY()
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
