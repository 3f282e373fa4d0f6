/*
 * Checks the records a campaign game state keeps about effects, delegations, event bindings,
 * companions, civil war stages and difficulty. The fixture-based tests write through GameState's
 * setters or straight into its public fields, then read the answer back through its getters, so
 * both the methods and the layout of those fields are pinned. Within a test the order of steps
 * matters, because later expectations build on records left by earlier lines. The achievement test
 * stands apart: it has its own project object and works on the global config instead of a world.
 */
#include "Characters/CharacterDataAssets.h"
#include "Characters/DelegationData.h"
#include "DataTable.h"
#include "Families/FamilyBase.h"
#include "Families/FamilyData.h"
#include "RecordsWorldFixture.h"
#include "Locations/ProfessionData.h"
#include "Locations/ResourceData.h"
#include "Strategy/AchievementSettings.h"

#include <limits>

using FGameStateRecordsTest = FRecordsWorldTest;

// Takes one effect from no winner to the emperor and then to the player, asking the same questions
// after each change so that a stale answer shows up.
TEST_F(FGameStateRecordsTest, EffectWinnersAnswerForFamiliesPlayerAndEmperor)
{
    UFamilyData* EmperorData = Make<UFamilyData>();
    EmperorData->FamilyType = EFamilyType::Emperor;
    UFamilyBase* Emperor = Make<UFamilyBase>();
    // The two families differ only in these marks: the emperor carries a type in its family data,
    // the player a flag on the family itself.
    Emperor->FamilyData = EmperorData;
    UFamilyBase* Player = Make<UFamilyBase>();
    Player->bIsPlayer = true;

    const ECivilWarEffect Effect = ECivilWarEffect::ElectiveMonarchy;
    EXPECT_FALSE(GameState->DidEffectBecomeActive(Effect));
    // A null family asks whether nobody has won. It holds until a winner is recorded and then
    // turns false, so null must not be treated as a family that lost.
    EXPECT_TRUE(GameState->DidWinEffect(Effect, nullptr));
    EXPECT_FALSE(GameState->DidWinEffect(Effect, Player));
    EXPECT_FALSE(GameState->DidPlayerWinEffect(Effect));

    GameState->SetCivilWarEffectWinner(Effect, Emperor);
    EXPECT_TRUE(GameState->DidEffectBecomeActive(Effect));
    EXPECT_FALSE(GameState->DidWinEffect(Effect, nullptr));
    EXPECT_TRUE(GameState->DidWinEffect(Effect, Emperor));
    EXPECT_TRUE(GameState->DidEmperorWinEffect(Effect));
    EXPECT_FALSE(GameState->DidPlayerWinEffect(Effect));

    // A later winner replaces the earlier one.
    GameState->SetCivilWarEffectWinner(Effect, Player);
    EXPECT_EQ(GameState->GetCivilWarEffectWinner(Effect), Player);
    EXPECT_TRUE(GameState->DidPlayerWinEffect(Effect));
    EXPECT_FALSE(GameState->DidEmperorWinEffect(Effect));
    // Setting a winner twice for one effect must leave one entry; a second entry would keep the
    // emperor's old win in the records.
    EXPECT_EQ(GameState->CivilWarEffect.Num(), 1);
}

