#pragma once

#include "CoreMinimal.h"
#include "EENM_TargetScript.h"
#include "Tessaron_TargetScript.generated.h"

class ALocationBase;
class UCaravanBase;
class UCharacterBase;
class UDelegationBase;
class UFamilyBase;
class UIncidentBase;
class UProfessionData;

// Base of the game's event target scripts, one subclass per kind of target. Its conversions turn
// any event target into the game object it stands for; an unsuitable object gives none.
UCLASS(Abstract, Blueprintable, EditInlineNew, DefaultToInstanced)
class UTessaron_TargetScript : public UEENM_TargetScript
{
    GENERATED_BODY()

public:
    UFUNCTION(BlueprintPure)
    static bool CanGetCaravan(UClass* InClass);
    UFUNCTION(BlueprintPure)
    static UCaravanBase* GetCaravan(UObject* InObject);
    UFUNCTION(BlueprintPure)
    static bool CanGetCharacter(UClass* InClass);
    // A profession gives its overseer or its owner's head; a delegation its other character.
    UFUNCTION(BlueprintPure)
    static UCharacterBase* GetCharacter(UObject* InObject);
    UFUNCTION(BlueprintPure)
    static bool CanGetDelegation(UClass* InClass);
    UFUNCTION(BlueprintPure)
    static UDelegationBase* GetDelegation(UObject* InObject);
    UFUNCTION(BlueprintPure)
    static bool CanGetFamily(UClass* InClass);
    UFUNCTION(BlueprintPure)
    static UFamilyBase* GetFamily(UObject* InObject);
    UFUNCTION(BlueprintPure)
    static bool CanGetIncident(UClass* InClass);
    UFUNCTION(BlueprintPure)
    static UIncidentBase* GetIncident(UObject* InObject);
    UFUNCTION(BlueprintPure)
    static bool CanGetLocation(UClass* InClass);
    // A character gives its family's fiefdom.
    UFUNCTION(BlueprintPure)
    static ALocationBase* GetLocation(UObject* InObject);
    UFUNCTION(BlueprintPure)
    static bool CanGetProfession(UClass* InClass);
    UFUNCTION(BlueprintPure)
    static UProfessionData* GetProfession(UObject* InObject);
};
