/*
 * Tests what a family does as days pass: death rolls, the choice of regent, delegations, the order
 * of the day's steps and the AI turn, along with succession after a restore and inherited skill
 * growth. Families come from the generation fixture, and the types in FamiliesTestTypes.h fix a
 * member's death chance or log the calls made. Most tests set the state by hand, run DayChanged,
 * RefreshRegent or RunAI, and compare who died, who was chosen or what was logged.
 */
#include "Characters/DelegationBase.h"
#include "Characters/SkillData.h"
#include "Families/IncidentBase.h"
#include "FamilyGenerationFixture.h"
#include "Locations/LocationBase.h"
#include "Map/CaravanBase.h"
#include "UtilityAITree.h"

namespace
{
class FFamilyDayTest : public FFamilyGenerationTest
{
protected:
    UEENM_EventCollection* Died = nullptr;

    void SetUp() override
    {
        FFamilyGenerationTest::SetUp();
        Died = NewObject<UEENM_EventCollection>(GameInstance, "EC_Died");
        // The selector for the event that a death queues. It needs both a loaded collection and a
        // sub-category, since an entry lacking either is refused.
        State->CharacterDied.EventCollection = Died;
        State->CharacterDied.SubCategory = "Died";
    }

    // The family's generated members, every one with that death chance.
    TArray<UCharacterBase*> MembersWithChance(UFamilyBase* Family, float Chance)
    {
        TArray<UCharacterBase*> Members = Living(Family);
        for (UCharacterBase* Member : Members)
        {
            // The cast is used unchecked, so the family's members must have been generated as
            // UFamilyTestCharacter.
            Cast<UFamilyTestCharacter>(Member)->DeathChance = Chance;
        }
        return Members;
    }
    // Runs every day of the month, noting on which day each member died.
    TMap<UCharacterBase*, int32> RunMonth(const TArray<UFamilyBase*>& Families, int32 Month, int32 Length)
    {
        TMap<UCharacterBase*, int32> DeathDays;
        State->Months = Month;
        for (int32 Day = 0; Day < Length; ++Day)
        {
            // Days count from 0, so a month of 30 runs from 0 to 29, the same range that RollDay
            // returns.
            State->Days = Day;
            for (UFamilyBase* Family : Families)
            {
                // Taken before the day runs, because a member who dies drops out of the living.
                // The next day's list no longer holds that member, so each death is noted once,
                // with its own day.
                const TArray<UCharacterBase*> Before = Living(Family);
                Family->DayChanged();
                for (UCharacterBase* Member : Before)
                {
                    if (Member->Dead)
                    {
                        DeathDays.Add(Member, Day);
                    }
                }
            }
        }
        return DeathDays;
    }
};

// A member's death roll day: its birthday's day count wrapped into the month.
int32 RollDay(const UCharacterBase& Member, int32 MonthLength)
{
    // In C++ the remainder of a negative number is negative, so the length is added and the
    // remainder taken again. For -45 in a month of 31 days: -14, then 17, then 17. For 40: 9, then
    // 40, then 9.
    return ((Member.Birthday.DateInDays % MonthLength) + MonthLength) % MonthLength;
}
} // namespace

