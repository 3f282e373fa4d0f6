#pragma once

#include "CoreMinimal.h"
#include "AutoText.h"
#include "Characters/UnitBase.h"
#include "Conflicts/ConflictTypes.h"
#include "Families/FamilyData.h"
#include "Math/Vector2D.h"
#include "UObject/Object.h"
#include "UObject/ScriptDelegates.h"
#include "PlaygroundTemplate.generated.h"

class AConflictResolutionState;
class APlaygroundSlotActor;
class UObjectiveData;
class UPlaygroundBase;
class UPlaygroundTemplate;

DECLARE_DYNAMIC_MULTICAST_DELEGATE(FPlaygroundSlotEvent);

// One place on a playground's board; its index in the template's Slots is its node number.
UCLASS(BlueprintType, EditInlineNew, DefaultToInstanced)
class UPlaygroundSlot : public UObject
{
    GENERATED_BODY()

public:
    UPlaygroundSlot();

    UPROPERTY(EditAnywhere, BlueprintReadOnly, SaveGame)
    EPlaygroundSlotType Type = EPlaygroundSlotType::N;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    float ChangeProgress = 0.f;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    EPlaygroundSlotType CurrentChangeType = EPlaygroundSlotType::N;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    EPlaygroundSlotType StartSlotType = EPlaygroundSlotType::N;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    bool IsReserve = false;
    UPROPERTY(EditAnywhere, BlueprintReadOnly, SaveGame)
    TArray<int32> ConnectedNodes;
    UPROPERTY(EditAnywhere, BlueprintReadOnly, SaveGame)
    TArray<int32> HighPriorityConnections;
    UPROPERTY(EditAnywhere, BlueprintReadOnly, SaveGame)
    FVector2D Position;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    float AutomoveDelay = 0.f;
    // The object's index in the engine's object table, taken when it is made.
    UPROPERTY(Transient)
    uint32 UniqueId = 0;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TWeakObjectPtr<UUnitBase> Unit;
    UPROPERTY(Transient)
    TWeakObjectPtr<APlaygroundSlotActor> SlotActor;
    UPROPERTY(BlueprintAssignable)
    FPlaygroundSlotEvent UnitChanged;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TWeakObjectPtr<UUnitBase> OwnerUnit;

    // The template holding the slot; none for reserve and panic slots.
    UFUNCTION(BlueprintPure)
    UPlaygroundTemplate* GetPlayground() const;
    UFUNCTION(BlueprintPure)
    UPlaygroundBase* GetPlaygroundBase() const;
    // The conflict state the slot belongs to: its template's, or the state holding a reserve or
    // panic slot.
    AConflictResolutionState* GetConflictResolution() const;
    UFUNCTION(BlueprintPure)
    bool HasUnit() const { return Unit.IsValid(); }
    UFUNCTION(BlueprintPure)
    bool IsSlotProgressing() const { return ChangeProgress > 0.f || Type != CurrentChangeType; }
    UFUNCTION(BlueprintPure)
    bool IsStartSlot() const { return StartSlotType != EPlaygroundSlotType::N; }
    // No conquest under way: the slot holds its Type completely.
    UFUNCTION(BlueprintPure)
    bool IsSettled() const { return ChangeProgress <= 0.f && CurrentChangeType == Type; }
    // Whether the unit may enter the slot now; the rules are checked in a fixed order and the
    // first that fails answers.
    UFUNCTION(BlueprintCallable)
    bool CanUnitUseSlot(UUnitBase* InUnit, bool CheckFree, bool IgnoreCurrentlyConquering, bool Debug = false) const;
    // The connected slots the unit may use, in connection order.
    UFUNCTION(BlueprintCallable)
    bool GetAdjacentSlots(UUnitBase* InUnit, TArray<UPlaygroundSlot*>& OutSlots, bool CheckFree) const;
    // One conquest step toward InType: a team's slot first turns neutral, and progress toward
    // another type first runs back to zero.
    UFUNCTION(BlueprintCallable)
    void ChangeSlotToType(EPlaygroundSlotType InType, float DeltaTime);
    // Puts the unit on the slot. A unit already standing elsewhere swaps places with the slot's
    // occupant; in the fight both travel there, otherwise they stand there at once. None
    // clears the slot.
    UFUNCTION(BlueprintCallable)
    void SetUnit(UUnitBase* InUnit, bool AllowTriggerAction);
    // The template's slots named by ConnectedNodes, numbers outside it and null slots skipped.
    UFUNCTION(BlueprintCallable)
    bool GetConnectedSlots(TArray<UPlaygroundSlot*>& OutSlots) const;
    UFUNCTION(BlueprintCallable)
    bool GetHighPrioritySlots(TArray<UPlaygroundSlot*>& OutSlots) const;
    UFUNCTION(BlueprintCallable)
    bool GetLowPrioritySlots(TArray<UPlaygroundSlot*>& OutSlots) const;
    UFUNCTION(BlueprintPure)
    bool IsConnectedToSlot(const UPlaygroundSlot* Other) const;
    UFUNCTION(BlueprintPure)
    bool IsHighPriorityConnected(const UPlaygroundSlot* Other) const;
    // N and O slots, and slots with a connected slot of another non-neutral type.
    UFUNCTION(BlueprintPure)
    bool IsFrontRow() const;
    // The slots within InRange connections, nearest first; empty below 1.
    UFUNCTION(BlueprintCallable)
    bool GetSlotsInRange(TArray<UPlaygroundSlot*>& OutSlots, int32 InRange) const;
    UFUNCTION(BlueprintPure)
    FVector2D GetPositionScaledToWidget(float WidgetWide, float WidgetTall) const;

private:
    void GetLinkedSlots(TArray<UPlaygroundSlot*>& OutSlots, int32 Filter) const;
};

