/*
 * Builds the loading widget in a single pass: Construct resolves the hint table, font and picture
 * by path, draws one hint at random and stacks the layers from back to front. The screen owns both
 * brushes and lends them to its layers as raw pointers, so it has to outlive them. Hint and
 * picture are fixed once built, while the throbber keeps asking the movie player for its state.
 * Construct needs a screen already owned by a shared_ptr, because it calls shared_from_this.
 */
#include "STessaronLoadingScreen.h"

#include "Blueprint/GameViewportClient.h"
#include "DataTable.h"
#include "Engine.h"
#include "GameUserSettings.h"
#include "LoadingScreenText.h"
#include "Math/MathUtility.h"
#include "MoviePlayer.h"
#include "Slate/SBox.h"
#include "Slate/SBoxPanel.h"
#include "Slate/SImage.h"
#include "Slate/STextBlock.h"
#include "UObject/GarbageCollection.h"
#include "UObject/SoftObjectPath.h"

FLoadingScreenImageBrush::FLoadingScreenImageBrush(FName TextureName, FVector2D InImageSize)
{
    ImageSize = InImageSize;
    TintColor = FSlateColor(FLinearColor(1.f, 1.f, 1.f, 1.f));
    SetResourceObject(FSoftObjectPath(TextureName.ToString()).TryLoad());
    // The callback captures this, so the brush must stay at one address while registered; a copy
    // would share the id and remove it twice. After a failed load the resource is null and no root
    // is added.
    RootProvider = FGCRootRegistry::AddProvider([this](TArray<UObject*>& OutRoots) {
        if (UObject* Texture = GetResourceObject())
        {
            OutRoots.Add(Texture);
        }
    });
}

FLoadingScreenImageBrush::~FLoadingScreenImageBrush()
{
    FGCRootRegistry::RemoveProvider(RootProvider);
}

FVector2D STessaronLoadingScreen::GetBackgroundImageSize(float ViewportHeight)
{
    // Both sides are cut to whole units after the float arithmetic: a height of 768 gives 1365.33,
    // so the picture is 1365 by 768.
    return FVector2D(static_cast<float>(FMath::TruncToInt(ViewportHeight * 16.f / 9.f)), static_cast<float>(FMath::TruncToInt(ViewportHeight)));
}

EVisibility STessaronLoadingScreen::GetThrobberVisibility() const
{
    return GetMoviePlayer()->IsLoadingFinished() ? EVisibility::Collapsed : EVisibility::Visible;
}

void STessaronLoadingScreen::Construct()
{
    UGameViewportClient* Viewport = UGameViewportClient::Get();
    // Returning here leaves the brush null, the hint empty and the child slot unfilled.
    if (!GEngine || !Viewport)
    {
        return;
    }
    if (UGameUserSettings* Settings = UGameUserSettings::GetGameUserSettings())
    {
        Settings->LoadSettings(false);
    }
    const UDataTable* Hints = Cast<UDataTable>(FSoftObjectPath(HintTablePath).TryLoad());
    // Size 24 holds only until a hint row supplies its own size below.
    HintFont = FSlateFontInfo(FSoftObjectPath(FontPath).TryLoad(), 24);
    HintFont.LetterSpacing = 0;
    HintText = FText::GetEmpty();
    // A table that failed to load counts as one without rows, so Hints is dereferenced below only
    // when it is set.
    const TArray<FName> Rows = Hints ? Hints->GetRowNames() : TArray<FName>();
    if (!Rows.IsEmpty())
    {
        const int32 Count = Rows.Num();
        // The mask keeps 15 bits, so Draw runs from 0 to 1 inclusive. With 5 rows, a draw of 0.5
        // gives index 2, while a draw of exactly 1 gives 5, which Min brings back to 4.
        const float Draw = static_cast<float>(FMath::Rand() & 0x7FFF) / 32767.f;
        const int32 Index = FMath::Min(Count - 1, FMath::TruncToInt(Draw * static_cast<float>(Count)));
        const UScriptStruct* RowStruct = Hints->GetRowStruct();
        // A table of another row structure gives no hint.
        if (RowStruct && RowStruct->IsChildOf(FLoadingScreenText::StaticStruct()))
        {
            // The row comes back untyped; the cast is valid only because the struct check above
            // has passed.
            if (const FLoadingScreenText* Row = reinterpret_cast<const FLoadingScreenText*>(Hints->FindRowUnchecked(Rows[Index])))
            {
                HintText = Row->Text.Text;
                HintFont.Size = Row->FontSize;
                HintFont.TypefaceFontName = Row->TypefaceFontName;
            }
        }
    }

    FVector2D ViewportSize;
    Viewport->GetViewportSize(ViewportSize);
    BackgroundBrush = std::make_shared<FLoadingScreenImageBrush>(FName(BackgroundTexturePath), GetBackgroundImageSize(ViewportSize.Y));
    BlackBrush.TintColor = FSlateColor(FLinearColor(0.f, 0.f, 0.f, 1.f));
    BlackBrush.DrawAs = ESlateBrushDrawType::Image;

    auto Black = std::make_shared<SBorder>();
    Black->SetBorderImage(&BlackBrush);
    auto Background = std::make_shared<SImage>();
    Background->SetImage(BackgroundBrush.get());
    auto Throbber = std::make_shared<SThrobber>();
    // A shared pointer in the lambda would form a cycle, since the screen owns the layers, they
    // own the throbber, and it owns the lambda.
    const std::weak_ptr<SWidget> Self = shared_from_this();
    Throbber->SetVisibility(TAttribute<EVisibility>::Create([Self]() {
        const auto Screen = std::static_pointer_cast<STessaronLoadingScreen>(Self.lock());
        return Screen ? Screen->GetThrobberVisibility() : EVisibility::Collapsed;
    }));
    auto Corner = std::make_shared<SVerticalBox>();
    Corner->AddSlot().HAlign(HAlign_Right).VAlign(VAlign_Bottom).Padding(FMargin(10.f))[Throbber];
    auto Hint = std::make_shared<STextBlock>();
    Hint->SetText(HintText);
    Hint->SetFont(HintFont);

    auto Layers = std::make_shared<SOverlay>();
    // Overlay slots paint in the order they are added, so black lies at the back and the hint in
    // front. In a 2560 by 1080 viewport the picture is 1920 wide, and black fills the rest at both
    // sides.
    Layers->AddSlot()[Black];
    Layers->AddSlot().HAlign(HAlign_Center).VAlign(VAlign_Center)[Background];
    Layers->AddSlot()[Corner];
    Layers->AddSlot().HAlign(HAlign_Center).VAlign(VAlign_Bottom).Padding(FMargin(54.f))[Hint];
    GetChildSlot()[Layers];
}
