/*
 * Holds stats and achievements in memory and mirrors them in one JSON file under the project's
 * saved directory. The public accessors call EnsureLoaded first, so the file is read on first use,
 * and each change rewrites it through Save. A file that fails validation is refused as a whole and
 * moved aside, never half used.
 */
#include "AchievementStore.h"

#include "HAL/FileManager.h"
#include "Misc/DateTime.h"
#include "Misc/FileHelper.h"
#include "Misc/MessageQuote.h"
#include "Misc/Paths.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

DEFINE_LOG_CATEGORY_STATIC(LogAchievements, Log, All)

namespace
{
constexpr int32 StoreVersion = 1;
using FJson = nlohmann::ordered_json;
} // namespace

FAchievementStore& FAchievementStore::Get()
{
    static FAchievementStore Instance;
    return Instance;
}

FString FAchievementStore::GetStoreFilename()
{
    return FPaths::ProjectSavedDir() + "Achievements.json";
}

// Clearing the flag makes EnsureLoaded empty both maps and read the file again. Values in memory
// whose write failed are lost.
void FAchievementStore::Reload()
{
    bLoaded = false;
    EnsureLoaded();
}

void FAchievementStore::EnsureLoaded() const
{
    if (bLoaded)
    {
        return;
    }
    // Set before reading, so a missing or broken file also counts as loaded and is not tried again
    // on each access, only after Reload.
    bLoaded = true;
    Stats.Empty();
    Achievements.Empty();

    const FString Filename = GetStoreFilename();
    FString Text;
    if (!IFileManager::Get().FileExists(Filename) || !FFileHelper::LoadFileToString(Text, Filename))
    {
        return;
    }

    FString Problem;
    // The last argument turns exceptions off: bad syntax comes back as a discarded value, which
    // the next check catches.
    const FJson Root = FJson::parse(Text.ToStdString(), nullptr, false);
    if (Root.is_discarded() || !Root.is_object())
    {
        Problem = "it is not a JSON object";
    }
    else if (!Root.contains("Version") || !Root["Version"].is_number_integer() || Root["Version"].get<int64>() != StoreVersion)
    {
        Problem = "its version is not one this build reads";
    }
    else
    {
        // A missing section reads as an empty object. Root is const, so operator[] must not be
        // given an absent key, hence the contains tests.
        const FJson& StatsJson = Root.contains("Stats") ? Root["Stats"] : FJson::object();
        const FJson& AchievementsJson = Root.contains("Achievements") ? Root["Achievements"] : FJson::object();
        if (!StatsJson.is_object() || !AchievementsJson.is_object())
        {
            Problem = "its stats or achievements are not objects";
        }
        for (auto It = StatsJson.begin(); Problem.IsEmpty() && It != StatsJson.end(); ++It)
        {
            // The range is checked before narrowing, so 2147483648 is refused instead of wrapping
            // to a negative stat.
            if (!It.value().is_number_integer() || It.value().get<int64>() < std::numeric_limits<int32>::min() ||
                It.value().get<int64>() > std::numeric_limits<int32>::max() || It.key().empty())
            {
                Problem = FString::Printf("the stat \"%s\" is not a 32-bit integer", *QuoteForMessage(It.key()));
                break;
            }
            Stats.Add(FName(It.key().c_str()), static_cast<int32>(It.value().get<int64>()));
        }
        for (auto It = AchievementsJson.begin(); Problem.IsEmpty() && It != AchievementsJson.end(); ++It)
        {
            const FJson& Entry = It.value();
            if (It.key().empty() || !Entry.is_object() || !Entry.contains("Progress") || !Entry["Progress"].is_number() ||
                !Entry.contains("Unlocked") || !Entry["Unlocked"].is_boolean())
            {
                Problem = FString::Printf("the achievement \"%s\" is malformed", *QuoteForMessage(It.key()));
                break;
            }
            FAchievement Achievement;
            const double Progress = Entry["Progress"].get<double>();
            // Out-of-range progress is pulled in, not refused: 150 loads as 100. The unlocked flag
            // is taken as stored and not worked out from the progress.
            Achievement.Progress = std::isfinite(Progress) ? static_cast<float>(std::clamp(Progress, 0.0, 100.0)) : 0.f;
            Achievement.bUnlocked = Entry["Unlocked"].get<bool>();
            if (Entry.contains("UnlockTime") && Entry["UnlockTime"].is_string())
            {
                Achievement.UnlockTime = FString(Entry["UnlockTime"].get<std::string>());
            }
            Achievements.Add(FName(It.key().c_str()), Achievement);
        }
    }

    if (!Problem.IsEmpty())
    {
        UE_LOG(LogAchievements, Warning, "The achievement store %s cannot be read (%s); it is kept as %s.bad and the store starts empty.",
               *Filename, *Problem, *Filename);
        // The bad file must be moved away because the next Save writes to the same name. The maps
        // are emptied since entries ahead of the faulty one were already added.
        IFileManager::Get().Move(Filename + ".bad", Filename, true);
        Stats.Empty();
        Achievements.Empty();
    }
}

