/*
 * Opens tooltips built around game objects, such as a location, a resource or a family, through
 * their static hover, create and bind functions, and checks the ID they register under. That ID
 * decides what can be open together: one taken from an object's name allows a tooltip for every
 * object, a fixed one such as Caravan allows a single tooltip, and a second hover on a taken ID
 * leaves the first in place. Create functions return null for what they refuse, and the matching
 * hover then registers nothing. Unhover functions work out the ID again to find the tooltip, so
 * hover and unhover have to agree on it. The tests share one plain owner in the viewport and one
 * owning widget that remembers the ID of the tooltip it opened.
 */
#include "EENM_Event.h"
#include "EENM_KeyWordAsset.h"
#include "Families/FamilyBase.h"
#include "Families/WarBase.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "Locations/LocationBase.h"
#include "Locations/ProfessionData.h"
#include "Locations/ResourceData.h"
#include "Map/CaravanBase.h"
#include "Characters/CharacterDataAssets.h"
#include "TooltipWorldFixture.h"
#include "Widgets/CharacterTooltip.h"
#include "Widgets/WidgetWithTooltipBase.h"

namespace
{
// Wraps a class without checking that it derives from T, which lets a test pass a class of the
// wrong kind on purpose.
template <typename T> TSoftClassPtr<T> ClassOf(UClass* Class)
{
    return TSoftClassPtr<T>(Class);
}
} // namespace

class FTypedTooltips : public FTooltipWorldTest
{
protected:
    UWidgetTestOwner* Owner = nullptr;
    // Keeps the ID of the tooltip it opened in TooltipID, and closes that tooltip when it is
    // destructed.
    UWidgetWithTooltipBase* OwningWidget = nullptr;

    void SetUp() override
    {
        // Has to come first: both widgets below are made with the controller that the base SetUp
        // spawns.
        FTooltipWorldTest::SetUp();
        Owner = MakeOwner(FVector2D(600.f, 400.f));
        // Created but not put in the viewport; a test that needs it hovered or destructed adds it
        // there itself.
        OwningWidget = CreateWidget<UWidgetWithTooltipBase>(Controller, UWidgetTestOwningWidget::StaticClass());
        OwningWidget->SetupStrategyController();
    }
    // Gives null when nothing is open under the ID and also when the open tooltip is of another
    // type, so an ASSERT_TRUE on the result checks presence and kind at once.
    template <typename T> T* OpenUnder(FName ID) const { return Cast<T>(Controller->TooltipWidgets.FindRef(ID)); }
};

