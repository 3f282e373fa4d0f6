/*
 * Checks which text arguments the manager builds for an active event and how they are put into a
 * text. Each test starts with the event Court active on a family and its heir, so its arguments
 * exist before the test body runs. Tests then compare argument names in order, or format a text
 * through the event's index. A change to the manager's global data types needs another
 * SetupEventFormatting call before the texts show it.
 */
#include "EENMTestFixture.h"
#include "EENM_CachedTarget.h"
#include "EENM_TextFormatting.h"

#include <cmath>
#include <limits>

namespace
{
class TextTest : public FEENMTest
{
protected:
    UEENMTestFamily* House = nullptr;
    UEENMTestCharacter* Heir = nullptr;
    UEENM_Event* Court = nullptr;
    // Position of Court in the manager's active events, -1 until SetUp has triggered it.
    int32 Index = -1;

    void SetUp() override
    {
        // Comes first, because the helpers below need the running engine and the manager.
        FEENMTest::SetUp();
        House = MakeFamily("House of Ash", 20.f);
        Heir = MakeCharacter("Mara", House);
        Heir->Gender = ETextGender::Feminine;
        // Set before the trigger, so the arguments built for the event carry these values.
        Manager->Treasury = 2.75f;
        Manager->Piety = 3.f;
        Court = MakeEvent("E_Court");
        AddTarget(Court, "Family", "Lord");
        AddTarget(Court, "Character", "Heir");
        FEENM_CustomData& Tithe = Court->CustomData.AddDefaulted_GetRef();
        Tithe.Name = "Tithe";
        // Custom data keeps its fraction and shows as 1.5, while the custom integer below turns
        // 3.4 into 3.
        Tithe.Data = Scalar(Court, 1.5f);
        FEENM_CustomData& Days = Court->CustomIntegers.AddDefaulted_GetRef();
        Days.Name = "Days";
        Days.Data = Scalar(Court, 3.4f);
        Manager->Player = House;
        // The objects follow the order of the AddTarget calls: House fills Lord and Heir fills
        // Heir.
        ASSERT_TRUE(Manager->TriggerSpecificEvent(Court, {House, Heir}));
        Index = Manager->GetActiveEventIndex(Court);
    }

    FString Format(const char* Text) const { return Manager->FormatEventText(Index, FText::FromString(Text)).ToString(); }

    // Keeps the order of the arguments, so the comparisons fail on a changed order as well as on a
    // missing name.
    static TArray<FString> Names(const TArray<FFormatArgumentData>& Arguments)
    {
        TArray<FString> Result;
        for (const FFormatArgumentData& Argument : Arguments)
        {
            Result.Add(Argument.ArgumentName);
        }
        return Result;
    }
};
} // namespace

TEST_F(TextTest, NumbersAreWholeOrOneDecimal)
{
    // A whole value prints without decimals, others with one: 2.75 rounds to 2.8, and 0.04 keeps
    // its decimal as 0.0 because it is not whole. 1e9 fits an int32, but 3e9 lies above its
    // maximum of 2147483647 and prints with a decimal although it is whole. Not-a-number gives 0.
    const struct
    {
        float Value;
        const char* Text;
    } Cases[] = {{3.f, "3"}, {2.75f, "2.8"}, {0.04f, "0.0"}, {-1.5f, "-1.5"}, {-3.f, "-3"}, {1e9f, "1000000000"},
                 {3e9f, "3000000000.0"}, {std::nanf(""), "0"},
                 {std::numeric_limits<float>::infinity(), "inf"}};
    for (const auto& Case : Cases)
    {
        EXPECT_EQ(EENM_Text::FormatNumber(Case.Value), FString(Case.Text)) << Case.Value;
    }
}

