/*
 * Tests how a character gains, restarts, swaps and loses traits, and how the traits it holds
 * change its multipliers and its relations to others. Each test builds its trait data on the spot,
 * passes it to GiveTrait and then reads Anna's Traits or a number worked out from them. Dates move
 * only through SetToday, so the day has to be set before the call meant to see it. Removal by time
 * needs a DailyUpdate as well.
 */
#include "CharacterTestFixture.h"
#include "CharacterTestTypes.h"
#include "Families/TraditionData.h"

namespace
{
class FTraitTest : public FCharacterTest
{
protected:
    UCharacterBase* Anna = nullptr;
    void SetUp() override
    {
        FCharacterTest::SetUp();
        Anna = MakeCharacter("Anna", MakeFamily("Harlow"), 0, ETextGender::Feminine);
        // Becomes the StartDate of traits given before a test moves the day, so a restart on day
        // 505 or 520 can be told from the first giving.
        SetToday(500);
    }
    // Compares the data pointer of each entry, so two entries made from the same data count as 2.
    // HasTrait could not tell a restart from a second entry.
    int32 Count(const UTraitDataBase* Data) const
    {
        return Anna->Traits.FilterByPredicate([Data](const UTraitBase* Trait) { return Trait->TraitData == Data; }).Num();
    }
};
} // namespace

TEST_F(FTraitTest, ARepeatRestartsTheLastEntryInsteadOfAddingOne)
{
    UCharacterTraitData* Sad = MakeTrait("Sad", 10);
    ASSERT_TRUE(Anna->GiveTrait(Sad, false));
    EXPECT_EQ(Anna->Traits[0]->GetName(), FString::Printf("Sad_ID%d", Anna->Traits[0]->GetUniqueID()));
    SetToday(505);
    // Cuts the 10 days to 7. Without this the later check for 10 would pass even if a repeat
    // restored only the start date.
    Anna->DecreaseTraitDuration(Sad, 3);
    ASSERT_TRUE(Anna->GiveTrait(Sad, false));
    EXPECT_EQ(Count(Sad), 1);
    EXPECT_EQ(Anna->Traits[0]->StartDate, 505);
    EXPECT_EQ(Anna->Traits[0]->Duration, 10);
    EXPECT_FALSE(Anna->GiveTrait(nullptr, false));
}

TEST_F(FTraitTest, ADoubleTraitCountsOnlyWhenLoadedAndReplacesTheTrait)
{
    UCharacterTraitData* Proud = MakeTrait("Proud");
    UCharacterTraitData* Arrogant = MakeTrait("Arrogant", 30);
    Proud->DoubleTrait = Arrogant;
    ASSERT_TRUE(Anna->GiveTrait(Proud, false));
    // The first giving adds Proud. The second finds it held and swaps it for Arrogant, which is
    // why Proud then counts 0 and Arrogant 1.
    ASSERT_TRUE(Anna->GiveTrait(Proud, false));
    EXPECT_EQ(Count(Proud), 0);
    EXPECT_EQ(Count(Arrogant), 1);
    SetToday(520);
    ASSERT_TRUE(Anna->GiveTrait(Proud, false)) << "the double is held: only its timer restarts";
    EXPECT_EQ(Count(Proud), 0);
    EXPECT_EQ(Anna->Traits[0]->StartDate, 520);

    // A double behind a path that is not in memory counts as none.
    UCharacterTraitData* Calm = MakeTrait("Calm");
    Calm->DoubleTrait = TSoftObjectPtr<UTraitDataBase>(FSoftObjectPath("/Game/Data/Traits/Missing.Missing"));
    Anna->GiveTrait(Calm, false);
    // With no double found the second giving is an ordinary repeat, so the count stays at 1.
    Anna->GiveTrait(Calm, false);
    EXPECT_EQ(Count(Calm), 1);
}

