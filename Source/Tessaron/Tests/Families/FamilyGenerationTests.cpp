/*
 * Checks how families are generated and how their members get traits, using the campaign the
 * fixture builds. Most tests create a family from its data asset and compare living and dead
 * members, ages, marriages and the head with what the settings allow. Others call the trait
 * weighting and picking directly on members made for the purpose. Random results are handled by
 * fixing the seed before the step under test, and by clearing the game data wherever a family is
 * made again in a loop.
 */
#include "FamilyGenerationFixture.h"
#include "Families/TraitInheritance.h"

namespace
{
int32 AgeOf(const UCharacterBase* Character)
{
    return Character->GetAgeCallable();
}

// Used for pairs of opposed traits, which no character may hold together.
bool HasBothOf(const UCharacterBase* Character, const UTraitDataBase* A, const UTraitDataBase* B)
{
    return Character->HasTrait(A) && Character->HasTrait(B);
}
} // namespace

// Runs over twelve seeds because each one draws other ages, counts and traits; the checks are
// therefore ranges and relations rather than exact values.
TEST_F(FFamilyGenerationTest, DefaultGenerationMakesThreeGenerationsAndHandsTheHeadshipOn)
{
    for (int32 Seed : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12})
    {
        SCOPED_TRACE(Seed);
        FMath::RandInit(Seed);
        // Drops the family of the previous seed, so that Create starts from an empty campaign each
        // time.
        GameInstance->ClearDataOnNewGame();
        UFamilyBase* Family = Create("Harlow");
        ASSERT_TRUE(Family);
        const TArray<UCharacterBase*> Members = Living(Family);
        TArray<UCharacterBase*> Founders = Dead(Family);

        // Both founders, 60 to 80, step aside for the next generation.
        ASSERT_EQ(Founders.Num(), 2);
        // The order of the dead list is not relied on. After this swap index 0 is the father and
        // index 1 the mother, as the parent checks below expect.
        if (Founders[0]->Gender == ETextGender::Feminine)
        {
            Founders.Swap(0, 1);
        }
        EXPECT_EQ(Founders[0]->Gender, ETextGender::Masculine);
        EXPECT_EQ(Founders[1]->Gender, ETextGender::Feminine);
        EXPECT_TRUE(Founders[0]->IsMarriedTo(Founders[1]));
        const int32 Younger = FMath::Min(AgeOf(Founders[0]), AgeOf(Founders[1]));
        for (const UCharacterBase* Founder : Founders)
        {
            EXPECT_GE(AgeOf(Founder), 60);
            EXPECT_LE(AgeOf(Founder), 80);
        }

        const TArray<UCharacterBase*> Children = OfKind(Members, ECustomCharacterType::Children);
        const TArray<UCharacterBase*> Spouses = OfKind(Members, ECustomCharacterType::Spouses);
        const TArray<UCharacterBase*> GrandChildren = OfKind(Members, ECustomCharacterType::GrandChildren);
        // The three kinds add up to the whole list, so no living member is of another kind and no
        // founder is left among them.
        EXPECT_EQ(Members.Num(), Children.Num() + Spouses.Num() + GrandChildren.Num());
        EXPECT_GE(Children.Num(), 2);
        EXPECT_LE(Children.Num(), 4);
        ASSERT_EQ(Spouses.Num(), 2) << "the first two children are married";
        EXPECT_GE(GrandChildren.Num(), 1);
        EXPECT_LE(GrandChildren.Num(), 2);
        const int32 Oldest = FMath::Max(30, Younger + 42);
        for (int32 Index = 0; Index < Children.Num(); ++Index)
        {
            const UCharacterBase* Child = Children[Index];
            EXPECT_GE(AgeOf(Child), 30);
            EXPECT_LE(AgeOf(Child), Oldest);
            EXPECT_EQ(Child->GetFather(), Founders[0]);
            EXPECT_EQ(Child->GetMother(), Founders[1]);
            EXPECT_TRUE(Founders[1]->IsParentOf(Child));
            // Couples are formed from the front of the list: children 0 and 1 are married, a third
            // or fourth child is single.
            EXPECT_EQ(Child->IsMarried(), Index < 2);
        }
        for (int32 Index = 0; Index < Spouses.Num(); ++Index)
        {
            // Spouse and child with the same index form a couple, which holds because both lists
            // keep the order of the members.
            EXPECT_TRUE(Spouses[Index]->IsMarriedTo(Children[Index]));
            EXPECT_NE(Spouses[Index]->Gender, Children[Index]->Gender);
            EXPECT_GE(AgeOf(Spouses[Index]), 30);
            EXPECT_LE(AgeOf(Spouses[Index]), Oldest);
        }
        for (const UCharacterBase* GrandChild : GrandChildren)
        {
            const UCharacterBase* Mother = GrandChild->GetMother();
            const UCharacterBase* Father = GrandChild->GetFather();
            ASSERT_TRUE(Mother && Father);
            EXPECT_TRUE(Mother->IsMarriedTo(Father));
            EXPECT_EQ(Mother->Gender, ETextGender::Feminine);
            // The younger parent sets the limit: with parents of 40 and 35 a grandchild is at most
            // 35 - 18 = 17.
            EXPECT_LE(AgeOf(GrandChild), FMath::Min(AgeOf(Mother), AgeOf(Father)) - 18);
        }

        // The head is a living member of the next generation; traits never come with their
        // opposites, and the trait not given at creation never comes.
        UCharacterBase* Head = Family->HeadOfFamily.Get();
        ASSERT_TRUE(Head);
        EXPECT_TRUE(Members.Contains(Head));
        // With the grandchildren ruled out and the founders dead, the head has to be a child or a
        // spouse.
        EXPECT_NE(KindOf(Head), ECustomCharacterType::GrandChildren);
        for (const UCharacterBase* Member : Members)
        {
            EXPECT_FALSE(HasBothOf(Member, Trait("Brave"), Trait("Craven")));
            EXPECT_FALSE(HasBothOf(Member, Trait("Honest"), Trait("Deceitful")));
            EXPECT_FALSE(Member->HasTrait(Trait("Cursed")));
            EXPECT_GE(Member->GetTraits().Num(), 3) << "three personality traits are always there to draw";
        }
    }
}

