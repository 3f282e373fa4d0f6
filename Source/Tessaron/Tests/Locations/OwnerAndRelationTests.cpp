/*
 * Checks location ownership, the swap of feudal places between two families, and the relations
 * formed by characters who stay in one place. The Owners fixture supplies a world without
 * population growth, Seat builds a fiefdom that its family really holds, and Guest puts an adult
 * into a location. Feudal links are stored on both sides, as an overlord pointer and a vassal
 * list, and Serves accepts a link only if both agree. Random choices are checked in two steps:
 * first the pure pick functions over their whole input range, then the location method against the
 * same draws replayed from a fixed seed.
 */
#include "Characters/CharacterBase.h"
#include "Characters/CharacterDataAssets.h"
#include "EconomyFixture.h"
#include "Locations/LocationRelationPicks.h"
#include "Locations/PopulationGrowth.h"
#include "Math/RandomNumbers.h"

#include <gtest/gtest.h>

namespace
{
class Owners : public FEconomyTest
{
protected:
    UCharacterData* CharacterData = nullptr;
    URelationData* Friendship = nullptr;

    void SetUp() override
    {
        FEconomyTest::SetUp();
        // One entry for each of the seven happiness levels, all 0, so no level makes a population
        // grow or shrink while ownership and relations are examined.
        UPopulationGrowth::CreateCachedPopulationGrowth(GameInstance)->PopulationGrowthPerHappinessLevel = {0, 0, 0, 0, 0, 0, 0};
        CharacterData = NewObject<UCharacterData>(GameInstance);
        CharacterData->GameplayClass = UCharacterBase::StaticClass();
        Friendship = NewObject<URelationData>(GameInstance, "Friendship");
        Friendship->Shared = true;
    }

    void TearDown() override
    {
        // The growth data is cached outside the fixture but was created with this test's
        // GameInstance, so it is dropped before the base class tears its world down and the next
        // test starts with its own.
        UPopulationGrowth::ClearCachedPopulationGrowth();
        FEconomyTest::TearDown();
    }

    AEconomyTestFiefdom* Seat(const char* Name, UFamilyBase* Owner)
    {
        AEconomyTestFiefdom* Fiefdom = SpawnLocation<AEconomyTestFiefdom>(Name, Owner);
        AddSlot(Fiefdom, (std::string(Name) + "Farm").c_str(), {AddRow(Name, {})}, 4);
        Start(Fiefdom);
        // Set up in full, as a new game does.
        Fiefdom->OwnerFamily = nullptr;
        // Handing over the owner a location already has changes nothing, as the first test shows.
        // OwnerFamily is therefore cleared beforehand, so that this call counts as a real change
        // and also fills the family's Fiefdom and PopulationCenter.
        Fiefdom->SetOwnerFamily(Owner->FamilyData);
        return Fiefdom;
    }

    // An adult who has stayed at the location for the given days and may form relations again.
    UCharacterBase* Guest(const char* Name, UFamilyBase* Family, ALocationBase* At, int32 DaysThere)
    {
        UCharacterBase* Character = GameInstance->CreateCharacter(CharacterData, Controller, Name, Family, 0, ETextGender::Masculine, false);
        Character->GameState = State;
        Character->Birthday = FTessaronDate(State->GetTotalDays() - 40 * UDaySettings::GetDaysInYear(GameInstance));
        // Born into the family's seat without being listed there.
        Character->CurrentNode = nullptr;
        Character->ChangeCurrentNode(At);
        // Written after ChangeCurrentNode, so the wanted length of stay holds whatever start date
        // the move itself records. The stay matters because the chance of a relation grows with
        // the days spent at the location.
        Character->CurrentNodeStartDate = FTessaronDate(State->GetTotalDays() - DaysThere);
        // Day 0 leaves the character free to form a relation and also serves as the mark for
        // "nothing formed": a successful draw replaces it with today's day number.
        Character->RelationCooldownDate = FTessaronDate(0);
        return Character;
    }

    // True only if the vassal points to the overlord and the overlord lists the vassal, so a
    // half-updated link fails. Overlord must not be null, because a family without an overlord
    // would pass the first comparison and the second would then dereference null.
    static bool Serves(const UFamilyBase* Vassal, const UFamilyBase* Overlord)
    {
        return Vassal->Overlord.Get() == Overlord &&
               Overlord->Vassals.ContainsByPredicate([Vassal](const TWeakObjectPtr<UFamilyBase>& Entry) { return Entry.Get() == Vassal; });
    }
};
} // namespace

