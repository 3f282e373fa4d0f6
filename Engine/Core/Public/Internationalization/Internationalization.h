#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/String.h"

#include <functional>
#include <string>
#include <unordered_map>

// The current culture and the localized strings of each culture.
//
// Translations live in <ProjectContentDir>/Localization/<culture>/*.json, every file of the
// folder read in name order (later files win):
//   { "Namespace": { "Key": "Translated text",
//                    "Key2": { "Source": "Source text", "Translation": "Translated text" } } }
// The second form applies only while the text's source string still equals "Source", so a source
// changed after translation shows the new source rather than a stale translation. A culture
// "xx-YY" falls back to "xx"; a text with no translation shows its source string. A file that is
// not valid JSON, or an entry that is neither form, is skipped with a warning.
class FInternationalization
{
public:
    static FInternationalization& Get();

    const FString& GetCurrentCulture() const { return CurrentCulture; }
    const FString& GetCurrentLanguage() const { return CurrentCulture; }
    const FString& GetCurrentLocale() const { return CurrentLocale; }
    // Texts follow the language; the locale is kept for number and date forms (English only so far).
    // Changing either re-reads that culture's files and announces the change.
    void SetCurrentCulture(const FString& Culture);
    void SetCurrentLanguage(const FString& Language);
    void SetCurrentLocale(const FString& Locale);
    void SetCurrentLanguageAndLocale(const FString& Culture);
    // Reads the current culture's files again (after content changed, or the content directory).
    void RefreshResources();

    // The translation of (Namespace, Key) in the current language, or null.
    const FString* FindTranslation(const FString& Namespace, const FString& Key, const FString& SourceString) const;
    // Adds or replaces one translation of the current language in memory (tests, tools).
    void AddTranslation(const FString& Namespace, const FString& Key, const FString& Translation, const FString& SourceString = FString());

    // Bumped whenever any display string may have changed; texts rebuild when it moves.
    uint32 GetRevision() const { return Revision; }
    void BumpRevision() { ++Revision; }

    // Called after every change of culture or translations. Keep the handle to remove it.
    uint64 AddCultureChangedCallback(std::function<void()> Callback);
    void RemoveCultureChangedCallback(uint64 Handle);

private:
    FInternationalization();
    void LoadCulture(const FString& Culture);
    void LoadFolder(const FString& Folder);
    void Announce();

    struct FEntry
    {
        FString Translation;
        FString Source;
        bool bHasSource = false;
    };
    FString CurrentCulture;
    FString CurrentLocale;
    std::unordered_map<std::string, FEntry> Entries; // "Namespace\x1FKey", exact case
    TArray<std::pair<uint64, std::function<void()>>> Callbacks;
    uint64 NextHandle = 1;
    uint32 Revision = 1;
};