// The three kinds take their IDs from the object's name: the location and the happiness tooltip
// use it bare, the building tooltip adds _Details. A profession can therefore show its building
// and its happiness tooltip side by side.
TEST_F(FTypedTooltips, LocationsBuildingsAndHappinessByTheirNames)
{
    ALocationBase* Location = World->SpawnActor<ALocationBase>();
    UProfessionData* Farm = NewObject<UProfessionData>(Location, UProfessionData::StaticClass(), FName("Farm"));
    const TSoftClassPtr<ULocationTooltip> LocationClass = ClassOf<ULocationTooltip>(UWidgetTestLocationTooltip::StaticClass());

    ULocationTooltip::OnLocationTooltipHover(FGeometry(), FPointerEvent(), Owner, LocationClass, Location, 0.f, nullptr);
    // Nobody passes this ID in. Hover and unhover both derive it from Location, which is how an
    // unhover from a different widget still finds this tooltip.
    ULocationTooltip* Open = OpenUnder<ULocationTooltip>(Location->GetFName());
    ASSERT_TRUE(Open);
    EXPECT_EQ(Open->Location.Get(), Location);
    EXPECT_EQ(Open->Object.Get(), Location);
    // Lower than the 2000 that AddTooltip uses, so a tooltip made there is drawn over this one.
    EXPECT_EQ(Open->GetViewportZOrder(), 100);
    EXPECT_TRUE(Open->IsOwnerHovered);
    // Another widget of the same location opens nothing, and leaving it releases the open one.
    UWidgetTestOwner* Second = MakeOwner(FVector2D(100.f, 100.f));
    // The ID is taken, so the call changes neither the open widget nor its source.
    ULocationTooltip::OnLocationTooltipHover(FGeometry(), FPointerEvent(), Second, LocationClass, Location, 0.f, nullptr);
    EXPECT_EQ(Controller->TooltipSources.FindRef(Location->GetFName()).Get(), Owner);
    // The location alone finds the tooltip; the widget the pointer left is not compared with the
    // registered source.
    ULocationTooltip::OnLocationTooltipUnhover(FPointerEvent(), Second, Location);
    EXPECT_FALSE(Open->IsOwnerHovered);

    // A class of another kind, a missing class or object: nothing.
    Controller->DestroyAllTooltips();
    // UWidgetTestTooltip is a tooltip but no ULocationTooltip. The soft pointer accepts it, so the
    // refusal has to come from a check inside the create function.
    EXPECT_FALSE(ULocationTooltip::CreateLocationTooltip(Controller, ClassOf<ULocationTooltip>(UWidgetTestTooltip::StaticClass()), Location, 0.f,
                                                         nullptr));
    EXPECT_FALSE(ULocationTooltip::CreateLocationTooltip(Controller, nullptr, Location, 0.f, nullptr));
    EXPECT_FALSE(ULocationTooltip::CreateLocationTooltip(Controller, LocationClass, nullptr, 0.f, nullptr));

    UBuildingTooltip::OnBuildingTooltipHover(FGeometry(), FPointerEvent(), Owner, ClassOf<UBuildingTooltip>(UWidgetTestBuildingTooltip::StaticClass()),
                                             Farm, 0.f, nullptr);
    UHappinessTooltip::OnHappinessTooltipHover(FGeometry(), FPointerEvent(), Owner,
                                               ClassOf<UHappinessTooltip>(UWidgetTestHappinessTooltip::StaticClass()), Farm, 0.f, nullptr);
    EXPECT_TRUE(IsOpen("Farm_Details"));
    EXPECT_TRUE(IsOpen("Farm"));
    // A marked object is still in memory: a null test lets it through, a validity test does not.
    // That is the difference between the two create functions below, the building one refusing
    // Farm and the happiness one accepting it.
    Farm->MarkPendingKill();
    Controller->DestroyAllTooltips();
    EXPECT_FALSE(UBuildingTooltip::CreateBuildingTooltip(Controller, ClassOf<UBuildingTooltip>(UWidgetTestBuildingTooltip::StaticClass()), Farm, 0.f,
                                                         nullptr));
    EXPECT_TRUE(UHappinessTooltip::CreateHappinessTooltip(Controller, ClassOf<UHappinessTooltip>(UWidgetTestHappinessTooltip::StaticClass()), Farm,
                                                          0.f, nullptr))
        << "only a missing profession is refused";
}

