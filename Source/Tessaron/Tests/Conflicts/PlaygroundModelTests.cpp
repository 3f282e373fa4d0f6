/*
 * Checks the data that conflicts are built from: how many teams a board seats, tag matching, the
 * slot graph, ability and effect filters, texts, winning effects and saving. Each test builds
 * templates, playgrounds or effects in memory, sets their fields directly and queries them; no
 * fight is run. Slots name their neighbours by index into the template's slot array, so a slot can
 * only be resolved through the template that owns it. Queries that fill an array are expected to
 * replace its contents and to return whether they found anything, which lets the tests reuse one
 * array throughout.
 */
#include "ConflictFixture.h"

#include "Conflicts/ConflictParticipants.h"
#include "Conflicts/ConflictTags.h"
#include "SaveUtils.h"

using FPlaygroundModelTest = FConflictTest;

// The most teams every tag set of a conflict can seat, over the boards of the matching playgrounds
// of the type; and the leaf tags below a tag.
TEST_F(FPlaygroundModelTest, TheMostTeamsEveryTagSetCanSeatAndTheLeavesBelowATag)
{
    using E = EPlaygroundSlotType;
    // Between them the military playgrounds seat two, three or four teams: Field has a board for
    // two and one for three, Siege only one for four. Court also seats four but is social, so it
    // shows whether the type is respected.
    UPlaygroundData* Field = MakePlayground("DA_TwoOrThree", EPlaygroundType::Military, Tags({"Playground.Military.Field"}),
                                            {MakeTemplate({E::A, E::B}), MakeTemplate({E::A, E::B, E::C})});
    UPlaygroundData* Siege = MakePlayground("DA_Four", EPlaygroundType::Military, Tags({"Playground.Military.Siege"}),
                                            {MakeTemplate({E::A, E::B, E::C, E::D})});
    UPlaygroundData* Court = MakePlayground("DA_CourtOfFour", EPlaygroundType::Social, Tags({"Playground.Social.Court"}),
                                            {MakeTemplate({E::A, E::B, E::C, E::D})});
    const TArray<UPlaygroundData*> Known = {Field, Siege, Court};
    struct FCase
    {
        const char* Name;
        EPlaygroundType Type;
        // Every set has to be satisfied by the same team count, while the playgrounds matching one
        // set pool their counts.
        TArray<FGameplayTagContainer> Sets;
        int32 Most;
    };
    // Field offers 2 and 3, Siege only 4, so asking for both leaves no common count and the answer
    // is 0, not 3 or 4. The parent tag Playground.Military matches both playgrounds within one
    // set, which pools 2, 3 and 4 and gives 4. An empty list of sets also gives 0.
    const FCase Cases[] = {
        {"no tag sets", EPlaygroundType::Military, {}, 0},
        {"a field: two or three", EPlaygroundType::Military, {Tags({"Playground.Military.Field"})}, 3},
        {"a field and a siege: no count both seat", EPlaygroundType::Military,
         {Tags({"Playground.Military.Field"}), Tags({"Playground.Military.Siege"})}, 0},
        {"any military board", EPlaygroundType::Military, {Tags({"Playground.Military"})}, 4},
        {"a court is social", EPlaygroundType::Military, {Tags({"Playground.Social.Court"})}, 0},
        {"the court", EPlaygroundType::Social, {Tags({"Playground.Social"})}, 4},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        EXPECT_EQ(ConflictParticipants::GetMaxSupportedTeamsFrom(Known, Case.Type, Case.Sets), Case.Most);
    }

    TArray<FGameplayTag> Leaves;
    // Only the leaves below the tag are returned, not the tag itself.
    ASSERT_TRUE(AConflictResolutionState::GetChildTags(Tag("Playground.Military"), Leaves));
    EXPECT_EQ(Leaves.Num(), 2);
    EXPECT_TRUE(Leaves.Contains(Tag("Playground.Military.Field")));
    EXPECT_TRUE(Leaves.Contains(Tag("Playground.Military.Siege")));
    EXPECT_FALSE(AConflictResolutionState::GetChildTags(Tag("Playground.Military.Field"), Leaves)) << "a leaf has nothing below";
    // The array still held two tags from the call above, so a failed search must clear it rather
    // than leave old results behind.
    EXPECT_TRUE(Leaves.IsEmpty());
}

