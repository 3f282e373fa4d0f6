/*
 * Applies a war score effect to two winning families and checks which wars gain score and what the
 * conflict record keeps. MakeWar sets up the wars, the effect's family lists say who won and who
 * lost, and the record is reached through the effect's callback object.
 */
#include "Conflicts/CampaignWinningEffects.h"
#include "Conflicts/ConflictRecord.h"
#include "DataTable.h"
#include "Families/FamilyBase.h"
#include "Families/WarBase.h"

#include <gtest/gtest.h>

namespace
{
// The war is registered with both families as well as listing them in its teams, so it can be
// found from either side.
UWarBase* MakeWar(UDataTable* Types, UFamilyBase* Attacker, UFamilyBase* Defender)
{
    auto* War = NewObject<UWarBase>();
    War->IsActive = true;
    War->WarType.DataTable = Types;
    War->WarType.RowName = "Conflict";
    War->Team1.Add({Attacker, 0.f});
    War->Team2.Add({Defender, 0.f});
    Attacker->AddWar(War);
    Defender->AddWar(War);
    return War;
}
} // namespace

// The winner scores once in each of its wars with the losers, and the record notes the playground
// for the primary winner only.
TEST(CampaignWinningEffects, WarScoreInTheWinnersWarsWithTheLosersAndTheRecordNotesThePrimaryWinner)
{
    auto* Types = NewObject<UDataTable>();
    Types->RowStruct = FWarScore::StaticStruct();
    FWarScore Row;
    Row.PlaygroundsWon = 4;
    Types->AddRow("Conflict", Row);
    auto* Winner = NewObject<UFamilyBase>();
    auto* Ally = NewObject<UFamilyBase>();
    auto* First = NewObject<UFamilyBase>();
    auto* Second = NewObject<UFamilyBase>();
    auto* Bystander = NewObject<UFamilyBase>();
    // The three wars differ in what they test: Both has two losers on the far side, Other puts the
    // winner in Team2, and Elsewhere is fought against a family that is not among the losers.
    UWarBase* Both = MakeWar(Types, Winner, First);
    Both->Team2.Add({Second, 0.f});
    Second->AddWar(Both);
    UWarBase* Other = MakeWar(Types, Second, Winner);
    UWarBase* Elsewhere = MakeWar(Types, Winner, Bystander);

    auto* Record = NewObject<UConflictRecord>();
    auto* Effect = NewObject<UWarScoreWinningEffect>();
    Effect->WinnerFamilies = {Winner, Ally};
    Effect->LoserFamilies = {First, Second};
    Effect->CallbackObject = Record;
    // Winner stands first in WinnerFamilies; the call for Ally must leave the record at one entry.
    Effect->OnPermanentEffect(Winner);
    Effect->OnPermanentEffect(Ally);

    EXPECT_FLOAT_EQ(Both->Team1[0].WarScoreInput, 4.f) << "a war shared with two losers scores once";
    EXPECT_FLOAT_EQ(Other->Team2[0].WarScoreInput, 4.f);
    EXPECT_FLOAT_EQ(Elsewhere->Team1[0].WarScoreInput, 0.f);
    ASSERT_EQ(Record->PlaygroundWinners.Num(), 1);
    EXPECT_EQ(Record->PlaygroundWinners[0].Get(), Winner);

    Record->Execute_OnConflictCompleted(Record);
    EXPECT_TRUE(Record->bCompleted);
    Record->NotePlaygroundWon(Ally);
    EXPECT_EQ(Record->PlaygroundWinners.Num(), 1) << "a closed record takes no more";
}
