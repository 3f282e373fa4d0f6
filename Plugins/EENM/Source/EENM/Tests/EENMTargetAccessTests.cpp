/*
 * Checks how values travel between the targets of an active event and the code that asks for them:
 * the manager's accessors, the data and requirement nodes, and bound scripts. Set-up activates one
 * event with House as Lord and a character as Heir, and queries then find these slots by name.
 * Declared variables are read once and kept on the cached target, while undeclared names fall back
 * to functions of the object, so several tests change the object and read again to tell a kept
 * value from a live one. Nodes have to be evaluated while an FEENM_CurrentManagerScope is alive.
 */
#include "EENMTestFixture.h"
#include "EENM_CachedTarget.h"
#include "EENM_CurrentManager.h"
#include "EENM_LookupNodes.h"

namespace
{
// Gives every test one active event, so ActiveEvents[0] and its two cached targets can be used
// without further checks.
class TargetAccessTest : public FEENMTest
{
protected:
    UEENMTestFamily* House = nullptr;
    UEENMTestCharacter* Heir = nullptr;
    UEENM_Event* Court = nullptr;

    void SetUp() override
    {
        FEENMTest::SetUp();
        House = MakeFamily("House", 20.f);
        Heir = MakeCharacter("Heir", House, 17.f);
        Court = MakeEvent("E_Court");
        AddTarget(Court, "Family", "Lord");
        AddTarget(Court, "Character", "Heir");
        // A failed assertion in SetUp keeps the test body from running, so the bodies may rely on
        // the record. The targets are given in slot order.
        ASSERT_TRUE(Manager->TriggerSpecificEvent(Court, {House, Heir}));
    }

    // Slot 0 is Lord and slot 1 is Heir. The values read so far are stored on these entries.
    UEENM_CachedTarget* Entry(int32 Slot) const { return Manager->ActiveEvents[0].Targets[Slot]; }

    // Builds a new selector on every call, so no function pointer carries over between reads. An
    // old value that comes back must therefore have been kept by the cached target.
    float Float(FName Target, FName Name, bool bBase = false)
    {
        FEENM_TargetFloatSelector Selector;
        Selector.TargetName = Target;
        Selector.FloatName = Name;
        FEENM_TargetFunction NoOverride;
        return Manager->GetTargetFloatValue(Court, Selector, NoOverride, bBase);
    }

    // Inside this class the name hides the helper that builds a constant requirement node.
    bool Boolean(FName Target, FName Name)
    {
        FEENM_TargetBooleanSelector Selector;
        Selector.TargetName = Target;
        Selector.BooleanName = Name;
        return Manager->GetTargetBooleanValue(Court, Selector);
    }

    template <typename T> T* CourtNode() { return Node<T>(Court); }

    float Evaluate(const UEENM_Data* Node)
    {
        // The scope names the manager that nodes work with and ends on return, so every evaluation
        // needs its own.
        FEENM_CurrentManagerScope Scope(Manager);
        return Node->CalculateValue();
    }
    bool Evaluate(const UEENM_Requirement* Node)
    {
        FEENM_CurrentManagerScope Scope(Manager);
        return Node->IsRequirementTrue();
    }
};
} // namespace

TEST_F(TargetAccessTest, DeclaredFloatsAreReadOnceThroughTheirGetters)
{
    EXPECT_EQ(Float("Lord", "Gold"), 20.f) << "a getter that takes the name";
    EXPECT_EQ(Float("Heir", "Health"), 50.f) << "a getter without the name";
    // Base values have a map of their own, so 40 and the 50 read above do not overwrite each
    // other.
    EXPECT_EQ(Float("Heir", "Health", true), 40.f) << "the base getter";
    EXPECT_EQ(Float("Heir", "Age", true), 17.f) << "without a base getter the base value is the getter's";
    House->Gold = 99.f;
    EXPECT_EQ(Float("Lord", "Gold"), 20.f) << "the first value read stays for the cached target";
    EXPECT_EQ(Entry(0)->FloatMap.FindRef("Gold"), 20.f);
    EXPECT_EQ(Entry(1)->FloatBaseMap.FindRef("Health"), 40.f);
}