TEST_F(FPlaygroundModelTest, PlaygroundTagsMatchExactlyOrWithParents)
{
    UPlaygroundData* Field = MakePlayground("DA_Field", EPlaygroundType::Military, Tags({"Playground.Military.Field"}), {});
    struct FCase
    {
        FGameplayTagContainer Asked;
        bool Has;
    };
    // Asking for a parent finds its child, but asking for a sibling does not. With several tags
    // one match is enough, as the Court and Military pair shows, and asking for nothing always
    // matches.
    for (const FCase& Case : {FCase{Tags({"Playground.Military.Field"}), true}, FCase{Tags({"Playground.Military"}), true},
                              FCase{Tags({"Playground"}), true}, FCase{Tags({"Playground.Military.Siege"}), false},
                              FCase{Tags({"Playground.Social.Court", "Playground.Military"}), true}, FCase{FGameplayTagContainer(), true}})
    {
        SCOPED_TRACE(*Case.Asked.ToStringSimple());
        EXPECT_EQ(Field->DoesHaveTags(Case.Asked), Case.Has);
    }
    // HasTag is stricter than DoesHaveTags: it accepts only the tag that was given explicitly, and
    // an invalid tag is never found.
    EXPECT_TRUE(Field->HasTag(Tag("Playground.Military.Field")));
    EXPECT_FALSE(Field->HasTag(Tag("Playground.Military"))) << "a parent is no explicit tag";
    EXPECT_FALSE(Field->HasTag(FGameplayTag()));
    EXPECT_EQ(Field->GetPrimaryAssetId().ToString(), "Playground:DA_Field");
}

TEST_F(FPlaygroundModelTest, ATemplateSupportsTheTeamCountOfItsTypesFromA)
{
    using E = EPlaygroundSlotType;
    struct FCase
    {
        const char* Name;
        UPlaygroundTemplate* Template;
        int32 TypesCount;
        TArray<int32> Supported;
    };
    // Types are counted from A upwards until the first letter that is missing, so A, B, D counts 2
    // and B alone counts 0. A count of 0 has two meanings: a board of only N and O slots, or with
    // no slots, accepts any number of teams, while B alone accepts just 0.
    const FCase Cases[] = {
        {"A B", MakeTemplate({E::A, E::B, E::N}), 2, {2}},
        {"A B C", MakeTemplate({E::A, E::B, E::C}), 3, {3}},
        {"A B D stops at C", MakeTemplate({E::A, E::B, E::D}), 2, {2}},
        {"all N and O", MakeTemplate({E::N, E::O, E::N}), 0, {0, 1, 2, 3, 4, 5}},
        {"empty", MakeTemplate({}), 0, {0, 1, 2, 3, 4, 5}},
        {"B only", MakeTemplate({E::B}), 0, {0}},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        EXPECT_EQ(Case.Template->GetSlotTypesCount(), Case.TypesCount);
        for (int32 Teams = 0; Teams <= 5; ++Teams)
        {
            EXPECT_EQ(Case.Template->SupportsTeamsCount(Teams), Case.Supported.Contains(Teams)) << Teams << " teams";
        }
    }
    // A playground supports a count when one of its templates does. Here they seat two and three,
    // so 3 passes and 4 fails.
    UPlaygroundData* Data = MakePlayground("DA_Two", EPlaygroundType::Military, {}, {Cases[0].Template, Cases[1].Template});
    EXPECT_TRUE(Data->DoesSupportTeamsCount(3));
    EXPECT_FALSE(Data->DoesSupportTeamsCount(4));
    EXPECT_FALSE(Data->DoesHaveOnlyNeutralSlots());
    // The template is N, O, N, so O is not counted as neutral, although such a board accepts any
    // number of teams.
    EXPECT_EQ(Cases[3].Template->GetNeutralSlotsCount(), 2);
}