TEST_F(Owners, TheOwnerFollowsTheDataAssetAndThePlayerFlagFollowsThePlayersFamily)
{
    UFamilyBase* Player = MakeFamily("Player", true);
    UFamilyBase* Rival = MakeFamily("Rival");
    AEconomyTestFiefdom* Town = Seat("Town", Rival);
    EXPECT_EQ(Rival->Fiefdom.Get(), Town);
    EXPECT_EQ(Rival->PopulationCenter.Get(), Town);
    EXPECT_FALSE(Town->IsPlayer);
    UCharacterBase* Wanderer = GameInstance->CreateCharacter(CharacterData, Controller, "Wanderer", Player, 0, ETextGender::Masculine, false);
    // Clearing the node makes sure the character counts as being nowhere on the map, whatever
    // CreateCharacter did, which is the condition for being brought to the new seat.
    Wanderer->CurrentNode = nullptr;

    Town->SetOwnerFamily(Player->FamilyData);
    EXPECT_EQ(Town->OwnerFamilyBase.Get(), Player);
    EXPECT_TRUE(Town->IsPlayer);
    EXPECT_EQ(Player->Fiefdom.Get(), Town);
    EXPECT_EQ(Rival->Fiefdom.Get(), nullptr);
    EXPECT_EQ(Rival->PopulationCenter.Get(), nullptr);
    EXPECT_EQ(Wanderer->CurrentNode.Get(), Town) << "members nowhere on the map come to the new seat";

    Town->SetOwnerFamily(Player->FamilyData);
    EXPECT_EQ(Player->Fiefdom.Get(), Town) << "the same owner changes nothing";
    Town->SetOwnerFamily(nullptr);
    EXPECT_FALSE(Town->IsPlayer);
    EXPECT_EQ(Town->OwnerFamilyBase.Get(), nullptr);
    EXPECT_EQ(Player->Fiefdom.Get(), nullptr);
}

