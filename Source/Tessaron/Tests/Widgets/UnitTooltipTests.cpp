/*
 * Exercises the tooltips for military units, unit lists, morale, skills, delegations and locations
 * through their static create, hover and unhover functions. A hover creates a tooltip and files it
 * with the controller under a name-derived ID, which is where the tests look it up. Tests that
 * call a create function directly register the result themselves before closing it by ID. Expected
 * results come from public state, from delegate binding lists, or from the shared widget log,
 * which is emptied just before the events being counted.
 */
#include "Characters/DelegationData.h"
#include "Characters/MilitaryUnitBase.h"
#include "Characters/MilitaryUnitData.h"
#include "Characters/SkillData.h"
#include "Conflicts/ConflictResolutionState.h"
#include "Families/FamilyBase.h"
#include "Locations/LocationBase.h"
#include "Locations/ResourceData.h"
#include "TooltipWorldFixture.h"

#include <optional>
#include <vector>

namespace
{
// T appears only in the return type, so callers must spell it out. The argument is a plain UClass,
// so a class that is not a T still compiles; the test for refused classes depends on that.
template <typename T> TSoftClassPtr<T> ClassOf(UClass* Class)
{
    return TSoftClassPtr<T>(Class);
}
// Both are built during static initialisation, before any fixture has run its SetUp.
const TSoftClassPtr<UUnitTooltip> UnitClass(UWidgetTestUnitTooltip::StaticClass());
const TSoftClassPtr<UUnitListTooltip> UnitListClass(UWidgetTestUnitListTooltip::StaticClass());
} // namespace

// Adds unit data and two kinds of hover target to the tooltip world. Owner is an ordinary widget,
// while OwningWidget carries a TooltipID, so tests using it can also check which ID it remembers.
class FUnitTooltips : public FTooltipWorldTest
{
protected:
    UWidgetTestOwner* Owner = nullptr;
    UWidgetWithTooltipBase* OwningWidget = nullptr;
    UMilitaryUnitData* Spearmen = nullptr;

    void SetUp() override
    {
        // The base must be set up first, because the lines below use the Controller and
        // GameInstance inherited from it.
        FTooltipWorldTest::SetUp();
        Owner = MakeOwner(FVector2D(600.f, 400.f));
        OwningWidget = CreateWidget<UWidgetWithTooltipBase>(Controller, UWidgetTestOwningWidget::StaticClass());
        OwningWidget->SetupStrategyController();
        Spearmen = NewObject<UMilitaryUnitData>(GameInstance, FName("DA_Spearmen"));
        // With a starting health of 100, one unit's truncated health is also its percentage, which
        // keeps the expected averages easy to work out.
        Spearmen->PlaygroundHealth = 100;
    }
    // Without a name the engine picks a unique one, which suits units whose ID is not looked up.
    // Tests that expect a certain tooltip ID must pass a name, since the ID is built from it. Null
    // data means Spearmen, so a unit without data needs its field cleared afterwards.
    UMilitaryUnitBase* MakeUnit(const char* Name, UMilitaryUnitData* Data = nullptr)
    {
        UMilitaryUnitBase* Unit = NewObject<UMilitaryUnitBase>(GameInstance, UMilitaryUnitBase::StaticClass(), Name ? FName(Name) : NAME_None);
        Unit->MilitaryUnitData = Data ? Data : Spearmen;
        return Unit;
    }
    // Null means either that nothing is open under the ID or that the open tooltip is not a T; a
    // test that gets null cannot tell the two apart.
    template <typename T> T* OpenUnder(FName ID) const { return Cast<T>(Controller->TooltipWidgets.FindRef(ID)); }
};