TEST_F(FPlaygroundModelTest, TheSlotGraphSkipsBadNodesAndWalksRanges)
{
    using E = EPlaygroundSlotType;
    // 0(A) - 1(A) - 2(N) - 3(B); 0 also names node 9 and a null slot 4.
    UPlaygroundTemplate* Template = MakeTemplate({E::A, E::A, E::N, E::B});
    // The null entry becomes index 4, so slot 0 names both an index past the end, 9, and an index
    // that exists but holds nothing. Both must be skipped.
    Template->Slots.Add(nullptr);
    Template->Slots[0]->ConnectedNodes = {1, 9, 4};
    Template->Slots[1]->ConnectedNodes = {0, 2};
    Template->Slots[1]->HighPriorityConnections = {2};
    Template->Slots[2]->ConnectedNodes = {1, 3};
    Template->Slots[3]->ConnectedNodes = {2};
    // Taken after the last Add, because growing the array may move its storage and leave this
    // pointer dangling. Changing fields of the slots themselves is harmless.
    UPlaygroundSlot* const* S = Template->Slots.GetData();

    TArray<UPlaygroundSlot*> Out;
    EXPECT_TRUE(S[0]->GetConnectedSlots(Out));
    EXPECT_EQ(Out, TArray<UPlaygroundSlot*>({S[1]}));
    EXPECT_TRUE(S[1]->GetHighPrioritySlots(Out));
    EXPECT_EQ(Out, TArray<UPlaygroundSlot*>({S[2]}));
    // Low priority means connected but not listed as high priority: slot 1 is linked to 0 and 2,
    // and 2 is high, which leaves 0.
    EXPECT_TRUE(S[1]->GetLowPrioritySlots(Out));
    EXPECT_EQ(Out, TArray<UPlaygroundSlot*>({S[0]}));
    EXPECT_TRUE(S[1]->IsHighPriorityConnected(S[2]));
    EXPECT_FALSE(S[1]->IsHighPriorityConnected(S[0]));
    EXPECT_TRUE(S[2]->IsConnectedToSlot(S[3]));
    // Only direct links count; slot 1 is two steps away, through slot 2.
    EXPECT_FALSE(S[3]->IsConnectedToSlot(S[1]));

    struct FRange
    {
        int32 Range;
        TArray<UPlaygroundSlot*> Slots;
    };
    // The range is a number of steps. From slot 0, one step reaches 1, two add 2 and three add 3;
    // a range of 9 finds nothing more. The starting slot is never included, although slot 1 links
    // back to it, and nearer slots come first.
    for (const FRange& Case : {FRange{0, {}}, FRange{1, {S[1]}}, FRange{2, {S[1], S[2]}}, FRange{3, {S[1], S[2], S[3]}}, FRange{9, {S[1], S[2], S[3]}}})
    {
        EXPECT_EQ(S[0]->GetSlotsInRange(Out, Case.Range), !Case.Slots.IsEmpty()) << Case.Range;
        EXPECT_EQ(Out, Case.Slots) << Case.Range;
    }

    // Front row: neutral slots, and slots next to another non-neutral type.
    EXPECT_FALSE(S[0]->IsFrontRow());
    EXPECT_FALSE(S[1]->IsFrontRow()) << "its neighbours are A and N";
    EXPECT_TRUE(S[2]->IsFrontRow());
    // Slot 3 now has an A neighbour instead of a neutral one, which puts its B in the front row.
    // Slot 0 does not link back, so the slot's own list is what counts.
    S[3]->ConnectedNodes = {0};
    EXPECT_TRUE(S[3]->IsFrontRow());

    // A reserve slot outside a template has no neighbours and keeps its position.
    auto* Reserve = NewObject<UPlaygroundSlot>(GameInstance);
    // Index 0 means nothing here: the slot was created under the game instance, so there is no
    // template in which to look it up.
    Reserve->ConnectedNodes = {0};
    Reserve->Position = FVector2D(3.f, 4.f);
    EXPECT_FALSE(Reserve->GetConnectedSlots(Out));
    EXPECT_EQ(Reserve->GetPlayground(), nullptr);
    // Without a playground there is no radius to scale by, so the widget size has no effect.
    EXPECT_EQ(Reserve->GetPositionScaledToWidget(100.f, 50.f), FVector2D(3.f, 4.f));
}

