#pragma once

#include "Actor.h"
#include "CoreMinimal.h"
#include "UObject/SoftObjectPath.h"
#include "CaravanVisualizer.generated.h"

class AMapManager;
class ANodeBase;
class AProvince;
class AStrategyPlayerController;
class UCaravanBase;
class UCaravanWidget;
class UStaticMesh;
class UStaticMeshComponent;

// The map actor that shows a caravan: a mesh by the caravan's kind (a boat on water) placed on
// the link it travels. The map manager hands them out and keeps hidden spares for reuse; a fake
// one has no caravan and wanders between fiefdoms to make the roads look busy.
UCLASS(Blueprintable)
class ACaravanVisualizer : public AActor
{
    GENERATED_BODY()

public:
    ACaravanVisualizer();

    UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
    UStaticMeshComponent* CaravanParent = nullptr;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSoftObjectPtr<UStaticMesh> ArmyCaravanMesh;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSoftObjectPtr<UStaticMesh> DelegationCaravanMesh;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSoftObjectPtr<UStaticMesh> CharacterCaravanMesh;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSoftObjectPtr<UStaticMesh> ResourcesCaravanMesh;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSoftObjectPtr<UStaticMesh> ProfessionCaravanMesh;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSoftObjectPtr<UStaticMesh> WaterCaravanMesh;
    UPROPERTY(BlueprintReadOnly, Transient)
    TWeakObjectPtr<UCaravanBase> Caravan;
    UPROPERTY(BlueprintReadOnly, Transient)
    UCaravanWidget* CaravanWidget = nullptr;
    UPROPERTY(BlueprintReadOnly, Transient)
    bool DidCreateWidget = false;
    UPROPERTY(BlueprintReadOnly, Transient)
    TWeakObjectPtr<AMapManager> MapManager;
    UPROPERTY(BlueprintReadOnly, Transient)
    TWeakObjectPtr<AStrategyPlayerController> PlayerController;
    UPROPERTY(BlueprintReadOnly, Transient)
    TArray<TWeakObjectPtr<ANodeBase>> Fake_Path;
    UPROPERTY(BlueprintReadOnly, Transient)
    bool Fake_Hidden = true;
    UPROPERTY(BlueprintReadOnly, Transient)
    TWeakObjectPtr<ANodeBase> Fake_CurrentNode;
    UPROPERTY(BlueprintReadOnly, Transient)
    float Fake_CurrentDistance = 0.f;
    UPROPERTY(BlueprintReadOnly, Transient)
    float Fake_WaitTime = 0.f;
    // The province the fake caravan was last found in, and where: the outline search is costly,
    // and a caravan crosses a border only now and then.
    TWeakObjectPtr<AProvince> Fake_Province;
    FVector Fake_ProvinceFoundAt = FVector::ZeroVector;
    bool Fake_ProvinceKnown = false;

    // The actor's particle effects; content shows them.
    UFUNCTION(BlueprintImplementableEvent)
    virtual void SetParticlesVisible(bool Visible) {}
    // Shows or hides the actor and its widget.
    UFUNCTION(BlueprintCallable)
    virtual void SetVisibility(bool Visible);

    void Initialize(UCaravanBase* InCaravan, AMapManager* InMapManager, float Scale);
    // The mesh of the caravan's kind, or the boat on water.
    void UpdateMesh();
    void SetFakeMesh(bool InWater);
    // Makes, rebinds or drops the widget over the caravan.
    void UpdateCaravanWidget();
    void SetWidgetScale(float Scale);
    // Takes the widget off the screen and forgets it, into the controller's pool if asked.
    void DropCaravanWidget(bool ToPool);
    // Hidden into the map manager's store, or destroyed.
    void Release(bool ToStorage);
    void SetFakeCurrentNode(ANodeBase* Node);

    void Tick(float DeltaSeconds) override;
    void EndPlay(const EEndPlayReason::Type EndPlayReason) override;
    void Destroyed() override;
};
