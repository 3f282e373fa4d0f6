/*
 * Shares material instances between texts that use the same material and font. GetMIDData makes an
 * entry on first request and hands out a shared pointer to its data; the reference count of that
 * pointer tells the ticker-driven Purge when an entry is idle. An entry tracks its instances
 * through weak pointers, and a root provider reports them to the garbage collector for as long as
 * the entry exists. One mutex guards Entries on all these paths.
 */
#include "CurvedTextRenderComponentMIDCache.h"

#include "Fonts/FontAsset.h"
#include "MaterialInterface.h"
#include "UObject/GarbageCollection.h"

namespace
{
// Made when the plug-in loads.
const bool GCacheMade = (FCurvedTextRenderComponentMIDCache::Get(), true);
} // namespace

FCurvedTextRenderComponentMIDCache& FCurvedTextRenderComponentMIDCache::Get()
{
    // Never destroyed: the ticker and the collector may outlive any static of this plug-in.
    static FCurvedTextRenderComponentMIDCache* Cache = new FCurvedTextRenderComponentMIDCache();
    return *Cache;
}

FCurvedTextRenderComponentMIDCache::FCurvedTextRenderComponentMIDCache()
{
    PurgeTicker = FTicker::GetCoreTicker().AddTicker(
        [this](float) {
            Purge();
            return true;
        },
        PurgeInterval);
    // The collector's root provider is how "FCurvedTextRenderComponentMIDCache" keeps them.
    RootProvider = FGCRootRegistry::AddProvider([this](TArray<UObject*>& OutRoots) {
        std::lock_guard<std::mutex> Guard(Lock);
        for (const auto& [Key, Entry] : Entries)
        {
            for (const TWeakObjectPtr<UMaterialInstanceDynamic>& Instance : Entry.Instances)
            {
                if (UMaterialInstanceDynamic* Live = Instance.Get())
                {
                    OutRoots.Add(Live);
                }
            }
        }
    });
}

TSharedPtr<FCurvedTextMIDData> FCurvedTextRenderComponentMIDCache::GetMIDData(UMaterialInterface* Material, UFont* Font)
{
    std::lock_guard<std::mutex> Guard(Lock);
    if (bShutDown || !IsValid(Material) || !IsValid(Font) || Font->Textures.IsEmpty())
    {
        return nullptr;
    }
    const FKey Key(Material, Font);
    auto Found = Entries.find(Key);
    if (Found != Entries.end())
    {
        if (Found->second.IsAlive())
        {
            // A hit counts as use, so an entry that was due for removal at the next purge starts
            // its grace period again.
            Found->second.bUnreferencedAtLastPurge = false;
            return Found->second.Data;
        }
        // Something of it was destroyed, and another object may have its address now.
        Entries.erase(Found);
    }
    TArray<FName> FontParameters;
    Material->GetAllFontParameterNames(FontParameters);
    // Without a font parameter there is nothing to bind a font page to. No entry is stored, so the
    // next call looks again.
    if (FontParameters.IsEmpty())
    {
        return nullptr;
    }
    TSharedPtr<FCurvedTextMIDData> Data = MakeShared<FCurvedTextMIDData>();
    // A material that is already dynamic is written to directly and serves as the one instance,
    // bound to page 0. Any other material gets one new instance per page: a font with 3 textures
    // yields 3, in page order.
    if (UMaterialInstanceDynamic* Dynamic = Cast<UMaterialInstanceDynamic>(Material))
    {
        for (const FName& Name : FontParameters)
        {
            Dynamic->SetFontParameterValue(Name, Font, 0);
        }
        Data->MaterialInstances.Add(Dynamic);
    }
    else
    {
        for (int32 Page = 0; Page < Font->Textures.Num(); ++Page)
        {
            UMaterialInstanceDynamic* Instance = UMaterialInstanceDynamic::Create(Material, nullptr);
            for (const FName& Name : FontParameters)
            {
                Instance->SetFontParameterValue(Name, Font, Page);
            }
            Data->MaterialInstances.Add(Instance);
        }
    }
    FEntry Entry;
    Entry.Data = Data;
    Entry.Material = Material;
    Entry.Font = Font;
    for (UMaterialInstanceDynamic* Instance : Data->MaterialInstances)
    {
        Entry.Instances.Add(Instance);
    }
    Entries.emplace(Key, std::move(Entry));
    return Data;
}

bool FCurvedTextRenderComponentMIDCache::FEntry::IsAlive() const
{
    if (!Material.IsValid() || !Font.IsValid())
    {
        return false;
    }
    for (const TWeakObjectPtr<UMaterialInstanceDynamic>& Instance : Instances)
    {
        if (!Instance.IsValid())
        {
            return false;
        }
    }
    return true;
}

// An idle entry goes on the second pass in a row that finds it unused: the first sets the flag,
// the next erases it. It thus outlives its last user by about one to two purge intervals, and a
// text remade in that time finds its instances again.
void FCurvedTextRenderComponentMIDCache::Purge()
{
    std::lock_guard<std::mutex> Guard(Lock);
    for (auto It = Entries.begin(); It != Entries.end();)
    {
        FEntry& Entry = It->second;
        if (!Entry.IsAlive())
        {
            It = Entries.erase(It);
        }
        else if (Entry.Data.use_count() > 1)
        {
            // A count above 1 means that someone besides the cache holds the data.
            Entry.bUnreferencedAtLastPurge = false;
            ++It;
        }
        else if (Entry.bUnreferencedAtLastPurge)
        {
            It = Entries.erase(It);
        }
        else
        {
            Entry.bUnreferencedAtLastPurge = true;
            ++It;
        }
    }
}

int32 FCurvedTextRenderComponentMIDCache::Num() const
{
    std::lock_guard<std::mutex> Guard(Lock);
    return static_cast<int32>(Entries.size());
}

void FCurvedTextRenderComponentMIDCache::Shutdown()
{
    std::lock_guard<std::mutex> Guard(Lock);
    // From here on GetMIDData answers null, so no entry can appear after the ticker and the root
    // provider are gone.
    bShutDown = true;
    Entries.clear();
    FTicker::GetCoreTicker().RemoveTicker(PurgeTicker);
    FGCRootRegistry::RemoveProvider(RootProvider);
}
