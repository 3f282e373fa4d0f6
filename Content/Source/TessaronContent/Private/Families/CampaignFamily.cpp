/*
 * Extends a family's AI turn with a garrison for its seat and, when no AI tree is loaded, with spy
 * work. It also gives the family its own seeds for economy, diplomacy and war, and answers what
 * the AI asks about plans, willingness for war and the current day. Both added steps of the turn
 * leave player families alone.
 */
#include "Families/CampaignFamily.h"

#include "Characters/CharacterBase.h"
#include "Characters/IntrigueAction.h"
#include "Characters/SpyBase.h"
#include "Families/FamilyData.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "Locations/LocationBase.h"
#include "Strategy/Tessaron_GameState.h"
#include "UtilityAISubTreeNode.h"

namespace
{
bool IsLive(const UObject* Object)
{
    return IsValid(Object) && !Object->IsPendingKill();
}
} // namespace

void UCampaignFamily::RunAI()
{
    // Before the family's turn, which spends the chance to raise defenders.
    RaiseGarrison();
    Super::RunAI();
    if (!LoadedAITree)
    {
        RunSpyCraft();
    }
}

void UCampaignFamily::RaiseGarrison()
{
    AFiefdom* Seat = Fiefdom.Get();
    if (bIsPlayer || !GarrisonTable || !IsLive(Seat) || !Seat->CanCreateSiegeDefenderArmy)
    {
        return;
    }
    Seat->CreateArmyInLocation(GarrisonTable);
}

void UCampaignFamily::RunSpyCraft()
{
    UTessaron_GameInstance* Instance = GameInstance.Get();
    if (bIsPlayer || GetFamilyType() != EFamilyType::Normal || !Instance || SpyClass.IsNull())
    {
        return;
    }
    // The chance is rolled only while there is room for another spy. A RecruitChance of 0.2
    // succeeds in about one turn out of five.
    if (Spies.Num() < MaxSpies && FMath::FRand() < RecruitChance)
    {
        UFamilyBase* Rival = Instance->GetRandomFamily({this});
        AFiefdom* Seat = Rival ? Rival->Fiefdom.Get() : nullptr;
        if (IsLive(Seat))
        {
            if (USpyBase* Spy = CreateSpy(SpyClass))
            {
                Spy->AssignToFiefdom(Seat);
            }
        }
    }
    // The random pick below indexes this array, and RandHelper gives 0 for an empty one, which
    // would be out of range.
    if (IntrigueActions.IsEmpty())
    {
        return;
    }
    // Walks a copy, so that a change to Spies while an intrigue is being set cannot upset the
    // loop.
    const TArray<USpyBase*> Current = Spies;
    for (USpyBase* Spy : Current)
    {
        // Only an idle spy who has not been caught is given work, and the roll comes last, so it
        // is made for those spies alone.
        if (!IsLive(Spy) || Spy->GetSpyActivity() != ESpyActivity::NotAssigned ||
            Spy->DetectionStatus == ESpyDetectionStatus::Spy_Caught || FMath::FRand() >= ActionChance)
        {
            continue;
        }
        AFiefdom* Seat = Spy->Fiefdom.Get();
        // The victim is whoever owns the seat now, not the family picked at recruitment. If the
        // seat has changed hands the new owner's head is targeted, and if it has come to this
        // family the spy is passed over.
        UFamilyBase* Owner = IsLive(Seat) ? Seat->OwnerFamilyBase.Get() : nullptr;
        UCharacterBase* Head = IsLive(Owner) && Owner != this ? Owner->HeadOfFamily.Get() : nullptr;
        UIntrigueAction* Action = IntrigueActions[FMath::RandHelper(IntrigueActions.Num())];
        if (!IsLive(Head) || !Action)
        {
            continue;
        }
        FTimedIntrigue Timed;
        Timed.IntrigueAction = Action;
        Timed.OpposingCharacter = Head;
        Timed.StartTime = Action->StartTime;
        Timed.Target = Seat;
        Spy->SetTimedIntrigue(Timed);
    }
}

void UCampaignFamily::Initialize(UTessaron_GameInstance* InGameInstance, UFamilyData* Data)
{
    Super::Initialize(InGameInstance, Data);
    // A shared start seed would give every family the same thresholds. The seeds come from the
    // family's own data, one asset per family, so that a campaign seed alone decides them.
    const uint32 Base = GetTypeHash(Data ? Data->GetName() : FString());
    // Different offsets keep the three seeds of one family apart. The sum is unsigned, so a hash
    // near the top of the range wraps round instead of overflowing.
    AIEconomySeed = static_cast<int32>(Base + 1u);
    AIDiplomacySeed = static_cast<int32>(Base + 2u);
    AIWarSeed = static_cast<int32>(Base + 3u);
}

void UCampaignFamily::OnMonthChanged(int32 NewYear, int32 NewMonth, int32 NewDay, int32 NewHour)
{
    Super::OnMonthChanged(NewYear, NewMonth, NewDay, NewHour);
    AIDelegationsThisMonth = 0;
}

float UCampaignFamily::GetAIWarWillingness()
{
    // Weariness is read as a percentage: 30 gives a willingness of 0.7, and 120 would give -0.2
    // and is held at 0.
    return FMath::Clamp(1.f - static_cast<float>(WarWeariness) / 100.f, 0.f, 1.f);
}

bool UCampaignFamily::HasRoomForPlans(UObject* InNode)
{
    return Plans.Num() < MaxPlans;
}

bool UCampaignFamily::HasPlanForNodeTree(UObject* InNode)
{
    const auto* SubTree = Cast<UUtilityAISubTreeNode>(InNode);
    // A node that is not a subtree node has no tree to compare, so the answer is false.
    return SubTree && HasPlanWithTree(SubTree->Tree);
}

int32 UCampaignFamily::GetAIToday()
{
    const ATessaron_GameState* State = GameState.Get();
    // Day 0 stands in while there is no game state.
    return State ? State->GetTotalDays() : 0;
}
