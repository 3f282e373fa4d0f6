/*
 * Google Test cases for how a conflict is prepared: the automatic win, the choice of playground,
 * the choice of participants and companions, the queries about sides, leaving the setup and saving
 * it. The fixture builds families, units and data assets, and the tests then call either the game
 * state, the free selection function or a spawned setup actor. Where StartSetup is used, it fills
 * the selections that the later checks read; other tests write the actor's fields directly to
 * isolate its queries. Order within a test matters, because the checks share one setup and often
 * the same output arrays, while each test gets a fresh fixture object.
 */
#include "ConflictFixture.h"

#include "Conflicts/ConflictParticipants.h"
#include "DataTable.h"
#include "Families/TraditionData.h"
#include "Locations/LocationBase.h"
#include "SaveUtils.h"
#include "Strategy/GameStateRecordTypes.h"

using FConflictSetupTest = FConflictTest;

// Each row calls the same query on one fixed set of relations, so only type, unit order and the
// ally flag decide the result. The first unit's family is compared with the first family that
// counts as its opponent.
TEST_F(FConflictSetupTest, TheCreditorWinsASocialConflictAgainstItsDebtor)
{
    UFamilyBase* A = MakeHeadedFamily("A");
    UFamilyBase* B = MakeHeadedFamily("B");
    UFamilyBase* C = MakeHeadedFamily("C");
    UFamilyBase* D = MakeHeadedFamily("D");
    // Debt lists the families that A owes, so B is the creditor and is the expected winner
    // whichever of the two comes first.
    A->Debt.Add(B);
    // The war puts A and C on one side, which makes C the ally in the rows below, and gives A an
    // opponent, D, with no debt between them.
    MakeWar({A, C}, {D});
    UUnitBase* a = A->HeadOfFamily.Get();
    UUnitBase* b = B->HeadOfFamily.Get();
    UUnitBase* c = C->HeadOfFamily.Get();
    UUnitBase* d = D->HeadOfFamily.Get();
    struct FCase
    {
        const char* Name;
        EPlaygroundType Type;
        TArray<UUnitBase*> Units;
        bool UseAllies;
        UFamilyBase* Winner;
        UFamilyBase* Loser;
    };
    const FCase Cases[] = {
        {"debtor first", EPlaygroundType::Social, {a, b}, false, B, A},
        {"creditor first", EPlaygroundType::Social, {b, a}, false, B, A},
        {"military never", EPlaygroundType::Military, {a, b}, false, nullptr, nullptr},
        {"only the first opponent counts", EPlaygroundType::Social, {a, d, b}, false, nullptr, nullptr},
        {"an ally is skipped with allies", EPlaygroundType::Social, {a, c, b}, true, B, A},
        {"an ally is the opponent without allies", EPlaygroundType::Social, {a, c, b}, false, nullptr, nullptr},
        {"one family", EPlaygroundType::Social, {a, a}, false, nullptr, nullptr},
        {"only allies", EPlaygroundType::Social, {a, c}, true, nullptr, nullptr},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        // Loser starts as D, a family that no row expects. Rows without a winner expect null, so
        // the call must also clear the output rather than leave it untouched.
        UFamilyBase* Loser = D;
        EXPECT_EQ(State->ShouldAutoWinConflict(Case.Type, Case.Units, Case.UseAllies, Loser), Case.Winner);
        EXPECT_EQ(Loser, Case.Loser);
    }
}

