#pragma once

#include "CoreMinimal.h"
#include "Events/Tessaron_TargetScript.h"
#include "Internationalization/Text.h"
#include "Tessaron_ScriptTypes.generated.h"

class UCaravanBase;
class UCharacterBase;
class UDelegationBase;
class UDelegationData;
class UFamilyBase;
class UIncidentBase;
class UProfessionData;
class USpyBase;

// The game's script types, one per kind of target. Content derives the actual scripts and
// implements OnActivate; the casting types put none where an object does not fit, the converting
// types skip the whole script at the first object they cannot use.

UCLASS(Abstract, Blueprintable, EditInlineNew)
class UBuildingScript : public UTessaron_TargetScript
{
    GENERATED_BODY()

public:
    void Activate(const TArray<UObject*>& Objects) override;
    bool IsValidObjectClass(UClass* InClass, int32 Index) const override;
    UFUNCTION(BlueprintNativeEvent)
    void OnActivate(const TArray<UProfessionData*>& Buildings);
};

UCLASS(Abstract, Blueprintable, EditInlineNew)
class UCaravanScript : public UTessaron_TargetScript
{
    GENERATED_BODY()

public:
    void Activate(const TArray<UObject*>& Objects) override;
    bool IsValidObjectClass(UClass* InClass, int32 Index) const override;
    // Once per caravan among the objects.
    UFUNCTION(BlueprintNativeEvent)
    void OnActivate(UCaravanBase* Caravan);
};

UCLASS(Abstract, Blueprintable, EditInlineNew)
class UMultiCaravanScript : public UTessaron_TargetScript
{
    GENERATED_BODY()

public:
    void Activate(const TArray<UObject*>& Objects) override;
    bool IsValidObjectClass(UClass* InClass, int32 Index) const override;
    UFUNCTION(BlueprintNativeEvent)
    void OnActivate(const TArray<UCaravanBase*>& Caravans);
};

UCLASS(Abstract, Blueprintable, EditInlineNew)
class UCharacterScript : public UTessaron_TargetScript
{
    GENERATED_BODY()

public:
    void Activate(const TArray<UObject*>& Objects) override;
    bool IsValidObjectClass(UClass* InClass, int32 Index) const override;
    UFUNCTION(BlueprintNativeEvent)
    void OnActivate(const TArray<UCharacterBase*>& Characters);
    // The running delegation of that kind led by the first of the characters who leads one.
    UFUNCTION(BlueprintPure)
    static UDelegationBase* GetRelatedDelegation(const TArray<UCharacterBase*>& Characters, UDelegationData* InDelegation);
};

UCLASS(Abstract, Blueprintable, EditInlineNew)
class UCharacterScriptDynamic : public UCharacterScript
{
    GENERATED_BODY()

public:
    bool IsDynamic() const override { return true; }
};

UCLASS(Abstract, Blueprintable, EditInlineNew)
class UDelegationScript : public UTessaron_TargetScript
{
    GENERATED_BODY()

public:
    void Activate(const TArray<UObject*>& Objects) override;
    bool IsValidObjectClass(UClass* InClass, int32 Index) const override;
    UFUNCTION(BlueprintNativeEvent)
    void OnActivate(UDelegationBase* Delegation);
};

UCLASS(Abstract, Blueprintable, EditInlineNew)
class UFamilyScript : public UTessaron_TargetScript
{
    GENERATED_BODY()

public:
    void Activate(const TArray<UObject*>& Objects) override;
    bool IsValidObjectClass(UClass* InClass, int32 Index) const override;
    UFUNCTION(BlueprintNativeEvent)
    void OnActivate(const TArray<UFamilyBase*>& Families);
};

UCLASS(Abstract, Blueprintable, EditInlineNew)
class UIncidentScript : public UTessaron_TargetScript
{
    GENERATED_BODY()

public:
    void Activate(const TArray<UObject*>& Objects) override;
    bool IsValidObjectClass(UClass* InClass, int32 Index) const override;
    UFUNCTION(BlueprintNativeEvent)
    void OnActivate(const TArray<UIncidentBase*>& Incidents);
};

// The leading NumCharacters objects are characters, the rest caravans.
UCLASS(Abstract, Blueprintable, EditInlineNew)
class UMultiScript : public UTessaron_TargetScript
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 NumCharacters = 0;

    void Activate(const TArray<UObject*>& Objects) override;
    bool IsValidObjectClass(UClass* InClass, int32 Index) const override;
    UFUNCTION(BlueprintNativeEvent)
    void OnActivate(const TArray<UCaravanBase*>& Caravans, const TArray<UCharacterBase*>& Characters);
};

UCLASS(Abstract, Blueprintable, EditInlineNew)
class UObjectiveScript : public UTessaron_TargetScript
{
    GENERATED_BODY()

public:
    void Activate(const TArray<UObject*>& Objects) override;
    bool IsValidObjectClass(UClass* InClass, int32 Index) const override;
    UFUNCTION(BlueprintNativeEvent)
    void OnActivate(UFamilyBase* Family);
};

// The leading NumCharacters objects are characters, the rest professions.
UCLASS(Abstract, Blueprintable, EditInlineNew)
class UProfessionMultiScript : public UTessaron_TargetScript
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 NumCharacters = 0;

    void Activate(const TArray<UObject*>& Objects) override;
    bool IsValidObjectClass(UClass* InClass, int32 Index) const override;
    UFUNCTION(BlueprintNativeEvent)
    void OnActivate(const TArray<UProfessionData*>& Professions, const TArray<UCharacterBase*>& Characters);
};

UCLASS(Abstract, Blueprintable, EditInlineNew)
class USpyScript : public UTessaron_TargetScript
{
    GENERATED_BODY()

public:
    void Activate(const TArray<UObject*>& Objects) override;
    bool IsValidObjectClass(UClass* InClass, int32 Index) const override;
    UFUNCTION(BlueprintNativeEvent)
    void OnActivate(const TArray<USpyBase*>& Spies);
};

// Hands content the titles of its targets, keyed by target name, for system-log lines.
UCLASS(Abstract, Blueprintable, EditInlineNew)
class UTitleScript : public UTessaron_TargetScript
{
    GENERATED_BODY()

public:
    bool IsDynamic() const override { return true; }
    void Activate(const TArray<UObject*>& Objects) override;
    bool IsValidObjectClass(UClass* InClass, int32 Index) const override;
    UFUNCTION(BlueprintNativeEvent)
    void OnActivate(const TMap<FString, FText>& Titles, const TArray<UObject*>& Objects);
    // The text formatted with one named argument per title; true when the result is not empty.
    UFUNCTION(BlueprintCallable)
    static bool FormatSystemLogText(const FText& InText, const TMap<FString, FText>& Titles, FText& OutText);
};