TEST_F(TargetAccessTest, UndeclaredVariablesAreFunctionsOfTheObjectOrNothing)
{
    EXPECT_EQ(Float("Lord", "Prestige"), 7.5f);
    EXPECT_EQ(Float("Lord", "Unknown"), 0.f);
    // The 0 above is only a result. Had it been stored, the key would be in the map.
    EXPECT_FALSE(Entry(0)->FloatMap.Contains("Unknown")) << "nothing is cached for a name that is nothing";
    EXPECT_EQ(Float("Lord", "Wrong"), 0.f) << "a function of another shape is not called";
    EXPECT_EQ(Float("Nobody", "Gold"), 0.f);
    // Asked once before Ruler is set and once after. A cached answer would stay false.
    EXPECT_FALSE(Boolean("Lord", "IsRuler"));
    House->Ruler = true;
    EXPECT_TRUE(Boolean("Lord", "IsRuler")) << "a function named like an undeclared boolean is called each time";
    EXPECT_FALSE(Boolean("Lord", "Unknown"));
}

TEST_F(TargetAccessTest, DeclaredBooleansAreCachedAndSettersDoNotTouchTheCache)
{
    EXPECT_TRUE(Boolean("Heir", "Adult"));
    FEENM_TargetBooleanSelector Adult;
    Adult.TargetName = "Heir";
    Adult.BooleanName = "Adult";
    EXPECT_TRUE(Manager->SetTargetBooleanValue(Court, Adult, false));
    // The setter changed the object itself, while the cached target keeps the true it read first.
    EXPECT_FALSE(Heir->Adult);
    EXPECT_TRUE(Boolean("Heir", "Adult")) << "the value read earlier stays";

    FEENM_TargetFloatSelector Age;
    Age.TargetName = "Heir";
    Age.FloatName = "Age";
    EXPECT_TRUE(Manager->SetTargetFloatValue(Court, Age, 18.f)) << "a setter that takes only the value";
    EXPECT_EQ(Heir->Age, 18.f);
    // Prestige can be read, being a function of the object, but it has no declaration and so no
    // setter.
    Age.FloatName = "Prestige";
    EXPECT_FALSE(Manager->SetTargetFloatValue(Court, Age, 1.f)) << "only declared floats have setters";
    EXPECT_FALSE(Manager->AddTagToTarget(Court, "Nobody", "Tag"));
    EXPECT_TRUE(Manager->AddTagToTarget(Court, "Lord", "Tag"));
    // Exactly one tag, so the refused call for Nobody left nothing on House.
    EXPECT_EQ(House->Tags, TArray<FName>{"Tag"});
}

TEST_F(TargetAccessTest, TargetsWithOverrideFunctionsAndTypesByFirstMatch)
{
    FEENM_TargetSelector Head;
    Head.TargetName = "Lord";
    EXPECT_EQ(Manager->GetTarget(Court, Head), House);
    Head.OverrideFunction = "GetHead";
    EXPECT_EQ(Manager->GetTarget(Court, Head), Heir);
    EXPECT_TRUE(Head.FunctionPtr.IsValid()) << "the override function is cached";
    // The selector still carries the pointer found for GetHead. Getting House rather than Heir
    // shows that this pointer is not used for a different function name.
    Head.OverrideFunction = "Missing";
    EXPECT_EQ(Manager->GetTarget(Court, Head), House) << "a missing override gives the object itself";

    // UObject is a base of all target classes, so this type matches everything and wins as soon as
    // it stands first. Its fields are filled before the swap, because afterwards the reference
    // would denote the element moved into the last place.
    FEENM_TargetType& Any = Manager->TargetTypes.AddDefaulted_GetRef();
    Any.TargetType = "Any";
    Any.Class = UObject::StaticClass();
    Manager->TargetTypes.Swap(0, Manager->TargetTypes.Num() - 1);
    Manager->CachedTargets.SetNum(1);
    // The index has to lie inside the pool, hence the resizing. With a null element there,
    // SetCachedTarget must provide the entry itself.
    Manager->CachedTargets[0] = nullptr;
    Manager->SetCachedTarget(0, House);
    EXPECT_EQ(Manager->CachedTargets[0]->TypeIndex, 0) << "the first type whose class matches";
}

