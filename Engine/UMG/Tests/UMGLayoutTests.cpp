/*
 * Writes JSON widget layouts to a scratch folder, loads them as classes by path and checks the
 * widgets created from those classes. Write turns a JSON string into a file and a class path, and
 * Load resolves that path or leaves the reason in an error string. Good layouts are judged by
 * their bound members, their separate trees and their painted rectangles. Bad ones must yield a
 * null class together with an error that contains an expected phrase. The scratch folder has to be
 * mounted before a load, so the fixture does that in its set-up. The last test builds its tree in
 * code and needs no layout.
 */
#include "UMGTestUtils.h"

#include "Components/BoxPanels.h"
#include "Components/CanvasPanel.h"
#include "ContentLoader.h"
#include "Misc/FileHelper.h"
#include "PackageName.h"

using namespace UMGTest;

namespace
{
// Widget layouts written to a scratch content folder mounted at /UMGScratch/. Classes live for
// the whole run, so every file gets a name of its own.
class UMGLayout : public FInterfaceFixture
{
protected:
    void SetUp() override
    {
        FInterfaceFixture::SetUp();
        Root = FString(SlateTest::MakeScratchDir("Layouts").string());
        // A fatal failure here ends SetUp at once, and GoogleTest then skips the test body but
        // still runs TearDown.
        ASSERT_TRUE(FPackageName::RegisterMountPoint("/UMGScratch/", Root));
        FContentLoader::InstallLoadHook();
    }
    void TearDown() override
    {
        // The mount goes before the base fixture is torn down, in the reverse order of SetUp. The
        // next test registers the same mount point again for its own Root, so a mount left behind
        // would point at the old folder.
        FPackageName::UnRegisterMountPoint("/UMGScratch/");
        FInterfaceFixture::TearDown();
    }

    // Writes a layout and returns its class path.
    FString Write(const char* Name, const FString& Json)
    {
        // One counter serves all tests of the process, those of the derived fixture included. It
        // is raised before use, so the first file ends in _1, and the two tests that both write
        // "WBP_Card" get different class paths.
        static int32 Counter = 0;
        const FString Unique = FString::Printf("%s_%d", Name, ++Counter);
        // This is EXPECT and not ASSERT because GoogleTest's fatal assertions return without a
        // value, which does not compile in a function that returns a string.
        EXPECT_TRUE(FFileHelper::SaveStringToFile(Json, *(Root + "/" + Unique + ".json")));
        // The file name has no "_C", but the class path does. A name made unique as WBP_Card_1 is
        // saved as WBP_Card_1.json and loaded as /UMGScratch/WBP_Card_1.WBP_Card_1_C.
        return FString::Printf("/UMGScratch/%s.%s_C", *Unique, *Unique);
    }

    UClass* Load(const FString& ClassPath, FString& OutError)
    {
        // Cast turns an object that is not a class into null, so callers have one failure value to
        // test. OutError is what tells them why.
        return Cast<UClass>(FContentLoader::LoadObjectFromPath(UClass::StaticClass(), ClassPath, &OutError));
    }

    FString Root;
};

// The names matter as much as the tree, since the first test compares them with the members of
// UTestLayoutWidget: Title and Icon must bind, while Root and Caption are names that must not.
// Changing a name, offset or size here changes the values expected in the tests below.
const char* const CardLayout = R"({
  "ParentClass": "/Script/UMGTests.TestLayoutWidget",
  "Tree": { "Class": "/Script/UMG.CanvasPanel", "Name": "Root",
    "Children": [
      { "Class": "/Script/UMG.TextBlock", "Name": "Title",
        "Properties": { "Text": "Hello", "Font": { "Size": 15 } },
        "Slot": { "LayoutData": { "Offsets": { "Left": 10, "Top": 20, "Right": 100, "Bottom": 30 } } } },
      { "Class": "/Script/UMG.VerticalBox", "Name": "Column",
        "Slot": { "bAutoSize": true, "LayoutData": { "Offsets": { "Left": 0, "Top": 100, "Right": 0, "Bottom": 0 } } },
        "Children": [
          { "Class": "/Script/UMG.Image", "Name": "Icon", "Properties": { "Brush": { "ImageSize": [40, 40] } },
            "Slot": { "Padding": { "Left": 5, "Top": 0, "Right": 0, "Bottom": 0 } } },
          { "Class": "/Script/UMG.TextBlock", "Name": "Caption" } ] } ] },
  "Defaults": { "bIsFocusable": true }
})";

