#pragma once

#include "CoreMinimal.h"
#include "Families/RankData.h"
#include "GameInstance/RestoredObject.h"
#include "Locations/LocationTypes.h"
#include "UObject/ScriptDelegates.h"
#include "RankBase.generated.h"

class UCharacterBase;
class UFamilyBase;
class UTessaron_GameInstance;

DECLARE_DYNAMIC_MULTICAST_DELEGATE(FOnRankOwnerChanged);

// One contender of a rank: the holder and the slot's own power.
USTRUCT(BlueprintType)
struct FRankSlot
{
    GENERATED_BODY()

    UPROPERTY(BlueprintReadOnly, SaveGame)
    TWeakObjectPtr<UObject> Object;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    int32 BasePower = -1;
};

// A rank that families or characters compete for. The number of slots comes from the rank
// class's defaults and never changes at run time. Holder and rank each keep their side of the
// link; each side writes its own field before it calls the other, so the mutual calls end.
UCLASS(Blueprintable)
class URankBase : public URestoredObject
{
    GENERATED_BODY()

public:
    UPROPERTY(BlueprintAssignable)
    FOnRankOwnerChanged OwnerChanged;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    URankData* RankData = nullptr;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TWeakObjectPtr<UObject> CurrentOwner;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly, SaveGame)
    TArray<FRankSlot> Slots;

    virtual void Initialize(UTessaron_GameInstance* GameInstance, URankData* InRankData) { RankData = InRankData; }
    UFUNCTION(BlueprintCallable)
    virtual void ClearAllEvents(UObject* Object);
    UFUNCTION(BlueprintCallable)
    virtual void ClearEvents() { OwnerChanged.Clear(); }
    // -1 for an index outside the slots.
    UFUNCTION(BlueprintPure)
    virtual int32 GetSlotPower(int32 Index) const;
    UFUNCTION(BlueprintCallable)
    virtual bool AddToSlot(UObject* InObject);
    UFUNCTION(BlueprintCallable)
    virtual bool RemoveFromSlot(UObject* InObject, bool InSort);
    UFUNCTION(BlueprintCallable)
    virtual void ClearSlots();
    UFUNCTION(BlueprintCallable)
    virtual void SetCurrentOwner(UObject* InObject) { CurrentOwner = InObject; }

    UFUNCTION(BlueprintPure)
    URankData* GetRankData() const { return RankData; }
    UFUNCTION(BlueprintPure)
    FText GetTitle() const { return RankData ? RankData->Title.Text : FText(); }
    UFUNCTION(BlueprintPure)
    int32 GetLevel() const { return RankData ? RankData->Level : 0; }
    UFUNCTION(BlueprintPure)
    UObject* GetCurrentOwner() const { return CurrentOwner.Get(); }
    UFUNCTION(BlueprintPure)
    bool HasOwner() const { return CurrentOwner.IsValid(); }
    UFUNCTION(BlueprintPure)
    int32 GetNumSlots() const { return Slots.Num(); }
    UFUNCTION(BlueprintPure)
    bool HasFreeSlots() const { return NumOfFreeSlots() > 0; }
    UFUNCTION(BlueprintPure)
    int32 NumOfFreeSlots() const;
    // None for an index outside the slots.
    UFUNCTION(BlueprintPure)
    UObject* GetSlotObject(int32 Index) const;
    UFUNCTION(BlueprintPure)
    bool IsSlotObject(UObject* InObject) const { return GetObjectSlotIndex(InObject) != INDEX_NONE; }
    UFUNCTION(BlueprintPure)
    int32 GetObjectSlotIndex(UObject* InObject) const;
    // Sorts first; the 1-based place, or the number of slots when the object sits in none.
    UFUNCTION(BlueprintCallable)
    int32 GetObjectPosition(UObject* InObject);
    UFUNCTION(BlueprintPure)
    float GetModifier(EModifierEffectType Type) const;

    UFUNCTION(BlueprintCallable)
    void AddPower(UObject* InObject, int32 InPower);
    // 5 to 100 more for every occupied slot.
    UFUNCTION(BlueprintCallable)
    void GiveRandomPower();
    // Highest power first; every power is read before any slot moves, equals keep slot order.
    UFUNCTION(BlueprintCallable)
    void SortByPower();
    // The first strictly strongest living contender above -1 becomes the owner, then the slots
    // are emptied.
    UFUNCTION(BlueprintCallable)
    virtual bool SetNewOwnerByPower();

protected:
    // The free slot's object is none, or a holder that is gone.
    static bool IsFree(const FRankSlot& Slot) { return !Slot.Object.IsValid(); }
};

// The rank class held by families: a slot's power adds the family's rank points.
UCLASS(Blueprintable)
class UFamilyRank : public URankBase
{
    GENERATED_BODY()

public:
    int32 GetSlotPower(int32 Index) const override;
    bool AddToSlot(UObject* InObject) override;
    bool RemoveFromSlot(UObject* InObject, bool InSort) override;
    // Every family that sat in the slots gets its rank event when its head lives.
    void ClearSlots() override;
    void SetCurrentOwner(UObject* InObject) override;

    UFUNCTION(BlueprintPure)
    UFamilyBase* GetSlotFamily(int32 Index) const;
    UFUNCTION(BlueprintPure)
    int32 GetPowerForFamily(UFamilyBase* InFamily) const;
    // The player's head first, then the other contenders' heads, in slot order.
    UFUNCTION(BlueprintCallable)
    TArray<UCharacterBase*> GetFamilyHeads() const;
    // The family's rank points for this rank.
    UFUNCTION(BlueprintPure)
    int32 GetPowerPointsForFamily(UFamilyBase* Family) const;
};

// The rank class held by characters.
UCLASS(Blueprintable)
class UCharacterRank : public URankBase
{
    GENERATED_BODY()

public:
    bool AddToSlot(UObject* InObject) override;
    bool RemoveFromSlot(UObject* InObject, bool InSort) override;
    void ClearSlots() override;
    void SetCurrentOwner(UObject* InObject) override;
};
