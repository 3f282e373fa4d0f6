/*
 * Times three operations on the order of overlords and vassals: handing out duke colours,
 * repairing vassal lists and swapping a lord with its vassal. The setup struct builds the same
 * hierarchy each time, from the top down because a lord must exist before a vassal can be linked
 * to it. The game instance lists every family and stays rooted until the setup is destroyed.
 */
#include "Families/FamilyBase.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "UObject/GarbageCollection.h"

#include <benchmark/benchmark.h>

namespace
{
// 200 families: a viceroy, 20 dukes under it, three counts under each duke and the 119 barons
// spread over the counts; 20 duke colours.
struct FFeudalSetup
{
    UTessaron_GameInstance* GameInstance = nullptr;
    TArray<UFamilyBase*> Counts;

    FFeudalSetup()
    {
        GameInstance = NewObject<UTessaron_GameInstance>();
        GameInstance->AddToRoot();
        for (int32 Index = 0; Index < 20; ++Index)
        {
            // Red runs from 0 to 0.95 in steps of 0.05, so all 20 colours differ.
            GameInstance->DukeColors.Add(FLinearColor(Index / 20.f, 0.5f, 0.5f, 1.f));
        }
        UFamilyBase* Viceroy = Make(EFeudalLevel::Viceroy, nullptr);
        TArray<UFamilyBase*> Dukes;
        for (int32 Index = 0; Index < 20; ++Index)
        {
            Dukes.Add(Make(EFeudalLevel::Duke, Viceroy));
        }
        for (int32 Index = 0; Index < 60; ++Index)
        {
            // Counts 0 to 2 go to duke 0, and count 59 goes to duke 59 / 3 = 19.
            Counts.Add(Make(EFeudalLevel::Count, Dukes[Index / 3]));
        }
        for (int32 Index = 0; Index < 119; ++Index)
        {
            // Barons go round the counts in turn: 119 = 60 + 59, so counts 0 to 58 get two and
            // count 59 gets one.
            Make(EFeudalLevel::Baron, Counts[Index % Counts.Num()]);
        }
    }

    ~FFeudalSetup()
    {
        // Unrooted before the collection, which could not free the instance otherwise.
        GameInstance->RemoveFromRoot();
        CollectGarbage();
    }

    // Sets both ends of the bond, the overlord here and the vassal entry on the lord. A null lord
    // makes the top of the order.
    UFamilyBase* Make(EFeudalLevel Level, UFamilyBase* Lord)
    {
        auto* Family = NewObject<UFamilyBase>(GameInstance);
        Family->GameInstance = GameInstance;
        Family->FeudalLevel = Level;
        if (Lord)
        {
            Family->Overlord = Lord;
            Lord->AddVassal(Family);
        }
        GameInstance->Families.Add(Family);
        return Family;
    }
};

void BM_DistributeDukeColors(benchmark::State& State)
{
    FFeudalSetup Setup;
    for (auto _ : State)
    {
        for (UFamilyBase* Family : Setup.GameInstance->Families)
        {
            // Without this each pass after the first would start from the indices already handed
            // out. The reset is part of the timed work.
            Family->AssignedDukeColorIndex = -1;
        }
        Setup.GameInstance->DistributeDukeColors();
        benchmark::DoNotOptimize(Setup.GameInstance->Families.Last()->AssignedDukeColorIndex);
    }
}
BENCHMARK(BM_DistributeDukeColors);

void BM_FixBrokenVassalsOfEveryFamily(benchmark::State& State)
{
    FFeudalSetup Setup;
    for (auto _ : State)
    {
        for (UFamilyBase* Family : Setup.GameInstance->Families)
        {
            Family->FixBrokenVassals();
        }
    }
}
BENCHMARK(BM_FixBrokenVassalsOfEveryFamily);

// A count trades places with its first baron, and back.
void BM_VassalSwap(benchmark::State& State)
{
    FFeudalSetup Setup;
    UFamilyBase* Count = Setup.Counts[0];
    for (auto _ : State)
    {
        // Read anew in each iteration because the swap changes the vassal lists. Count 0 starts
        // with barons 0 and 60, and the one in front may differ after the way back.
        UFamilyBase* Baron = Count->Vassals[0].Get();
        Count->MakeVassalOf(Baron);
        Baron->MakeVassalOf(Count);
        benchmark::DoNotOptimize(Count->FeudalLevel);
    }
    // Each iteration makes two MakeVassalOf calls, hence two items.
    State.SetItemsProcessed(State.iterations() * 2);
}
BENCHMARK(BM_VassalSwap);
} // namespace
