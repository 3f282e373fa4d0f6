/*
 * Tests the inline runs of a rich text block: images, resources and family crests written as tags
 * in the markup. Each test puts markup into one host block, lets a frame pass so that the block is
 * laid out, then searches the resulting Slate tree by type name and checks sizes, images and
 * texts. Tables of cases cover malformed, overflowing and unknown attribute values next to the
 * plain ones. The fake font gives known line heights, on which the expected sizes rest.
 */
#include "Characters/CharacterBase.h"
#include "Families/FamilyBase.h"
#include "Locations/ResourceData.h"
#include "MaterialInterface.h"
#include "UObject/UObjectIterator.h"
#include "Widgets/InlineImages.h"
#include "Slate/FontServices.h"
#include "Slate/SBox.h"
#include "Slate/SImage.h"
#include "Slate/STextBlock.h"
#include "TooltipWorldFixture.h"
#include "Widgets/RichTextRuns.h"

namespace
{
// Walks the tree depth first and appends each match to Out, a parent before its children and
// siblings in child order. The starting widget is tested too, and Out is not emptied, so callers
// pass a fresh array.
void CollectOfType(const TSharedRef<SWidget>& Widget, const char* TypeName, TArray<TSharedRef<SWidget>>& Out)
{
    // Compared with case because plain FString equality ignores it.
    if (FString(Widget->GetTypeName()).Equals(FString(TypeName), ESearchCase::CaseSensitive))
    {
        Out.Add(Widget);
    }
    if (FChildren* Children = Widget->GetChildren())
    {
        for (int32 Index = 0; Index < Children->Num(); ++Index)
        {
            CollectOfType(Children->GetChildAt(Index), TypeName, Out);
        }
    }
}
} // namespace

// Image runs in a block whose font (the fake font) is 20 pixels high, or 40 when asked.
class FImageRuns : public FTooltipWorldTest
{
protected:
    UWidgetTestImageHost* Host = nullptr;

    void SetUp() override
    {
        // The font provider goes in before the world and the host widget exist, so that no text is
        // measured with another font.
        FSlateFontServices::Get().SetProvider(MakeShared<FFakeFontProvider>());
        FTooltipWorldTest::SetUp();
        Host = CreateWidget<UWidgetTestImageHost>(Controller, UWidgetTestImageHost::StaticClass());
        Host->AddToViewport(10);
        Host->SetPositionInViewport(FVector2D(0.f, 0.f));
    }
    void TearDown() override
    {
        // The reverse of SetUp: the widgets go first, while the font provider they measure with is
        // still in place.
        FTooltipWorldTest::TearDown();
        FSlateFontServices::Get().SetProvider(nullptr);
    }
    // Replaces the block's style and text, then advances one frame so that the runs are built and
    // have cached geometry by the time the tree is returned. A size of 15 gives 20 pixel lines and
    // 30 gives 40.
    TSharedRef<SWidget> Show(const FString& Markup, int32 FontSize = 15)
    {
        FTextBlockStyle Style = FTextBlockStyle::GetDefault();
        Style.Font.Size = FontSize;
        Host->Block->SetDefaultTextStyle(Style);
        Host->Block->SetText(FText::FromString(Markup));
        Driver.AdvanceFrames(1);
        return Host->Block->TakeWidget();
    }
    // Shows the markup and collects its widgets of one type. The shared references keep them alive
    // after a later call has replaced the block's content.
    TArray<TSharedRef<SWidget>> Find(const FString& Markup, const char* TypeName, int32 FontSize = 15)
    {
        TArray<TSharedRef<SWidget>> Found;
        CollectOfType(Show(Markup, FontSize), TypeName, Found);
        return Found;
    }
    UWidgetTestResourceDecorator* ResourceDecorator() const
    {
        return Cast<UWidgetTestResourceDecorator>(Host->Block->GetDecoratorByClass(UWidgetTestResourceDecorator::StaticClass()));
    }
};

