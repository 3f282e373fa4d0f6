/*
 * Applies the lasting results of a conflict to the family passed in, measured against the families
 * that lost. One effect relates each losing head to the winner's head, and the other adds score in
 * the wars shared with the losers and notes the win in the conflict record.
 */
#include "Conflicts/CampaignWinningEffects.h"

#include "Characters/CharacterBase.h"
#include "Conflicts/ConflictRecord.h"
#include "Families/FamilyBase.h"
#include "Families/WarBase.h"
#include "GameInstance/Tessaron_GameInstance.h"

void UHeadsRelationWinningEffect::OnPermanentEffect_Implementation(UFamilyBase* InFamily)
{
    UTessaron_GameInstance* Instance = IsValid(InFamily) ? InFamily->GameInstance.Get() : nullptr;
    UCharacterBase* WinnerHead = Instance ? InFamily->HeadOfFamily.Get() : nullptr;
    if (!WinnerHead || !Relation)
    {
        return;
    }
    for (UFamilyBase* Loser : GetLoserFamilies())
    {
        UCharacterBase* LoserHead = Loser->HeadOfFamily.Get();
        // A character who heads both families gets no relation with himself.
        if (IsValid(LoserHead) && LoserHead != WinnerHead)
        {
            Instance->CreateRelation(Relation, {LoserHead, WinnerHead}, RelationDays, RelationValue, nullptr);
        }
    }
}

void UWarScoreWinningEffect::OnPermanentEffect_Implementation(UFamilyBase* InFamily)
{
    if (!IsValid(InFamily))
    {
        return;
    }
    TArray<UWarBase*> Scored;
    TArray<UWarBase*> Shared;
    for (UFamilyBase* Loser : GetLoserFamilies())
    {
        InFamily->GetWarsWith(Loser, Shared);
        for (UWarBase* War : Shared)
        {
            const FWarScore* Row = War->GetWarScoreData();
            // Scored keeps a war from paying twice: two losers in the same war bring its
            // PlaygroundsWon value once. A war without score data is passed over.
            if (Row && !Scored.Contains(War))
            {
                Scored.Add(War);
                War->AddWarscore(InFamily, Row->PlaygroundsWon, false);
            }
        }
    }
    const TArray<UFamilyBase*> Winners = GetWinnerFamilies();
    // Only the first winner writes to the record, so a win shared by three families is noted once.
    if (auto* Record = Cast<UConflictRecord>(GetCallbackObject()); Record && !Winners.IsEmpty() && Winners[0] == InFamily)
    {
        Record->NotePlaygroundWon(InFamily);
    }
}