// Candidates are first filtered by type, tags and number of teams, then cut to those with the
// fewest entries in the used list, and one of the rest is drawn at random.
TEST_F(FConflictSetupTest, ThePlaygroundPickTakesTheLeastUsedMatchingCandidate)
{
    using E = EPlaygroundSlotType;
    UPlaygroundTemplate* Two = MakeTemplate({E::A, E::B});
    UPlaygroundTemplate* Three = MakeTemplate({E::A, E::B, E::C});
    UPlaygroundData* Field = MakePlayground("DA_Field", EPlaygroundType::Military, Tags({"Playground.Military.Field"}), {Two});
    // Siege has templates for two and for three slots, so it matches a request for either number.
    // One fitting template is enough.
    UPlaygroundData* Siege = MakePlayground("DA_Siege", EPlaygroundType::Military, Tags({"Playground.Military.Siege"}), {Two, Three});
    UPlaygroundData* Hill = MakePlayground("DA_Hill", EPlaygroundType::Military, Tags({"Playground.Military.Field"}), {Two});
    UPlaygroundData* Court = MakePlayground("DA_Court", EPlaygroundType::Social, Tags({"Playground.Social.Court"}), {Two});
    // The null entry checks that the selection skips empty candidates.
    const TArray<UPlaygroundData*> All = {Field, Siege, Hill, Court, nullptr};
    const FGameplayTagContainer Military = Tags({"Playground.Military"});

    // Every matching candidate is drawn over a sweep of the 15-bit generator; used ones wait.
    FMath::RandInit(1);
    TMap<UPlaygroundData*, int32> Counts;
    for (int32 Draw = 0; Draw < 300; ++Draw)
    {
        ++Counts.FindOrAdd(ConflictParticipants::SelectPlaygroundFrom(All, EPlaygroundType::Military, Military, 2, {}));
    }
    EXPECT_EQ(Counts.Num(), 3);
    for (UPlaygroundData* Expected : {Field, Siege, Hill})
    {
        // With three equal candidates, 300 draws give about 100 each. The bound of 60 leaves room
        // for uneven draws but fails if one candidate is hardly picked; the fixed seed keeps the
        // run repeatable.
        EXPECT_GT(Counts.FindRef(Expected), 60) << *Expected->GetName();
    }
    for (int32 Draw = 0; Draw < 50; ++Draw)
    {
        // The used list counts repeats: Field 2, Siege 1, Hill 0. Only Hill has the minimum, so
        // the random draw has a single candidate and must give the same answer on all 50 rounds.
        EXPECT_EQ(ConflictParticipants::SelectPlaygroundFrom(All, EPlaygroundType::Military, Military, 2, {Field, Siege, Field}), Hill);
        // The narrower tag removes Siege, leaving Field with one use and Hill with none.
        EXPECT_EQ(ConflictParticipants::SelectPlaygroundFrom(All, EPlaygroundType::Military, Tags({"Playground.Military.Field"}), 2, {Field}), Hill);
    }
    // Type, teams and tags filter; with nothing left there is no playground.
    EXPECT_EQ(ConflictParticipants::SelectPlaygroundFrom(All, EPlaygroundType::Military, Military, 3, {}), Siege);
    // An empty tag container does not restrict the choice, so Court passes on type and teams
    // alone.
    EXPECT_EQ(ConflictParticipants::SelectPlaygroundFrom(All, EPlaygroundType::Social, {}, 2, {}), Court);
    EXPECT_EQ(ConflictParticipants::SelectPlaygroundFrom(All, EPlaygroundType::Military, Military, 4, {}), nullptr);
    EXPECT_EQ(ConflictParticipants::SelectPlaygroundFrom(All, EPlaygroundType::Social, Military, 2, {}), nullptr);

    // The draw index: the first of the kept list (walked from the last candidate) for a 0 draw.
    FMath::RandInit(0);
    // The mask keeps the low 15 bits, giving 0 to 32767 even where the platform's generator
    // returns larger numbers.
    const int32 First = FMath::Rand() & 0x7FFF;
    // Seeding again replays the same number inside the selection, so the expected index can be
    // worked out from First.
    FMath::RandInit(0);
    UPlaygroundData* Picked = ConflictParticipants::SelectPlaygroundFrom(All, EPlaygroundType::Military, Military, 2, {});
    const TArray<UPlaygroundData*> Kept = {Hill, Siege, Field};
    // The draw is scaled to the list length and truncated. For example, 16384 gives about 1.5, so
    // index 1, Siege. The largest draw, 32767, can scale to 3, one past the end, which is why the
    // index is capped at 2.
    EXPECT_EQ(Picked, Kept[FMath::Min(static_cast<int32>(First * (1.f / 32767.f) * 3), 2)]);
}