TEST_F(FFamilyDayTest, EveryMemberOfANormalFamilyRollsOnceAMonthOnItsRollDay)
{
    // Must match Lengths entry by entry, as RunMonth picks the month by index while the expected
    // days are worked out from Lengths.
    UDaySettings::GetInstance(GameInstance)->Months = {31, 28, 30};
    const int32 Lengths[] = {31, 28, 30};
    for (int32 Month = 0; Month < 3; ++Month)
    {
        SCOPED_TRACE(Lengths[Month]);
        GameInstance->ClearDataOnNewGame();
        // Each month starts with an empty queue, or the died events of the month before would be
        // counted again below.
        GameInstance->SystemEvents.Reset();
        UFamilyBase* Harlow = Create("Harlow");
        UFamilyBase* Outlaws = Create("Outlaws");
        UFamilyBase* Crown = GameInstance->FindFamily(Data("Crown"));
        ASSERT_TRUE(Crown);
        // A chance of 100 makes the roll certain death, so the day of death shows the day of the
        // roll.
        const TArray<UCharacterBase*> Normal = MembersWithChance(Harlow, 100.f);
        MembersWithChance(Outlaws, 100.f);
        MembersWithChance(Crown, 100.f);
        ASSERT_FALSE(Normal.IsEmpty());
        // Born before the calendar's first day: the roll day still falls inside the month.
        Normal[0]->Birthday = FTessaronDate(-45);

        const TMap<UCharacterBase*, int32> DeathDays = RunMonth({Harlow, Outlaws, Crown}, Month, Lengths[Month]);
        // The outlaws and the crown had the same chance and the same days, so a roll in either
        // family would push the count above Harlow's.
        EXPECT_EQ(DeathDays.Num(), Normal.Num()) << "bandits and the emperor never lose members to the roll";
        for (UCharacterBase* Member : Normal)
        {
            ASSERT_TRUE(DeathDays.Contains(Member));
            EXPECT_EQ(DeathDays[Member], RollDay(*Member, Lengths[Month]));
        }
        // Each death queues the died event for the member's family with the member alone.
        int32 Queued = 0;
        for (const FSystemEvent& Entry : GameInstance->SystemEvents)
        {
            // Other events may be queued during the month, so only the sub-category set up for
            // deaths is counted.
            if (Entry.Event.SubCategory == "Died")
            {
                ++Queued;
                EXPECT_EQ(Entry.Family.Get(), Harlow);
                ASSERT_EQ(Entry.Objects.Num(), 1);
                EXPECT_TRUE(Normal.Contains(Cast<UCharacterBase>(Entry.Objects[0].Get())));
            }
        }
        EXPECT_EQ(Queued, Normal.Num());
        // Every generated member has died by now, so the family may be without a head, but a dead
        // member must not keep the place.
        EXPECT_TRUE(Harlow->HeadOfFamily == nullptr || Harlow->HeadOfFamily->Dead == false);
    }
}

TEST_F(FFamilyDayTest, AChanceBelowOneDrawsNothing)
{
    // Zero, a negative chance and one just under 1 are all treated alike.
    for (float Chance : {0.f, -5.f, 0.9f})
    {
        SCOPED_TRACE(Chance);
        GameInstance->ClearDataOnNewGame();
        UFamilyBase* Harlow = Create("Harlow");
        MembersWithChance(Harlow, Chance);
        // Seeded after the family is generated, so numbers drawn while creating it do not matter.
        // If the month draws none, the next number is the first one of seed 5, which seeding again
        // reproduces.
        FMath::RandInit(5);
        // The month is run in full so that each member reaches its roll day; stopping sooner could
        // pass without any roll being due.
        const TMap<UCharacterBase*, int32> DeathDays = RunMonth({Harlow}, 0, 30);
        EXPECT_TRUE(DeathDays.IsEmpty());
        const int32 Next = FMath::Rand();
        FMath::RandInit(5);
        EXPECT_EQ(Next, FMath::Rand()) << "no random number was drawn";
    }
}