// An open location tooltip listens to the day change of the game state, an open building tooltip
// to ValuesChanged of its profession, and each answers with one log line that ends in its ID.
// Closing has to undo both bindings.
TEST_F(FTypedTooltips, RefreshesFollowTheDayAndTheBuildingWhileShown)
{
    ALocationBase* Location = World->SpawnActor<ALocationBase>();
    UProfessionData* Mill = NewObject<UProfessionData>(Location, UProfessionData::StaticClass(), FName("Mill"));
    ULocationTooltip::OnLocationTooltipHover(FGeometry(), FPointerEvent(), Owner,
                                             ClassOf<ULocationTooltip>(UWidgetTestLocationTooltip::StaticClass()), Location, 0.f, nullptr);
    UBuildingTooltip::OnBuildingTooltipHover(FGeometry(), FPointerEvent(), Owner, ClassOf<UBuildingTooltip>(UWidgetTestBuildingTooltip::StaticClass()),
                                             Mill, 0.f, nullptr);
    WidgetTestLog().Empty();
    GameState->OnDayChanged.Broadcast(1, 1, 2, 0);
    Mill->ValuesChanged.Broadcast();
    // One line for each broadcast: a building tooltip that also followed the day would make three.
    // The assertion stops the test here because the reads below need two entries.
    ASSERT_EQ(WidgetTestLog().Num(), 2);
    EXPECT_EQ(WidgetTestLog()[0], FString("Update ") + Location->GetName());
    EXPECT_EQ(WidgetTestLog()[1], FString("Update Mill_Details"));

    // Pooled widgets live on after closing, so a binding left behind would still be called by the
    // broadcasts below.
    Controller->DestroyTooltip(Location->GetFName(), true);
    Controller->DestroyTooltip("Mill_Details", true);
    WidgetTestLog().Empty();
    GameState->OnDayChanged.Broadcast(1, 1, 3, 0);
    Mill->ValuesChanged.Broadcast();
    EXPECT_TRUE(WidgetTestLog().IsEmpty()) << "closed tooltips hear nothing";
}

