#pragma once

#include "Blueprint/InterfaceFrame.h"
#include "Blueprint/InterfaceTestDriver.h"
#include "Blueprint/WidgetLayoutLibrary.h"
#include "DisplayDevice.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "Strategy/StrategyPlayerController.h"
#include "Strategy/Tessaron_GameState.h"
#include "WidgetContentFixture.h"
#include "WidgetTestTypes.h"
#include "World.h"

// A campaign world with a strategy controller as its local player's, on a 1280 x 720 viewport
// whose frames are 0.1 s apart (a DPI scale of 2/3: pixels and layout units differ). The tooltip timings start from the controller's settings
// below: lock 0.5 s, no spawn-time override, despawn 0.2 s.
class FTooltipWorldTest : public FWidgetContentTest
{
protected:
    UTessaron_GameInstance* GameInstance = nullptr;
    UWorld* World = nullptr;
    ATessaron_GameState* GameState = nullptr;
    AStrategyPlayerController* Controller = nullptr;
    FInterfaceTestDriver Driver{nullptr, 0.1f};

    void SetUp() override
    {
        FWidgetContentTest::SetUp();
        FDisplayDevice::Get().SetWindow(FIntPoint(1280, 720), EWindowMode::Windowed);
        FInterfaceFrame::Startup();
        GameInstance = NewObject<UTessaron_GameInstance>();
        GameInstance->AddToRoot();
        FString Error;
        ASSERT_TRUE(GameInstance->CreateInitialPlayer(Error)) << *Error;
        static int32 Count = 0;
        World = UWorld::CreateWorld(GameInstance, FString::Printf("/Game/Maps/TooltipTest%d", ++Count));
        World->AddToRoot();
        GameState = World->SpawnActor<ATessaron_GameState>();
        World->SetGameState(GameState);
        Controller = World->SpawnActor<AStrategyPlayerController>();
        ASSERT_TRUE(Controller);
        Controller->SetPlayer(GameInstance->GetFirstGamePlayer());
        UTooltipWidget::ResetCachedTimingsForTests();
        UWidgetTestTooltip::NextSize = FVector2D(200.f, 100.f);
        UWidgetTestOwner::NextSize = FVector2D(100.f, 40.f);
        WidgetTestLog().Empty();
        Driver.MovePointer(FVector2D(-50.f, -50.f));
        // The first frame sets the viewport's DPI scale.
        Driver.AdvanceFrames(1);
    }
    void TearDown() override
    {
        Controller->DestroyAllTooltips();
        World->CleanupWorld(EEndPlayReason::Quit);
        World->RemoveFromRoot();
        GameInstance->RemoveFromRoot();
        FInterfaceFrame::Shutdown();
        FDisplayDevice::Get().Reset();
        UTooltipWidget::ResetCachedTimingsForTests();
        FWidgetContentTest::TearDown();
    }

    // An owner in the viewport with its top-left at Position (pixels), painted once.
    UWidgetTestOwner* MakeOwner(FVector2D Position)
    {
        UWidgetTestOwner* Owner = CreateWidget<UWidgetTestOwner>(Controller, UWidgetTestOwner::StaticClass());
        Owner->AddToViewport(10);
        Owner->SetPositionInViewport(Position);
        Driver.AdvanceFrames(1);
        return Owner;
    }
    // A registered tooltip opened the way typed hovers open theirs.
    UWidgetTestTooltip* Open(FName ID, UWidget* Source, float InStartTime = 0.f, UTooltipWidget* Parent = nullptr,
                             UClass* Class = UWidgetTestTooltip::StaticClass())
    {
        UWidgetTestTooltip* Tooltip = Cast<UWidgetTestTooltip>(Controller->CreateWidget(Class));
        Tooltip->AddToViewport(100);
        Tooltip->SetupTooltip(Controller, ID, FText(), nullptr, FText(), nullptr, Parent, true, false, InStartTime, {}, nullptr);
        Controller->RegisterTooltip(Source, ID, Tooltip);
        if (Source)
        {
            Tooltip->SetOwnerFromWidget(Source);
        }
        Tooltip->SetIsOwnerHovered(true);
        return Tooltip;
    }
    bool IsOpen(FName ID) const { return Controller->TooltipWidgets.Contains(ID); }
    // Where a widget was placed in the viewport, in pixels (its offsets are layout units).
    FVector2D PositionOf(const UUserWidget* Widget) const
    {
        return FVector2D(Widget->GetViewportOffsets().Left, Widget->GetViewportOffsets().Top) * UWidgetLayoutLibrary::GetViewportScale(Widget);
    }
};
