/*
 * Battles of the player's house are started by script in a running campaign, answered at the
 * set-up screen and then driven by ticking the engine loop, with nobody playing. One test saves in
 * mid-fight, loads the save here and again in two fresh processes, and compares the results. The
 * other ticks a military and a social battle until each is gone, then checks the counters and the
 * record. Battle() is the shared way to the current battle and is asked again each time, because a
 * load replaces the objects behind it.
 */
#include "CampaignInProcess.h"
#include "CampaignMainJob.h"
#include "Conflicts/ConflictRecord.h"
#include "Conflicts/ConflictResolutionState.h"
#include "Conflicts/PlaygroundBase.h"
#include "Conflicts/PlaygroundTemplate.h"
#include "GameInstance/Tessaron_SaveGame.h"
#include "Scripts/ConflictScripts.h"
#include "StateData.h"
#include "Strategy/StrategyPlayerController.h"
#include "Strategy/Tessaron_GameState.h"
#include "World.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace
{
// The bundled campaign started in this process, with a border skirmish of the player's house
// that nobody sits at: the battle tree fights the player's side on the bundled boards.
class CampaignFoughtBattle : public FBundledCampaignTest
{
protected:
    CampaignFoughtBattle() : FBundledCampaignTest("Tessaron_CampaignFoughtBattle", 9) {}

    static AStrategyPlayerController* Controller() { return GEngine->World->GetFirstPlayerController<AStrategyPlayerController>(); }
    static ATessaron_GameState* Campaign() { return Cast<ATessaron_GameState>(GEngine->World->GetGameState()); }

    // Looks up the controller and game state on every call instead of keeping them. Null means
    // there is no battle to be had, and the second test uses that as the end of its loop.
    static AConflictResolutionState* Battle()
    {
        const AStrategyPlayerController* Player = Controller();
        ATessaron_GameState* State = Campaign();
        if (!Player || !State || !Player->ConflictResolutionData)
        {
            return nullptr;
        }
        return Cast<AConflictResolutionState>(State->GetState(Player->ConflictResolutionData->StateClass));
    }

    // What a saved battle is: its sub-state, clock and pause, and every participant's standing
    // slot (playground and slot index, -1 for the reserve) and pools, in participant order.
    static FString Describe(const AConflictResolutionState& Conflict)
    {
        // The test below swaps "paused 0" for "paused 1" in this text, so the wording here and
        // there must change together. Time is compared to two decimals and the pools to three;
        // smaller differences do not show.
        FString Text = FString::Printf("state %d time %.2f paused %d |", static_cast<int32>(Conflict.State), Conflict.CurrentPlaygroundTime,
                                       Conflict.Paused ? 1 : 0);
        for (const UUnitBase* Unit : Conflict.Participants)
        {
            const UPlaygroundSlot* Standing = AConflictResolutionState::GetStandingSlot(Unit);
            int32 Board = -1;
            int32 Node = -1;
            // A unit without a standing slot skips the loop and keeps -1.-1. A unit on the fifth
            // slot of the second playground reads 1.4, since both indexes count from zero.
            for (int32 Index = 0; Standing && Index < Conflict.Playgrounds.Num(); ++Index)
            {
                const UPlaygroundTemplate* Template = Conflict.Playgrounds[Index]->Playground;
                // The cast only satisfies the element type of the array; the slot is looked up,
                // not changed.
                const int32 Found = Template ? Template->Slots.Find(const_cast<UPlaygroundSlot*>(Standing)) : INDEX_NONE;
                if (Found != INDEX_NONE)
                {
                    Board = Index;
                    Node = Found;
                }
            }
            Text += FString::Printf(" %d.%d %d %.3f %.3f", Board, Node, static_cast<int32>(Unit->UnitState), Unit->Health, Unit->SocialStamina);
        }
        return Text;
    }

    // Lies under the same Saved directory that is handed to RunMainJob, which is how the files
    // written by the child processes are found here.
    fs::path SlotFile(const std::string& Slot) const { return Scratch / "Saved" / "SaveGames" / (Slot + ".sav"); }
};
} // namespace