TEST_F(FFamilyDayTest, TheRegentIsTheOldestFunctionalMemberAtHome)
{
    UFamilyBase* Family = Create("Harlow");
    for (UCharacterBase* Member : Living(Family))
    {
        GameInstance->DeleteCharacter(Member);
    }
    // The generated members are cleared out so that only those added below can be chosen.
    Family->Members.Reset();
    Family->HeadOfFamily.Reset();
    Family->Regent.Reset();
    auto* Home = World->SpawnActor<AFiefdom>();
    Family->SetCachedFiefdom(Home);
    auto AtHome = [&](int32 Age, bool bFunctional)
    {
        UFamilyTestCharacter* Member = MakeMember(Family, Age);
        // Being at home means standing on the family's cached fiefdom, set above.
        Member->CurrentNode = Home;
        Member->bFunctional = bFunctional;
        return Member;
    };
    UFamilyTestCharacter* Head = AtHome(50, true);
    // The head is 50, functional and at home, yet is not chosen below: the head is no candidate
    // for regent.
    Family->SetHeadOfFamily(Head);
    UFamilyTestCharacter* Toddler = AtHome(2, true);
    // At 70 and 65, the member away and the envoy are older than anyone added later, so letting
    // either through would show in every check that follows.
    UFamilyTestCharacter* Away = MakeMember(Family, 70);
    Away->bFunctional = true;
    Away->CurrentNode.Reset();
    UFamilyTestCharacter* Envoy = AtHome(65, true);
    Envoy->Delegation = NewObject<UDelegationBase>(GameInstance);
    Family->RefreshRegent();
    EXPECT_EQ(Family->Regent.Get(), nullptr) << "toddlers, members away and members on a delegation are never regent";

    // Frail passes every condition except being functional, and is therefore taken for want of
    // anyone better.
    UFamilyTestCharacter* Frail = AtHome(60, false);
    Family->RefreshRegent();
    EXPECT_EQ(Family->Regent.Get(), Frail) << "a non-functional member when there is no other";
    UFamilyTestCharacter* Young = AtHome(20, true);
    Family->RefreshRegent();
    EXPECT_EQ(Family->Regent.Get(), Young) << "a functional 20-year-old over a non-functional 60-year-old";
    // Added after Young and of the same age, so it must not take the place. Elder, at 30, hides
    // the tie until leaving home.
    UFamilyTestCharacter* Twin = AtHome(20, true);
    UFamilyTestCharacter* Elder = AtHome(30, true);
    Family->RefreshRegent();
    EXPECT_EQ(Family->Regent.Get(), Elder);
    Elder->CurrentNode.Reset();
    Family->RefreshRegent();
    EXPECT_EQ(Family->Regent.Get(), Young) << "of equal age the earlier member stays chosen, not " << *Twin->GetName();
    (void)Toddler;
}

TEST_F(FFamilyDayTest, EachLiveDelegationRunsItsDayThenItsAIHook)
{
    UFamilyBase* Family = Create("Harlow");
    auto* First = NewObject<UFamilyTestDelegation>(GameInstance);
    auto* Second = NewObject<UFamilyTestDelegation>(GameInstance);
    // The null in the middle must be skipped without keeping Second from its day.
    Family->Delegations = {First, nullptr, Second};
    Family->DayChanged();
    for (const UFamilyTestDelegation* Delegation : {First, Second})
    {
        EXPECT_EQ(Delegation->Calls, (TArray<FString>{"DayChanged", "OnRunAI(false)"}));
    }
}

TEST_F(FFamilyDayTest, ARestoredFamilyWhoseHeadIsDeadHandsTheHeadshipOn)
{
    UFamilyBase* Family = Create("Harlow");
    UCharacterBase* Head = Family->HeadOfFamily.Get();
    ASSERT_TRUE(Head);
    Family->RemoveFamilyMember(Head);
    // Marked dead by hand rather than through a death roll, so it is OnPostRestored that has to
    // notice the dead head and find a successor.
    Head->Dead = true;
    Family->OnPostRestored(GameInstance, Controller);
    UCharacterBase* Successor = Family->HeadOfFamily.Get();
    ASSERT_TRUE(Successor);
    EXPECT_NE(Successor, Head);
    EXPECT_FALSE(Successor->Dead);
    EXPECT_TRUE(Family->IsCharacterAMember(Successor));
}