// A slot where content places an objective.
UCLASS(BlueprintType, EditInlineNew, DefaultToInstanced)
class UObjectiveSlot : public UPlaygroundSlot
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere, BlueprintReadOnly, SaveGame)
    UObjectiveData* ObjectiveType = nullptr;
};

// One connection between two slots as a widget draws it.
USTRUCT(BlueprintType)
struct FSlotConnectionDisplay
{
    GENERATED_BODY()

    UPROPERTY(BlueprintReadOnly)
    FVector2D Position;
    UPROPERTY(BlueprintReadOnly)
    float Distance = 0.f;
    UPROPERTY(BlueprintReadOnly)
    float Angle = 0.f;
    UPROPERTY(BlueprintReadOnly)
    int32 StartNode = 0;
    UPROPERTY(BlueprintReadOnly)
    int32 EndNode = 0;
};

// A slot layout a playground may be fought on.
UCLASS(BlueprintType)
class UPlaygroundTemplate : public UObject
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere, BlueprintReadOnly, SaveGame)
    float PlaygroundRadius = 1024.f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool FixedRadius = true;
    UPROPERTY(EditAnywhere, BlueprintReadOnly, SaveGame, Instanced)
    TArray<UPlaygroundSlot*> Slots;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<FAutoText> MilitaryTacticalInfo;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<FAutoText> SocialTacticalInfo;
    UPROPERTY(Transient)
    TWeakObjectPtr<AConflictResolutionState> ConflictResolution;

    // No slots, only N and O slots, or exactly Teams team types.
    UFUNCTION(BlueprintPure)
    bool SupportsTeamsCount(int32 Teams) const;
    // The team types present from A upward, ending at the first missing one.
    UFUNCTION(BlueprintPure)
    int32 GetSlotTypesCount() const;
    UFUNCTION(BlueprintPure)
    int32 GetNeutralSlotsCount() const;
    UFUNCTION(BlueprintPure)
    bool HasOnlyNeutralSlots() const;
    UFUNCTION(BlueprintPure)
    UPlaygroundSlot* GetUnitSlot(const UUnitBase* InUnit) const;
    UFUNCTION(BlueprintPure)
    bool AttackingBetweenSlots(int32 Slot1, int32 Slot2) const;
    UFUNCTION(BlueprintPure)
    bool HasUnitsInFrontRow(const UFamilyData* InFamily, const UUnitBase* IgnoredUnit) const;
    UFUNCTION(BlueprintPure)
    bool IsTheOnlyFamily(const UFamilyData* InFamily, bool IgnoreMovingCharacters) const;
    UFUNCTION(BlueprintCallable)
    void GetSlotConnections(float WidgetWide, float WidgetTall, TArray<FSlotConnectionDisplay>& Connections) const;

    UPlaygroundSlot* GetSlotAt(int32 Node) const { return Slots.IsValidIndex(Node) ? Slots[Node] : nullptr; }

private:
    bool IsAttackingSlot(int32 From, int32 To) const;
};
