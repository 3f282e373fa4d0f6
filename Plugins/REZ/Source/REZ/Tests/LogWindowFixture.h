/*
 * Gives the window tests a running engine, a window on screen and helpers to act on it and read it
 * back. SetUp starts the engine before it makes the window, and TearDown removes the window and
 * the commands before the engine stops. A test writes lines with Log, lets the driver advance
 * frames and compares ShownLines or the category rows. The row helpers depend on the child order
 * that SEDC_LogWindow gives each row.
 */
#pragma once

#include "Blueprint/GameViewportClient.h"
#include "Blueprint/InterfaceTestDriver.h"
#include "DisplayDevice.h"
#include "Engine.h"
#include "EngineLoop.h"
#include "HAL/ConsoleManager.h"
#include "Logging/LogLinePrefix.h"
#include "SEDC_LogWindow.h"
#include "Slate/FontServices.h"
#include "Slate/SBoxPanel.h"
#include "Slate/SButton.h"
#include "Slate/SEditableText.h"
#include "Slate/SMultiLineEditableTextBox.h"
#include "Slate/STextBlock.h"
#include "Slate/SlateApplication.h"
#include "TessaronTestDirs.h"
#include "Widgets/EDC_LogMarshaller.h"
#include "Widgets/EDC_LogMessage.h"

#include <gtest/gtest.h>

#include <memory>

// A headless engine on an empty map with a local player and the window on its viewport, so the
// scripted driver can click, type and scroll it. Prefixes carry no time part.
class LogWindow : public ::testing::Test
{
protected:
    FEngineLoop Loop;
    ELogTimes PreviousTimes = FLogLinePrefix::GetLogTimes();
    TSharedPtr<SEDC_LogWindow> Window;
    TArray<FString> RunCommands;
    std::unique_ptr<FInterfaceTestDriver> Driver;

    // The fake font keeps layouts exact; a golden image wants the real one.
    virtual TSharedPtr<IFontProvider> MakeFontProvider() const { return MakeShared<FFakeFontProvider>(); }

    void SetUp() override
    {
        FLogLinePrefix::SetLogTimes(ELogTimes::None);
        // Set before the engine starts, so the window is laid out with the chosen font from its
        // first frame.
        FSlateFontServices::Get().SetProvider(MakeFontProvider());
        FLaunchOptions Options;
        Options.ContentDir = FString(TessaronTest::SourceDir()) + "/Plugins/REZ/Source/REZ/Tests/Content";
        Options.SavedDir = FString(TessaronTest::MakeScratchDir("REZ_Window_Saved").string());
        Options.bHeadless = true;
        FString Error;
        // A failed assert here skips the test body but TearDown still runs, which is why that
        // function tests Window before using it.
        ASSERT_TRUE(Loop.Init(Options, Error)) << *Error;
        FDisplayDevice::Get().SetWindow(FIntPoint(1920, 1080), EWindowMode::Windowed);
        Driver = std::make_unique<FInterfaceTestDriver>(&Loop);

        // Records its arguments joined by spaces, so "Test.Window a b" is stored as "a b". The
        // answer is written under Cmd, so it returns to the window as a command line.
        IConsoleManager::Get().RegisterConsoleCommand("Test.Window", "", [this](const TArray<FString>& Args, FOutputDevice& Output) {
            RunCommands.Add(FString::Join(Args, " "));
            Output.Serialize("window command ran", ELogVerbosity::Log, FName("Cmd"));
        });
        IConsoleManager::Get().RegisterConsoleCommand("Test.WindowCheat", "", [this](const TArray<FString>&, FOutputDevice&) {
            RunCommands.Add("cheat");
        }, ECVF_Cheat);

        // Made after the engine has started, so start-up lines written before this point are not
        // in the view the tests compare.
        Window = MakeShared<SEDC_LogWindow>();
        Window->OwningController = GEngine->GetFirstLocalPlayerController(GEngine->World);
        ASSERT_TRUE(Window->OwningController.IsValid());
        UGameViewportClient::Get()->AddViewportWidgetContent(Window.ToSharedRef());
        // One frame lays the window out; CentreOf needs that geometry to aim the pointer.
        Driver->AdvanceFrames(1);
    }

    void TearDown() override
    {
        if (Window)
        {
            // The viewport lets go of the window first, so the reset can destroy it while the
            // engine is still running.
            UGameViewportClient::Get()->RemoveViewportWidgetContent(Window.ToSharedRef());
            Window.reset();
        }
        // Both command handlers capture the fixture and must not stay registered after it is gone.
        IConsoleManager::Get().UnregisterConsoleCommand("Test.Window");
        IConsoleManager::Get().UnregisterConsoleCommand("Test.WindowCheat");
        // The driver holds a pointer to Loop, so it goes before the loop exits.
        Driver.reset();
        Loop.Exit();
        FSlateFontServices::Get().SetProvider(nullptr);
        FLogLinePrefix::SetLogTimes(PreviousTimes);
    }

    static void Log(const char* Category, const char* Text, ELogVerbosity Verbosity = ELogVerbosity::Log)
    {
        // The text is an argument and not the format, so a percent sign in it is printed as it
        // stands.
        FLog::Write(FLogCategory(Category), Verbosity, "%s", Text);
    }

    // Valid only while the window is capturing; after ShutdownLogCapture the pointer is null.
    FEDC_LogMarshaller& Store() const { return *Window->GetStore(); }

    TArray<FString> ShownLines() const
    {
        TArray<FString> Lines;
        for (const FTextLayout::FLineModel& Line : Window->GetLogTextBox()->GetTextLayout().GetLineModels())
        {
            // Leaving out empty lines lets a view without log lines compare equal to an empty
            // array.
            if (!Line.Text->IsEmpty())
            {
                Lines.Add(*Line.Text);
            }
        }
        return Lines;
    }

    TArray<FString> CategoryRowNames() const
    {
        TArray<FString> Names;
        FChildren* Rows = Window->GetCategoryBox()->GetChildren();
        for (int32 Index = 0; Index < Rows->Num(); ++Index)
        {
            // Child 0 of a row is the check box and child 1 the name. The cast is unchecked, so a
            // change to that order in AddLogCategory must be made here too.
            const TSharedRef<SWidget> Name = Rows->GetChildAt(Index)->GetChildren()->GetChildAt(1);
            Names.Add(static_cast<STextBlock&>(*Name).GetText().ToString());
        }
        return Names;
    }

    // Don't keep the reference across a new category: that rebuilds the rows and replaces the
    // boxes.
    SCheckBox& CategoryCheckBox(int32 Row) const
    {
        const TSharedRef<SWidget> CheckBox = Window->GetCategoryBox()->GetChildren()->GetChildAt(Row)->GetChildren()->GetChildAt(0);
        return static_cast<SCheckBox&>(*CheckBox);
    }

    static FVector2D CentreOf(const SWidget& Widget)
    {
        const FGeometry& Geometry = Widget.GetCachedGeometry();
        return Geometry.GetAbsolutePosition() + Geometry.GetAbsoluteSize() * 0.5f;
    }

    // Focus comes from a real click, so the widget must be laid out and not covered at its centre.
    void Focus(const TSharedPtr<SWidget>& Widget)
    {
        Driver->Click(CentreOf(*Widget));
        Driver->AdvanceFrames(1);
    }
};
