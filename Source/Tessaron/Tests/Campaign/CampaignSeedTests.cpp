#include "CampaignInProcess.h"
#include "CampaignMainJob.h"
#include "ContentStartup.h"
#include "Engine.h"
#include "EngineLoop.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "TessaronTestProject.h"
#include "UObject/GarbageCollection.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

#include <cctype>

namespace
{
// The line with the object ids that names carry ("_ID123") cut to "_ID": those ids count the
// objects made before, which the campaign must not depend on.
FString WithoutObjectIds(const FString& Line)
{
    const std::string_view Text = Line.View();
    std::string Kept;
    for (size_t Index = 0; Index < Text.size(); ++Index)
    {
        Kept += Text[Index];
        if (Text.substr(Index, 3) == "_ID")
        {
            Kept += "ID";
            Index += 3;
            while (Index < Text.size() && std::isdigit(static_cast<unsigned char>(Text[Index])))
            {
                ++Index;
            }
            --Index;
        }
    }
    return FString(Kept.c_str());
}

// The summary of the bundled campaign played Days days from Seed in this process.
FString PlaySeededCampaign(const char* Name, int32 Seed, int32 Days)
{
    const std::filesystem::path Scratch = TessaronTest::MakeScratchDir(Name);
    FTessaronTestProject Project(FString(BundledContent()), Name);
    FEngineLoop Loop;
    bool Started = false;
    FString Error;
    TArray<FString> Lines;
    if (StartBundledCampaign(Loop, FString(BundledContent()), Scratch / "Saved", Seed, Started, Error, Days))
    {
        Cast<UTessaron_GameInstance>(GEngine->GameInstance)->GetDaysRunSummary(Lines);
    }
    else
    {
        ADD_FAILURE() << *Error;
    }
    if (Started)
    {
        Loop.Exit();
    }
    FContentStartup::Shutdown();
    CollectGarbage();
    // The family AI's action counts live on the AI tree assets, which stay loaded from one
    // campaign to the next in one process: they count every campaign the process played.
    TArray<FString> Kept;
    for (const FString& Line : Lines)
    {
        if (!Line.StartsWith("family AI:") && !Line.StartsWith("family AI actions:"))
        {
            Kept.Add(WithoutObjectIds(Line));
        }
    }
    return FString::Join(Kept, "\n");
}
} // namespace

// A seed decides the campaign alone: objects the process made before, which move every later
// object's id, leave the same days played from the same seed unchanged.
TEST(CampaignSeed, SameSeedPlaysTheSameWhateverTheProcessMadeBefore)
{
    const FString First = PlaySeededCampaign("Tessaron_CampaignSeedFirst", 7, 70);
    ASSERT_FALSE(First.IsEmpty());

    TArray<UObject*> Unrelated;
    for (int32 Index = 0; Index < 1237; ++Index)
    {
        UObject* Object = NewObject<UObject>(GetTransientPackage());
        Object->AddToRoot();
        Unrelated.Add(Object);
    }
    const FString Second = PlaySeededCampaign("Tessaron_CampaignSeedSecond", 7, 70);
    for (UObject* Object : Unrelated)
    {
        Object->RemoveFromRoot();
    }
    CollectGarbage();

    EXPECT_EQ(First, Second);
}