// The average is the summed health over the summed starting health, as a whole percentage. In the
// first case 50.7 and 40.2 count as 50 and 40, and 90 of 200 gives 45.
TEST_F(FUnitTooltips, AverageHealthTruncatesEachUnitAndThePercentage)
{
    UMilitaryUnitData* Frail = NewObject<UMilitaryUnitData>(GameInstance);
    // A starting health of zero makes the divisor zero when the list holds nothing but such units;
    // the expected answer is then 0.
    Frail->PlaygroundHealth = 0;
    struct FPool
    {
        float Health;
        float Stamina;
        bool Social;
        UMilitaryUnitData* Data;
    };
    struct FCase
    {
        const char* Name;
        // An empty optional stands for a null entry in the unit list, not for a unit with zero
        // health.
        std::vector<std::optional<FPool>> Units;
        int32 Expected;
    };
    const std::vector<FCase> Cases = {
        {"each value truncated as it is added", {FPool{50.7f, 0.f, false, nullptr}, FPool{40.2f, 0.f, false, nullptr}}, 45},
        {"social stamina where the unit uses it", {FPool{10.f, 80.f, true, nullptr}, FPool{20.f, 0.f, false, nullptr}}, 50},
        {"missing entries are skipped", {std::nullopt, FPool{99.9f, 0.f, false, nullptr}}, 99},
        {"no starting health at all", {FPool{30.f, 0.f, false, Frail}, FPool{30.f, 0.f, false, Frail}}, 0},
        {"nobody", {}, 0},
    };
    for (const FCase& Case : Cases)
    {
        TArray<UUnitBase*> Units;
        for (const std::optional<FPool>& Pool : Case.Units)
        {
            UMilitaryUnitBase* Unit = Pool ? MakeUnit(nullptr, Pool->Data) : nullptr;
            if (Unit)
            {
                Unit->Health = Pool->Health;
                Unit->SocialStamina = Pool->Stamina;
                Unit->UseSocialStamina = Pool->Social;
            }
            // Null is added too, so that the function under test meets the gap itself.
            Units.Add(Unit);
        }
        EXPECT_EQ(UUnitListTooltip::GetAvarageHealth(Units), Case.Expected) << Case.Name;
    }
}

// Sums the upkeep of several units into one entry per resource. Grain comes to 100 + 50 = 150,
// while Coin would reach 700 but stops at its maximum.
TEST_F(FUnitTooltips, UpkeepMergesByResourceWithinItsLimits)
{
    UResourceData* Grain = NewObject<UResourceData>(GameInstance, UResourceData::StaticClass(), FName("Grain"));
    UResourceData* Coin = NewObject<UResourceData>(GameInstance, UResourceData::StaticClass(), FName("Coin"));
    Coin->ClampMax = true;
    // Max is on a different scale from the upkeep values: a Max of 5 holds the total at 500, so
    // one unit of Max equals 100 in Value.
    Coin->Max = 5;
    UMilitaryUnitData* Archers = NewObject<UMilitaryUnitData>(GameInstance);
    Spearmen->UpkeepCost = {{Coin, 300}, {Grain, 100}};
    // Listed in the opposite order to the Spearmen, so the result shows that the first unit
    // decides the order and that merging goes by resource, not by position.
    Archers->UpkeepCost = {{Grain, 50}, {Coin, 400}};
    UMilitaryUnitBase* NoData = MakeUnit("Ghost");
    // MakeUnit replaces null data with Spearmen, so the field has to be cleared after the call.
    NoData->MilitaryUnitData = nullptr;

    const TArray<FResourceValue> Upkeep = UUnitListTooltip::GetUnitsUpkeep({MakeUnit("A"), nullptr, NoData, MakeUnit("B", Archers)});
    ASSERT_EQ(Upkeep.Num(), 2);
    EXPECT_EQ(Upkeep[0].Resource, Coin) << "the order resources first appear in";
    EXPECT_EQ(Upkeep[0].Value, 500) << "300 + 400 held at the resource's maximum";
    EXPECT_EQ(Upkeep[1].Resource, Grain);
    EXPECT_EQ(Upkeep[1].Value, 150);
    EXPECT_TRUE(UUnitListTooltip::GetUnitsUpkeep({}).IsEmpty());
}