TEST_F(FPlaygroundModelTest, ConnectionsAreListedOnceFromTheirLowerEnd)
{
    using E = EPlaygroundSlotType;
    UPlaygroundTemplate* Template = MakeTemplate({E::A, E::N, E::B});
    // For a widget of 200 and a radius of 100, positions are multiplied by 200 / 100 = 2 and moved
    // by half the widget, 100. Slot 0 lands at (-100, 100), slot 1 at (100, 100) and slot 2 at
    // (100, 300).
    Template->PlaygroundRadius = 100.f;
    Template->Slots[0]->Position = FVector2D(-100.f, 0.f);
    Template->Slots[1]->Position = FVector2D(0.f, 0.f);
    Template->Slots[2]->Position = FVector2D(0.f, 100.f);
    Template->Slots[0]->ConnectedNodes = {1};
    Template->Slots[1]->ConnectedNodes = {0, 2};
    // Only the higher end declares 2 - 0: not listed.
    Template->Slots[2]->ConnectedNodes = {1, 0};
    TArray<FSlotConnectionDisplay> Connections;
    Template->GetSlotConnections(200.f, 200.f, Connections);
    // Links 0 - 1 and 1 - 2 are declared from both ends yet give one entry each.
    ASSERT_EQ(Connections.Num(), 2);
    EXPECT_EQ(Connections[0].StartNode, 0);
    EXPECT_EQ(Connections[0].EndNode, 1);
    // The distance is measured after scaling: 100 apart on the board becomes 200 in the widget.
    EXPECT_FLOAT_EQ(Connections[0].Distance, 200.f);
    // A connection is placed at its middle, halfway between (-100, 100) and (100, 100).
    EXPECT_EQ(Connections[0].Position, FVector2D(0.f, 100.f));
    EXPECT_NEAR(Connections[0].Angle, 0.f, 1e-6f);
    EXPECT_EQ(Connections[1].StartNode, 1);
    EXPECT_EQ(Connections[1].EndNode, 2);
    // The link runs from (100, 100) to (100, 300), straight along positive y, which is a quarter
    // turn in radians.
    EXPECT_NEAR(Connections[1].Angle, 3.14159265f / 2.f, 1e-5f);
    EXPECT_EQ(Template->Slots[2]->GetPositionScaledToWidget(200.f, 200.f), FVector2D(100.f, 300.f));
}

