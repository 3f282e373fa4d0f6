/*
 * Checks how content scripts turn a list of plain objects into the typed arguments of OnActivate,
 * and what becomes of an object of the wrong kind. A test makes a recording script, sets its
 * counts or names, calls RunScript and reads what was recorded. Depending on the script type, an
 * unfit object stops the whole run with a content error, leaves a null in its place or is passed
 * over.
 */
#include "DiplomacyFixture.h"
#include "ScriptTestTypes.h"

#include "Characters/DelegationBase.h"
#include "Characters/DelegationData.h"
#include "Characters/SpyBase.h"
#include "Families/IncidentBase.h"
#include "Locations/ProfessionData.h"
#include "Map/CaravanBase.h"

class FScriptTest : public FDiplomacyTest
{
protected:
    UFamilyBase* Family = nullptr;
    UCharacterBase* Head = nullptr;
    UCharacterBase* Heir = nullptr;
    UCaravanBase* Caravan = nullptr;

    void SetUp() override
    {
        FDiplomacyTest::SetUp();
        Family = MakeHeadedFamily("House");
        Head = Family->HeadOfFamily.Get();
        Head->Title = FText::FromString("Lord Aldren");
        Heir = MakeMember("Heir", Family);
        Caravan = NewObject<UCaravanBase>(World, "Caravan");
        Caravan->Title = FText::FromString("Grain train");
    }

    // NumObjects is the count a script expects. UFamilyScript refuses a longer list, while the
    // casting scripts below take two objects with the default of 1.
    template <typename T> T* MakeScript(int32 NumObjects = 1)
    {
        T* Script = NewObject<T>(World);
        Script->NumObjects = NumObjects;
        return Script;
    }

    // The counter belongs to the game instance and keeps growing, so tests note its value
    // beforehand and compare the difference.
    int32 ContentErrors() const { return GameInstance->EventCounters.ContentErrors; }
};

TEST_F(FScriptTest, CharacterScriptConvertsEachObjectOrSkipsTheScript)
{
    auto* Script = MakeScript<UTestCharacterScript>(2);
    Script->RunScript({Head, Heir});
    EXPECT_EQ(Script->Calls, 1);
    EXPECT_EQ(Script->Received, TArray<UCharacterBase*>({Head, Heir}));

    const int32 Before = ContentErrors();
    // Head alone would convert, but a single unfit object withholds the good one too.
    Script->RunScript({Head, Caravan});
    EXPECT_EQ(Script->Calls, 1) << "no OnActivate for an unusable object";
    EXPECT_EQ(ContentErrors(), Before + 1);

    EXPECT_TRUE(Script->CanUseTargetClass(UCharacterBase::StaticClass()));
    EXPECT_TRUE(Script->CanUseTargetClass(UDelegationBase::StaticClass()));
    EXPECT_FALSE(Script->CanUseTargetClass(UCaravanBase::StaticClass()));
    EXPECT_FALSE(Script->IsDynamic());
    EXPECT_TRUE(NewObject<UTestDynamicCharacterScript>(World)->IsDynamic());
    EXPECT_TRUE(NewObject<UTestTitleScript>(World)->IsDynamic());
}

TEST_F(FScriptTest, FamilyScriptNeedsItsCountAndAFamilyForEachObject)
{
    UFamilyBase* Other = MakeHeadedFamily("Other");
    auto* Script = MakeScript<UTestFamilyScript>(2);
    // Heir stands for his family and Other for itself, so characters and families can be mixed in
    // one list.
    Script->RunScript({Heir, Other});
    EXPECT_EQ(Script->Received, TArray<UFamilyBase*>({Family, Other}));

    const int32 Before = ContentErrors();
    Script->RunScript({Heir, Other, Family});
    EXPECT_EQ(Script->Calls, 1) << "three objects for two";
    auto* Homeless = NewObject<UCharacterBase>(World);
    Script->RunScript({Homeless, Other});
    EXPECT_EQ(Script->Calls, 1) << "a character without family gives none";
    EXPECT_EQ(ContentErrors(), Before + 2);
}

