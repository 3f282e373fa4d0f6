/*
 * Tests how the map manager builds its campaign state: the registries of places, the feudal order
 * between owner families, the starting relations between their heads, and travel times. The
 * helpers make fiefdoms with their own family and, where needed, a head, all hung on the engine's
 * game instance. GatherMapActors fills the registries and creates the starting relations, so
 * owners, heads and relation lists must be in place before it runs. SetupFeudalHierarchy comes
 * after it and works on what was gathered. A save set as LoadGame on the game instance makes both
 * leave the campaign's own data alone.
 */
#include "Characters/CharacterBase.h"
#include "Characters/CharacterDataAssets.h"
#include "Characters/RelationBase.h"
#include "Families/FamilyBase.h"
#include "Families/FamilyData.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "GameInstance/Tessaron_SaveGame.h"
#include "InputController.h"
#include "Strategy/Tessaron_GameState.h"
#include "Map/Province.h"
#include "MapWorldFixture.h"

class MapStartup : public FMapWorldTest
{
protected:
    ATestMapManager* Manager = nullptr;

    void SetUp() override
    {
        FMapWorldTest::SetUp();
        Manager = World->SpawnActor<ATestMapManager>();
        // Set by hand because the helpers below use it as the outer of the families they make and
        // as the list they add them to.
        Manager->GameInstance = Cast<UTessaron_GameInstance>(GEngine->GameInstance);
        ASSERT_TRUE(Manager->GameInstance.IsValid());
    }

    // Families in a test share one outer, so each needs a name of its own. The data object belongs
    // to its family in turn.
    UFamilyBase* MakeFamily(const FString& Name)
    {
        auto* Family = NewObject<UFamilyBase>(Manager->GameInstance.Get(), FName(*Name));
        Family->FamilyData = NewObject<UFamilyData>(Family, FName(*(Name + "_Data")));
        // A centre that starts takes its owner's family object from the game instance.
        Manager->GameInstance->Families.Add(Family);
        return Family;
    }

    AFiefdom* MakeFiefdom(const FString& Name, EFeudalLevel Level, float X, float Y = 0.f)
    {
        AFiefdom* Fiefdom = Spawn<AFiefdom>(Name, X, Y);
        UFamilyBase* Family = MakeFamily(Name + "_Family");
        Fiefdom->OwnerFamilyBase = Family;
        Fiefdom->OwnerFamily = Family->FamilyData;
        // The level is set on the fiefdom only. The family's own FeudalLevel is left for
        // SetupFeudalHierarchy to fill in, which the tests below check.
        Fiefdom->FeudalLevel = Level;
        return Fiefdom;
    }

    static UFamilyBase* Owner(const AFiefdom* Fiefdom) { return Fiefdom->OwnerFamilyBase.Get(); }

    UCharacterBase* GiveHead(AFiefdom* Fiefdom)
    {
        UFamilyBase* Family = Owner(Fiefdom);
        auto* Head = NewObject<UCharacterBase>(Family, FName(*(Fiefdom->GetName() + "_Head")));
        // Head and family must point at each other: the family names its head, and the head lists
        // the family.
        Head->Families.Add(Family);
        Family->HeadOfFamily = Head;
        return Head;
    }

    // Relations need a campaign state (today) and a local controller (their pool).
    void PrepareRelations()
    {
        // Call this before GatherMapActors, since the starting relations are made there.
        auto* State = World->SpawnActor<ATessaron_GameState>();
        World->SetGameState(State);
        Manager->Tessaron_GameState = State;
        World->SpawnActor<AInputController>();
    }
};

