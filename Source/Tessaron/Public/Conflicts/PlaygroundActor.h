#pragma once

#include "CoreMinimal.h"
#include "Actor.h"
#include "Conflicts/ConflictTypes.h"
#include "PlaygroundActor.generated.h"

class AConflictResolutionState;
class UInstancedStaticMeshComponent;
class UPlaygroundBase;
class UPlaygroundTemplate;
class USceneComponent;

// Every actor of the conflict screen: a movable root and a child that content hangs its visible
// parts under. Board actors never tick.
UCLASS(Blueprintable)
class APlaygroundActor : public AActor
{
    GENERATED_BODY()

public:
    APlaygroundActor();

    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<AConflictResolutionState> ConflictResolution;
    UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
    USceneComponent* PlaygroundParent = nullptr;
    UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
    USceneComponent* ChildrenParent = nullptr;

    UFUNCTION(BlueprintNativeEvent)
    void OnSetup();

    // The playground of the actor's conflict that this actor shows.
    UFUNCTION(BlueprintPure)
    UPlaygroundBase* GetPlayground() const;
    // Templates are loaded by editor tooling only: none in the game.
    UFUNCTION(BlueprintCallable)
    UPlaygroundTemplate* LoadTemplateIfEditor(TSoftObjectPtr<UPlaygroundTemplate> Template) const { return nullptr; }
    // One row of mesh pieces per link of the template, each link drawn once.
    UFUNCTION(BlueprintCallable)
    void UpdateConnectionsFromTemplate(UInstancedStaticMeshComponent* Mesh, UPlaygroundTemplate* PlaygroundTemplate, float Scale,
                                       EPlaygroundConnectionType Type, float HeightOffset);
};

// The board of one playground.
UCLASS(Blueprintable)
class APlaygroundBaseActor : public APlaygroundActor
{
    GENERATED_BODY()

public:
    UFUNCTION(BlueprintNativeEvent)
    void OnGameOver(bool Restore, bool PlayerWon);
};

// The conflict screen's backdrop; content subclasses carry the camera the screen is seen through.
UCLASS(Blueprintable)
class APlaygroundBackgroundActor : public APlaygroundActor
{
    GENERATED_BODY()

public:
    APlaygroundBackgroundActor();

    // Where the reserve rows are shown.
    UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
    USceneComponent* ReserveHeight = nullptr;
};
