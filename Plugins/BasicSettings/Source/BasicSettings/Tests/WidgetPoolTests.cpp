/*
 * Drives the controller's pools in a live world and reads its own arrays to see what each step
 * did. Widgets come out through MakeWidget and go back through AddWidgetToPool; plain objects take
 * the same round trip through the static object functions, with one type instance kept per class.
 * A widget has to be detached before the pool hands it out again, so the order of detaching,
 * pooling and asking matters in these tests. Host widgets, lookup by class and deprojection are
 * tested on the same controller. Exact counts and whole-array comparisons hold only if a test
 * starts with empty arrays.
 */
#include "Blueprint/GameViewportClient.h"
#include "Components/CanvasPanel.h"
#include "UObject/GarbageCollection.h"
#include "WidgetWorldFixture.h"

using WidgetPool = FWidgetWorldTest;

TEST_F(WidgetPool, AReusedWidgetKeepsItsStateIsListedOnceAndConstructsAgain)
{
    UPoolTestWidget* First = MakeWidget<UPoolTestWidget>();
    ASSERT_NE(First, nullptr);
    EXPECT_EQ(First->GetOwningPlayer(), Controller);
    EXPECT_EQ(Controller->CreatedWidgets.Num(), 1);
    EXPECT_TRUE(Controller->CurrentlyCreatedObjects.Contains(First));
    // The 7 marks this very object: finding it again after the round trip shows that pooling
    // resets nothing, so a caller has to reset what it reuses.
    First->State = 7;
    First->AddToViewport();
    EXPECT_EQ(First->Constructs, 1);

    First->RemoveFromParent();
    Controller->AddWidgetToPool(First);
    Controller->AddWidgetToPool(First); // once only
    EXPECT_EQ(Controller->WidgetPool, TArray<UUserWidget*>{First});

    UPoolTestWidget* Again = MakeWidget<UPoolTestWidget>();
    EXPECT_EQ(Again, First);
    EXPECT_EQ(Again->State, 7);
    EXPECT_TRUE(Controller->WidgetPool.IsEmpty());
    // Still 1, because a reused widget is already recorded and only a newly made one adds an
    // entry.
    EXPECT_EQ(Controller->CreatedWidgets.Num(), 1);
    // Leaving the viewport released the Slate widget, so showing it again builds a new one and
    // runs construct a second time on the same object: 1 becomes 2.
    Again->AddToViewport();
    EXPECT_EQ(Again->Constructs, 2);
}

TEST_F(WidgetPool, OnlyADetachedWidgetOfExactlyTheClassIsHandedOutTheLastPooledFirst)
{
    UPoolTestWidget* Shown = MakeWidget<UPoolTestWidget>();
    UPoolTestWidget* Older = MakeWidget<UPoolTestWidget>();
    UPoolTestWidget* Newer = MakeWidget<UPoolTestWidget>();
    UPoolTestOtherWidget* Sub = MakeWidget<UPoolTestOtherWidget>();
    UCanvasPanel* Panel = NewObject<UCanvasPanel>(Controller);
    UPoolTestWidget* Parented = MakeWidget<UPoolTestWidget>();
    // A parent panel is the second way to be in use: Parented is not in the viewport itself, yet
    // it must not be handed out either.
    Panel->AddChild(Parented);
    Shown->AddToViewport();
    // Pooled while still in use: the callers forgot to detach them.
    for (UUserWidget* Widget : TArray<UUserWidget*>{Older, Newer, Sub, Shown, Parented})
    {
        Controller->AddWidgetToPool(Widget);
    }
    // The pool is now Older, Newer, Sub, Shown, Parented. Going from the end, Parented and Shown
    // are still attached and Sub is of another class, so Newer is the first that fits, and Older
    // comes next.
    EXPECT_EQ(MakeWidget<UPoolTestWidget>(), Newer);
    EXPECT_EQ(MakeWidget<UPoolTestWidget>(), Older);
    UPoolTestWidget* Fresh = MakeWidget<UPoolTestWidget>();
    EXPECT_NE(Fresh, Shown);
    EXPECT_NE(Fresh, Parented);
    // The three that did not fit stay pooled in their old order; being passed over costs an entry
    // nothing.
    EXPECT_EQ(Controller->WidgetPool, (TArray<UUserWidget*>{Sub, Shown, Parented}));

    // Detached now, so they are handed out; a subclass only for its own class.
    Shown->RemoveFromParent();
    Parented->RemoveFromParent();
    // Parented was pooled after Shown, so it comes out first. The order of detaching plays no
    // part.
    EXPECT_EQ(MakeWidget<UPoolTestWidget>(), Parented);
    EXPECT_EQ(MakeWidget<UPoolTestWidget>(), Shown);
    EXPECT_EQ(MakeWidget<UPoolTestOtherWidget>(), Sub);
}