TEST_F(FPlaygroundModelTest, AbilityAndEffectTagFiltersMatchExactNames)
{
    auto* Ability = NewObject<USpecialAbility>(GameInstance);
    struct FCase
    {
        const char* Name;
        FGameplayTagContainer Included, Excluded, Target;
        bool Good;
    };
    // Unlike playground tags, these filters ignore parents: Unit does not accept Unit.Cavalry. An
    // excluded tag wins over an included one, as the last case shows, and with both lists empty
    // everything passes.
    const FCase Cases[] = {
        {"no lists", {}, {}, Tags({"Unit.Cavalry"}), true},
        {"included present", Tags({"Unit.Cavalry"}), {}, Tags({"Unit.Cavalry", "Unit.Archer"}), true},
        {"included missing", Tags({"Unit.Cavalry"}), {}, Tags({"Unit.Archer"}), false},
        {"parent is not enough", Tags({"Unit"}), {}, Tags({"Unit.Cavalry"}), false},
        {"excluded present", {}, Tags({"Unit.Archer"}), Tags({"Unit.Archer"}), false},
        {"excluded absent", {}, Tags({"Unit.Archer"}), Tags({"Unit.Infantry"}), true},
        {"both lists", Tags({"Unit.Cavalry"}), Tags({"Unit.Archer"}), Tags({"Unit.Cavalry", "Unit.Archer"}), false},
    };
    // The ability and the effect keep their own lists but must follow the same rules, so one table
    // drives both.
    auto* Effect = NewObject<UFightingEffect>(GameInstance);
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        Ability->GoodAgainstIncluded = Case.Included;
        Ability->GoodAgainstExluded = Case.Excluded;
        EXPECT_EQ(Ability->IsGoodAgainst(Case.Target), Case.Good);
        EXPECT_EQ(Ability->HasGoodAgainsTags(), !Case.Included.IsEmpty() || !Case.Excluded.IsEmpty());
        Effect->UnitsWithTagsIncluded = Case.Included;
        Effect->UnitsWithTagsExcluded = Case.Excluded;
        EXPECT_EQ(Effect->DoesPassTags(Case.Target), Case.Good);
    }

    // Against a unit or against the playground's own tags; a missing unit is no target.
    UFamilyBase* A = MakeHeadedFamily("A");
    UMilitaryUnitBase* Rider = MakeUnit(MakeUnitKind("DA_Rider", 100), A);
    Rider->PlaygroundTags = Tags({"Unit.Cavalry"});
    Ability->GoodAgainstIncluded = Tags({"Unit.Cavalry"});
    // The last case left an excluded tag behind, which would otherwise still take part in the
    // checks below.
    Ability->GoodAgainstExluded = {};
    EXPECT_TRUE(Ability->CheckIsGoodAgainst({}, Rider, false));
    EXPECT_FALSE(Ability->CheckIsGoodAgainst({}, nullptr, false));
    // The last argument chooses whose tags are tested. With true the passed tags count and the
    // unit is ignored, so a cavalry rider does not help here and a null unit does no harm in the
    // next check.
    EXPECT_FALSE(Ability->CheckIsGoodAgainst(Tags({"Unit.Archer"}), Rider, true));
    EXPECT_TRUE(Ability->CheckIsGoodAgainst(Tags({"Unit.Cavalry"}), nullptr, true));
    Ability->GoodAgainstIncluded = {};
    // With no lists there is nothing to fail, so even a missing unit passes.
    EXPECT_TRUE(Ability->CheckIsGoodAgainst({}, nullptr, false));
}