// Family A offers 2 characters and 13 military units for 12 places. Both characters go first, and
// the ten healthiest units follow in falling order of health, leaving out those with 100, 125 and
// 150.
TEST_F(FConflictSetupTest, TheAutomaticChoiceTakesCharactersThenTheHealthiest)
{
    UFamilyBase* A = MakeHeadedFamily("A");
    UFamilyBase* B = MakeHeadedFamily("B");
    UCharacterBase* Second = MakeMember("A_Second", A);
    TArray<UUnitBase*> Units = {A->HeadOfFamily.Get(), B->HeadOfFamily.Get()};
    TArray<UUnitBase*> Healthiest;
    for (int32 Index = 0; Index < 13; ++Index)
    {
        // Healths 100, 150, ... with two of 400 so the first of equals must win.
        const int32 Health = Index == 11 ? 400 : 100 + 25 * Index;
        UMilitaryUnitBase* Unit = MakeUnit(MakeUnitKind(("DA_Unit" + std::to_string(Index)).c_str(), Health), A);
        Units.Add(Unit);
    }
    // The second character is placed behind three military units, so it can only come second in
    // the result if characters are taken ahead of units regardless of list order. The insertion
    // also moves units 3 to 12 up by one place.
    Units.Insert(Second, 5);
    AConflictResolutionSetup* Setup = SpawnSetup();
    Setup->StartSetup(EPlaygroundType::Military, Units, FVector(), {}, {}, {}, false, nullptr);

    TArray<UUnitBase*> Picked;
    for (UUnitBase* Unit : Setup->SelectedParticipants)
    {
        if (Unit->GetFamily() == A)
        {
            Picked.Add(Unit);
        }
    }
    ASSERT_EQ(Picked.Num(), 12);
    EXPECT_EQ(Picked[0], A->HeadOfFamily.Get());
    EXPECT_EQ(Picked[1], Second);
    // Starts above any health used here, so the first comparison passes and the later ones check
    // that health never rises.
    float Previous = 1e9f;
    for (int32 Index = 2; Index < 12; ++Index)
    {
        const float Health = Picked[Index]->GetPlaygroundStartingHealth();
        EXPECT_LE(Health, Previous);
        Previous = Health;
    }
    // Unit 11 sat at index 13 after the two heads, and the insertion moved it to 14; unit 12 is at
    // 15. Equal healths must keep their input order.
    EXPECT_EQ(Picked[2], Units[14]) << "the first unit of health 400";
    EXPECT_EQ(Picked[3], Units[15]);
    EXPECT_TRUE(Setup->IsUnitSelected(B->HeadOfFamily.Get()));
    EXPECT_TRUE(Setup->HasBeenSetup);
    EXPECT_EQ(Setup->GetMaxPlayerUnits(), 0) << "no player unit";
}

// Family A has only units with a starting health of 0, so it ends with no participant, while B's
// head is still selected.
TEST_F(FConflictSetupTest, UnitsWithoutHealthAreNotPickedAndTheContentErrorIsReported)
{
    UFamilyBase* A = MakeHeadedFamily("A");
    UFamilyBase* B = MakeHeadedFamily("B");
    UMilitaryUnitData* Hollow = MakeUnitKind("DA_Hollow", 0);
    TArray<UUnitBase*> Units = {MakeUnit(Hollow, A), MakeUnit(Hollow, A), B->HeadOfFamily.Get()};
    AConflictResolutionSetup* Setup = SpawnSetup();
    // The counter is read before StartSetup, so the check measures only what that call adds. Two
    // hollow units of one kind raise it by one, not two.
    const int32 Errors = GameInstance->EventCounters.ContentErrors;
    Setup->StartSetup(EPlaygroundType::Military, Units, FVector(), {}, {}, {}, false, nullptr);
    EXPECT_EQ(Setup->SelectedParticipants, TArray<UUnitBase*>({B->HeadOfFamily.Get()}));
    EXPECT_EQ(GameInstance->EventCounters.ContentErrors, Errors + 1);
}

