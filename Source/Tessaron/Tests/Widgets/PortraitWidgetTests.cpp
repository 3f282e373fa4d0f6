/*
 * Checks the widgets that show character and military unit portraits: the padding that fits a
 * picture into its box, and the size, facing, picture and visibility a widget ends up with. The
 * padding functions are static and are fed plain numbers, while the widget tests use units made by
 * the fixture in a tooltip test world. A character widget made with NewObject keeps its default
 * size until TakeWidget builds its layout, whereas the factory functions return widgets already
 * built.
 */
#include "Characters/CharacterDataAssets.h"
#include "Characters/MilitaryUnitData.h"
#include "DetailWidgetTestTypes.h"
#include "Families/FamilyBase.h"
#include "MaterialInterface.h"
#include "Slate/SBox.h"
#include "Slate/SImage.h"
#include "TextureRenderTarget2D.h"
#include "TooltipWorldFixture.h"
#include "Widgets/CharacterWidget.h"
#include "Widgets/MilitaryUnitWidget.h"

#include <cmath>
#include <vector>

namespace
{
// An image without a render transform counts as unmirrored, that is a scale of 1.
float ScaleX(const UCharacterWidget* Widget)
{
    const auto& Transform = Widget->GetImage()->GetRenderTransform();
    return Transform ? Transform->M00 : 1.f;
}

void ExpectMargin(const FMargin& Actual, const FMargin& Expected, const char* What)
{
    EXPECT_FLOAT_EQ(Actual.Left, Expected.Left) << What;
    EXPECT_FLOAT_EQ(Actual.Top, Expected.Top) << What;
    EXPECT_FLOAT_EQ(Actual.Right, Expected.Right) << What;
    EXPECT_FLOAT_EQ(Actual.Bottom, Expected.Bottom) << What;
}
} // namespace

TEST(PortraitPadding, CropsTallPortraitsByTheAlignmentAndNeverDividesByZero)
{
    struct FCase
    {
        const char* What;
        FVector2D Texture;
        FVector2D Box;
        float Align;
        FMargin Expected;
    };
    // The 512 by 1024 texture overflows its box by 450, and Align shares this out: 1 puts all of
    // it at the bottom, 0 all at the top, 0.5 gives 225 to each. The margins are negative because
    // the picture may run past the box. The rows with a zero or negative size expect no padding.
    const std::vector<FCase> Cases = {
        {"defaults", {512.f, 1024.f}, {600.f, 800.f}, 1.f, FMargin(0.f, 0.f, 0.f, -450.f)},
        {"centred", {512.f, 1024.f}, {600.f, 800.f}, 0.5f, FMargin(0.f, -225.f, 0.f, -225.f)},
        {"cut at the top", {512.f, 1024.f}, {600.f, 800.f}, 0.f, FMargin(0.f, -450.f, 0.f, 0.f)},
        {"square", {960.f, 960.f}, {600.f, 800.f}, 1.f, FMargin(0.f)},
        {"no texture width", {0.f, 1024.f}, {600.f, 800.f}, 1.f, FMargin(0.f)},
        {"negative width", {-5.f, 1024.f}, {600.f, 800.f}, 1.f, FMargin(0.f)},
        {"no box height", {512.f, 1024.f}, {600.f, 0.f}, 1.f, FMargin(0.f)},
    };
    for (const FCase& Case : Cases)
    {
        const FMargin Padding = UCharacterWidget::PaddingFor(Case.Texture, Case.Box, Case.Align);
        // Unguarded, a zero width would mean a division by zero, so NaN is reported on its own
        // before the margins are compared.
        EXPECT_FALSE(std::isnan(Padding.Top) || std::isnan(Padding.Bottom)) << Case.What;
        ExpectMargin(Padding, Case.Expected, Case.What);
    }
    ExpectMargin(UMilitaryUnitWidget::PaddingFor({300.f, 400.f}, {300.f, 400.f}), FMargin(0.f), "unit defaults");
    // Drawn 300 wide, the square portrait is 300 high in a box of 400, so the missing 100 becomes
    // padding at the bottom.
    ExpectMargin(UMilitaryUnitWidget::PaddingFor({300.f, 300.f}, {300.f, 400.f}), FMargin(0.f, 0.f, 0.f, 100.f), "unit square");
    ExpectMargin(UMilitaryUnitWidget::PaddingFor({0.f, 300.f}, {300.f, 400.f}), FMargin(0.f), "unit without width");
}