TEST_F(FFamilyDayTest, TheInheritedGrowthChanceSumsTheParentsValues)
{
    UFamilyBase* Family = Create("Harlow");
    auto* Skill = NewObject<USkillData>(GameInstance);
    Skill->DefaultMinValue = 1;
    Skill->DefaultMaxValue = 4;
    UCharacterBase* Child = MakeMember(Family, 5);
    // Each missing parent counts as (1 + 4) / 2 = 2.5 cut to 2, and 2 + 2 = 4. Cutting only the
    // sum would give 5.
    EXPECT_EQ(Skill->GetInheritedGrowthChance(Child), 4) << "no parents: twice the middle value 2.5, cut";

    UCharacterBase* Mother = MakeMember(Family, 30, ETextGender::Feminine);
    Mother->Skills.Reset();
    ASSERT_TRUE(GameInstance->CreateRelation(Asset<URelationData>("DA_Relation_MyMother"), {Child, Mother}, 0, 50, nullptr));
    ASSERT_EQ(Child->GetMother(), Mother);
    // The mother, known but without the skill, gives 0 and the missing father 2. Once she has 7,
    // the sum below is 7 + 2 = 9.
    EXPECT_EQ(Skill->GetInheritedGrowthChance(Child), 2) << "a mother without the skill gives 0, not the middle value";
    Mother->Skills.Add({Skill, 7});
    EXPECT_EQ(Skill->GetInheritedGrowthChance(Child), 9);

    // A custodian adds its own value, and nothing while it lacks the skill or is not assigned.
    UCharacterBase* Tutor = MakeMember(Family, 40);
    Tutor->Skills.Reset();
    auto* Lessons = NewObject<UDelegationBase>(GameInstance);
    // The link has two sides: the child's delegation names the tutor here, and the tutor's
    // AssignedCharacter must point back at the child. The cases below break the second side only.
    Lessons->IsCharacterDelegation = true;
    Lessons->OtherCharacter = Tutor;
    Child->Delegation = Lessons;
    const struct
    {
        int32 TutorValue;
        bool bAssigned;
        int32 Chance;
    } Cases[] = {{3, true, 12}, {0, true, 9}, {3, false, 9}};
    for (const auto& Case : Cases)
    {
        Tutor->Skills = {{Skill, Case.TutorValue}};
        Tutor->AssignedCharacter = Case.bAssigned ? Child : nullptr;
        EXPECT_EQ(Child->HasCustodian(), Case.bAssigned);
        EXPECT_EQ(Tutor->IsCustodianOf(Child), Case.bAssigned);
        EXPECT_EQ(Skill->GetInheritedGrowthChance(Child), Case.Chance) << Case.TutorValue << " " << Case.bAssigned;
    }
}