// The emperor's family draws its pool from a data table row on the game state, while other
// families depend on their fiefdom. An AI family is filled automatically, the player's is not.
TEST_F(FConflictSetupTest, CompanionsComeFromTheFamilysPoolByTier)
{
    UFamilyBase* Emperor = MakeHeadedFamily("Emperor", EFamilyType::Emperor);
    UFamilyBase* B = MakeHeadedFamily("B");
    MakePlayer(B);
    const FGameplayTagContainer Court = Tags({"Companion.Court.Bard"});
    UCompanionData* Low = MakeCompanionKind("DA_Low", 1, Court);
    UCompanionData* Mid = MakeCompanionKind("DA_Mid", 2, Court);
    UCompanionData* MidToo = MakeCompanionKind("DA_MidToo", 2, Court);
    UCompanionData* High = MakeCompanionKind("DA_High", 3, Court);
    // This one and the next have tier 9, above the others, so a missing validity check would show
    // at once: they would be picked first.
    UCompanionData* NoIcon = MakeCompanionKind("DA_NoIcon", 9, Court, false);
    UCompanionData* Untagged = MakeCompanionKind("DA_Untagged", 9, Tags({"Unit.Archer"}));
    auto* Table = NewObject<UDataTable>(GameInstance, "EmperorCompanions");
    Table->RowStruct = FEmperorCompanions::StaticStruct();
    FEmperorCompanions Row;
    Row.Companions = {Low, Mid, MidToo, High, NoIcon, Untagged};
    Table->AddRow("Peace", Row);
    State->EmperorCompanionsPeaceNegotioations.DataTable = Table;
    State->EmperorCompanionsPeaceNegotioations.RowName = "Peace";

    AConflictResolutionSetup* Setup = SpawnSetup();
    // The companion counts follow the order of the families among the units: 3 for Emperor at
    // index 0 and 2 for B at index 1. The player's B therefore gets a maximum of 2 below.
    Setup->StartSetup(EPlaygroundType::Social, {Emperor->HeadOfFamily.Get(), B->HeadOfFamily.Get()}, FVector(), {Tags({"Playground.Social"})},
                      {3, 2}, Tags({"Companion.Court"}), false, nullptr);
    // Validity counts parent tags and needs a big icon.
    EXPECT_TRUE(Setup->IsValidCompanion(Low));
    EXPECT_FALSE(Setup->IsValidCompanion(NoIcon));
    EXPECT_FALSE(Setup->IsValidCompanion(Untagged));
    EXPECT_FALSE(Setup->IsValidCompanion(nullptr));
    TArray<UCompanionData*> Pool;
    EXPECT_TRUE(Setup->GetUnlockedCompanionsForFamily(Emperor, Pool));
    // The pool keeps the order of the table row and drops the two invalid entries.
    EXPECT_EQ(Pool, TArray<UCompanionData*>({Low, Mid, MidToo, High}));
    EXPECT_FALSE(Setup->GetUnlockedCompanionsForFamily(B, Pool)) << "no fiefdom, no companions";

    // The AI family got its three of the highest tiers, first of equals first.
    EXPECT_EQ(Setup->GetNumSelectedCompanionsForFamily(Emperor), 3);
    EXPECT_TRUE(Setup->HasCompanionSelectedForFamily(Emperor, High));
    EXPECT_TRUE(Setup->HasCompanionSelectedForFamily(Emperor, Mid));
    EXPECT_TRUE(Setup->HasCompanionSelectedForFamily(Emperor, MidToo));
    EXPECT_FALSE(Setup->HasCompanionSelectedForFamily(Emperor, Low));
    EXPECT_EQ(Setup->GetNumSelectedCompanions(), 0) << "the player chooses his own";
    EXPECT_EQ(Setup->GetMaxPlayerUnits(), 2);

    // Down to one: the lowest tiers go, the first of equals first.
    Setup->NumCompanions[0] = 1;
    EXPECT_TRUE(Setup->SelectCompanionsForFamily(Emperor, 0));
    EXPECT_EQ(Setup->GetNumSelectedCompanionsForFamily(Emperor), 1);
    EXPECT_TRUE(Setup->HasCompanionSelectedForFamily(Emperor, High));
    // A missing entry counts 0.
    EXPECT_FALSE(Setup->SelectCompanionsForFamily(Emperor, 7));
    EXPECT_EQ(Setup->GetNumSelectedCompanionsForFamily(Emperor), 0);

    // Selecting makes a companion yet answers false; deselecting answers whether one went.
    EXPECT_FALSE(Setup->SelectCompanion(Low, true));
    EXPECT_TRUE(Setup->HasCompanionSelected(Low));
    EXPECT_TRUE(Setup->SelectCompanion(Low, false));
    EXPECT_FALSE(Setup->SelectCompanion(Low, false));
}