TEST_F(MapStartup, RegistriesListOwnedPlacesFirstAndTheLastKingNode)
{
    AFiefdom* Unowned = Spawn<AFiefdom>("Unowned");
    ANodeBase* Crossing = Spawn("Crossing");
    AFiefdom* Owned = Spawn<AFiefdom>("Owned");
    // Only the family data is set, not the family object. That is enough to be listed among the
    // owned places, but not to pass the stricter filter of GetFiefdomsCallable below.
    Owned->OwnerFamily = NewObject<UFamilyData>(Owned);
    AKingNode* FirstKing = Spawn<AKingNode>("FirstKing");
    AKingNode* LastKing = Spawn<AKingNode>("LastKing");
    AHiddenLocation* Hidden = Spawn<AHiddenLocation>("Hidden");
    AProvince* Province = World->SpawnActor<AProvince>();
    World->SpawnActor<AFarmField>();
    Manager->GatherMapActors();

    TArray<ANodeBase*> Registered;
    Manager->GetNodesCallable(Registered);
    // Spawn order is kept except that Unowned, spawned first, moves to the end.
    EXPECT_EQ(Registered, (TArray<ANodeBase*>{Crossing, Owned, FirstKing, LastKing, Hidden, Unowned}));
    TArray<AFiefdom*> Fiefdoms;
    EXPECT_TRUE(Manager->GetFiefdomsCallable(Fiefdoms, false));
    EXPECT_EQ(Fiefdoms, (TArray<AFiefdom*>{Owned, Unowned}));
    EXPECT_FALSE(Manager->GetFiefdomsCallable(Fiefdoms, true)) << "no family owns them yet";
    TArray<ALocationBase*> Locations;
    Manager->GetLocationsCallable(Locations);
    // All the nodes but Crossing, which is a plain node: two fiefdoms, two king nodes and the
    // hidden place.
    EXPECT_EQ(Locations.Num(), 5);
    TArray<AProvince*> Provinces;
    Manager->GetProvincesCallable(Provinces);
    EXPECT_EQ(Provinces, (TArray<AProvince*>{Province})) << "farm fields are no provinces";
    AKingNode* King = nullptr;
    ASSERT_TRUE(Manager->GetKingNodeCallable(King));
    // With two king nodes on the map, the one registered later is kept.
    EXPECT_EQ(King, LastKing);
    EXPECT_EQ(Manager->FindNodeByName("Hidden"), Hidden);
    EXPECT_EQ(Manager->FindNodeByName("Nowhere"), nullptr);
    EXPECT_EQ(Crossing->MapManager.Get(), Manager) << "every node is started";
}

TEST_F(MapStartup, NothingFoundWhileStartingStaysCached)
{
    ANodeBase* A = Spawn("A");
    ANodeBase* B = Spawn("B");
    Link(A, B, 100.f);
    float Length = 0.f;
    // As content's start-up hook of a node might: a search before B has measured its links.
    A->RefreshLinks();
    ASSERT_TRUE(A->FindPathLength(B, Length, false));
    // Proves that the cache holds something; otherwise the last check would pass without
    // GatherMapActors clearing anything.
    ASSERT_EQ(A->CachedPaths.Num(), 1);
    Manager->GatherMapActors();
    EXPECT_TRUE(A->CachedPaths.IsEmpty());
}

TEST_F(MapStartup, DukesTakeTheNearestCountsInTurns)
{
    AFiefdom* Viceroy = MakeFiefdom("Viceroy", EFeudalLevel::Viceroy, 0.f, -5000.f);
    AFiefdom* Dukes[3];
    for (int32 Index = 0; Index < 3; ++Index)
    {
        Dukes[Index] = MakeFiefdom(FString::Printf("Duke%d", Index), EFeudalLevel::Duke, Index * 10000.f);
    }
    // The counts stand in pairs near x 0, 10000 and 20000, with a seventh at 30000, so that three
    // dukes cannot share them evenly.
    const float CountX[] = {0.f, 100.f, 10000.f, 10100.f, 20000.f, 20100.f, 30000.f};
    AFiefdom* Counts[7];
    for (int32 Index = 0; Index < 7; ++Index)
    {
        Counts[Index] = MakeFiefdom(FString::Printf("Count%d", Index), EFeudalLevel::Count, CountX[Index], 5000.f);
    }
    AFiefdom* Baron = MakeFiefdom("Baron", EFeudalLevel::Baron, 29000.f, 5000.f);
    Manager->GatherMapActors();
    Manager->SetupFeudalHierarchy();

    EXPECT_EQ(Owner(Viceroy)->FeudalLevel, EFeudalLevel::Viceroy);
    // The duke list runs from the last duke: Duke2 takes the first turn.
    EXPECT_EQ(Owner(Viceroy)->Vassals.Num(), 3);
    EXPECT_EQ(Owner(Viceroy)->Vassals[0].Get(), Owner(Dukes[2]));
    // Round one gives Count4 to Duke2, Count2 to Duke1 and Count0 to Duke0. Round two gives them
    // Count5, Count3 and Count1. Only Count6 is left when Duke2's third turn comes.
    const int32 ExpectedDuke[] = {0, 0, 1, 1, 2, 2, 2};
    for (int32 Index = 0; Index < 7; ++Index)
    {
        EXPECT_EQ(Owner(Counts[Index])->Overlord.Get(), Owner(Dukes[ExpectedDuke[Index]])) << "Count" << Index;
        EXPECT_EQ(Owner(Counts[Index])->FeudalLevel, EFeudalLevel::Count);
    }
    EXPECT_EQ(Owner(Dukes[2])->Vassals[0].Get(), Owner(Counts[4])) << "the first turn takes the nearest";
    // Vassals are kept in the order they were taken, so the leftover of the third round is last.
    EXPECT_EQ(Owner(Dukes[2])->Vassals.Last().Get(), Owner(Counts[6]));
    // The same sharing goes on one level down: the baron at 29000 ends up under Count6, 1000 away.
    EXPECT_EQ(Owner(Baron)->Overlord.Get(), Owner(Counts[6]));
}

