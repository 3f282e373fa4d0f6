/*
 * Times two parts of the delegation rules: gathering the reasons why a group of senders can't be
 * sent to a group of targets, and passing a day for 200 delegations under way. Both benchmarks
 * build an FEligibilitySetup, whose first family supplies the senders and whose other families
 * supply the targets. The first benchmark hands both whole groups to the game state in each
 * iteration. The second pairs the same people into delegations before its loop, and these keep
 * their state from one iteration to the next.
 */
#include "Characters/CharacterBase.h"
#include "Characters/CharacterDataAssets.h"
#include "Characters/DelegationBase.h"
#include "Characters/DelegationData.h"
#include "Engine.h"
#include "Families/EnumsToText.h"
#include "Families/FamilyBase.h"
#include "Families/FamilyData.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "InputController.h"
#include "Locations/LocationBase.h"
#include "Strategy/DaySettings.h"
#include "Strategy/Tessaron_GameState.h"
#include "UObject/GarbageCollection.h"
#include "World.h"

#include <benchmark/benchmark.h>

namespace
{
// The player's family with 10 adults, and 30 seated families of 10 adults each at home: 300
// targets, every one of whom could also be the third person of another's delegation.
struct FEligibilitySetup
{
    UTessaron_GameInstance* GameInstance = nullptr;
    UWorld* World = nullptr;
    ATessaron_GameState* State = nullptr;
    TArray<UCharacterBase*> Senders;
    TArray<UCharacterBase*> Targets;
    UDelegationData* Kind = nullptr;

