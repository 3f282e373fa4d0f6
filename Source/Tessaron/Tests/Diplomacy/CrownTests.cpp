/*
 * Tests how families stand towards the emperor: the tax share for each crown authority, refusals
 * and exemptions, attitudes and their tallies, and the punishment of a vassal that fights its
 * lord. FCrownTest gives one family a table of tax shares that also defines the steps its
 * authority can climb. FDisobeyedLordTest sets up a war between a rebel and its lord's side, then
 * counts the relations this adds to each family. The last two tests use the plain diplomacy world,
 * for attitudes restored from wars and for event tags on a character's node.
 */
#include "DiplomacyFixture.h"

#include "Characters/CharacterDataAssets.h"
#include "Characters/RelationBase.h"
#include "Families/TraditionData.h"
#include "Map/NodeBase.h"
#include "Strategy/GameStateRecordTypes.h"

// A family with three steps of crown authority.
class FCrownTest : public FDiplomacyTest
{
protected:
    UFamilyBase* Family = nullptr;

    void SetUp() override
    {
        FDiplomacyTest::SetUp();
        Family = MakeHeadedFamily("Crowned");
        // NoCrownAuthority and AbsoluteAuthority are left out on purpose of the tests below: one
        // lies under the lowest step, the other has no share at all.
        Family->AuthorityTaxing = {{ECrownAuthority::AutonomousVassal, 0.1f}, {ECrownAuthority::LimitedAuthority, 0.2f}, {ECrownAuthority::HighAuthority, 0.3f}};
        // The middle step leaves room to move both up and down.
        Family->CrownAuthority = ECrownAuthority::LimitedAuthority;
        SetToday(100);
    }
};

TEST_F(FCrownTest, TheLadderIsTheKeysOfTheTaxShares)
{
    struct FCase
    {
        ECrownAuthority From;
        bool Increase;
        ECrownAuthority To;
    };
    using C = ECrownAuthority;
    // The end steps stay where they are when pushed further. NoCrownAuthority is below the ladder:
    // raising it enters at the lowest key, AutonomousVassal, and lowering it does nothing.
    for (const FCase& Case : {FCase{C::LimitedAuthority, true, C::HighAuthority}, FCase{C::HighAuthority, true, C::HighAuthority},
                              FCase{C::LimitedAuthority, false, C::AutonomousVassal}, FCase{C::AutonomousVassal, false, C::AutonomousVassal},
                              FCase{C::NoCrownAuthority, true, C::AutonomousVassal}, FCase{C::NoCrownAuthority, false, C::NoCrownAuthority}})
    {
        Family->CrownAuthority = Case.From;
        Case.Increase ? Family->IncreaseCrownAuthority() : Family->DecreaseCrownAuthority();
        EXPECT_EQ(Family->CrownAuthority, Case.To) << static_cast<int>(Case.From) << (Case.Increase ? " up" : " down");
    }
    Family->CrownAuthority = ECrownAuthority::HighAuthority;
    EXPECT_FLOAT_EQ(Family->GetAuthorityTaxingLevel(), 0.3f);
    // A level without a key gives a share of 0, not the share of the nearest step.
    Family->CrownAuthority = ECrownAuthority::AbsoluteAuthority;
    EXPECT_FLOAT_EQ(Family->GetAuthorityTaxingLevel(), 0.f) << "no share for a level off the ladder";
}