TEST_F(TargetAccessTest, ACachedFunctionIsNotCalledOnAnObjectOfAnotherClass)
{
    FEENM_TargetFloatSelector Prestige;
    Prestige.TargetName = "Lord";
    Prestige.FloatName = "Prestige";
    FEENM_TargetFunction NoOverride;
    // This first read lets the selector remember the function it found on the family class.
    EXPECT_EQ(Manager->GetTargetFloatValue(Court, Prestige, NoOverride, false), 7.5f);

    UEENM_Event* Market = MakeEvent("E_Market");
    // The slot is again called Lord, so the same selector finds it and only the class of the
    // object differs.
    AddTarget(Market, "Location", "Lord");
    ASSERT_TRUE(Manager->TriggerSpecificEvent(Market, {Make<UEENMTestLocation>()}));
    EXPECT_EQ(Manager->GetTargetFloatValue(Market, Prestige, NoOverride, false), 0.f);
    EXPECT_FALSE(Manager->AddTagToTarget(Market, "Lord", "Tag")) << "an object without the native interface takes no tags";
}

TEST_F(TargetAccessTest, VariableNodesNameTheirTargetAndVariable)
{
    // A declared name that itself contains a colon. Since "Lord:Gold:Total" has to reach it, the
    // text is split at the first colon only: Lord, then Gold:Total.
    FEENM_TargetFloat& Total = Manager->TargetTypes[0].Floats.AddDefaulted_GetRef();
    Total.Name = "Gold:Total";
    Total.Getter.FunctionName = "GetGold";
    const struct
    {
        const char* Name;
        float Value;
    } Cases[] = {{"Lord:Gold", 20.f}, {"Lord:Gold:Total", 20.f}, {"Gold", 0.f}, {"Heir:Health", 50.f}, {"Nobody:Gold", 0.f}};
    for (const auto& Case : Cases)
    {
        UEENM_TargetFloatVariable* Variable = CourtNode<UEENM_TargetFloatVariable>();
        Variable->TargetVariableName = Case.Name;
        EXPECT_EQ(Evaluate(Variable), Case.Value) << Case.Name;
        // The second evaluation runs on a node that has already been used once, and it must give
        // the same result.
        EXPECT_EQ(Evaluate(Variable), Case.Value) << Case.Name << ", again";
        EXPECT_EQ(Variable->GetFullFormula(), FString(Case.Name));
    }

    UEENM_TargetFloatVariable* Supplied = CourtNode<UEENM_TargetFloatVariable>();
    Supplied->TargetVariableName = "Heir:Wealth";
    // The variable name points at Heir, but Function names Lord and GetGold, so the 20 comes from
    // House.
    Supplied->Function.TargetName = "Lord";
    Supplied->Function.FunctionName = "GetGold";
    EXPECT_EQ(Evaluate(Supplied), 20.f) << "another target's function supplies the value";

    UEENM_TargetBooleanVariable* Adult = CourtNode<UEENM_TargetBooleanVariable>();
    Adult->TargetVariableName = "Heir:Adult";
    EXPECT_TRUE(Evaluate(Adult));

    UEENM_TargetTag* Tag = CourtNode<UEENM_TargetTag>();
    Tag->Tag = "Lord:Crowned";
    EXPECT_FALSE(Evaluate(Tag));
    House->Tags.Add("Crowned");
    // The tag was added after the first evaluation, so tags are read from the object each time and
    // not kept.
    EXPECT_TRUE(Evaluate(Tag));
    Tag->Tag = "Crowned";
    EXPECT_FALSE(Evaluate(Tag)) << "no colon, no tag";
}