// Guards the rule that generation draws its random numbers only from the seeded generator and in a
// fixed order.
TEST_F(FFamilyGenerationTest, TheSameSeedMakesTheSameFamily)
{
    // Clears the campaign before building, so the second family is made under the same conditions
    // as the first. Names, birthdays and trait counts go into the text in member order, so a
    // change of order shows up as well.
    auto Describe = [this]
    {
        GameInstance->ClearDataOnNewGame();
        UFamilyBase* Family = Create("Harlow");
        FString Text;
        for (const UCharacterBase* Member : Living(Family))
        {
            Text += FString::Printf("%s %d %d|", *Member->CurrentName.ToString(), Member->Birthday.DateInDays, Member->GetTraits().Num());
        }
        // The head's name is added at the end because two equal member lists could still have
        // different heads.
        return Text + Family->HeadOfFamily->CurrentName.ToString();
    };
    FMath::RandInit(42);
    const FString First = Describe();
    // The first run has moved the generator on, so it must be seeded again right before the
    // second.
    FMath::RandInit(42);
    EXPECT_EQ(Describe(), First);
}

// Each case fixes the counts and compares the number of living and dead members, which shows how
// one setting limits another.
TEST_F(FFamilyGenerationTest, SettingsShapeTheGeneration)
{
    struct FCase
    {
        const char* Name;
        int32 ChildrenMin, ChildrenMax, Spouses;
        bool bStay;
        int32 LivingMembers, DeadMembers;
    };
    // The totals follow from two grandchildren per family with a couple. One child, one spouse and
    // two grandchildren make 4 living, although two spouses are asked for; two founders, two
    // children, two spouses and two grandchildren make 8. Without children there is no next
    // generation, so both founders live on.
    const FCase Cases[] = {
        {"no children: no spouses, no grandchildren, founders stay", 0, 0, 2, false, 2, 0},
        {"no spouses: no couples, no grandchildren", 3, 3, 0, false, 3, 2},
        {"one spouse for one child", 1, 1, 2, false, 4, 2},
        {"the founders may stay on", 2, 2, 2, true, 8, 0},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        GameInstance->ClearDataOnNewGame();
        // This is the shared asset, so values from the previous case are still in it. Every case
        // therefore writes all six settings.
        UFamilyData* Harlow = Data("Harlow");
        Harlow->ChildrenCountMin = Case.ChildrenMin;
        Harlow->ChildrenCountMax = Case.ChildrenMax;
        Harlow->SpousesCount = Case.Spouses;
        // Equal minimum and maximum take the chance out of the count, so the totals can be exact.
        Harlow->GrandChildrenCountMin = 2;
        Harlow->GrandChildrenCountMax = 2;
        Harlow->DontGoToNextGenerationAtStart = Case.bStay;
        UFamilyBase* Family = Create("Harlow");
        EXPECT_EQ(Living(Family).Num(), Case.LivingMembers);
        EXPECT_EQ(Dead(Family).Num(), Case.DeadMembers);
        // Holds in every case, whether the headship stayed with a founder or passed on.
        EXPECT_TRUE(Family->IsCharacterAMember(Family->HeadOfFamily.Get()));
    }
}

