/*
 * Starts wars, shifts their score and ends them on behalf of the first family given. Declaring war
 * concerns one target, while clashes and suing for peace go through all wars the family is in. A
 * clash can mark an enemy as conquered, and peace credits the winner before the war is closed.
 */
#include "Scripts/WarScripts.h"

#include "Families/FamilyBase.h"
#include "Families/WarBase.h"
#include "GameInstance/Tessaron_GameInstance.h"

namespace
{
UFamilyBase* FirstOf(const TArray<UFamilyBase*>& Families)
{
    return Families.Num() > 0 && IsValid(Families[0]) ? Families[0] : nullptr;
}
} // namespace

void UDeclareWarScript::OnActivate_Implementation(const TArray<UFamilyBase*>& Families)
{
    UFamilyBase* Family = FirstOf(Families);
    const UTessaron_GameInstance* Instance = Family ? Family->GameInstance.Get() : nullptr;
    if (!Instance || Instance->Families.IsEmpty())
    {
        return;
    }
    // A local copy, so the count and the order stay fixed while candidates are tested.
    const TArray<UFamilyBase*> Candidates = Instance->Families;
    const int32 Start = FMath::RandHelper(Candidates.Num());
    for (int32 Step = 0; Step < Candidates.Num(); ++Step)
    {
        // Starts at a random place and wraps round, trying each entry once. With 5 families and
        // Start 3 the order is 3, 4, 0, 1, 2.
        UFamilyBase* Target = Candidates[(Start + Step) % Candidates.Num()];
        if (Family->CanDeclareWarWith(Target, WarType) && !Family->IsInAWarWith(Target))
        {
            Family->DeclareWar(Target, WarType, 0.f);
            return;
        }
    }
}

void UWarClashScript::OnActivate_Implementation(const TArray<UFamilyBase*>& Families)
{
    UFamilyBase* Family = FirstOf(Families);
    if (!Family)
    {
        return;
    }
    for (UWarBase* War : Family->GetWars())
    {
        UFamilyBase* Enemy = War->GetOpposite(Family);
        // A negative Score goes to the other side as a positive amount: -10 gives the enemy 10.
        if (Score >= 0)
        {
            War->AddWarscore(Family, Score, false);
        }
        else if (Enemy)
        {
            War->AddWarscore(Enemy, -Score, false);
        }
        // The status is read after the score is added, so a clash that tips the war into a win
        // marks the enemy at once.
        const EWarStatus Status = War->GetStatusFor(Family);
        if (Enemy && War->IsPrimaryParticipant(Family) && (Status == EWarStatus::Win || Status == EWarStatus::TotalWin))
        {
            Enemy->MarkConqueredBy(Family);
        }
    }
}

void USueForPeaceScript::OnActivate_Implementation(const TArray<UFamilyBase*>& Families)
{
    UFamilyBase* Family = FirstOf(Families);
    if (!Family)
    {
        return;
    }
    for (UWarBase* War : Family->GetWars())
    {
        if (!War->CanSueForPeace(Family))
        {
            continue;
        }
        UFamilyBase* Attacker = War->GetPrimaryParticipant1();
        UFamilyBase* Defender = War->GetPrimaryParticipant2();
        UFamilyBase* Winner = War->HasTeam1Won() ? Attacker : War->HasTeam2Won() ? Defender : nullptr;
        // With no winner, Loser still gets a value that means nothing; the test below needs both
        // and so credits no one.
        UFamilyBase* Loser = Winner == Attacker ? Defender : Attacker;
        if (Winner && Loser)
        {
            Winner->AddTypeOfWarWon(War->WarType, Loser->FeudalLevel);
        }
        if (UTessaron_GameInstance* Instance = Family->GameInstance.Get())
        {
            ++Instance->WarCounters.PeaceSued;
        }
        War->EndWar();
    }
}
