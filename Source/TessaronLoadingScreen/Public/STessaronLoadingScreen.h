#pragma once

#include "CoreMinimal.h"
#include "Internationalization/Text.h"
#include "Math/Vector2D.h"
#include "Slate/SWidget.h"
#include "Slate/SlateBrush.h"
#include "Slate/SlateFontInfo.h"

#include <memory>

// A brush of a texture found by its path, which it keeps from the garbage collector while it
// lives, so the picture cannot be collected under the screen.
class FLoadingScreenImageBrush : public FSlateBrush
{
public:
    FLoadingScreenImageBrush(FName TextureName, FVector2D InImageSize);
    ~FLoadingScreenImageBrush();
    FLoadingScreenImageBrush(const FLoadingScreenImageBrush&) = delete;
    FLoadingScreenImageBrush& operator=(const FLoadingScreenImageBrush&) = delete;

private:
    int32 RootProvider = INDEX_NONE;
};

// The widget the movie player shows while the game loads: the background picture over black,
// a random hint of the hint table, and a throbber that spins until the movie player reports
// loading finished.
class STessaronLoadingScreen : public SCompoundWidget
{
public:
    static constexpr const char* BackgroundTexturePath = "/Game/LoadingScreen/T_TessaronLoadingScreen.T_TessaronLoadingScreen";
    static constexpr const char* HintTablePath = "/Game/LoadingScreen/DT_LoadingScreenHints.DT_LoadingScreenHints";
    static constexpr const char* FontPath = "/Game/UI/Fonts/FF_Castrel.FF_Castrel";

    const char* GetTypeName() const override { return "STessaronLoadingScreen"; }

    // Builds the content; nothing without the engine and its game viewport.
    void Construct();

    EVisibility GetThrobberVisibility() const;

    // The background covers the viewport's height with a 16:9 picture.
    static FVector2D GetBackgroundImageSize(float ViewportHeight);

    const FText& GetHintText() const { return HintText; }
    const FSlateFontInfo& GetHintFont() const { return HintFont; }
    const FLoadingScreenImageBrush* GetBackgroundBrush() const { return BackgroundBrush.get(); }

private:
    std::shared_ptr<FLoadingScreenImageBrush> BackgroundBrush;
    FSlateBrush BlackBrush;
    FText HintText;
    FSlateFontInfo HintFont;
};
