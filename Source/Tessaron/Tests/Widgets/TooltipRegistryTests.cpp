/*
 * Drives the controller's tooltip registry, the maps TooltipWidgets and TooltipSources keyed by
 * tooltip ID, and checks what opening, replacing, nesting and closing do to the entries, the
 * widgets and WidgetPool. The first tests go through AddTooltip or the fixture's Open; the later
 * ones go through the static hover functions and binders of UTooltipWidget, which reach the same
 * maps. Time passes through the driver's frames, 0.1 s apart, so a countdown check depends on how
 * many frames ran before it. Open marks its tooltip as owner-hovered at once, so a test has to
 * unhover it before it can despawn.
 */
#include "TooltipWorldFixture.h"
#include "Widgets/TooltipDataRow.h"

namespace
{
const TSoftClassPtr<UTooltipWidget> TestTooltipClass(UWidgetTestTooltip::StaticClass());
// The tests below rely on Taxes and Plain having words in this table, and on Empty and Absent
// yielding none.
const TSoftObjectPtr<UDataTable> TestTable(FSoftObjectPath("/Game/UI/DT_WidgetTooltips.DT_WidgetTooltips"));
} // namespace

class FTooltipRegistry : public FTooltipWorldTest
{
protected:
    // Goes through the controller's own creation path, unlike the fixture's Open, which makes the
    // widget and registers it by hand. The title stays empty, so the result depends on the ID, the
    // text, the parent and ClearOthers. Null means that nothing was opened.
    UTooltipWidget* Add(UWidget* Source, FName ID, const char* Text, UTooltipWidget* Parent = nullptr, bool ClearOthers = false)
    {
        return Controller->AddTooltip(Source, ID, FText::FromString(Text), nullptr, FText(), nullptr, TestTooltipClass, Parent, false, 0.f,
                                      ClearOthers, {}, nullptr);
    }
};

// AddTooltip compares the requested text with that of the tooltip open under the ID: the same text
// gives the same widget back, another text closes it and opens a fresh one. The closed widget is
// not pooled, so it cannot be handed straight back as the new one.
TEST_F(FTooltipRegistry, AddTooltipGivesTheOpenOneAndOpensAfreshForANewText)
{
    UWidgetTestOwner* Owner = MakeOwner(FVector2D(600.f, 400.f));
    UTooltipWidget* First = Add(Owner, "Tip", "Old");
    ASSERT_TRUE(First);
    EXPECT_EQ(First->GetViewportZOrder(), 2000);
    // HitTestInvisible lets the pointer through to what lies beneath, so a tooltip that covers its
    // owner does not end the owner's hover.
    EXPECT_EQ(First->GetVisibility(), ESlateVisibility::HitTestInvisible);
    EXPECT_EQ(Add(Owner, "Tip", "Old"), First);
    UTooltipWidget* Second = Add(Owner, "Tip", "New");
    ASSERT_TRUE(Second);
    EXPECT_NE(Second, First);
    EXPECT_FALSE(First->IsInViewport());
    EXPECT_FALSE(Controller->WidgetPool.Contains(First)) << "a text change does not pool";
    EXPECT_EQ(Controller->TooltipWidgets.FindRef("Tip"), Second);

    // What cannot be made registers nothing.
    EXPECT_FALSE(Add(Owner, "Empty", ""));
    EXPECT_FALSE(Controller->AddTooltip(Owner, "NoClass", FText::FromString("t"), nullptr, FText(), nullptr, nullptr, nullptr, false, 0.f,
                                        false, {}, nullptr));
    // A soft class pointer can be built from any UClass, whatever its template argument says, so
    // the kind has to be checked when the tooltip is made.
    EXPECT_FALSE(Controller->AddTooltip(Owner, "NotATooltip", FText::FromString("t"), nullptr, FText(), nullptr,
                                        TSoftClassPtr<UTooltipWidget>(UWidgetTestOwner::StaticClass()), nullptr, false, 0.f, false, {},
                                        nullptr));
    // The one entry is Tip. A refused call that had already written its ID would raise the count.
    EXPECT_EQ(Controller->TooltipWidgets.Num(), 1);
}