TEST_F(FScriptTest, MultiScriptSplitsCharactersFromCaravans)
{
    auto* Script = MakeScript<UTestMultiScript>(3);
    // Positions 0 and 1 are for characters, position 2 for a caravan. A shorter list is accepted:
    // with Head alone the caravan list is empty and OnActivate still runs.
    Script->NumCharacters = 2;
    Script->RunScript({Head, Heir, Caravan});
    EXPECT_EQ(Script->Characters, TArray<UCharacterBase*>({Head, Heir}));
    EXPECT_EQ(Script->Caravans, TArray<UCaravanBase*>({Caravan}));
    Script->RunScript({Head});
    EXPECT_EQ(Script->Characters, TArray<UCharacterBase*>({Head}));
    EXPECT_TRUE(Script->Caravans.IsEmpty());
    EXPECT_EQ(Script->Calls, 2);

    EXPECT_TRUE(Script->IsValidObjectClass(UCharacterBase::StaticClass(), 1));
    EXPECT_TRUE(Script->IsValidObjectClass(UCaravanBase::StaticClass(), 2));
    EXPECT_FALSE(Script->IsValidObjectClass(UFamilyBase::StaticClass(), 2));
    EXPECT_TRUE(Script->CanUseTargetClass(UCaravanBase::StaticClass())) << "valid at some index";

    const int32 Before = ContentErrors();
    // Family stands at position 2, where a caravan is expected, and the two fitting characters
    // before it do not save the run.
    Script->RunScript({Head, Heir, Family});
    EXPECT_EQ(Script->Calls, 2);
    EXPECT_EQ(ContentErrors(), Before + 1);
}

TEST_F(FScriptTest, ProfessionMultiScriptRefusesWhatIsNoProfession)
{
    auto* Script = MakeScript<UTestProfessionMultiScript>(2);
    // With one character, position 1 is for a profession. A caravan, which UMultiScript takes
    // after its characters, is refused there.
    Script->NumCharacters = 1;
    auto* Mill = NewObject<UProfessionData>(World);
    Script->RunScript({Head, Mill});
    EXPECT_EQ(Script->Professions, TArray<UProfessionData*>({Mill}));
    const int32 Before = ContentErrors();
    Script->RunScript({Head, Caravan});
    EXPECT_EQ(Script->Calls, 1);
    EXPECT_EQ(ContentErrors(), Before + 1);
}

TEST_F(FScriptTest, CastingScriptsPutNoneWhereAnObjectDoesNotFit)
{
    auto* Mill = NewObject<UProfessionData>(World);
    auto* Buildings = MakeScript<UTestBuildingScript>();
    // The null keeps the result aligned with the input, so an OnActivate of this kind must test an
    // element before using it.
    Buildings->RunScript({Mill, Head});
    EXPECT_EQ(Buildings->Received, TArray<UProfessionData*>({Mill, nullptr}));

    auto* Caravans = MakeScript<UTestMultiCaravanScript>();
    Caravans->RunScript({Head, Caravan});
    EXPECT_EQ(Caravans->Received, TArray<UCaravanBase*>({nullptr, Caravan}));

    auto* Spy = NewObject<USpyBase>(World);
    auto* Spies = MakeScript<UTestSpyScript>();
    Spies->RunScript({Spy, Caravan});
    EXPECT_EQ(Spies->Received, TArray<USpyBase*>({Spy, nullptr}));

    auto* Incident = NewObject<UIncidentBase>(World);
    auto* Incidents = MakeScript<UTestIncidentScript>();
    Incidents->RunScript({Incident, Head});
    EXPECT_EQ(Incidents->Received, TArray<UIncidentBase*>({Incident, nullptr}));
    EXPECT_TRUE(Incidents->CanUseTargetClass(USpyBase::StaticClass()));
}

