/*
 * Checks how the game instance makes families, characters, character data, units, timeline records
 * and caravans, together with the helper that names them. Tests call a factory method and then
 * look for the result in the places that keep track of it: the game instance's arrays, the root
 * set and the controller's CurrentlyCreatedObjects. Caravans take a longer path, since a destroyed
 * one returns to a pool and may be handed out again. The recording classes write their calls to
 * one shared log, which tests reset just before the calls whose order matters. Refused input is
 * checked too, for a null result and for registers left as they were.
 */
#include "GameInstance/TessaronObjectNames.h"
#include "Characters/MilitaryUnitData.h"
#include "Locations/LocationBase.h"
#include "Locations/ResourceData.h"
#include "MaterialInterface.h"
#include "RegistryTestFixture.h"
#include "TessaronTestProject.h"
#include "UObject/GarbageCollection.h"
#include "UObject/ObjectIdNames.h"

// Both markers are found in any case, and the text between them keeps its own case. A missing
// marker gives "Unknown", but markers with nothing between them give an empty part, as in
// DA__Family. When the markers occur twice, the first pair counts, so DA_Harlow_Family_DA_X_Family
// gives Harlow.
TEST(TessaronObjectNames, TheFamilyPartLiesBetweenTheDataPrefixAndTheFamilySuffix)
{
    const struct
    {
        const char* DataName;
        const char* Part;
    } Cases[] = {
        {"DA_Harlow_Family", "Harlow"},       {"da_harlow_family_2", "harlow"}, {"Old_DA_Vey_FAMILY", "Vey"},
        {"Harlow_Family", "Unknown"},         {"DA_Harlow", "Unknown"},        {"DA__Family", ""},
        {"DA_Harlow_Family_DA_X_Family", "Harlow"},
    };
    for (const auto& Case : Cases)
    {
        EXPECT_EQ(TessaronObjectNames::FamilyPartOfDataName(Case.DataName), FString(Case.Part)) << Case.DataName;
        // Comparing two FStrings with == ignores case, so this second check is what tells "harlow"
        // from "Harlow".
        EXPECT_TRUE(TessaronObjectNames::FamilyPartOfDataName(Case.DataName).Equals(Case.Part, ESearchCase::CaseSensitive));
    }
    // The cut is made at the first id mark in any case. Harlow_id42_ID7 becomes Harlow, not
    // Harlow_id42.
    EXPECT_EQ(TessaronObjectNames::CutBeforeId("Harlow_id42_ID7"), "Harlow");
    EXPECT_EQ(TessaronObjectNames::CutBeforeId("Harlow"), "Harlow");
}

// An id name is the readable text, with spaces and dots turned into underscores, followed by _ID
// and the object's unique id. An object with id 57 would become Anna_Maria_Vey_ID57.
TEST(TessaronObjectNames, IdNamesAreUniqueAmongLiveObjectsOfAnyOuter)
{
    UObject* OuterA = NewObject<UObject>();
    UObject* OuterB = NewObject<UObject>();
    UObject* First = NewObject<UObject>(OuterA);
    UObject* Second = NewObject<UObject>(OuterB);
    ASSERT_TRUE(TessaronObjectNames::GiveIdName(First, "Anna Maria.Vey"));
    EXPECT_EQ(First->GetName(), FString::Printf("Anna_Maria_Vey_ID%d", First->GetUniqueID()));
    EXPECT_EQ(First->GetOuter(), OuterA);

    // A name taken under another outer is taken all the same.
    ASSERT_TRUE(Second->Rename(*FString::Printf("Anna_Maria_Vey_ID%d", Second->GetUniqueID())));
    UObject* Third = NewObject<UObject>(OuterA);
    ASSERT_TRUE(Third->Rename(*FString::Printf("Anna_Maria_Vey_ID%d", Third->GetUniqueID())));
    // Second already bears the very name that would be built for it, and the call must still
    // succeed.
    ASSERT_TRUE(TessaronObjectNames::GiveIdName(Second, "Anna_Maria_Vey"));
    // The new text differs from First's present name in case alone, and names ignore case, so this
    // too meets a name already in use.
    EXPECT_TRUE(TessaronObjectNames::GiveIdName(First, "anna_maria_vey"));
    TSet<FString> Names;
    for (const UObject* Object : {First, Second, Third})
    {
        // StartsWith ignores case by default, so one lower-case prefix covers all three names.
        EXPECT_TRUE(Object->GetName().StartsWith("anna_maria_vey_ID")) << *Object->GetName();
        Names.Add(Object->GetName());
    }
    EXPECT_EQ(Names.Num(), 3);
    EXPECT_FALSE(TessaronObjectNames::GiveIdName(nullptr, "X"));
}

