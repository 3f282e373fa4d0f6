/*
 * Gathers the player's choices for one intrigue action: setters store them, and getters turn the
 * weak references back into plain pointers. Everything chosen from the world is held weakly, so
 * this screen does not keep a caravan, spy or location alive, and a choice can turn null while the
 * screen is open. Because storing raises no notification, a widget that shows a value has to read
 * it again after a change.
 */
#pragma once

#include "CoreMinimal.h"
#include "Strategy/Tessaron_StateBase.h"
#include "IntrigueActionState.generated.h"

class UIntrigueAction;
class USpyBase;

// The screen where the player prepares an intrigue action: what the screen's widgets and
// scripts gather for it is stored here, without notifications.
UCLASS()
class AIntrigueActionState : public ATessaron_StateBase
{
    GENERATED_BODY()

public:
    // A strong reference, unlike the other choices declared here, so the action is not garbage
    // collected while this state holds it.
    UPROPERTY(BlueprintReadOnly)
    UIntrigueAction* IntrigueAction = nullptr;
    // Typed as a bare UObject, so readers have to cast it to the kind they expect.
    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<UObject> Target;
    UPROPERTY(BlueprintReadOnly)
    TArray<TWeakObjectPtr<UCaravanBase>> Caravans;
    UPROPERTY(BlueprintReadOnly)
    TArray<TWeakObjectPtr<UProfessionData>> Professions;
    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<USpyBase> AssignedSpy;
    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<UCharacterBase> OpposingCharacter;
    UPROPERTY(BlueprintReadOnly)
    TArray<TWeakObjectPtr<ALocationBase>> Locations;

    // Replaces the action alone; the target, spy and lists keep their earlier values until they
    // are set again.
    UFUNCTION(BlueprintCallable)
    void SetIntrigueAction(UIntrigueAction* NewIntrigueAction) { IntrigueAction = NewIntrigueAction; }
    UFUNCTION(BlueprintCallable)
    void SetTarget(UObject* InTarget) { Target = InTarget; }
    // Null both when no target was set and when the target has since been destroyed.
    UFUNCTION(BlueprintCallable)
    UObject* GetTarget() const { return Target.Get(); }
    UFUNCTION(BlueprintCallable)
    void SetSpy(USpyBase* inSpy);
    UFUNCTION(BlueprintCallable)
    USpyBase* GetSpy() const;
    UFUNCTION(BlueprintCallable)
    void SetOpposingCharacter(UCharacterBase* InCharacter);
    UFUNCTION(BlueprintCallable)
    UCharacterBase* GetOpposingCharacter() const;
    // The lists come back with null in place of destroyed entries.
    UFUNCTION(BlueprintCallable)
    void SetCaravans(const TArray<UCaravanBase*>& InCaravans);
    UFUNCTION(BlueprintCallable)
    TArray<UCaravanBase*> GetCaravans() const;
    UFUNCTION(BlueprintCallable)
    void SetProfessions(const TArray<UProfessionData*>& InProfessions);
    UFUNCTION(BlueprintCallable)
    TArray<UProfessionData*> GetProfessions() const;
    UFUNCTION(BlueprintCallable)
    void SetLocations(const TArray<ALocationBase*>& InLocations);
    UFUNCTION(BlueprintCallable)
    TArray<ALocationBase*> GetLocations() const;
    UFUNCTION(BlueprintCallable)
    void AddLocations(ALocationBase* InLocation);
    UFUNCTION(BlueprintCallable)
    void RemoveLocations(ALocationBase* InLocation);
    UFUNCTION(BlueprintCallable)
    void ResetLocations() { Locations.Empty(); }
    // The inherited resource list, without the notifications of AddResource.
    UFUNCTION(BlueprintCallable)
    void SetResources(const TArray<UResourceData*>& InResources) { Resources = InResources; }
    // Returns a copy, so editing the returned array leaves the state's own list unchanged.
    UFUNCTION(BlueprintCallable)
    TArray<UResourceData*> GetResources() const { return Resources; }
};
