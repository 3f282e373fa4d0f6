/*
 * Creates conflict records, registers them with the game state and collects playground winners
 * until the record is completed.
 */
#include "Conflicts/ConflictRecord.h"

#include "Families/FamilyBase.h"
#include "Strategy/Tessaron_GameState.h"

UConflictRecord* UConflictRecord::Open(ATessaron_GameState* State, EPlaygroundType InType, const TArray<UFamilyBase*>& InFamilies)
{
    if (!IsValid(State))
    {
        return nullptr;
    }
    auto* Record = NewObject<UConflictRecord>(State);
    Record->Type = InType;
    for (UFamilyBase* Family : InFamilies)
    {
        // A family listed twice is stored once.
        Record->Families.AddUnique(Family);
    }
    State->ConflictRecords.Add(Record);
    return Record;
}

void UConflictRecord::NotePlaygroundWon(UFamilyBase* Winner)
{
    if (!bCompleted)
    {
        // Repeats are kept, giving one entry per playground won.
        PlaygroundWinners.Add(Winner);
    }
}
