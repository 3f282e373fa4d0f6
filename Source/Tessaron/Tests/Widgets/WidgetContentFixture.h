/*
 * Gives each test a fresh content startup over the test content and a scratch project directory,
 * then shuts it down and collects garbage.
 */
#pragma once

#include "ContentStartup.h"
#include "PackageName.h"
#include "TessaronTestProject.h"
#include "UObject/GarbageCollection.h"

#include <gtest/gtest.h>

// The game module's test content mounted under /Game/, nothing loaded yet.
class FWidgetContentTest : public ::testing::Test
{
protected:
    FTessaronTestProject Project;

    void SetUp() override
    {
        // Clears any startup or /Game/ mount left by earlier code in the same process, so that
        // Initialize begins from nothing.
        FContentStartup::Shutdown();
        FPackageName::UnRegisterMountPoint("/Game/");
        FContentStartup::FOptions Options;
        Options.ProjectDir = FString(TessaronTest::MakeScratchDir("Widgets_Project").string());
        Options.ContentDir = TessaronTestContentDir();
        FString Error;
        ASSERT_TRUE(FContentStartup::Initialize(Options, Error)) << *Error;
    }
    void TearDown() override
    {
        FContentStartup::Shutdown();
        FPackageName::UnRegisterMountPoint("/Game/");
        CollectGarbage();
    }
};
