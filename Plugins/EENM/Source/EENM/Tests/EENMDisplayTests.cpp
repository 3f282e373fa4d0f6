/*
 * Checks what the manager answers when a display asks about an active event: its texts, images,
 * keywords, targets, and how targets have changed since the event was selected. The fixture builds
 * one family, one heir and one event; a test shapes these, calls Activate() to get the event's
 * index, then passes that index to the queries. Some tests alter the live objects or the active
 * record afterwards, because the answers compare the record made at activation with the present
 * state. Queries report success through their return value and hand results back through out
 * parameters, which a failing query is expected to empty.
 */
#include "DataTable.h"
#include "EENMTestFixture.h"
#include "EENM_EventImageLibrary.h"
#include "EENM_KeyWordAsset.h"
#include "MaterialInterface.h"

#include <functional>

namespace
{
class DisplayTest : public FEENMTest
{
protected:
    UEENMTestFamily* House = nullptr;
    UEENMTestCharacter* Heir = nullptr;
    UEENM_Event* Court = nullptr;

    // The base SetUp() must run first, because the lines after it use Manager and the Make and Add
    // helpers. The values set here are the baseline for later tests: the family starts with 10
    // gold and has Heir as its one member.
    void SetUp() override
    {
        FEENMTest::SetUp();
        House = MakeFamily("House", 10.f);
        Heir = MakeCharacter("Heir", House);
        Court = MakeEvent("E_Harvest", "Harvest");
        Court->SubCategory = "Summer";
        // The names in braces must match the target names added below. {Lord} becomes the family's
        // name and {Heir} the character's.
        Court->Title.Text = FText::FromString("Harvest at {Lord}");
        Court->Description.Text = FText::FromString("{Heir} counts the sheaves.");
        // Target order matters: Activate() passes {House, Heir} in this same order, and
        // DisplayTargets entries are matched to targets by position.
        AddTarget(Court, "Family", "Lord");
        AddTarget(Court, "Character", "Heir");
        AddOutcome(Court, 0, 0, 0, 0).Description.Text = FText::FromString("{Lord} is pleased.");
        Manager->Player = House;
    }

    // Triggers Court with its two targets and returns its index in the active list. It uses
    // EXPECT_TRUE because the ASSERT macros return without a value and so cannot be used in a
    // function that returns int32. Things the selection should record, such as extra targets, must
    // be set up before this call.
    int32 Activate()
    {
        EXPECT_TRUE(Manager->TriggerSpecificEvent(Court, {House, Heir}));
        return Manager->GetActiveEventIndex(Court);
    }

    UMaterial* MakeMaterial(const char* Name) { return Make<UMaterial>(Name); }
};
} // namespace

TEST_F(DisplayTest, TitlesAndDescriptionsAreFormatted)
{
    const int32 Index = Activate();
    EXPECT_EQ(Manager->GetActiveEventTitle(Index, false).ToString(), FString("Harvest at House"));
    // The flag adds the event's asset name in brackets after the formatted title.
    EXPECT_EQ(Manager->GetActiveEventTitle(Index, true).ToString(), FString("Harvest at House (E_Harvest)"));
    EXPECT_EQ(Manager->GetActiveEventDescription(Index).ToString(), FString("Heir counts the sheaves."));
    EXPECT_EQ(Court->GetTitle().ToString(), FString("Harvest at {Lord}")) << "the event's own getters do not format";
    // Index + 1 lies just past the active event, so the text is empty and the image null.
    EXPECT_TRUE(Manager->GetActiveEventTitle(Index + 1, false).IsEmpty());
    EXPECT_EQ(Manager->GetActiveEventImage(Index + 1), nullptr);
}