// Shows the other sources of an ID: a resource's name with a suffix, a fixed word for caravans and
// wars, a default for a wedding without one, and the work effort tier's own TooltipID.
TEST_F(FTypedTooltips, ResourcesCaravansAndFixedIdentifiers)
{
    UResourceData* Grain = NewObject<UResourceData>(GameInstance, UResourceData::StaticClass(), FName("Grain"));
    const TSoftClassPtr<UResourceTooltip> ResourceClass = ClassOf<UResourceTooltip>(UWidgetTestResourceTooltip::StaticClass());
    // NAME_None stands for the suffix Details, while Price is used as given, so one resource has
    // Grain_Details and Grain_Price open together.
    UResourceTooltip::OnResourceTooltipHover(FGeometry(), FPointerEvent(), Owner, ResourceClass, Grain, nullptr, 3.f, 0.f, nullptr, NAME_None);
    UResourceTooltip::OnResourceTooltipHover(FGeometry(), FPointerEvent(), Owner, ResourceClass, Grain, nullptr, 3.f, 0.f, nullptr, "Price");
    UResourceTooltip* Details = OpenUnder<UResourceTooltip>("Grain_Details");
    ASSERT_TRUE(Details);
    EXPECT_TRUE(IsOpen("Grain_Price"));
    EXPECT_FLOAT_EQ(Details->Value, 3.f);
    EXPECT_TRUE(Controller->CurrentlyCreatedObjects.Contains(Details)) << "made outside the pool, kept by the controller";

    // A caravan needs a campaign and a place in that campaign's list. Listed and Other have both,
    // Unlisted has the campaign but not the place, and Homeless is in the list but has no
    // GameInstance set, so each refusal below fails exactly one condition.
    UCaravanBase* Listed = NewObject<UCaravanBase>(GameInstance);
    UCaravanBase* Unlisted = NewObject<UCaravanBase>(GameInstance);
    UCaravanBase* Other = NewObject<UCaravanBase>(GameInstance);
    UCaravanBase* Homeless = NewObject<UCaravanBase>(GameInstance);
    for (UCaravanBase* Caravan : {Listed, Unlisted, Other})
    {
        Caravan->GameInstance = GameInstance;
    }
    GameInstance->Caravans = {Listed, Other, Homeless};
    const TSoftClassPtr<UCaravanTooltip> CaravanClass = ClassOf<UCaravanTooltip>(UWidgetTestCaravanTooltip::StaticClass());
    EXPECT_FALSE(UCaravanTooltip::CreateCaravanTooltip(Controller, CaravanClass, Unlisted, 0.f, nullptr));
    EXPECT_FALSE(UCaravanTooltip::CreateCaravanTooltip(Controller, CaravanClass, Homeless, 0.f, nullptr)) << "without its own campaign";
    UCaravanTooltip::OnCaravanTooltipHover(FGeometry(), FPointerEvent(), Owner, CaravanClass, Listed, 0.f, nullptr);
    // Other would be accepted on its own; it is the taken ID Caravan that keeps its tooltip from
    // opening.
    UCaravanTooltip::OnCaravanTooltipHover(FGeometry(), FPointerEvent(), Owner, CaravanClass, Other, 0.f, nullptr);
    ASSERT_TRUE(OpenUnder<UCaravanTooltip>("Caravan"));
    EXPECT_EQ(OpenUnder<UCaravanTooltip>("Caravan")->Caravan.Get(), Listed) << "one caravan tooltip at a time";

    UWarBase* War = NewObject<UWarBase>(GameInstance);
    UWarBase* OtherWar = NewObject<UWarBase>(GameInstance);
    const TSoftClassPtr<UWarScoreTooltip> WarClass(UWarScoreTooltip::StaticClass());
    UWarScoreTooltip::OnWarScoreTooltipHover(FGeometry(), FPointerEvent(), Owner, WarClass, War, 0.f);
    // The same rule under WarScore: the first war stays on show and the second hover does not
    // refill it.
    UWarScoreTooltip::OnWarScoreTooltipHover(FGeometry(), FPointerEvent(), Owner, WarClass, OtherWar, 0.f);
    EXPECT_EQ(OpenUnder<UWarScoreTooltip>("WarScore")->War.Get(), War);

    // A wedding without an ID is "WeddingCost"; an owning widget remembers it and releases it.
    UWeddingCostTooltip::OnWeddingCostTooltipHover(FGeometry(), FPointerEvent(), OwningWidget,
                                                   ClassOf<UWeddingCostTooltip>(UWidgetTestWeddingCostTooltip::StaticClass()),
                                                   {FResourceValue{Grain, 500}}, 0.f, NAME_None);
    UWeddingCostTooltip* Wedding = OpenUnder<UWeddingCostTooltip>("WeddingCost");
    ASSERT_TRUE(Wedding);
    // The name that was worked out is stored, not the None that was passed in, since a later
    // closing has to look it up in the registry.
    EXPECT_EQ(OwningWidget->TooltipID, FName("WeddingCost"));
    ASSERT_EQ(Wedding->Cost.Num(), 1);
    EXPECT_EQ(Wedding->Cost[0].Value, 500);
    // None turns into WeddingCost here as well. If the default differed between the two functions,
    // the tooltip would stay hovered.
    UWeddingCostTooltip::OnWeddingCostTooltipUnhover(FPointerEvent(), OwningWidget, NAME_None);
    EXPECT_FALSE(Wedding->IsOwnerHovered);

    UProfessionData* Farm = NewObject<UProfessionData>(GameInstance);
    FWorkEffortTier Hard;
    // Used as the registry ID without prefix or suffix.
    Hard.TooltipID = "Effort_Hard";
    const TSoftClassPtr<UWorkEffortTooltip> EffortClass(UWorkEffortTooltip::StaticClass());
    // The tier alone would be enough for an ID, yet a tooltip without a profession is refused.
    EXPECT_FALSE(UWorkEffortTooltip::CreateWorkEffortTooltip(Controller, EffortClass, Hard, nullptr, 0.f, nullptr));
    UWorkEffortTooltip::OnWorkEffortTooltipHover(FGeometry(), FPointerEvent(), Owner, EffortClass, Hard, Farm, 0.f, nullptr);
    ASSERT_TRUE(OpenUnder<UWorkEffortTooltip>("Effort_Hard"));
    EXPECT_EQ(OpenUnder<UWorkEffortTooltip>("Effort_Hard")->Profession.Get(), Farm);
}

