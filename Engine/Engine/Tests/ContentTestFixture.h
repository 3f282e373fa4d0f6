#pragma once

#include "ContentStartup.h"
#include "ContentTestPaths.h"
#include "GameThreadTasks.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/Paths.h"
#include "PackageName.h"
#include "UObject/GarbageCollection.h"

#include <gtest/gtest.h>

// Brings the test project's content up (tags, plug-ins, registry, asset manager) around each
// test and drops it afterwards.
class ContentFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FGameThreadTasks::DiscardAll();
        // Start from nothing loaded, whatever ran before.
        FContentStartup::Shutdown();
        CollectGarbage();
        FPackageName::UnRegisterMountPoint("/Game/");
        // The test project's Engine ini names the asset manager class.
        FPaths::SetProjectContentDir(ContentTest::ContentDir());
        FPaths::SetProjectSavedDir(ContentTest::MakeScratchDir("Saved"));
        GConfig->Clear();
        FContentStartup::FOptions Options;
        Options.ProjectDir = ContentTest::ProjectDir();
        Options.ContentDir = ContentTest::ContentDir();
        FString Error;
        ASSERT_TRUE(FContentStartup::Initialize(Options, Error)) << *Error;
    }

    void TearDown() override
    {
        FGameThreadTasks::DiscardAll();
        FContentStartup::Shutdown();
        FPackageName::UnRegisterMountPoint("/Game/");
        FPaths::SetProjectContentDir(FString());
        FPaths::SetProjectSavedDir(FString());
        GConfig->Clear();
        CollectGarbage();
    }

    // One frame's worth of asynchronous completions.
    static int32 RunFrame() { return FGameThreadTasks::RunPending(); }
};