TEST_F(FCrownTest, RefusingKeepsTheCrownAuthorityForItsReturn)
{
    // Refusing stores LimitedAuthority in LastCrownAuthority and drops the current level to
    // NoCrownAuthority. That level has no key in the table, so the share becomes 0.
    Family->SetIsRefusingToPayTaxes(true);
    EXPECT_EQ(Family->CrownAuthority, ECrownAuthority::NoCrownAuthority);
    EXPECT_FLOAT_EQ(Family->GetAuthorityTaxingLevel(), 0.f);
    // If a repeated refusal stored the level again, it would overwrite LimitedAuthority with
    // NoCrownAuthority and the return below would have nothing to restore.
    Family->SetIsRefusingToPayTaxes(true);
    EXPECT_EQ(Family->LastCrownAuthority, ECrownAuthority::LimitedAuthority) << "a second refusal keeps the kept level";
    Family->SetIsRefusingToPayTaxes(false);
    EXPECT_EQ(Family->CrownAuthority, ECrownAuthority::LimitedAuthority);
    EXPECT_FALSE(Family->GetIsRefusingToPayTaxes());

    // This family has no stored level, so restoring one without checking for a refusal first would
    // cost it HighAuthority.
    UFamilyBase* Loyal = MakeHeadedFamily("Loyal");
    Loyal->CrownAuthority = ECrownAuthority::HighAuthority;
    Loyal->SetIsRefusingToPayTaxes(false);
    EXPECT_EQ(Loyal->CrownAuthority, ECrownAuthority::HighAuthority) << "paying on a family that never refused changes nothing";
    // Only the change from paying to refusing is counted, so the repeated refusal and both returns
    // to paying add nothing.
    EXPECT_EQ(GameInstance->DiplomacyCounters.TaxRefusals, 1);
}

TEST_F(FCrownTest, ExemptionHoldsThroughItsLastDayAndIsAnnouncedTheDayAfter)
{
    State->NotificationsSystem->TaxExemptionNotification.Text = FText::FromString("Taxes are due again");
    // Granted on day 100 for 10 days, the exemption has day 110 as its last day.
    Family->SetTaxExemptDuration(10);
    struct FCase
    {
        int32 Day;
        bool Exempt;
        int32 DaysLeft;
        int32 Notified;
    };
    // The cases share one family and run in date order, since the notification count carries over.
    // Day 111 posts the notice, and day 112 must not post it again.
    for (const FCase& Case : {FCase{100, true, 10, 0}, FCase{110, true, 0, 0}, FCase{111, false, 0, 1}, FCase{112, false, 0, 1}})
    {
        SetToday(Case.Day);
        Family->DayChanged();
        EXPECT_EQ(Family->HasTaxExemption(), Case.Exempt) << Case.Day;
        EXPECT_EQ(Family->GetTaxExemptionDuration(), Case.DaysLeft) << Case.Day;
        EXPECT_EQ(State->NotificationsSystem->GetPostedNotificationsCount(), Case.Notified) << Case.Day;
        // This checks both directions: the share is 0 while exempt and returns to a non-zero
        // value, that of LimitedAuthority, from day 111.
        EXPECT_EQ(Family->GetAuthorityTaxingLevel() == 0.f, Case.Exempt) << Case.Day;
    }
}

TEST_F(FCrownTest, ATraditionThatStopsTaxesZeroesTheShare)
{
    auto* Free = NewObject<UTraditionData>(GameInstance);
    // HighAuthority would give 0.3, but the tradition takes precedence over the table.
    Free->StopPayingTaxes = true;
    Family->Traditions.Add(Free);
    Family->CrownAuthority = ECrownAuthority::HighAuthority;
    EXPECT_FLOAT_EQ(Family->GetAuthorityTaxingLevel(), 0.f);
}