TEST_F(UMGLayout, ALayoutBuildsItsTreeAndBindsNamedWidgets)
{
    FString Error;
    UClass* Class = Load(Write("WBP_Card", CardLayout), Error);
    ASSERT_NE(Class, nullptr) << *Error;
    UTestLayoutWidget* Widget = CreateWidget<UTestLayoutWidget>(GetTransientPackage(), Class);
    ASSERT_NE(Widget, nullptr);
    EXPECT_TRUE(Widget->bIsFocusable);
    ASSERT_NE(Widget->Title, nullptr);
    EXPECT_EQ(Widget->Title->GetText().ToString(), FString("Hello"));
    EXPECT_EQ(Widget->Title->Font.Size, 15);
    ASSERT_NE(Widget->Icon, nullptr);
    EXPECT_EQ(Widget->Icon->Brush.ImageSize, FVector2D(40, 40));
    // The layout does have a text block named Caption, yet the member must stay null, so a
    // matching name alone is not enough to bind.
    EXPECT_EQ(Widget->Caption, nullptr);
    // The canvas is named Root as well, and the load must leave this member at its value of 7.
    EXPECT_EQ(Widget->Root, 7);
    // No widget in the layout has this name. The class must still load and leave the member null.
    EXPECT_EQ(Widget->Missing, nullptr);
    EXPECT_EQ(Widget->GetWidgetFromName("Column")->GetClass(), UVerticalBox::StaticClass());
    EXPECT_EQ(Widget->Title->GetOwningUserWidget(), Widget);

    Widget->AddToViewport();
    Driver.AdvanceFrames(1);
    // With the default point anchors, Right and Bottom of the offsets are a width and a height: 10
    // + 100 = 110 and 20 + 30 = 50.
    EXPECT_EQ(RectOf(Widget->Title), FSlateRect(10, 20, 110, 50));
    // Column starts at (0, 100) and sizes itself to its content. The icon's left padding of 5
    // moves it to x = 5, and its 40 x 40 brush ends it at (45, 140).
    EXPECT_EQ(RectOf(Widget->Icon), FSlateRect(5, 100, 45, 140));
}

TEST_F(UMGLayout, EveryWidgetOfTheClassGetsItsOwnTree)
{
    FString Error;
    UClass* Class = Load(Write("WBP_Card", CardLayout), Error);
    ASSERT_NE(Class, nullptr) << *Error;
    UTestLayoutWidget* First = CreateWidget<UTestLayoutWidget>(GetTransientPackage(), Class);
    UTestLayoutWidget* Second = CreateWidget<UTestLayoutWidget>(GetTransientPackage(), Class);
    ASSERT_NE(First->Title, nullptr);
    EXPECT_NE(First->Title, Second->Title);
    EXPECT_NE(First->WidgetTree, Second->WidgetTree);
    // Different pointers could still share content, so one title is changed and the other must
    // keep the text from the layout.
    First->Title->SetText(FText::FromString("Changed"));
    EXPECT_EQ(Second->Title->GetText().ToString(), FString("Hello"));
}

TEST_F(UMGLayout, LayoutsNestOtherLayouts)
{
    FString Error;
    // The inner layout is written first because its class path, with the counter in it, is pasted
    // into the outer JSON. Only the outer class is loaded explicitly, so that load has to bring in
    // the inner one.
    const FString Inner = Write("WBP_Inner", CardLayout);
    const FString Outer = Write("WBP_Outer", FString::Printf(R"({
      "ParentClass": "/Script/UMG.UserWidget",
      "Tree": { "Class": "/Script/UMG.Overlay", "Children": [ { "Class": "%s", "Name": "Card" } ] } })",
                                                             *Inner));
    UClass* OuterClass = Load(Outer, Error);
    ASSERT_NE(OuterClass, nullptr) << *Error;
    UUserWidget* Widget = CreateWidget(GetTransientPackage(), OuterClass);
    UTestLayoutWidget* Card = Cast<UTestLayoutWidget>(Widget->GetWidgetFromName("Card"));
    ASSERT_NE(Card, nullptr);
    // A bound Title shows that the nested widget got its own tree built, not just an empty widget
    // of the right class.
    ASSERT_NE(Card->Title, nullptr);
    EXPECT_EQ(Card->Title->GetText().ToString(), FString("Hello"));
}

struct FBadLayoutCase
{
    // Also becomes the test's name through the generator at the end of the table, so it must be
    // unique and hold only letters, digits or underscores.
    const char* Name;
    const char* Json;
    // A part of the error text, looked for anywhere in the message, so the full wording may change
    // around it.
    const char* Problem;
};

// The fixture does not derive from TestWithParam, so the parameter comes in through
// WithParamInterface beside it.
class BadLayouts : public UMGLayout, public ::testing::WithParamInterface<FBadLayoutCase>
{
};

TEST_P(BadLayouts, AreRefusedWithTheirProblem)
{
    FString Error;
    EXPECT_EQ(Load(Write("WBP_Bad", GetParam().Json), Error), nullptr);
    EXPECT_TRUE(Error.Contains(GetParam().Problem)) << *Error;
}

