/*
 * Builds a text report on diplomacy by combining the running totals in DiplomacyCounters with
 * figures counted afresh. One pass over the families collects the current state, a second pass
 * covers the map nodes, and GetWarSummary adds its part at the end. Lines are appended to
 * OutLines, so whatever the caller already put there stays in front.
 */
#include "Families/FamilyBase.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "Map/MapManager.h"
#include "Map/NodeBase.h"
#include "Strategy/StrategyPlayerController.h"
#include "World.h"

void UTessaron_GameInstance::GetDiplomacySummary(TArray<FString>& OutLines) const
{
    // Indexed by the numeric value of FeudalLevel, without a range check. Adding a level means
    // enlarging this array and extending the line that prints it.
    int32 Levels[5] = {};
    int32 WithOverlord = 0;
    int32 Alliances = 0;
    int32 Debts = 0;
    int32 Reparations = 0;
    int32 Marriages = 0;
    int32 Refusing = 0;
    int32 Claims = 0;
    int32 Summons = 0;
    int32 SummonsDue = 0;
    TArray<FString> Dukes;
    for (const UFamilyBase* Family : Families)
    {
        // Skips null families and those marked for destruction, so they count in none of the
        // totals.
        if (!IsValid(Family))
        {
            continue;
        }
        ++Levels[static_cast<int32>(Family->FeudalLevel)];
        WithOverlord += Family->Overlord.IsValid() ? 1 : 0;
        Alliances += Family->Alliances.Num();
        Debts += Family->Debt.Num();
        Reparations += Family->Reparations.Num();
        Marriages += Family->ArrangeableMarriages.Num();
        Refusing += Family->IsRefusingToPayTaxes ? 1 : 0;
        Claims += Family->ClaimToTitle.Num();
        Summons += Family->ForcedDelegations.Num();
        for (const FForcedDelegation& Entry : Family->ForcedDelegations)
        {
            // Counts the summons whose start day has been reached, as opposed to all that stand.
            SummonsDue += Family->ShouldForcedDelegationStart(Entry.Family.Get(), Entry.DelegationType) ? 1 : 0;
        }
        if (Family->FeudalLevel == EFeudalLevel::Duke)
        {
            // Kept aside for now, because the duke lines must follow the feudal order line, which
            // needs the finished totals.
            Dukes.Add(FString::Printf("%s colour %d, %d vassals", *Family->GetName(), Family->AssignedDukeColorIndex, Family->Vassals.Num()));
        }
    }
    const FDiplomacyCounters& Counts = DiplomacyCounters;
    // Printed from highest to lowest: index 4 is the viceroy and index 0 the families without a
    // level.
    OutLines.Add(FString::Printf("feudal order: %d viceroy, %d dukes, %d counts, %d barons, %d without level, %d with an overlord",
                                 Levels[4], Levels[3], Levels[2], Levels[1], Levels[0], WithOverlord));
    for (const FString& Duke : Dukes)
    {
        OutLines.Add(FString::Printf("duke: %s", *Duke));
    }
    // Both partners list each other, so the sum counts a pair twice: one alliance between two
    // families adds 2 and is shown as 1.
    OutLines.Add(FString::Printf("alliances: %d made, %d ended, %d pairs standing", Counts.AlliancesMade, Counts.AlliancesEnded, Alliances / 2));
    OutLines.Add(FString::Printf("debts: %d given, %d cancelled, %d repaid, %d owed", Counts.DebtsGiven, Counts.DebtsCancelled, Counts.DebtsRepaid,
                                 Debts));
    OutLines.Add(FString::Printf("reparations: %d added, %d shares taken, %d caravans sent, %d completed, %d dropped, %d running",
                                 Counts.ReparationsAdded, Counts.ReparationSharesTaken, Counts.ReparationCaravansSent, Counts.ReparationsCompleted,
                                 Counts.ReparationsDropped, Reparations));
    OutLines.Add(FString::Printf("marriages: %d arranged, %d held, %d failed, %d open", Counts.MarriagesArranged, Counts.MarriagesHeld,
                                 Counts.MarriagesFailed, Marriages));
    OutLines.Add(FString::Printf("taxes: %d exemptions, %d refusals, %d refusing now", Counts.TaxExemptions, Counts.TaxRefusals, Refusing));
    OutLines.Add(FString::Printf("claims: %d made, %d expired, %d held", Counts.ClaimsMade, Counts.ClaimsExpired, Claims));
    OutLines.Add(FString::Printf("forced delegations: %d imposed, %d released, %d standing, %d due", Counts.ForcedDelegations,
                                 Counts.ForcedDelegationsReleased, Summons, SummonsDue));
    int32 NodeTags = 0;
    int32 TaggedNodes = 0;
    int32 TagChanges = 0;
    const UWorld* World = GetWorld();
    const auto* Controller = World ? World->GetFirstPlayerController<AStrategyPlayerController>() : nullptr;
    // Without a world, a controller of this type or a map, the loop is skipped and the node line
    // still appears with zeros.
    if (const AMapManager* Map = Controller ? Controller->MapManager.Get() : nullptr)
    {
        for (const TWeakObjectPtr<ANodeBase>& Entry : Map->CachedNodes)
        {
            // The cache holds weak pointers, so nodes that no longer exist are passed over.
            if (const ANodeBase* Node = Entry.Get())
            {
                NodeTags += Node->EventTags.Num();
                // A node counts once however many tags it has: three tags on one node give 3 tags
                // on 1 node.
                TaggedNodes += Node->EventTags.IsEmpty() ? 0 : 1;
                TagChanges += Node->EventTagTimers.Num();
            }
        }
    }
    OutLines.Add(FString::Printf("node event tags: %d on %d nodes, %d changes pending", NodeTags, TaggedNodes, TagChanges));
    GetWarSummary(OutLines);
}
