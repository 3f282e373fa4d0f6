#pragma once

#include "CoreMinimal.h"
#include "Conflicts/ConflictTypes.h"
#include "EENM_TargetInterface.h"
#include "GameInstance/RestoredObject.h"
#include "ConflictRecord.generated.h"

class ATessaron_GameState;
class UFamilyBase;

// What one campaign conflict came to, kept with the save: its kind and road, the families in it
// and the winner of each playground. The scripts that start conflicts hand it over as the
// callback; the winning effects fill it and the conflict's end closes it.
UCLASS()
class UConflictRecord : public URestoredObject, public IEENM_TargetInterface
{
    GENERATED_BODY()

public:
    UPROPERTY(BlueprintReadOnly, SaveGame)
    EPlaygroundType Type = EPlaygroundType::Military;
    // Set up on the player's screen rather than simulated outright.
    UPROPERTY(BlueprintReadOnly, SaveGame)
    bool bPlayerRoad = false;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<TWeakObjectPtr<UFamilyBase>> Families;
    // The primary winner of each playground, in the order they were decided.
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<TWeakObjectPtr<UFamilyBase>> PlaygroundWinners;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    bool bCompleted = false;

    // A new record listed with the game state's records; none without a game state.
    static UConflictRecord* Open(ATessaron_GameState* State, EPlaygroundType InType, const TArray<UFamilyBase*>& InFamilies);
    UFUNCTION(BlueprintCallable)
    void NotePlaygroundWon(UFamilyBase* Winner);

    void OnConflictCompleted_Implementation() override { bCompleted = true; }
};