// The battle is described as text just before saving, and that text is the yardstick for the
// loaded one. Afterwards two processes load the same save, fight it out and save again, and their
// files are compared byte for byte.
TEST_F(CampaignFoughtBattle, ABattleSavedMidFightLoadsPausedAsSavedAndResavesAlikeInFreshProcesses)
{
    UFamilyBase* Player = Controller()->GetPlayerFamilyBase();
    ASSERT_TRUE(Player);
    NewObject<UBorderSkirmishScript>(Instance)->OnActivate({Player});
    ASSERT_TRUE(Campaign()->AnswerConflictSetup()) << "the skirmish waits at the set-up screen";
    ASSERT_TRUE(Battle() && Battle()->IsInConflictResolution());

    FString Error;
    // Waits for the first blow, so that the save holds a fight already under way. The cap of 20000
    // frames at 1/60 second is about 333 seconds of ticked time; a battle that never gets going
    // fails the checks below instead of hanging the test.
    for (int32 Frame = 0; Frame < 20000 && !(Battle()->IsInConflictState() && Battle()->HitsStruck > 0); ++Frame)
    {
        ASSERT_TRUE(Loop.Tick(1.f / 60.f, Error)) << *Error;
    }
    ASSERT_TRUE(Battle()->IsInConflictState()) << "the sides are placed and fighting";
    ASSERT_GT(Battle()->HitsStruck, 0);
    // Nothing may tick between this line and the save, or the text would no longer describe what
    // was saved.
    const FString Saved = Describe(*Battle());
    ASSERT_TRUE(UTessaron_SaveGame::SaveGame(GEngine->World, "MidFight", false));

    // The load is completed over the following frames. Without watching the old controller go, the
    // loop below could stop at once on that one, which may still count as initialized.
    const TWeakObjectPtr<AStrategyPlayerController> Old = Controller();
    ASSERT_TRUE(UTessaron_SaveGame::LoadGameWithReason(Controller(), "MidFight", Error)) << *Error;
    for (int32 Frame = 0; Frame < 400 && !(!Old.IsValid() && Controller() && Controller()->IsFullyInitialized()); ++Frame)
    {
        ASSERT_TRUE(Loop.Tick(1.f / 60.f, Error)) << *Error;
    }
    ASSERT_TRUE(Controller() && Controller()->IsFullyInitialized());
    AConflictResolutionState* Loaded = Battle();
    ASSERT_TRUE(Loaded && Loaded->IsInConflictResolution()) << "the battle comes back with the game";
    EXPECT_TRUE(Loaded->Paused) << "and waits for the player";
    // The pause is the one field allowed to differ. If the battle was already paused when saved,
    // the replacement finds nothing and the text stays as it is.
    const FString Expected = Saved.Replace("paused 0", "paused 1");
    EXPECT_EQ(Describe(*Loaded), Expected) << "where everybody stood, with the pools and the clock as saved";
    for (int32 Frame = 0; Frame < 30; ++Frame)
    {
        ASSERT_TRUE(Loop.Tick(1.f / 60.f, Error)) << *Error;
    }
    EXPECT_EQ(Describe(*Loaded), Expected) << "nothing moves while it waits";

    // With nobody at the screen the loaded battle is fought on to its end, the same way twice.
    int Runs = 0;
    // Runs is both the index of the result and the last argument of RunMainJob, so it must go up
    // only after the result has been checked.
    FRun Results[2];
    for (const char* Copy : {"CopyA", "CopyB"})
    {
        // The two runs differ only in the slot they save to and in their run number. Their output
        // is compared whole below, so it must not mention either.
        Results[Runs] = RunMainJob({"--headless", "--load", "MidFight", "--days", "0", "--save", Copy}, BundledContent(), Scratch / "Saved",
                                   Scratch, Runs);
        ASSERT_EQ(Results[Runs].ExitCode, 0) << Results[Runs].Err;
        ++Runs;
    }
    const std::string CopyA = ReadFile(SlotFile("CopyA"));
    // Two empty strings would compare equal, so the first copy has to be shown to have content
    // before the comparison means anything.
    ASSERT_FALSE(CopyA.empty());
    EXPECT_EQ(CopyA, ReadFile(SlotFile("CopyB"))) << "a loaded battle plays and saves alike in fresh processes";
    EXPECT_EQ(Results[0].Out, Results[1].Out);
    const std::vector<long long> Ended = LineFigures(Results[0].Out, "fought battles ended:");
    ASSERT_EQ(Ended.size(), 1u) << Results[0].Out;
    EXPECT_GE(Ended[0], 1) << "the loaded battle was fought to its end";
}

