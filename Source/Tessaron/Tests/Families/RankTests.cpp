/*
 * Exercises ranks as contests: contenders enter slots with a power, the slots stay sorted by it,
 * and the strongest becomes the owner. Characters and families are covered side by side because
 * they differ: a character enters with 0 power, a family with the power worked out from its
 * merits. Links are held on both sides, rank to contender and contender to rank, so many checks
 * read both after a single call. The rank points come from one table row that SetUp fills in. The
 * tests for giving points, creating ranks and random power build on the same helpers.
 */
#include "FamiliesTestTypes.h"
#include "FamilyWorldFixture.h"
#include "EENM_EventCollection.h"
#include "Families/RankBase.h"
#include "Families/TraditionData.h"
#include "Strategy/DaySettings.h"

namespace
{
// Three-slot ranks of both kinds and a table of rank points.
class RankTest : public FFamilyWorldTest
{
protected:
    // Shared by the ranks that MakeRank makes in a test, so a change to its start power or its
    // table reaches all of them.
    URankData* Data = nullptr;
    UDataTable* Table = nullptr;

    template <typename T> T* MakeRank(const char* Name, int32 SlotCount = 3)
    {
        T* Rank = NewObject<T>(GameInstance, FName(Name));
        Rank->Initialize(GameInstance, Data);
        // Sized after Initialize, so the number the test asks for is the one that stands. Fresh
        // slots are free and have a power of -1.
        Rank->Slots.SetNum(SlotCount);
        return Rank;
    }

    // A contender has no family, as character ranks are tested here without one.
    UCharacterBase* MakeContender(const char* Name)
    {
        auto* Character = NewObject<UCharacterBase>(GameInstance, FName(Name));
        GameInstance->Characters.Add(Character);
        return Character;
    }

    void SetUp() override
    {
        FFamilyWorldTest::SetUp();
        Data = NewObject<URankData>(GameInstance, "Duke");
        Table = NewObject<UDataTable>(GameInstance, "RankPoints");
        Table->RowStruct = FFamilyRankPoints::StaticStruct();
        FFamilyRankPoints Row;
        Row.CharacterStationedInOtherCourts = 10;
        Row.IntrigueAction = 3;
        Row.OffensiveWarsParticipate = 100;
        // The weights differ enough for a wrong merit to show in the sum. One appeal to a viceroy
        // would add 1000 if it were counted.
        Row.Appeal = {{EFeudalLevel::Baron, 1}, {EFeudalLevel::Count, 2}, {EFeudalLevel::Duke, 4}, {EFeudalLevel::Viceroy, 1000}};
        Table->AddRow("Duke", Row);
        Data->RankPoints.DataTable = Table;
        // Has to match the row name used in AddRow; otherwise the lookup finds no row and the
        // weights read as 0.
        Data->RankPoints.RowName = "Duke";
    }

    // Reads the slots in their stored order and sorts nothing, so the result shows the rank's own
    // sorting. A free slot appears with whatever power it holds, such as -1.
    static TArray<int32> Powers(const URankBase* Rank)
    {
        TArray<int32> Result;
        for (int32 Index = 0; Index < Rank->GetNumSlots(); ++Index)
        {
            Result.Add(Rank->GetSlotPower(Index));
        }
        return Result;
    }
};
} // namespace

TEST_F(RankTest, SlotsKeepTheStrongestFirst)
{
    auto* Rank = MakeRank<UCharacterRank>("Marshal");
    UCharacterBase* Ten = MakeContender("Ten");
    UCharacterBase* Forty = MakeContender("Forty");
    UCharacterBase* TwentyFive = MakeContender("TwentyFive");
    // A character enters with 0, so the power added is the power held. The slots go from 10 to 40,
    // 10 and then to 40, 25, 10, which means the last contender has to move into the middle.
    for (auto [Character, Power] : {std::pair{Ten, 10}, std::pair{Forty, 40}, std::pair{TwentyFive, 25}})
    {
        ASSERT_TRUE(Rank->AddToSlot(Character));
        EXPECT_EQ(Character->ContestingRank.Get(), Rank);
        Rank->AddPower(Character, Power);
    }
    EXPECT_EQ(Powers(Rank), (TArray<int32>{40, 25, 10}));
    EXPECT_EQ(Rank->GetSlotObject(0), Forty);
    EXPECT_EQ(Rank->GetObjectPosition(TwentyFive), 2);
    EXPECT_EQ(Rank->GetObjectPosition(MakeContender("Outsider")), 3) << "no slot: the number of slots";
    EXPECT_FALSE(Rank->AddToSlot(Ten)) << "already in a slot";
    EXPECT_FALSE(Rank->AddToSlot(MakeFamily("NotACharacter")));
    EXPECT_FALSE(Rank->HasFreeSlots());
    // An index outside the slots is answered, not an error: null for the object and -1 for the
    // power. A removed slot reads -1 as well, so the power alone cannot tell the two apart.
    EXPECT_EQ(Rank->GetSlotObject(3), nullptr);
    EXPECT_EQ(Rank->GetSlotPower(-1), -1);

    // Removing from the middle closes the gap: 10 moves up from the third slot to the second and
    // the freed slot goes to the end. The contender's own link is cleared too.
    EXPECT_TRUE(Rank->RemoveFromSlot(TwentyFive, true));
    EXPECT_EQ(Powers(Rank), (TArray<int32>{40, 10, -1}));
    EXPECT_EQ(TwentyFive->ContestingRank.Get(), nullptr);
    EXPECT_EQ(Rank->NumOfFreeSlots(), 1);

    Rank->ClearSlots();
    // Cleared slots hold 0, not the -1 of a removed one, and still count as free. Whether a slot
    // is free therefore depends on its object and not on its power.
    EXPECT_EQ(Powers(Rank), (TArray<int32>{0, 0, 0}));
    EXPECT_EQ(Forty->ContestingRank.Get(), nullptr);
    EXPECT_EQ(Rank->NumOfFreeSlots(), 3);
}

