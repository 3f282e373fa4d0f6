#pragma once

#include "CoreMinimal.h"
#include "Characters/CharacterBase.h"
#include "Families/FamilyBase.h"
#include "GameInstance/RestoredObject.h"
#include "GameModeBase.h"
#include "GameplayStatics.h"
#include "Locations/ProfessionData.h"
#include "Map/CaravanBase.h"
#include "Map/MapManager.h"
#include "Map/NodeBase.h"
#include "Strategy/StrategyPawn.h"
#include "Strategy/StrategyPlayerController.h"
#include "Strategy/Tessaron_GameState.h"
#include "Strategy/Tessaron_StateBase.h"
#include "SaveTestObjects.generated.h"

// What the restore hooks of the test objects saw, in order: "<hook> <Label>".
inline TArray<FString>& SaveTestHookLog()
{
    static TArray<FString> Log;
    return Log;
}

// A saved runtime object that refers to others and records its restore hooks.
UCLASS()
class USaveTestObject : public URestoredObject
{
    GENERATED_BODY()

public:
    UPROPERTY(SaveGame)
    int32 Value = 0;

    UPROPERTY(SaveGame)
    FString Label;

    UPROPERTY(SaveGame)
    USaveTestObject* Other = nullptr;

    UPROPERTY(SaveGame)
    TArray<USaveTestObject*> Children;

    // OnPreRestore runs before the fields are back: it sees the label empty.
    void OnPreRestore(UTessaron_GameInstance* GameInstance, AStrategyPlayerController* Controller) override
    {
        SaveTestHookLog().Add(FString("Pre ") + Label);
    }
    void OnRestored(UTessaron_GameInstance* GameInstance, AStrategyPlayerController* Controller) override
    {
        SaveTestHookLog().Add(FString("Restored ") + Label);
    }
    void OnPostRestored(UTessaron_GameInstance* GameInstance, AStrategyPlayerController* Controller) override
    {
        SaveTestHookLog().Add(FString("Post ") + Label);
    }
};

// An object of no saved base: a load would not make it again.
UCLASS()
class USaveTestStranger : public UObject
{
    GENERATED_BODY()

public:
    UPROPERTY(SaveGame)
    int32 Value = 0;
};

// A strategy controller that holds the test's objects in a saved field, so the save reaches them.
UCLASS()
class ASaveTestController : public AStrategyPlayerController
{
    GENERATED_BODY()

public:
    UPROPERTY(SaveGame)
    TArray<UObject*> Held;

    // The save tests need no game data: the loading stages stay off.
    bool StartLoading() override { return false; }

    int32 AutoSaveNotices = 0;
    void OnAutoSave_Implementation() override { ++AutoSaveNotices; }
};

// A node without saved fields that records its restore and new-campaign hooks.
UCLASS()
class ASaveTestPlainNode : public ANodeBase
{
    GENERATED_BODY()

public:
    void OnRestored() override { SaveTestHookLog().Add("NodeRestored " + GetName()); }
    void InitializeNewGame() override { SaveTestHookLog().Add("NewGame " + GetName()); }
};

// A node with a saved field, and a profession component with one.
UCLASS()
class ASaveTestNode : public ASaveTestPlainNode
{
    GENERATED_BODY()

public:
    UPROPERTY(SaveGame)
    int32 Garrison = 0;
};

UCLASS()
class USaveTestProfession : public UProfessionData
{
    GENERATED_BODY()

public:
    UPROPERTY(SaveGame)
    int32 Workers = 0;

    // Its fields are back by now.
    void OnRestored() override { SaveTestHookLog().Add(FString::Printf("BuildingRestored %s %d", *GetName(), Workers)); }
};

UCLASS()
class USaveTestCaravan : public UCaravanBase
{
    GENERATED_BODY()

public:
    void UpdateVisualizer() override { SaveTestHookLog().Add("Visualizer " + GetName()); }
};

// A character whose assigned building the test chooses, and a family of the test's members.
UCLASS()
class USaveTestCharacter : public UCharacterBase
{
    GENERATED_BODY()

public:
    UPROPERTY(Transient)
    UProfessionData* AssignedBuilding = nullptr;

    UProfessionData* GetAssignedBuilding() const override { return AssignedBuilding; }
};

UCLASS()
class USaveTestFamily : public UFamilyBase
{
    GENERATED_BODY()

public:
    UPROPERTY(Transient)
    TArray<UCharacterBase*> Members;

    bool GetFamilyMembers(TArray<UCharacterBase*>& OutMembers) const override
    {
        OutMembers = Members;
        return !OutMembers.IsEmpty();
    }
};

// A saved game screen, standing for the ranks and conflict screens.
UCLASS()
class ASaveTestState : public ATessaron_StateBase
{
    GENERATED_BODY()

public:
    UPROPERTY(SaveGame)
    int32 Round = 0;
};

// The level's nodes in level order stand for the map's cached node list.
UCLASS()
class ASaveTestMapManager : public AMapManager
{
    GENERATED_BODY()

public:
    UPROPERTY(SaveGame)
    float Season = 0.f;

    void GetNodesCallable(TArray<ANodeBase*>& Nodes) override
    {
        TArray<AActor*> Actors;
        UGameplayStatics::GetAllActorsOfClass(this, ANodeBase::StaticClass(), Actors);
        Nodes.Reset();
        for (AActor* Actor : Actors)
        {
            Nodes.Add(Cast<ANodeBase>(Actor));
        }
    }
};

UCLASS()
class ASaveTestGameMode : public AGameModeBase
{
    GENERATED_BODY()

public:
    ASaveTestGameMode()
    {
        GameStateClass = ATessaron_GameState::StaticClass();
        PlayerControllerClass = ASaveTestController::StaticClass();
        DefaultPawnClass = AStrategyPawn::StaticClass();
    }
};