TEST_F(FGameStateRecordsTest, DelegationStatisticsCountSuccessesFailuresAndDistinctTargets)
{
    UDelegationData* Kind = Make<UDelegationData>();
    UDelegationData* Other = Make<UDelegationData>();
    UFamilyBase* Target = Make<UFamilyBase>();
    UFamilyBase* SecondTarget = Make<UFamilyBase>();

    // A kind without any record must answer false and zero.
    EXPECT_FALSE(GameState->PlayerHasStartedDelegation(Kind));
    EXPECT_EQ(GameState->GetPlayerSuccessfulDelegationCounts(Kind), 0);

    // Three successes against one target tell the two counters apart: the total becomes 3 while
    // the count of distinct targets stays 1. The failure against SecondTarget must raise neither.
    for (int32 Success = 0; Success < 3; ++Success)
    {
        GameState->AddPlayerDelegationResult(Kind, Target, true);
    }
    GameState->AddPlayerDelegationResult(Kind, SecondTarget, false);
    EXPECT_EQ(GameState->GetPlayerSuccessfulDelegationCounts(Kind), 3);
    EXPECT_EQ(GameState->GetPlayerDelegationUniqueSuccessulCount(Kind), 1);
    EXPECT_TRUE(GameState->PlayerHasSuccessfullyMadeDelegation(Kind));
    // A result alone does not mark the kind started.
    EXPECT_FALSE(GameState->PlayerHasStartedDelegation(Kind));

    // Other is started first but lands at index 1, because the results above already created
    // Kind's record at index 0. Starting Kind then updates that record in place.
    GameState->SetPlayerDelegationStarted(Other);
    GameState->SetPlayerDelegationStarted(Kind);
    EXPECT_TRUE(GameState->PlayerHasStartedDelegation(Kind));
    EXPECT_TRUE(GameState->PlayerHasStartedDelegation(Other));
    EXPECT_FALSE(GameState->PlayerHasSuccessfullyMadeDelegation(Other));
    // An assert, since the reads by index below need both records to exist.
    ASSERT_EQ(GameState->PlayerDelegationsInfo.Num(), 2);
    EXPECT_EQ(GameState->PlayerDelegationsInfo[0].Delegation, Kind);
    EXPECT_EQ(GameState->PlayerDelegationsInfo[0].FailedCount, 1);
    EXPECT_EQ(GameState->PlayerDelegationsInfo[1].FailedCount, 0);
}

// The older records join the statistics: a kind found is updated, a new one appended in the
// order met; counts only grow; the old records are emptied.
TEST_F(FGameStateRecordsTest, OlderDelegationRecordsMergeIntoTheStatistics)
{
    UDelegationData* Known = Make<UDelegationData>();
    UDelegationData* Started = Make<UDelegationData>();
    UDelegationData* Succeeded = Make<UDelegationData>();
    UDelegationData* Counted = Make<UDelegationData>();
    // The results carry no target; the successes must be counted all the same.
    for (int32 Success = 0; Success < 4; ++Success)
    {
        GameState->AddPlayerDelegationResult(Known, nullptr, true);
    }
    // Known stands in all three older lists and in the statistics, so a merge that appended
    // without looking would produce duplicates. Succeeded appears in two lists, where the first
    // creates its record and the later one supplies its count.
    GameState->PlayerStartedDelegations = {Known, Started};
    GameState->PlayerSuccessfulDelegations = {Succeeded, Known};
    GameState->PlayerSuccessfulDelegationCounts = {{Known, 2}, {Counted, 5}, {Succeeded, 3}};

    GameState->SyncPlayerDelegationsInfo();
    const TArray<FDelegationsInfo>& Info = GameState->PlayerDelegationsInfo;
    ASSERT_EQ(Info.Num(), 4);
    // The expected order shows the lists being read as started, successful, then counts, after the
    // record that was already there. Known keeps 4 because the older 2 is lower; adding them would
    // give 6. Succeeded ends at 3 and Counted at 5.
    const UDelegationData* Order[] = {Known, Started, Succeeded, Counted};
    const int32 Counts[] = {4, 0, 3, 5};
    // Being in the started list is what sets the flag: Counted has five successes and is still not
    // started.
    const bool Starts[] = {true, true, false, false};
    for (int32 Index = 0; Index < 4; ++Index)
    {
        EXPECT_EQ(Info[Index].Delegation, Order[Index]) << Index;
        EXPECT_EQ(Info[Index].SuccessfulCount, Counts[Index]) << Index;
        EXPECT_EQ(Info[Index].Started, Starts[Index]) << Index;
    }
    // With the older lists empty, a second sync has nothing left to merge.
    EXPECT_TRUE(GameState->PlayerStartedDelegations.IsEmpty());
    EXPECT_TRUE(GameState->PlayerSuccessfulDelegations.IsEmpty());
    EXPECT_TRUE(GameState->PlayerSuccessfulDelegationCounts.IsEmpty());
}