TEST_F(DisplayTest, OutcomeTextsAndChangesAfterTheChoice)
{
    Court->Outcomes[0].ShowOutcome = true;
    const int32 Index = Activate();
    TArray<FText> Outcomes;
    EXPECT_FALSE(Manager->GetEventOutComeDisplay(Index, Outcomes)) << "no choice yet";
    bool bCleared = false;
    // Choice 0 leads to the outcome added in SetUp(), whose {Lord} is then filled in with the
    // family's name.
    ASSERT_TRUE(Manager->MakeEventChoice(Index, 0, bCleared, true));
    ASSERT_TRUE(Manager->GetEventOutComeDisplay(Index, Outcomes));
    ASSERT_EQ(Outcomes.Num(), 1);
    EXPECT_EQ(Outcomes[0].ToString(), FString("House is pleased."));

    // Only the active record loses its outcomes; Court still defines one. The return value
    // therefore follows the event's definition, while the array, which held one text from the call
    // above, comes back empty.
    Manager->ActiveEvents[Index].Outcomes.Empty();
    EXPECT_TRUE(Manager->GetEventOutComeDisplay(Index, Outcomes)) << "true whenever the event defines outcomes";
    EXPECT_TRUE(Outcomes.IsEmpty());
}

TEST_F(DisplayTest, TargetValueChangesSinceTheSelection)
{
    const int32 Index = Activate();
    TMap<FName, float> Floats;
    TMap<FName, bool> Booleans;
    // Nothing has changed between activation and this call, so there is no difference to report
    // and both queries answer false.
    EXPECT_FALSE(Manager->GetEventTargetFloatChanges(Index, "Lord", Floats));
    EXPECT_FALSE(Manager->GetEventTargetBooleanChanges(Index, "Lord", Booleans));
    // These edits go to the live family after its values were recorded at activation. Gold is
    // reported as the difference, 12 - 10 = 2, and Ruler as its new value.
    House->BaseGold = 12.f;
    House->Ruler = true;
    ASSERT_TRUE(Manager->GetEventTargetFloatChanges(Index, "Lord", Floats));
    EXPECT_EQ(Floats.FindRef("Gold"), 2.f);
    ASSERT_TRUE(Manager->GetEventTargetBooleanChanges(Index, "Lord", Booleans));
    // FindRef() gives false for a missing key, so expecting true proves both that the entry exists
    // and that it holds the new value.
    EXPECT_EQ(Booleans.FindRef("Ruler"), true);
    House->BaseGold = 10.000000001f;
    House->Ruler = false;
    EXPECT_FALSE(Manager->GetEventTargetFloatChanges(Index, "Lord", Floats)) << "a change below 1e-8 is none";
    // Floats still held the Gold entry from the successful call, so this also shows that a query
    // without changes clears its map.
    EXPECT_TRUE(Floats.IsEmpty());
    // An unknown target name answers false and clears the Ruler entry left from before.
    EXPECT_FALSE(Manager->GetEventTargetBooleanChanges(Index, "Nobody", Booleans));
    EXPECT_TRUE(Booleans.IsEmpty());
}

TEST_F(DisplayTest, ChangedGroupMembersAreLostOrGained)
{
    // Made without a family, so Newcomer is not among the members recorded at activation.
    UEENMTestCharacter* Newcomer = MakeCharacter("Newcomer");
    const int32 Index = Activate();
    TArray<UObject*> Lost;
    TArray<UObject*> Gained;
    EXPECT_FALSE(Manager->GetEventChangedObjectsFromGroup(Index, "Lord", "Members", Lost, Gained));
    // Replaces the whole member list. Comparing the recorded {Heir} with the present {Newcomer}
    // gives one lost and one gained object.
    House->Members = {Newcomer};
    ASSERT_TRUE(Manager->GetEventChangedObjectsFromGroup(Index, "Lord", "Members", Lost, Gained));
    EXPECT_EQ(Lost, TArray<UObject*>{Heir});
    EXPECT_EQ(Gained, TArray<UObject*>{Newcomer});
    // Newcomer is still in House->Members, but the family no longer reports its groups. The
    // present side counts as empty, so Heir is lost and nobody is gained.
    House->ReportGroups = false;
    ASSERT_TRUE(Manager->GetEventChangedObjectsFromGroup(Index, "Lord", "Members", Lost, Gained));
    EXPECT_EQ(Lost, TArray<UObject*>{Heir}) << "a group no longer reported loses every earlier member";
    EXPECT_TRUE(Gained.IsEmpty());
    // The group is looked up on the named target, and the character has no Members change to
    // report.
    EXPECT_FALSE(Manager->GetEventChangedObjectsFromGroup(Index, "Heir", "Members", Lost, Gained));
}