// The same unit can have three tooltips open at once because the type adds its own suffix to the
// unit's name. The explicit military and social forms fix UseSocialStamina themselves, while the
// third matches the flag set on the unit.
TEST_F(FUnitTooltips, EachFormOfAUnitHasItsOwnTooltip)
{
    UMilitaryUnitBase* Unit = MakeUnit("Unit_Spears");
    // Set to true so that the military case proves its false comes from the requested type and not
    // from the unit.
    Unit->UseSocialStamina = true;
    struct FCase
    {
        EConflictTooltipType Type;
        const char* ID;
        bool Social;
    };
    for (const FCase& Case : {FCase{EConflictTooltipType::Military, "Unit_Spears_Military", false},
                              FCase{EConflictTooltipType::Social, "Unit_Spears_Social", true},
                              FCase{EConflictTooltipType::DependingOnCurrentConflictType, "Unit_Spears_Details", true}})
    {
        UUnitTooltip::OnUnitTooltipHover(FGeometry(), FPointerEvent(), OwningWidget, UnitClass, Unit, 0.f, Case.Type);
        UUnitTooltip* Open = OpenUnder<UUnitTooltip>(Case.ID);
        ASSERT_TRUE(Open) << Case.ID;
        EXPECT_EQ(Open->UseSocialStamina, Case.Social) << Case.ID;
        EXPECT_EQ(Open->Unit.Get(), Unit);
        EXPECT_EQ(Open->Object.Get(), Unit);
        EXPECT_EQ(Open->GetViewportZOrder(), 100);
        EXPECT_EQ(OwningWidget->TooltipID, FName(Case.ID)) << "an owning widget remembers it";
    }
    // An open ID is not touched; leaving releases the form's own ID.
    UUnitTooltip* Military = OpenUnder<UUnitTooltip>("Unit_Spears_Military");
    // Null here means the ID is already taken; the tooltip opened by the loop stays as it was.
    EXPECT_FALSE(UUnitTooltip::CreateUnitTooltip(Controller, UnitClass, Unit, 0.f, EConflictTooltipType::Military));
    UUnitTooltip::OnUnitTooltipUnhover(FPointerEvent(), OwningWidget, Unit, EConflictTooltipType::Military);
    EXPECT_FALSE(Military->IsOwnerHovered);
    EXPECT_TRUE(OpenUnder<UUnitTooltip>("Unit_Spears_Social")->IsOwnerHovered);

    // Missing or dying units, and classes of another kind, get none.
    Controller->DestroyAllTooltips();
    EXPECT_FALSE(UUnitTooltip::CreateUnitTooltip(Controller, UnitClass, nullptr, 0.f, EConflictTooltipType::Military));
    EXPECT_FALSE(UUnitTooltip::CreateUnitTooltip(Controller, ClassOf<UUnitTooltip>(UWidgetTestTooltip::StaticClass()), Unit, 0.f,
                                                 EConflictTooltipType::Military));
    // Comes last because the wrong-class check above needs a live unit to show that the class is
    // what gets refused.
    Unit->MarkPendingKill();
    EXPECT_FALSE(UUnitTooltip::CreateUnitTooltip(Controller, UnitClass, Unit, 0.f, EConflictTooltipType::Military));
}