namespace
{
struct TessaronFactoryTest : FRegistryTest
{
    // The recording class makes creation write to the shared log. With the type None the same data
    // can produce several characters, while HeadOfFamily marks a designed character that exists
    // once.
    UCharacterData* MakeCharacterData(const FString& Name, ECustomCharacterType Type = ECustomCharacterType::None)
    {
        auto* Data = NewObject<UCharacterData>(GameInstance, FName(*Name));
        Data->GameplayClass = URecordingCharacter::StaticClass();
        Data->CustomCharacterType = Type;
        return Data;
    }
    // Builds the expected name from the object's own id, so it can be called only after the object
    // has been made.
    static FString IdName(const FString& Readable, const UObject* Object)
    {
        return FString::Printf("%s_ID%d", *Readable, Object->GetUniqueID());
    }
};
} // namespace

TEST_F(TessaronFactoryTest, AFamilyIsMadeOncePerDataAndSetUpOnce)
{
    UFamilyData* Data = MakeFamilyData("DA_Harlow_Family");
    UFamilyBase* Family = GameInstance->CreateFamily(Controller, Data);
    ASSERT_NE(Family, nullptr);
    // The data object is the key: a second call returns the first family, and the single
    // Initialize in the log shows that it is not set up again.
    EXPECT_EQ(GameInstance->CreateFamily(Controller, Data), Family);
    EXPECT_EQ(GameInstance->Families, (TArray<UFamilyBase*>{Family}));
    EXPECT_EQ(RegistryTestLog(), (TArray<FString>{"RecordingFamily:Initialize"}));
    EXPECT_TRUE(Family->IsRooted());
    EXPECT_EQ(Family->GetOuter(), GameInstance);
    // A family keeps the whole data name in front of its id, whereas characters use just the part
    // between prefix and suffix.
    EXPECT_EQ(Family->GetName(), IdName("DA_Harlow_Family", Family));
    EXPECT_TRUE(Controller->CurrentlyCreatedObjects.Contains(Family));
    EXPECT_EQ(GameInstance->CreateFamily(Controller, nullptr), nullptr);

    // A data class that makes no family: nothing is registered.
    UFamilyData* Broken = MakeFamilyData("DA_Broken_Family");
    // Without a gameplay class there is nothing to instantiate. The call gives null and the list
    // still holds the one earlier family.
    Broken->GameplayClass = nullptr;
    EXPECT_EQ(GameInstance->CreateFamily(Controller, Broken), nullptr);
    EXPECT_EQ(GameInstance->Families.Num(), 1);
}

TEST_F(TessaronFactoryTest, FamiliesOfTheSameDataNameUnderOtherOutersGetDifferentNames)
{
    UFamilyData* First = MakeFamilyData("DA_Harlow_Family");
    // Two objects under one outer cannot share a name, so the second data object gets an outer of
    // its own. It is made without the helper, which is why its gameplay class is set by hand.
    UFamilyData* Second = NewObject<UFamilyData>(NewObject<UObject>(GameInstance), "DA_Harlow_Family");
    Second->GameplayClass = URecordingFamily::StaticClass();
    UFamilyBase* A = GameInstance->CreateFamily(Controller, First);
    UFamilyBase* B = GameInstance->CreateFamily(Controller, Second);
    // Equal names do not make equal data: families are matched by data object, so two are made,
    // and the ids keep their names apart.
    ASSERT_NE(A, B);
    EXPECT_NE(A->GetFName(), B->GetFName());
    EXPECT_TRUE(B->GetName().StartsWith("DA_Harlow_Family_ID"));
}

TEST_F(TessaronFactoryTest, SpecialFamiliesComeFromTheirTypeAndNormalOnesStopTheProgram)
{
    EXPECT_EQ(GameInstance->CreateFamilyOfType(Controller, EFamilyType::Bandits), nullptr);
    // While this is in scope a fatal error arrives as an exception, so the test can read its
    // message and carry on.
    FScopedFatalErrorCatcher Catcher;
    try
    {
        GameInstance->CreateFamilyOfType(Controller, EFamilyType::Normal);
        // Reached only if the call returns normally, which would mean that a regular family type
        // was accepted.
        ADD_FAILURE() << "no fatal error";
    }
    catch (const FFatalErrorException& Error)
    {
        EXPECT_TRUE(Error.Message.Contains("Don't use CreateFamilyType for regular families. Use CreateFamily instead!")) << *Error.Message;
    }
}