TEST_F(WidgetPool, WidgetsItDidNotMakeOrThatAreGoneAreNeverPooled)
{
    // The global CreateWidget goes past the controller's own function, so Foreign is missing from
    // CreatedWidgets. Having the controller as owning player is not enough to be pooled.
    UPoolTestWidget* Foreign = ::CreateWidget<UPoolTestWidget>(Controller);
    Controller->AddWidgetToPool(Foreign);
    Controller->AddWidgetToPool(nullptr);
    EXPECT_TRUE(Controller->WidgetPool.IsEmpty());

    UPoolTestWidget* Alive = MakeWidget<UPoolTestWidget>();
    UPoolTestWidget* Dead = MakeWidget<UPoolTestWidget>();
    Controller->AddWidgetToPool(Alive);
    // This only flags the object; the memory stays readable until a collection, so the pointer can
    // still be passed in and compared.
    Dead->MarkPendingKill();
    Controller->AddWidgetToPool(Dead);
    EXPECT_EQ(Controller->WidgetPool, TArray<UUserWidget*>{Alive});
    Controller->AddWidgetToPool(Alive);
    EXPECT_EQ(Controller->CreatedWidgets.Num(), 1); // the dead entry went on the way

    // Pooled widgets that died or belong to another world are dropped when met.
    Alive->MarkPendingKill();
    UPoolTestWidget* Made = MakeWidget<UPoolTestWidget>();
    // Alive was the only pooled widget of this class, so a new one is made and the flagged entry
    // leaves the pool during the search.
    EXPECT_NE(Made, Alive);
    EXPECT_TRUE(Controller->WidgetPool.IsEmpty());

    Controller->RemoveWidgetFromPool(Made); // not there: nothing happens
    Controller->AddWidgetToPool(Made);
    // Writes to the array directly to get the duplicate that AddWidgetToPool refuses. The pool
    // holds Made twice, and one removal has to take out both.
    Controller->WidgetPool.Add(Made);
    Controller->RemoveWidgetFromPool(Made);
    EXPECT_TRUE(Controller->WidgetPool.IsEmpty());
}

TEST_F(WidgetPool, AClassThatIsNoUserWidgetMatchesNothingAndMakesNothing)
{
    // Something has to be in the pool here: if a wrong or null class matched loosely, this widget
    // would be handed out and the last check would fail.
    UPoolTestWidget* Pooled = MakeWidget<UPoolTestWidget>();
    Controller->AddWidgetToPool(Pooled);
    EXPECT_EQ(Controller->CreateWidget(UCanvasPanel::StaticClass()), nullptr);
    EXPECT_EQ(Controller->CreateWidget(nullptr), nullptr);
    EXPECT_EQ(Controller->WidgetPool, TArray<UUserWidget*>{Pooled});
}