TEST_F(FTraitTest, AnOppositeCancelsAndTheNewTraitIsNotGiven)
{
    UCharacterTraitData* Brave = MakeTrait("Brave");
    UCharacterTraitData* Craven = MakeTrait("Craven");
    UCharacterTraitData* Loner = MakeTrait("Loner");
    // The lists are one-sided: Brave names Craven, Craven names Loner, and Loner names nobody.
    // What is looked up is the list of the trait asked about, not the lists of the traits already
    // held.
    Brave->OppositeTraits.Add(Craven);
    Loner->OppositeTraits.Empty();
    Craven->OppositeTraits.Add(Loner);
    Anna->GiveTrait(Craven, false);
    EXPECT_TRUE(Anna->HasOppositeTrait(Brave));
    // True does not mean that the trait is now held. Here it reports that Craven was cancelled,
    // and Brave is spent in doing so; the same call adds Brave once Craven is gone.
    ASSERT_TRUE(Anna->GiveTrait(Brave, false));
    EXPECT_FALSE(Anna->HasTrait(Brave));
    EXPECT_FALSE(Anna->HasTrait(Craven));
    ASSERT_TRUE(Anna->GiveTrait(Brave, false));
    EXPECT_TRUE(Anna->HasTrait(Brave));
    // An empty opposite list is always given, though another names it.
    Anna->GiveTrait(Craven, false);
    Anna->RemoveTrait(Brave, false);
    // Craven only has to be held by this point, so giving it again after Brave is removed does no
    // harm: a repeat merely restarts it.
    Anna->GiveTrait(Craven, false);
    ASSERT_TRUE(Anna->HasTrait(Craven));
    EXPECT_FALSE(Anna->HasOppositeTrait(Loner));
    ASSERT_TRUE(Anna->GiveTrait(Loner, false));
    EXPECT_TRUE(Anna->HasTrait(Loner));
}

TEST_F(FTraitTest, ATimedTraitLeavesOnTheDayAfterItsLastDay)
{
    UCharacterTraitData* Mood = MakeTrait("Mood", 5);
    // Has to be set before the trait is given, because the entry is created as this class; the
    // cast below depends on it.
    Mood->GameplayClass = UCountingTrait::StaticClass();
    SetToday(10);
    Anna->GiveTrait(Mood, false);
    // Kept in a local because the entry has left Traits by the time Finished is read.
    auto* Trait = Cast<UCountingTrait>(Anna->Traits[0]);
    ASSERT_NE(Trait, nullptr);
    SetToday(15);
    Anna->DailyUpdate();
    EXPECT_TRUE(Anna->HasTrait(Mood));
    SetToday(16);
    // Start 10 plus duration 5 minus today 16 gives -1. On day 15 the result is 0, which still
    // counts as held.
    EXPECT_EQ(Trait->GetDaysLeft(), -1);
    Anna->DailyUpdate();
    EXPECT_FALSE(Anna->HasTrait(Mood));
    EXPECT_EQ(Trait->Finished, 1);
    // Decreased to exactly 0 it never expires.
    UCharacterTraitData* Scar = MakeTrait("Scar", 3);
    Anna->GiveTrait(Scar, false);
    Anna->DecreaseTraitDuration(Scar, 3);
    // Given on day 16 with 3 days, the trait would have been gone soon after day 19. Being held on
    // day 5000 shows that a duration of 0 means no limit rather than time run out.
    SetToday(5000);
    Anna->DailyUpdate();
    EXPECT_TRUE(Anna->HasTrait(Scar));
}