TEST_F(TessaronFactoryTest, ThePoolGivesBackACaravanOfTheExactClassRenamedAndSetUpAgain)
{
    // The _ID3 in the data name shows that an old id is cut before the caravan gets its own. The
    // expected name is Caravan_DA_Harlow_Family plus one new id.
    UFamilyBase* Family = MakeFamily("DA_Harlow_Family_ID3");
    auto* Other = NewObject<UOtherCaravan>(Controller);
    auto* Dying = NewObject<URecordingCaravan>(Controller);
    Dying->MarkPendingKill();
    // Neither entry may be handed out: Other is of a different class, and Dying has the right
    // class but is marked for destruction.
    GameInstance->CaravanPool = {Other, Dying};

    UCaravanBase* Fresh = UTessaron_GameInstance::CreateCaravan(Node, GameInstance, Family);
    ASSERT_NE(Fresh, nullptr);
    EXPECT_EQ(Fresh->GetClass(), URecordingCaravan::StaticClass());
    // The search also removes the dying caravan from the pool, while the one of another class
    // stays for a later request.
    EXPECT_EQ(GameInstance->CaravanPool, (TArray<UCaravanBase*>{Other}));
    EXPECT_EQ(Fresh->GetName(), IdName("Caravan_DA_Harlow_Family", Fresh));
    EXPECT_EQ(Fresh->GetOuter(), Controller);
    EXPECT_EQ(Fresh->Family.Get(), Family);
    EXPECT_EQ(Fresh->CurrentNode.Get(), Node);

    // A full round trip: the caravan is registered, given a type and destroyed, which puts it back
    // in the pool for the next request to find.
    ASSERT_TRUE(GameInstance->AddCaravan(Fresh));
    Fresh->SetCaravanType(ECaravanType::Army);
    ASSERT_TRUE(GameInstance->DestroyCaravan(Fresh));
    RegistryTestLog().Reset();
    UCaravanBase* Reused = UTessaron_GameInstance::CreateCaravan(Node, GameInstance, Family);
    EXPECT_EQ(Reused, Fresh);
    // The Army type from its former use must not survive, or a reused caravan would start with the
    // wrong role.
    EXPECT_EQ(Reused->CaravanType, ECaravanType::None);
    EXPECT_EQ(GameInstance->CaravanPool, (TArray<UCaravanBase*>{Other}));
    // The controller notes a caravan each time it is handed out, so the same object appears twice
    // after one reuse.
    EXPECT_EQ(Controller->CurrentlyCreatedObjects.FilterByPredicate([Fresh](const UObject* Object) { return Object == Fresh; }).Num(), 2);
    EXPECT_EQ(RegistryTestLog(), (TArray<FString>{"RecordingNode:AddCaravan", "RecordingCaravan:Initialize"})) << "it stands at its node";

    // Unlike the plain CreateCaravan, after which the test had to call AddCaravan itself, this
    // method also registers the caravan.
    UCaravanBase* Profession = GameInstance->CreateCaravanForProfession(Node, Family);
    ASSERT_NE(Profession, nullptr);
    EXPECT_EQ(Profession->CaravanType, ECaravanType::Profession);
    EXPECT_TRUE(GameInstance->Caravans.Contains(Profession));
    EXPECT_EQ(UTessaron_GameInstance::CreateCaravan(nullptr, GameInstance, Family), nullptr);
}