// A relation tooltip takes two different characters, each with a family. Without a relation it is
// the general one under the fixed ID Relation; with one it is specific and goes by that relation's
// name, so both can be open for the same pair.
TEST_F(FTypedTooltips, RelationsNeedTwoCharactersOfLiveFamilies)
{
    UFamilyBase* House = NewObject<UFamilyBase>(GameInstance);
    UWidgetTestCharacter* Own = NewObject<UWidgetTestCharacter>(GameInstance);
    UWidgetTestCharacter* Other = NewObject<UWidgetTestCharacter>(GameInstance);
    UWidgetTestCharacter* Orphan = NewObject<UWidgetTestCharacter>(GameInstance);
    // Both characters get the same House: the two families need not differ, as the accepted hovers
    // below show.
    Own->Families.Add(House);
    Other->Families.Add(House);
    URelationData* Friendship = NewObject<URelationData>(GameInstance, URelationData::StaticClass(), FName("Friendship"));
    const TSoftClassPtr<URelationTooltip> RelationClass = ClassOf<URelationTooltip>(UWidgetTestRelationTooltip::StaticClass());

    // These two hovers fail one condition each: first the same character on both sides, then a
    // character without a family.
    URelationTooltip::OnRelationTooltipHover(FGeometry(), FPointerEvent(), Owner, RelationClass, Own, Own, nullptr, 0.f, nullptr);
    URelationTooltip::OnRelationTooltipHover(FGeometry(), FPointerEvent(), Owner, RelationClass, Own, Orphan, nullptr, 0.f, nullptr);
    EXPECT_TRUE(Controller->TooltipWidgets.IsEmpty());
    URelationTooltip::OnRelationTooltipHover(FGeometry(), FPointerEvent(), Owner, RelationClass, Own, Other, nullptr, 0.f, nullptr);
    URelationTooltip::OnRelationTooltipHover(FGeometry(), FPointerEvent(), Owner, RelationClass, Own, Other, Friendship, 0.f, nullptr);
    ASSERT_TRUE(OpenUnder<URelationTooltip>("Relation"));
    EXPECT_FALSE(OpenUnder<URelationTooltip>("Relation")->IsSpecificRelationTooltip());
    ASSERT_TRUE(OpenUnder<URelationTooltip>("Friendship"));
    // Object holds the first character of the pair, although the ID came from the relation.
    EXPECT_EQ(OpenUnder<URelationTooltip>("Friendship")->Object.Get(), Own);

    UFamilyBase* Rival = NewObject<UFamilyBase>(GameInstance);
    const TSoftClassPtr<UTradeMeterTooltip> TradeClass = ClassOf<UTradeMeterTooltip>(UWidgetTestTradeMeterTooltip::StaticClass());
    // The second family is null here and Rival in the hover below. The other null arguments are
    // the same in both calls, so they are not what is refused.
    EXPECT_FALSE(UTradeMeterTooltip::CreateTradeMeterTooltip(Controller, TradeClass, House, nullptr, {}, nullptr, nullptr, {}, 1, 0.f, nullptr));
    UTradeMeterTooltip::OnTradeMeterTooltipHover(FGeometry(), FPointerEvent(), OwningWidget, TradeClass, House, nullptr, {}, Rival, nullptr, {}, 2, 0.f,
                                                 nullptr);
    ASSERT_TRUE(OpenUnder<UTradeMeterTooltip>("TradeMeter"));
    EXPECT_EQ(OpenUnder<UTradeMeterTooltip>("TradeMeter")->DurationMultiplier, 2);
    EXPECT_EQ(OwningWidget->TooltipID, FName("TradeMeter"));

    // One rank-power tooltip at a time, whatever family it shows.
    const TSoftClassPtr<URankPowerTooltip> RankClass = ClassOf<URankPowerTooltip>(UWidgetTestRankPowerTooltip::StaticClass());
    // Even with a fixed ID that needs no name from the family, a missing family is refused.
    EXPECT_FALSE(URankPowerTooltip::CreateRankPowerTooltip(Controller, RankClass, nullptr, 0.f));
    URankPowerTooltip::OnRankPowerTooltipHover(FGeometry(), FPointerEvent(), Owner, RankClass, House, 0.f);
    URankPowerTooltip::OnRankPowerTooltipHover(FGeometry(), FPointerEvent(), Owner, RankClass, Rival, 0.f);
    ASSERT_TRUE(OpenUnder<URankPowerTooltip>("RankPower"));
    EXPECT_EQ(OpenUnder<URankPowerTooltip>("RankPower")->Family.Get(), House);
    EXPECT_EQ(OpenUnder<URankPowerTooltip>("RankPower")->Object.Get(), House);
    // Takes no family, since the fixed ID is enough to find the open tooltip.
    URankPowerTooltip::OnRankPowerTooltipUnhover(FPointerEvent(), Owner);
    EXPECT_FALSE(OpenUnder<URankPowerTooltip>("RankPower")->IsOwnerHovered);

    // Destroying the owning widget closes its tooltip.
    OwningWidget->AddToViewport(1);
    // Leaving the viewport destructs the widget, which is why it was added first. Its TooltipID
    // still names TradeMeter from the hover above, and that is the entry that closes.
    OwningWidget->RemoveFromParent();
    EXPECT_FALSE(IsOpen("TradeMeter"));
}