TEST_F(TargetAccessTest, RelationshipNodesCallTheFirstTargetWithTheSecond)
{
    House->Affinity.Add(Heir, 75.f);
    UEENM_TargetRelationshipFloatChecker* Affinity = CourtNode<UEENM_TargetRelationshipFloatChecker>();
    Affinity->RelationshipName = "AffinityWith";
    // Target1 supplies the object whose function is called, and Target2 is passed to that
    // function, as the formula text shows.
    Affinity->Target1.TargetName = "Lord";
    Affinity->Target2.TargetName = "Heir";
    EXPECT_EQ(Evaluate(Affinity), 75.f);
    EXPECT_EQ(Affinity->GetFullFormula(), FString("Lord->AffinityWith(Heir)"));
    UEENM_TargetRelationshipBooleanChecker* Allied = CourtNode<UEENM_TargetRelationshipBooleanChecker>();
    Allied->RelationshipName = "IsAlliedWith";
    Allied->Target1.TargetName = "Lord";
    Allied->Target2.TargetName = "Heir";
    EXPECT_TRUE(Evaluate(Allied));
    Allied->Target2.TargetName = "Nobody";
    EXPECT_FALSE(Evaluate(Allied));
    // GetGold exists on House but takes a name instead of another target, so it does not have the
    // shape a relationship needs.
    Affinity->RelationshipName = "GetGold";
    EXPECT_EQ(Evaluate(Affinity), 0.f) << "a function of another shape gives 0";
}

TEST_F(TargetAccessTest, CustomValuesOfActiveAndPreSelectedEvents)
{
    // The reference stays valid because this test adds nothing to ActiveEvents; the pending event
    // goes into PreSelectEvents.
    FEENM_ActiveEvent& Record = Manager->ActiveEvents[0];
    Record.CachedCustomData.Add("Half", 2.5f);
    Record.CachedCustomData.Add("MinusHalf", -2.5f);
    Record.CachedCustomIntegers.Add("Count", 4);
    Record.CachedCustomData.Add("Huge", 3e9f);
    const struct
    {
        FName Name;
        float Float;
        int32 Integer;
    } Cases[] = {{"Half", 2.5f, 3}, {"MinusHalf", -2.5f, -2}, {"Count", 4.f, 4}, {"Unknown", 9.f, 9}, {NAME_None, 9.f, 9},
                 {"Huge", 3e9f, MIN_int32} /* past the 32-bit range */};
    UEENM_Scalar* Leaf = Scalar(Court, 0.f);
    for (const auto& Case : Cases)
    {
        FEENM_CustomFloatSelector Selector;
        // The fallback, returned when the custom name is unset or unknown. Count shows that a
        // stored integer also answers a request for a float.
        Selector.Value = 9.f;
        Selector.CustomValue = Case.Name;
        FEENM_CurrentManagerScope Scope(Manager);
        EXPECT_EQ(Leaf->GetCustomFloat(Selector), Case.Float) << Case.Name;
        // Halves go up as they do for the events' own integers: 2.5 gives 3 and -2.5 gives -2.
        EXPECT_EQ(Leaf->GetCustomInteger(Selector), Case.Integer) << Case.Name;
    }

    UEENM_Event* Pending = MakeEvent("E_Pending");
    FEENM_ActiveEvent& PreSelected = Manager->PreSelectEvents.AddDefaulted_GetRef();
    PreSelected.Event = Pending;
    PreSelected.CachedCustomData.Add("Treasury", 40.f);
    PreSelected.CachedCustomRequirement.Add("Ready", true);
    UEENM_Scalar* PendingLeaf = Scalar(Pending, 0.f);
    FEENM_CustomFloatSelector Selector;
    Selector.Value = 1.f;
    Selector.CustomValue = "Treasury";
    FEENM_GlobalDataSelector Global;
    Global.Name = "Treasury";
    // Covers the rest of the test, since the nodes below are called directly and not through
    // Evaluate.
    FEENM_CurrentManagerScope Scope(Manager);
    EXPECT_EQ(PendingLeaf->GetCustomFloat(Selector), 1.f) << "custom floats are read from active events only";
    EXPECT_EQ(PendingLeaf->GetGlobalData(Global), 40.f) << "the event's custom value wins over the global data";
    UEENM_Global* GlobalNode = Node<UEENM_Global>(Pending);
    GlobalNode->GlobalDataName = "Treasury";
    // Treasury exists as global data with the value 0, so the node stops there and does not reach
    // the custom 40 that GetGlobalData returned above.
    EXPECT_EQ(GlobalNode->CalculateValue(), 0.f) << "the node asks the global data first";
    GlobalNode->GlobalDataName = "Half";
    // Half belongs to Court's record. The node looks only at its own event, Pending, and finds
    // nothing there.
    EXPECT_EQ(GlobalNode->CalculateValue(), 0.f);
    UFEENM_CustomBoolean* Ready = Node<UFEENM_CustomBoolean>(Pending);
    Ready->CustomRequirement = "Ready";
    EXPECT_TRUE(Ready->IsRequirementTrue());
    Ready->CustomRequirement = "Other";
    EXPECT_FALSE(Ready->IsRequirementTrue());
    Manager->PreSelectEvents.Empty();
}