TEST_F(TessaronFactoryTest, PooledCaravansWaitUnnamedAndNeedAController)
{
    UFamilyBase* Family = MakeFamily("DA_Harlow_Family");
    // Making the family writes to the log too, so it is cleared before checking that pooling logs
    // nothing.
    RegistryTestLog().Reset();
    for (int32 Index = 0; Index < 3; ++Index)
    {
        UTessaron_GameInstance::CreatePooledCaravan(Controller, GameInstance, Family);
    }
    ASSERT_EQ(GameInstance->CaravanPool.Num(), 3);
    // The Caravan_ name is given when a caravan is taken from the pool, not while it waits there.
    // The empty log below shows that set-up waits as well.
    EXPECT_FALSE(GameInstance->CaravanPool[0]->GetName().StartsWith("Caravan_")) << *GameInstance->CaravanPool[0]->GetName();
    EXPECT_TRUE(RegistryTestLog().IsEmpty());
    EXPECT_EQ(Controller->CurrentlyCreatedObjects.Num(), 4); // the family too

    // This family's data is made with a null third argument, and pooling for it adds nothing. A
    // null game instance is likewise passed over without an error.
    UFamilyData* NoCaravans = MakeFamilyData("DA_Vey_Family", EFamilyType::Normal, nullptr);
    UTessaron_GameInstance::CreatePooledCaravan(Controller, GameInstance, GameInstance->CreateFamily(Controller, NoCaravans));
    UTessaron_GameInstance::CreatePooledCaravan(Controller, nullptr, Family);
    EXPECT_EQ(GameInstance->CaravanPool.Num(), 3);

    FScopedFatalErrorCatcher Catcher;
    // A missing controller is treated more strictly than the two cases above: it is a fatal error,
    // not a quiet return.
    EXPECT_THROW(UTessaron_GameInstance::CreatePooledCaravan(nullptr, GameInstance, Family), FFatalErrorException);
}

// The readable name is the first name, or the data's name if that is empty, followed by the family
// part. "Anna" with DA_Harlow_Family gives Anna_Harlow, while Harlow_Family lacks the prefix and
// gives Anna_Unknown.
TEST_F(TessaronFactoryTest, CharactersAreNamedAfterFirstNameOrDataAndTheFamilyPart)
{
    UFamilyBase* Harlow = MakeFamily("DA_Harlow_Family");
    UFamilyBase* Nameless = MakeFamily("Harlow_Family");
    const struct
    {
        const char* FirstName;
        UFamilyBase* Family;
        const char* Readable;
    } Cases[] = {
        {"Anna", Harlow, "Anna_Harlow"},
        {"", Harlow, "DA_Knight_Harlow"},
        {"Anna", Nameless, "Anna_Unknown"},
        {"Anna Maria", nullptr, "Anna_Maria_Unknown"},
    };
    // The id at the end of this name is cut before use, so an empty first name gives
    // DA_Knight_Harlow.
    UCharacterData* Data = MakeCharacterData("DA_Knight_ID12");
    // Needed by the last case, which passes no family: creation then relies on the data's own. The
    // name still says Unknown, because its family part comes from the family passed in.
    Data->Family = Harlow->FamilyData;
    for (const auto& Case : Cases)
    {
        RegistryTestLog().Reset();
        UCharacterBase* Character = GameInstance->CreateCharacter(Data, Controller, Case.FirstName, Case.Family, 40, ETextGender::Feminine, false);
        ASSERT_NE(Character, nullptr) << Case.Readable;
        EXPECT_EQ(Character->GetName(), IdName(Case.Readable, Character));
        EXPECT_EQ(Character->GetOuter(), GameInstance);
        EXPECT_TRUE(Character->IsRooted());
        EXPECT_EQ(GameInstance->Characters.Last(), Character);
        EXPECT_TRUE(Controller->CurrentlyCreatedObjects.Contains(Character));
        EXPECT_EQ(Character->CharacterData, Data);
        const FString Given = FString("RecordingCharacter:SetName ") + Case.FirstName;
        // The set-up names the character after its data's title (empty here) first.
        const FString FromData = "RecordingCharacter:SetName ";
        // A given first name is set twice: once before the set-up, and again at the end, because
        // the set-up replaces it with the data's title and then with "Chosen". With an empty first
        // name both of those steps are left out and "Chosen" remains.
        const TArray<FString> Expected =
            FString(Case.FirstName).IsEmpty()
                ? TArray<FString>{FromData, "RecordingCharacter:Initialize", "RecordingCharacter:SetName Chosen"}
                : TArray<FString>{Given, FromData, "RecordingCharacter:Initialize", "RecordingCharacter:SetName Chosen", Given};
        EXPECT_EQ(RegistryTestLog(), Expected) << Case.Readable;
    }
}

