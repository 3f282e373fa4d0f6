#pragma once

#include "CoreMinimal.h"
#include "Slate/FontServices.h"
#include "Slate/SlateApplication.h"
#include "TessaronTestDirs.h"
#include "TessaronTestPrinters.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace SlateTest
{
// A window of the given pixel size and DPI scale, with the deterministic fake font, for the
// life of a test.
class FSlateFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FSlateFontServices::Get().SetProvider(MakeShared<FFakeFontProvider>());
        FSlateApplication::Create();
        Window()->SetSizeInPixels(FIntPoint(800, 600));
        Window()->SetDPIScale(1.f);
        // The pointer starts outside the window, so nothing is hovered until a test moves it.
        App().ProcessMouseMove(FVector2D(-1000.f, -1000.f));
    }
    void TearDown() override
    {
        FSlateApplication::Shutdown();
        FSlateFontServices::Get().SetProvider(nullptr);
    }

    static TSharedRef<SWindow> Window() { return FSlateApplication::Get().GetWindow(); }
    static FSlateApplication& App() { return FSlateApplication::Get(); }

    // Puts Content in the window and runs one frame.
    static void Show(const TSharedRef<SWidget>& Content, bool bRecord = false)
    {
        Window()->SetContent(Content);
        App().Tick(0.f, bRecord);
    }

    // Absolute top-left and size of a widget's last painted geometry.
    static FSlateRect RectOf(const SWidget& Widget)
    {
        const FGeometry& G = Widget.GetCachedGeometry();
        return FSlateRect::FromPointAndExtent(G.GetAbsolutePosition(), G.GetLocalSize() * G.GetAccumulatedLayoutScale());
    }
};

inline std::filesystem::path MakeScratchDir(const std::string& Name)
{
    return TessaronTest::MakeScratchDir("UMG_" + Name);
}

inline std::string SourcePath(const std::string& Relative)
{
    return TessaronTest::SourceDir() + "/" + Relative;
}
} // namespace SlateTest

inline std::ostream& operator<<(std::ostream& Out, const FSlateRect& R)
{
    return Out << "[" << R.Left << ", " << R.Top << " - " << R.Right << ", " << R.Bottom << "]";
}

inline std::ostream& operator<<(std::ostream& Out, const FVector2D& V)
{
    return Out << "(" << V.X << ", " << V.Y << ")";
}