// Several cases sit at the edge of their rule. "Kids" is refused although its list is empty, and
// so is a root "Slot" with nothing in it. NameTwice repeats the name on a parent and its child, so
// names must be unique across the tree and not just among siblings. WrongSlotProperty uses
// Padding, which the card layout above sets on a vertical box slot, but under a canvas panel,
// whose slots do not have it.
INSTANTIATE_TEST_SUITE_P(
    UMG, BadLayouts,
    ::testing::Values(
        FBadLayoutCase{"NotAWidgetClass", R"({"ParentClass": "/Script/UMG.UserWidget", "Tree": {"Class": "/Script/Engine.Font"}})",
                       "is not a widget class"},
        FBadLayoutCase{"AbstractClass", R"({"ParentClass": "/Script/UMG.UserWidget", "Tree": {"Class": "/Script/UMG.PanelWidget"}})",
                       "is not a widget class"},
        FBadLayoutCase{"UnknownClass", R"({"ParentClass": "/Script/UMG.UserWidget", "Tree": {"Class": "/Script/UMG.NoSuchWidget"}})",
                       "NoSuchWidget"},
        FBadLayoutCase{"MissingClass", R"({"ParentClass": "/Script/UMG.UserWidget", "Tree": {"Name": "X"}})", "\"Class\" must name"},
        FBadLayoutCase{"UnknownKey", R"({"ParentClass": "/Script/UMG.UserWidget", "Tree": {"Class": "/Script/UMG.Overlay", "Kids": []}})",
                       "unknown key \"Kids\""},
        FBadLayoutCase{"TreeNotAnObject", R"({"ParentClass": "/Script/UMG.UserWidget", "Tree": [1, 2]})", "must be a JSON object"},
        FBadLayoutCase{"NameTwice",
                       R"({"ParentClass": "/Script/UMG.UserWidget", "Tree": {"Class": "/Script/UMG.Overlay", "Name": "A",
                           "Children": [{"Class": "/Script/UMG.Image", "Name": "A"}]}})",
                       "used twice"},
        FBadLayoutCase{"BadName", R"({"ParentClass": "/Script/UMG.UserWidget", "Tree": {"Class": "/Script/UMG.Image", "Name": "a.b"}})",
                       "valid object name"},
        FBadLayoutCase{"ChildrenOfALeaf",
                       R"({"ParentClass": "/Script/UMG.UserWidget", "Tree": {"Class": "/Script/UMG.Image", "Children": [{"Class": "/Script/UMG.Image"}]}})",
                       "is not a panel"},
        FBadLayoutCase{"TwoChildrenOfAContentWidget",
                       R"({"ParentClass": "/Script/UMG.UserWidget", "Tree": {"Class": "/Script/UMG.SizeBox",
                           "Children": [{"Class": "/Script/UMG.Image"}, {"Class": "/Script/UMG.Image"}]}})",
                       "takes one child"},
        FBadLayoutCase{"UnknownProperty",
                       R"({"ParentClass": "/Script/UMG.UserWidget", "Tree": {"Class": "/Script/UMG.Image", "Properties": {"Colour": 1}}})",
                       "Colour"},
        FBadLayoutCase{"SlotOnTheRoot", R"({"ParentClass": "/Script/UMG.UserWidget", "Tree": {"Class": "/Script/UMG.Image", "Slot": {}}})",
                       "the root widget has no slot"},
        FBadLayoutCase{"WrongSlotProperty",
                       R"({"ParentClass": "/Script/UMG.UserWidget", "Tree": {"Class": "/Script/UMG.CanvasPanel",
                           "Children": [{"Class": "/Script/UMG.Image", "Slot": {"Padding": 3}}]}})",
                       "Padding"},
        FBadLayoutCase{"ParentNotAUserWidget", R"({"ParentClass": "/Script/UMG.Image", "Tree": {"Class": "/Script/UMG.Image"}})",
                       "derived from /Script/UMG.UserWidget"}),
    [](const ::testing::TestParamInfo<FBadLayoutCase>& Info) { return std::string(Info.param.Name); });

TEST_F(UMGLayout, ATooDeepTreeIsRefused)
{
    FString Tree = R"({"Class": "/Script/UMG.Image"})";
    // The JSON is built from the inside out: each pass wraps the string so far in one more
    // Overlay, which leaves the image below 200 panels. Looking for "deeper than" ties the refusal
    // to the depth and not to some slip in the generated text.
    for (int32 i = 0; i < 200; ++i)
    {
        Tree = FString(R"({"Class": "/Script/UMG.Overlay", "Children": [)") + Tree + "]}";
    }
    FString Error;
    EXPECT_EQ(Load(Write("WBP_Deep", FString(R"({"ParentClass": "/Script/UMG.UserWidget", "Tree": )") + Tree + "}"), Error), nullptr);
    EXPECT_TRUE(Error.Contains("deeper than")) << *Error;
}

TEST_F(UMGLayout, TreesBuiltInCodeBindByNameToo)
{
    // The probe builds its canvas and image in NativeOnInitialized, named like its properties.
    UTestProbeWidget* Widget = Make<UTestProbeWidget>();
    ASSERT_NE(Widget->Canvas, nullptr);
    EXPECT_EQ(Widget->Canvas, Widget->GetRootWidget());
    EXPECT_EQ(Widget->Picture, Widget->WidgetTree->FindWidget("Picture"));
}
} // namespace
