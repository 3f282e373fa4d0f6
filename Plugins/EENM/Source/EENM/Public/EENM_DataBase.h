#pragma once

#include "CoreMinimal.h"
#include "EENM_Types.h"
#include "UObject/Object.h"
#include "EENM_DataBase.generated.h"

class AEENM_EventManager;
class UEENM_Event;
class UEENM_EventBase;

// Base of the formula (float) and requirement (bool) nodes that event assets are built of.
// Nodes are sub-objects of their event and reach the evaluating manager only through the
// current event manager (EENM_CurrentManager.h).
UCLASS(Abstract, BlueprintType, EditInlineNew, DefaultToInstanced)
class UEENM_DataBase : public UObject
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    EEENM_FormulaContext FormulaContext = EEENM_FormulaContext::BASIC_SETTINGS;

    // The node's formula as one line of text; empty when a needed child is missing.
    UFUNCTION(BlueprintPure)
    virtual FString GetFullFormula() const;

    // Whether the tree uses InObject for InTarget (to mark the choices that involve an asset).
    virtual bool DoesUseAsset(UObject* InObject, UObject* InTarget) const;

    UFUNCTION(BlueprintPure)
    UEENM_Event* GetEvent() const;

    UFUNCTION(BlueprintPure)
    AEENM_EventManager* GetManager() const;

    UFUNCTION(BlueprintPure)
    UObject* GetTarget(FEENM_TargetSelector& Target) const;

    UFUNCTION(BlueprintPure)
    float GetTargetFloat(FEENM_TargetFloatSelector& TargetFloat) const;

    UFUNCTION(BlueprintPure)
    bool GetTargetBoolean(FEENM_TargetBooleanSelector& TargetBoolean) const;

    UFUNCTION(BlueprintPure)
    float GetGlobalData(const FEENM_GlobalDataSelector& GlobalData) const;

    UFUNCTION(BlueprintPure)
    float GetCustomFloat(const FEENM_CustomFloatSelector& CustomFloat) const;

    UFUNCTION(BlueprintPure)
    int32 GetCustomInteger(const FEENM_CustomFloatSelector& CustomFloat) const;

    // A hook for authoring tools; does nothing in the game.
    UFUNCTION(BlueprintCallable)
    void DebugFoundObject(UEENM_DataBase* InData, UObject* InObject, const FEENM_TargetSelector& TargetSelector) const;

    // The first event base along the outer chain.
    UEENM_EventBase* GetOwningEventBase() const;

protected:
    // Present: set and not pending destruction.
    static bool IsPresent(const UObject* Object);
    // Absent children answer no.
    static bool ChildUsesAsset(const UEENM_DataBase* Child, UObject* InObject, UObject* InTarget);
};

// A formula node: a 32-bit float.
UCLASS(Abstract, BlueprintType, EditInlineNew, DefaultToInstanced)
class UEENM_Data : public UEENM_DataBase
{
    GENERATED_BODY()

public:
    virtual float CalculateValue() const;
};

// A requirement node: a bool.
UCLASS(Abstract, BlueprintType, EditInlineNew, DefaultToInstanced)
class UEENM_Requirement : public UEENM_DataBase
{
    GENERATED_BODY()

public:
    virtual bool IsRequirementTrue() const;
};

// A formula leaf whose value a content subclass computes.
UCLASS(Abstract, Blueprintable, EditInlineNew, DefaultToInstanced)
class UEENM_DataScript : public UEENM_Data
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FName SimpleName;

    UFUNCTION(BlueprintNativeEvent)
    bool GetDoesUseAsset(UObject* InObject, UObject* InTarget) const;

    UFUNCTION(BlueprintNativeEvent)
    float CalculateScalarValue() const;

    float CalculateValue() const override;
    bool DoesUseAsset(UObject* InObject, UObject* InTarget) const override;
};

// A requirement leaf whose value a content subclass computes.
UCLASS(Abstract, Blueprintable, EditInlineNew, DefaultToInstanced)
class UEENM_RequirementScript : public UEENM_Requirement
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FName SimpleName;

    UFUNCTION(BlueprintNativeEvent)
    bool GetDoesUseAsset(UObject* InObject, UObject* InTarget) const;

    UFUNCTION(BlueprintNativeEvent)
    bool GetIsRequirementTrue() const;

    bool IsRequirementTrue() const override;
    bool DoesUseAsset(UObject* InObject, UObject* InTarget) const override;
};