TEST_F(WidgetPool, DestroyChildrenPoolsTheUserWidgetsOfTheOwningControllerAndClears)
{
    UArrowTargetsWidget* Owner = MakeWidget<UArrowTargetsWidget>();
    UPoolTestWidget* Child = MakeWidget<UPoolTestWidget>();
    Owner->Canvas->AddChild(Child);
    // Counted beforehand, as the call empties the canvas. It proves that there was a child besides
    // the user widget: the page switcher is no user widget, so it is removed but not pooled.
    const int32 Before = Owner->Canvas->GetChildrenCount();
    AInputController::DestroyChildren(Owner->Canvas);
    EXPECT_EQ(Before, 2); // the pages and the child
    EXPECT_EQ(Owner->Canvas->GetChildrenCount(), 0);
    EXPECT_EQ(Controller->WidgetPool, TArray<UUserWidget*>{Child});
    // Clearing also detached the child, or the pool would pass it over and make a new widget here.
    EXPECT_EQ(MakeWidget<UPoolTestWidget>(), Child);

    // The outer is the game instance, so no owning controller can be found from this panel. Its
    // children are still removed, but there is no pool to put them in.
    UCanvasPanel* Unowned = NewObject<UCanvasPanel>(GameInstance);
    Unowned->AddChild(MakeWidget<UPoolTestWidget>());
    AInputController::DestroyChildren(Unowned);
    EXPECT_EQ(Unowned->GetChildrenCount(), 0);
    EXPECT_TRUE(Controller->WidgetPool.IsEmpty());
    AInputController::DestroyChildren(nullptr);
}

TEST_F(WidgetPool, AButtonIsMadeWithItsIndexAndText)
{
    UButtonTestWidget* Button =
        Cast<UButtonTestWidget>(Controller->CreateButtonWidget(UButtonTestWidget::StaticClass(), 4, FText::FromString("Start")));
    ASSERT_NE(Button, nullptr);
    EXPECT_EQ(Button->Index, 4);
    EXPECT_EQ(Button->GetText().ToString(), "Start");
    EXPECT_EQ(Button->Shown, TArray<FString>{"Start"});
    // CreateWidget accepts this class, but it is no button widget and can take neither index nor
    // text, so the result is null.
    EXPECT_EQ(Controller->CreateButtonWidget(UPoolTestWidget::StaticClass(), 1, FText()), nullptr);
}

TEST_F(WidgetPool, ObjectsComeByExactClassTheTypeInstanceFirst)
{
    UObject* First = AInputController::CreateObjectFromPool(Controller, UPoolTestObject::StaticClass());
    ASSERT_NE(First, nullptr);
    EXPECT_EQ(First->GetOuter(), Controller);
    // The first object made of a class is kept as its type instance and also returned to the
    // caller. From the second request on, separate objects are made.
    EXPECT_EQ(Controller->ObjectTypes, TArray<UObject*>{First});
    EXPECT_TRUE(Controller->ObjectPool.IsEmpty());
    UObject* Second = AInputController::CreateObjectFromPool(Controller, UPoolTestObject::StaticClass());
    EXPECT_NE(Second, First);
    EXPECT_EQ(Second->GetClass(), UPoolTestObject::StaticClass());

    // No duplicate check: pooled twice, handed out twice.
    AInputController::AddObjectToPool(Controller, Second);
    AInputController::AddObjectToPool(Controller, Second);
    AInputController::AddObjectToPool(Controller, nullptr);
    UPoolTestOtherObject* Sub = AInputController::CreateObjectFromPool<UPoolTestOtherObject>(Controller);
    EXPECT_EQ(Sub->GetClass(), UPoolTestOtherObject::StaticClass()); // the subclass's own type instance
    EXPECT_EQ(Controller->ObjectTypes.Num(), 2);
    // The request for the subclass left both entries alone, since only the exact class matches.
    // Each of these two calls uses up one entry, and both callers then hold the same object.
    EXPECT_EQ(AInputController::CreateObjectFromPool(Controller, UPoolTestObject::StaticClass()), Second);
    EXPECT_EQ(AInputController::CreateObjectFromPool(Controller, UPoolTestObject::StaticClass()), Second);

    // Dead entries are skipped, not removed.
    AInputController::AddObjectToPool(Controller, First);
    First->MarkPendingKill();
    UObject* Third = AInputController::CreateObjectFromPool(Controller, UPoolTestObject::StaticClass());
    EXPECT_NE(Third, First);
    // The one entry left is the dead First. Widgets differ: a dead one is dropped from WidgetPool
    // when it is met.
    EXPECT_EQ(Controller->ObjectPool.Num(), 1);
    EXPECT_EQ(AInputController::FindOrCreateObjectType(Controller, nullptr), nullptr);
}