// For a family other than the emperor's, the pool comes from the companions its traditions unlock,
// filtered by the setup's companion tags, and only while the family has a fiefdom.
TEST_F(FConflictSetupTest, AFamilysCompanionsAreThoseItsFiefdomUnlocks)
{
    UFamilyBase* A = MakeHeadedFamily("A");
    UFamilyBase* B = MakeHeadedFamily("B");
    MakePlayer(B);
    const FGameplayTagContainer Court = Tags({"Companion.Court.Bard"});
    UCompanionData* Bard = MakeCompanionKind("DA_Bard", 1, Court);
    UCompanionData* Archer = MakeCompanionKind("DA_Archer", 1, Tags({"Unit.Archer"}));
    auto* Lore = NewObject<UTraditionData>(GameInstance);
    Lore->UnlockedCompanions = {Bard, Archer};
    B->Traditions = {Lore};
    auto* Seat = World->SpawnActor<AFiefdom>();
    Seat->OwnerFamilyBase = B;
    B->Fiefdom = Seat;

    AConflictResolutionSetup* Setup = SpawnSetup();
    Setup->StartSetup(EPlaygroundType::Social, {A->HeadOfFamily.Get(), B->HeadOfFamily.Get()}, FVector(), {Tags({"Playground.Social"})}, {1, 1},
                      Tags({"Companion.Court"}), false, nullptr);
    TArray<UCompanionData*> Pool;
    EXPECT_TRUE(Setup->GetUnlockedCompanionsForFamily(B, Pool));
    EXPECT_EQ(Pool, TArray<UCompanionData*>({Bard})) << "the untagged unlock is not valid here";
    // The traditions stay in place, so the fiefdom alone decides here. Pool still holds Bard from
    // the previous call, which shows that a failed query empties the array.
    B->Fiefdom = nullptr;
    EXPECT_FALSE(Setup->GetUnlockedCompanionsForFamily(B, Pool));
    EXPECT_TRUE(Pool.IsEmpty());
}