TEST_F(FCrownTest, AttitudesOfFixedAndNormalFamiliesAndTheirTallies)
{
    UFamilyBase* Emperor = MakeHeadedFamily("Emperor", EFamilyType::Emperor);
    UFamilyBase* Bandits = MakeHeadedFamily("Bandits", EFamilyType::Bandits);
    UFamilyBase* With = MakeHeadedFamily("With");
    UFamilyBase* Against = MakeHeadedFamily("Against");
    // Written straight to the field to plant a contradiction: the emperor must still count as
    // being with the emperor, whatever is stored.
    Emperor->AttitudeTowardsEmperor = EAttitudeTowardsEmperor::KnownAgainstEmperor;
    With->SetAttitudeTowardsEmperor(EAttitudeTowardsEmperor::UnknownWithEmperor);
    Against->SetAttitudeTowardsEmperor(EAttitudeTowardsEmperor::KnownAgainstEmperor);
    struct FCase
    {
        UFamilyBase* Family;
        bool Has, IsAgainst, IsWith, Known, Undecided;
    };
    // The first two rows are decided by family type; the bandits were given no attitude at all.
    // With shows that an unknown attitude still counts as decided, and Family was left untouched
    // and is undecided.
    for (const FCase& Case : {FCase{Emperor, true, false, true, true, false}, FCase{Bandits, true, true, false, true, false},
                              FCase{With, true, false, true, false, false}, FCase{Against, true, true, false, true, false},
                              FCase{Family, false, false, false, false, true}})
    {
        SCOPED_TRACE(*Case.Family->GetName());
        EXPECT_EQ(Case.Family->HasAttitudeTowardsEmperor(), Case.Has);
        EXPECT_EQ(Case.Family->IsAgainstEmperor(), Case.IsAgainst);
        EXPECT_EQ(Case.Family->IsWithEmperor(), Case.IsWith);
        EXPECT_EQ(Case.Family->IsAttitudeTowardsEmperorKnown(), Case.Known);
        EXPECT_EQ(Case.Family->IsUndecidedAttitudeTowardsEmperor(), Case.Undecided);
        // The head of a family gives the same answer as the family.
        EXPECT_EQ(Case.Family->HeadOfFamily->IsWithEmperor(), Case.IsWith);
    }
    // Starting at -1, which is no possible count, reveals an output that was never written.
    int32 OutAgainst = -1, OutWith = -1, OutKnown = -1, OutTotal = -1;
    State->GetEmperorAttitudeValues(OutAgainst, OutWith, OutKnown, OutTotal);
    EXPECT_EQ(OutTotal, 3) << "the emperor and the bandits are not counted";
    EXPECT_EQ(OutAgainst, 1);
    EXPECT_EQ(OutWith, 1);
    EXPECT_EQ(OutKnown, 1);
    // Percentages are whole numbers rounded down: 1 of 3 gives 33, and 2 decided of 3 gives 66,
    // not 67.
    EXPECT_EQ(State->GetAgainstEmperorPercentage(), 33);
    EXPECT_EQ(State->GetEmperorAttitudeDecidedPercentage(), 66);
}

// The civil war: F fights the emperor, its lord L and L's ally A stand with him.
class FDisobeyedLordTest : public FDiplomacyTest
{
protected:
    UFamilyBase *Emperor, *Lord, *Ally, *Rebel;
    // The one relation asset that marks this punishment. Relations are recognised by pointing to
    // it.
    URelationData* Disobeyed = nullptr;

    void SetUp() override
    {
        FDiplomacyTest::SetUp();
        Emperor = MakeHeadedFamily("Emperor", EFamilyType::Emperor);
        Lord = MakeHeadedFamily("Lord");
        Ally = MakeHeadedFamily("Ally");
        Rebel = MakeHeadedFamily("Rebel");
        for (UFamilyBase* Family : {Lord, Ally, Rebel})
        {
            Family->Emperor = Emperor;
        }
        // A feudal link has two ends, the vassal's overlord and the lord's list of vassals, and
        // both are set here.
        Rebel->Overlord = Lord;
        Lord->AddVassal(Rebel);
        Disobeyed = NewObject<URelationData>(GameInstance, "DisobeyedLord");
        Disobeyed->Type = ERelationType::Family;
        Disobeyed->GameplayClass = URelationBase::StaticClass();
        State->DisobeyedLordRelation = Disobeyed;
        State->DisobeyedLordRelationValue = -40;
        // No alliance is created between Ally and Lord. Ally is only on the same war team, and
        // that is enough for it to punish the rebel below.
        MakeWar({Rebel}, {Emperor, Lord, Ally});
    }

    // Counts every matching relation instead of stopping at the first, so a punishment applied
    // twice would show as 2. Null entries are skipped.
    int32 DisobeyedRelationsOf(const UFamilyBase* Family) const
    {
        int32 Count = 0;
        for (const URelationBase* Relation : Family->Relations)
        {
            Count += Relation && Relation->RelationData == Disobeyed ? 1 : 0;
        }
        return Count;
    }
};

TEST_F(FDisobeyedLordTest, OnlyDuringTheCivilWar)
{
    // The rebel is already at war with its lord, but no civil war year is recorded, so the check
    // must add nothing.
    State->CheckDisobeyedLords();
    EXPECT_EQ(DisobeyedRelationsOf(Lord), 0);
}