TEST_F(TessaronFactoryTest, ADesignedCharacterExistsOnceAndACharacterNeedsAFamily)
{
    UFamilyBase* Harlow = MakeFamily("DA_Harlow_Family");
    UCharacterData* Head = MakeCharacterData("DA_Head", ECustomCharacterType::HeadOfFamily);
    UCharacterBase* First = GameInstance->CreateCharacter(Head, Controller, "", Harlow, 0, ETextGender::Masculine, false);
    ASSERT_NE(First, nullptr);
    // Asking again for a designed character returns the one that exists, and the list does not
    // grow.
    EXPECT_EQ(GameInstance->CreateCharacter(Head, Controller, "", Harlow, 0, ETextGender::Masculine, false), First);
    EXPECT_EQ(GameInstance->Characters.Num(), 1);

    // Without a family the data's own must be in memory.
    UCharacterData* Drifter = MakeCharacterData("DA_Drifter");
    EXPECT_EQ(GameInstance->CreateCharacter(Drifter, Controller, "", nullptr, 0, ETextGender::Masculine, false), nullptr);
    // The reference names an asset that is not in memory. It is not enough to stand in for the
    // missing family, so the result is null again.
    Drifter->Family = TSoftObjectPtr<UFamilyData>(FSoftObjectPath("/Game/Families/DA_Absent_Family.DA_Absent_Family"));
    EXPECT_EQ(GameInstance->CreateCharacter(Drifter, Controller, "", nullptr, 0, ETextGender::Masculine, false), nullptr);
    // The class is now one that is not a character class, so creation fails even though a valid
    // family is passed.
    Drifter->GameplayClass = UFamilyBase::StaticClass();
    EXPECT_EQ(GameInstance->CreateCharacter(Drifter, Controller, "", Harlow, 0, ETextGender::Masculine, false), nullptr);
    // An existing designed character is found even without a controller. The next line shows that
    // a new character cannot be made without one.
    EXPECT_EQ(GameInstance->CreateCharacter(Head, nullptr, "", Harlow, 0, ETextGender::Masculine, false), First);
    EXPECT_EQ(GameInstance->CreateCharacter(MakeCharacterData("DA_Other"), nullptr, "", Harlow, 0, ETextGender::Masculine, false), nullptr);
    EXPECT_EQ(GameInstance->Characters.Num(), 1);
}

TEST_F(TessaronFactoryTest, CharacterDataComesFromTheFamilyTemplateOrIsMadeAtRunTime)
{
    UFamilyBase* Harlow = MakeFamily("DA_Harlow_Family");
    bool New = true;
    // Without a class no data is made, and New still reads true, so a caller has to check the
    // returned pointer before relying on the flag.
    EXPECT_EQ(GameInstance->CreateCharacterData(nullptr, Harlow, ETextGender::Masculine, 0, New), nullptr);
    EXPECT_TRUE(New);

    // With no template on the family, the data is made at run time. It is listed in
    // DynamicCharacters but not rooted, and its outer is the family's outer, not the family
    // itself.
    UCharacterData* Made = GameInstance->CreateCharacterData(URecordingCharacter::StaticClass(), Harlow, ETextGender::Masculine, 0, New);
    ASSERT_NE(Made, nullptr);
    EXPECT_TRUE(New);
    EXPECT_EQ(GameInstance->DynamicCharacters, (TArray<UCharacterData*>{Made}));
    EXPECT_EQ(Made->GetOuter(), Harlow->GetOuter());
    EXPECT_FALSE(Made->IsRooted());
    EXPECT_EQ(Made->Family.Get(), Harlow->FamilyData);

    UCharacterData* Template = MakeCharacterData("DA_Template");
    Harlow->FamilyData->CharacterTemplate = Template;
    // The template itself is returned, not a copy, so changes to the result would reach the
    // family's template. New is false and nothing is added to DynamicCharacters.
    EXPECT_EQ(GameInstance->CreateCharacterData(URecordingCharacter::StaticClass(), Harlow, ETextGender::Masculine, 0, New), Template);
    EXPECT_FALSE(New);
    EXPECT_EQ(GameInstance->DynamicCharacters.Num(), 1);
}