class FPortraitWidgets : public FTooltipWorldTest
{
protected:
    UCharacterData* Data = nullptr;
    UMaterialInterface* Face = nullptr;
    UMaterialInterface* Big = nullptr;
    UFamilyBase* Player = nullptr;
    UFamilyBase* Other = nullptr;

    void SetUp() override
    {
        FTooltipWorldTest::SetUp();
        Data = NewObject<UCharacterData>(GameInstance);
        Face = NewObject<UMaterial>(GameInstance);
        Big = NewObject<UMaterial>(GameInstance);
        Player = NewObject<UFamilyBase>(GameInstance);
        Player->bIsPlayer = true;
        Other = NewObject<UFamilyBase>(GameInstance);
    }
    // Without a big icon the unit shares the fixture's Data; with one it gets its own character
    // data, so that BigIcon does not show up on units made later.
    UDetailTestPortraitUnit* MakeUnit(UFamilyBase* Family, bool WithBigIcon, bool WithSavedIcon)
    {
        auto* Unit = NewObject<UDetailTestPortraitUnit>(GameInstance);
        Unit->TestIcon = Face;
        Unit->Families.Add(Family);
        Unit->CharacterData = WithBigIcon ? NewObject<UCharacterData>(GameInstance) : Data;
        if (WithBigIcon)
        {
            Unit->CharacterData->BigIcon = TSoftObjectPtr<UMaterialInterface>(Big);
        }
        if (WithSavedIcon)
        {
            Unit->SavedIcon = NewObject<UTextureRenderTarget2D>(Unit);
            Unit->SavedIcon->SizeX = 256;
            Unit->SavedIcon->SizeY = 384;
        }
        return Unit;
    }
};

TEST_F(FPortraitWidgets, TexturesSizesAndFacingFollowTheUnit)
{
    struct FCase
    {
        const char* What;
        UFamilyBase* Family;
        bool HasBig;
        bool HasSaved;
        bool WantBig;
        ECharacterIconOrientation Orientation;
        FVector2D TextureSize;
        bool Right;
        bool BigShown;
    };
    // Texture sizes tell the source: 512 by 512 without a saved icon, 256 by 384 from the saved
    // one, 960 by 960 for the big icon. A fixed orientation overrides the automatic facing, which
    // turns the player's units right and others left. When the big icon is wanted but absent, the
    // face with its saved size is used.
    const std::vector<FCase> Cases = {
        {"the player's, automatic", Player, false, false, false, ECharacterIconOrientation::Automatic, {512.f, 512.f}, true, false},
        {"another family's", Other, false, false, false, ECharacterIconOrientation::Automatic, {512.f, 512.f}, false, false},
        {"looking left always", Player, false, true, false, ECharacterIconOrientation::LookLeft, {256.f, 384.f}, false, false},
        {"looking right always", Other, false, false, false, ECharacterIconOrientation::LookRight, {512.f, 512.f}, true, false},
        {"big icon", Other, true, true, true, ECharacterIconOrientation::Automatic, {960.f, 960.f}, false, true},
        {"big icon wanted, none there", Other, false, true, true, ECharacterIconOrientation::Automatic, {256.f, 384.f}, false, false},
    };
    for (const FCase& Case : Cases)
    {
        UCharacterWidget* Widget = NewObject<UCharacterWidget>(Controller);
        Widget->Orientation = Case.Orientation;
        Widget->SetCharacter(MakeUnit(Case.Family, Case.HasBig, Case.HasSaved), Case.WantBig);
        EXPECT_EQ(Widget->TextureSize, FVector2D(512.f, 1024.f)) << Case.What << ": before the layout widgets only stores";
        Widget->TakeWidget();
        EXPECT_EQ(Widget->TextureSize, Case.TextureSize) << Case.What;
        EXPECT_EQ(Widget->CurrentlyPointingRight, Case.Right) << Case.What;
        // Pointing right is done by mirroring, so the horizontal scale becomes -1.
        EXPECT_FLOAT_EQ(ScaleX(Widget), Case.Right ? -1.f : 1.f) << Case.What;
        EXPECT_EQ(Widget->Brush.GetResourceObject(), Case.BigShown ? Big : Face) << Case.What;
        EXPECT_EQ(Widget->GetImage()->GetVisibility(), EVisibility::HitTestInvisible) << Case.What;
        EXPECT_EQ(Widget->GetImage()->GetClipping(), EWidgetClipping::ClipToBoundsAlways) << Case.What;
    }
}

