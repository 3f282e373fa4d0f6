/*
 * Starts the bundled campaign in this process, activates household scripts straight on its own
 * families, and reads the outcome back from the family, its seat and the counters on the game
 * instance. The fixture supplies the running instance, the list of normal houses, today's day
 * number and a shorthand for scripts that need no fields set. No days are played in those tests,
 * so what one script leaves on a family is what the next one finds, and the order of calls within
 * a test matters. One test stands apart: it runs the main job as a process of its own for 720 days
 * and judges the summary it prints.
 */
#include "CampaignInProcess.h"
#include "CampaignMainJob.h"
#include "Characters/CharacterBase.h"
#include "Characters/CharacterDataAssets.h"
#include "Characters/CompanionBase.h"
#include "Characters/DelegationData.h"
#include "ContentStartup.h"
#include "Engine.h"
#include "Events/Tessaron_EventManager.h"
#include "EngineLoop.h"
#include "Families/FamilyBase.h"
#include "Families/FamilyData.h"
#include "Families/TraditionData.h"
#include "GameInstance/Tessaron_AssetManager.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "Locations/LocationBase.h"
#include "Locations/ResourceData.h"
#include "Map/CaravanBase.h"
#include "Map/NodeBase.h"
#include "Scripts/ConflictScripts.h"
#include "Scripts/FamilyAffairsScripts.h"
#include "Strategy/Tessaron_GameState.h"
#include "TessaronTestProject.h"
#include "UObject/GarbageCollection.h"
#include "World.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
// The bundled campaign started in this process, for its household scripts on its own families
// and members.
class CampaignHousehold : public FBundledCampaignTest
{
protected:
    // The seed is fixed, so the draws behind matches, lenders and opponents start from the same
    // point in every test; the days are left at their default of zero.
    CampaignHousehold() : FBundledCampaignTest("Tessaron_CampaignHousehold", 5) {}

    // Keeps the order of Instance->Families, so an index names the same house in repeated calls
    // while that array is unchanged. The player's house is among them: the filter looks at the
    // type alone. Tests index the result directly, so the campaign must hold at least two such
    // houses.
    TArray<UFamilyBase*> NormalFamilies() const
    {
        TArray<UFamilyBase*> Result;
        for (UFamilyBase* Family : Instance->Families)
        {
            if (Family && Family->GetFamilyType() == EFamilyType::Normal)
            {
                Result.Add(Family);
            }
        }
        return Result;
    }

    // Falls back to -1 when the world's game state is of another class. A deadline check then
    // fails instead of crashing: Today() + 45 would come to 44.
    int32 Today() const
    {
        const auto* State = Cast<ATessaron_GameState>(GEngine->World->GetGameState());
        return State ? State->GetTotalDays() : -1;
    }

    // Each call makes a new script object with its default fields, so nothing carries over between
    // calls but what the script wrote to the game. A test that must set a field first creates the
    // object itself.
    template <typename T> void Run(UFamilyBase* Family) { NewObject<T>(Instance)->OnActivate({Family}); }
};
} // namespace

TEST_F(CampaignHousehold, AMatchIsArrangedAcrossFamiliesAndTheWeddingMarriesThePair)
{
    UFamilyBase* Family = NormalFamilies()[0];
    auto* Match = NewObject<UArrangeMatchScript>(Instance);
    Match->DaysToArrange = 45;
    Match->OnActivate({Family});
    ASSERT_EQ(Family->ArrangeableMarriages.Num(), 1);
    // A copy, not a reference: the next match adds to the same array, which may move its elements,
    // and the wedding later removes the entry, while the test still needs its pair and its cost.
    const FArrangeableMarriage Entry = Family->ArrangeableMarriages[0];
    UCharacterBase* Own = Entry.Character1.Get();
    UCharacterBase* Partner = Entry.Character2.Get();
    ASSERT_TRUE(Own && Partner);
    EXPECT_EQ(Own->GetFamily(), Family);
    EXPECT_NE(Partner->GetFamily(), Family);
    EXPECT_TRUE(Own->IsOppositeGender(Partner));
    EXPECT_TRUE(Own->IsBetrothed() && Partner->IsBetrothed());
    EXPECT_EQ(Entry.DayLimit, Today() + 45);
    EXPECT_FALSE(Entry.Cost.IsEmpty()) << "the family's wedding row";

    // A second match takes another member: the betrothed are no longer free.
    Match->OnActivate({Family});
    ASSERT_EQ(Family->ArrangeableMarriages.Num(), 2);
    EXPECT_NE(Family->ArrangeableMarriages[1].Character1.Get(), Own);

    // The oldest arrangement of a living pair is held; one whose partner died is passed over.
    ASSERT_TRUE(Family->Fiefdom.IsValid() && Entry.Cost[0].Resource);
    // Stock of ten times the first price leaves room for both weddings held below; an empty seat
    // would stop them for want of money and hide what is being tested.
    Family->Fiefdom->SetResource(Entry.Cost[0].Resource, 10 * Entry.Cost[0].Value, 1.f, true);
    // With Own dead the first entry is passed over and the second is held, so two arrangements
    // become one and the one left is Own's.
    Own->Dead = true;
    Run<UHoldWeddingScript>(Family);
    ASSERT_EQ(Family->ArrangeableMarriages.Num(), 1);
    EXPECT_EQ(Family->ArrangeableMarriages[0].Character1.Get(), Own);
    // Being passed over did not remove the entry, so once Own lives again the same arrangement can
    // be held. That makes two weddings in all, which is the count expected below.
    Own->Dead = false;
    Run<UHoldWeddingScript>(Family);
    EXPECT_TRUE(Family->ArrangeableMarriages.IsEmpty());
    EXPECT_TRUE(Own->IsMarriedTo(Partner));
    EXPECT_FALSE(Own->IsBetrothed());
    EXPECT_EQ(Instance->DiplomacyCounters.MarriagesHeld, 2);
    Run<UHoldWeddingScript>(Family);
    EXPECT_EQ(Instance->DiplomacyCounters.MarriagesHeld, 2) << "nothing left to hold";
}