// Writes both maps as they stand and does not load first. Callers must have run EnsureLoaded, or
// an empty store would replace the saved one.
void FAchievementStore::Save() const
{
    FJson Root = FJson::object();
    Root["Version"] = StoreVersion;
    // Fill StatsJson completely before adding another key to Root: ordered_json keeps its members
    // in a vector, so an insertion can move them and leave this reference dangling.
    FJson& StatsJson = Root["Stats"] = FJson::object();
    for (const auto& Pair : Stats)
    {
        StatsJson[Pair.Key.ToString().ToStdString()] = Pair.Value;
    }
    FJson& AchievementsJson = Root["Achievements"] = FJson::object();
    for (const auto& Pair : Achievements)
    {
        FJson Entry = FJson::object();
        Entry["Progress"] = Pair.Value.Progress;
        Entry["Unlocked"] = Pair.Value.bUnlocked;
        if (!Pair.Value.UnlockTime.IsEmpty())
        {
            Entry["UnlockTime"] = Pair.Value.UnlockTime.ToStdString();
        }
        AchievementsJson[Pair.Key.ToString().ToStdString()] = Entry;
    }
    // The replace handler substitutes invalid UTF-8 in names, where the default handler would
    // throw.
    const FString Text(Root.dump(1, '\t', false, FJson::error_handler_t::replace) + "\n");
    if (!FFileHelper::SaveStringToFile(Text, GetStoreFilename(), FFileHelper::EEncodingOptions::ForceUTF8WithoutBOM, EFileWrite::Atomic))
    {
        // The new values stay in memory after a failed write, and the next Save writes everything
        // again.
        UE_LOG(LogAchievements, Warning, "Could not write the achievement store %s.", *GetStoreFilename());
    }
}

int32 FAchievementStore::GetStat(FName StatName) const
{
    EnsureLoaded();
    return Stats.FindRef(StatName);
}

void FAchievementStore::SetStat(FName StatName, int32 Value)
{
    EnsureLoaded();
    Stats.Add(StatName, Value);
    Save();
}

int32 FAchievementStore::IncrementStat(FName StatName, int32 Amount)
{
    EnsureLoaded();
    // Added in 64 bits and then clamped, so 2147483647 plus 1 stays 2147483647. A stat not yet set
    // counts from 0.
    const int64 Sum = static_cast<int64>(Stats.FindRef(StatName)) + Amount;
    const int32 Value = static_cast<int32>(std::clamp<int64>(Sum, std::numeric_limits<int32>::min(), std::numeric_limits<int32>::max()));
    Stats.Add(StatName, Value);
    Save();
    return Value;
}

// Progress never falls: writing 40 after 60 leaves 60, and NaN counts as 0. The unlock time is
// stamped once, when the flag first turns true.
void FAchievementStore::WriteAchievementProgress(FName AchievementName, float PercentComplete)
{
    EnsureLoaded();
    FAchievement& Achievement = Achievements.FindOrAdd(AchievementName);
    const float Clamped = std::isnan(PercentComplete) ? 0.f : std::clamp(PercentComplete, 0.f, 100.f);
    Achievement.Progress = std::max(Achievement.Progress, Clamped);
    if (Achievement.Progress >= 100.f && !Achievement.bUnlocked)
    {
        Achievement.bUnlocked = true;
        Achievement.UnlockTime = FDateTime::UtcNow().ToIso8601();
    }
    Save();
}

float FAchievementStore::GetAchievementProgress(FName AchievementName) const
{
    EnsureLoaded();
    const FAchievement* Found = Achievements.Find(AchievementName);
    return Found ? Found->Progress : 0.f;
}

// Answers from the stored flag, so an entry loaded with progress 100 but not unlocked stays locked
// until its next progress write.
bool FAchievementStore::IsAchievementUnlocked(FName AchievementName) const
{
    EnsureLoaded();
    const FAchievement* Found = Achievements.Find(AchievementName);
    return Found && Found->bUnlocked;
}