TEST_F(FImageRuns, ImagesTakeTheLineHeightUpTo32UnlessSized)
{
    // Checks the fake font first: if size 15 did not give 20 pixels, the expected sizes below
    // would mean nothing.
    ASSERT_FLOAT_EQ(TessaronRuns::LineHeight([] {
        FTextBlockStyle Style = FTextBlockStyle::GetDefault();
        Style.Font.Size = 15;
        return Style;
    }()), 20.f);
    // Without attributes an image is as large as the line, 20 at size 15, but at size 30 the 40
    // pixel line is cut to 32. A given width of 64 is not cut, and the side left out still follows
    // the line. "wide", "1e3" and a number too large for int32 are ignored, which gives 20 again.
    const struct
    {
        const char* Attributes;
        int32 FontSize;
        float Width;
        float Height;
    } Cases[] = {
        {"", 15, 20.f, 20.f},
        {"", 30, 32.f, 32.f},
        {" width=\"64\"", 15, 64.f, 20.f},
        {" height=\"10\"", 15, 20.f, 10.f},
        {" width=\"wide\" height=\"1e3\"", 15, 20.f, 20.f},
        {" width=\"99999999999\"", 15, 20.f, 20.f},
    };
    for (const auto& Case : Cases)
    {
        const FString Markup = FString("<img src=\"/Game/UI/M_Coin.M_Coin\"") + FString(Case.Attributes) + FString("/>");
        const TArray<TSharedRef<SWidget>> Images = Find(Markup, "SCastrelInlineImage", Case.FontSize);
        ASSERT_EQ(Images.Num(), 1) << Case.Attributes;
        // The static cast is sound only because Find matched the exact type name.
        const TSharedPtr<SBox>& Box = static_cast<SCastrelInlineImage&>(*Images[0]).GetBox();
        ASSERT_TRUE(Box);
        EXPECT_EQ(Box->GetWidthOverride(), std::optional<float>(Case.Width)) << Case.Attributes;
        EXPECT_EQ(Box->GetHeightOverride(), std::optional<float>(Case.Height)) << Case.Attributes;
    }

    // The value is accepted with or without the "EStretch::" prefix and in any case; an unknown
    // word falls back to ScaleToFit.
    const struct
    {
        const char* Stretch;
        EStretch Expected;
    } Stretches[] = {{"Fill", EStretch::Fill}, {"EStretch::scaletofitx", EStretch::ScaleToFitX}, {"sideways", EStretch::ScaleToFit}};
    for (const auto& Case : Stretches)
    {
        const TArray<TSharedRef<SWidget>> Scales =
            Find(FString("<img src=\"/Game/UI/M_Coin.M_Coin\" stretch=\"") + FString(Case.Stretch) + FString("\"/>"), "SScaleBox");
        ASSERT_EQ(Scales.Num(), 1);
        EXPECT_EQ(static_cast<SScaleBox&>(*Scales[0]).GetStretch(), Case.Expected) << Case.Stretch;
    }
}

// A path in a text loads only what the asset registry lists as a material.
TEST_F(FImageRuns, OnlyListedMaterialsAreLoadedAndKeptOnce)
{
    // In turn: an asset that is not a material, a name the registry does not list, an object
    // inside a listed material, and text that is no path. Each must leave the block without an
    // image.
    const char* Refused[] = {"/Game/Resources/Iron.Iron", "/Game/UI/Nothing.Nothing", "/Game/UI/M_Coin.M_Coin:Inner", "not a path"};
    for (const char* Src : Refused)
    {
        EXPECT_TRUE(Find(FString("<img src=\"") + FString(Src) + FString("\"/>"), "SCastrelInlineImage").IsEmpty()) << Src;
    }
    // StaticFindObject looks only in memory and loads nothing itself, so null shows that the
    // refused path was never loaded.
    EXPECT_FALSE(StaticFindObject(nullptr, nullptr, "/Game/Resources/Iron.Iron")) << "a run loaded what is no material";

    // Counted as a difference, since the controller may already keep other objects. Two runs with
    // the same material may add only one entry.
    const int32 KeptBefore = Controller->KeepObjectsInMemory.Num();
    Find("<img src=\"/Game/UI/M_Coin.M_Coin\"/> and <IMG SRC=\"/Game/UI/M_Coin.M_Coin\"/>", "SCastrelInlineImage");
    EXPECT_EQ(Controller->KeepObjectsInMemory.Num(), KeptBefore + 1);
    UIconDecorator* Icons = Cast<UIconDecorator>(Host->Block->GetDecoratorByClass(UIconDecorator::StaticClass()));
    ASSERT_TRUE(Icons);
    ASSERT_TRUE(Icons->LoadedMaterial);
    EXPECT_EQ(Icons->LoadedMaterial->GetPathName(), FString("/Game/UI/M_Coin.M_Coin"));

    // A portrait is a material made at run time inside its character: found in memory.
    UCharacterBase* Sitter = NewObject<UCharacterBase>(GameInstance);
    // LoadedMaterial is still the coin here and serves as the parent. Once the portrait's run is
    // shown it holds the portrait instead, so this has to come before the next Find.
    UMaterialInstanceDynamic* Portrait = UMaterialInstanceDynamic::Create(Icons->LoadedMaterial, Sitter);
    EXPECT_EQ(Find(FString("<img src=\"") + Portrait->GetPathName() + FString("\"/>"), "SCastrelInlineImage").Num(), 1);
    EXPECT_EQ(Icons->LoadedMaterial, Portrait);
}