// With ClearOthers set, the new tooltip's parent and that parent's ancestors survive and the rest
// close. Opening Grandchild under Child keeps Root and Child, but closes Sibling although it hangs
// from the same Root.
TEST_F(FTooltipRegistry, ClearingOthersKeepsOnlyTheParentsChain)
{
    UWidgetTestOwner* Owner = MakeOwner(FVector2D(600.f, 400.f));
    UTooltipWidget* Root = Add(Owner, "Root", "r");
    UTooltipWidget* Child = Add(Owner, "Child", "c", Root);
    UTooltipWidget* Sibling = Add(Owner, "Sibling", "s", Root);
    Add(Owner, "Other", "o");
    // The walk up from Grandchild needs this link; without it Root would count as unrelated and
    // close.
    ASSERT_EQ(Child->ParentTooltip.Get(), Root);

    UTooltipWidget* Grandchild = Add(Owner, "Grandchild", "g", Child, true);
    ASSERT_TRUE(Grandchild);
    EXPECT_TRUE(IsOpen("Root"));
    EXPECT_TRUE(IsOpen("Child"));
    EXPECT_TRUE(IsOpen("Grandchild"));
    EXPECT_FALSE(IsOpen("Sibling"));
    EXPECT_FALSE(IsOpen("Other"));
    EXPECT_FALSE(Sibling->IsInViewport());

    // No parent means no chain to keep, so Root, Child and Grandchild close and the count falls
    // from 3 to 1.
    Add(Owner, "Alone", "a", nullptr, true);
    EXPECT_EQ(Controller->TooltipWidgets.Num(), 1);
    EXPECT_TRUE(IsOpen("Alone"));
}

// A tooltip opened from a widget inside another becomes its child; a parent stays open while a
// grandchild is hovered or still counting down.
TEST_F(FTooltipRegistry, AParentStaysOpenWhileAGrandchildCountsDown)
{
    UWidgetTestOwner* Owner = MakeOwner(FVector2D(600.f, 400.f));
    UWidgetTestTooltip* Parent = Open("Parent", Owner);
    UWidgetTestOwner* LinkInParent = CreateWidget<UWidgetTestOwner>(Controller, UWidgetTestOwner::StaticClass());
    UWidgetTestTooltip* Child = Open("Child", nullptr, 0.f, Parent);
    UWidgetTestTooltip* Grandchild = Open("Grandchild", nullptr, 0.f, Child);
    // Descent counts over several links: Grandchild reaches Parent through Child.
    EXPECT_TRUE(UTooltipWidget::IsDescendantOf(Grandchild, Parent));
    EXPECT_FALSE(UTooltipWidget::IsDescendantOf(Parent, Grandchild));
    // LinkInParent was created but placed in no tooltip's tree, so the search upwards runs out and
    // gives null.
    EXPECT_EQ(UTooltipWidget::FindTooltipAncestor(LinkInParent), nullptr);

    Driver.AdvanceFrames(2);
    // Six frames, 0.6 s, follow these two calls, three times the despawn time of 0.2 s. Parent and
    // Child would be gone by then if Grandchild did not hold them.
    Controller->UnhoverTooltip("Parent");
    Controller->UnhoverTooltip("Child");
    Driver.AdvanceFrames(1);
    // Grandchild still owner-hovered: the whole chain stays.
    Driver.AdvanceFrames(5);
    EXPECT_TRUE(IsOpen("Parent"));
    EXPECT_TRUE(IsOpen("Child"));
    Controller->UnhoverTooltip("Grandchild");
    // One frame uses up 0.1 s of the 0.2 s, so Grandchild is still open and still holds its
    // ancestors.
    Driver.AdvanceFrames(1);
    EXPECT_TRUE(IsOpen("Parent")) << "the grandchild's despawn time still runs";
    // Four more frames make 0.5 s since the unhover, enough for Grandchild to go and for its
    // ancestors to follow.
    Driver.AdvanceFrames(4);
    EXPECT_FALSE(IsOpen("Grandchild"));
    EXPECT_FALSE(IsOpen("Child"));
    EXPECT_FALSE(IsOpen("Parent"));
}