TEST_F(RankTest, TheFirstStrictlyStrongestContenderTakesTheRank)
{
    auto* Rank = MakeRank<UCharacterRank>("Marshal");
    UCharacterBase* Early = MakeContender("Early");
    UCharacterBase* Late = MakeContender("Late");
    Rank->AddToSlot(Early);
    Rank->AddToSlot(Late);
    // Both enter with 0, so this brings them to exactly -1, the value of an empty slot.
    Rank->AddPower(Early, -1);
    Rank->AddPower(Late, -1);
    EXPECT_FALSE(Rank->SetNewOwnerByPower()) << "a power of -1 never wins";
    EXPECT_FALSE(Rank->HasOwner());

    // From -1 to 30 for both, a tie.
    Rank->AddPower(Early, 31);
    Rank->AddPower(Late, 31);
    ASSERT_TRUE(Rank->SetNewOwnerByPower());
    EXPECT_EQ(Rank->GetCurrentOwner(), Early) << "equal powers: the earlier slot";
    EXPECT_EQ(Early->CurrentRank.Get(), Rank);
    EXPECT_EQ(Rank->NumOfFreeSlots(), 3) << "the slots are emptied";

    // The change starts from the character this time, and the rank has to follow. The old owner's
    // link must go as well, or two characters would claim one rank.
    Late->SetCurrentRank(Rank);
    EXPECT_EQ(Rank->GetCurrentOwner(), Late);
    EXPECT_EQ(Early->CurrentRank.Get(), nullptr) << "the old owner lets go";
    // With no slots there is no candidate to compare, and the answer is simply no.
    EXPECT_FALSE(MakeRank<UCharacterRank>("Empty", 0)->SetNewOwnerByPower());
}

TEST_F(RankTest, FamilyLinksEndAndClearingQueuesRankEvents)
{
    auto* First = MakeRank<UFamilyRank>("First");
    auto* Second = MakeRank<UFamilyRank>("Second");
    UFamilyBase* Stone = MakeFamily("Stone");
    UFamilyBase* Headless = MakeFamily("Headless");
    // Only Stone gets a head. That difference decides at the end of the test who receives a rank
    // event.
    Stone->HeadOfFamily = MakeMember("StoneHead", Stone);
    auto* Listener = NewObject<UFamilyTestRankListener>(GameInstance);
    First->OwnerChanged.Add(FScriptDelegate(Listener, "OnOwnerChanged"));

    Stone->SetCurrentRank(First);
    EXPECT_EQ(First->GetCurrentOwner(), Stone);
    EXPECT_EQ(Listener->Raised, 1);
    // One call changes both ranks. The listener is bound to First only, so its second call comes
    // from First losing its owner.
    Stone->SetCurrentRank(Second);
    EXPECT_FALSE(First->HasOwner()) << "the old rank's owner is cleared";
    EXPECT_EQ(Second->GetCurrentOwner(), Stone);
    EXPECT_EQ(Listener->Raised, 2);

    Stone->SetContestingRank(First);
    // Headless waits in First while Stone moves on, which shows that one family leaving does not
    // take the other along.
    Headless->SetContestingRank(First);
    EXPECT_TRUE(First->IsSlotObject(Stone));
    Stone->SetContestingRank(Second);
    EXPECT_FALSE(First->IsSlotObject(Stone)) << "a family sits in one rank's slots";
    EXPECT_TRUE(Second->IsSlotObject(Stone));

    auto* Collection = NewObject<UEENM_EventCollection>(GameInstance, "RankCollection");
    for (UFamilyBase* Family : {Stone, Headless})
    {
        Family->RankEvents.EventCollection = Collection;
        Family->RankEvents.SubCategory = "Rank";
    }
    // Taken before Headless moves, so the one extra event below covers the move and the clearing
    // together. Events queued earlier in the test do not matter.
    const int32 Queued = GameInstance->SystemEvents.Num();
    Headless->SetContestingRank(Second);
    Second->ClearSlots();
    EXPECT_EQ(Stone->ContestingRank.Get(), nullptr);
    EXPECT_EQ(Headless->ContestingRank.Get(), nullptr);
    // Last and Objects[0] need an entry to read, so the test stops here if there is none.
    ASSERT_EQ(GameInstance->SystemEvents.Num(), Queued + 1) << "only the family with a living head";
    ASSERT_EQ(GameInstance->SystemEvents.Last().Objects.Num(), 1);
    EXPECT_EQ(GameInstance->SystemEvents.Last().Objects[0].Get(), Stone->HeadOfFamily.Get()) << "the head is the target";
    EXPECT_EQ(GameInstance->SystemEvents.Last().Family.Get(), Stone);
}