TEST_F(MapStartup, APreferenceForTheFamilyAboveGoesToItsVassalWithFewestVassals)
{
    AFiefdom* Viceroy = MakeFiefdom("Viceroy", EFeudalLevel::Viceroy, 0.f);
    AFiefdom* DukeA = MakeFiefdom("DukeA", EFeudalLevel::Duke, 100.f);
    AFiefdom* DukeB = MakeFiefdom("DukeB", EFeudalLevel::Duke, 200.f);
    AFiefdom* DukeC = MakeFiefdom("DukeC", EFeudalLevel::Duke, 300.f);
    for (AFiefdom* Duke : {DukeA, DukeB, DukeC})
    {
        // The hierarchy is linked by hand because SetupFeudalHierarchy is not run here. Overlord
        // and vassal are separate records, so both sides have to be set.
        Owner(Duke)->SetOverlord(Owner(Viceroy));
        Owner(Viceroy)->AddVassal(Owner(Duke));
    }
    // One vassal puts DukeA behind the other two, which have none.
    Owner(DukeA)->AddVassal(MakeFamily("Earlier"));
    // Count stands on DukeA's spot, so a choice by distance would pick DukeA and the preference
    // would go unseen.
    AFiefdom* Count = MakeFiefdom("Count", EFeudalLevel::Count, 100.f);
    Count->ServeUnderFamily = Owner(Viceroy)->FamilyData;
    // DukeB and DukeC have none; the last of the two is drawn.
    Manager->Draws.Values = {32767};
    Manager->SetOverLords({DukeA, DukeB, DukeC}, {Count});
    EXPECT_EQ(Owner(Count)->Overlord.Get(), Owner(DukeC));

    AFiefdom* Direct = MakeFiefdom("Direct", EFeudalLevel::Count, 0.f);
    // Here the preferred family is itself among the overlords, so it is taken directly, although
    // DukeA is nearer at 100 against 200.
    Direct->ServeUnderFamily = Owner(DukeB)->FamilyData;
    Manager->SetOverLords({DukeA, DukeB, DukeC}, {Direct});
    EXPECT_EQ(Owner(Direct)->Overlord.Get(), Owner(DukeB));
}

// Content may hand in fiefdoms nobody owns, or prefer a family above one that has no overlord.
TEST_F(MapStartup, OwnerlessFiefdomsAndMissingOverlordsAreSkipped)
{
    AFiefdom* Lonely = MakeFiefdom("Lonely", EFeudalLevel::Duke, 0.f);
    AFiefdom* Empty = Spawn<AFiefdom>("Empty", 10.f);
    AFiefdom* Vassal = MakeFiefdom("Vassal", EFeudalLevel::Count, 50.f);
    // This family data belongs to none of the overlords, and Lonely has no overlord to compare it
    // with, so the preference cannot be met.
    Vassal->ServeUnderFamily = NewObject<UFamilyData>(Vassal);
    AFiefdom* Unowned = Spawn<AFiefdom>("Unowned", 1.f);
    // Empty is nearer to Vassal, 40 against 50, but has no family to serve. Unowned and the null
    // entry must be passed over without ending the run.
    Manager->SetOverLords({Empty, Lonely}, {Unowned, Vassal, nullptr});
    EXPECT_EQ(Owner(Vassal)->Overlord.Get(), Owner(Lonely));
    EXPECT_EQ(Owner(Lonely)->Vassals.Num(), 1);
    Manager->SetOverLords({Empty}, {Vassal});
    EXPECT_EQ(Owner(Vassal)->Overlord.Get(), Owner(Lonely)) << "an overlord without a family takes nobody";
    // Empty lists on either side must simply do nothing; reaching the end of the test is the
    // check.
    Manager->SetOverLords({}, {Vassal});
    Manager->SetOverLords({Lonely}, {});
}

