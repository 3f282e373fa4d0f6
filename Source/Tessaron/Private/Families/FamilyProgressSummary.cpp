/*
 * Appends a text report on the families to OutLines: totals for traditions and objectives, how
 * many ranks are held, and then one line per held rank naming its owner. OutLines is not emptied
 * first, so earlier content stays in front.
 */
#include "Families/FamilyBase.h"
#include "Families/RankBase.h"
#include "GameInstance/Tessaron_GameInstance.h"

void UTessaron_GameInstance::GetFamilyProgressSummary(TArray<FString>& OutLines) const
{
    int32 Owned = 0;
    int32 WithTraditions = 0;
    int32 Unlocking = 0;
    int32 Objectives = 0;
    int32 WithObjectives = 0;
    for (const UFamilyBase* Family : Families)
    {
        if (!IsValid(Family))
        {
            // A skipped family adds to none of the five tallies.
            continue;
        }
        Owned += Family->Traditions.Num();
        WithTraditions += Family->Traditions.IsEmpty() ? 0 : 1;
        Unlocking += Family->UnlockingTradition ? 1 : 0;
        Objectives += Family->CompletedObjectives.Num();
        WithObjectives += Family->CompletedObjectives.IsEmpty() ? 0 : 1;
    }
    OutLines.Add(FString::Printf("traditions: %d owned by %d families, %d being unlocked", Owned, WithTraditions, Unlocking));
    OutLines.Add(FString::Printf("objectives: %d completed by %d families", Objectives, WithObjectives));
    int32 FamilyOwners = 0;
    for (const UFamilyRank* Rank : FamilyRanks)
    {
        FamilyOwners += IsValid(Rank) && Rank->HasOwner() ? 1 : 0;
    }
    int32 CharacterOwners = 0;
    for (const UCharacterRank* Rank : CharacterRanks)
    {
        CharacterOwners += IsValid(Rank) && Rank->HasOwner() ? 1 : 0;
    }
    // The totals come from Num(), so an invalid rank entry still counts in "of %d" though it can't
    // count as held.
    OutLines.Add(FString::Printf("ranks: %d of %d family ranks held, %d of %d character ranks held", FamilyOwners, FamilyRanks.Num(), CharacterOwners,
                                 CharacterRanks.Num()));
    // Gathered as the common base type so that one loop prints both kinds, family ranks first.
    TArray<const URankBase*> Ranks;
    for (const UFamilyRank* Rank : FamilyRanks)
    {
        Ranks.Add(Rank);
    }
    for (const UCharacterRank* Rank : CharacterRanks)
    {
        Ranks.Add(Rank);
    }
    for (const URankBase* Rank : Ranks)
    {
        // Invalid and unowned ranks both end up as null here and get no line.
        const UObject* Owner = IsValid(Rank) ? Rank->GetCurrentOwner() : nullptr;
        if (Owner)
        {
            OutLines.Add(FString::Printf("rank: %s held by %s", *Rank->GetTitle().ToString(), *Owner->GetName()));
        }
    }
}