TEST_F(FPortraitWidgets, FactoriesBuildAtOnceAndMissingSubjectsHideTheImage)
{
    UDetailTestPortraitUnit* Unit = MakeUnit(Other, false, false);
    UCharacterWidget* Widget = UCharacterWidget::CreateCharacterWidget(Controller, Unit, false, FVector2D(300.f, 400.f));
    ASSERT_TRUE(Widget);
    EXPECT_TRUE(Controller->CurrentlyCreatedObjects.Contains(Widget));
    ASSERT_TRUE(Widget->GetBox().IsValid());
    EXPECT_EQ(Widget->GetBox()->GetWidthOverride(), std::optional<float>(300.f));
    EXPECT_EQ(Widget->GetBox()->GetHeightOverride(), std::optional<float>(400.f));
    ExpectMargin(Widget->GetBox()->GetPadding(), FMargin(0.f), "a square portrait");
    // Without an owner or without a unit the factory gives no widget, whereas a widget that
    // already exists takes a null unit and hides its image.
    EXPECT_FALSE(UCharacterWidget::CreateCharacterWidget(nullptr, Unit, false, FVector2D(300.f, 400.f)));
    EXPECT_FALSE(UCharacterWidget::CreateCharacterWidget(Controller, nullptr, false, FVector2D(300.f, 400.f)));

    Widget->SetCharacter(nullptr, false);
    EXPECT_EQ(Widget->TextureSize, FVector2D(512.f, 1024.f));
    EXPECT_EQ(Widget->GetImage()->GetVisibility(), EVisibility::Hidden);
    UTextureRenderTarget2D* Saved = NewObject<UTextureRenderTarget2D>(GameInstance);
    Saved->SizeX = 128;
    Saved->SizeY = 256;
    // The size now comes from the saved render target, 128 by 256; a null icon below hides the
    // image even though that target is still passed.
    Widget->SetIcon(Face, Saved);
    EXPECT_EQ(Widget->Character.Get(), nullptr) << "a given icon leaves the unit alone";
    EXPECT_EQ(Widget->TextureSize, FVector2D(128.f, 256.f));
    EXPECT_TRUE(Widget->CurrentlyPointingRight);
    Widget->SetIcon(nullptr, Saved);
    EXPECT_EQ(Widget->GetImage()->GetVisibility(), EVisibility::Hidden);

    UMilitaryUnitData* Archers = NewObject<UMilitaryUnitData>(GameInstance);
    UMilitaryUnitWidget* UnitWidget = UMilitaryUnitWidget::CreateUnitWidget(Controller, Archers, FVector2D(300.f, 400.f));
    ASSERT_TRUE(UnitWidget);
    EXPECT_EQ(UnitWidget->GetImage()->GetVisibility(), EVisibility::Hidden) << "no portrait in memory";
    Archers->BigIcon = TSoftObjectPtr<UMaterialInterface>(Big);
    // SetUnit is called again with the same unit so that the portrait added to its data since the
    // widget was made is taken up.
    UnitWidget->SetUnit(Archers);
    EXPECT_EQ(UnitWidget->GetImage()->GetVisibility(), EVisibility::HitTestInvisible);
    EXPECT_EQ(UnitWidget->Brush.GetResourceObject(), Big);
    EXPECT_EQ(UnitWidget->TextureSize, FVector2D(300.f, 400.f));
}