// Follows one tooltip object through opening, closing and reuse for another unit. Events must
// reach it while it is open, stop once it closes, and come from the new unit alone after reuse.
TEST_F(FUnitTooltips, AUnitTooltipRefreshesWithItsUnitUntilItCloses)
{
    UMilitaryUnitBase* First = MakeUnit("Unit_First");
    UMilitaryUnitBase* Second = MakeUnit("Unit_Second");
    AConflictResolutionState* Conflict = World->SpawnActor<AConflictResolutionState>();
    GameState->ActiveStates = {Conflict};

    UUnitTooltip* Tooltip = UUnitTooltip::CreateUnitTooltip(Controller, UnitClass, First, 0.f, EConflictTooltipType::Military);
    ASSERT_TRUE(Tooltip);
    EXPECT_EQ(Tooltip->GetConflictResolution(), Conflict);
    Controller->RegisterTooltip(Owner, Tooltip->TooltipID, Tooltip);
    // Drops whatever creation and registration logged, so the count of three covers just the three
    // broadcasts.
    WidgetTestLog().Empty();
    First->PlaygroundHealthChanged.Broadcast(First);
    First->PlaygroundMoraleChanged.Broadcast(First);
    First->PlaygroundModifiersChanged.Broadcast(First);
    EXPECT_EQ(WidgetTestLog().Num(), 3);
    // What a layout bound on the conflict goes with the tooltip.
    Conflict->OnDragStarted.AddDynamic(Tooltip, &UUnitTooltip::OnValueChanged);
    Conflict->OnDisengagingUpdated.AddDynamic(Tooltip, &UUnitTooltip::OnValueChanged);

    Controller->DestroyTooltip(Tooltip->TooltipID, true);
    EXPECT_FALSE(Tooltip->Unit.IsValid());
    WidgetTestLog().Empty();
    First->PlaygroundHealthChanged.Broadcast(First);
    Conflict->OnDragStarted.Broadcast(First);
    Conflict->OnDisengagingUpdated.Broadcast(First);
    EXPECT_TRUE(WidgetTestLog().IsEmpty()) << "a closed tooltip hears nothing";

    // Taken again from the pool it follows only its new unit.
    UUnitTooltip* Reused = UUnitTooltip::CreateUnitTooltip(Controller, UnitClass, Second, 0.f, EConflictTooltipType::Military);
    // The pool hands back the same object, so a binding left over from First would show up as a
    // second log entry below.
    ASSERT_EQ(Reused, Tooltip);
    Controller->RegisterTooltip(Owner, Reused->TooltipID, Reused);
    WidgetTestLog().Empty();
    First->PlaygroundMoraleChanged.Broadcast(First);
    Second->PlaygroundMoraleChanged.Broadcast(Second);
    ASSERT_EQ(WidgetTestLog().Num(), 1);
    EXPECT_EQ(WidgetTestLog()[0], FString("Update Unit_Second_Military"));

    // The tooltip was made during the conflict and is still open, so a null result shows that the
    // conflict is looked up at the time of the call, not remembered from creation.
    GameState->ActiveStates.Empty();
    EXPECT_FALSE(Reused->GetConflictResolution()) << "outside a conflict there is none";
}

// A tooltip for a unit type has no unit behind it: its ID comes from the data asset's name,
// UnitData is set and Unit stays empty.
TEST_F(FUnitTooltips, AUnitTypeFromItsDataIsKeptByTheController)
{
    const TSoftClassPtr<UUnitTooltip> Class = UnitClass;
    UUnitTooltip::OnUnitTooltipHoverFromData(FGeometry(), FPointerEvent(), OwningWidget, Class, Spearmen, 0.f);
    UUnitTooltip* Open = OpenUnder<UUnitTooltip>("DA_Spearmen_Details");
    ASSERT_TRUE(Open);
    EXPECT_EQ(Open->UnitData.Get(), Spearmen);
    EXPECT_FALSE(Open->Unit.IsValid());
    EXPECT_TRUE(Controller->CurrentlyCreatedObjects.Contains(Open));
    EXPECT_EQ(OwningWidget->TooltipID, FName("DA_Spearmen_Details"));
    UUnitTooltip::OnUnitTooltipUnhoverFromData(FPointerEvent(), OwningWidget, Spearmen);
    EXPECT_FALSE(Open->IsOwnerHovered);
    EXPECT_FALSE(UUnitTooltip::CreateUnitTooltipFromData(Controller, Class, nullptr, 0.f));
}