TEST_F(TextTest, ArgumentsOfGlobalDataCustomValuesTargetsAndVariables)
{
    const FEENM_ActiveEvent& Entry = Manager->ActiveEvents[Index];
    EXPECT_EQ(Names(Entry.GlobalDataFormatting), (TArray<FString>{"Treasury", "Treasury_Value", "Piety_Value"}))
        << "a global data without a title gets no title argument";
    EXPECT_EQ(Names(Entry.CustomDataFormatting), (TArray<FString>{"Tithe", "Days"}));
    // Lord gets a gender argument although the family class sets no gender of its own. Lord_Motto
    // comes from its custom titles, which the character lacks.
    EXPECT_EQ(Names(Entry.TargetFormatting),
              (TArray<FString>{"Lord", "Lord_Gender", "Lord_Motto", "Heir", "Heir_Gender"}));
    // Only the float variables appear: the booleans Ruler and Adult add nothing, nor does the base
    // value of Health.
    EXPECT_EQ(Names(Entry.TargetVariableFormatting),
              (TArray<FString>{"Lord_Gold", "Lord_Gold_Value", "Heir_Age", "Heir_Age_Value", "Heir_Health", "Heir_Health_Value"}));

    EXPECT_EQ(Format("{Treasury}: {Treasury_Value}, piety {Piety_Value}"), FString("Treasury: 2.8, piety 3"));
    EXPECT_EQ(Format("{Tithe} for {Days} days"), FString("1.5 for 3 days"));
    EXPECT_EQ(Format("{Lord} ({Lord_Motto}) has {Lord_Gold_Value} {Lord_Gold}"), FString("House of Ash (Ever onward) has 20 Gold"));
    // Mara is feminine, so the second form in the brackets is taken; 30 is the default age of
    // MakeCharacter.
    EXPECT_EQ(Format("{Heir} is {Heir_Age_Value}; {Heir_Gender}|gender(he,she) rules"), FString("Mara is 30; she rules"));
}

TEST_F(TextTest, ArgumentsGoInUnderTheNameAsTheTextWritesIt)
{
    // The argument is found without regard to case but handed over under one spelling only. Here
    // that is {lord}, so {LORD} finds no match and stays in the text.
    EXPECT_EQ(Format("The {lord} and the {LORD}"), FString("The House of Ash and the {LORD}"))
        << "the first writing found is the one given";
    EXPECT_EQ(Format("No arguments at all"), FString("No arguments at all"));
    EXPECT_EQ(Format("{Unknown} stays"), FString("{Unknown} stays"));
    // Only Court was triggered by the test, so this index lies past the end of the list.
    EXPECT_EQ(Manager->FormatEventText(Index + 4, FText::FromString("{Lord}")).ToString(), FString("{Lord}"))
        << "an index outside the active events gives the text unformatted";
}

TEST_F(TextTest, IconsGoIntoTitlesAndTheirOwnArguments)
{
    FEENM_GlobalData& Treasury = Manager->GlobalDataTypes[0];
    Treasury.Icon = FSoftObjectPath("/Game/Icons/Coin.Coin");
    Treasury.IncludeIconInTitle = true;
    // The arguments were built when the event was triggered, before the icon was set, so they have
    // to be built again.
    Manager->SetupEventFormatting(Manager->ActiveEvents[Index]);
    // The icon stands before the title with a space between them, and is also available alone.
    EXPECT_EQ(Format("{Treasury} / {Treasury_Icon}"), FString("<img src=\"/Game/Icons/Coin.Coin\"/> Treasury / <img src=\"/Game/Icons/Coin.Coin\"/>"));
    // An empty path still gives a complete image tag, with an empty source.
    EXPECT_EQ(GetIconRichText(FSoftObjectPath()), FString("<img src=\"\"/>"));
}