TEST_F(MapStartup, WithoutAViceroyTheRestIsStillBuilt)
{
    AFiefdom* Duke = MakeFiefdom("Duke", EFeudalLevel::Duke, 0.f);
    AFiefdom* Count = MakeFiefdom("Count", EFeudalLevel::Count, 10.f);
    Manager->GatherMapActors();
    Manager->SetupFeudalHierarchy();
    EXPECT_EQ(Owner(Duke)->FeudalLevel, EFeudalLevel::Duke);
    // Only the top link is missing: the duke has nobody above him, while the level and the count
    // below him are set as usual.
    EXPECT_FALSE(Owner(Duke)->Overlord.IsValid());
    EXPECT_EQ(Owner(Count)->Overlord.Get(), Owner(Duke));
}

TEST_F(MapStartup, ALoadedCampaignKeepsItsFeudalOrder)
{
    AFiefdom* Viceroy = MakeFiefdom("Viceroy", EFeudalLevel::Viceroy, 0.f);
    AFiefdom* Duke = MakeFiefdom("Duke", EFeudalLevel::Duke, 10.f);
    UTessaron_GameInstance* Instance = Manager->GameInstance.Get();
    // An empty save object is enough, as its mere presence marks the campaign as loaded.
    Instance->LoadGame = NewObject<UTessaron_SaveGame>(Instance);
    Manager->GatherMapActors();
    Manager->SetupFeudalHierarchy();
    Instance->LoadGame = nullptr;
    // The family still has the level it was created with, although its fiefdom says Viceroy, so
    // nothing was written over.
    EXPECT_EQ(Owner(Viceroy)->FeudalLevel, EFeudalLevel::NoFeudalLevel);
    EXPECT_FALSE(Owner(Duke)->Overlord.IsValid());
}

TEST_F(MapStartup, AFamilysHomeIsItsFiefdomOrTheEmperorsKingNode)
{
    AFiefdom* Fiefdom = MakeFiefdom("Seat", EFeudalLevel::Count, 0.f);
    UFamilyBase* Family = Owner(Fiefdom);
    // MakeFiefdom records the owner on the fiefdom only; GetHome needs the link from the family's
    // side.
    Family->Fiefdom = Fiefdom;
    EXPECT_EQ(Family->GetHome(), Fiefdom);
    UFamilyBase* Emperor = MakeFamily("Emperor");
    Emperor->FamilyData->FamilyType = EFamilyType::Emperor;
    EXPECT_EQ(Emperor->GetHome(), nullptr) << "no controller's map manager to ask";
    EXPECT_EQ(MakeFamily("Landless")->GetHome(), nullptr);
}

TEST_F(MapStartup, TravelTakesDaysAtTheCaravansSpeed)
{
    EXPECT_EQ(Manager->CalculateTravelDuration(6000.f, false), 0.f) << "no game state";
    auto* GameState = NewObject<ATessaron_GameState>(World);
    Manager->Tessaron_GameState = GameState;
    // A day covers 6000 units at the normal speed and 4500 with the flag set, so each distance
    // takes exactly one day.
    EXPECT_FLOAT_EQ(Manager->CalculateTravelDuration(6000.f, false), 1.f);
    EXPECT_FLOAT_EQ(Manager->CalculateTravelDuration(4500.f, true), 1.f);
    GameState->HoursPerDay = 0;
    EXPECT_EQ(Manager->CalculateTravelDuration(6000.f, false), 0.f);
    // Restored so that the zero speed alone accounts for the next result. Both zeros would
    // otherwise end up as divisors.
    GameState->HoursPerDay = 24;
    Manager->MoveSpeedNormal = 0.f;
    EXPECT_EQ(Manager->CalculateTravelDuration(6000.f, false), 0.f);
}