// Here the hover goes through the real pointer path: the tooltip is attached to a widget, and the
// driver moves the pointer over it and lets a frame pass.
TEST_F(FUnitTooltips, AUnitListIsNamedAfterItsWidgetAndShowsItsLiveUnits)
{
    UMilitaryUnitBase* First = MakeUnit("A");
    UMilitaryUnitBase* Second = MakeUnit("B");
    EXPECT_FALSE(UUnitListTooltip::CreateUnitListTooltip(Controller, UnitListClass, "List", {}, 0.f)) << "an empty list";

    UUnitListTooltip::SetWidgetUnitListTooltip(Owner, UnitListClass, {First, Second}, 0.f);
    // Ten units inside the corner given to MakeOwner, and so within the owner's default 100 by 40
    // area. The zero delay lets one frame open the tooltip.
    Driver.MovePointer(FVector2D(610.f, 410.f));
    Driver.AdvanceFrames(1);
    const FName ID(Owner->GetName() + FString("_UnitList"));
    UUnitListTooltip* Open = OpenUnder<UUnitListTooltip>(ID);
    ASSERT_TRUE(Open);
    EXPECT_TRUE(Controller->CurrentlyCreatedObjects.Contains(Open)) << "made outside the pool";
    // The unit dies after the list was taken, so GetUnits has to filter at the time of the call.
    Second->MarkPendingKill();
    TArray<UUnitBase*> Live;
    EXPECT_TRUE(Open->GetUnits(Live));
    EXPECT_EQ(Live, TArray<UUnitBase*>({First}));

    // Bindings a layout made on its units go when it closes.
    First->ValuesChanged.AddDynamic(Open, &UTooltipWidget::Update);
    Driver.MovePointer(FVector2D(-50.f, -50.f));
    Driver.AdvanceFrames(1);
    EXPECT_FALSE(Open->IsOwnerHovered);
    Controller->DestroyTooltip(ID, true);
    EXPECT_FALSE(First->ValuesChanged.Contains(Open, "Update"));
}