// A time-line record belongs to whoever asked for it: the game instance keeps no list of them.
TEST_F(TessaronFactoryTest, ATimelineRecordIsMadeUnderTheGameInstanceAndKeptNowhere)
{
    // The text and both dates must arrive unchanged in the record. The two dates differ so that
    // swapping them would show.
    FAutoText Text;
    Text.Text = FText::FromString("The siege of Harlow");
    UTimelineLogData* Record =
        GameInstance->CreateTimelineLogData(ETimelineLogCategory::Category_War, Text, nullptr, FTessaronDate(40), FTessaronDate(55));
    ASSERT_NE(Record, nullptr);
    EXPECT_EQ(Record->GetOuter(), GameInstance);
    EXPECT_EQ(Record->Category, ETimelineLogCategory::Category_War);
    EXPECT_EQ(Record->Description.Text.ToString(), "The siege of Harlow");
    EXPECT_EQ(Record->StartDate, FTessaronDate(40));
    EXPECT_EQ(Record->EndDate, FTessaronDate(55));
    EXPECT_NE(GameInstance->CreateTimelineLogData(ETimelineLogCategory::Category_Other, {}, nullptr, {}, {}), Record) << "one per call";
    // With no root and no list to hold it, the record can be garbage collected unless the caller
    // keeps a reference the collector can see.
    EXPECT_FALSE(Record->IsRooted());
}

TEST_F(TessaronFactoryTest, UnitsAreRegisteredRootedAndJoinTheirFamily)
{
    UFamilyBase* Harlow = MakeFamily("DA_Harlow_Family");
    auto* HoundData = NewObject<UCompanionData>(GameInstance, "DA_Hound");
    UCompanionBase* Hound = GameInstance->CreateCompanion(HoundData, Harlow);
    ASSERT_NE(Hound, nullptr);
    // Units are named after their data and their own id, with no family part.
    EXPECT_EQ(Hound->GetName(), IdName("DA_Hound", Hound));
    EXPECT_EQ(Hound->CompanionData, HoundData);
    EXPECT_EQ(Hound->GetFamily(), Harlow);
    EXPECT_TRUE(Hound->IsRooted());
    EXPECT_EQ(GameInstance->Companions, (TArray<UCompanionBase*>{Hound}));

    auto* SpearData = NewObject<UMilitaryUnitData>(GameInstance, "DA_Spearmen");
    UMilitaryUnitBase* Spears = GameInstance->CreateMilitaryUnit(SpearData, Harlow);
    ASSERT_NE(Spears, nullptr);
    EXPECT_EQ(Spears->MilitaryUnitData, SpearData);
    EXPECT_EQ(Spears->GetFamily(), Harlow);
    EXPECT_EQ(GameInstance->MilitaryUnits, (TArray<UMilitaryUnitBase*>{Spears}));

    // A missing family or missing data gives null, and the counts below show that no half-made
    // unit stays registered.
    EXPECT_EQ(GameInstance->CreateCompanion(HoundData, nullptr), nullptr);
    EXPECT_EQ(GameInstance->CreateMilitaryUnit(nullptr, Harlow), nullptr);
    EXPECT_EQ(GameInstance->Companions.Num(), 1);
    EXPECT_EQ(GameInstance->MilitaryUnits.Num(), 1);
}

TEST_F(TessaronFactoryTest, ResourceAndTaxCaravansCarryTheirListAndAnEmptyListMakesNothing)
{
    UFamilyBase* Harlow = MakeFamily("DA_Harlow_Family");
    // The surname is what becomes the title of the tax caravan further down.
    Harlow->Surname = FText::FromString("Harlow");
    // Puts one spare in the pool, so the test can tell whether a call has used it up.
    UTessaron_GameInstance::CreatePooledCaravan(Controller, GameInstance, Harlow);
    // An empty list is refused before a caravan is taken. Otherwise the spare would be gone from
    // the pool with nothing to show for it.
    EXPECT_EQ(GameInstance->CreateCaravanForResources(Node, Harlow, {}), nullptr);
    EXPECT_EQ(GameInstance->CreateCaravanForTaxes(Node, Harlow, {}), nullptr);
    EXPECT_EQ(GameInstance->CaravanPool.Num(), 1);

    auto* Grain = NewObject<UResourceData>(GameInstance, "Grain");
    FResourceValue Load;
    Load.Resource = Grain;
    Load.Value = 250;
    // The same resource is given twice and must be merged into one entry: 250 + 250 = 500.
    UCaravanBase* Cart = GameInstance->CreateCaravanForResources(Node, Harlow, {Load, Load});
    ASSERT_NE(Cart, nullptr);
    EXPECT_TRUE(GameInstance->CaravanPool.IsEmpty()) << "the spare is taken";
    EXPECT_EQ(Cart->CaravanType, ECaravanType::Resource);
    ASSERT_EQ(Cart->Resources.Num(), 1);
    EXPECT_EQ(Cart->Resources[0].Value, 500);
    EXPECT_TRUE(GameInstance->Caravans.Contains(Cart));

    // The pool is empty by now, so this caravan has to be made afresh.
    UCaravanBase* Taxes = GameInstance->CreateCaravanForTaxes(Node, Harlow, {Load});
    ASSERT_NE(Taxes, nullptr);
    EXPECT_EQ(Taxes->CaravanType, ECaravanType::Taxes);
    EXPECT_EQ(Taxes->Title.ToString(), "Harlow");
    EXPECT_EQ(Taxes->Resources[0].Value, 250);
}

