/*
 * Gives each interface test a freshly started interface and takes it down again afterwards. SetUp
 * puts the font provider and the window in place before the interface starts, then empties the log
 * and runs one frame; TearDown undoes this and collects garbage last, once the interface has shut
 * down.
 */
#pragma once

#include "Blueprint/GameViewportClient.h"
#include "Blueprint/InterfaceFrame.h"
#include "Blueprint/InterfaceTestDriver.h"
#include "CoreMinimal.h"
#include "DisplayDevice.h"
#include "Slate/FontServices.h"
#include "Slate/SlateApplication.h"
#include "SlateTestUtils.h"
#include "UMGTestTypes.h"
#include "UObject/GarbageCollection.h"
#include "UserInterfaceSettings.h"

#include <gtest/gtest.h>

namespace UMGTest
{
// The interface running on a 1920 x 1080 viewport (a DPI scale of 1) with the fake font, no
// engine; input the widgets leave goes to UnhandledKeys.
class FInterfaceFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FSlateFontServices::Get().SetProvider(MakeShared<FFakeFontProvider>());
        FDisplayDevice::Get().Reset();
        FDisplayDevice::Get().SetWindow(FIntPoint(1920, 1080), EWindowMode::Windowed);
        GetMutableDefault<UUserInterfaceSettings>()->ApplicationScale = 1.f;
        FInterfaceFrame::Startup();
        // The handler captures this fixture, so TearDown must clear it before the fixture is
        // destroyed.
        FInterfaceFrame::SetUnhandledInputRouters([this](const FKey& Key, EInputEvent Event) { UnhandledKeys.Add(Key.ToString()); },
                                                  [](const FKey&, float) {});
        UMGTestLog::Get().Empty();
        // Parks the pointer outside the window, so no widget starts out hovered.
        Driver.MovePointer(FVector2D(-100.f, -100.f));
        Driver.AdvanceFrames(1);
    }
    void TearDown() override
    {
        FInterfaceFrame::SetUnhandledInputRouters(nullptr, nullptr);
        FInterfaceFrame::Shutdown();
        FDisplayDevice::Get().Reset();
        FSlateFontServices::Get().SetProvider(nullptr);
        CollectGarbage();
    }

    static UGameViewportClient* Viewport() { return UGameViewportClient::Get(); }
    template <typename T> static T* Make(FName Name = NAME_None)
    {
        return CreateWidget<T>(GetTransientPackage(), T::StaticClass(), Name);
    }
    static TArray<FString>& Log() { return UMGTestLog::Get(); }
    static FSlateRect RectOf(const UWidget* Widget)
    {
        const FGeometry& G = Widget->GetCachedGeometry();
        // The local size is scaled to match the absolute position: 50 x 50 at a scale of 2 covers
        // 100 x 100 pixels.
        return FSlateRect::FromPointAndExtent(G.GetAbsolutePosition(), G.GetLocalSize() * G.GetAccumulatedLayoutScale());
    }

    FInterfaceTestDriver Driver;
    TArray<FString> UnhandledKeys;
};
} // namespace UMGTest