// Covers three tooltips with different ways of choosing an ID: a fixed one for morale, the skill's
// name for skills and the table row's name for delegations. Creation is refused when the object
// the tooltip describes is missing.
TEST_F(FUnitTooltips, MoraleSkillAndDelegationTooltipsAndTheirRefusals)
{
    UMilitaryUnitBase* Unit = MakeUnit("Unit_Spears");
    AConflictResolutionState* Conflict = World->SpawnActor<AConflictResolutionState>();
    Conflict->Type = EPlaygroundType::Military;
    const TSoftClassPtr<UMoraleTooltip> MoraleClass = ClassOf<UMoraleTooltip>(UWidgetTestMoraleTooltip::StaticClass());
    EXPECT_FALSE(UMoraleTooltip::CreateMoraleTooltip(Controller, MoraleClass, Unit, nullptr, 0.f)) << "no conflict to read";
    EXPECT_FALSE(UMoraleTooltip::CreateMoraleTooltip(Controller, MoraleClass, nullptr, Conflict, 0.f));
    UMoraleTooltip::OnMoraleTooltipHover(FGeometry(), FPointerEvent(), Owner, MoraleClass, Unit, Conflict, 0.f);
    // The fixed ID is still held by the first hover, so this second unit must not replace the one
    // shown.
    UMoraleTooltip::OnMoraleTooltipHover(FGeometry(), FPointerEvent(), Owner, MoraleClass, MakeUnit("Other"), Conflict, 0.f);
    UMoraleTooltip* Morale = OpenUnder<UMoraleTooltip>("Morale");
    ASSERT_TRUE(Morale);
    EXPECT_EQ(Morale->Unit.Get(), Unit) << "one morale tooltip at a time";
    EXPECT_EQ(Morale->ConflictResolutionType, EPlaygroundType::Military);
    EXPECT_EQ(Morale->Object.Get(), Conflict);
    UMoraleTooltip::OnMoraleTooltipUnhover(FPointerEvent(), Owner);
    EXPECT_FALSE(Morale->IsOwnerHovered);

    UWidgetTestCharacter* Edric = NewObject<UWidgetTestCharacter>(GameInstance);
    USkillData* Riding = NewObject<USkillData>(GameInstance, USkillData::StaticClass(), FName("Riding"));
    const TSoftClassPtr<USkillTooltip> SkillClass = ClassOf<USkillTooltip>(UWidgetTestSkillTooltip::StaticClass());
    EXPECT_FALSE(USkillTooltip::CreateSkillTooltip(Controller, SkillClass, Edric, nullptr, 0.f, nullptr)) << "no skill to name it";
    EXPECT_FALSE(USkillTooltip::CreateSkillTooltip(Controller, SkillClass, nullptr, Riding, 0.f, nullptr));
    USkillTooltip::OnSkillTooltipHover(FGeometry(), FPointerEvent(), Owner, SkillClass, Edric, Riding, 0.f, nullptr);
    USkillTooltip* Skill = OpenUnder<USkillTooltip>("Riding_Details");
    ASSERT_TRUE(Skill);
    EXPECT_EQ(Skill->GetViewportZOrder(), 2000) << "above the typed tooltips";
    EXPECT_EQ(Skill->Character.Get(), Edric);
    EXPECT_EQ(Skill->Object.Get(), Riding);
    USkillTooltip::OnSkillTooltipUnhover(FPointerEvent(), Owner, Riding);
    EXPECT_FALSE(Skill->IsOwnerHovered);

    // A delegation reads its row; the owning widget remembers the ID and releases by it.
    UDelegationData* Envoy = NewObject<UDelegationData>(GameInstance);
    const TSoftClassPtr<UDelegationTooltip> DelegationClass = ClassOf<UDelegationTooltip>(UWidgetTestDelegationTooltip::StaticClass());
    const TSoftObjectPtr<UDataTable> Table(FSoftObjectPath("/Game/UI/DT_WidgetTooltips.DT_WidgetTooltips"));
    FDelegationCantSend Busy;
    Busy.Reason = FText::FromString("Busy");
    // The row exists, so the refusal comes from the null delegation alone.
    EXPECT_FALSE(UDelegationTooltip::CreateDelegationTooltip(Controller, DelegationClass, Table, "Plain", nullptr, {}, 0.f, nullptr));
    UDelegationTooltip::OnDelegationTooltipHover(FGeometry(), FPointerEvent(), OwningWidget, DelegationClass, Table, "Plain", Envoy, {Busy}, 0.f,
                                                 nullptr);
    UDelegationTooltip* Delegation = OpenUnder<UDelegationTooltip>("Plain");
    ASSERT_TRUE(Delegation);
    EXPECT_EQ(Delegation->Text.ToString(), FString("Just words."));
    EXPECT_EQ(Delegation->Delegation, Envoy);
    ASSERT_EQ(Delegation->Reasons.Num(), 1);
    EXPECT_FALSE(Delegation->Object.IsValid());
    EXPECT_EQ(OwningWidget->TooltipID, FName("Plain"));
    // The row passed here differs from the open one on purpose: the release must follow the
    // TooltipID remembered by OwningWidget, or Plain would stay hovered.
    UDelegationTooltip::OnDelegationTooltipUnhover(FPointerEvent(), OwningWidget, "Elsewhere");
    EXPECT_FALSE(Delegation->IsOwnerHovered);
    // Unlike a null delegation, an unknown row is no reason to refuse; the tooltip is made with
    // empty text and title.
    UDelegationTooltip* NoRow = UDelegationTooltip::CreateDelegationTooltip(Controller, DelegationClass, Table, "NoSuchRow", Envoy, {}, 0.f, nullptr);
    ASSERT_TRUE(NoRow);
    EXPECT_TRUE(NoRow->Text.IsEmpty());
    EXPECT_TRUE(NoRow->Title.IsEmpty());
}

// Bindings a layout adds to a location must be gone after closing. The delegates are asked
// directly, so no broadcast is needed.
TEST_F(FUnitTooltips, AClosedLocationTooltipLeavesItsLocationsEvents)
{
    ALocationBase* Location = World->SpawnActor<ALocationBase>();
    ULocationTooltip* Tooltip = ULocationTooltip::CreateLocationTooltip(
        Controller, ClassOf<ULocationTooltip>(UWidgetTestLocationTooltip::StaticClass()), Location, 0.f, nullptr);
    ASSERT_TRUE(Tooltip);
    // DestroyTooltip finds its target by ID, so the directly created tooltip has to be registered
    // first.
    Controller->RegisterTooltip(Owner, Tooltip->TooltipID, Tooltip);
    Location->ValuesChanged.AddDynamic(Tooltip, &UTooltipWidget::Update);
    Location->CharactersChanged.AddDynamic(Tooltip, &UTooltipWidget::Update);
    Controller->DestroyTooltip(Tooltip->TooltipID, true);
    EXPECT_FALSE(Location->ValuesChanged.Contains(Tooltip, "Update"));
    EXPECT_FALSE(Location->CharactersChanged.Contains(Tooltip, "Update"));
}