TEST_F(FImageRuns, ResourceRunsShowIconAndTitleAndOpenTheirRow)
{
    // A text of "0" or "-3" hides the title, while "1", a word or no text at all keeps it. The
    // last case shows that the resource name is matched with case: "grain" finds nothing, so the
    // icon widget is there without a material and the title is empty.
    const struct
    {
        const char* Markup;
        const char* Title;
        bool bIcon;
    } Cases[] = {
        {"<resource name=\"Grain\"/>", "Grain", true},
        {"<resource name=\"Grain\" text=\"0\"/>", "", true},
        {"<resource name=\"Grain\" text=\"-3\"/>", "", true},
        {"<resource name=\"Grain\" text=\"none\"/>", "Grain", true},
        {"<resource name=\"Grain\" text=\"1\"/>", "Grain", true},
        {"<resource name=\"grain\"/>", "", false},
    };
    for (const auto& Case : Cases)
    {
        const TSharedRef<SWidget> Root = Show(Case.Markup);
        TArray<TSharedRef<SWidget>> Icons;
        CollectOfType(Root, "SInlineResourceIcon", Icons);
        ASSERT_EQ(Icons.Num(), 1) << Case.Markup;
        TArray<TSharedRef<SWidget>> Images;
        CollectOfType(Icons[0], "SImage", Images);
        ASSERT_EQ(Images.Num(), 1);
        EXPECT_EQ(static_cast<SImage&>(*Images[0]).GetImage()->GetResourceObject() != nullptr, Case.bIcon) << Case.Markup;
        TArray<TSharedRef<SWidget>> Texts;
        CollectOfType(Root, "STextBlock", Texts);
        ASSERT_FALSE(Texts.IsEmpty());
        // The title is the last text block in tree order. A hidden title still has its block, only
        // with an empty text, which is why the list is never empty.
        EXPECT_EQ(static_cast<STextBlock&>(*Texts.Last()).GetText().ToString(), FString(Case.Title)) << Case.Markup;
    }

    // Hovered: the row of the resource's name, with the icon as its image.
    const TSharedRef<SWidget> Root = Show("<resource name=\"Grain\"/>");
    TArray<TSharedRef<SWidget>> Helpers;
    CollectOfType(Root, "SHoverHelper", Helpers);
    ASSERT_EQ(Helpers.Num(), 1);
    const FGeometry& Geometry = Helpers[0]->GetCachedGeometry();
    // Aims at the middle of the helper, using the geometry cached during the frame that Show
    // advanced. The next frame lets the hover take effect.
    Driver.MovePointer(Geometry.GetAbsolutePosition() + Geometry.GetAbsoluteSize() * 0.5f);
    Driver.AdvanceFrames(1);
    // FindRef returns null for a missing key, so a tooltip that did not open fails at the assert
    // below.
    UTooltipWidget* Tooltip = Controller->TooltipWidgets.FindRef("Grain");
    ASSERT_TRUE(Tooltip);
    EXPECT_EQ(Tooltip->Text.ToString(), FString("Food for all."));
    ASSERT_TRUE(Tooltip->TooltipMaterial);
    EXPECT_EQ(Tooltip->TooltipMaterial->GetPathName(), FString("/Game/UI/M_Coin.M_Coin"));
}

TEST_F(FImageRuns, AResourceRunWithAValueShowsTheContentWidget)
{
    // The empty text gets the block built first, so that its decorator can be fetched and given
    // the widget class before any value is shown.
    Show("");
    ResourceDecorator()->ResourceWidgetClass = UWidgetTestResourceWidget::StaticClass();
    // The leading number counts, so "-7 gold" gives -7 and "+3" gives 3. Text without one gives 0,
    // and so does 99999999999, which does not fit int32 and is not clamped. 2147483647 is the
    // largest value that does fit.
    const struct
    {
        const char* Value;
        int32 Expected;
    } Cases[] = {{"12", 12}, {"-7 gold", -7}, {"+3", 3}, {"gold", 0}, {"99999999999", 0}, {"2147483647", 2147483647}};
    for (const auto& Case : Cases)
    {
        const TSharedRef<SWidget> Root = Show(FString("<resource name=\"Grain\" value=\"") + FString(Case.Value) + FString("\"/>"));
        TArray<TSharedRef<SWidget>> Icons;
        CollectOfType(Root, "SInlineResourceIcon", Icons);
        EXPECT_TRUE(Icons.IsEmpty()) << Case.Value;
        // The one whose layout widget the run shows.
        UWidgetTestResourceWidget* Shown = nullptr;
        // The iterator also visits widgets of earlier cases that are still in memory. Only one
        // that is on show has a cached Slate widget, which is how the current one is picked out.
        for (TObjectIterator<UWidgetTestResourceWidget> It; It; ++It)
        {
            if (It->GetCachedWidget())
            {
                Shown = *It;
            }
        }
        ASSERT_TRUE(Shown) << Case.Value;
        EXPECT_EQ(Shown->Value, Case.Expected) << Case.Value;
        ASSERT_TRUE(Shown->Resource);
        EXPECT_EQ(Shown->Resource->GetName(), FString("Grain"));
    }
    // Without a "value" the icon form stays.
    TArray<TSharedRef<SWidget>> Icons;
    // The widget class is still set here, so it is the missing value alone that selects the icon.
    CollectOfType(Show("<resource name=\"Grain\"/>"), "SInlineResourceIcon", Icons);
    EXPECT_EQ(Icons.Num(), 1);
}