TEST_F(CampaignHousehold, OnlyAHouseWithADebtTraditionBorrowsAndItRepaysItsOldestDebt)
{
    UFamilyBase* Family = NormalFamilies()[1];
    // Clears the traditions the campaign gave this house, since one of them might already allow
    // debt and spoil the check that follows.
    Family->Traditions.Reset();
    Run<UBorrowScript>(Family);
    EXPECT_TRUE(Family->Debt.IsEmpty()) << "no tradition lets it owe";

    // A tradition built in memory with just this flag set shows that the flag alone opens
    // borrowing, whatever the bundled traditions contain.
    auto* Lending = NewObject<UTraditionData>(Instance);
    Lending->EnablesGivingDebt = true;
    Family->Traditions.Add(Lending);
    Run<UBorrowScript>(Family);
    Run<UBorrowScript>(Family);
    ASSERT_EQ(Family->Debt.Num(), 2);
    // Taken before the repayment, because the entry it is read from is the one that goes. Debts
    // are added at the end, so index 0 is the oldest.
    UFamilyBase* First = Family->Debt[0].Get();
    ASSERT_TRUE(First);
    EXPECT_NE(First, Family->Debt[1].Get()) << "one debt a lender";
    EXPECT_EQ(First->GetFamilyType(), EFamilyType::Normal);
    // One activation settles one debt: two become one, the first lender is no longer owed, and the
    // counter stands at 1.
    Run<URepayDebtScript>(Family);
    ASSERT_EQ(Family->Debt.Num(), 1);
    EXPECT_FALSE(Family->HasDebtTo(First));
    EXPECT_EQ(Instance->DiplomacyCounters.DebtsRepaid, 1);
}