TEST_F(DisplayTest, DisplayTargetsByTypeAndRequirement)
{
    UEENMTestFamily* Guest = MakeFamily("Guest");
    // Activate() passes just House and Heir, so the third target has to be filled from the
    // universe, where Guest is the one candidate.
    Manager->Universe = {Guest};
    AddTarget(Court, "Family", "Guest");
    // The single entry belongs to target 0, so it hides Lord. Heir and Guest sit at positions 1
    // and 2, past the end of the list, and a target without an entry is not hidden by it.
    Court->DisplayTargets = {Boolean(Court, false)};
    const int32 Index = Activate();
    // Created objects are put straight into the active record, so no outcome has to create them.
    // They follow the same type rule as targets: the location is shown and the character is not.
    Manager->ActiveEvents[Index].CreatedObjects.Add("Town", Make<UEENMTestLocation>());
    Manager->ActiveEvents[Index].CreatedObjects.Add("Child", MakeCharacter("Child"));
    TArray<UObject*> Shown;
    ASSERT_TRUE(Manager->GetEventDisplayTargets(Index, Shown));
    ASSERT_EQ(Shown.Num(), 2) << "the guest, listed beyond DisplayTargets, and the created town; characters are not displayed";
    // Targets come before created objects, so Guest is first and the town second.
    EXPECT_EQ(Shown[0], Guest);
    EXPECT_TRUE(Shown[1]->IsA<UEENMTestLocation>());

    // A null entry hides its target just as a false one does, so Lord stays out.
    Court->DisplayTargets = {nullptr};
    UEENMTestLocation* Ruin = Make<UEENMTestLocation>();
    Manager->ActiveEvents[Index].CreatedObjects.Add("Ruin", Ruin);
    // Marking sets a flag and leaves the pointer in CreatedObjects, so the query itself has to
    // filter it out. Guest and the town remain, which keeps the count at 2.
    Ruin->MarkPendingKill();
    ASSERT_TRUE(Manager->GetEventDisplayTargets(Index, Shown));
    EXPECT_EQ(Shown.Num(), 2) << "a missing display requirement skips its target, and a dying created object is left out";
}

TEST_F(DisplayTest, TargetsAndVariablesForWidgets)
{
    const int32 Index = Activate();
    TMap<FName, UObject*> Targets;
    ASSERT_TRUE(Manager->GetEventTargets(Index, Targets));
    EXPECT_EQ(Targets.FindRef("Lord"), House);
    EXPECT_EQ(Targets.FindRef("Heir"), Heir);
    TArray<UObject*> Array;
    // This query takes the event instead of an index and returns the targets in their declared
    // order.
    ASSERT_TRUE(Manager->GetEventTargetsArray(Court, Array));
    // The extra parentheses keep the preprocessor from splitting the macro argument at the comma
    // inside the braces.
    EXPECT_EQ(Array, (TArray<UObject*>{House, Heir}));
    // E_Other was never triggered, so the answer is false and the two targets left in Array are
    // cleared.
    EXPECT_FALSE(Manager->GetEventTargetsArray(MakeEvent("E_Other"), Array));
    EXPECT_TRUE(Array.IsEmpty());

    FText Title;
    UMaterialInterface* Icon = nullptr;
    ASSERT_TRUE(Manager->GetEventTargetVariableDisplay(Index, "Lord", "Ruler", Title, Icon));
    EXPECT_EQ(Title.ToString(), FString("Ruler"));
    ASSERT_TRUE(Manager->GetEventTargetVariableDisplay(Index, "Heir", "Health", Title, Icon));
    EXPECT_EQ(Title.ToString(), FString("Health"));
    EXPECT_EQ(Icon, nullptr);
    // Variables belong to a target type: Ruler is known for a family but not for a character.
    EXPECT_FALSE(Manager->GetEventTargetVariableDisplay(Index, "Heir", "Ruler", Title, Icon));
}