TEST_F(TargetAccessTest, GlobalDataIsReadAndWrittenThroughTheManagersFunctions)
{
    Manager->Treasury = 12.f;
    Manager->Piety = 3.f;
    // The flag limits CacheGlobalDatas to one run per pass. Lowering it forces a new read, and the
    // second call below finds it raised and keeps 12.
    Manager->GatheredGlobalData = false;
    Manager->CacheGlobalDatas();
    EXPECT_EQ(Manager->GlobalDataTypes[0].CachedValue, 12.f);
    EXPECT_EQ(Manager->GlobalDataTypes[1].CachedValue, 3.f);
    Manager->Treasury = 30.f;
    Manager->CacheGlobalDatas();
    EXPECT_EQ(Manager->GlobalDataTypes[0].CachedValue, 12.f) << "once per pass";
    // Asks the getter and returns the current 30, while the stored value stays at 12.
    EXPECT_EQ(Manager->CacheGlobalData("Treasury"), 30.f);
    EXPECT_EQ(Manager->GlobalDataTypes[0].CachedValue, 12.f) << "CacheGlobalData does not store";
    EXPECT_EQ(Manager->CacheGlobalData("Nothing"), 0.f);

    Manager->SetGlobalData("Piety", 8.f);
    EXPECT_EQ(Manager->Piety, 8.f);
    // SetGlobalData refreshes the stored value too, so later reads in the same pass see 8.
    EXPECT_EQ(Manager->GlobalDataTypes[1].CachedValue, 8.f);
    Manager->SetGlobalData("Nothing", 5.f);

    FEENM_GlobalData& WriteOnly = Manager->GlobalDataTypes.AddDefaulted_GetRef();
    WriteOnly.Name = "Grain";
    // Borrows the Treasury setter, so the write can be seen in a field the manager already has.
    WriteOnly.Setter.FunctionName = "SetTreasury";
    Manager->SetGlobalData("Grain", 5.f);
    EXPECT_EQ(Manager->Treasury, 5.f);
    // After a write the stored value comes from the getter, not from the argument, which is why it
    // is 0 and not 5.
    EXPECT_EQ(Manager->GlobalDataTypes.Last().CachedValue, 0.f) << "without a getter the cached value is 0";
    EXPECT_EQ(Manager->GetGlobalDataTitle("Treasury").ToString(), FString("Treasury"));
    EXPECT_TRUE(Manager->GetGlobalDataTitle("Nothing").IsEmpty());

    UEENM_Global* Node = CourtNode<UEENM_Global>();
    Node->GlobalDataName = "Piety";
    EXPECT_EQ(Evaluate(Node), 8.f);
    EXPECT_EQ(Node->GetFullFormula(), FString("Piety"));
}