// Participants are set directly, without StartSetup, so no automatic selection interferes with the
// queries.
TEST_F(FConflictSetupTest, SidesAndPlayerQueriesReadTheParticipants)
{
    UFamilyBase* A = MakeHeadedFamily("A");
    UFamilyBase* B = MakeHeadedFamily("B");
    MakePlayer(A);
    UMilitaryUnitData* Kind = MakeUnitKind("DA_Foot", 100);
    UMilitaryUnitBase* BUnit = MakeUnit(Kind, B);
    UMilitaryUnitBase* AUnit = MakeUnit(Kind, A);
    AConflictResolutionSetup* Setup = SpawnSetup();
    Setup->Type = EPlaygroundType::Social;
    // The order carries meaning: B appears first and is therefore the defender, A is the attacker.
    // Each family is listed once, at its first appearance, which gives A index 1.
    Setup->Participants = {BUnit, A->HeadOfFamily.Get(), B->HeadOfFamily.Get(), AUnit};
    // The head has no health but some stamina, so the same character counts as alive in a social
    // conflict and as dead in a military one.
    A->HeadOfFamily->Health = 0.f;
    A->HeadOfFamily->SocialStamina = 5.f;

    TArray<UFamilyBase*> Families;
    EXPECT_TRUE(Setup->GetInvolvedFamilies(Families));
    EXPECT_EQ(Families, TArray<UFamilyBase*>({B, A}));
    EXPECT_TRUE(Setup->GetDefenderFamilies(Families));
    EXPECT_EQ(Families, TArray<UFamilyBase*>({B}));
    EXPECT_TRUE(Setup->GetAttackerFamilies(Families));
    EXPECT_EQ(Families, TArray<UFamilyBase*>({A}));
    EXPECT_TRUE(Setup->GetEnemyFamilies(Families));
    EXPECT_EQ(Families, TArray<UFamilyBase*>({B}));
    EXPECT_FALSE(Setup->IsPlayerDefender());
    EXPECT_EQ(Setup->GetPlayerFamilyIndex(), 1);
    TArray<UCharacterBase*> Characters;
    EXPECT_TRUE(Setup->GetDefenderCharacters(Characters));
    // BUnit also fights for the defender but is not a character, so only the head is listed.
    EXPECT_EQ(Characters, TArray<UCharacterBase*>({B->HeadOfFamily.Get()}));
    TArray<UUnitBase*> Units, Dead;
    EXPECT_EQ(Setup->GetPlayerParticipants(Units), 2);
    EXPECT_TRUE(Setup->GetEnemyUnits(Units));
    // Units already held the player's participants from the call before. The exact comparison
    // shows that the array is replaced, not extended.
    EXPECT_EQ(Units, TArray<UUnitBase*>({BUnit, B->HeadOfFamily.Get()}));
    // Social: stamina decides who is alive.
    EXPECT_TRUE(Setup->GetAliveUnitsForFamily(A, Units, Dead));
    EXPECT_EQ(Units, TArray<UUnitBase*>({A->HeadOfFamily.Get()}));
    AUnit->SocialStamina = 0.f;
    Setup->GetAliveUnitsForFamily(A, Units, Dead);
    EXPECT_EQ(Dead, TArray<UUnitBase*>({AUnit}));
    // Only the type changes. Health now decides, so AUnit with its 100 is alive despite having no
    // stamina.
    Setup->Type = EPlaygroundType::Military;
    Setup->GetAliveUnitsForFamily(A, Units, Dead);
    EXPECT_EQ(Units, TArray<UUnitBase*>({AUnit}));
    EXPECT_FALSE(Setup->GetAliveUnitsForFamily(nullptr, Units, Dead));
    Setup->SelectMilitaryUnit(AUnit, true);
    Setup->SelectMilitaryUnit(BUnit, true);
    // Units of both sides are selected, but only those of the player's family are counted.
    EXPECT_EQ(Setup->GetPlayerSelectedParticipants(Units), 1);
    Setup->SelectMilitaryUnit(AUnit, false);
    EXPECT_EQ(Setup->GetPlayerSelectedParticipants(Units), 0);

    // The first effect of the playground decides.
    UPlaygroundData* Court = MakePlayground("DA_Court", EPlaygroundType::Social, {}, {});
    UPlaygroundData* Hall = MakePlayground("DA_Hall", EPlaygroundType::Social, {}, {});
    auto* First = NewObject<UWinningEffect>(GameInstance);
    First->PlaygroundData = Court;
    First->WinnerFamilies = {A};
    auto* Second = NewObject<UWinningEffect>(GameInstance);
    Second->PlaygroundData = Court;
    Second->WinnerFamilies = {B};
    // Both effects name Court with different winners. A wins through the first; B, named only in
    // the second, does not. A playground without an effect and a null family both answer false.
    EXPECT_TRUE(Setup->DidFamilyWinPlayground(A, Court, {First, Second}));
    EXPECT_FALSE(Setup->DidFamilyWinPlayground(B, Court, {First, Second}));
    EXPECT_FALSE(Setup->DidFamilyWinPlayground(A, Hall, {First, Second}));
    EXPECT_FALSE(Setup->DidFamilyWinPlayground(nullptr, Court, {First}));
}

