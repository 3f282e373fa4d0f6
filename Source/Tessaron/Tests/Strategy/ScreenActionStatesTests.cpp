/*
 * Drives the raise army, intrigue and ranks screens, and the caravan visibility shared by screens,
 * through their public calls. Most tests make a screen current through the state stack, fetch the
 * live state with Find and then check its fields or the log of recorded calls. Helper objects come
 * from Make, which roots them until TearDown.
 */
#include "Characters/MilitaryUnitData.h"
#include "Locations/ResourceData.h"
#include "ScreenWorldFixture.h"
#include "Strategy/IntrigueActionState.h"
#include "Strategy/RanksState.h"

#include <functional>

namespace
{
using FNames = std::vector<std::string>;
} // namespace

class ScreenActionStates : public FScreenWorldTest
{
protected:
    // What Make has rooted. TearDown has to unroot each entry, or the object would outlive its
    // test.
    TArray<UObject*> Kept;

    void TearDown() override
    {
        for (UObject* Object : Kept)
        {
            Object->RemoveFromRoot();
        }
        FScreenWorldTest::TearDown();
    }
    // The name matters: recorded lines begin with it, as in "Steward.SetNewOwnerByPower", and the
    // expected logs are compared with them.
    template <typename T> T* Make(const char* Name)
    {
        T* Object = NewObject<T>(GameInstance, T::StaticClass(), FName(Name));
        Object->AddToRoot();
        Kept.Add(Object);
        return Object;
    }
};

TEST_F(ScreenActionStates, RaisingAnArmyCountsUnitsByKind)
{
    ASSERT_TRUE(States->SetCurrentState(AScreenTestRaiseArmy::StaticClass(), false));
    ARaiseArmyState* Army = Find<ARaiseArmyState>();
    ASSERT_TRUE(Army);
    UMilitaryUnitData* Pikes = Make<UMilitaryUnitData>("Pikes");
    UMilitaryUnitData* Bows = Make<UMilitaryUnitData>("Bows");
    struct FCase
    {
        const char* What;
        std::function<void()> Action;
        int32 PikeCount; // 0: no entry
        int32 BowCount;
    };
    // The cases run in order on the same army, so each count is the sum of the steps so far: pikes
    // go 1, 2, still 2 after the null, 1, then 0. RemoveUnit takes one unit with false and the
    // whole kind with true, which is how three bows vanish in one call.
    const FCase Cases[] = {
        {"one pike", [&] { Army->AddUnit(Pikes); }, 1, 0},
        {"a second pike", [&] { Army->AddUnit(Pikes); }, 2, 0},
        {"nothing", [&] { Army->AddUnit(nullptr); }, 2, 0},
        {"one pike fewer", [&] { Army->RemoveUnit(Pikes, false); }, 1, 0},
        {"the last pike", [&] { Army->RemoveUnit(Pikes, false); }, 0, 0},
        {"three bows", [&] { Army->AddUnit(Bows); Army->AddUnit(Bows); Army->AddUnit(Bows); }, 0, 3},
        {"all bows", [&] { Army->RemoveUnit(Bows, true); }, 0, 0},
        {"a kind not chosen", [&] { Army->RemoveUnit(Bows, false); }, 0, 0},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.What);
        Case.Action();
        const int32* PikeCount = Army->SelectedUnits.Find(Pikes);
        const int32* BowCount = Army->SelectedUnits.Find(Bows);
        EXPECT_EQ(PikeCount ? *PikeCount : 0, Case.PikeCount);
        EXPECT_EQ(BowCount ? *BowCount : 0, Case.BowCount);
        // A kind that has dropped to zero must be gone from the map. The comparisons of values
        // above cannot show this, since they read a missing entry as 0.
        EXPECT_EQ(PikeCount != nullptr, Case.PikeCount > 0);
        EXPECT_EQ(BowCount != nullptr, Case.BowCount > 0);
    }
}

TEST_F(ScreenActionStates, ClosingTheArmyScreenEndsTheFiefdomsWaitForDefenders)
{
    AFiefdom* Besieged = World->SpawnActor<AFiefdom>();
    Besieged->CanCreateSiegeDefenderArmy = true;
    AFiefdom* Other = World->SpawnActor<AFiefdom>();
    Other->CanCreateSiegeDefenderArmy = true;
    States->SetCurrentState(AScreenTestRaiseArmy::StaticClass(), false);
    ARaiseArmyState* Army = Find<ARaiseArmyState>();
    ASSERT_TRUE(Army);
    // Only Besieged is handed to the screen; Other has the same flag and shows that closing the
    // screen leaves unrelated fiefdoms alone.
    Army->SetLocation(Besieged, false);
    States->DeactivateCurrentState();
    EXPECT_FALSE(Besieged->CanCreateSiegeDefenderArmy);
    EXPECT_TRUE(Other->CanCreateSiegeDefenderArmy);
    EXPECT_EQ(Stack(), (FNames{"Default"}));
}