// A pooled tooltip reused below its own former child makes a ring of parents: the walks end.
TEST_F(FTooltipRegistry, ARingOfParentsEnds)
{
    UWidgetTestTooltip* A = Open("A", nullptr);
    UWidgetTestTooltip* B = Open("B", nullptr, 0.f, A);
    UWidgetTestTooltip* Stranger = Open("Stranger", nullptr);
    // B already has A as its parent, so this closes the ring. A walk that stopped only at a null
    // parent would never finish.
    A->ParentTooltip = B;
    EXPECT_TRUE(UTooltipWidget::IsDescendantOf(B, A));
    EXPECT_FALSE(UTooltipWidget::IsDescendantOf(A, Stranger));
    EXPECT_FALSE(Controller->IsAnyChildTooltipHovered(Stranger));
    // B stays because it is on A's parent chain; Stranger is on neither side of it.
    EXPECT_TRUE(AStrategyPlayerController::DeleteTooltipsNotRelatedToParent(Controller, A));
    EXPECT_TRUE(IsOpen("A"));
    EXPECT_TRUE(IsOpen("B"));
    EXPECT_FALSE(IsOpen("Stranger"));
    // No expectation follows: the frames run the tooltips' own updates on the ring, and a walk
    // without an end would hang the test here.
    Driver.AdvanceFrames(3);
}

// The second argument of DestroyTooltip decides what becomes of the widget: true takes it out of
// the viewport and into WidgetPool, false removes the map entries and leaves the widget where it
// is.
TEST_F(FTooltipRegistry, ClosingsAndTheirWidgets)
{
    UWidgetTestOwner* Owner = MakeOwner(FVector2D(600.f, 400.f));
    UWidgetTestTooltip* Pooled = Open("Pooled", Owner);
    UWidgetTestTooltip* Dropped = Open("Dropped", Owner);
    Controller->DestroyTooltip("NotOpen", true);
    Controller->DestroyTooltip("Dropped", false);
    EXPECT_FALSE(IsOpen("Dropped"));
    EXPECT_TRUE(Dropped->IsInViewport()) << "only the entries go";
    Controller->DestroyTooltip("Pooled", true);
    EXPECT_FALSE(Pooled->IsInViewport());
    EXPECT_TRUE(Controller->WidgetPool.Contains(Pooled));
    // No registry entry leads to this widget any more, so DestroyAllTooltips would not reach it
    // and the test removes it itself.
    Dropped->RemoveFromParent();

    UWidgetTestTooltip* One = Open("One", Owner);
    Open("Two", Owner);
    Controller->DestroyAllTooltips();
    EXPECT_TRUE(Controller->TooltipWidgets.IsEmpty());
    EXPECT_TRUE(Controller->TooltipSources.IsEmpty());
    EXPECT_FALSE(One->IsInViewport());
    EXPECT_FALSE(Controller->WidgetPool.Contains(One)) << "bulk closings do not pool";
}

// A tooltip's destruct leaves the registry alone once another tooltip is open under its ID.
TEST_F(FTooltipRegistry, AStaleTooltipDoesNotCloseItsSuccessor)
{
    UWidgetTestOwner* Owner = MakeOwner(FVector2D(600.f, 400.f));
    UWidgetTestTooltip* Old = Open("Tip", Owner);
    UWidgetTestTooltip* New = Open("Other", Owner);
    // New, already open as Other, takes over the Tip entry while Old is still in the viewport.
    // Old's destruct therefore has to compare the registered widget with itself; going by the ID
    // alone would close New.
    Controller->RegisterTooltip(Owner, "Tip", New);
    Old->RemoveFromParent();
    EXPECT_EQ(Controller->TooltipWidgets.FindRef("Tip"), New);
    EXPECT_TRUE(Controller->TooltipSources.Contains("Tip"));

    // A registration without a live source forgets the old source.
    Controller->RegisterTooltip(nullptr, "Tip", New);
    EXPECT_FALSE(Controller->TooltipSources.Contains("Tip"));
}