// A later binder takes over the widget's enter and leave handlers, whatever kind of tooltip the
// earlier one served. The test binds a data tooltip, then a character tooltip, and lets the real
// pointer decide which one opens.
TEST_F(FTypedTooltips, BindersReplaceEveryEarlierHandler)
{
    UFamilyBase* House = NewObject<UFamilyBase>(GameInstance);
    UWidgetTestCharacter* Edric = NewObject<UWidgetTestCharacter>(GameInstance, UWidgetTestCharacter::StaticClass(), FName("Character_Edric"));
    Edric->Families.Add(House);
    const TSoftClassPtr<UCharacterTooltip> CharacterClass = ClassOf<UCharacterTooltip>(UWidgetTestCharacterTooltip::StaticClass());

    OwningWidget->AddToViewport(5);
    UTooltipWidget::SetWidgetTooltip(OwningWidget, ClassOf<UTooltipWidget>(UWidgetTestTooltip::StaticClass()), nullptr, "Data",
                                     FText::FromString("t"), nullptr, FText(), nullptr, false, 0.f, false, false, nullptr);
    // The binder returns the ID under which the tooltip will open, taken from the character's
    // name, before any hover has happened.
    EXPECT_EQ(UCharacterTooltip::SetWidgetCharacterTooltip(OwningWidget, CharacterClass, Edric, 0.f, nullptr), FName("Character_Edric"));
    // The widget needs a frame of layout and paint before the pointer can hit it; the move and the
    // second frame then bring the enter event.
    Driver.AdvanceFrames(1);
    Driver.MovePointer(FVector2D(20.f, 20.f));
    Driver.AdvanceFrames(1);
    EXPECT_FALSE(IsOpen("Data")) << "the data tooltip's handler was replaced";
    ASSERT_TRUE(IsOpen("Character_Edric"));
    EXPECT_EQ(OwningWidget->TooltipID, FName("Character_Edric"));
    // It fills the viewport: leaving means leaving the viewport.
    Driver.MovePointer(FVector2D(-50.f, -50.f));
    Driver.AdvanceFrames(1);
    EXPECT_FALSE(OpenUnder<UCharacterTooltip>("Character_Edric")->IsOwnerHovered);

    // Without its object or on a dying widget a binder binds nothing and names nothing.
    EXPECT_TRUE(UCharacterTooltip::SetWidgetCharacterTooltip(OwningWidget, CharacterClass, nullptr, 0.f, nullptr).IsNone());
    UWidgetTestOwner* Dying = MakeOwner(FVector2D(10.f, 10.f));
    // The pointer stays non-null after this, so the binder has to test whether the widget is valid
    // and not just whether it is there.
    Dying->MarkPendingKill();
    EXPECT_TRUE(UCharacterTooltip::SetWidgetCharacterTooltip(Dying, CharacterClass, Edric, 0.f, nullptr).IsNone());
    // The content-driven hover needs the object in both branches.
    const int32 Before = Controller->TooltipWidgets.Num();
    // The last argument chooses the branch, true for hover and false for unhover. Without a
    // character there is no name to make an ID from, so neither call may touch the registry.
    UCharacterTooltip::DoCharacterTooltipHover(Owner, CharacterClass, nullptr, 0.f, true);
    UCharacterTooltip::DoCharacterTooltipHover(Owner, CharacterClass, nullptr, 0.f, false);
    // Compared with the earlier count and not with zero, because the tooltip from the pointer
    // steps may still be open.
    EXPECT_EQ(Controller->TooltipWidgets.Num(), Before);
    UCharacterTooltip::DoCharacterTooltipHover(Owner, CharacterClass, Edric, 0.f, true);
    ASSERT_TRUE(IsOpen("Character_Edric"));
    UCharacterTooltip::DoCharacterTooltipHover(Owner, CharacterClass, Edric, 0.f, false);
    EXPECT_FALSE(OpenUnder<UCharacterTooltip>("Character_Edric")->IsOwnerHovered);
}