// Covers a character with data of his own who fills a founder's slot, first with the founders
// staying on and then with the next-generation step switched on.
TEST_F(FFamilyGenerationTest, ADesignerMadeHeadTakesTheFoundersPlaceAndTheHeadship)
{
    UFamilyData* Vey = Data("Vey");
    // Keeps the founders alive, so the head can be compared with the designer-made character
    // directly.
    Vey->DontGoToNextGenerationAtStart = true;
    UCharacterData* Osric = Asset<UCharacterData>("DA_Character_Osric");
    for (int32 Seed : {1, 2, 3, 4})
    {
        SCOPED_TRACE(Seed);
        FMath::RandInit(Seed);
        GameInstance->ClearDataOnNewGame();
        UFamilyBase* Family = Create("Vey");
        UCharacterBase* Head = Family->HeadOfFamily.Get();
        ASSERT_TRUE(Head);
        EXPECT_EQ(Head->CharacterData, Osric);
        EXPECT_EQ(Head->CurrentName.ToString(), "Osric");
        EXPECT_GE(AgeOf(Head), 60);
    }
    // Placed once: the Harlow family never gets him, and a new generation of Vey replaces him.
    EXPECT_EQ(Create("Harlow")->FindFamilyCustomCharacterData(ETextGender::Masculine, ECustomCharacterType::GrandFather), nullptr);
    Vey->DontGoToNextGenerationAtStart = false;
    // Nothing was cleared after the last seed, so its Vey family still exists and is generated a
    // second time in place, not created anew.
    UFamilyBase* Family = GameInstance->FindFamily(Vey);
    Family->GenerateFamilyMembers();
    // The checks above saw him alive as head; with the flag off, both founders are among the dead
    // after the new generation.
    ASSERT_EQ(Dead(Family).Num(), 2);
    EXPECT_TRUE(Dead(Family).ContainsByPredicate([Osric](const UCharacterBase* Founder) { return Founder->CharacterData == Osric; }))
        << "the next-generation step applies to him like to any founder";
}

// Adding a single member to an existing family follows other rules than the first generation: ages
// lie between 20 and 40 and no kinship kind is set.
TEST_F(FFamilyGenerationTest, MembersMadeLaterAreAdultsOrPlacedTemporaryCharacters)
{
    UFamilyBase* Family = Create("Harlow");
    // Ages are drawn, so ten rounds give a value outside the range more chances to show.
    for (int32 Round = 0; Round < 10; ++Round)
    {
        UCharacterBase* Member = Family->CreateFamilyMember();
        ASSERT_TRUE(Member);
        EXPECT_GE(AgeOf(Member), 20);
        EXPECT_LE(AgeOf(Member), 40);
        EXPECT_EQ(KindOf(Member), ECustomCharacterType::None);
        EXPECT_TRUE(Family->IsCharacterAMember(Member));
    }
    // Equal lower and upper ages leave no choice, so age and birthday can be checked exactly:
    // 360000 - 25 * 360 = 351000.
    UCharacterBase* Temporary = Family->CreateTemporaryCharacter(nullptr, 25, 25, ETextGender::Feminine);
    ASSERT_TRUE(Temporary);
    EXPECT_TRUE(Temporary->TemporaryCharacter);
    EXPECT_EQ(Temporary->Gender, ETextGender::Feminine);
    EXPECT_EQ(AgeOf(Temporary), 25);
    EXPECT_EQ(Temporary->Birthday.DateInDays, StartDay - 25 * DaysPerYear);
}