TEST_F(FFamilyDayTest, TheDayStepsRunInTheirOrder)
{
    UFamilyData* Harlow = Data("Harlow");
    // The class and the player family have to be set before Create, which decides there what kind
    // of family it makes and whether it is the player's. Only the player's family gets the
    // PlayerDay step.
    Harlow->GameplayClass = UFamilyTestRecorder::StaticClass();
    Controller->PlayerFamily = Harlow;
    auto* Family = Cast<UFamilyTestRecorder>(Create("Harlow"));
    ASSERT_TRUE(Family);
    ASSERT_TRUE(Family->bIsPlayer);
    auto* Rolling = Cast<UFamilyTestCharacter>(Living(Family)[0]);
    Rolling->Log = &Family->Log;
    // Below 1, so the roll is logged but cannot kill the member and disturb the steps after it.
    Rolling->DeathChance = 0.5f;
    // Today is made the member's roll day in a 30-day month, or no DeathRoll would be logged. It
    // is set before the entries below, whose dates are counted from today.
    State->Days = RollDay(*Rolling, 30);

    auto* Delegation = NewObject<UFamilyTestDelegation>(GameInstance);
    Delegation->Log = &Family->Log;
    Family->Delegations = {Delegation};
    FArrangeableMarriage Marriage;
    // The marriage, the incident and the claim are all already past their time, so each vanishes
    // in today's run and the lengths in the log show between which steps.
    Marriage.DayLimit = State->GetTotalDays() - 1;
    Family->ArrangeableMarriages = {Marriage};
    auto* Incident = NewObject<UIncidentBase>(Family);
    Incident->Timestamp = State->GetTotalDays() - 300;
    Family->Incidents = {Incident};
    FClaimTitle Claim;
    Claim.EndDate = FTessaronDate(State->GetTotalDays() - 1);
    Family->ClaimToTitle = {Claim};

    // Drops whatever was noted while the family was being created.
    Family->Log.Reset();
    Family->DayChanged();
    // The marriage is gone by WarScore, the incident goes between ArmyUpkeep and Plans, and the
    // claim between Reparations and PlayerDay. Moving one of those clean-ups past a logged step
    // changes a number here.
    EXPECT_EQ(Family->Log, (TArray<FString>{"Delegation", "DeathRoll", "WarScore marriages=0 incidents=1 claims=1",
                                            "Relations marriages=0 incidents=1 claims=1", "WarWeariness marriages=0 incidents=1 claims=1",
                                            "ArmyUpkeep marriages=0 incidents=1 claims=1", "Plans marriages=0 incidents=0 claims=1",
                                            "Spies marriages=0 incidents=0 claims=1", "Reparations marriages=0 incidents=0 claims=1",
                                            "PlayerDay marriages=0 incidents=0 claims=0"}));
}

TEST_F(FFamilyDayTest, TheAITurnPerformsTheChosenFamilyActionForAIFamiliesOnly)
{
    UFamilyBase* Family = Create("Harlow");
    auto* Tree = NewObject<UUtilityAITree>(GameInstance);
    Tree->TreeRoot = NewObject<UUtilityAIBaseNode>(Tree);
    auto* Action = NewObject<UFamilyTestAction>(Tree);
    // A root with a single child leaves the tree only one action to choose. The link is made in
    // both directions, here and on the next line.
    Tree->TreeRoot->ChildNodes.Add(Action);
    Action->ParentNodes.Add(Tree->TreeRoot);
    Family->LoadedAITree = Tree;
    auto* Army = NewObject<UCaravanBase>(GameInstance);
    // Set to true beforehand, because being sent home turns it false; that is how the test sees
    // that the caravan was asked.
    Army->DisableInWidget = true;
    Family->Caravans = {Army};

    Family->bIsPlayer = true;
    Family->RunAI();
    EXPECT_TRUE(Action->Performed.IsEmpty()) << "the player's family only sends its caravans home";
    EXPECT_FALSE(Army->DisableInWidget) << "each caravan was asked to return home";
    EXPECT_TRUE(Family->LatestActionClass.IsNull());

    Family->bIsPlayer = false;
    Family->RunAI();
    // acting=1 means that ActingFamily already pointed at this family while the action ran.
    EXPECT_EQ(Action->Performed, TArray<FString>{FString::Printf("%s acting=1", *Family->GetName())});
    EXPECT_FALSE(Action->ActingFamily.IsValid()) << "the action forgets the family afterwards";
    EXPECT_EQ(Family->LatestActionClass.Get(), UFamilyTestAction::StaticClass());
    EXPECT_EQ(Family->LatestActionTree.Get(), Tree);

    // A chosen node that is no family action changes neither.
    auto* Plain = NewObject<UFamilyTestPlainAction>(Tree);
    Tree->TreeRoot->ChildNodes = {Plain};
    Plain->ParentNodes.Add(Tree->TreeRoot);
    // Cleared so that a wrongly recorded tree would show. The class is left as it was and must
    // still name the earlier family action.
    Family->LatestActionTree.Reset();
    Family->RunAI();
    EXPECT_EQ(Family->LatestActionClass.Get(), UFamilyTestAction::StaticClass());
    EXPECT_TRUE(Family->LatestActionTree.IsNull());
}