TEST_F(FScriptTest, OnePerObjectScriptsSkipOthers)
{
    auto* Caravans = MakeScript<UTestCaravanScript>();
    // The same caravan is given twice and arrives twice: OnActivate runs once per fitting object,
    // and duplicates are not removed.
    Caravans->RunScript({Head, Caravan, Caravan});
    EXPECT_EQ(Caravans->Received, TArray<UCaravanBase*>({Caravan, Caravan}));

    auto* Delegation = NewObject<UDelegationBase>(World);
    auto* Delegations = MakeScript<UTestDelegationScript>();
    Delegations->RunScript({Delegation, Head});
    EXPECT_EQ(Delegations->Received, TArray<UDelegationBase*>({Delegation}));

    auto* Objectives = MakeScript<UTestObjectiveScript>();
    // Head has a family, yet is passed over: unlike UFamilyScript, this type does not go from a
    // character to its family.
    Objectives->RunScript({Head, Family});
    EXPECT_EQ(Objectives->Received, TArray<UFamilyBase*>({Family}));
    EXPECT_FALSE(Objectives->CanUseTargetClass(UCharacterBase::StaticClass()));
}

TEST_F(FScriptTest, TitleScriptKeysTitlesByTargetName)
{
    auto* Script = MakeScript<UTestTitleScript>(2);
    // Names and objects are paired by position, so A gets Head's title and B the caravan's.
    Script->TargetNames = {"A", "B"};
    Script->RunScript({Head, Caravan});
    ASSERT_TRUE(Script->Received.Contains("A"));
    EXPECT_EQ(Script->Received["A"].ToString(), "Lord Aldren");
    EXPECT_EQ(Script->Received["B"].ToString(), "Grain train");

    FText Out;
    // Placeholders are looked up in the map by name. An empty pattern gives false, so a caller has
    // to check the result before using Out.
    EXPECT_TRUE(UTitleScript::FormatSystemLogText(FText::FromString("{A} hired {B}"), Script->Received, Out));
    EXPECT_EQ(Out.ToString(), "Lord Aldren hired Grain train");
    EXPECT_FALSE(UTitleScript::FormatSystemLogText(FText::GetEmpty(), Script->Received, Out));
}

TEST_F(FScriptTest, TitleScriptNamesADelegationByItsTitle)
{
    auto* Kind = NewObject<UDelegationData>(World);
    // Without a title of its own, a delegation is named after its DelegationData.
    Kind->Name.Text = FText::FromString("Embassy");
    auto* Delegation = NewObject<UDelegationBase>(World);
    Delegation->DelegationData = Kind;
    auto* Script = MakeScript<UTestTitleScript>(2);
    Script->TargetNames = {"D", "A"};
    Script->RunScript({Delegation, Head});
    ASSERT_TRUE(Script->Received.Contains("D"));
    EXPECT_EQ(Script->Received["D"].ToString(), "Embassy");
    EXPECT_EQ(Script->Received["A"].ToString(), "Lord Aldren");

    // The override wins over the name of the kind. The script must run again to show it, because
    // Received holds the texts of the last run.
    Delegation->OverrideTitle(FText::FromString("The king's envoys"));
    Script->RunScript({Delegation, Head});
    EXPECT_EQ(Script->Received["D"].ToString(), "The king's envoys");
}

TEST_F(FScriptTest, RelatedDelegationIsTheFirstOfThatKind)
{
    auto* Kind = NewObject<UDelegationData>(World);
    auto* Delegation = NewObject<UDelegationBase>(World);
    Delegation->DelegationData = Kind;
    Heir->Delegation = Delegation;
    // Head has no delegation and is passed over; Heir's matches because its DelegationData is the
    // very object asked for. When nobody matches, the result is null.
    EXPECT_EQ(UCharacterScript::GetRelatedDelegation({Head, Heir}, Kind), Delegation);
    EXPECT_EQ(UCharacterScript::GetRelatedDelegation({Head}, Kind), nullptr);
}