TEST_F(TargetAccessTest, TheCategoryObjectForGlobalDataGetters)
{
    UEENMTestFamily* Other = MakeFamily("Other");
    // Clears the balancer's object, and the record made in SetUp holds none either, so there is
    // nothing to return.
    Manager->Balancer->SetCategoryObject(nullptr, false);
    EXPECT_EQ(Manager->GetEventCategoryObject(), nullptr);
    Manager->ActiveEvents[0].CategoryObject = House;
    EXPECT_EQ(Manager->GetEventCategoryObject(), House) << "the first active event's category object";
    Manager->Balancer->SetCategoryObject(Other, false);
    EXPECT_EQ(Manager->GetEventCategoryObject(), House) << "outside a pass";
    // A non-empty candidate list is what counts as being inside a pass; an empty default record is
    // enough.
    Manager->PreSelectEvents.AddDefaulted();
    EXPECT_EQ(Manager->GetEventCategoryObject(), Other) << "during a pass";
    Manager->PreSelectEvents.Empty();
}

TEST_F(TargetAccessTest, ScriptQueriesAnswerThroughTheirBindingOrGiveEmptyValues)
{
    Manager->ActiveEvents[0].CachedCustomData.Add("Tithe", 2.5f);
    UEENMTestScript* Script = Node<UEENMTestScript>(Court);
    FEENM_TargetSelector Lord;
    Lord.TargetName = "Lord";
    FEENM_TargetFloatSelector Gold;
    Gold.TargetName = "Lord";
    Gold.FloatName = "Gold";
    FEENM_TargetBooleanSelector Adult;
    Adult.TargetName = "Heir";
    Adult.BooleanName = "Adult";
    FEENM_GlobalDataSelector Tithe;
    Tithe.Name = "Tithe";
    FEENM_CustomFloatSelector Custom;
    Custom.CustomValue = "Tithe";
    Custom.Value = 9.f;

    EXPECT_EQ(Script->GetTarget(Lord), nullptr);
    EXPECT_EQ(Script->GetTargetFloat(Gold), 0.f);
    EXPECT_FALSE(Script->GetTargetBoolean(Adult));
    EXPECT_EQ(Script->GetGlobalData(Tithe), 0.f);
    // Without a binding even the selector's own fallback of 9 is not used, and the result is 0.
    EXPECT_EQ(Script->GetCustomFloat(Custom), 0.f);
    EXPECT_EQ(Script->GetCustomInteger(Custom), 0);
    EXPECT_EQ(Script->GetWorld(), nullptr) << "an event asset has no world";

    // From here on the script knows its event and manager, so the same selectors give real values.
    // Tithe is a custom value of Court and answers both the global and the custom query.
    Script->Bind(Court, Manager);
    EXPECT_EQ(Script->GetTarget(Lord), House);
    EXPECT_EQ(Script->GetTargetFloat(Gold), 20.f);
    EXPECT_TRUE(Script->GetTargetBoolean(Adult));
    EXPECT_EQ(Script->GetGlobalData(Tithe), 2.5f);
    EXPECT_EQ(Script->GetCustomFloat(Custom), 2.5f);
    EXPECT_EQ(Script->GetCustomInteger(Custom), 3);
    EXPECT_EQ(Script->GetWorld(), World());

    // Created inside the manager instead of the event, so its chain of outers leads to a world.
    EXPECT_EQ(Node<UEENMTestScript>(Manager)->GetWorld(), World()) << "an unbound script finds the world along its outers";
    EXPECT_EQ(UEENMTestScript::StaticClass()->GetDefaultObject()->GetWorld(), nullptr);
}