// The binder clears before it decides: for a choice that gets no tooltip it still removes the
// earlier handlers and closes what is open under that choice's ID. A widget that is bound again
// for another choice thus keeps nothing of its former binding.
TEST_F(FTypedTooltips, EventChoicesBindOnlyAChoiceWithKeyWords)
{
    UEENM_Event* Event = NewObject<UEENM_Event>(GameInstance);
    // Valid indices are 0 and 1, and only choice 1 gets a key word.
    Event->Choices.SetNum(2);
    Event->Choices[1].KeyWords.Add(NewObject<UEENM_KeyWordAsset>(GameInstance));
    const TSoftClassPtr<UEventChoiceTooltip> ChoiceClass = ClassOf<UEventChoiceTooltip>(UWidgetTestEventChoiceTooltip::StaticClass());
    TSharedRef<SWidget> Slate = Owner->TakeWidget();
    // Three reasons for binding nothing: -1 lies below the range, 0 is valid but has no key words,
    // and 2 equals the number of choices and so lies just past the end.
    for (const int32 Choice : {-1, 0, 2})
    {
        // Gives the binder something to undo: an open tooltip under the choice's ID here and a
        // data tooltip's handlers in the next call. Without them the two expectations would hold
        // even if the binder did nothing.
        Open(UEventChoiceTooltip::MakeID(Choice), Owner);
        UTooltipWidget::SetWidgetTooltip(Owner, ClassOf<UTooltipWidget>(UWidgetTestTooltip::StaticClass()), nullptr, "Data",
                                         FText::FromString("t"), nullptr, FText(), nullptr, false, 0.f, false, false, nullptr);
        UEventChoiceTooltip::SetWidgetEventChoiceTooltip(Owner, ChoiceClass, Event, Choice, 0.f);
        EXPECT_FALSE(Slate->HasMouseEnterHandler()) << Choice;
        EXPECT_FALSE(IsOpen(UEventChoiceTooltip::MakeID(Choice))) << Choice;
    }
    UEventChoiceTooltip::SetWidgetEventChoiceTooltip(Owner, ChoiceClass, Event, 1, 0.f);
    EXPECT_TRUE(Slate->HasMouseEnterHandler());
    // Calls the handler directly, so no pointer move is needed. The ID joins the word Choice and
    // the index, here Choice1.
    UEventChoiceTooltip::OnEventChoiceTooltipHover(FGeometry(), FPointerEvent(), Owner, ChoiceClass, Event, 1, 0.f);
    ASSERT_TRUE(OpenUnder<UEventChoiceTooltip>("Choice1"));
    EXPECT_EQ(OpenUnder<UEventChoiceTooltip>("Choice1")->Event, Event);
}
