/*
 * Checks how the tree widget turns a tree into canvas slots, connecting lines and pixels. A test
 * fills the tree, calls Show to pass it to the widget with the progress as controller, then reads
 * the box, canvas and line painter or paints the lines through PaintLines. Nodes and sizes must be
 * set before Show, since the layout is built from the tree as it stands then. Brush changes are
 * picked up by the next paint without a rebuild.
 */
#include "Slate/SoftwareRenderer.h"
#include "TechTreeTestTypes.h"
#include "TechTreeWidget.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// A tree of a root and two nodes, with a hidden node, drawn by a widget whose controller is the
// test's progress.
class TechTreeWidgetTest : public ::testing::Test
{
protected:
    TArray<UObject*> Rooted;
    UTechTree* Tree = nullptr;
    UTechTestProgress* Progress = nullptr;
    UTechTreeWidget* Widget = nullptr;

    template <typename T> T* Make(UObject* Outer = GetTransientPackage())
    {
        T* Object = NewObject<T>(Outer);
        Object->AddToRoot();
        Rooted.Add(Object);
        return Object;
    }

    // Connections in the tests refer to nodes by the order of these calls, starting at 0.
    template <typename T> T* Add(FVector2D Position, TArray<int32> Connections)
    {
        T* Node = Make<T>(Tree);
        Node->Position = Position;
        Node->ConnectedNodes = std::move(Connections);
        Tree->Nodes.Add(Node);
        return Node;
    }

    void SetUp() override
    {
        Tree = Make<UTechTree>();
        Progress = Make<UTechTestProgress>();
        Widget = Make<UTechTreeWidget>();
        // Without a usable node widget class the build would stop at an empty area.
        Widget->NodeWidgetClass = UTechTestNodeWidget::StaticClass();
    }

    void TearDown() override
    {
        // The resolver is static and would outlive the test, along with its captured pointers to
        // objects released below.
        FSlateSoftwareRenderer::SetResourceResolver(nullptr);
        for (UObject* Object : Rooted)
        {
            Object->RemoveFromRoot();
            Object->MarkPendingKill();
        }
    }

    // TakeWidget creates the Slate widgets that the tests reach through MyBox, MyCanvas and
    // MyTechTreeWidget.
    void Show()
    {
        Widget->SetTechTree(Tree, Progress);
        Widget->TakeWidget();
    }

    // Paints the line painter alone, without the node widgets. The geometry has the tree's own
    // size at scale 1, so painted coordinates equal tree area coordinates. OutLastLayer receives
    // what Paint returns when it starts from layer 0.
    FSlateWindowElementList PaintLines(int32& OutLastLayer) const
    {
        FSlateWindowElementList Elements(true);
        const FVector2D Size = Widget->MyTechTreeWidget->GetTreeSize();
        Elements.Reset(FSlateRect(0.f, 0.f, Size.X, Size.Y));
        // Slate expects desired sizes to be computed before a widget is painted.
        Widget->MyTechTreeWidget->SlatePrepass();
        OutLastLayer = Widget->MyTechTreeWidget->Paint(FPaintArgs(nullptr, 0.0, 0.f), FGeometry::MakeRoot(Size, FVector2D(0.f, 0.f), 1.f),
                                                       FSlateRect(0.f, 0.f, Size.X, Size.Y), Elements, 0, FWidgetStyle(), true);
        return Elements;
    }
};
} // namespace

