/*
 * Holds the translations of the current culture in memory and tells listeners when they change.
 * The language setters and RefreshResources rebuild Entries from the JSON files under the
 * project's Localization folder, then call Announce, which raises Revision and runs the callbacks.
 * FindTranslation answers from Entries alone and does not touch the disk. The locale is stored and
 * announced but plays no part in which files are loaded.
 */
#include "Internationalization/Internationalization.h"

#include "HAL/FileManager.h"
#include "Logging/Log.h"
#include "Misc/FileHelper.h"
#include "Misc/MessageQuote.h"
#include "Misc/Paths.h"

#include <nlohmann/json.hpp>

DEFINE_LOG_CATEGORY_STATIC(LogLocalization, Log, All);

namespace
{
// The separator keeps pairs such as ("ab", "c") and ("a", "bc") apart. LoadFolder joins its keys
// by hand in the same way, so the two must change together or loaded entries will not be found.
std::string EntryKey(const FString& Namespace, const FString& Key)
{
    return Namespace.ToStdString() + '\x1F' + Key.ToStdString();
}
} // namespace

FInternationalization& FInternationalization::Get()
{
    static FInternationalization Instance;
    return Instance;
}

// Nothing is loaded here: Entries stays empty until a language is set, RefreshResources runs or
// AddTranslation is called.
FInternationalization::FInternationalization() : CurrentCulture("en"), CurrentLocale("en") {}

void FInternationalization::SetCurrentCulture(const FString& Culture)
{
    SetCurrentLanguageAndLocale(Culture);
}

void FInternationalization::SetCurrentLanguage(const FString& Language)
{
    CurrentCulture = Language;
    LoadCulture(CurrentCulture);
    Announce();
}

void FInternationalization::SetCurrentLocale(const FString& Locale)
{
    CurrentLocale = Locale;
    Announce();
}

void FInternationalization::SetCurrentLanguageAndLocale(const FString& Culture)
{
    CurrentCulture = Culture;
    CurrentLocale = Culture;
    LoadCulture(CurrentCulture);
    Announce();
}

void FInternationalization::RefreshResources()
{
    LoadCulture(CurrentCulture);
    Announce();
}

void FInternationalization::LoadCulture(const FString& Culture)
{
    // Clearing first also drops what AddTranslation put in, and a culture without files leaves the
    // table empty.
    Entries.clear();
    const FString Root = FPaths::ProjectContentDir() + "Localization/";
    FString Parent;
    // The parent culture first, so the specific culture's entries win.
    if (Culture.Split("-", &Parent, nullptr, ESearchCase::CaseSensitive))
    {
        LoadFolder(Root + Parent);
    }
    // For "pt-BR" the folder "pt" has been read by now, so a key found in both ends up with the
    // "pt-BR" text, and a key found only in "pt" remains as the fallback.
    LoadFolder(Root + Culture);
}

void FInternationalization::LoadFolder(const FString& Folder)
{
    TArray<FString> Files;
    IFileManager::Get().FindFiles(Files, Folder, "json");
    for (const FString& File : Files)
    {
        const FString Path = Folder + "/" + File;
        FString Text;
        if (!FFileHelper::LoadFileToString(Text, Path))
        {
            UE_LOG(LogLocalization, Warning, "cannot read %s", *Path);
            continue;
        }
        // The last argument turns parse exceptions off. Malformed text then gives a discarded
        // value, which is not an object, so the check below catches syntax errors as well as a
        // wrong top level.
        const nlohmann::json Root = nlohmann::json::parse(Text.ToStdString(), nullptr, false);
        if (!Root.is_object())
        {
            UE_LOG(LogLocalization, Warning, "%s is not a JSON object of namespaces; skipped", *Path);
            continue;
        }
        for (const auto& [Namespace, Keys] : Root.items())
        {
            if (!Keys.is_object())
            {
                UE_LOG(LogLocalization, Warning, "%s: namespace \"%s\" is not an object; skipped", *Path,
                       *QuoteForMessage(Namespace));
                continue;
            }
            for (const auto& [Key, Value] : Keys.items())
            {
                FEntry Entry;
                // An entry is either a plain string, as in "Play": "Jouer", or an object with a
                // "Translation" string and an optional "Source" string. A "Source" of another type
                // rejects the entire entry.
                if (Value.is_string())
                {
                    Entry.Translation = FString(Value.get<std::string>());
                }
                else if (Value.is_object() && Value.contains("Translation") && Value["Translation"].is_string() &&
                         (!Value.contains("Source") || Value["Source"].is_string()))
                {
                    Entry.Translation = FString(Value["Translation"].get<std::string>());
                    Entry.bHasSource = Value.contains("Source");
                    Entry.Source = Entry.bHasSource ? FString(Value["Source"].get<std::string>()) : FString();
                }
                else
                {
                    UE_LOG(LogLocalization, Warning, "%s: entry \"%s\" of \"%s\" has no translation; skipped", *Path,
                           *QuoteForMessage(Key), *QuoteForMessage(Namespace));
                    continue;
                }
                // Assignment replaces an earlier entry with the same key, which is how a specific
                // culture overrides its parent.
                Entries[Namespace + '\x1F' + Key] = Entry;
            }
        }
    }
}

// Gives null for an unknown key, and also when the entry records a source text that differs from
// SourceString, even in case, so a translation of older wording is not shown. The result points
// into Entries, so it must not be kept across a reload.
const FString* FInternationalization::FindTranslation(const FString& Namespace, const FString& Key, const FString& SourceString) const
{
    const auto Found = Entries.find(EntryKey(Namespace, Key));
    if (Found == Entries.end())
    {
        return nullptr;
    }
    if (Found->second.bHasSource && !Found->second.Source.Equals(SourceString, ESearchCase::CaseSensitive))
    {
        return nullptr;
    }
    return &Found->second.Translation;
}

// An empty SourceString stores an entry that matches whatever source the caller later asks with.
// An existing entry for the key is replaced.
void FInternationalization::AddTranslation(const FString& Namespace, const FString& Key, const FString& Translation,
                                           const FString& SourceString)
{
    FEntry Entry;
    Entry.Translation = Translation;
    Entry.Source = SourceString;
    Entry.bHasSource = !SourceString.IsEmpty();
    Entries[EntryKey(Namespace, Key)] = Entry;
    Announce();
}

void FInternationalization::Announce()
{
    ++Revision;
    // Callbacks may add or remove callbacks while they run, so the loop walks a copy. One removed
    // during the round is still called in it, and one added waits for the next.
    const auto Snapshot = Callbacks;
    for (const auto& Entry : Snapshot)
    {
        Entry.second();
    }
}

uint64 FInternationalization::AddCultureChangedCallback(std::function<void()> Callback)
{
    const uint64 Handle = NextHandle++;
    Callbacks.Add({Handle, std::move(Callback)});
    return Handle;
}

void FInternationalization::RemoveCultureChangedCallback(uint64 Handle)
{
    Callbacks.RemoveAll([Handle](const auto& Entry) { return Entry.first == Handle; });
}