TEST_F(FDisobeyedLordTest, TheLordAndItsAlliesEachPunishOnce)
{
    // The presence of this key is what marks the civil war as begun, and it has to be there before
    // the attitude changes.
    State->CivilWarYears.Add(ECivilWarState::CivilWar, 0);
    // The test does not call CheckDisobeyedLords here; setting the attitude has to bring about the
    // punishment by itself.
    Rebel->SetAttitudeTowardsEmperor(EAttitudeTowardsEmperor::KnownAgainstEmperor);
    EXPECT_EQ(DisobeyedRelationsOf(Lord), 1);
    EXPECT_EQ(DisobeyedRelationsOf(Ally), 1);
    EXPECT_EQ(DisobeyedRelationsOf(Emperor), 0) << "only normal families punish";

    // Naming the antagonist after the punishment must not add a second relation, so both counts
    // stay at 1.
    State->SetCivilWarAntagonist(Rebel);
    EXPECT_EQ(State->CivilWarAntagonist.Get(), Rebel);
    EXPECT_EQ(DisobeyedRelationsOf(Lord), 1);
    EXPECT_EQ(DisobeyedRelationsOf(Ally), 1);
}

TEST_F(FDiplomacyTest, AfterALoadWarsWithTheEmperorSetTheKnownAttitude)
{
    UFamilyBase* Emperor = MakeHeadedFamily("Emperor", EFamilyType::Emperor);
    UFamilyBase* Rebel = MakeHeadedFamily("Rebel");
    UFamilyBase* Loyal = MakeHeadedFamily("Loyal");
    UFamilyBase* Quiet = MakeHeadedFamily("Quiet");
    for (UFamilyBase* Family : {Rebel, Loyal, Quiet})
    {
        Family->Emperor = Emperor;
    }
    // Quiet takes part in no war, so there is nothing to derive an attitude from and this value
    // must survive.
    Quiet->AttitudeTowardsEmperor = EAttitudeTowardsEmperor::UnknownAgainstEmperor;
    // The sides decide the outcome: Rebel faces the emperor and becomes known against him, while
    // Loyal shares his team and becomes known with him.
    MakeWar({Rebel}, {Emperor, Loyal});
    for (UFamilyBase* Family : {Rebel, Loyal, Quiet})
    {
        Family->RestoreAttitudeFromWars();
    }
    EXPECT_EQ(Rebel->AttitudeTowardsEmperor, EAttitudeTowardsEmperor::KnownAgainstEmperor);
    EXPECT_EQ(Loyal->AttitudeTowardsEmperor, EAttitudeTowardsEmperor::KnownWithEmperor);
    EXPECT_EQ(Quiet->AttitudeTowardsEmperor, EAttitudeTowardsEmperor::UnknownAgainstEmperor) << "the saved value stays";
}

TEST_F(FDiplomacyTest, ACharacterSeesTheTagsOfTheNodeItStandsOn)
{
    auto Tag = [](const char* Name) { return FGameplayTag::FromNameUnchecked(FName(Name)); };
    UFamilyBase* Family = MakeHeadedFamily("House");
    UCharacterBase* Traveller = Family->HeadOfFamily.Get();
    EXPECT_FALSE(Traveller->CurrentNodeHasEventTag(Tag("Node.Plague"))) << "no current node";
    ANodeBase* Node = World->SpawnActor<AFiefdom>();
    ASSERT_NE(Node, nullptr);
    // Only the longer tag is put on the node, so the match for Node.Plague has to come from the
    // tag hierarchy.
    Node->EventTags.AddTag(Tag("Node.Plague.Rats"));
    Traveller->CurrentNode = Node;
    EXPECT_TRUE(Traveller->CurrentNodeHasEventTag(Tag("Node.Plague.Rats")));
    EXPECT_TRUE(Traveller->CurrentNodeHasEventTag(Tag("Node.Plague"))) << "a parent of a tag on the node";
    EXPECT_FALSE(Traveller->CurrentNodeHasEventTag(Tag("Node.Market")));
    // An empty tag matches nothing, even on a node that has tags.
    EXPECT_FALSE(Traveller->CurrentNodeHasEventTag(FGameplayTag()));
}