TEST_F(TechTreeWidgetTest, LinesFollowTheNodesOnePerPairAndSkipHiddenNodes)
{
    Tree->Size = FVector2D(400.f, 300.f);
    Tree->Origin = FVector2D(20.f, -10.f);
    Tree->NodeSize = FVector2D(96.f, 64.f);
    UTechBaseNode* Root = Add<UTechBaseNode>({0.f, 0.f}, {1, 2, 3});
    Tree->TreeRoot = Root;
    // This node lists node 2, which doesn't list it back; one direction is enough for a line.
    Add<UTechTestNode>({150.f, 0.f}, {0, 2});
    Add<UTechTestNode>({0.f, 100.f}, {0});
    Add<UTechTestNode>({-150.f, 0.f}, {0})->bVisible = false;
    Show();

    // Half the size minus the origin, (180, 160), takes a node position into the area. The first
    // line thus runs from (180, 160) to (330, 160), with centre (255, 160), length 150 and angle
    // 0.
    const FVector2D Offset(200.f - 20.f, 150.f + 10.f);
    struct Expected
    {
        FVector2D A, B;
        bool bUnlocked;
    };
    // Lines come in node order, then connection order. The last joins two nodes that are both
    // still locked, so it isn't unlocked.
    const Expected Cases[] = {{{0.f, 0.f}, {150.f, 0.f}, true}, {{0.f, 0.f}, {0.f, 100.f}, true}, {{150.f, 0.f}, {0.f, 100.f}, false}};
    const TArray<FTechTreeLine>& Lines = Widget->MyTechTreeWidget->GetLines();
    ASSERT_EQ(Lines.Num(), 3) << "two nodes listing each other make one line; the hidden node none";
    for (int32 Index = 0; Index < 3; ++Index)
    {
        const FVector2D A = Offset + Cases[Index].A;
        const FVector2D B = Offset + Cases[Index].B;
        EXPECT_EQ(Lines[Index].Center, (A + B) * 0.5f) << Index;
        EXPECT_NEAR(Lines[Index].Length, std::hypot(B.X - A.X, B.Y - A.Y), 1e-3) << Index;
        EXPECT_NEAR(Lines[Index].Angle, std::atan2(B.Y - A.Y, B.X - A.X), 1e-5) << Index;
        EXPECT_EQ(Lines[Index].bUnlocked, Cases[Index].bUnlocked) << Index << ": a root line is unlocked while its node can be";
    }
    EXPECT_EQ(Widget->MyTechTreeWidget->GetNodeExtent(), 96.f);
    ASSERT_EQ(Widget->NodeWidgets.Num(), 3) << "the hidden node gets no widget";
    auto* First = Cast<UTechTestNodeWidget>(Widget->NodeWidgets[1]);
    ASSERT_NE(First, nullptr);
    EXPECT_TRUE(First->CanUnlock);
    EXPECT_EQ(First->Controller.Get(), Progress);
    ASSERT_EQ(Widget->MyCanvas->NumSlots(), 4) << "the painter first, then the widgets";
    EXPECT_EQ(Widget->MyCanvas->GetSlot(0).GetWidget(), Widget->MyTechTreeWidget.ToSharedRef());
    // Slot 0 holds the painter, so slot 2 belongs to node 1.
    EXPECT_EQ(Widget->MyCanvas->GetSlot(2).OffsetAttr.Left, 180.f + 150.f);
    EXPECT_EQ(Widget->MyCanvas->GetSlot(2).OffsetAttr.Top, 160.f - 16.f) << "a quarter of the node height above its point";
}

TEST_F(TechTreeWidgetTest, TheAreaIsAtLeastFourHundredSquare)
{
    Add<UTechBaseNode>({0.f, 0.f}, {});
    struct Case
    {
        FVector2D Size, Box;
    };
    // The minimum applies to each axis by itself: 300 by 900 becomes 400 by 900.
    for (const Case& Each : {Case{{300.f, 200.f}, {400.f, 400.f}}, Case{{1200.f, 800.f}, {1200.f, 800.f}}, Case{{300.f, 900.f}, {400.f, 900.f}}})
    {
        Tree->Size = Each.Size;
        Show();
        EXPECT_EQ(Widget->MyBox->GetWidthOverride(), Each.Box.X);
        EXPECT_EQ(Widget->MyBox->GetHeightOverride(), Each.Box.Y);
    }
    Tree->Size = FVector2D(1200.f, 800.f);
    // The tree is 1200 wide here, so a width of 400 can only come from the missing controller.
    // SetTechTree rebuilds at once, without another TakeWidget.
    Widget->SetTechTree(Tree, nullptr);
    EXPECT_EQ(Widget->MyBox->GetWidthOverride(), 400.f) << "no controller: an empty area";
    EXPECT_TRUE(Widget->NodeWidgets.IsEmpty());
    Widget->SetTechTree(nullptr, Progress);
    EXPECT_EQ(Widget->MyTechTreeWidget->GetTreeSize(), FVector2D(32.f, 32.f));
    EXPECT_TRUE(Widget->MyTechTreeWidget->GetLines().IsEmpty());
}

