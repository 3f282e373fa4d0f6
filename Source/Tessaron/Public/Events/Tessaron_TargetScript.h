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

    // The plug-in's hooks: running hands the targets to Activate; a class is usable when it is
    // valid at some index of the script's objects.
    void RunScript(const TArray<UObject*>& Targets) override { Activate(Targets); }
    bool CanUseTargetClass(UClass* InClass) const override;

    // Whether the script's targets may change while its event is shown.
    virtual bool IsDynamic() const { return false; }
    // Turns the objects into the script's typed objects and raises its content event.
    virtual void Activate(const TArray<UObject*>& Objects) {}
    // Whether an object of the class may stand at that position of the script's objects.
    virtual bool IsValidObjectClass(UClass* InClass, int32 Index) const { return false; }

protected:
    // An event that hands the script an object it cannot use is broken content, which mods can
    // bring: the message is logged and sent to analytics and the script is skipped.
    void ReportUnusableObject(const FString& Message) const;
    // The event's object name for messages; "NULL" without an event.
    FString GetEventNameForMessage() const;
};
