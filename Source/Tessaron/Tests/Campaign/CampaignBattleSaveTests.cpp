/*
 * Saves a battle in the middle of its fight, loads it in the same process and then plays it to its
 * end twice in fresh ones. Describe turns the battle into a line of text, taken just before the
 * save and compared after the load and again after some idle frames. The two fresh runs start from
 * the same save, and their new saves and printed output must be identical. The order matters: the
 * battle has to be answered, placed and fighting before the save, and the new controller ready
 * before the loaded battle is looked at.
 */
#include "CampaignInProcess.h"
#include "CampaignMainJob.h"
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
class CampaignBattleSave : public FBundledCampaignTest
{
protected:
    CampaignBattleSave() : FBundledCampaignTest("Tessaron_CampaignBattleSave", 9) {}

    // These helpers look the objects up again at each call, because loading a game replaces the
    // controller that was there before.
    static AStrategyPlayerController* Controller() { return GEngine->World->GetFirstPlayerController<AStrategyPlayerController>(); }
    static ATessaron_GameState* Campaign() { return Cast<ATessaron_GameState>(GEngine->World->GetGameState()); }

    // Goes from the controller's conflict data to the state of that class, and gives null while
    // the controller, game state or data is missing.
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
        // The comparison is as fine as this text: two decimals for the clock and three for the
        // pools, so smaller differences go unseen.
        FString Text = FString::Printf("state %d time %.2f paused %d |", static_cast<int32>(Conflict.State), Conflict.CurrentPlaygroundTime,
                                       Conflict.Paused ? 1 : 0);
        for (const UUnitBase* Unit : Conflict.Participants)
        {
            const UPlaygroundSlot* Standing = AConflictResolutionState::GetStandingSlot(Unit);
            int32 Board = -1;
            int32 Node = -1;
            // A unit without a standing slot skips the search and keeps -1 for both the board and
            // the node.
            for (int32 Index = 0; Standing && Index < Conflict.Playgrounds.Num(); ++Index)
            {
                const UPlaygroundTemplate* Template = Conflict.Playgrounds[Index]->Playground;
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

    fs::path SlotFile(const std::string& Slot) const { return Scratch / "Saved" / "SaveGames" / (Slot + ".sav"); }
};
} // namespace

TEST_F(CampaignBattleSave, ABattleSavedMidFightLoadsPausedAsSavedAndResavesAlikeInFreshProcesses)
{
    UFamilyBase* Player = Controller()->GetPlayerFamilyBase();
    ASSERT_TRUE(Player);
    NewObject<UBorderSkirmishScript>(Instance)->OnActivate({Player});
    ASSERT_TRUE(Campaign()->AnswerConflictSetup()) << "the skirmish waits at the set-up screen";
    ASSERT_TRUE(Battle() && Battle()->IsInConflictResolution());

    FString Error;
    // Stops at the first hit, so the save falls inside the fight. The cap of 20000 frames is about
    // 333 seconds at 60 frames a second; if it is reached, the assertions below fail instead of
    // the loop running on.
    for (int32 Frame = 0; Frame < 20000 && !(Battle()->IsInConflictState() && Battle()->HitsStruck > 0); ++Frame)
    {
        ASSERT_TRUE(Loop.Tick(1.f / 60.f, Error)) << *Error;
    }
    ASSERT_TRUE(Battle()->IsInConflictState()) << "the sides are placed and fighting";
    ASSERT_GT(Battle()->HitsStruck, 0);
    // Taken with no frame between it and the save, so the text tells what the save holds.
    const FString Saved = Describe(*Battle());
    ASSERT_TRUE(UTessaron_SaveGame::SaveGame(GEngine->World, "MidFight", false));

    const TWeakObjectPtr<AStrategyPlayerController> Old = Controller();
    ASSERT_TRUE(UTessaron_SaveGame::LoadGameWithReason(Controller(), "MidFight", Error)) << *Error;
    // Waits until the old controller is gone as well as for a ready one. The old one was already
    // initialized, so without that part the loop could end before the game had been replaced.
    for (int32 Frame = 0; Frame < 400 && !(!Old.IsValid() && Controller() && Controller()->IsFullyInitialized()); ++Frame)
    {
        ASSERT_TRUE(Loop.Tick(1.f / 60.f, Error)) << *Error;
    }
    ASSERT_TRUE(Controller() && Controller()->IsFullyInitialized());
    AConflictResolutionState* Loaded = Battle();
    ASSERT_TRUE(Loaded && Loaded->IsInConflictResolution()) << "the battle comes back with the game";
    EXPECT_TRUE(Loaded->Paused) << "and waits for the player";
    // The loaded battle waits paused even if it was saved running, so that one field is changed in
    // the expected text and the rest must match as it stands.
    const FString Expected = Saved.Replace("paused 0", "paused 1");
    EXPECT_EQ(Describe(*Loaded), Expected) << "where everybody stood, with the pools and the clock as saved";
    for (int32 Frame = 0; Frame < 30; ++Frame)
    {
        ASSERT_TRUE(Loop.Tick(1.f / 60.f, Error)) << *Error;
    }
    EXPECT_EQ(Describe(*Loaded), Expected) << "nothing moves while it waits";

    // With nobody at the screen the loaded battle is fought on to its end, the same way twice.
    int Runs = 0;
    FRun Results[2];
    for (const char* Copy : {"CopyA", "CopyB"})
    {
        // Both runs load the same save and write to a slot of their own, so the second can't
        // overwrite what the first is compared with.
        Results[Runs] = RunMainJob({"--headless", "--load", "MidFight", "--days", "0", "--save", Copy}, BundledContent(), Scratch / "Saved",
                                   Scratch, Runs);
        ASSERT_EQ(Results[Runs].ExitCode, 0) << Results[Runs].Err;
        ++Runs;
    }
    const std::string CopyA = ReadFile(SlotFile("CopyA"));
    // Two empty strings would compare equal, so the first save is checked for content before the
    // comparison.
    ASSERT_FALSE(CopyA.empty());
    EXPECT_EQ(CopyA, ReadFile(SlotFile("CopyB"))) << "a loaded battle plays and saves alike in fresh processes";
    EXPECT_EQ(Results[0].Out, Results[1].Out);
    const std::vector<long long> Ended = LineFigures(Results[0].Out, "fought battles ended:");
    ASSERT_EQ(Ended.size(), 1u) << Results[0].Out;
    EXPECT_GE(Ended[0], 1) << "the loaded battle was fought to its end";
}
