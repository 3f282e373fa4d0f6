/*
 * Gives the campaign tests subclasses that replace virtual methods in order to count calls, log
 * them or return data set by the test. Counters belong to one object, while recorded lines go to
 * the single log behind RecordsTestLog, so the order of calls across several objects can be
 * compared. The screen classes add no behaviour; they differ in type and in the flags that their
 * constructors set.
 */
#pragma once

#include "Characters/CharacterBase.h"
#include "CoreMinimal.h"
#include "Families/FamilyBase.h"
#include "Locations/LocationBase.h"
#include "Map/MapManager.h"
#include "Prompts/ActionPromptManager.h"
#include "Strategy/MapModeBase.h"
#include "Strategy/StrategyPlayerController.h"
#include "Strategy/Tessaron_StateBase.h"
#include "Strategy/TutorialStepState.h"
#include "UObject/Object.h"

#include <string>
#include <vector>
#include "RecordsTestTypes.generated.h"

// Listens to the game state's events by name.
UCLASS()
class URecordsTestListener : public UObject
{
    GENERATED_BODY()

public:
    // The three handlers share this counter, so a listener bound to several events shows only
    // their sum.
    int32 Calls = 0;

    // Binding by name looks the handler up through reflection, so each one needs UFUNCTION and the
    // parameters of its event.
    UFUNCTION()
    void OnEvent() { ++Calls; }
    UFUNCTION()
    void OnMainMenu(bool InMainMenu) { ++Calls; }
    UFUNCTION()
    void OnMapMode(UMapModeBase* InMapMode) { ++Calls; }
};

// Counts its native events.
UCLASS()
class URecordsTestMapMode : public UMapModeBase
{
    GENERATED_BODY()

public:
    int32 Activated = 0;
    int32 Deactivated = 0;
    int32 FiefdomSelected = 0;

    // The native bodies of the events are replaced without calling the base class, so only the
    // counters change.
    void OnActivated_Implementation() override { ++Activated; }
    void OnDeactivated_Implementation() override { ++Deactivated; }
    void OnFiefdomSelected_Implementation() override { ++FiefdomSelected; }
};

// Adds only a type of its own, so two modes can be told apart by class while counting alike.
UCLASS()
class URecordsOtherMapMode : public URecordsTestMapMode
{
    GENERATED_BODY()
};

// What the recording classes below saw, in order.
std::vector<std::string>& RecordsTestLog();

UCLASS()
class ARecordsScreen : public ATessaron_StateBase
{
    GENERATED_BODY()
};

UCLASS()
class ARecordsDefaultScreen : public ARecordsScreen
{
    GENERATED_BODY()
};

UCLASS()
class ARecordsFlagScreen : public ARecordsScreen
{
    GENERATED_BODY()

public:
    ARecordsFlagScreen()
    {
        // Set in the constructor, the flags are also on the class default object and can be read
        // without spawning a screen.
        ShowControls = true;
        ShowEnemyListOnRight = true;
        ShowProvinces = true;
    }
};

UCLASS()
class ARecordsNoZoomScreen : public ARecordsScreen
{
    GENERATED_BODY()

public:
    ARecordsNoZoomScreen() { DisableCameraZoom = true; }
};

UCLASS()
class ARecordsTutorial : public ATutorialStepState
{
    GENERATED_BODY()
};

// Records the calls of the campaign core.
UCLASS()
class ARecordsMapManager : public AMapManager
{
    GENERATED_BODY()

public:
    // Source of both location queries. It is not a UPROPERTY, so something else, such as the world
    // that spawned them, has to keep the fiefdoms alive.
    TArray<AFiefdom*> Fiefdoms;

    void OnZoomLevelChanged(int32 ZoomLevel) override;
    void QueueVisibilityUpdate() override { RecordsTestLog().push_back("Map.QueueVisibilityUpdate"); }
    void ClearArrowMesh() override { RecordsTestLog().push_back("Map.ClearArrowMesh"); }
    bool GetFiefdomsCallable(TArray<AFiefdom*>& OutLocations, bool CheckHasFamily) override;
    void GetLocationsCallable(TArray<ALocationBase*>& Locations) override;
};

UCLASS()
class ARecordsFiefdom : public AFiefdom
{
    GENERATED_BODY()

public:
    TArray<UProfessionData*> Professions;

    void OnLocationMenuOpened(ALocationBase* InLocation) override;
    void SetActive(bool Active) override;
    bool GetProfessionsCallable(TArray<UProfessionData*>& OutBuildings, bool OnlyUnlocked, bool OnlyBuilt, bool OnlyWithPopulation) override;
};

UCLASS()
class URecordsPromptManager : public UActionPromptManager
{
    GENERATED_BODY()

public:
    // The argument is part of the logged line, so a test can tell a forced update from an ordinary
    // one.
    void Update(bool ForceUpdate) override { RecordsTestLog().push_back(ForceUpdate ? "Prompts.Update true" : "Prompts.Update false"); }
};

UCLASS()
class ARecordsController : public AStrategyPlayerController
{
    GENERATED_BODY()

public:
    void DestroyAllTooltips() override { RecordsTestLog().push_back("Controller.DestroyAllTooltips"); }
};

// A family whose members are given, recording its head's relations.
UCLASS()
class URecordsFamily : public UFamilyBase
{
    GENERATED_BODY()

public:
    TArray<UCharacterBase*> Members;

    bool GetFamilyMembers(TArray<UCharacterBase*>& OutMembers) const override
    {
        // The caller's array is overwritten, not added to, and a family without members returns
        // false.
        OutMembers = Members;
        return !Members.IsEmpty();
    }
    void GenerateHeadOfFamilyRandomRelations() override;
};