TEST_F(FTooltipRegistry, CloseTooltipIfTextDiffersComparesPlainStrings)
{
    UWidgetTestOwner* Owner = MakeOwner(FVector2D(600.f, 400.f));
    Add(Owner, "Tip", "Same");
    // An empty text differs from Same too, but counts as nothing to compare; NAME_None in the next
    // call names no tooltip.
    Controller->CloseTooltipIfTextDiffers("Tip", FText());
    Controller->CloseTooltipIfTextDiffers(NAME_None, FText::FromString("x"));
    // A localised text with its own key, but the same characters: comparing the identity of the
    // texts would see a difference here.
    Controller->CloseTooltipIfTextDiffers("Tip", NSLOCTEXT("Any", "Key", "Same"));
    EXPECT_TRUE(IsOpen("Tip"));
    // Letter case counts, so one small s is enough to close it.
    Controller->CloseTooltipIfTextDiffers("Tip", FText::FromString("same"));
    EXPECT_FALSE(IsOpen("Tip"));
}

class FDataTooltips : public FTooltipRegistry
{
protected:
    // Calls the mouse-enter handler directly with an empty geometry and event, so no frame or
    // pointer move is needed.
    void Hover(UWidget* Widget, FName ID, const char* CustomText = "", const char* CustomTitle = "", bool DontUseExtendedBounds = false)
    {
        UTooltipWidget::OnTooltipHover(FGeometry(), FPointerEvent(), Widget, TestTooltipClass, TestTable, ID, FText::FromString(CustomText),
                                       nullptr, FText::FromString(CustomTitle), nullptr, false, 0.f, false, DontUseExtendedBounds, {},
                                       nullptr);
    }
};

TEST_F(FDataTooltips, HoverOpensTheRowWithItsIconsOrACustomText)
{
    UWidgetTestOwner* Owner = MakeOwner(FVector2D(600.f, 400.f));
    Hover(Owner, "Taxes");
    UTooltipWidget* Taxes = Controller->TooltipWidgets.FindRef("Taxes");
    ASSERT_TRUE(Taxes);
    // Icon names become image tags in text and title, while a name without an icon keeps its
    // braces.
    EXPECT_EQ(Taxes->Text.ToString().ToStdString(), "Pay <img src=\"/Game/UI/M_Coin.M_Coin\"/> each month, {Missing} stays.");
    EXPECT_EQ(Taxes->Title.ToString().ToStdString(), "Taxes <img src=\"/Game/UI/M_Coin.M_Coin\"/>");
    EXPECT_TRUE(Taxes->IsOwnerHovered);
    EXPECT_FLOAT_EQ(Taxes->ExtendedSize.X, 4.f);
    EXPECT_EQ(Controller->TooltipSources.FindRef("Taxes").Get(), Owner);

    Hover(Owner, "NoRow", "Typed in", "", true);
    UTooltipWidget* Custom = Controller->TooltipWidgets.FindRef("NoRow");
    ASSERT_TRUE(Custom);
    EXPECT_EQ(Custom->Text.ToString(), FString("Typed in"));
    EXPECT_TRUE(Custom->Title.IsEmpty());
    EXPECT_EQ(Custom->TooltipMaterial, nullptr);
    EXPECT_EQ(Custom->ExtendedSize, FVector2D(0.f, 0.f));

    // No custom text is passed for either ID, so without words from the table there is nothing to
    // show and no entry is made.
    Hover(Owner, "Empty");
    Hover(Owner, "Absent");
    EXPECT_FALSE(IsOpen("Empty"));
    EXPECT_FALSE(IsOpen("Absent"));

    UTooltipWidget::OnTooltipUnhover(FPointerEvent(), Owner, "Taxes");
    EXPECT_FALSE(Taxes->IsOwnerHovered);
}

