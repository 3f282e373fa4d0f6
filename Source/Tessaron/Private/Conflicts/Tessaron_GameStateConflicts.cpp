/*
 * Answers two questions that come up before a conflict is simulated: whether a debt between the
 * families names a winner, and which playground suits a set of tags. Neither method changes a
 * family; the caller cancels the debt and collects the chosen playgrounds.
 */
#include "Strategy/Tessaron_GameState.h"

#include "Characters/UnitBase.h"
#include "Conflicts/ConflictParticipants.h"
#include "Conflicts/PlaygroundData.h"
#include "Families/FamilyBase.h"
#include "GameInstance/Tessaron_AssetManager.h"

namespace
{
bool Owes(const UFamilyBase* Debtor, const UFamilyBase* Creditor)
{
    return Debtor->Debt.ContainsByPredicate([Creditor](const TWeakObjectPtr<UFamilyBase>& Entry) { return Entry.Get() == Creditor; });
}
} // namespace

// Compares the first involved family with a single opponent, and the one that owes the other
// loses. Debts to further families are ignored.
UFamilyBase* ATessaron_GameState::ShouldAutoWinConflict(EPlaygroundType InType, const TArray<UUnitBase*>& InParticipants, bool InUseAllies,
                                                        UFamilyBase*& OutLoser) const
{
    OutLoser = nullptr;
    if (InType == EPlaygroundType::Military)
    {
        return nullptr;
    }
    const TArray<UFamilyBase*> Families = ConflictParticipants::GetInvolvedFamilies(InParticipants);
    UFamilyBase* Opponent = nullptr;
    for (int32 Index = 1; Index < Families.Num() && !Opponent; ++Index)
    {
        // For families A, B and C with B allied to A, the opponent is C when allies count and B
        // when they do not.
        if (!InUseAllies || !Families[0]->IsAlly(Families[Index]))
        {
            Opponent = Families[Index];
        }
    }
    // Also covers fewer than two families, so Families[0] is not read from an empty list.
    if (!Opponent)
    {
        return nullptr;
    }
    UFamilyBase* First = Families[0];
    // Checked first, so if both owe each other the first family loses.
    if (Owes(First, Opponent))
    {
        OutLoser = First;
        return Opponent;
    }
    if (Owes(Opponent, First))
    {
        OutLoser = Opponent;
        return First;
    }
    return nullptr;
}

UPlaygroundData* ATessaron_GameState::SelectPlaygroundForTag(EPlaygroundType Type, const FGameplayTagContainer& Tags, int32 TeamCount,
                                                             const TArray<UPlaygroundData*>& AlreadyChosen)
{
    TArray<TSoftObjectPtr<UPlaygroundData>> Playgrounds;
    UTessaron_AssetManager::GetAllPlaygrounds(Playgrounds);
    TArray<UPlaygroundData*> Candidates;
    for (const TSoftObjectPtr<UPlaygroundData>& Playground : Playgrounds)
    {
        // Loads every playground synchronously on each call. Null entries stay in the list passed
        // on.
        Candidates.Add(Playground.IsNull() ? nullptr : Playground.LoadSynchronous());
    }
    return ConflictParticipants::SelectPlaygroundFrom(Candidates, Type, Tags, TeamCount, AlreadyChosen);
}