TEST_F(RankTest, RankPointsAddTheWeightedMerits)
{
    UDaySettings* Calendar = UDaySettings::GetInstance(GameInstance);
    // A copy, because the test overwrites the months of the calendar and puts them back at the
    // end.
    const TArray<int32> Months = Calendar->Months;
    auto* Rank = MakeRank<UFamilyRank>("Ducal");
    UFamilyBase* Stone = MakeFamily("Stone");
    auto* Tradition = NewObject<UTraditionData>(GameInstance, "Proud");
    Tradition->RankPowerBonus = 7;
    Stone->Traditions.Add(Tradition);
    Stone->RankIntrigueActions = 2;
    Stone->RankStationedInOtherCourts = 45;
    struct Case
    {
        TArray<int32> Months;
        int32 Points;
        const char* Why;
    };
    // The tradition gives 7 and two intrigue actions at 3 give 6. The 45 days are divided by the
    // second month: 45 / 30 is one whole month, worth 10, so the total is 23. Dividing by the
    // first month, 20, would give two months and 33. With no second month the stationed days add
    // nothing, which leaves 13.
    for (const Case& Each : {Case{{20, 30, 30}, 7 + 6 + 10, "45 days at 30 a month: one month"}, Case{{30}, 7 + 6, "no second month"}})
    {
        Calendar->Months = Each.Months;
        EXPECT_EQ(Rank->GetPowerPointsForFamily(Stone), Each.Points) << Each.Why;
    }
    Calendar->Months = {30, 30};
    Stone->AddRankAppeals(EFeudalLevel::Viceroy);
    EXPECT_EQ(Rank->GetPowerPointsForFamily(Stone), 23) << "appeals to a viceroy count nothing";
    Stone->AddRankAppeals(EFeudalLevel::Count);
    Stone->AddRankAppeals(EFeudalLevel::Duke);
    EXPECT_EQ(Stone->GetRankAppeals(EFeudalLevel::Duke), 1);
    // One appeal to a count adds 2 and one to a duke adds 4, so 23 becomes 29. The start power of
    // 5 is added only by GetPowerForFamily, which gives 34.
    EXPECT_EQ(Rank->GetPowerPointsForFamily(Stone), 23 + 2 + 4);
    Data->StartPower = 5;
    EXPECT_EQ(Rank->GetPowerForFamily(Stone), 34);

    // With the table gone the weights fall back to 0, but the counters on the family stay. The
    // tradition's 7 does not come from the table and survives.
    Data->RankPoints.DataTable = nullptr;
    EXPECT_EQ(Rank->GetPowerPointsForFamily(Stone), 7) << "no row: only the traditions' bonus";
    EXPECT_EQ(Data->GetStationedPoints(), 0);
    EXPECT_EQ(Data->GetRankPointsData().IntrigueAction, 0) << "a row of defaults";

    Stone->ResetRankPoints();
    EXPECT_EQ(Stone->GetRankIntrigueActions(), 0);
    EXPECT_EQ(Stone->GetRankAppeals(EFeudalLevel::Duke), 0);
    Calendar->Months = Months;
}

TEST_F(RankTest, ContestingCountsTheWarsOnEveryCall)
{
    auto* Rank = MakeRank<UFamilyRank>("Ducal");
    UFamilyBase* Stone = MakeFamily("Stone");
    // Null is accepted as a rank. With no wars in this world both counters come to 0.
    Stone->SetContestingRank(nullptr);
    EXPECT_EQ(Stone->GetRankOffensiveWarsParticipated() + Stone->GetRankDefensiveWarsParticipated(), 0) << "no wars";
    Stone->SetContestingRank(Rank);
    EXPECT_TRUE(Rank->IsSlotObject(Stone));
    // A family enters with its full power, unlike a character, which enters with 0.
    EXPECT_EQ(Rank->GetSlotPower(0), Rank->GetPowerForFamily(Stone)) << "a family slot adds the family's points";
}