TEST_F(CampaignHousehold, DamagesGoToAnotherSeatAndSummonsToTheOverlordOnce)
{
    UFamilyBase* Payer = nullptr;
    for (UFamilyBase* Family : NormalFamilies())
    {
        // Keeps the first house that fits: once Payer is set, !Payer is false and the expression
        // hands Payer back unchanged. The overlord is needed for the summons and the seat for the
        // damages; the player's house is left out because it is summoned separately further down.
        Payer = !Payer && !Family->bIsPlayer && Family->Overlord.IsValid() && Family->Fiefdom.IsValid() ? Family : Payer;
    }
    ASSERT_TRUE(Payer) << "the campaign has vassals with seats";

    auto* Damages = NewObject<UPayDamagesScript>(Instance);
    Damages->Duration = 12;
    Damages->Title = FText::FromString("Amends");
    // Resources is still empty here, so this activation has a term and a title but nothing to hand
    // over, and must leave no entry.
    Damages->OnActivate({Payer});
    EXPECT_TRUE(Payer->Reparations.IsEmpty()) << "nothing to pay is no reparation";
    auto* Gold = Cast<UResourceData>(FSoftObjectPath("/Game/Data/Resources/DA_Resource_Gold.DA_Resource_Gold").TryLoad());
    ASSERT_TRUE(Gold);
    Damages->Resources = {{Gold, 500}};
    Damages->OnActivate({Payer});
    ASSERT_EQ(Payer->Reparations.Num(), 1);
    // The reference is only read before anything else could change the array. The end date is
    // counted from the day of activation, so a duration of 12 on day 3 would end on day 15.
    const FReparations& Entry = Payer->Reparations[0];
    ASSERT_TRUE(Entry.TargetFamily.IsValid());
    EXPECT_NE(Entry.TargetFamily.Get(), Payer);
    EXPECT_EQ(Entry.EndDate.DateInDays, Today() + 12);
    EXPECT_EQ(Entry.Title.ToString(), "Amends");

    auto* Summons = NewObject<USummonToCourtScript>(Instance);
    Summons->Kind = Cast<UDelegationData>(
        FSoftObjectPath("/Game/Data/Delegations/DA_Delegation_CourtSummons.DA_Delegation_CourtSummons").TryLoad());
    ASSERT_TRUE(Summons->Kind);
    Summons->OnActivate({Payer});
    // The repeat is deliberate: the house already has a summons of this kind to its overlord's
    // court, so the list must stay at one.
    Summons->OnActivate({Payer});
    ASSERT_EQ(Payer->ForcedDelegations.Num(), 1) << "one summons to one court";
    EXPECT_EQ(Payer->ForcedDelegations[0].Family.Get(), Payer->Overlord.Get());
    // The delay is read from the script object instead of being written as a number, so the check
    // holds if its default changes.
    EXPECT_EQ(Payer->ForcedDelegations[0].StartDate.DateInDays, Today() + Summons->StartDelay);
    EXPECT_FALSE(Payer->ShouldForcedDelegationStart(nullptr, Summons->Kind));
    // The list is kept in a local because FindByPredicate returns a pointer into the array;
    // searching a temporary would leave Player dangling after that statement.
    const TArray<UFamilyBase*> Families = NormalFamilies();
    UFamilyBase* const* Player = Families.FindByPredicate([](const UFamilyBase* Family) { return Family->bIsPlayer; });
    ASSERT_TRUE(Player);
    Summons->OnActivate({*Player});
    EXPECT_EQ((*Player)->ForcedDelegations.Num(), 1) << "the player's house is summoned too: its prompt answers";

    // Added directly because the summons script only names the overlord's court. The excuse
    // matches by kind, not by who summoned, so it has to clear this one as well, and the released
    // counter is expected at 1 for the activation.
    Payer->AddForcedDelegation(NormalFamilies()[0], Summons->Kind, 0, 5, nullptr);
    auto* Excuse = NewObject<UExcuseFromCourtScript>(Instance);
    Excuse->Kind = Summons->Kind;
    Excuse->OnActivate({Payer});
    EXPECT_TRUE(Payer->ForcedDelegations.IsEmpty()) << "every summons of the kind";
    EXPECT_EQ(Instance->DiplomacyCounters.ForcedDelegationsReleased, 1);
}

// Two years of the bundled campaign: houses borrow and repay, pay damages that caravans carry,
// hold some of their matches and miss others, and are summoned to court and go.
TEST(CampaignHouseholdRun, TheHousesOweMarryPayAndAreSummonedOverTwoYears)
{
    const fs::path Scratch = TessaronTest::MakeScratchDir("Tessaron_CampaignHouseholdRun");
    const FRun Result = RunMainJob({"--headless", "--days", "720", "--seed", "11"}, BundledContent(), Scratch / "Saved", Scratch, 0);
    ASSERT_EQ(Result.ExitCode, 0) << Result.Err;
    // Figure is the zero-based place of a number on the summary line that starts with Line, so
    // "reparations: " with 3 reads the fourth number there. What only words the failure message.
    const struct
    {
        const char* Line;
        size_t Figure;
        const char* What;
    } Cases[] = {
        {"debts: ", 0, "given"},
        {"debts: ", 2, "repaid"},
        {"reparations: ", 0, "added"},
        {"reparations: ", 1, "shares taken"},
        {"reparations: ", 2, "caravans sent"},
        {"reparations: ", 3, "completed"},
        {"marriages: ", 0, "arranged"},
        {"forced delegations: ", 0, "imposed"},
        // Summoned houses answer within days, so an excuse seldom finds a summons left to release.
        {"delegation kind Summons to court: ", 0, "answered"},
    };
    for (const auto& Case : Cases)
    {
        const std::vector<long long> Figures = LineFigures(Result.Out, Case.Line);
        // Must come before the indexing below. A missing line gives an empty list, and 0 > 0 fails
        // here with the whole output instead of reading past the end.
        ASSERT_GT(Figures.size(), Case.Figure) << Case.Line << "\n" << Result.Out;
        EXPECT_GT(Figures[Case.Figure], 0) << Case.Line << Case.What << "\n" << Result.Out;
    }
    // Every match arranged is held, missed or still open, and some came to an end. Which of them
    // are held depends on the run's draws, so that is not asked here; holding one is tested on
    // its own above.
    const std::vector<long long> Marriages = LineFigures(Result.Out, "marriages: ");
    // The places are arranged, then held, missed and open, so nine arranged could be 4 + 3 + 2. A
    // match dropped without being counted would break the sum.
    ASSERT_EQ(Marriages.size(), 4u) << Result.Out;
    EXPECT_EQ(Marriages[0], Marriages[1] + Marriages[2] + Marriages[3]) << Result.Out;
    EXPECT_GT(Marriages[1] + Marriages[2], 0) << Result.Out;
    // The caravans with damages set off on the road: resource caravans started.
    const std::vector<long long> Caravans = LineFigures(Result.Out, "caravans created/started/arrived/travelling/destroyed: ");
    // The label names five figures, so counting in groups of five, index 16 is 3 * 5 + 1: the
    // second figure, started, of the fourth group. At least 17 numbers must be there to read it.
    ASSERT_GT(Caravans.size(), 16u) << Result.Out;
    EXPECT_GT(Caravans[16], 0) << Result.Out;
}

