#pragma once

#include "CoreMinimal.h"
#include "Locations/LocationTypes.h"
#include "UObject/WeakObjectPtr.h"
#include "Modifiers.generated.h"

class UObject;
class UResourceData;

// One adjustment of a game value or of a resource, placed by an invoker.
USTRUCT(BlueprintType)
struct FModifier
{
    GENERATED_BODY()

    // Days until it expires; 0 or less is permanent.
    UPROPERTY(EditAnywhere, BlueprintReadWrite, SaveGame)
    int32 DaysLeft = 0;
    UPROPERTY(BlueprintReadWrite, SaveGame)
    TWeakObjectPtr<UObject> Invoker;
    UPROPERTY(EditAnywhere, BlueprintReadWrite, SaveGame)
    UResourceData* TargetResource = nullptr;
    UPROPERTY(EditAnywhere, BlueprintReadWrite, SaveGame)
    EModifierEffectType ModifierEffectType = EModifierEffectType::HappinessConsumptionMultiplier;
    UPROPERTY(EditAnywhere, BlueprintReadWrite, SaveGame)
    EModifierInvokerType InvokerType = EModifierInvokerType::Unknown;
    UPROPERTY(EditAnywhere, BlueprintReadWrite, SaveGame)
    float Value = 0.f;
};

// The modifiers of one owner (a location, a profession, a family or the whole map) with the
// plain sum of their values per effect type and per resource, so readers never walk the list.
// Readers add the sums of the containers that apply and use 1 + sum as a factor.
USTRUCT(BlueprintType)
struct FModifiers
{
    GENERATED_BODY()

    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<FModifier> Modifiers;
    UPROPERTY(BlueprintReadOnly, Transient)
    TMap<EModifierEffectType, float> CalculatedMultipliers;
    UPROPERTY(BlueprintReadOnly, Transient)
    TMap<UResourceData*, float> ResourceMultipliers;

    bool AddModifier(EModifierEffectType Type, float Value, int32 Duration, UObject* Invoker, EModifierInvokerType InvokerType);
    bool AddResourceModifier(UResourceData* Resource, float Value, int32 Duration, UObject* Invoker);
    // Every modifier whose invoker resolves to Invoker, walked last to first; a null invoker
    // removes the modifiers whose invoker is gone or was never set.
    void RemoveModifiers(const UObject* Invoker);
    void RemoveModifiersOfType(EModifierEffectType Type, const UObject* Invoker);
    // One day passes; true when a modifier expired.
    bool UpdateModifiers();
    // Repairs the saved types and rebuilds both sums. A resource modifier whose resource is gone
    // (it no longer loads) cannot be repaired: it is dropped, and the count dropped is returned.
    int32 Initialize();
    void RecalculateMultiplier(EModifierEffectType Type);
    void RecalculateResourceMultiplier(UResourceData* Resource);

    // The sums; 0 for a type or resource without an entry.
    float GetMultiplier(EModifierEffectType Type) const;
    float GetResourceMultiplier(const UResourceData* Resource) const;
};