TEST_F(FTraitTest, MultipliersAddPointsHundredthsOrPercentagesByKind)
{
    UCharacterTraitData* Strong = MakeTrait("Strong");
    // The same kind of stored number is read in three ways: 10 points make 20 into 30, 50
    // hundredths make 1 into 1.5, and 50 percent makes 200 into 300. A negative percentage lowers
    // the value, so -20 turns 10 into 8.
    Strong->MultiplierPercentage.Add(ETraitMultiplier::MilitaryAttack, 10);
    Strong->MultiplierPercentage.Add(ETraitMultiplier::SocialAttackTowardsObjectiveNotPercentage, 50);
    Strong->MultiplierPercentage.Add(ETraitMultiplier::Health, 50);
    Strong->MultiplierPercentage.Add(ETraitMultiplier::MilitaryDefenseMultiplier, -20);
    Strong->MultiplierPercentage.Add(ETraitMultiplier::Morale, 0);
    Anna->GiveTrait(Strong, false);
    const struct
    {
        ETraitMultiplier Kind;
        float In;
        float Out;
    } Cases[] = {
        {ETraitMultiplier::MilitaryAttack, 20.f, 30.f},
        {ETraitMultiplier::SocialAttackTowardsObjectiveNotPercentage, 1.f, 1.5f},
        {ETraitMultiplier::Health, 200.f, 300.f},
        {ETraitMultiplier::MilitaryDefenseMultiplier, 10.f, 8.f},
        {ETraitMultiplier::Morale, 7.f, 7.f},
        {ETraitMultiplier::SocialAttack, 4.f, 4.f},
    };
    for (const auto& Case : Cases)
    {
        EXPECT_FLOAT_EQ(Anna->GetTraitMultiplier(Case.Kind, Case.In), Case.Out) << static_cast<int32>(Case.Kind);
    }
    // A stored 0 counts as not having the multiplier at all, even though the key is in the map.
    EXPECT_FALSE(Anna->Traits[0]->GetImplementsMultiplier(ETraitMultiplier::Morale));
    EXPECT_TRUE(Anna->Traits[0]->GetImplementsMultiplier(ETraitMultiplier::Health));
    // Unit modifiers below SocialStamina add, from it on multiply.
    Anna->AddTraitMultiplier(ETraitMultiplier::SocialAttack, 10.f, 5.f, nullptr, false);
    // The place of a kind in the enum decides the arithmetic, so reordering the values changes
    // results. SocialAttack gives 20 + 10 = 30, while SocialStamina reads 50 as a percentage and
    // gives 200 * 1.5 = 300.
    Anna->AddTraitMultiplier(ETraitMultiplier::SocialStamina, 50.f, 5.f, nullptr, false);
    EXPECT_FLOAT_EQ(Anna->GetTraitMultiplier(ETraitMultiplier::SocialAttack, 20.f), 30.f);
    EXPECT_FLOAT_EQ(Anna->GetTraitMultiplier(ETraitMultiplier::SocialStamina, 200.f), 300.f);
    EXPECT_FALSE(Anna->AddTraitMultiplier(ETraitMultiplier::None, 1.f, 1.f, nullptr, false));
}