TEST_F(CampaignHousehold, AFestiveSeatIsMarkedUntilItsDaysRunOut)
{
    UFamilyBase* Family = NormalFamilies()[0];
    ANodeBase* Seat = Family->Fiefdom.Get();
    ASSERT_TRUE(Seat);
    const FGameplayTag Festive = FGameplayTag::RequestGameplayTag("Node.Festive");
    ASSERT_TRUE(Festive.IsValid()) << "a tag of the bundled list";
    auto* Mark = NewObject<UMarkSeatScript>(Instance);
    Mark->Tag = Festive;
    Mark->Duration = 30;
    Mark->OnActivate({Family});
    EXPECT_TRUE(Seat->EventTags.HasTag(Festive));
    // The tag is set at once, and a single timer records its end: Enable is false because the
    // timer is there to take the tag away, and the end day is today plus the duration. No day
    // passes in this test, so the timer is read as it was written.
    ASSERT_EQ(Seat->EventTagTimers.Num(), 1);
    EXPECT_FALSE(Seat->EventTagTimers[0].Enable);
    EXPECT_EQ(Seat->EventTagTimers[0].EndTime, Today() + 30);
}

// The seat pays the wedding the arrangement priced, and only when it holds all of it.
TEST_F(CampaignHousehold, TheSeatPaysTheWeddingWhenItCanAfford)
{
    UFamilyBase* Family = NormalFamilies()[0];
    AFiefdom* Seat = Family->Fiefdom.Get();
    ASSERT_TRUE(Seat);
    Run<UArrangeMatchScript>(Family);
    ASSERT_EQ(Family->ArrangeableMarriages.Num(), 1);
    // Copied because the second case empties ArrangeableMarriages, while the price is still
    // needed. A single cost entry lets one stock figure decide whether the seat can pay.
    const TArray<FResourceValue> Cost = Family->ArrangeableMarriages[0].Cost;
    ASSERT_EQ(Cost.Num(), 1);
    ASSERT_TRUE(Cost[0].Resource && Cost[0].Value > 0);
    UResourceData* Gold = Cost[0].Resource;

    // With a price of 300, a stock of 299 holds no wedding and stays 299, while 550 holds it and
    // leaves 250. The refused case must come first: it leaves the arrangement in place for the
    // second, whereas a held wedding would use it up.
    const struct
    {
        int32 Stock;
        bool bHeld;
        int32 Left;
    } Cases[] = {{Cost[0].Value - 1, false, Cost[0].Value - 1}, {Cost[0].Value + 250, true, 250}};
    for (const auto& Case : Cases)
    {
        // Replaces the stock instead of adding to it, so what the first case left does not count
        // towards the second.
        Seat->SetResource(Gold, Case.Stock, 1.f, true);
        Run<UHoldWeddingScript>(Family);
        EXPECT_EQ(Family->ArrangeableMarriages.IsEmpty(), Case.bHeld) << Case.Stock;
        EXPECT_EQ(Seat->GetResourceAsInternalValue(Gold), Case.Left) << Case.Stock;
    }
}