TEST_F(FFamilyGenerationTest, TraitWeightsFollowWhatTheParentsHave)
{
    UFamilyBase* Family = Create("Harlow");
    UCharacterBase* Father = MakeMember(Family, 40);
    UCharacterBase* Mother = MakeMember(Family, 40, ETextGender::Feminine);
    UCharacterBase* Child = MakeMember(Family, 1);
    for (UCharacterBase* Parent : {Father, Mother})
    {
        // Any traits the parents already have would shift the weights, so both start from an empty
        // list.
        Parent->Traits.Reset();
        Parent->GiveTrait(Trait("Brave"), false);
    }
    Father->GiveTrait(Trait("Honest"), false);
    TArray<UCharacterTraitData*> Candidates;
    // Takes the loaded traits of every kind; BuildTraitWeights has to narrow them down to the kind
    // asked for.
    UTessaron_AssetManager::GetAllLoadedCharacterTraits(Candidates);

    auto WeightsOf = [](const TArray<FTraitWeight>& Weights)
    {
        TMap<FString, int32> Result;
        for (const FTraitWeight& Entry : Weights)
        {
            // Cuts the nine characters of "DA_Trait_" off the asset name, so DA_Trait_Brave is
            // listed as Brave.
            Result.Add(Entry.Trait->GetName().RightChop(9), Entry.Weight);
        }
        return Result;
    };
    // Both have Brave (and so the opposite of Craven); one has Honest, the opposite of Deceitful.
    const TMap<FString, int32> Inherited =
        WeightsOf(FTraitInheritance::BuildTraitWeights(Child, Candidates, Father, Mother, ETraitType::Personality));
    // A trait both parents have weighs 16, one that a single parent has 8, one that neither has 4.
    // The opposite of a trait held by one parent falls to 2, and the opposite of a trait held by
    // both to 1.
    const TMap<FString, int32> Expected{{"Brave", 16}, {"Craven", 1}, {"Honest", 8}, {"Deceitful", 2}, {"Patient", 4}};
    // The loop below looks only at expected names, so the count is what catches an extra entry. A
    // missing name reads as 0 there and fails too, since no expected weight is 0.
    EXPECT_EQ(Inherited.Num(), Expected.Num());
    for (const auto& [Name, Weight] : Expected)
    {
        EXPECT_EQ(Inherited.FindRef(Name), Weight) << *Name;
    }
    // The mother does have Brave, yet it weighs 4 and not 8: one known parent is treated like
    // none.
    const TMap<FString, int32> Orphan = WeightsOf(FTraitInheritance::BuildTraitWeights(Child, Candidates, nullptr, Mother, ETraitType::Personality));
    EXPECT_EQ(Orphan.Num(), 5);
    EXPECT_EQ(Orphan.FindRef("Brave"), 4) << "without both parents every weight is Normal";
    const TMap<FString, int32> Reputation = WeightsOf(FTraitInheritance::BuildTraitWeights(Child, Candidates, nullptr, nullptr, ETraitType::Reputation));
    EXPECT_EQ(Reputation.Num(), 1);
    EXPECT_TRUE(Reputation.Contains("Famed"));
}

// Asks for more traits than can be given and checks that the picker ends early with the full
// number possible.
TEST_F(FFamilyGenerationTest, PickingStopsWhenTheWeightsRunOutAndNeverSkipsARound)
{
    UFamilyBase* Family = Create("Harlow");
    UCharacterBase* Character = MakeMember(Family, 20);
    TArray<UCharacterTraitData*> Candidates;
    UTessaron_AssetManager::GetAllLoadedCharacterTraits(Candidates);
    for (int32 Seed = 1; Seed <= 50; ++Seed)
    {
        SCOPED_TRACE(Seed);
        FMath::RandInit(Seed);
        Character->Traits.Reset();
        // Ten picks are asked for from five candidates. Each pick also rules out its opposite, so
        // Brave or Craven, Honest or Deceitful, and Patient are all that fit.
        FTraitInheritance::PickWeightedTraits(Character, FTraitInheritance::BuildTraitWeights(Character, Candidates, nullptr, nullptr, ETraitType::Personality), 10);
        // One of each opposed pair and the lone trait: three, whatever the draws.
        EXPECT_EQ(Character->Traits.Num(), 3);
        // Patient has no opposite that could push it out, so it is there for every seed.
        EXPECT_TRUE(Character->HasTrait(Trait("Patient")));
        EXPECT_FALSE(HasBothOf(Character, Trait("Brave"), Trait("Craven")));

        // A single candidate is always picked: the draw stays below the sum.
        Character->Traits.Reset();
        // With one candidate of weight 1 the sum is 1. A draw that could reach the sum would go
        // past the entry and pick nothing.
        FTraitInheritance::PickWeightedTraits(Character, {{Trait("Famed"), 1}}, 1);
        EXPECT_TRUE(Character->HasTrait(Trait("Famed")));
    }
}