// Four families in a chain Crown > Duke > Count > Baron, and a Knight serving the Count.
TEST_F(Owners, AnExchangeSwapsTheFeudalPlacesAndADirectPairStaysLinkedReversed)
{
    struct FCase
    {
        const char* Name;
        const char* First;
        const char* Second;
    };
    const FCase Cases[] = {
        {"apart", "Duke", "Baron"},
        {"overlord first", "Count", "Baron"},
        {"vassal first", "Baron", "Count"},
        {"the top, without an overlord", "Crown", "Count"},
    };
    int32 Round = 0;
    for (const FCase& Case : Cases)
    {
        ++Round;
        TMap<FString, UFamilyBase*> Families;
        TMap<FString, AEconomyTestFiefdom*> Seats;
        const char* Names[] = {"Crown", "Duke", "Count", "Baron", "Knight"};
        for (const char* Name : Names)
        {
            // The round number keeps names apart, as families and seats of earlier rounds still
            // exist in the same world. The maps stay keyed by the plain name, so the cases can
            // look up "Duke" in each round.
            const FString Unique = FString::Printf("%s%d", Name, Round);
            Families.Add(Name, MakeFamily(*Unique));
            Seats.Add(Name, Seat(*(Unique + "Seat"), Families[Name]));
        }
        // Sets both sides of the link. With only one of them, Serves and the consistency loop
        // below would fail before the exchange had any part in it.
        const auto Link = [&](const char* Vassal, const char* Overlord) {
            Families[Overlord]->AddVassal(Families[Vassal]);
            Families[Vassal]->SetOverlord(Families[Overlord]);
        };
        Link("Duke", "Crown");
        Link("Count", "Duke");
        Link("Baron", "Count");
        Link("Knight", "Count");
        // Crown gets the first value and each later name the next one, so all five differ and a
        // swap is visible. For the case "apart", Duke starts one step above Crown and Baron three;
        // afterwards Duke must be at three and Baron at one.
        EFeudalLevel Level = EFeudalLevel::NoFeudalLevel;
        for (const char* Name : Names)
        {
            Families[Name]->FeudalLevel = Level;
            Level = static_cast<EFeudalLevel>(static_cast<uint8>(Level) + 1);
        }
        UFamilyBase* A = Families[Case.First];
        UFamilyBase* B = Families[Case.Second];
        // Both levels are copied before the exchange, since the call overwrites them in the
        // families.
        const EFeudalLevel LevelA = A->FeudalLevel;
        const EFeudalLevel LevelB = B->FeudalLevel;

        ASSERT_TRUE(Seats[Case.First]->ChangeOwnerFamilyWith(Seats[Case.Second], false)) << Case.Name;
        EXPECT_EQ(Seats[Case.First]->OwnerFamilyBase.Get(), B) << Case.Name;
        EXPECT_EQ(Seats[Case.Second]->OwnerFamilyBase.Get(), A) << Case.Name;
        EXPECT_EQ(A->FeudalLevel, LevelB) << Case.Name;
        EXPECT_EQ(B->FeudalLevel, LevelA) << Case.Name;
        for (const auto& [Name, Family] : Families)
        {
            // Guards the direct pair. Count serves Duke and Baron serves Count, so merely swapping
            // the two overlord pointers would make Count its own overlord; the link between the
            // two has to be turned round instead.
            EXPECT_NE(Family->Overlord.Get(), Family) << Case.Name << ": " << *Name;
            if (const UFamilyBase* Overlord = Family->Overlord.Get())
            {
                EXPECT_TRUE(Serves(Family, Overlord)) << Case.Name << ": " << *Name;
            }
            for (const TWeakObjectPtr<UFamilyBase>& Vassal : Family->Vassals)
            {
                EXPECT_EQ(Vassal->Overlord.Get(), Family) << Case.Name << ": a vassal of " << *Name;
            }
        }
        if (FString(Case.Name) == "apart")
        {
            // The chain Crown > Duke > Count > Baron has become Crown > Baron > Count > Duke.
            // Count lies between the two and keeps its place, but both its overlord and its vassal
            // are now different families.
            EXPECT_TRUE(Serves(B, Families["Crown"]));
            EXPECT_TRUE(Serves(Families["Count"], B));
            EXPECT_TRUE(Serves(A, Families["Count"]));
        }
        else if (FString(Case.Name) == "the top, without an overlord")
        {
            // Count moves to the top and so inherits having no overlord, while Crown takes the
            // place below Duke together with Count's former vassals, the Knight among them.
            EXPECT_EQ(B->Overlord.Get(), nullptr);
            EXPECT_TRUE(Serves(Families["Duke"], B));
            EXPECT_TRUE(Serves(A, Families["Duke"]));
            EXPECT_TRUE(Serves(Families["Knight"], A));
        }
        else
        {
            // The Baron now holds the Count's place, with the Count as its vassal.
            UFamilyBase* Count = Families["Count"];
            UFamilyBase* Baron = Families["Baron"];
            EXPECT_TRUE(Serves(Baron, Families["Duke"])) << Case.Name;
            EXPECT_TRUE(Serves(Count, Baron)) << Case.Name;
            EXPECT_TRUE(Serves(Families["Knight"], Baron)) << Case.Name;
            EXPECT_TRUE(Count->Vassals.IsEmpty()) << Case.Name;
        }
    }
    AEconomyTestFiefdom* Lone = Seat("Lone", MakeFamily("LoneHouse"));
    EXPECT_FALSE(Lone->ChangeOwnerFamilyWith(nullptr, false));
    EXPECT_FALSE(Lone->ChangeOwnerFamilyWith(Lone, false));
}

TEST_F(Owners, EachRelationDrawIsAPureFunctionOfOneNumber)
{
    // Every number is swept: results stay in bounds and reach both ends.
    struct FRange
    {
        int32 Min;
        int32 Max;
    };
    // The last two ranges are the edge cases. 3..3 has a single result, and 4..1, with its maximum
    // below its minimum, gives 4 for every draw.
    for (const FRange& Range : {FRange{0, 50}, FRange{-5, 5}, FRange{3, 3}, FRange{4, 1}})
    {
        int32 Low = INT_MAX;
        int32 High = INT_MIN;
        for (int32 R = 0; R <= 32767; ++R)
        {
            const int32 Value = LocationRelationPicks::Range(R, Range.Min, Range.Max);
            Low = std::min(Low, Value);
            High = std::max(High, Value);
        }
        EXPECT_EQ(Low, Range.Min) << Range.Min << ".." << Range.Max;
        EXPECT_EQ(High, std::max(Range.Min, Range.Max)) << Range.Min << ".." << Range.Max;
    }
    int32 Successes = 0;
    for (int32 R = 0; R <= 32767; ++R)
    {
        Successes += LocationRelationPicks::Roll(R, 60) ? 1 : 0;
        ASSERT_LT(LocationRelationPicks::Index(R, 3), 3);
    }
    // 60 * 32767 / 100 is 19660 in whole numbers, and the draws 0 to 19660 succeed, which makes
    // 19661 of them.
    EXPECT_EQ(Successes, 60 * 32767 / 100 + 1) << "R below 60% of 32767, rounded up to the next whole R";
    EXPECT_EQ(LocationRelationPicks::Index(32767, 3), 2);
    EXPECT_FALSE(LocationRelationPicks::Roll(32767, 99)) << "99 is the highest roll";
    EXPECT_TRUE(LocationRelationPicks::Roll(32767, 100));

    struct FPick
    {
        int32 Pick;
        int32 Expected;
    };
    // The weights add up to the inclusive upper bounds 25, 35 and 40. A pick of 25 therefore still
    // belongs to entry 0, 26 is the first of entry 1 and 36 the first of entry 2.
    for (const FPick& Pick : {FPick{0, 0}, FPick{25, 0}, FPick{26, 1}, FPick{35, 1}, FPick{36, 2}, FPick{40, 2}})
    {
        EXPECT_EQ(LocationRelationPicks::Weighted(Pick.Pick, {25, 10, 5}), Pick.Expected) << Pick.Pick;
    }
}

