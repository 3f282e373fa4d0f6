#pragma once

#include "Containers/Ticker.h"
#include "CoreMinimal.h"
#include "Slate/SharedPointer.h"
#include "UObject/WeakObjectPtr.h"

#include <map>
#include <mutex>
#include <utility>

class UFont;
class UMaterialInterface;
class UMaterialInstanceDynamic;

// The dynamic material instances of one (material, font) pair: one per font page. Read them
// while the cache holds the entry (a proxy reads them when it builds its mesh).
struct FCurvedTextMIDData
{
    TArray<UMaterialInstanceDynamic*> MaterialInstances;
};

// The process's shared materials for curved text, so components drawing one font with one
// material share one instance per font page. Made when the plug-in loads. Entries are held
// through shared references: the scene proxies that use one hold it too. Every 10 seconds of
// real time (the core ticker) a purge notes the entries only the cache still holds, and
// drops those it had already noted at the purge before: an entry left alone lives 10 to
// 20 seconds. The instances are kept alive for the garbage collector as one root provider.
// Every access holds one lock, so scene proxies may be made off the game thread. An entry
// whose material, font or instances were destroyed is dropped at the next lookup or purge.
class FCurvedTextRenderComponentMIDCache
{
public:
    static constexpr float PurgeInterval = 10.f;

    static FCurvedTextRenderComponentMIDCache& Get();

    // The instances for (Material, Font), made and kept on first use. Null when the cache is
    // shut down, the font has no pages, or the material has no font parameters. A material
    // that is itself a dynamic instance is the only entry, with its font parameters pointed
    // at page 0; any other gets one new instance per page with every font parameter on it.
    TSharedPtr<FCurvedTextMIDData> GetMIDData(UMaterialInterface* Material, UFont* Font);

    // One purge, as the ticker runs it.
    void Purge();
    int32 Num() const;
    // Drops every entry and stops purging; lookups give nothing from then on.
    void Shutdown();

private:
    FCurvedTextRenderComponentMIDCache();

    struct FEntry
    {
        TSharedPtr<FCurvedTextMIDData> Data;
        // The collector may destroy any of these (a content error, or the game's own
        // instance): an entry with a dead one is dropped, never handed out.
        TWeakObjectPtr<UMaterialInterface> Material;
        TWeakObjectPtr<UFont> Font;
        TArray<TWeakObjectPtr<UMaterialInstanceDynamic>> Instances;
        bool bUnreferencedAtLastPurge = false;

        bool IsAlive() const;
    };
    using FKey = std::pair<const UMaterialInterface*, const UFont*>;

    mutable std::mutex Lock;
    std::map<FKey, FEntry> Entries;
    FTicker::FDelegateHandle PurgeTicker = 0;
    int32 RootProvider = -1;
    bool bShutDown = false;
};
