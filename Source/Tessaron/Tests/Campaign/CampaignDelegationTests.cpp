#include "CampaignInProcess.h"
#include "CampaignMainJob.h"
#include "Characters/CharacterBase.h"
#include "Characters/DelegationBase.h"
#include "Characters/DelegationData.h"
#include "Families/FamilyBase.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace
{
// The bundled campaign started in this process, for a summons laid on the player's house.
class CampaignSummons : public FBundledCampaignTest
{
protected:
    CampaignSummons() : FBundledCampaignTest("Tessaron_CampaignSummons", 11) {}
};
} // namespace

// A summons of the player's house is answered by the run's headless player within a day of falling
// due: the head rides to the lord who summoned him and the summons is spent.
TEST_F(CampaignSummons, ThePlayersSummonsIsAnsweredOnceDue)
{
    UFamilyBase* Player = nullptr;
    UFamilyBase* Court = nullptr;
    for (UFamilyBase* Family : Instance->Families)
    {
        if (Family && Family->bIsPlayer)
        {
            Player = Family;
        }
        else if (Family && !Court && Family->GetFamilyType() == EFamilyType::Normal && Family->HeadOfFamily.IsValid())
        {
            Court = Family;
        }
    }
    ASSERT_TRUE(Player && Court);
    auto* Kind = Cast<UDelegationData>(FSoftObjectPath("/Game/Data/Delegations/DA_Delegation_CourtSummons.DA_Delegation_CourtSummons").TryLoad());
    ASSERT_TRUE(Kind);
    auto SentByPlayer = [&]
    {
        const FDelegationStatistics::FSent* Sent = Instance->DelegationStatistics.SentByKind.Find(FDelegationStatistics::KindName(Kind));
        return Sent ? Sent->Player : 0;
    };
    const int32 SentBefore = SentByPlayer();
    ASSERT_TRUE(Player->AddForcedDelegation(Court, Kind, 2, 30, nullptr));

    TArray<UCharacterBase*> Members;
    ASSERT_TRUE(Player->GetFamilyMembers(Members));
    auto Answered = [&]() -> const UDelegationBase*
    {
        for (const UCharacterBase* Member : Members)
        {
            if (const UDelegationBase* Sent = Member->Delegation.Get(); Sent && Sent->DelegationData == Kind)
            {
                return Sent;
            }
        }
        return nullptr;
    };
    // Hour by hour, as the run plays: not before it is due, within a day after.
    const int32 HoursPerDay = 24;
    const float FrameTime = Instance->GetDaysRunFrameSeconds();
    int32 Frame = 0;
    for (; Frame < 4 * HoursPerDay && !Answered(); ++Frame)
    {
        FString Error;
        Instance->TickDaysRun(Error);
        ASSERT_TRUE(Loop.Tick(FrameTime, Error)) << *Error;
    }
    const UDelegationBase* Sent = Answered();
    ASSERT_TRUE(Sent) << "unanswered after " << Frame << " hours";
    EXPECT_GE(Frame, 1 * HoursPerDay) << "answered before it was due";
    EXPECT_EQ(Sent->OtherCharacter.Get(), Court->HeadOfFamily.Get());
    EXPECT_EQ(Player->FindForcedDelegation(Court, Kind), INDEX_NONE) << "the summons is spent";
    EXPECT_EQ(SentByPlayer(), SentBefore + 1) << "counted as the player's";
}

// Two years of the bundled campaign: the houses visit each other and answer their lords' summons
// (the player's answer is checked on its own above, the run may not summon him);
// the delegations ride out, stay their days, raise their event and come home, and none of them
// waits on a request nobody answers.
TEST(CampaignDelegationRun, VisitsTravelArriveRaiseTheirEventAndComeHome)
{
    const fs::path Scratch = TessaronTest::MakeScratchDir("Tessaron_CampaignDelegationRun");
    const FRun Result = RunMainJob({"--headless", "--days", "720", "--seed", "11"}, BundledContent(), Scratch / "Saved", Scratch, 0);
    ASSERT_EQ(Result.ExitCode, 0) << Result.Err;
    // Sent, by the player, by the AI, arrived, succeeded.
    const std::vector<long long> Sent = LineFigures(Result.Out, "delegation kind Visit: ");
    ASSERT_EQ(Sent.size(), 5u) << Result.Out;
    EXPECT_GT(Sent[2], 0) << "the AI houses send";
    EXPECT_EQ(Sent[0], Sent[1] + Sent[2]);
    // Summoned houses, the player's among them, answer and come back from court.
    const std::vector<long long> Summons = LineFigures(Result.Out, "delegation kind Summons to court: ");
    ASSERT_EQ(Summons.size(), 5u) << Result.Out;
    EXPECT_GT(Summons[2], 0);
    EXPECT_GT(Summons[4], 0);
    EXPECT_LE(Summons[4], Summons[0]);
    // Houses that suffered a spy's deed lay it before a house it may be laid at, and raise the
    // accusation there (the spies' last figure).
    const std::vector<long long> Accusations = LineFigures(Result.Out, "delegation kind Accusation: ");
    ASSERT_EQ(Accusations.size(), 5u) << Result.Out;
    EXPECT_GT(Accusations[0], 0);
    // A bundled kind nobody may send yet (no election is held) still has its line.
    EXPECT_EQ(LineFigures(Result.Out, "delegation kind Rank election: "), std::vector<long long>(5, 0)) << Result.Out;
    const struct
    {
        const char* Line;
        size_t Figure;
    } Positive[] = {
        {"delegation arrivals: ", 0},
        {"delegation day limits reached: ", 0},
        {"delegation events: ", 0},
        {"delegations ended: ", 0},
        {"spies suspected: ", 3},
    };
    for (const auto& Case : Positive)
    {
        const std::vector<long long> Figures = LineFigures(Result.Out, Case.Line);
        ASSERT_GT(Figures.size(), Case.Figure) << Case.Line << "\n" << Result.Out;
        EXPECT_GT(Figures[Case.Figure], 0) << Case.Line << "\n" << Result.Out;
    }
    const std::vector<long long> Arrivals = LineFigures(Result.Out, "delegation arrivals: ");
    const std::vector<long long> Ended = LineFigures(Result.Out, "delegations ended: ");
    ASSERT_FALSE(Arrivals.empty());
    // Every kind's figures come in threes: sent, by the player, by the AI.
    const std::vector<long long> AllSent = LineFigures(Result.Out, "delegations sent: ");
    ASSERT_EQ(AllSent.size() % 3, 0u) << Result.Out;
    long long Total = 0;
    for (size_t Index = 0; Index < AllSent.size(); Index += 3)
    {
        Total += AllSent[Index];
    }
    EXPECT_LE(Ended[0], Total) << "a delegation succeeds once";
    // A host who walks off and comes back is reached again, so only the other way round holds.
    EXPECT_GE(Arrivals[0], Ended[0]) << "a visit that ends has arrived";
    EXPECT_EQ(LineFigures(Result.Out, "delegation requests pending while no event is active: "), std::vector<long long>{0});
}
