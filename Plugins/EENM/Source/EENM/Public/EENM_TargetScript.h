#pragma once

#include "CoreMinimal.h"
#include "EENM_Types.h"
#include "Internationalization/Text.h"
#include "UObject/Object.h"
#include "UObject/WeakObjectPtr.h"
#include "EENM_TargetScript.generated.h"

class AEENM_EventManager;
class UEENM_Event;
class UWorld;

// Base of the scripts that choices and outcomes run on some of an event's targets. The manager
// binds a script (event, manager, world) before every call it makes on it.
UCLASS(Abstract, Blueprintable, EditInlineNew, DefaultToInstanced)
class UEENM_TargetScript : public UObject
{
    GENERATED_BODY()

public:
    UPROPERTY(BlueprintReadOnly, Transient)
    TWeakObjectPtr<UEENM_Event> Event;

    UPROPERTY(BlueprintReadOnly, Transient)
    TWeakObjectPtr<AEENM_EventManager> Manager;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 NumObjects = 1;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<FString> TargetNames;

    UPROPERTY(BlueprintReadWrite, Transient)
    TWeakObjectPtr<UObject> CreatedObject;

    virtual void RunScript(const TArray<UObject*>& Targets) {}
    virtual bool CanUseTargetClass(UClass* InClass) const { return false; }

    UFUNCTION(BlueprintNativeEvent)
    int32 GetCustomData(FName InName) const;

    UFUNCTION(BlueprintNativeEvent)
    float OverrideChoiceWeight(UObject* InController, float InWeight) const;

    UFUNCTION(BlueprintNativeEvent)
    bool GetMarkAsRejection() const;

    UFUNCTION(BlueprintNativeEvent)
    void GetCreatedObjectData(FName& OutName, UClass*& OutClass) const;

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

    UFUNCTION(BlueprintCallable)
    bool AddEventFormatting(const FString& InToken, const FText& InText);

    // Native only: the engine's text genders are not a reflected enum.
    bool AddEventGenderFormatting(const FString& InToken, ETextGender InGender);

    // Sets the event, manager and world, and clears the created object.
    void Bind(UEENM_Event* InEvent, AEENM_EventManager* InManager);

    UWorld* GetWorld() const override;

private:
    mutable TWeakObjectPtr<UWorld> CachedWorld;
};
