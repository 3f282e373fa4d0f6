/*
 * Checks how rich text blocks obtain their decorators. Blocks whose owner leads to a controller
 * share one decorator per class through the controller's list, while a block without a controller
 * creates decorators that belong to itself. The helper puts a block on a screen, which fills its
 * decorator list from its classes, and the tests then compare the pointers.
 */
#include "Blueprint/WidgetTree.h"
#include "Components/BoxPanels.h"
#include "ControllerWorldFixture.h"
#include "VH_RichTextBlock.h"
#include "FinderRendererTestTypes.h"

namespace
{
using SharedDecorators = FControllerWorldTest;

// Builds a block of the given decorator classes inside a screen of Owner and shows it.
UVH_RichTextBlock* MakeBlock(UObject* Owner, const TArray<TSubclassOf<URichTextBlockDecorator>>& Classes)
{
    UWidgetTestCanvasScreen* Screen = CreateWidget<UWidgetTestCanvasScreen>(Owner);
    UVH_RichTextBlock* Block = Screen->WidgetTree->ConstructWidget<UVH_RichTextBlock>(UVH_RichTextBlock::StaticClass());
    // Set before the screen is shown, because the tests expect the decorators to exist as soon as
    // the helper returns.
    Block->DecoratorClasses = Classes;
    Screen->Canvas->AddChild(Block);
    Screen->AddToViewport();
    return Block;
}

TEST_F(SharedDecorators, BlocksOfOneControllerShareOneDecoratorPerClass)
{
    const TSubclassOf<URichTextBlockDecorator> Test = URichTextTestDecorator::StaticClass();
    const TSubclassOf<URichTextBlockDecorator> Other = URichTextOtherTestDecorator::StaticClass();
    const TSubclassOf<URichTextBlockDecorator> Abstract = URichTextAbstractTestDecorator::StaticClass();
    // Five entries give three decorators: Test, Test again and Other. The null and abstract
    // classes leave no gap in the list.
    UVH_RichTextBlock* First = MakeBlock(Controller, {Test, nullptr, Abstract, Test, Other});
    UVH_RichTextBlock* Second = MakeBlock(Controller, {Other, Test});

    ASSERT_EQ(First->InstanceDecorators.Num(), 3) << "empty and abstract entries are skipped";
    EXPECT_EQ(First->InstanceDecorators[0], First->InstanceDecorators[1])
        << "a class listed twice adds the same one twice";
    EXPECT_EQ(First->InstanceDecorators[0]->GetClass(), Test.Get());
    EXPECT_EQ(First->InstanceDecorators[0]->GetOuter(), Controller);
    // The second block lists Other before Test, so it holds the same two objects in its own order.
    EXPECT_EQ(Second->InstanceDecorators,
              (TArray<URichTextBlockDecorator*>{First->InstanceDecorators[2], First->InstanceDecorators[0]}));
    // The controller's list holds one decorator per class, in the order in which they were first
    // needed.
    EXPECT_EQ(Controller->CreatedDecorators,
              (TArray<URichTextBlockDecorator*>{First->InstanceDecorators[0], First->InstanceDecorators[2]}));

    // A block built again keeps the shared ones; a dead shared one is made anew.
    First->ReleaseSlateResources(true);
    First->SetDecorators({Test});
    First->TakeWidget();
    // Entry 1 of the second block is the shared Test decorator, so the rebuild created nothing
    // new.
    EXPECT_EQ(First->InstanceDecorators, (TArray<URichTextBlockDecorator*>{Second->InstanceDecorators[1]}));
    URichTextBlockDecorator* Dead = Controller->CreatedDecorators[0];
    // The pointer stays in the controller's list but no longer counts as valid, so the next
    // request for this class must not reuse it.
    Dead->MarkPendingKill();
    First->SetDecorators({Test});
    ASSERT_EQ(First->InstanceDecorators.Num(), 1);
    EXPECT_NE(First->InstanceDecorators[0], Dead);
    EXPECT_EQ(Controller->CreatedDecorators.Last(), First->InstanceDecorators[0]);
}

TEST_F(SharedDecorators, ABlockWithoutAControllerMakesItsOwn)
{
    const TSubclassOf<URichTextBlockDecorator> Test = URichTextTestDecorator::StaticClass();
    // Made with the world as owner, so there is no controller to share through.
    UVH_RichTextBlock* Preview = MakeBlock(World, {Test, Test});
    UVH_RichTextBlock* Shared = MakeBlock(Controller, {Test});
    ASSERT_EQ(Preview->InstanceDecorators.Num(), 2);
    EXPECT_EQ(Preview->InstanceDecorators[0]->GetOuter(), Preview);
    EXPECT_NE(Preview->InstanceDecorators[0], Shared->InstanceDecorators[0]);
    // The one entry comes from the second block; the preview's decorators never reached the
    // controller's list.
    EXPECT_EQ(Controller->CreatedDecorators.Num(), 1);
}
} // namespace