TEST_F(TextTest, ScriptArgumentsAndTexts)
{
    // A second text under the same name replaces the first, so Gift ends as a hawk. The spelling
    // gift counts as another name and gets its own entry, which leaves two arguments from three
    // calls.
    EXPECT_TRUE(Manager->AddEventFormatting(Court, "Gift", FText::FromString("a horse")));
    EXPECT_TRUE(Manager->AddEventFormatting(Court, "Gift", FText::FromString("a hawk")));
    EXPECT_TRUE(Manager->AddEventFormatting(Court, "gift", FText::FromString("a hound")));
    EXPECT_EQ(Names(Manager->ActiveEvents[Index].ScriptFormatting), (TArray<FString>{"Gift", "gift"}));
    EXPECT_EQ(Format("{Gift}"), FString("a hawk"));
    // Refused are an empty name, an empty text and an event that is not active.
    EXPECT_FALSE(Manager->AddEventFormatting(Court, "", FText::FromString("x")));
    EXPECT_FALSE(Manager->AddEventFormatting(Court, "Empty", FText()));
    EXPECT_FALSE(Manager->AddEventFormatting(MakeEvent("E_Inactive"), "Gift", FText::FromString("x")));

    EXPECT_TRUE(Manager->AddEventGenderFormatting(Court, "Giver", ETextGender::Feminine));
    EXPECT_EQ(Format("{Giver}|gender(his,her) gift"), FString("her gift"));
    // Gift exists already as a text. The call succeeds, but entry 0 keeps its type instead of
    // becoming a gender argument.
    EXPECT_TRUE(Manager->AddEventGenderFormatting(Court, "Gift", ETextGender::Neuter));
    EXPECT_EQ(Manager->ActiveEvents[Index].ScriptFormatting[0].ArgumentValueType, EFormatArgumentType::Text) << "the value type stays";

    EXPECT_FALSE(Manager->AddEventScriptText(Court, FText()));
    EXPECT_TRUE(Manager->AddEventScriptText(Court, FText::FromString("The hall was full.")));
    TArray<FText> Texts;
    ASSERT_TRUE(Manager->GetEventScriptTexts(Index, Texts));
    // The empty text was refused and not stored, so this one is first.
    EXPECT_EQ(Texts[0].ToString(), FString("The hall was full."));

    UEENMTestScript* Script = Node<UEENMTestScript>(Court);
    EXPECT_FALSE(Script->AddEventFormatting("Unbound", FText::FromString("x"))) << "a script without a manager changes nothing";
    // Gives the script its event and manager; the same kind of call that failed above now reaches
    // Court's arguments.
    Script->Bind(Court, Manager);
    EXPECT_TRUE(Script->AddEventFormatting("Bound", FText::FromString("yes")));
    EXPECT_EQ(Format("{Bound}"), FString("yes"));
}

TEST_F(TextTest, ObjectsWithoutTheInterfaceAndEventsWithoutTargetsGetNoTargetArguments)
{
    UEENM_Event* Market = MakeEvent("E_Market");
    AddTarget(Market, "Location", "Town");
    ASSERT_TRUE(Manager->TriggerSpecificEvent(Market, {Make<UEENMTestLocation>()}));
    // Looked up by its own event, since Court is active too and Index still refers to that one.
    const FEENM_ActiveEvent& Entry = Manager->ActiveEvents[Manager->GetActiveEventIndex(Market)];
    EXPECT_TRUE(Entry.TargetFormatting.IsEmpty());
    EXPECT_TRUE(Entry.TargetVariableFormatting.IsEmpty());

    // A record filled by hand, never triggered. Its count is placed directly in the cached
    // integers, and SetupEventFormatting turns it into an argument even though the event defines
    // no custom integer.
    FEENM_ActiveEvent Bare;
    Bare.Event = MakeEvent("E_Bare");
    Bare.CachedCustomIntegers.Add("Count", 2);
    Manager->SetupEventFormatting(Bare);
    EXPECT_EQ(Names(Bare.CustomDataFormatting), TArray<FString>{"Count"});
    EXPECT_TRUE(Bare.TargetFormatting.IsEmpty());
    // Global data belongs to the manager, so its arguments do not depend on targets.
    EXPECT_FALSE(Bare.GlobalDataFormatting.IsEmpty());
}

TEST_F(TextTest, BrokenRecordsEndTheProgram)
{
    // A copy, so the damage below does not touch the manager's own record.
    FEENM_ActiveEvent Broken = Manager->ActiveEvents[Index];
    // Court declares two targets, so one entry is a mismatch.
    Broken.Targets.SetNum(1);
    EXPECT_EQ(FatalMessageOf([&] { Manager->SetupEventFormatting(Broken); }), FString("Event target size changed!"));
    // The count is right again, which lets the setup get past the size check to the null cached
    // target at index 0.
    Broken.Targets = {nullptr, nullptr};
    EXPECT_EQ(FatalMessageOf([&] { Manager->SetupEventFormatting(Broken); }),
              FString::Printf("Invalid target at 0 in SetupEventFormatting! Event manager had %d cached targets...", Manager->CachedTargets.Num()));
    // Now the cached target exists but holds no object. Index 0 is reported before the null at
    // index 1 is reached.
    Broken.Targets = {Make<UEENM_CachedTarget>(), nullptr};
    EXPECT_EQ(FatalMessageOf([&] { Manager->SetupEventFormatting(Broken); }), FString("Invalid object at 0 in SetupEventFormatting!"));
}