TEST_F(ScreenActionStates, AnIntrigueActionGathersItsParts)
{
    ASSERT_TRUE(States->SetCurrentState(AIntrigueActionState::StaticClass(), false));
    AIntrigueActionState* Intrigue = Find<AIntrigueActionState>();
    ASSERT_TRUE(Intrigue);
    ALocationBase* Town = World->SpawnActor<ALocationBase>();
    ALocationBase* Port = World->SpawnActor<ALocationBase>();
    // Adding skips a location already present as well as null, so four calls leave two entries in
    // the order they were first added.
    Intrigue->AddLocations(Town);
    Intrigue->AddLocations(Town);
    Intrigue->AddLocations(nullptr);
    Intrigue->AddLocations(Port);
    EXPECT_EQ(Intrigue->GetLocations(), (TArray<ALocationBase*>{Town, Port}));
    // Town is passed twice on purpose: a single RemoveLocations must leave no copy of it.
    Intrigue->SetLocations({Town, Port, Town});
    Intrigue->RemoveLocations(Town);
    EXPECT_EQ(Intrigue->GetLocations(), (TArray<ALocationBase*>{Port}));
    // Destroying a listed actor leaves a null in its place and does not shorten the list, so users
    // of GetLocations have to check the entries.
    Port->Destroy();
    EXPECT_EQ(Intrigue->GetLocations(), (TArray<ALocationBase*>{nullptr}));
    Intrigue->ResetLocations();
    EXPECT_TRUE(Intrigue->GetLocations().IsEmpty());

    UResourceData* Iron = Make<UResourceData>("Iron");
    // Resources, unlike locations added one by one, may repeat, and both entries come back.
    Intrigue->SetResources({Iron, Iron});
    EXPECT_EQ(Intrigue->GetResources(), (TArray<UResourceData*>{Iron, Iron}));
    UObject* Target = Make<UResourceData>("Target");
    Intrigue->SetTarget(Target);
    EXPECT_EQ(Intrigue->GetTarget(), Target);
}

TEST_F(ScreenActionStates, TheRanksScreenHandsOutRanksInOrderAndCanLockTheBackButton)
{
    ASSERT_TRUE(States->SetCurrentState(ARanksState::StaticClass(), false));
    ARanksState* Ranks = Find<ARanksState>();
    ASSERT_TRUE(Ranks);
    EXPECT_EQ(Ranks->RankStateType, ERankStateType::None);
    EXPECT_EQ(Ranks->RankStep, 0);

    Ranks->SetRankStateType(ERankStateType::Election);
    EXPECT_EQ(Ranks->RankStateType, ERankStateType::Election);
    Ranks->IncreaseRankStep();
    Ranks->IncreaseRankStep();
    EXPECT_EQ(Ranks->RankStep, 2);

    UScreenTestRank* Marshal = Make<UScreenTestRank>("Marshal");
    UScreenTestRank* Steward = Make<UScreenTestRank>("Steward");
    // Drops earlier lines, so the comparison that follows sees only what GiveRanks caused.
    TakeLog();
    // The ranks are handled in the order of the list, and the null between them is skipped without
    // ending the run.
    Ranks->GiveRanks({Steward, nullptr, Marshal});
    EXPECT_EQ(TakeLog(), (FNames{"Steward.SetNewOwnerByPower", "Marshal.SetNewOwnerByPower"}));

    EXPECT_FALSE(Ranks->GetDisallowBackButton());
    Ranks->IsBackButtonDisabled = true;
    EXPECT_TRUE(Ranks->GetDisallowBackButton());
}

TEST_F(ScreenActionStates, TheRanksScreenWorksOnTheRegisteredFamiliesAndRanks)
{
    ASSERT_TRUE(States->SetCurrentState(ARanksState::StaticClass(), false));
    ARanksState* Ranks = Find<ARanksState>();
    ASSERT_TRUE(Ranks);
    GameInstance->Families = {Make<UScreenTestFamily>("Hartwell"), nullptr, Make<UScreenTestFamily>("Moss")};
    TakeLog();
    // Choosing Election leaves the rank points alone. Only the switch to Selection resets them,
    // once for each registered family, passing over the null entry.
    Ranks->SetRankStateType(ERankStateType::Election);
    EXPECT_TRUE(TakeLog().empty());
    Ranks->SetRankStateType(ERankStateType::Selection);
    EXPECT_EQ(TakeLog(), (FNames{"Hartwell.ResetRankPoints", "Moss.ResetRankPoints"}));

    UScreenTestRank* Listed = Make<UScreenTestRank>("Listed");
    UScreenTestRank* Unlisted = Make<UScreenTestRank>("Unlisted");
    UCharacterRank* OfACharacter = Make<UCharacterRank>("OfACharacter");
    GameInstance->FamilyRanks = {Listed};
    Ranks->SetContestingRank(Listed);
    EXPECT_EQ(Ranks->ContestingRank.Get(), Listed);
    // None of these may replace Listed: the first is missing from the game instance's FamilyRanks,
    // the second is a plain character rank, and the last is null.
    Ranks->SetContestingRank(Unlisted);
    Ranks->SetContestingRank(OfACharacter);
    Ranks->SetContestingRank(nullptr);
    EXPECT_EQ(Ranks->ContestingRank.Get(), Listed);
}

TEST_F(ScreenActionStates, CaravanVisualizersFollowTheScreen)
{
    ATessaron_StateBase* Screen = Cast<ATessaron_StateBase>(States->GetCurrentState());
    ASSERT_TRUE(Screen);
    UScreenTestCaravan* Shown = Make<UScreenTestCaravan>("Shown");
    UScreenTestCaravan* Bare = Make<UScreenTestCaravan>("Bare");
    FActorSpawnParameters Parameters;
    Parameters.Name = "Cart";
    Shown->Visualizer = Cast<ACaravanVisualizer>(World->SpawnActor(AScreenTestVisualizer::StaticClass(), static_cast<const FTransform*>(nullptr), Parameters));
    // The null entry and Bare, which has no visualizer, must both be passed over, so only Cart
    // shows up in the log.
    GameInstance->Caravans = {Shown, nullptr, Bare};
    TakeLog();
    Screen->SetCaravanVisualizersVisibility(false);
    Screen->SetCaravanVisualizersVisibility(true);
    EXPECT_EQ(TakeLog(), (FNames{"Cart.SetVisibility false", "Cart.SetVisibility true"}));
}