TEST_F(RankTest, GivingPointsOncePerContestedRank)
{
    auto* Rank = MakeRank<UFamilyRank>("Ducal");
    UFamilyBase* Giver = MakeFamily("Giver");
    UFamilyBase* F = MakeFamily("F");
    UFamilyBase* G = MakeFamily("G");
    UFamilyBase* Idle = MakeFamily("Idle");
    F->SetContestingRank(Rank);
    G->SetContestingRank(Rank);
    EXPECT_TRUE(Giver->CanGiveRankPoints(F));
    // From here on Giver remembers F, and through F the rank that F contests. A later family is
    // compared by its contested rank, so G is refused although it was never given anything, while
    // Idle contests nothing and passes.
    Giver->AddRankPointsToGive(F);
    EXPECT_FALSE(Giver->CanGiveRankPoints(G)) << "G contests the rank already given to";
    EXPECT_TRUE(Giver->CanGiveRankPoints(Idle)) << "nothing stale given";
    EXPECT_FALSE(F->CanGiveRankPoints(G)) << "a rival for the same rank";

    auto* Gone = MakeRank<UFamilyRank>("Gone");
    UFamilyBase* H = MakeFamily("H");
    H->SetContestingRank(Gone);
    Giver->AddRankPointsToGive(H);
    // The rank H contests no longer resolves, and Idle contests none, so both sides compare as
    // null. That is why Idle, allowed above, is now refused.
    Gone->MarkPendingKill();
    EXPECT_FALSE(Giver->CanGiveRankPoints(Idle)) << "two ranks that are gone count as the same";
}

TEST_F(RankTest, SelectionKeepsTheSlotsAndCreatedRanksAreRooted)
{
    auto* Rank = MakeRank<UFamilyRank>("Ducal");
    // MakeRank does not register the rank, and the selection below works from the game instance's
    // list.
    GameInstance->FamilyRanks.Add(Rank);
    UFamilyBase* Weak = MakeFamily("Weak");
    UFamilyBase* Strong = MakeFamily("Strong");
    Weak->SetContestingRank(Rank);
    Strong->SetContestingRank(Rank);
    // Both families have the same merits and so the same power on entry. Whatever that is, -3
    // leaves Strong ahead of -5.
    Rank->AddPower(Weak, -5);
    Rank->AddPower(Strong, -3);
    GameInstance->SelectFamilyRankOwners();
    EXPECT_EQ(Rank->GetCurrentOwner(), Strong) << "any value counts";
    // Two of the three slots are still taken. Selecting owners this way keeps the contenders,
    // whereas SetNewOwnerByPower empties the slots.
    EXPECT_EQ(Rank->NumOfFreeSlots(), 1);

    EXPECT_EQ(GameInstance->CreateRank(Data), nullptr) << "no rank class";
    Data->RankClass = UCharacterRank::StaticClass();
    URankBase* Made = GameInstance->CreateRank(Data);
    ASSERT_NE(Made, nullptr);
    // The root keeps a created rank alive without another reference. ClearRanks takes it off the
    // root again, and for that the rank is put into the list by hand below.
    EXPECT_TRUE(Made->IsRooted());
    EXPECT_EQ(Made->GetRankData(), Data);
    // The name is built from the rank data's name, Duke, and the object's unique number, so
    // several ranks can come from the same data.
    EXPECT_EQ(Made->GetName(), FString::Printf("Duke_ID%d", Made->GetUniqueID()));
    GameInstance->CharacterRanks.Add(Cast<UCharacterRank>(Made));
    GameInstance->ClearRanks();
    EXPECT_FALSE(Made->IsRooted());
}

TEST_F(RankTest, RandomPowerDrawsFiveToAHundred)
{
    auto* Rank = MakeRank<UCharacterRank>("Marshal");
    UCharacterBase* Contender = MakeContender("Contender");
    Rank->AddToSlot(Contender);
    // The same seed is set twice, so the draw made here and the first one inside GiveRandomPower
    // are equal. This holds only while nothing else draws before the first slot gets its power.
    FMath::RandInit(3);
    const int32 Expected = FMath::RandRange(5, 100);
    FMath::RandInit(3);
    Rank->GiveRandomPower();
    EXPECT_EQ(Rank->GetSlotPower(0), Expected);
    EXPECT_EQ(Rank->GetSlotPower(1), -1) << "free slots get nothing";
}
