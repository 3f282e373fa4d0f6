#pragma once

#include "CoreMinimal.h"
#include "Kismet/BlueprintFunctionLibrary.h"
#include "Math/Color.h"
#include "Math/Rotator.h"
#include "Math/Vector.h"
#include "Slate/SlateEnums.h"
#include "UObject/ScriptDelegates.h"

#include "BasicSettings_Utils.generated.h"

class AActor;
class UActorComponent;
class UAudioComponent;
class UMaterialInstanceDynamic;
class UMaterialInterface;
class UScaleBox;

// Result true: ObjectA is ordered before ObjectB.
DECLARE_DYNAMIC_DELEGATE_ThreeParams(DelegateUBasicSettingsCompareObjects, UObject*, ObjectA, UObject*, ObjectB, bool&, Result);

// Small helpers the plug-in offers to content and native code: float and angle functions,
// console variables by name, the UI scale, property copying, reference search, audio play
// time and sorting of object arrays through a comparison delegate.
UCLASS()
class UBasicSettings_Utils : public UBlueprintFunctionLibrary
{
    GENERATED_BODY()

public:
    // --- Math ---
    UFUNCTION(BlueprintPure, Category = "Math")
    static float Angle180to360(float Angle);
    UFUNCTION(BlueprintPure, Category = "Math")
    static float Angle360to180(float Angle);
    UFUNCTION(BlueprintPure, Category = "Math")
    static float Approach(float Target, float Value, float Interval);
    UFUNCTION(BlueprintPure, Category = "Math")
    static float Wrap(float Value, float Range);
    UFUNCTION(BlueprintPure, Category = "Math")
    static float RemapFloat(float val, float A, float B, float C, float D);
    UFUNCTION(BlueprintPure, Category = "Math")
    static float RemapFloatClamped(float val, float A, float B, float C, float D);
    UFUNCTION(BlueprintPure, Category = "Math")
    static int32 RemapIntClamped(int32 val, int32 A, int32 B, int32 C, int32 D);
    UFUNCTION(BlueprintCallable, Category = "Math")
    static FRotator RotateYawTowards(FRotator CurrentAngle, FRotator TargetAngle, float Speed);
    UFUNCTION(BlueprintCallable, Category = "Math")
    static FVector GetClosestPointToLine(FVector Start, FVector End, FVector Point);
    UFUNCTION(BlueprintCallable, Category = "Math")
    static float LinePointDist(FVector Start, FVector End, FVector Point);
    UFUNCTION(BlueprintPure, Category = "Math")
    static FLinearColor GetColorFromVector(FVector Position);
    UFUNCTION(BlueprintPure, Category = "Math")
    static FVector GetVectorFromColor(FLinearColor Color);

    // Counts Timer down by DeltaTime; true (and Timer 0) once it has run out.
    UFUNCTION(BlueprintCallable, Category = "Math")
    static bool UpdateTimer(float& Timer, float DeltaTime);

    // --- Console variables; unknown names read as neutral values and ignore sets ---
    UFUNCTION(BlueprintPure, Category = "Console")
    static bool GetConsoleVariableBoolean(const FString& Name);
    UFUNCTION(BlueprintPure, Category = "Console")
    static float GetConsoleVariableFloat(const FString& Name);
    UFUNCTION(BlueprintPure, Category = "Console")
    static int32 GetConsoleVariableInt(const FString& Name);
    UFUNCTION(BlueprintPure, Category = "Console")
    static FString GetConsoleVariableString(const FString& Name);
    UFUNCTION(BlueprintCallable, Category = "Console")
    static void SetConsoleVariableBoolean(const FString& Name, bool Value);
    UFUNCTION(BlueprintCallable, Category = "Console")
    static void SetConsoleVariableFloat(const FString& Name, float Value);
    UFUNCTION(BlueprintCallable, Category = "Console")
    static void SetConsoleVariableInt(const FString& Name, int32 Value);
    UFUNCTION(BlueprintCallable, Category = "Console")
    static void SetConsoleVariableString(const FString& Name, const FString& Value);

    // --- UI scale: the ApplicationScale of the engine's user-interface settings ---
    UFUNCTION(BlueprintPure, Category = "UI")
    static float GetUIScale();
    // Also writes it to the Engine config, so the scale persists across runs.
    UFUNCTION(BlueprintCallable, Category = "UI")
    static void SetUIScale(float InUIScale);
    // The scale the box gave its content at its last layout; 1 before it was laid out.
    UFUNCTION(BlueprintPure, Category = "UI")
    static float GetWidgetScaleboxScale(UScaleBox* Scalebox);

    // --- Objects ---
    UFUNCTION(BlueprintCallable, Category = "Objects")
    static UActorComponent* GetComponentByName(AActor* Actor, FName Name);
    UFUNCTION(BlueprintCallable, Category = "Objects")
    static void CopyProperties(AActor* Source, AActor* Target, bool SavedPropertiesOnly, bool EditableOnly, bool IgnoreAssets);
    // Copies InMaterial's parameter values onto InCurrentDynamic (when given), then returns a
    // new dynamic instance of InMaterial in every case (null without a material).
    UFUNCTION(BlueprintCallable, Category = "Objects")
    static UMaterialInstanceDynamic* CopyOrCreateDynamicMaterial(UObject* WorldContextObject, UMaterialInstanceDynamic* InCurrentDynamic,
                                                                 UMaterialInterface* InMaterial);
    // Every live object (class defaults excepted) that refers directly to Object.
    UFUNCTION(BlueprintCallable, Category = "Objects")
    static bool FindReferincingObjects_Expensive(UObject* Object, TArray<UObject*>& OutObjects);

    // Seconds since the component last started playing, within one play of a looping sound.
    UFUNCTION(BlueprintCallable, Category = "Audio")
    static float GetAudioPlayTime(UAudioComponent* InAudioComponent);

    // --- Sorting with an introspective sort; not stable ---
    UFUNCTION(BlueprintPure, Category = "Sorting")
    static TArray<UObject*> SortObjectArray(const TArray<UObject*>& ObjectArray, const DelegateUBasicSettingsCompareObjects& Comparator, bool Reversed);
    UFUNCTION(BlueprintCallable, Category = "Sorting")
    static void SortObjectArrayDirectly(TArray<UObject*>& ObjectArray, const DelegateUBasicSettingsCompareObjects& Comparator, bool Reversed);

    // --- Editor functions: the game never runs inside an editor ---
    // Seconds since the program started.
    UFUNCTION(BlueprintPure, Category = "Editor")
    static float GetEditorTime();
    UFUNCTION(BlueprintPure, Category = "Editor")
    static bool IsEditor();
    // Widgets shown only in the editor stay collapsed in the game.
    UFUNCTION(BlueprintPure, Category = "Editor")
    static ESlateVisibility GetEditorVisibleOnly(ESlateVisibility InEditorVisibility);
    UFUNCTION(BlueprintCallable, Category = "Editor")
    static void OpenEditor(UObject* Object);
    UFUNCTION(BlueprintCallable, Category = "Editor")
    static void OpenBlueprintEditor(UClass* Class);
    // Discards the message: problem reports from game code show nothing.
    UFUNCTION(BlueprintCallable, Category = "Editor")
    static void ShowPopUp(const FText& MessageText);
};