// The player's damages travel abroad; headless nobody opens the window, so the arrival's event
// is answered for the player and leaves the clock free for every later event.
TEST_F(CampaignHousehold, ThePlayersCaravanArrivingAbroadLeavesNoEventOpen)
{
    UFamilyBase* Player = nullptr;
    UFamilyBase* Host = nullptr;
    for (UFamilyBase* Family : NormalFamilies())
    {
        if (Family->bIsPlayer)
        {
            Player = Family;
        }
        else if (!Host)
        {
            // The first normal house that is not the player's serves as the destination; only its
            // seat is checked below, since that is where the caravan goes.
            Host = Family;
        }
    }
    ASSERT_TRUE(Player && Host && Host->Fiefdom.IsValid());
    auto* Gold = Cast<UResourceData>(FSoftObjectPath("/Game/Data/Resources/DA_Resource_Gold.DA_Resource_Gold").TryLoad());
    UCaravanBase* Caravan = Instance->CreateCaravanForResources(Host->Fiefdom.Get(), Player, {{Gold, 500}});
    ASSERT_TRUE(Caravan);
    auto* Events = Cast<ATessaron_EventManager>(AEENM_EventManager::FindEventManager(Instance));
    ASSERT_TRUE(Events);
    // The event list must be empty beforehand, or the last check could not tell an event left by
    // the arrival from an older one.
    ASSERT_FALSE(Events->HasActiveEvents());
    const int32 Answered = Instance->EventCounters.PlayerEventsAnswered;
    // Calls the arrival directly instead of playing the days of travel. The counter is compared
    // with its earlier value because an empty event list alone would also fit an arrival that
    // raised nothing.
    Caravan->OnReachedGoal();
    EXPECT_EQ(Instance->EventCounters.PlayerEventsAnswered, Answered + 1) << "the arrival raised the player's event";
    EXPECT_FALSE(Events->HasActiveEvents());
}

// A house brings the companion it hired for its first dispute to the next ones: disputes do not
// pile companions up in the registry.
TEST_F(CampaignHousehold, EveryDisputeOfAHouseBringsTheSameCompanion)
{
    UFamilyBase* Family = NormalFamilies()[0];
    // Measured as a difference, since the campaign may already have companions registered before
    // the first dispute.
    const int32 Before = Instance->Companions.Num();
    Run<UCourtDisputeScript>(Family);
    const int32 Hired = Instance->Companions.Num() - Before;
    ASSERT_EQ(Hired, 2) << "one for each side";
    TArray<UCompanionBase*> First;
    ASSERT_TRUE(Instance->GetCompanions(Family->FamilyData, First));
    // Opponents are drawn anew and may hire for themselves, so the registry's total can still
    // grow; only this house's own list is compared with its earlier one.
    for (int32 Dispute = 0; Dispute < 3; ++Dispute)
    {
        Run<UCourtDisputeScript>(Family);
    }
    TArray<UCompanionBase*> Later;
    Instance->GetCompanions(Family->FamilyData, Later);
    EXPECT_EQ(Later, First);
    // Whoever was drawn as the opponent hired at most one companion of a kind.
    TArray<UCompanionData*> Kinds;
    ASSERT_TRUE(UTessaron_AssetManager::GetAllLoadedCompanions(Kinds));
    for (UFamilyBase* Other : NormalFamilies())
    {
        for (UCompanionData* Kind : Kinds)
        {
            TArray<UCompanionBase*> Theirs;
            Instance->GetCompanions(Other->FamilyData, Theirs);
            // Counted for each house and kind separately: a house may have companions of several
            // kinds, but two of the same kind would mean it hired again instead of reusing the
            // first.
            EXPECT_LE(Theirs.FilterByPredicate([Kind](const UCompanionBase* Companion) { return Companion->CompanionData == Kind; }).Num(), 1)
                << *Other->GetName() << " " << *Kind->GetName();
        }
    }
}

// Events read and change a resource through global data named as the resource's object: a name
// the manager does not know makes every such outcome silently change nothing.
TEST_F(CampaignHousehold, EveryResourceGlobalDataOfTheBundledEventsNamesALoadedResource)
{
    auto* Events = Cast<ATessaron_EventManager>(AEENM_EventManager::FindEventManager(Instance));
    ASSERT_TRUE(Events);
    int32 ResourceData = 0;
    for (const FEENM_GlobalData& Data : Events->GlobalDataTypes)
    {
        // Other global data is read through other getters and need not be named after a resource,
        // so it is skipped.
        if (Data.Getter.FunctionName == FName("GetResourceValue"))
        {
            ++ResourceData;
            EXPECT_TRUE(Events->NameToResourceMap.Contains(Data.Name)) << Data.Name.ToString();
        }
    }
    // Without this the test would pass with nothing checked if no entry used that getter.
    EXPECT_GT(ResourceData, 0);
}