// Traits no start draws (a reputation, one kept from creation) go; the start's one is drawn anew,
// the same one a new character gets from the same draw.
TEST_F(FFamilyGenerationTest, ARerollDropsEveryTraitAndGivesTheStartingOnesAgain)
{
    UFamilyBase* Family = Create("Harlow");
    UCharacterBase* Character = MakeMember(Family, 20);
    // Serves as the yardstick: it gets only starting traits, from the same seed as the reroll.
    UCharacterBase* Fresh = MakeMember(Family, 20);
    for (int32 Seed = 1; Seed <= 10; ++Seed)
    {
        SCOPED_TRACE(Seed);
        Character->Traits.Reset();
        Character->GiveTrait(Trait("Famed"), false);
        Character->GiveTrait(Trait("Cursed"), false);
        FMath::RandInit(Seed);
        Character->RerollTraits();
        Fresh->Traits.Reset();
        // Seeding again gives both characters the same draws, so a reroll that used up an extra
        // random number before drawing could end with a different trait.
        FMath::RandInit(Seed);
        ASSERT_TRUE(Fresh->GiveStartingTraits());

        EXPECT_FALSE(Character->HasTrait(Trait("Famed")));
        EXPECT_FALSE(Character->HasTrait(Trait("Cursed")));
        // Both counts are asserted because the comparison below reads the first trait of Fresh.
        ASSERT_EQ(Character->Traits.Num(), 1);
        ASSERT_EQ(Fresh->Traits.Num(), 1);
        EXPECT_TRUE(Character->HasTrait(Fresh->Traits[0]->TraitData));
    }

    // With nothing to draw no trait is left, and what the old ones gave the relations goes too.
    UCharacterTraitData* Famed = Trait("Famed");
    Famed->RelationModifierToOther = 20;
    Famed->RelationModifierToSelf = 10;
    Character->Traits.Reset();
    Fresh->Traits.Reset();
    // Both directions are measured while neither character has traits, as the base for the sums
    // below.
    const int32 Towards = Character->GetRelationTotalValue(Fresh, false);
    const int32 From = Fresh->GetRelationTotalValue(Character, false);
    Character->GiveTrait(Famed, false);
    // Shows that the trait really changes the relations, by 20 towards the other and 10 from the
    // other, before the reroll takes it away.
    ASSERT_EQ(Character->GetRelationTotalValue(Fresh, false), Towards + 20);
    ASSERT_EQ(Fresh->GetRelationTotalValue(Character, false), From + 10);
    // A character without both parents gets the Normal weight for each trait, so setting it to 0
    // leaves nothing to draw.
    GConfig->SetInt("/Script/Tessaron.TraitSettings", "Normal", 0, GGameIni);
    Character->RerollTraits();
    // The configuration is global to the process and outlives this test, so the value goes back to
    // 4 at once.
    GConfig->SetInt("/Script/Tessaron.TraitSettings", "Normal", 4, GGameIni);
    Famed->RelationModifierToOther = 0;
    Famed->RelationModifierToSelf = 0;
    EXPECT_TRUE(Character->Traits.IsEmpty());
    EXPECT_EQ(Character->GetRelationTotalValue(Fresh, false), Towards);
    EXPECT_EQ(Fresh->GetRelationTotalValue(Character, false), From);
}

// The controller is given only the family data; the family object itself has to be found once it
// has been created.
TEST_F(FFamilyGenerationTest, ThePlayersFamilyIsFoundFromTheControllersDataAndKept)
{
    Controller->PlayerFamily = Data("Vey");
    EXPECT_EQ(Controller->GetPlayerFamilyBase(), nullptr) << "not made yet";
    UFamilyBase* Harlow = Create("Harlow");
    UFamilyBase* Vey = Create("Vey");
    // Both families are made with the same controller, so it is the matching data that marks Vey
    // and not Harlow as the player's.
    EXPECT_FALSE(Harlow->bIsPlayer);
    EXPECT_TRUE(Vey->bIsPlayer);
    EXPECT_EQ(Controller->GetPlayerFamilyBase(), Vey);
    // The controller's own field now holds the family that the lookup returned.
    EXPECT_EQ(Controller->PlayerFamilyBase.Get(), Vey);
    EXPECT_EQ(Controller->GetHeadOfFamily(), Vey->HeadOfFamily.Get());
}