TEST_F(DisplayTest, ImagesByCategoryFromTheLibrary)
{
    UMaterial* Field = MakeMaterial("M_Field");
    UMaterial* Barn = MakeMaterial("M_Barn");
    UEENM_EventImageLibrary* Library = Make<UEENM_EventImageLibrary>("IL_Events");
    // Adds one image with one category entry. The references point into arrays that may move when
    // they grow, so each is used up before the next image is added.
    auto AddImage = [&](UMaterial* Material, FName Category, FName SubCategory) {
        FEENM_Image& Image = Library->Images.AddDefaulted_GetRef();
        Image.Material = Material;
        FEENM_ImageCategory& Entry = Image.Categories.AddDefaulted_GetRef();
        Entry.Category = Category;
        Entry.SubCategory = SubCategory;
    };
    // Neither of the first two images may be chosen: one fits both categories but has no material,
    // the other has a material but the wrong subcategory.
    AddImage(nullptr, "Harvest", "Summer");
    AddImage(Field, "Harvest", "Winter");
    Manager->ImageLibrary = Library;
    const int32 Index = Activate();
    EXPECT_EQ(Manager->GetActiveEventImageFromCategories(Index), nullptr) << "only an image without a material matches";

    // The library is read at query time, so images added after activation count at once.
    AddImage(Field, "Harvest", "Summer");
    AddImage(Barn, "Harvest", "Summer");
    for (int32 i = 0; i < 10; ++i)
    {
        // Seeding twice with the same value lets the test predict the draw the query will make.
        // With two usable images a draw of 0.3 gives 0.6, cut to 0 for Field, and 0.7 gives 1.4,
        // cut to 1 for Barn. Min() covers a draw of exactly 1, which would give 2. The match holds
        // only while the query makes a single draw and leaves the image without a material out of
        // the count.
        FMath::RandInit(i);
        const int32 Expected = FMath::Min(1, FMath::TruncToInt(FMath::FRand() * 2.f));
        FMath::RandInit(i);
        EXPECT_EQ(Manager->GetActiveEventImageFromCategories(Index), Expected == 0 ? Field : Barn) << i;
    }

    Court->BigIcon.Material = Barn;
    EXPECT_EQ(Manager->GetActiveEventImage(Index), Barn);
    EXPECT_EQ(Court->GetBigIcon(), Barn);
}

TEST_F(DisplayTest, KeywordsAndTheirCategoryIcons)
{
    UMaterial* Scroll = MakeMaterial("M_Scroll");
    UDataTable* Categories = Make<UDataTable>("DT_KeyWordCategories");
    // The table must know its row type before a row of that type is added.
    Categories->SetRowStruct(FEENM_KeyWordCategory::StaticStruct());
    FEENM_KeyWordCategory Row;
    Row.Icon = Scroll;
    ASSERT_TRUE(Categories->AddRow("Law", Row));
    auto MakeKeyWord = [&](const char* Word, FName RowName) {
        UEENM_KeyWordAsset* KeyWord = Make<UEENM_KeyWordAsset>();
        KeyWord->Text.Word = FText::FromString(Word);
        KeyWord->Category.DataTable = Categories;
        KeyWord->Category.RowName = RowName;
        return KeyWord;
    };
    // The list mixes a repeated category, a null entry and a row name that the table lacks. Words
    // skip just the null entry, giving 3, while icons also drop the repeat and the missing row,
    // giving 1.
    Court->KeyWords = {MakeKeyWord("Tithe", "Law"), MakeKeyWord("Levy", "Law"), nullptr, MakeKeyWord("Odd", "Missing")};

    TArray<FText> Words;
    ASSERT_TRUE(Court->GetKeyWords(Words));
    ASSERT_EQ(Words.Num(), 3);
    EXPECT_EQ(Words[1].ToString(), FString("Levy"));
    TArray<UMaterialInterface*> Icons;
    ASSERT_TRUE(Court->GetKeyWordIcons(Icons));
    EXPECT_EQ(Icons, TArray<UMaterialInterface*>{Scroll}) << "one icon for two keywords of one category";
    EXPECT_EQ(UEENM_Event::GetKeyWordCategoryIcon(nullptr), nullptr);
    UDataTable* WrongRows = Make<UDataTable>("DT_Wrong");
    WrongRows->SetRowStruct(FEENM_Keyword::StaticStruct());
    Court->KeyWords[0]->Category.DataTable = WrongRows;
    EXPECT_EQ(UEENM_Event::GetKeyWordCategoryIcon(Court->KeyWords[0]), nullptr) << "a table of another row struct gives no icon";
    // Filled beforehand so that the check shows the text being cleared when the event has no
    // notes.
    FText Notes = FText::FromString("x");
    EXPECT_FALSE(Court->GetDeveloperNotes(Notes));
    EXPECT_TRUE(Notes.IsEmpty());
}