// Deactivate can push a battle state. The number of active states, taken beforehand, must stay the
// same in both situations.
TEST_F(FConflictSetupTest, LeavingAResolvedSetupStartsNoBattle)
{
    AConflictResolutionSetup* Setup = SpawnSetup();
    Setup->WasResolved = true;
    const int32 States = State->GetActiveStatesCount();
    Setup->Deactivate();
    EXPECT_EQ(State->GetActiveStatesCount(), States);
    // Without conflict state data there is nothing to push either.
    Controller->ConflictResolutionData = nullptr;
    // The flag is reset so that it no longer holds the battle back, leaving the absent state data
    // as the only reason for an unchanged count.
    Setup->WasResolved = false;
    Setup->Deactivate();
    EXPECT_EQ(State->GetActiveStatesCount(), States);
}

// Writes one setup to a record and loads it into a second, newly spawned one, then compares field
// by field.
TEST_F(FConflictSetupTest, TheSetupStateIsSavedWhole)
{
    UFamilyBase* A = MakeHeadedFamily("A");
    UPlaygroundData* Court = MakePlayground("DA_Court", EPlaygroundType::Social, {}, {});
    AConflictResolutionSetup* Setup = SpawnSetup();
    Setup->Type = EPlaygroundType::Military;
    Setup->UseAllies = true;
    Setup->Participants = {A->HeadOfFamily.Get()};
    Setup->SelectedParticipants = {A->HeadOfFamily.Get()};
    Setup->Position = FVector(1.f, 2.f, 3.f);
    Setup->PlaygroundTags = {Tags({"Playground.Military.Field"})};
    Setup->NumCompanions = {2, 1};
    Setup->CompanionTags = Tags({"Companion.Court"});
    Setup->PossiblePlaygrounds = {Court};
    Setup->SelectedPlaygroundWeights = {0.25f};
    Setup->HasBeenSetup = true;
    // Set to 3, away from the class default of 12, so the last check can tell a restored value
    // from an untouched one.
    Setup->MaxMilitaryUnits = 3;

    FSaveData Record;
    // These are the objects the setup refers to. The same list is passed to saving and loading,
    // and the restored arrays must point to these very objects, since the comparisons are by
    // pointer.
    TArray<UObject*> Saved = {A->HeadOfFamily.Get(), Court};
    USaveUtils::SaveData(Setup, Record, Saved, true, false);
    AConflictResolutionSetup* Restored = SpawnSetup();
    USaveUtils::LoadData(Restored, Record, Saved, false);
    EXPECT_EQ(Restored->Type, EPlaygroundType::Military);
    EXPECT_TRUE(Restored->UseAllies);
    EXPECT_EQ(Restored->Participants, Setup->Participants);
    EXPECT_EQ(Restored->SelectedParticipants, Setup->SelectedParticipants);
    EXPECT_EQ(Restored->Position, Setup->Position);
    EXPECT_EQ(Restored->PlaygroundTags, Setup->PlaygroundTags);
    EXPECT_EQ(Restored->NumCompanions, Setup->NumCompanions);
    EXPECT_EQ(Restored->CompanionTags, Setup->CompanionTags);
    EXPECT_EQ(Restored->PossiblePlaygrounds, Setup->PossiblePlaygrounds);
    EXPECT_EQ(Restored->SelectedPlaygroundWeights, Setup->SelectedPlaygroundWeights);
    EXPECT_TRUE(Restored->HasBeenSetup);
    EXPECT_EQ(Restored->MaxMilitaryUnits, 12) << "a class setting, not saved";
}