TEST_F(FPlaygroundModelTest, TextsShowTheStrengthWithItsSignAndAmmoOnlyWhenThereIsSome)
{
    auto* Ability = NewObject<USpecialAbility>(GameInstance);
    Ability->Title.Text = FText::FromString("Charge {Strength}");
    Ability->Description.Text = FText::FromString("{Strength} with {Ammo}");
    // A positive strength is shown with a plus sign, a negative one with its own minus. The
    // fraction is strength / 100, so 20 gives 0.2.
    Ability->Strength = 20;
    EXPECT_EQ(Ability->GetTitle().ToString(), "Charge +20");
    EXPECT_FLOAT_EQ(Ability->GetStrengthFraction(), 0.2f);
    Ability->Strength = -5;
    Ability->Ammo = 3;
    EXPECT_EQ(Ability->GetDescription().ToString(), "-5 with 3");

    UFamilyBase* F1 = MakeHeadedFamily("F1");
    UFamilyBase* F2 = MakeHeadedFamily("F2");
    UFamilyBase* F3 = MakeHeadedFamily("F3");
    UMilitaryUnitData* Kind = MakeUnitKind("DA_Foot", 100);
    auto* Effect = NewObject<UWinningEffect>(GameInstance);
    // F1 comes first and has two units, while F2 and F3 each send their head. F1 is reported as
    // the defender, once despite its two units, and the other families as attackers in the order
    // they joined.
    for (UUnitBase* Unit : TArray<UUnitBase*>{MakeUnit(Kind, F1), F2->HeadOfFamily.Get(), MakeUnit(Kind, F1), F3->HeadOfFamily.Get()})
    {
        Effect->AllParticipants.Add(Unit);
    }
    TArray<UFamilyBase*> Families;
    EXPECT_TRUE(Effect->GetAttackerFamilies(Families));
    EXPECT_EQ(Families, TArray<UFamilyBase*>({F2, F3}));
    EXPECT_TRUE(Effect->GetDefenderFamilies(Families));
    EXPECT_EQ(Families, TArray<UFamilyBase*>({F1}));
    TArray<UCharacterBase*> Characters;
    EXPECT_FALSE(Effect->GetDefenderCharacters(Characters)) << "the defender brought units only";
    EXPECT_TRUE(Effect->GetAttackerCharacters(Characters));
    // The heads of F2 and F3 are characters; the units of F1 are not, so the defender's list stays
    // empty.
    EXPECT_EQ(Characters.Num(), 2);

    Effect->Role = EPlaygroundRole::Attacker;
    // With two attacking families, the text names only the first, F2. The strength is the effect's
    // default of 20.
    Effect->Description.Add(EPlaygroundRole::Attacker, {FText::FromString("{Attacker} beats {Defender} by {Strength}")});
    Effect->Description.Add(EPlaygroundRole::Defender, {FText::FromString("{Defender} holds")});
    EXPECT_EQ(Effect->GetDescription(EPlaygroundRole::Attacker).ToString(), "F2 beats F1 by +20");
    // The loser's text is the one stored for the opposite role: a losing defender reads the
    // attacker's line and a losing attacker the defender's. Both has no opposite, so it gives an
    // empty text, whether it is the role asked for or the effect's own.
    EXPECT_EQ(Effect->GetLoserDescription(EPlaygroundRole::Defender).ToString(), "F2 beats F1 by +20");
    EXPECT_EQ(Effect->GetLoserDescription(EPlaygroundRole::Attacker).ToString(), "F1 holds");
    EXPECT_TRUE(Effect->GetLoserDescription(EPlaygroundRole::Both).IsEmpty());
    Effect->Role = EPlaygroundRole::Both;
    EXPECT_TRUE(Effect->GetLoserDescription(EPlaygroundRole::Defender).IsEmpty());
    EXPECT_TRUE(Effect->GetDescription(EPlaygroundRole::Both).IsEmpty()) << "no description for the role";
}