    FEligibilitySetup()
    {
        if (!GEngine)
        {
            UEngine::CreateEngine();
        }
        GameInstance = NewObject<UTessaron_GameInstance>();
        GameInstance->AddToRoot();
        UDaySettings* Days = UDaySettings::GetInstance(GameInstance);
        Days->Months.Init(30, 12);
        Days->Gameplay_AdultAge = 16;
        World = UWorld::CreateWorld(GameInstance, FString("/Game/Maps/Eligibility"));
        World->AddToRoot();
        GEngine->GameInstance = GameInstance;
        GEngine->World = World;
        State = World->SpawnActor<ATessaron_GameState>();
        World->SetGameState(State);
        State->EnumsToText = NewObject<UEnumsToText>(GameInstance);
        AInputController* Controller = World->SpawnActor<AInputController>();
        // Day 14400 is 40 years of 12 * 30 days. The characters below are given days 0 to 3240,
        // which lie 40 to 31 years earlier, well beyond the adult age of 16.
        State->TotalDays = FTessaronDate(360 * 40);
        auto* CharacterData = NewObject<UCharacterData>(GameInstance);
        CharacterData->GameplayClass = UCharacterBase::StaticClass();
        // Runs 31 times: family 0 is the player's, families 1 to 30 provide the targets.
        for (int32 FamilyIndex = 0; FamilyIndex <= 30; ++FamilyIndex)
        {
            auto* Data = NewObject<UFamilyData>(GameInstance, FName(*FString::Printf("DA_Eligibility%d_Family", FamilyIndex)));
            Data->GameplayClass = UFamilyBase::StaticClass();
            UFamilyBase* Family = GameInstance->CreateFamily(Controller, Data);
            auto* Seat = World->SpawnActor<AFiefdom>();
            // Owner and seat are set on both sides, so each can be reached from the other.
            Seat->OwnerFamilyBase = Family;
            Family->Fiefdom = Seat;
            for (int32 Member = 0; Member < 10; ++Member)
            {
                UCharacterBase* Character = GameInstance->CreateCharacter(CharacterData, Controller, FString::Printf("E%d_%d", FamilyIndex, Member),
                                                                          Family, 360 * Member, ETextGender::Masculine, false);
                // The running delegations later read this node as their destination.
                Character->CurrentNode = Seat;
                (FamilyIndex == 0 ? Senders : Targets).Add(Character);
            }
        }
        // A third of the opposite gender is asked for and nobody is one: every candidate is refused.
        Kind = NewObject<UDelegationData>(GameInstance, "Mediation");
        Kind->RequireThirdPartySelected = true;
        // Nobody can meet this because every character above is created masculine.
        Kind->ThirdGenderRequirement = ERequiredGender::OppositeGenderOnly;
    }
    // The world is still in place while the game instance clears its data. Only after the cleanup
    // are the roots removed, so that the collection can reclaim everything.
    ~FEligibilitySetup()
    {
        GameInstance->ClearDataOnNewGame();
        GEngine->GameInstance = nullptr;
        GEngine->World = nullptr;
        World->CleanupWorld(EEndPlayReason::Quit);
        World->RemoveFromRoot();
        GameInstance->RemoveFromRoot();
        CollectGarbage();
    }
};

// The refusals for 10 senders and 300 targets when no third person fits.
void BM_DelegationCantSendReasons(benchmark::State& Run)
{
    FEligibilitySetup Setup;
    for (auto _ : Run)
    {
        // A new array for each iteration, so no call sees the reasons of an earlier one; filling
        // and freeing it is part of the measured time.
        TArray<FDelegationCantSend> Reasons;
        benchmark::DoNotOptimize(Setup.State->GetDelegationCantSendReasons(Setup.Kind, Setup.Senders, Setup.Targets, Reasons));
    }
    // Counts sender and target pairs, 10 * 300 = 3000 per iteration, so the rate reads as pairs
    // per second.
    Run.SetItemsProcessed(Run.iterations() * Setup.Senders.Num() * Setup.Targets.Num());
}
BENCHMARK(BM_DelegationCantSendReasons)->Unit(benchmark::kMillisecond);

// One day of 200 running delegations at their targets, each led by a sender towards a target at
// its seat; their day limits lie beyond the run.
void BM_DelegationsDay(benchmark::State& Run)
{
    FEligibilitySetup Setup;
    // A kind of its own, without the third person that Setup.Kind asks for.
    UDelegationData* Visit = NewObject<UDelegationData>(Setup.GameInstance, "LongVisit");
    // Each iteration passes one day, so the limit has to exceed any number of iterations the
    // benchmark may choose.
    Visit->DayLimit = 1000000000;
    TArray<UDelegationBase*> Delegations;
    for (int32 Index = 0; Index < 200; ++Index)
    {
        auto* Delegation = NewObject<UDelegationBase>(Setup.GameInstance);
        // The first 200 targets get one delegation each, while each of the 10 senders leads 20.
        // Delegation 137 pairs sender 7 with target 137, who is member 7 of family 14.
        UCharacterBase* Other = Setup.Targets[Index % Setup.Targets.Num()];
        Delegation->GameInstance = Setup.GameInstance;
        Delegation->DelegationData = Visit;
        Delegation->IsCharacterDelegation = true;
        Delegation->CharacterBase = Setup.Senders[Index % Setup.Senders.Num()];
        // Needs the character assigned just above, since the family is taken from it.
        Delegation->FamilyBase = Delegation->CharacterBase->GetFamily();
        Delegation->OtherCharacter = Other;
        Delegation->OtherFamilyBase = Other->GetFamily();
        // The delegation is marked as running by hand; no sending step is called here.
        Delegation->HasStarted = true;
        Delegation->ChangeCurrentNode(Other->CurrentNode.Get());
        Delegations.Add(Delegation);
    }
    for (auto _ : Run)
    {
        for (UDelegationBase* Delegation : Delegations)
        {
            Delegation->DayChanged();
        }
    }
    // One item is one delegation's day, 200 per iteration.
    Run.SetItemsProcessed(Run.iterations() * Delegations.Num());
}
BENCHMARK(BM_DelegationsDay)->Unit(benchmark::kMicrosecond);
} // namespace