TEST_F(WidgetPool, WhatThePoolsHandOutSurvivesACollectionUntilTheNextTick)
{
    // The first request yields the type instance, which the controller keeps for good. Without
    // this line the weak pointer below would watch that one and still be valid at the end.
    AInputController::CreateObjectFromPool(Controller, UPoolTestObject::StaticClass()); // the type instance
    // Weak pointers keep nothing alive, so their validity shows whether the controller itself
    // still holds the objects.
    TWeakObjectPtr<UObject> Object = AInputController::CreateObjectFromPool(Controller, UPoolTestObject::StaticClass());
    TWeakObjectPtr<UUserWidget> Widget = MakeWidget<UPoolTestWidget>();
    CollectGarbage();
    EXPECT_TRUE(Object.IsValid());
    EXPECT_TRUE(Widget.IsValid());

    // The tick empties the list that held both objects. Whoever asks for one has to store it in a
    // hard reference before then, or the next collection takes it.
    Controller->PlayerTick(1.f / 30.f);
    EXPECT_TRUE(Controller->CurrentlyCreatedObjects.IsEmpty());
    CollectGarbage();
    EXPECT_FALSE(Object.IsValid());
    EXPECT_FALSE(Widget.IsValid());
    EXPECT_EQ(Controller->ObjectTypes.Num(), 1); // type instances stay
}

TEST_F(WidgetPool, AnUnusableControllerOrAMissingClassIsFatal)
{
    // While this is in scope a fatal error arrives as an exception instead of ending the process,
    // which lets one test go through several of them.
    FScopedFatalErrorCatcher Catcher;
    const auto Message = [](auto&& Call) -> FString {
        try
        {
            Call();
        }
        catch (const FFatalErrorException& Error)
        {
            return Error.Message;
        }
        // Reached only when the call raised no fatal error, so a missing check shows up as a
        // failed comparison.
        return FString("none");
    };
    EXPECT_EQ(Message([] { AInputController::CreateObjectFromPool(nullptr, UPoolTestObject::StaticClass()); }), "Invalid controller!");
    EXPECT_EQ(Message([this] { AInputController::CreateObjectFromPool(Controller, nullptr); }), "NULL class!");
    EXPECT_EQ(Message([] { AInputController::FindOrCreateObjectType(nullptr, UPoolTestObject::StaticClass()); }), "Invalid controller!");
    // A controller being destroyed makes and pools nothing either.
    World->DestroyActor(Controller);
    EXPECT_EQ(Message([this] { AInputController::CreateObjectFromPool(Controller, UPoolTestObject::StaticClass()); }),
              "Invalid controller!");
    // Widgets and objects differ here: on the same destroyed controller CreateWidget returns null,
    // while CreateObjectFromPool is fatal.
    EXPECT_EQ(Controller->CreateWidget(UPoolTestWidget::StaticClass()), nullptr);
}