TEST_F(DisplayTest, EveryQueryGivesItsEmptyAnswerOutsideTheActiveList)
{
    // One past the index of the sole active event, which makes it the first index outside the
    // list.
    const int32 Count = Activate() + 1;
    TArray<FText> Texts;
    TArray<UObject*> Objects;
    TArray<UObject*> MoreObjects;
    TMap<FName, float> Floats;
    TMap<FName, bool> Booleans;
    TMap<FName, UObject*> Targets;
    FText Title;
    UMaterialInterface* Icon = nullptr;
    UObject* const Junk = House;
    // Each answer is empty, and every out container has been emptied.
    const struct
    {
        const char* What;
        std::function<bool(int32)> IsEmptyAnswer;
    } Queries[] = {
        {"title", [&](int32 I) { return Manager->GetActiveEventTitle(I, true).IsEmpty(); }},
        {"description", [&](int32 I) { return Manager->GetActiveEventDescription(I).IsEmpty(); }},
        {"image", [&](int32 I) { return Manager->GetActiveEventImage(I) == nullptr; }},
        {"image from categories", [&](int32 I) { return Manager->GetActiveEventImageFromCategories(I) == nullptr; }},
        {"choice custom data", [&](int32 I) { return Manager->GetChoiceCustomData(I, 0, "Any") == -1; }},
        {"changed group objects", [&](int32 I) {
             // The containers are refilled inside the lambda because it runs once for each bad
             // index. Filled once outside, they would already be empty on the second run and prove
             // nothing about clearing.
             Objects = {Junk};
             MoreObjects = {Junk};
             return !Manager->GetEventChangedObjectsFromGroup(I, "Lord", "Members", Objects, MoreObjects) && Objects.IsEmpty() &&
                    MoreObjects.IsEmpty();
         }},
        {"display targets", [&](int32 I) {
             Objects = {Junk};
             return !Manager->GetEventDisplayTargets(I, Objects) && Objects.IsEmpty();
         }},
        {"global data changes", [&](int32 I) {
             Floats = {{"Treasury", 1.f}};
             return !Manager->GetEventGlobalDataChanges(I, Floats) && Floats.IsEmpty();
         }},
        {"outcome display", [&](int32 I) {
             Texts = {FText::FromString("x")};
             return !Manager->GetEventOutComeDisplay(I, Texts) && Texts.IsEmpty();
         }},
        {"script texts", [&](int32 I) {
             Texts = {FText::FromString("x")};
             return !Manager->GetEventScriptTexts(I, Texts) && Texts.IsEmpty();
         }},
        {"boolean changes", [&](int32 I) {
             Booleans = {{"Ruler", true}};
             return !Manager->GetEventTargetBooleanChanges(I, "Lord", Booleans) && Booleans.IsEmpty();
         }},
        {"float changes", [&](int32 I) {
             Floats = {{"Gold", 1.f}};
             return !Manager->GetEventTargetFloatChanges(I, "Lord", Floats) && Floats.IsEmpty();
         }},
        {"variable display", [&](int32 I) { return !Manager->GetEventTargetVariableDisplay(I, "Lord", "Gold", Title, Icon); }},
        {"targets", [&](int32 I) {
             Targets = {{"Lord", Junk}};
             return !Manager->GetEventTargets(I, Targets) && Targets.IsEmpty();
         }},
    };
    // The nearest invalid index on each side of the list, which catches a missing check at either
    // bound.
    for (const int32 Index : {-1, Count})
    {
        for (const auto& Query : Queries)
        {
            EXPECT_TRUE(Query.IsEmptyAnswer(Index)) << Query.What << " at " << Index;
        }
    }
}