TEST_F(FImageRuns, CrestRunsShowTheCrestAndOnlyWhenAskedTheSurname)
{
    // The name matters, as the markup refers to the family by it. The first case below writes it
    // in lower case and still finds the family, unlike resource names.
    UFamilyBase* Aldmoor = NewObject<UFamilyBase>(GameInstance, UFamilyBase::StaticClass(), FName("Family_Aldmoor_ID1"));
    Aldmoor->Surname = FText::FromString("Aldmoor");
    Aldmoor->Icon = TSoftObjectPtr<UMaterialInterface>(FSoftObjectPath("/Game/UI/M_Coin.M_Coin")).LoadSynchronous();
    ASSERT_TRUE(Aldmoor->Icon);
    GameInstance->Families = {Aldmoor};
    // Only "1" and a lower-case "yes" bring the surname; "YES", "0" and a missing text do not,
    // whereas a resource run shows its title by default. Size 30 is cut from 40 to 32 as for
    // images. An unknown family still takes up a crest of line size, but without image or surname,
    // even with text "1".
    const struct
    {
        const char* Markup;
        int32 FontSize;
        float Size;
        const char* Surname;
        bool bHasCrestImage;
    } Cases[] = {
        {"<familycrest object=\"family_aldmoor_id1\" text=\"1\"/>", 15, 20.f, "Aldmoor", true},
        {"<familycrest object=\"Family_Aldmoor_ID1\" text=\"yes\"/>", 30, 32.f, "Aldmoor", true},
        {"<familycrest object=\"Family_Aldmoor_ID1\" text=\"YES\"/>", 15, 20.f, nullptr, true},
        {"<familycrest object=\"Family_Aldmoor_ID1\" text=\"0\"/>", 15, 20.f, nullptr, true},
        {"<familycrest object=\"Family_Aldmoor_ID1\"/>", 15, 20.f, nullptr, true},
        {"<familycrest object=\"Family_Gone_ID9\" text=\"1\"/>", 15, 20.f, nullptr, false},
    };
    for (const auto& Case : Cases)
    {
        const TSharedRef<SWidget> Block = Show(Case.Markup, Case.FontSize);
        TArray<TSharedRef<SWidget>> Crests;
        CollectOfType(Block, "SInlineFamilyCrest", Crests);
        ASSERT_EQ(Crests.Num(), 1) << Case.Markup;
        const TSharedPtr<SBox>& Box = static_cast<SInlineFamilyCrest&>(*Crests[0]).GetBox();
        ASSERT_TRUE(Box);
        EXPECT_EQ(Box->GetWidthOverride(), std::optional<float>(Case.Size)) << Case.Markup;
        EXPECT_EQ(Box->GetHeightOverride(), std::optional<float>(Case.Size)) << Case.Markup;
        TArray<TSharedRef<SWidget>> Images;
        CollectOfType(Crests[0], "SImage", Images);
        ASSERT_EQ(Images.Num(), 1);
        const FSlateBrush* Brush = static_cast<SImage&>(*Images[0]).GetImage();
        // The brush may be null for an unknown family, and that counts as no crest image just like
        // a brush with another resource.
        EXPECT_EQ(Brush && Brush->GetResourceObject() == Aldmoor->Icon, Case.bHasCrestImage) << Case.Markup;
        TArray<TSharedRef<SWidget>> Texts;
        CollectOfType(Block, "STextBlock", Texts);
        TArray<FString> Words;
        // Empty text blocks are skipped, so Words holds only what can be read. A null Surname in
        // the table then stands for an empty list, which also catches any stray text.
        for (const TSharedRef<SWidget>& Text : Texts)
        {
            if (!static_cast<STextBlock&>(*Text).GetText().IsEmpty())
            {
                Words.Add(static_cast<STextBlock&>(*Text).GetText().ToString());
            }
        }
        EXPECT_EQ(Words, Case.Surname ? TArray<FString>({FString(Case.Surname)}) : TArray<FString>()) << Case.Markup;
    }
}
