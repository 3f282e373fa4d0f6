#pragma once

#include "Characters/CharacterBase.h"
#include "CoreMinimal.h"
#include "Families/FamilyBase.h"
#include "Locations/LocationBase.h"
#include "Strategy/StrategyPlayerController.h"
#include "Strategy/Tessaron_GameMode.h"
#include "Strategy/Tessaron_GameState.h"

#include <string>
#include <vector>
#include "StartTestTypes.generated.h"

// What the recording classes saw, in order.
std::vector<std::string>& StartTestLog();

// What the next recording classes are made with (native classes start from their constructor).
struct FStartTestSettings
{
    UClass* PawnClass = nullptr; // the strategy pawn when null
    bool HostWidget = true;
    bool CampaignGameState = true;
    FString DefaultState = "/Game/Classes/BP_DefaultState.BP_DefaultState_C";
};
FStartTestSettings& StartTestSettings();

// The fixture's controller, recording the steps of the game start with the flags at each.
UCLASS()
class AStartTestController : public AStrategyPlayerController
{
    GENERATED_BODY()

public:
    AStartTestController();

    void StartGameSession() override;
    void FinishGameLoad() override;
    void OnInitialize_Implementation() override;
    void OnFullyInitialized_Implementation() override;

    std::string Flags() const;
};

// The fixture's game state, with its default state.
UCLASS()
class AStartTestGameState : public ATessaron_GameState
{
    GENERATED_BODY()

public:
    AStartTestGameState();
};

// A states game state that is not the campaign's.
UCLASS()
class AStartTestPlainGameState : public AVerdanholmStates_GameState
{
    GENERATED_BODY()

public:
    AStartTestPlainGameState();
};

UCLASS()
class AStartTestGameMode : public ATessaron_GameMode
{
    GENERATED_BODY()

public:
    AStartTestGameMode();
};

// Counts the controller's value changes.
UCLASS()
class UStartTestListener : public UObject
{
    GENERATED_BODY()

public:
    int32 Changes = 0;
    std::vector<ECastrelTimeMode> TimeModes;

    UFUNCTION()
    void OnChanged() { ++Changes; }
    UFUNCTION()
    void OnTimeMode(ECastrelTimeMode InNewTimeMode) { TimeModes.push_back(InNewTimeMode); }
};

// A member that counts its refreshes.
UCLASS()
class UStartTestCharacter : public UCharacterBase
{
    GENERATED_BODY()

public:
    int32 Refreshes = 0;

    UFUNCTION()
    void OnValuesChanged() { ++Refreshes; }
};

// A family whose members and plans the test sets.
UCLASS()
class UStartTestFamily : public UFamilyBase
{
    GENERATED_BODY()

public:
    UPROPERTY()
    TArray<UCharacterBase*> Members;

    bool HasPlan = false;

    bool GetFamilyMembers(TArray<UCharacterBase*>& OutMembers) const override
    {
        OutMembers = Members;
        return !OutMembers.IsEmpty();
    }
    bool HasPlanForResource(UResourceData* InResource) const override { return HasPlan; }
};

// A fiefdom whose consumption and production the test sets.
UCLASS()
class AStartTestFiefdom : public AFiefdom
{
    GENERATED_BODY()

public:
    int32 Consumption = 0;
    bool CanProduce = true;

    int32 GetResourceConsumption(UResourceData* InResource, bool IncludeTrade, bool IncludeArmy, bool AsInternalValue) const override
    {
        return !IncludeTrade && IncludeArmy && AsInternalValue ? Consumption : -12345;
    }
    bool IsAbleToProduce(UResourceData* InResource) const override { return CanProduce; }
};