TEST_F(Owners, CharactersStayingTogetherFormTheRelationTheDrawsChoose)
{
    UFamilyBase* House = MakeFamily("House");
    UFamilyBase* Other = MakeFamily("Other");
    AEconomyTestFiefdom* Inn = Seat("Inn", House);
    FLocationRelation Row;
    Row.Relation = Friendship;
    Row.ProbabilityMultiplier = 2.f;
    Row.MaxProbability = 30;
    Row.RelationValueMin = 1;
    Row.RelationValueMax = 5;
    State->LocationRelations = {Row};
    State->LocationRelationCooldown = 30;

    UCharacterBase* Alone = Guest("Alone", House, Inn, 30);
    const int32 Before = FRandomNumbers::GetCLibraryState();
    Inn->ChangeRelationInLocation();
    EXPECT_EQ(FRandomNumbers::GetCLibraryState(), Before) << "one character: no draw at all";

    // Strangers of 30 and 10 days: 60 % capped at 30 %, or 20 %; the other is the only target.
    int32 Formed = 0;
    UCharacterBase* Second = nullptr;
    for (const int32 Seed : {1, 7, 42, 1234, 9999, 31337, 4242, 777})
    {
        // Removes the pair of the previous seed, so the actor is drawn from exactly two. The order
        // of the next two calls matters as well: Alone is listed at index 0 and Second at index 1.
        Inn->Characters.Empty();
        const FString Name = FString::Printf("First%d", Seed);
        Alone = Guest(*Name, House, Inn, 30);
        Second = Guest(*(Name + "Other"), Other, Inn, 10);
        // Replays the draws in the order the location uses them: the first picks the actor, the
        // third decides the chance. The second has no influence on the outcome with a single
        // target, but it must be consumed or the third would be off by one. The mask keeps each
        // draw within 0 to 32767.
        FMath::RandInit(Seed);
        const int32 ActorDraw = FMath::Rand() & 0x7FFF;
        FMath::Rand();
        UCharacterBase* Actor = LocationRelationPicks::Index(ActorDraw, 2) == 0 ? Alone : Second;
        const bool Rolled = LocationRelationPicks::Roll(FMath::Rand() & 0x7FFF, Actor == Alone ? 30 : 20);
        UCharacterBase* Target = Actor == Alone ? Second : Alone;

        // Seeding again rewinds the generator, so the call sees the very numbers from which the
        // expectation was worked out.
        FMath::RandInit(Seed);
        Inn->ChangeRelationInLocation();
        // A shared relation puts both on cooldown; the world of these tests keeps no relations.
        EXPECT_EQ(Actor->RelationCooldownDate.DateInDays, Rolled ? State->GetTotalDays() : 0) << Seed;
        EXPECT_EQ(Target->RelationCooldownDate.DateInDays, Rolled ? State->GetTotalDays() : 0) << Seed;
        Formed += Rolled ? 1 : 0;
    }
    // Without this, seeds whose rolls all failed would pass the loop and never show a relation
    // being formed.
    EXPECT_GT(Formed, 0);

    // A value range around 0 that draws 0 creates nothing.
    State->LocationRelations[0].RelationValueMin = 0;
    State->LocationRelations[0].RelationValueMax = 0;
    State->LocationRelations[0].MaxProbability = 100;
    // The last seed may have put the pair on cooldown. Back at 0, both may act again, and a value
    // still at 0 after the call shows that nothing was created.
    Alone->RelationCooldownDate = FTessaronDate(0);
    Second->RelationCooldownDate = FTessaronDate(0);
    Inn->ChangeRelationInLocation();
    EXPECT_EQ(Alone->RelationCooldownDate.DateInDays, 0);
    EXPECT_EQ(Second->RelationCooldownDate.DateInDays, 0);
}