// A border skirmish and a court dispute of the player's house with nobody at the screen: each
// set-up is left as the player leaves it, the battle tree places and fights both sides through
// the real frames, and the ended battle is taken off the stack and its record closed.
TEST_F(CampaignFoughtBattle, TheHousesSkirmishAndDisputeAreFoughtToTheirEndAndTheirRecordsClosed)
{
    UFamilyBase* Player = Controller()->GetPlayerFamilyBase();
    ASSERT_TRUE(Player);
    // The campaign's own days stand still: only the battles run.
    Campaign()->SetTimeMode(ECastrelTimeMode::Paused);
    // The type picks the script that starts the battle and is also what the battle itself must
    // report.
    struct FCase
    {
        const char* Name;
        EPlaygroundType Type;
    };
    for (const FCase& Case : {FCase{"a skirmish", EPlaygroundType::Military}, FCase{"a dispute", EPlaygroundType::Social}})
    {
        SCOPED_TRACE(Case.Name);
        // Both figures are read before the script runs and checked as a rise of one, because the
        // second pass starts with the first battle's record and count already there.
        const int32 Records = Campaign()->ConflictRecords.Num();
        const int32 Ended = Campaign()->ConflictCounters.FoughtBattlesEnded;
        if (Case.Type == EPlaygroundType::Military)
        {
            NewObject<UBorderSkirmishScript>(Instance)->OnActivate({Player});
        }
        else
        {
            NewObject<UCourtDisputeScript>(Instance)->OnActivate({Player});
        }
        ASSERT_EQ(Campaign()->ConflictRecords.Num(), Records + 1);
        UConflictRecord* Record = Campaign()->ConflictRecords.Last();
        EXPECT_TRUE(Record->bPlayerRoad);
        ASSERT_TRUE(Campaign()->AnswerConflictSetup());
        const AConflictResolutionState* Fought = Battle();
        ASSERT_TRUE(Fought && Fought->IsInConflictResolution());
        EXPECT_EQ(Fought->Type, Case.Type);
        // Read while the battle stands: after the loop it is off the stack, and Fought is not
        // touched again.
        const int32 Boards = Fought->Playgrounds.Num();

        FString Error;
        bool Fighting = true;
        // Ends as soon as Battle() finds nothing. The cap is 40000 steps of 0.1 second, 4000
        // seconds of ticked time, after which the null check below reports a battle that never
        // ended.
        for (int32 Frame = 0; Frame < 40000 && Battle(); ++Frame)
        {
            ASSERT_TRUE(Loop.Tick(0.1f, Error)) << *Error;
            ASSERT_TRUE(Campaign()->PlayHeadlessBattle(Fighting, Error)) << *Error;
        }
        EXPECT_EQ(Battle(), nullptr) << "the ended battle is taken off the stack";
        EXPECT_EQ(Campaign()->ConflictCounters.FoughtBattlesEnded, Ended + 1);
        EXPECT_TRUE(Record->bCompleted) << "and its asker is told";
        // The bundled war-score effects note who won their playground.
        EXPECT_LE(Record->PlaygroundWinners.Num(), Boards);
        // The list may be empty or shorter than the number of boards, so this checks the winners
        // that were noted and does not demand any.
        for (const TWeakObjectPtr<UFamilyBase>& Winner : Record->PlaygroundWinners)
        {
            EXPECT_TRUE(Record->Families.Contains(Winner)) << "a winner is one of the sides";
        }
    }
}