TEST_F(DisplayTest, ChoiceCustomDataIsTheSumOverTheChoicesBoundScripts)
{
    // Adds a script to choice 0 and returns it, so that a test can change its value later.
    auto AddScript = [&](int32 Value) {
        UEENMTestScript* Script = Node<UEENMTestScript>(Court);
        Script->CustomValue = Value;
        Court->Choices[0].Scripts.AddDefaulted_GetRef().ScriptInstance = Script;
        return Script;
    };
    UEENMTestScript* First = AddScript(2);
    AddScript(5);
    // A selector whose script instance stays unset; it must be skipped and not dereferenced.
    Court->Choices[0].Scripts.AddDefaulted();
    AddChoice(Court, 0.f, 0.f);
    const int32 Index = Activate();
    // 2 + 5 from the two scripts, and nothing from the empty selector.
    EXPECT_EQ(Manager->GetChoiceCustomData(Index, 0, "Levy"), 7) << "a selector without a script adds nothing";
    EXPECT_EQ(First->Event.Get(), Court);
    EXPECT_EQ(First->Manager.Get(), Manager);
    EXPECT_EQ(First->GetWorld(), World());
    // Two different answers: 0 is the sum of an existing choice without scripts, -1 means that the
    // choice does not exist.
    EXPECT_EQ(Manager->GetChoiceCustomData(Index, 1, "Levy"), 0) << "a choice without scripts";
    EXPECT_EQ(Manager->GetChoiceCustomData(Index, 2, "Levy"), -1) << "no such choice";
    // The value is read again on each query. MAX_int32 + 5 does not fit in an int32, so the sum
    // has to stop at the limit instead of wrapping to a negative number.
    First->CustomValue = MAX_int32;
    EXPECT_EQ(Manager->GetChoiceCustomData(Index, 0, "Levy"), MAX_int32) << "the sum saturates";
}

TEST_F(DisplayTest, RecordsWithoutChangesOrTextsAnswerFalse)
{
    Court->Outcomes[0].ShowOutcome = true;
    const int32 Index = Activate();
    TMap<FName, float> Changes;
    EXPECT_FALSE(Manager->GetEventGlobalDataChanges(Index, Changes)) << "no choice yet";
    bool bCleared = false;
    ASSERT_TRUE(Manager->MakeEventChoice(Index, 0, bCleared, true));
    EXPECT_FALSE(Manager->GetEventGlobalDataChanges(Index, Changes)) << "the outcome changed no global data";
    EXPECT_TRUE(Changes.IsEmpty());
    TArray<FText> Texts;
    EXPECT_FALSE(Manager->GetEventScriptTexts(Index, Texts));
    // Here the event's own definition is emptied and not the active record, which turns the answer
    // to false even though a choice was made.
    Court->Outcomes.Empty();
    EXPECT_FALSE(Manager->GetEventOutComeDisplay(Index, Texts)) << "an event without outcomes shows none";
}

TEST_F(DisplayTest, ABooleanOfTheVariableNameComesBeforeAFloatAndIconsAreResolved)
{
    UMaterial* Crown = MakeMaterial("M_Crown");
    // Entry 0 is the family type. The new float shares its name with that type's first boolean but
    // has another title, so the title returned tells which of the two was found.
    FEENM_TargetType& Family = Manager->TargetTypes[0];
    FEENM_TargetFloat& Shadow = Family.Floats.AddDefaulted_GetRef();
    Shadow.Name = "Ruler";
    Shadow.Title = FText::FromString("Rule as a number");
    Family.Booleans[0].Icon = Crown;
    const int32 Index = Activate();
    FText Title;
    UMaterialInterface* Icon = nullptr;
    ASSERT_TRUE(Manager->GetEventTargetVariableDisplay(Index, "Lord", "Ruler", Title, Icon));
    EXPECT_EQ(Title.ToString(), FString("Ruler"));
    EXPECT_EQ(Icon, Crown);
    EXPECT_FALSE(Manager->GetEventTargetVariableDisplay(Index, "Nobody", "Ruler", Title, Icon));
}
