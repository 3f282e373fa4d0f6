/*
 * Applies the player's quality settings to the world by hiding or showing actors by class and by
 * scaling material parameters. ApplyQualitySettings first gathers the outcome of all rows and then
 * acts on it, so several rows may name the same class or parameter. Nothing runs per tick, so a
 * changed setting takes effect at the next call.
 */
#include "Strategy/QualityManager.h"

#include "InputController.h"
#include "MaterialParameterCollection.h"
#include "World.h"

AQualityManager::AQualityManager()
{
    PrimaryActorTick.bCanEverTick = false;
}

void AQualityManager::ApplyQualitySettings()
{
    const AInputController* Owner = Controller.Get();
    UWorld* World = GetWorld();
    if (!Owner || !World)
    {
        return;
    }
    TArray<UClass*> Show;
    TArray<UClass*> Hide;
    TMap<FName, float> Parameters;
    for (const FMapQualitySetting& Row : Settings)
    {
        // The limit itself still disables: with DisableIfLowerOrEqualTo at 1, a setting of 1 hides
        // the actors and 2 keeps them.
        const bool Keep = Owner->GetQualitySetting(Row.Setting) > Row.DisableIfLowerOrEqualTo;
        for (const TSoftClassPtr<AActor>& Reference : Row.ActorsToDisable)
        {
            UClass* Class = Reference.Get();
            // Get does not load, so classes not in memory are skipped. A class already in Hide
            // stays there, whatever later rows say.
            if (!Class || !Class->IsChildOf(AActor::StaticClass()) || Hide.Contains(Class))
            {
                continue;
            }
            if (Keep)
            {
                Show.Add(Class);
            }
            else
            {
                // Undoes an earlier row that wanted the class shown; one failing row is enough to
                // hide it.
                Show.Remove(Class);
                Hide.Add(Class);
            }
        }
        if (!Row.CollectionParameterToSetToZero.IsNone())
        {
            // Failing rows multiply: two rows with 0.5 for one parameter give 0.25. Passing rows
            // still enter 1, so a parameter lowered earlier is set back.
            const float* Known = Parameters.Find(Row.CollectionParameterToSetToZero);
            const float Value = Known ? *Known : 1.f;
            Parameters.Add(Row.CollectionParameterToSetToZero, Keep ? Value : Value * Row.CollectionParameterValueToSet);
        }
    }
    const TArray<AActor*> Actors = World->GetActors();
    // Show goes first so that Hide wins. IsA also matches subclasses, so an actor of a hidden
    // subclass of a shown class is shown and then hidden again.
    for (const TArray<UClass*>* Classes : {&Show, &Hide})
    {
        const bool Hidden = Classes == &Hide;
        for (UClass* Class : *Classes)
        {
            for (AActor* Actor : Actors)
            {
                if (IsValid(Actor) && Actor->IsA(Class))
                {
                    Actor->SetActorHiddenInGame(Hidden);
                }
            }
        }
    }
    if (UMaterialParameterCollectionInstance* Instance = QualityParameterCollection ? World->GetParameterCollectionInstance(QualityParameterCollection) : nullptr)
    {
        for (const auto& Parameter : Parameters)
        {
            Instance->SetScalarParameterValue(Parameter.Key, Parameter.Value);
        }
    }
}