TEST_F(WidgetPool, HostWidgetsAreMadeOnFirstUseAndTakeWhatIsAdded)
{
    UPoolTestWidget* Widget = MakeWidget<UPoolTestWidget>();
    EXPECT_EQ(Controller->AddToHostWidget(Widget, 3), Widget); // no host class: nothing to add to
    EXPECT_EQ(Controller->HostWidget, nullptr);

    UseHostWidgets(UStartupTestHostWidget::StaticClass(), UStartupTestHostWidget::StaticClass());
    // Even a null widget makes the host, which is then there with nothing added to it. The
    // deprojection test uses this to get a host without content.
    EXPECT_EQ(Controller->AddToHostWidget(nullptr, 5), nullptr);
    ASSERT_NE(Host(), nullptr);
    EXPECT_TRUE(Host()->Added.IsEmpty());
    EXPECT_EQ(Controller->AddToHostWidget(Widget, 3), Widget);
    EXPECT_EQ(Controller->AddToMapHostWidget(Widget, 2), Widget);
    ASSERT_EQ(Host()->Added.Num(), 1);
    EXPECT_EQ(Host()->Added[0].Value, 3);
    ASSERT_NE(MapHost(), nullptr);
    EXPECT_EQ(MapHost()->Added[0].Value, 2);
    EXPECT_EQ(Host()->Updates.Num(), 1);
}

TEST_F(WidgetPool, APointOfTheHostWidgetDeprojectsIntoTheWorld)
{
    FVector Origin;
    FVector Direction;
    EXPECT_FALSE(Controller->GetPositionFromHostWidget(FVector2D(0.5f, 0.5f), FVector2D(0.f, 0.f), Origin, Direction));
    UseHostWidgets(UCanvasTestHostWidget::StaticClass());
    Controller->AddToHostWidget(nullptr, 0);
    // The host needs a layout pass first, because its size and place on screen come from its
    // geometry.
    Driver.AdvanceFrames(1);
    // The centre plus 100 units right is the ray straight down onto (0, 100).
    ASSERT_TRUE(Controller->GetPositionFromHostWidget(FVector2D(0.5f, 0.5f), FVector2D(100.f, 0.f), Origin, Direction));
    FVector Ground;
    // Follows the ray down to height 0, so that the result can be compared as a point on the
    // ground.
    ASSERT_TRUE(Controller->CalculateCameraEndPosition(Origin, Direction, 0.f, Ground));
    EXPECT_NEAR(Ground.X, 0.f, 0.05f);
    EXPECT_NEAR(Ground.Y, 100.f, 0.05f);
}

TEST_F(WidgetPool, FindWidgetOfClassTakesTheExactClassAndAReferenceToTheObject)
{
    UPoolTestWidget* Plain = MakeWidget<UPoolTestWidget>();
    UWorldTestWidget* Anchored = MakeWidget<UWorldTestWidget>();
    AActor* Anchor = SpawnAnchor(FVector(0.f, 0.f, 0.f));
    EXPECT_EQ(Controller->FindWidgetOfClass(UPoolTestWidget::StaticClass(), nullptr), Plain);
    EXPECT_EQ(Controller->FindWidgetOfClass(UPoolTestWidget::StaticClass(), Anchor), nullptr);
    // Both widgets made above derive from UUserWidget, so a lookup that took subclasses would
    // return one of them.
    EXPECT_EQ(Controller->FindWidgetOfClass(UUserWidget::StaticClass(), nullptr), nullptr); // exact class only
    EXPECT_EQ(Controller->FindWidgetOfClass(UBaseWidget::StaticClass(), nullptr), nullptr);
    // A weak reference is no object reference; the class's hard one is.
    Anchored->Actor = Anchor;
    EXPECT_EQ(Controller->FindWidgetOfClass(UWorldTestWidget::StaticClass(), Anchor), nullptr);
    // WidgetTree is a hard object property that every user widget has, so it serves as a reference
    // the search can find.
    EXPECT_EQ(Controller->FindWidgetOfClass(UWorldTestWidget::StaticClass(), Anchored->WidgetTree), Anchored);
    EXPECT_EQ(Controller->FindWidgetOfClass(TSoftClassPtr<UWidget>(), nullptr), nullptr);
}