// Gone is bound to three events and shares one of them with Stays. Clearing the whole shared event
// instead of one object's bindings would leave Stays at 0 calls.
TEST_F(FGameStateRecordsTest, ClearAllEventsRemovesOnlyThatObjectsBindings)
{
    URecordsTestListener* Gone = Make<URecordsTestListener>();
    URecordsTestListener* Stays = Make<URecordsTestListener>();
    GameState->OnStateChanged.AddDynamic(Gone, &URecordsTestListener::OnEvent);
    GameState->OnDelegationChanged.AddDynamic(Gone, &URecordsTestListener::OnEvent);
    GameState->OnMainMenuChanged.AddDynamic(Gone, &URecordsTestListener::OnMainMenu);
    GameState->OnStateChanged.AddDynamic(Stays, &URecordsTestListener::OnEvent);

    GameState->ClearAllEvents(Gone);
    GameState->OnStateChanged.Broadcast();
    GameState->OnDelegationChanged.Broadcast();
    GameState->OnMainMenuChanged.Broadcast(true);
    EXPECT_EQ(Gone->Calls, 0);
    EXPECT_EQ(Stays->Calls, 1);
}

// Fills the row handle one step at a time: no table, a table without a row name, an unknown name,
// then a matching one. Each incomplete handle must give an empty list rather than fail.
TEST_F(FGameStateRecordsTest, EmperorCompanionsComeOnlyFromARowOfTheirOwnTable)
{
    UCompanionData* Companion = Make<UCompanionData>();
    UDataTable* Table = Make<UDataTable>();
    Table->SetRowStruct(FEmperorCompanions::StaticStruct());
    FEmperorCompanions Row;
    Row.Companions = {Companion};
    // If the row were not taken, the empty answers below would pass for the wrong reason, so the
    // test stops here.
    ASSERT_TRUE(Table->AddRow(FName("Peace"), Row));

    EXPECT_TRUE(GameState->GetEmperorCompanionsForPeaceNegotiations().IsEmpty());
    GameState->EmperorCompanionsPeaceNegotioations.DataTable = Table;
    EXPECT_TRUE(GameState->GetEmperorCompanionsForPeaceNegotiations().IsEmpty());
    GameState->EmperorCompanionsPeaceNegotioations.RowName = FName("Missing");
    EXPECT_TRUE(GameState->GetEmperorCompanionsForPeaceNegotiations().IsEmpty());
    GameState->EmperorCompanionsPeaceNegotioations.RowName = FName("Peace");
    EXPECT_EQ(GameState->GetEmperorCompanionsForPeaceNegotiations(), TArray<UCompanionData*>{Companion});

    UDataTable* OtherTable = Make<UDataTable>();
    OtherTable->SetRowStruct(FTableRowBase::StaticStruct());
    // The row name is still "Peace", but this table has another row type and no rows, so the
    // answer must fall back to empty.
    GameState->EmperorCompanionsPeaceNegotioations.DataTable = OtherTable;
    EXPECT_TRUE(GameState->GetEmperorCompanionsForPeaceNegotiations().IsEmpty());
}

TEST(TessaronAchievementSettings, ThresholdsComeFreshFromTheIniWithTheirDefaults)
{
    FTessaronTestProject Project;
    EXPECT_EQ(UAchievementSettings::Get_BIGGER_THAN_TESSARON_Requirement(nullptr), 500);
    EXPECT_EQ(UAchievementSettings::Get_MASTER_NEGOTIATOR_Requirement(nullptr), 0);
    // The value changes after the getter has already been read once, so the 12 expected next rules
    // out a cached first answer.
    GConfig->SetInt("/Script/Tessaron.AchievementSettings", "MASTER_NEGOTIATOR_Requirement", 12, GGameIni);
    EXPECT_EQ(UAchievementSettings::Get_MASTER_NEGOTIATOR_Requirement(nullptr), 12);
}

