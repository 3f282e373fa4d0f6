#include "AssetFile.h"
#include "ContentLoader.h"
#include "UObject/GarbageCollection.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Any JSON given as the marker list of a mod's actor class asset is read or refused with a
// message, never a crash.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    const std::string_view Text(reinterpret_cast<const char*>(Data), Size);
    nlohmann::ordered_json Markers = nlohmann::ordered_json::parse(Text, nullptr, false);
    if (Markers.is_discarded())
    {
        return 0;
    }
    // Classes are never destroyed, so every input gets a package of its own.
    static int32 Counter = 0;
    FAssetFile File;
    File.SourceName = "Fuzz.json";
    File.AssetName = "BP_Fuzz" + std::to_string(Counter++);
    File.PackageName = "/Game/Fuzz/" + File.AssetName;
    File.Kind = EAssetFileKind::ClassAsset;
    File.ClassPath = "/Script/Engine.Actor";
    File.Extensions["MarkerComponents"] = std::move(Markers);
    FString Error;
    if (!FContentLoader::CreateFromFile(File, Error) && Error.IsEmpty())
    {
        __builtin_trap();
    }
    CollectGarbage();
    return 0;
}