TEST_F(MapStartup, StartingRelationsJoinTheHeadsOfLoadedFiefdomsOnce)
{
    PrepareRelations();
    auto* Rivals = NewObject<URelationData>(Manager->GameInstance.Get(), "Rivals");
    Rivals->Type = ERelationType::MyEnemy;
    Rivals->GameplayClass = URelationBase::StaticClass();
    AFiefdom* Seat = MakeFiefdom("Seat", EFeudalLevel::Count, 0.f);
    AFiefdom* Neighbour = MakeFiefdom("Neighbour", EFeudalLevel::Count, 10.f);
    AFiefdom* Far = MakeFiefdom("Far", EFeudalLevel::Count, 20.f);
    AFiefdom* Headless = MakeFiefdom("Headless", EFeudalLevel::Count, 30.f);
    AFiefdom* SecondSeat = Spawn<AFiefdom>("SecondSeat", 40.f);
    // The same family owns both seats, so a relation between them would tie the head to himself.
    SecondSeat->OwnerFamilyBase = Owner(Seat);
    SecondSeat->OwnerFamily = Owner(Seat)->FamilyData;
    UCharacterBase* Head = GiveHead(Seat);
    UCharacterBase* NeighbourHead = GiveHead(Neighbour);
    UCharacterBase* FarHead = GiveHead(Far);
    // A soft path into another map, which resolves to nothing because that level is not loaded.
    const TSoftObjectPtr<AFiefdom> NotLoaded(FSoftObjectPath("/Game/Maps/Elsewhere.Elsewhere:PersistentLevel.Gone"));
    Seat->StartingRelations = {
        {Neighbour, Rivals, -15, 30},  // made
        {Neighbour, Rivals, -40, 30},  // the heads already have it
        {Far, Rivals, 0, 30},          // no value
        {Far, nullptr, -15, 30},       // no relation
        {SecondSeat, Rivals, -15, 30}, // the same head
        {Headless, Rivals, -15, 30},   // no head there
        {NotLoaded, Rivals, -15, 30},  // not on this map
    };
    // Here the side that holds the list lacks a head, the reverse of the Headless entry above.
    Headless->StartingRelations = {{Far, Rivals, -15, 30}};

    Manager->GatherMapActors();

    // One of the eight entries qualifies. The value of -15 below also shows that the repeated
    // entry with -40 neither replaced nor added to the first.
    EXPECT_EQ(Manager->StartingRelationsMade, 1);
    EXPECT_EQ(Head->GetRelationValue(NeighbourHead, Rivals), -15);
    EXPECT_EQ(Head->GetRelationValue(FarHead, Rivals), 0);
    EXPECT_EQ(Head->Relations.Num(), 1);
    EXPECT_TRUE(FarHead->Relations.IsEmpty());
}

TEST_F(MapStartup, ALoadedCampaignCreatesNoStartingRelations)
{
    PrepareRelations();
    auto* Friends = NewObject<URelationData>(Manager->GameInstance.Get(), "Friends");
    Friends->Type = ERelationType::MyFriend;
    Friends->GameplayClass = URelationBase::StaticClass();
    AFiefdom* Seat = MakeFiefdom("Seat", EFeudalLevel::Count, 0.f);
    AFiefdom* Neighbour = MakeFiefdom("Neighbour", EFeudalLevel::Count, 10.f);
    UCharacterBase* Head = GiveHead(Seat);
    GiveHead(Neighbour);
    // Both seats have heads and the value is not 0, so this entry would be made in a new campaign.
    // Only the save set below holds it back.
    Seat->StartingRelations = {{Neighbour, Friends, 20, 0}};
    UTessaron_GameInstance* Instance = Manager->GameInstance.Get();
    Instance->LoadGame = NewObject<UTessaron_SaveGame>(Instance);
    Manager->GatherMapActors();
    Instance->LoadGame = nullptr;
    EXPECT_EQ(Manager->StartingRelationsMade, 0);
    EXPECT_TRUE(Head->Relations.IsEmpty());
}