// After the unit's own modifiers the family's traditions apply their multipliers, then the
// traits; the member kinds then add the family's modifiers and its traditions' family part.
TEST_F(FTraitTest, TheFamilysTraditionsAndModifiersJoinTheMultipliers)
{
    UFamilyBase* Family = Anna->GetFamily();
    ASSERT_TRUE(Family);
    auto* Drilled = NewObject<UTraditionData>(GameInstance, "Drilled");
    Drilled->MultiplierPercentage.Add(ETraitMultiplier::MilitaryAttack, 10);
    Drilled->MultiplierPercentage.Add(ETraitMultiplier::Health, 50);
    Drilled->MultiplierPercentage.Add(ETraitMultiplier::SocialAttackMultiplier, 20);
    FTraditionFamilyModifier Sharp;
    Sharp.Type = EModifierEffectType::FamilyMemberMilitaryAttack;
    Sharp.Value = 2.f;
    Drilled->Modifiers.Add(Sharp);
    Family->Traditions.Add(Drilled);
    // Written straight into the calculated table, so the test does not depend on how the family
    // arrives at these sums.
    Family->Modifiers.CalculatedMultipliers.Add(EModifierEffectType::FamilyMemberMilitaryAttack, 5.f);
    Family->Modifiers.CalculatedMultipliers.Add(EModifierEffectType::FamilyMemberHealth, 10.f);
    UCharacterTraitData* Brave = MakeTrait("Brave");
    Brave->MultiplierPercentage.Add(ETraitMultiplier::SocialAttackMultiplier, 50);
    Anna->GiveTrait(Brave, false);
    Anna->AddTraitMultiplier(ETraitMultiplier::Health, 100.f, 5.f, nullptr, false);
    const struct
    {
        ETraitMultiplier Kind;
        float In;
        float Out;
    } Cases[] = {
        {ETraitMultiplier::MilitaryAttack, 20.f, 20.f + 10.f + 5.f + 2.f},
        {ETraitMultiplier::Health, 200.f, 200.f * 2.f * 1.5f + 10.f},
        {ETraitMultiplier::SocialAttackMultiplier, 10.f, 10.f * 1.2f * 1.5f},
        {ETraitMultiplier::MilitaryAttackNoRetaliation, 3.f, 3.f + 5.f + 2.f},
        {ETraitMultiplier::SocialAttack, 4.f, 4.f},
    };
    // Health shows the order: 200 is doubled by the unit's own 100 percent, grows by half to 600,
    // and only then gains the flat 10, giving 610. The two social percentages compound to 18
    // instead of adding up to 17. The no-retaliation kind gets the family's 5 and 2 but not the
    // tradition's 10, which is stored under another kind.
    for (const auto& Case : Cases)
    {
        EXPECT_FLOAT_EQ(Anna->GetTraitMultiplier(Case.Kind, Case.In), Case.Out) << static_cast<int32>(Case.Kind);
    }
}

TEST_F(FTraitTest, TraitsGiveRelationPointsAndEmptyTheCaches)
{
    UCharacterBase* Bert = MakeCharacter("Bert", MakeFamily("Vey"), 0);
    UCharacterTraitData* Kind = MakeTrait("Kind");
    UCharacterTraitData* Cruel = MakeTrait("Cruel");
    FTraitRelation Pairing0;
    Pairing0.Trait = Cruel;
    Pairing0.Value = -15;
    Kind->Relations.Add(Pairing0);
    Kind->RelationModifierToOther = 2;
    Kind->RelationModifierToOtherOtherFamilyOnly = 1;
    Cruel->RelationModifierToSelf = -4;
    Cruel->Type = ETraitType::Reputation;
    Anna->GiveTrait(Kind, false);
    // 2 points towards anyone plus 1 because Bert belongs to another family. Reading the value
    // here also fills the cache that the next giving has to empty.
    EXPECT_EQ(Anna->GetRelationTotalValue(Bert, false), 3);
    Bert->GiveTrait(Cruel, false);
    // The pairing gives -15, Kind gives 2 + 1, and Cruel gives -4 to whoever looks at its holder:
    // -16 in all.
    EXPECT_EQ(Anna->GetRelationTotalValue(Bert, false), -16) << "a trait given to the other empties what was cached about it";
    // Only Cruel's own -4 passes this selector, Cruel being the trait whose Type was set to
    // Reputation.
    EXPECT_EQ(Anna->GetRelationFromTraits(Bert, ETraitSelector::OnlyMoodTraits), -4);
    TArray<FText> Texts;
    TArray<int32> Values;
    FAutoText Pairing;
    Pairing.Text = FText::FromString("{Trait1} and {Trait2}");
    ASSERT_TRUE(Anna->GetTraitRelationsBreakdown(Pairing, Bert, Texts, Values));
    // The order is fixed: pairings first, then what Anna's trait gives towards others, then
    // towards other families, then what Bert's trait brings on himself. The values add up to the
    // same -16.
    EXPECT_EQ(Values, (TArray<int32>{-15, 2, 1, -4}));
    EXPECT_EQ(Texts[0].ToString(), FString("Kind and Cruel"));
    // An empty pairing text is refused, and the arrays filled by the call before are emptied
    // rather than left standing.
    EXPECT_FALSE(Anna->GetTraitRelationsBreakdown(FAutoText(), Bert, Texts, Values));
    EXPECT_TRUE(Texts.IsEmpty());
}