TEST_F(FGameStateRecordsTest, CivilWarStateFollowsTheYearsPlayed)
{
    // The test calendar has 90 days a year.
    GameState->CivilWarYears.Add(ECivilWarState::PreparingForCivilWar, 10);
    GameState->CivilWarYears.Add(ECivilWarState::CivilWar, 15);
    // The start is deliberately not zero. Day 900 is already year 10 of the calendar, so counting
    // from day zero instead of from the start would report PreparingForCivilWar in the first case.
    GameState->StartTotalDays = 900;
    struct FCase
    {
        int32 YearsPlayed;
        int32 ExtraDays;
        ECivilWarState Expected;
    };
    // Whole years count: 9 years and 89 days are 899 days, one short of the 900 that make 10
    // years. Past the last threshold the last stage stays, as at 40 years.
    const FCase Cases[] = {
        {0, 0, ECivilWarState::None},
        {9, 89, ECivilWarState::None},
        {10, 0, ECivilWarState::PreparingForCivilWar},
        {14, 89, ECivilWarState::PreparingForCivilWar},
        {15, 0, ECivilWarState::CivilWar},
        {40, 3, ECivilWarState::CivilWar},
    };
    for (const FCase& Case : Cases)
    {
        GameState->TotalDays = FTessaronDate(GameState->StartTotalDays + Case.YearsPlayed * 90 + Case.ExtraDays);
        EXPECT_EQ(GameState->GetCivilWarState(), Case.Expected) << Case.YearsPlayed << " years " << Case.ExtraDays << " days";
    }
    // Equal years: the later entry wins; negative years never count.
    GameState->CivilWarYears.Empty();
    // TotalDays still holds the last case, 40 years and 3 days, so both entries at 2 years have
    // been reached. None is added last to show that its negative year keeps it from winning as the
    // latest entry.
    GameState->CivilWarYears.Add(ECivilWarState::CivilWar, 2);
    GameState->CivilWarYears.Add(ECivilWarState::PreparingForCivilWar, 2);
    GameState->CivilWarYears.Add(ECivilWarState::None, -1);
    EXPECT_EQ(GameState->GetCivilWarState(), ECivilWarState::PreparingForCivilWar);
}

TEST_F(FGameStateRecordsTest, DifficultyResetsCachedResourcesWithinTheirClampsWithoutOverflow)
{
    ARecordsController* Controller = World->SpawnActor<ARecordsController>();
    ARecordsMapManager* Map = World->SpawnActor<ARecordsMapManager>();
    Controller->MapManager = Map;
    Controller->GameInstance = GameInstance;
    GameState->SetStatesController(Controller);
    ARecordsFiefdom* Fiefdom = World->SpawnActor<ARecordsFiefdom>();
    Map->Fiefdoms = {Fiefdom};
    // The caches start out filled so that the reset is visible.
    Fiefdom->CachedStockpile.CacheValue = 7;
    Fiefdom->CachedPriorities.Add(nullptr, 1.f);
    UProfessionData* Profession = NewObject<UProfessionData>(Fiefdom);
    Fiefdom->Professions = {Profession};
    struct FCase
    {
        bool ClampMin;
        int32 Min;
        bool ClampMax;
        int32 Max;
        int32 Expected;
    };
    // The expected value is zero put through the clamps and multiplied by 100: a minimum of 3
    // gives 300, while a minimum of -3 leaves 0. When minimum 5 and maximum 2 conflict, the
    // maximum wins and gives 200. The two extreme limits must stop at the ends of int32 instead of
    // wrapping around.
    const FCase Cases[] = {
        {false, 0, false, 0, 0},
        {true, 3, false, 0, 300},
        {true, -3, false, 0, 0},
        {true, 5, true, 2, 200},
        {false, 0, true, -1, -100},
        {true, std::numeric_limits<int32>::max(), false, 0, std::numeric_limits<int32>::max()},
        {false, 0, true, std::numeric_limits<int32>::min(), std::numeric_limits<int32>::min()},
    };
    for (const FCase& Case : Cases)
    {
        UResourceData* Resource = NewObject<UResourceData>(Fiefdom);
        Resource->ClampMin = Case.ClampMin;
        Resource->Min = Case.Min;
        Resource->ClampMax = Case.ClampMax;
        Resource->Max = Case.Max;
        // 1234 matches no expected result, so an entry the reset skipped would be noticed. Entries
        // are added in the order of Cases, which lets the check below pair them by index.
        Profession->CachedResources.Add({Resource, 1234});
    }
    GameState->SetDifficultyLevel(ETessaronDifficulty::Normal);
    EXPECT_EQ(GameState->Difficulty, ETessaronDifficulty::Normal);
    EXPECT_EQ(Fiefdom->CachedStockpile.CacheValue, 0u);
    EXPECT_TRUE(Fiefdom->CachedPriorities.IsEmpty());
    for (int32 Index = 0; Index < static_cast<int32>(std::size(Cases)); ++Index)
    {
        EXPECT_EQ(Profession->CachedResources[Index].Value, Cases[Index].Expected) << "case " << Index;
    }
    // Choosing Normal leaves the flag unset; the later change to Hard sets it.
    EXPECT_FALSE(GameState->GaveGameStartDifficultyBuildings);
    GameState->SetDifficultyLevel(ETessaronDifficulty::Hard);
    EXPECT_TRUE(GameState->GaveGameStartDifficultyBuildings);
}