// An army belongs to its first unit's family; it takes the characters, then the units, then its
// look, and the family's fiefdom may no longer raise a defending army.
TEST_F(TessaronFactoryTest, AnArmyCaravanTakesItsCharactersAndUnitsAndEndsTheFiefdomsDefenderArmy)
{
    UFamilyBase* Harlow = MakeFamily("DA_Harlow_Family");
    auto* Seat = NewObject<AFiefdom>(GameInstance);
    // Starts as true so that the change made by a successful army can be seen, and so that the
    // refused attempts can be shown to leave it alone.
    Seat->CanCreateSiegeDefenderArmy = true;
    Harlow->Fiefdom = Seat;
    UCharacterBase* Anna = GameInstance->CreateCharacter(MakeCharacterData("DA_Knight"), Controller, "Anna", Harlow, 0,
                                                         ETextGender::Feminine, false);
    // These units are made without the factory, so they have no family until they join one. Spears
    // joins Harlow, and Bows stays without a family on purpose.
    auto* Spears = NewObject<URecordingMilitaryUnit>(GameInstance, "Spears");
    auto* Bows = NewObject<URecordingMilitaryUnit>(GameInstance, "Bows");
    Spears->AddToFamily(Harlow);
    Spears->Banner = NewObject<UMaterial>(GameInstance, "Banner");
    auto* Standard = NewObject<UMaterial>(GameInstance, "Standard");

    // The four refusals are no characters, no units, a null first character and a null first unit.
    // Each gives null without an error.
    EXPECT_EQ(GameInstance->CreateCaravanForArmy(Node, {}, {Spears}, Standard), nullptr);
    EXPECT_EQ(GameInstance->CreateCaravanForArmy(Node, {Anna}, {}, Standard), nullptr);
    EXPECT_EQ(GameInstance->CreateCaravanForArmy(Node, {nullptr, Anna}, {Spears}, Standard), nullptr);
    EXPECT_EQ(GameInstance->CreateCaravanForArmy(Node, {Anna}, {nullptr, Spears}, Standard), nullptr);
    {
        FScopedFatalErrorCatcher Catcher;
        // Bows is the first unit here, so the army would have no family to belong to. That is
        // fatal, unlike the refusals above.
        EXPECT_THROW(GameInstance->CreateCaravanForArmy(Node, {Anna}, {Bows}, Standard), FFatalErrorException) << "a unit without family";
    }
    EXPECT_TRUE(Seat->CanCreateSiegeDefenderArmy);

    RegistryTestLog().Reset();
    // Beyond the first places the rules are looser: the null after Anna is skipped, and Bows may
    // come second without a family because Spears has already supplied it.
    UCaravanBase* Army = GameInstance->CreateCaravanForArmy(Node, {Anna, nullptr}, {Spears, Bows}, Standard);
    ASSERT_NE(Army, nullptr);
    // The first two entries are what plain caravan creation logs, and the node then gets a second
    // AddCaravan. The two unit entries stand for Spears and Bows, and the look is updated last,
    // when the members have joined.
    EXPECT_EQ(RegistryTestLog(), (TArray<FString>{"RecordingNode:AddCaravan", "RecordingCaravan:Initialize", "RecordingNode:AddCaravan",
                                                  "RecordingFamily:UpdateWarCaravans", "RecordingCharacter:AddToCaravan",
                                                  "RecordingMilitaryUnit:AddToCaravan", "RecordingMilitaryUnit:AddToCaravan",
                                                  "RecordingCaravan:UpdateVisualizer"}));
    EXPECT_EQ(Army->CaravanType, ECaravanType::Army);
    EXPECT_EQ(Army->Family.Get(), Harlow);
    // The two pictures have different sources: the override is the material passed in, while the
    // icon is the first unit's banner.
    EXPECT_EQ(Army->OverrideFamilyIcon, Standard);
    EXPECT_EQ(Army->Icon, Spears->Banner);
    EXPECT_EQ(Army->Title.ToString(), "Army (NOT LOCALIZED)");
    EXPECT_EQ(Army->Title.GetNamespace() + "." + Army->Title.GetKey(), "Caravans.ArmyTitle") << "content cannot translate the title";
    EXPECT_TRUE(GameInstance->Caravans.Contains(Army));
    EXPECT_FALSE(Seat->CanCreateSiegeDefenderArmy);
}