// Binding again while the tooltip is open updates that same widget in place; clearing takes off
// both handlers and pools it.
TEST_F(FDataTooltips, BindersReplaceHandlersAndFollowTheirValues)
{
    UWidgetTestOwner* Owner = MakeOwner(FVector2D(600.f, 400.f));
    UTooltipWidget::SetCustomWidgetTooltip(Owner, TestTooltipClass, TestTable, "Custom", {}, nullptr, FText::FromString("Text"),
                                           FText::FromString("Title"));
    TSharedRef<SWidget> Slate = Owner->TakeWidget();
    ASSERT_TRUE(Slate->HasMouseEnterHandler());
    // The owner's size counts in layout units, so at a scale of 2/3 its 100 x 40 cover about 66.7
    // x 26.7 pixels from (600, 400), and this point lies inside.
    Driver.MovePointer(FVector2D(620.f, 410.f));
    Driver.AdvanceFrames(1);
    UTooltipWidget* Open = Controller->TooltipWidgets.FindRef("Custom");
    ASSERT_TRUE(Open);
    EXPECT_EQ(Open->Title.ToString(), FString("Title"));
    EXPECT_NEAR(Open->WaitTime, 0.4f, 1e-5f) << "half a second, less the frame it opened in";

    WidgetTestLog().Empty();
    UTooltipWidget::SetCustomWidgetTooltip(Owner, TestTooltipClass, TestTable, "Custom", {FText::FromString("12 gold")}, nullptr,
                                           FText::FromString("Text"), FText::FromString("Title"));
    ASSERT_EQ(Open->AdditionalText.Num(), 1);
    EXPECT_EQ(Open->AdditionalText[0].ToString(), FString("12 gold"));
    // An entry shows that the open widget was told to update, which the changed array alone would
    // not prove.
    EXPECT_FALSE(WidgetTestLog().IsEmpty());

    Driver.MovePointer(FVector2D(-50.f, -50.f));
    Driver.AdvanceFrames(1);
    EXPECT_FALSE(Open->IsOwnerHovered);

    // One frame, 0.1 s of the 0.2 s despawn time, has passed since the pointer left, so the
    // closing below comes from this call and not from the countdown.
    UTooltipWidget::ClearWidgetTooltip(Owner, "Custom");
    EXPECT_FALSE(Slate->HasMouseEnterHandler());
    EXPECT_FALSE(Slate->HasMouseLeaveHandler());
    EXPECT_FALSE(IsOpen("Custom"));
    EXPECT_TRUE(Controller->WidgetPool.Contains(Open));
}

TEST_F(FDataTooltips, RowLookupsAndRefills)
{
    EXPECT_EQ(UTooltipWidget::GetTooltipText(TestTable, "Plain").ToString(), FString("Just words."));
    EXPECT_TRUE(UTooltipWidget::GetTooltipText(TestTable, "Absent").IsEmpty());

    UWidgetTestTooltip* Tooltip = Open("Kept", nullptr);
    Tooltip->Text = FText::FromString("before");
    EXPECT_FALSE(Tooltip->UpdateDataSetRow(TestTable, "Absent"));
    EXPECT_EQ(Tooltip->Text.ToString(), FString("before"));
    EXPECT_TRUE(Tooltip->UpdateDataSetRow(TestTable, "Plain"));
    EXPECT_EQ(Tooltip->Text.ToString(), FString("Just words."));
    // The refill brings in the row's words but not its name: the registry knows this widget as
    // Kept and has to find it by that ID.
    EXPECT_EQ(Tooltip->TooltipID, FName("Kept"));
}
