/*
 * Gives the test classes their recorded or canned behaviour and tells the manager which functions
 * read and write each target type. The manager's constructor stores those functions by name, so
 * renaming one in a test class still compiles but breaks the lookup. The manager hands out lists
 * that the tests fill, while the script and the listener write down what happens to them for the
 * tests to compare.
 */
#include "EENMTestTypes.h"

#include "UObject/UObjectGlobals.h"

bool UEENMTestFamily::AddChildEvent_Implementation(UEENM_ChildEvent* InEvent)
{
    // Each call is accepted and appended, so an event given twice is listed twice.
    ChildEvents.Add(InEvent);
    return true;
}

void UEENMTestFamily::GetEventObjectGroups_Implementation(TArray<FEENM_TargetObjects>& OutGroups)
{
    if (!ReportGroups)
    {
        // OutGroups is left as it came in. With ReportGroups on, one group is added even if the
        // family has no members.
        return;
    }
    FEENM_TargetObjects& Group = OutGroups.AddDefaulted_GetRef();
    Group.GroupName = "Members";
    Group.Objects = Members;
}

void UEENMTestFamily::GetCustomTitles_Implementation(TMap<FName, FText>& CustomTitles)
{
    // Becomes an additional text argument of the target: a family targeted as Lord gets
    // Lord_Motto.
    CustomTitles.Add("Motto", FText::FromString("Ever onward"));
}

void UEENMTestScript::RunScript(const TArray<UObject*>& Targets)
{
    ++Runs;
    LastTargets = Targets;
    if (RunLog)
    {
        // Several scripts can share one log, which then shows the order in which they ran.
        RunLog->Add(GetFName());
    }
    // With OnlyNameTheObject set, GetCreatedObjectData still announces a name and a class, but no
    // object is made here.
    if (!CreateName.IsNone() && !OnlyNameTheObject)
    {
        UEENMTestCharacter* Created = NewObject<UEENMTestCharacter>(GetTransientPackage());
        Created->Title = FText::FromString("Newcomer");
        CreatedObject = Created;
    }
    if (!FormattingToken.IsEmpty())
    {
        // Has an effect only after Bind has given the script its event and manager.
        AddEventFormatting(FormattingToken, FormattingText);
    }
}

void UEENMTestScript::GetCreatedObjectData_Implementation(FName& OutName, UClass*& OutClass) const
{
    // Without a CreateName both output values keep what the caller put in them.
    if (!CreateName.IsNone())
    {
        OutName = CreateName;
        OutClass = UEENMTestCharacter::StaticClass();
    }
}

void UEENMTestListener::BindTo(AEENM_EventManager* Manager)
{
    // The handlers are bound by name through reflection, so they must stay UFUNCTIONs. All of them
    // append to one list, so Calls shows the order across different delegates. OnLoaded is not
    // bound here.
    Manager->OnActiveEventListChanged.AddDynamic(this, &UEENMTestListener::OnListChanged);
    Manager->OnActiveEventRemoved.AddDynamic(this, &UEENMTestListener::OnRemoved);
    Manager->OnNewActiveEvent.AddDynamic(this, &UEENMTestListener::OnNew);
    Manager->OnActiveEventChoice.AddDynamic(this, &UEENMTestListener::OnChoice);
    Manager->OnActiveEventOutcomes.AddDynamic(this, &UEENMTestListener::OnOutcomes);
    Manager->OnChoiceHovered.AddDynamic(this, &UEENMTestListener::OnHovered);
    Manager->OnChoiceUnhovered.AddDynamic(this, &UEENMTestListener::OnUnhovered);
}

namespace
{
// Nothing here checks that the target class has functions of these names.
FEENM_TargetFloat MakeFloat(const char* Name, const char* Getter, const char* BaseGetter, const char* Setter, const char* Title)
{
    FEENM_TargetFloat Float;
    Float.Name = Name;
    Float.Getter.FunctionName = Getter;
    Float.BaseGetter.FunctionName = BaseGetter;
    Float.Setter.FunctionName = Setter;
    Float.Title = FText::FromString(Title);
    return Float;
}

// The name doubles as the title, and there is no base getter.
FEENM_TargetBoolean MakeBoolean(const char* Name, const char* Getter, const char* Setter)
{
    FEENM_TargetBoolean Boolean;
    Boolean.Name = Name;
    Boolean.Getter.FunctionName = Getter;
    Boolean.Setter.FunctionName = Setter;
    Boolean.Title = FText::FromString(Name);
    return Boolean;
}

FEENM_GlobalData MakeGlobal(const char* Name, const char* Getter, const char* Setter, const char* Title)
{
    FEENM_GlobalData Global;
    Global.Name = Name;
    Global.Getter.FunctionName = Getter;
    Global.Setter.FunctionName = Setter;
    Global.Title = FText::FromString(Title);
    return Global;
}
} // namespace

AEENMTestEventManager::AEENMTestEventManager()
{
    // This reference is valid only until the next entry is added to TargetTypes, so each type is
    // completed before the following one begins.
    FEENM_TargetType& Family = TargetTypes.AddDefaulted_GetRef();
    Family.TargetType = "Family";
    Family.Class = UEENMTestFamily::StaticClass();
    Family.AllowDisplayed = true;
    Family.Floats.Add(MakeFloat("Gold", "GetGold", "GetBaseGold", "SetGold", "Gold"));
    Family.Booleans.Add(MakeBoolean("Ruler", "IsRuler", "SetRuler"));

    FEENM_TargetType& Character = TargetTypes.AddDefaulted_GetRef();
    Character.TargetType = "Character";
    Character.Class = UEENMTestCharacter::StaticClass();
    // The accessors differ in shape on purpose of coverage: GetAge takes the name and SetAge only
    // the value, while GetHealth takes nothing and SetHealth takes name and value.
    Character.Floats.Add(MakeFloat("Age", "GetAge", "", "SetAge", "Age"));
    Character.Floats.Add(MakeFloat("Health", "GetHealth", "GetBaseHealth", "SetHealth", "Health"));
    Character.Booleans.Add(MakeBoolean("Adult", "GetAdult", "SetAdult"));

    // Has no variables, and its class does not implement the target interface.
    FEENM_TargetType& Location = TargetTypes.AddDefaulted_GetRef();
    Location.TargetType = "Location";
    Location.Class = UEENMTestLocation::StaticClass();
    Location.AllowDisplayed = true;

    GlobalDataTypes.Add(MakeGlobal("Treasury", "GetTreasury", "SetTreasury", "Treasury"));
    GlobalDataTypes.Add(MakeGlobal("Piety", "GetPiety", "SetPiety", ""));

    FEENM_CategoryFunction& War = CategoryRequirements.AddDefaulted_GetRef();
    War.CategoryName = "War";
    // Answers false for the objects listed in WarForbidden.
    War.FunctionName = "IsWarAllowed";
}

bool AEENMTestEventManager::GatherTargets(const TArray<FName>& TypeFilter, TArray<UObject*>& OutTargets)
{
    ++GatherCalls;
    // TypeFilter is ignored: the whole Universe is returned whatever types are asked for,
    // replacing what OutTargets held.
    OutTargets = Universe;
    return OutTargets.Num() > 0;
}

bool AEENMTestEventManager::GetAllLoadedModCollections(TArray<UEENM_EventCollection*>& ModEventCollections)
{
    // Replaces the caller's list, and reports false when no collection was registered.
    ModEventCollections = ModCollections;
    return ModCollections.Num() > 0;
}