TEST_F(TessaronFactoryTest, ACharacterCaravanStartsWhereTheCharacterStands)
{
    UFamilyBase* Harlow = MakeFamily("DA_Harlow_Family");
    UCharacterData* Data = MakeCharacterData("DA_Knight");
    UCharacterBase* Anna = GameInstance->CreateCharacter(Data, Controller, "Anna", Harlow, 0, ETextGender::Feminine, false);
    // A new character has no node yet, so there is no place for the caravan to start and none is
    // made.
    EXPECT_EQ(GameInstance->CreateCaravanForCharacter(Anna), nullptr) << "nowhere on the map";
    Anna->CurrentNode = Node;
    RegistryTestLog().Reset();
    UCaravanBase* Caravan = GameInstance->CreateCaravanForCharacter(Anna);
    ASSERT_NE(Caravan, nullptr);
    EXPECT_EQ(Caravan->CaravanType, ECaravanType::Character);
    EXPECT_EQ(Caravan->Family.Get(), Harlow);
    // The sequence begins like the army's, but the character joins once and neither the war
    // caravans nor the look are updated.
    EXPECT_EQ(RegistryTestLog(), (TArray<FString>{"RecordingNode:AddCaravan", "RecordingCaravan:Initialize", "RecordingNode:AddCaravan",
                                                  "RecordingCharacter:AddToCaravan"}));

    EXPECT_EQ(GameInstance->CreateCaravanForCharacters({}), nullptr);
    // The first entry must not be null. The next line shows that a null further on is skipped, and
    // that the same character may be listed twice.
    EXPECT_EQ(GameInstance->CreateCaravanForCharacters({nullptr, Anna}), nullptr);
    ASSERT_NE(GameInstance->CreateCaravanForCharacters({Anna, nullptr, Anna}), nullptr);
}

TEST_F(TessaronFactoryTest, ADelegationJoinsTheCaravanItsCharacterTravelsWith)
{
    UFamilyBase* Harlow = MakeFamily("DA_Harlow_Family");
    auto* Envoy = NewObject<URecordingCharacter>(GameInstance);
    auto* Delegation = NewObject<UDelegationBase>(GameInstance);
    // Envoy is not travelling yet, so the delegation's own family and node are what a new caravan
    // can be built from.
    Delegation->CharacterBase = Envoy;
    Delegation->FamilyBase = Harlow;
    Delegation->CurrentNode = Node;

    UCaravanBase* Made = GameInstance->CreateCaravanForDelegation(Delegation);
    ASSERT_NE(Made, nullptr);
    EXPECT_EQ(Made->CaravanType, ECaravanType::Delegation);
    // The link is set in both directions, so that either object can find the other.
    EXPECT_EQ(Made->Delegation.Get(), Delegation);
    EXPECT_EQ(Delegation->Caravan.Get(), Made);

    // Setting this by hand makes Envoy count as travelling, which is the condition for sharing a
    // caravan.
    Envoy->Caravan = Made;
    // The second delegation has neither a family nor a node set. It still gets a caravan, since it
    // joins the one its character is with, and the number of caravans stays the same.
    auto* Second = NewObject<UDelegationBase>(GameInstance);
    Second->CharacterBase = Envoy;
    const int32 Before = GameInstance->Caravans.Num();
    EXPECT_EQ(GameInstance->CreateCaravanForDelegation(Second), Made);
    EXPECT_EQ(Second->Caravan.Get(), Made);
    EXPECT_EQ(GameInstance->Caravans.Num(), Before);
    EXPECT_EQ(GameInstance->CreateCaravanForDelegation(nullptr), nullptr);
}