TEST_F(TechTreeWidgetTest, EachLineTakesThreeLayersOrOneWithoutArrows)
{
    Tree->Size = FVector2D(400.f, 400.f);
    Tree->TreeRoot = Add<UTechBaseNode>({0.f, 0.f}, {1, 2});
    Add<UTechTestNode>({150.f, 0.f}, {0});
    Add<UTechTestNode>({0.f, 150.f}, {0});
    // Only 20 from the root, well within the default node size of 96, so no room is left for a
    // line between the two boxes. The other two nodes are 150 away, which leaves 54.
    Add<UTechTestNode>({0.f, 20.f}, {0});
    Tree->Nodes[0]->ConnectedNodes.Add(3);
    Show();
    ASSERT_EQ(Widget->MyTechTreeWidget->GetLines().Num(), 3);
    int32 Last = 0;
    EXPECT_EQ(PaintLines(Last).GetElements().Num(), 2 * 3 + 2) << "the short line draws its arrows only";
    // Eight elements, each on its own layer from 0, end at layer 7.
    EXPECT_EQ(Last, 7);

    Widget->ArrowBrush.DrawAs = ESlateBrushDrawType::NoDrawType;
    EXPECT_EQ(PaintLines(Last).GetElements().Num(), 2);
    EXPECT_EQ(Last, 1) << "one layer a drawn line";
}

TEST_F(TechTreeWidgetTest, APaintedTreeShowsItsLinesAndArrowsWhereTheGeometrySays)
{
    // Any object can stand for a brush resource here, because the resolver below only compares
    // pointers.
    UObject* LineResource = Make<UTechTestProgress>();
    UObject* ArrowResource = Make<UTechTestProgress>();
    FSlateSoftwareRenderer::SetResourceResolver([=](UObject* Resource, FSlateImagePixels& Out) {
        // A single pixel stretches over the whole element, so lines come out plain red and arrows
        // plain green.
        Out.Init(1, 1, Resource == LineResource ? FColor(255, 0, 0, 255) : FColor(0, 255, 0, 255));
        return Resource == LineResource || Resource == ArrowResource;
    });
    Widget->LineBrush.SetResourceObject(LineResource);
    // Both line brushes share a resource, so the colour doesn't depend on whether the line counts
    // as unlocked.
    Widget->UnlockedLineBrush.SetResourceObject(LineResource);
    Widget->ArrowBrush.SetResourceObject(ArrowResource);
    Tree->Size = FVector2D(400.f, 200.f);
    Tree->NodeSize = FVector2D(40.f, 40.f);
    Add<UTechTestNode>({-100.f, 0.f}, {1});
    Add<UTechTestNode>({100.f, 0.f}, {0});
    Show();

    int32 Last = 0;
    FSlateImagePixels Image;
    // The image matches the tree size, and its black background marks what nothing painted.
    FSlateSoftwareRenderer::Render(PaintLines(Last), 400, 200, Image, FColor(0, 0, 0, 255));
    // A line of 200 between boxes of 40: 160 apart, arrows of 20 at its ends, 140 of line.
    struct Probe
    {
        int32 X, Y;
        FColor Colour;
        const char* What;
    };
    // The nodes sit at X 100 and 300, so their facing edges are at 120 and 280. The arrows are
    // centred there, covering 110 to 130 and 270 to 290, and the line fills 130 to 270 at Y 95 to
    // 105. The left node's middle stays black because node widgets aren't painted here.
    for (const Probe& Each : {Probe{200, 100, FColor(255, 0, 0, 255), "the middle of the line"}, Probe{132, 97, FColor(255, 0, 0, 255), "its left end, 10 thick"},
                              Probe{285, 100, FColor(0, 255, 0, 255), "the right arrow"}, Probe{113, 92, FColor(0, 255, 0, 255), "the left arrow"},
                              Probe{200, 90, FColor(0, 0, 0, 255), "above the line"}, Probe{100, 100, FColor(0, 0, 0, 255), "inside the left node"},
                              Probe{295, 100, FColor(0, 0, 0, 255), "past the arrow"}})
    {
        EXPECT_EQ(Image.At(Each.X, Each.Y), Each.Colour) << Each.What;
    }
}
