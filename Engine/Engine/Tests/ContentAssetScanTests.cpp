#include "AssetRegistry.h"
#include "EngineTestDirs.h"
#include "PackageName.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace
{
namespace fs = std::filesystem;

void WriteLevel(const fs::path& File)
{
    fs::create_directories(File.parent_path());
    std::ofstream(File) << "{\"Actors\": []}";
}

TArray<FString> PackagesUnder(const char* Root)
{
    TArray<FAssetData> Assets;
    IAssetRegistry::Get().GetAllAssets(Assets);
    TArray<FString> Packages;
    for (const FAssetData& Data : Assets)
    {
        if (Data.PackageName.ToString().StartsWith(Root))
        {
            Packages.Add(Data.PackageName.ToString());
        }
    }
    return Packages;
}
} // namespace

// Links inside content may loop or lead elsewhere on the disk: every real folder is read once,
// under its own path, and nothing outside the content root is read.
TEST(AssetRegistryScan, LinksNeitherLoopNorLeaveTheContentRoot)
{
    const fs::path Project = EngineTest::MakeScratchDir("Content_LinkScan");
    const fs::path Content = Project / "Content";
    WriteLevel(Content / "Maps" / "Keep.json");
    WriteLevel(Content / "Items" / "Second.json");
    WriteLevel(Project / "Outside" / "Secret.json");
    fs::create_directory_symlink(".", Content / "Maps" / "Self");
    fs::create_directory_symlink(".", Content / "Items" / "Here");
    fs::create_directory_symlink("Items", Content / "Alias");
    fs::create_directory_symlink("../Outside", Content / "Outer");
    fs::create_symlink("../../Outside/Secret.json", Content / "Maps" / "Stolen.json");
    fs::create_symlink("Keep.json", Content / "Maps" / "Copy.json");

    ASSERT_TRUE(FPackageName::RegisterMountPoint("/LinkScan/", FString(Content.string())));
    const TArray<FString> Problems = IAssetRegistry::Get().ScanMountPoint("/LinkScan/");
    const TArray<FString> Packages = PackagesUnder("/LinkScan/");
    IAssetRegistry::Get().RemoveMountPoint("/LinkScan/");
    FPackageName::UnRegisterMountPoint("/LinkScan/");

    // A link to a file inside the root is an asset of its own, as it always was.
    const TArray<FString> Expected = {"/LinkScan/Items/Second", "/LinkScan/Maps/Copy", "/LinkScan/Maps/Keep"};
    EXPECT_EQ(Packages, Expected);
    ASSERT_EQ(Problems.Num(), 2) << *FString::Join(Problems, "\n");
    EXPECT_TRUE(Problems[0].Contains("Maps/Stolen.json: link refused, it leads outside the content root")) << *Problems[0];
    EXPECT_TRUE(Problems[1].Contains("Outer: link refused, it leads outside the content root")) << *Problems[1];
}