TEST_F(FPlaygroundModelTest, AWinningEffectAnswersForItsFamiliesAndDefaultsItsFocus)
{
    auto* Effect = NewObject<UWinningEffect>(GameInstance);
    // A new effect already carries these defaults. The count is asserted first because the next
    // lines index into the array.
    ASSERT_EQ(Effect->AIModifiers.Num(), 2);
    EXPECT_EQ(Effect->AIModifiers[0].Type, EPlaygroundFocusType::Base);
    EXPECT_EQ(Effect->AIModifiers[0].Value, 10);
    EXPECT_EQ(Effect->AIModifiers[1].Type, EPlaygroundFocusType::IsPlaygroundLostCause);
    EXPECT_EQ(Effect->AIModifiers[1].Value, -10);
    EXPECT_EQ(Effect->Strength, 20);
    EXPECT_EQ(Effect->Role, EPlaygroundRole::Defender);

    UFamilyBase* A = MakeHeadedFamily("A");
    UFamilyBase* B = MakeHeadedFamily("B");
    UFamilyBase* C = MakeHeadedFamily("C");
    MakePlayer(C);
    Effect->WinnerFamilies = {A, B};
    Effect->LoserFamilies = {C};
    EXPECT_TRUE(Effect->IsPrimaryWinner(A));
    // Only the first family in WinnerFamilies is the primary winner; B wins too, but as a
    // secondary one.
    EXPECT_FALSE(Effect->IsPrimaryWinner(B));
    EXPECT_TRUE(Effect->IsFamilyAWinner(B->FamilyData));
    EXPECT_FALSE(Effect->IsFamilyAWinner(C->FamilyData));
    // Losers are listed before winners, and each group keeps its own order.
    EXPECT_EQ(Effect->GetAllFamilies(), TArray<UFamilyBase*>({C, A, B}));
    EXPECT_TRUE(Effect->IsPlayerInvolved(false));
    // C, the player's family, was the only loser, so emptying the list leaves no player in the
    // effect. Passing true does not change that, as there is no host fiefdom.
    Effect->LoserFamilies = {};
    EXPECT_FALSE(Effect->IsPlayerInvolved(true)) << "no host fiefdom";
    EXPECT_EQ(Effect->GetHostFiefdom(), nullptr);
    EXPECT_EQ(Effect->GetArmyCaravanForFamily(A), nullptr);
}

TEST_F(FPlaygroundModelTest, PlaygroundObjectsAreSavedAndComeBack)
{
    // Each class is checked on its own and named on failure, so a class missing from the
    // restorable ones is easy to find.
    for (UClass* Class : {UPlaygroundBase::StaticClass(), UPlaygroundTemplate::StaticClass(), UPlaygroundSlot::StaticClass(),
                          UObjectiveSlot::StaticClass(), UWinningEffect::StaticClass(), UFightingEffect::StaticClass()})
    {
        EXPECT_TRUE(FSavedObjectClasses::IsRestorableClass(Class)) << *Class->GetName();
    }
    using E = EPlaygroundSlotType;
    UFamilyBase* A = MakeHeadedFamily("A");
    auto* Playground = NewObject<UPlaygroundBase>(GameInstance);
    Playground->Playground = MakeTemplate({E::A, E::B});
    Playground->Playground->Slots[1]->ConnectedNodes = {0};
    Playground->Playground->Slots[1]->Unit = A->HeadOfFamily.Get();
    Playground->Playground->Slots[1]->ChangeProgress = 0.25f;
    Playground->Winners = {A};
    Playground->WasKilled = true;
    auto* Effect = NewObject<UWinningEffect>(GameInstance);
    Effect->WinnerFamilies = {A};
    Effect->Strength = 35;
    Playground->WinningEffects = {Effect};

    FSaveData Record;
    // The family and its head are listed up front, and the same array goes to saving and loading,
    // so references are matched against objects that already exist.
    TArray<UObject*> Saved = {A, A->HeadOfFamily.Get()};
    USaveUtils::SaveData(Playground, Record, Saved, true, false);
    // Loading into a new object proves that the values come from the record and not from the
    // playground that was saved.
    auto* Restored = NewObject<UPlaygroundBase>(GameInstance);
    USaveUtils::LoadData(Restored, Record, Saved, false);
    EXPECT_TRUE(Restored->WasKilled);
    ASSERT_EQ(Restored->Winners.Num(), 1);
    // The pointer itself is compared: the winner must be the same family object, not a copy that
    // looks like it.
    EXPECT_EQ(Restored->Winners[0].Get(), A);
    EXPECT_EQ(Restored->Playground, Playground->Playground) << "the template copy is a saved sub-object";
    ASSERT_EQ(Restored->WinningEffects.Num(), 1);
    // The effect is found again as the existing object too, so no second one is created beside it.
    EXPECT_EQ(Restored->WinningEffects[0], Effect);
}
