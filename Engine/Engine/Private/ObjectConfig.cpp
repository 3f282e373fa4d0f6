/*
 * Moves config properties between objects and ini files by walking the reflected properties of the
 * object's class. The class names the file, and class paths name the sections within it. Loading
 * reads the sections from the base class down to the object's own class, while saving writes to a
 * single section for each property. LoadProperty and SaveProperty turn values to and from text and
 * must agree on keys, which is why both use ElementKey for fixed-size arrays. The files are
 * reached through GConfig, so loading and saving work on the same FConfigFile entries.
 */
#include "ObjectConfig.h"

#include "Misc/ConfigCacheIni.h"
#include "Misc/MessageQuote.h"
#include "UObject/Class.h"
#include "UObject/Property.h"
#include "UObject/UObjectGlobals.h"

DEFINE_LOG_CATEGORY_STATIC(LogObjectConfig, Log, All)

namespace
{
// A single property uses its bare name, while a fixed-size array gets one key per element: Speed
// with a dimension of 3 uses Speed[0], Speed[1] and Speed[2].
FString ElementKey(const FProperty* Property, int32 Index)
{
    return Property->ArrayDim == 1 ? Property->GetName() : FString::Printf("%s[%d]", *Property->GetName(), Index);
}

// An ini value is the text itself for a string (blanks at its ends included, which the ini
// keeps in quotes); every other kind reads its text form.
bool ImportValue(const FProperty* Property, const FString& Text, void* Value, UObject* Owner, FString& OutError)
{
    if (CastField<FStrProperty>(Property))
    {
        *static_cast<FString*>(Value) = Text;
        return true;
    }
    return Property->ImportText(*Text, Value, PPF_None, &OutError, Owner) != nullptr;
}

void ReportBadValue(const FString& ConfigName, const FString& Section, const FString& Key, const FString& Error)
{
    UE_LOG(LogObjectConfig, Warning, "%s.ini [%s] %s: %s; the value is kept.", *ConfigName, *Section, *Key, *Error);
}

void LoadProperty(UObject* Object, FProperty* Property, const FConfigFile::FSection& Section, const FString& ConfigName,
                  const FString& SectionName)
{
    // Only a lone dynamic array is stored as repeated values under one key. A fixed-size array of
    // dynamic arrays takes the loop further down, with one text per element.
    if (const FArrayProperty* ArrayProperty = CastField<FArrayProperty>(Property); ArrayProperty && Property->ArrayDim == 1)
    {
        const TArray<FString>* Values = Section.Find(Property->GetName());
        // A missing key leaves the array as it is, whereas a key that is present with no values
        // empties it.
        if (!Values)
        {
            return;
        }
        FScriptArrayHelper Array(ArrayProperty, Property->ContainerPtrToValuePtr(Object));
        Array.EmptyValues();
        for (const FString& Value : *Values)
        {
            // The slot has to exist before text can be read into it, so a failed read shrinks the
            // array back to Index. Integer texts 1, x, 3 therefore load as two elements, 1 and 3.
            const int32 Index = Array.AddValue();
            FString Error;
            if (!ImportValue(ArrayProperty->Inner, Value, Array.GetRawPtr(Index), Object, Error))
            {
                UE_LOG(LogObjectConfig, Warning, "%s.ini [%s] %s: the element \"%s\" does not read (%s); it is left out.", *ConfigName,
                       *SectionName, *Property->GetName(), *QuoteForMessage(Value), *Error);
                Array.Resize(Index);
            }
        }
        return;
    }
    for (int32 Index = 0; Index < Property->ArrayDim; ++Index)
    {
        const FString Key = ElementKey(Property, Index);
        const TArray<FString>* Values = Section.Find(Key);
        // Elements without a key keep their current value, so a section may set just some of a
        // fixed-size array.
        if (!Values || Values->IsEmpty())
        {
            continue;
        }
        FString Error;
        // If the key holds several values, only the first one counts here.
        if (!ImportValue(Property, (*Values)[0], Property->ContainerPtrToValuePtr(Object, Index), Object, Error))
        {
            ReportBadValue(ConfigName, SectionName, Key, Error);
        }
    }
}

void SaveProperty(const UObject* Object, const FProperty* Property, FConfigFile& File, const FString& SectionName)
{
    if (const FArrayProperty* ArrayProperty = CastField<FArrayProperty>(Property); ArrayProperty && Property->ArrayDim == 1)
    {
        FScriptArrayHelper Array(ArrayProperty, Property->ContainerPtrToValuePtr(Object));
        TArray<FString> Values;
        for (int32 Index = 0; Index < Array.Num(); ++Index)
        {
            // Text refers into Values, so it must not be used after the next add, which may move
            // the storage.
            FString& Text = Values.AddDefaulted_GetRef();
            ArrayProperty->Inner->ExportTextItem(Text, Array.GetRawPtr(Index));
        }
        File.SetArray(SectionName, Property->GetName(), Values);
        return;
    }
    for (int32 Index = 0; Index < Property->ArrayDim; ++Index)
    {
        FString Text;
        Property->ExportTextItem(Text, Property->ContainerPtrToValuePtr(Object, Index));
        File.SetString(SectionName, ElementKey(Property, Index), Text);
    }
}
} // namespace

FString FObjectConfig::GetConfigName(const UObject* Object)
{
    return Object ? Object->GetClass()->GetConfigName() : FString();
}

// A global config property uses the section of the class that declares it, so subclasses share one
// value. Any other property uses the section of the object's own class.
FString FObjectConfig::GetConfigSection(const UObject* Object, const FProperty* Property)
{
    if (!Object)
    {
        return FString();
    }
    const UClass* SectionClass = Object->GetClass();
    if (Property && Property->HasAnyPropertyFlags(CPF_GlobalConfig) && Property->GetOwnerClass())
    {
        SectionClass = Property->GetOwnerClass();
    }
    return SectionClass->GetPathName();
}

void FObjectConfig::LoadConfig(UObject* Object)
{
    const FString ConfigName = GetConfigName(Object);
    // GetConfigName also gives an empty name for a null object, so past this check Object is not
    // null.
    if (ConfigName.IsEmpty())
    {
        UE_LOG(LogObjectConfig, Warning, "LoadConfig: %s is not of a config class.", Object ? *Object->GetPathName() : "null");
        return;
    }
    // The sections of the class chain, the most basic first, so a subclass's values win as if
    // its defaults had been made from its super class's.
    TArray<const UClass*> Chain;
    for (const UClass* Class = Object->GetClass(); Class; Class = Class->GetSuperClass())
    {
        // The walk goes from subclass to base, and inserting at the front reverses it: for C
        // derived from B derived from A, the chain reads A, B, C.
        Chain.Insert(Class, 0);
    }
    FConfigFile& File = GConfig->FindOrLoad(ConfigName);
    for (TFieldIterator<FProperty> It(Object->GetClass()); It; ++It)
    {
        FProperty* Property = *It;
        if (!Property->HasAnyPropertyFlags(CPF_Config))
        {
            continue;
        }
        if (Property->HasAnyPropertyFlags(CPF_GlobalConfig))
        {
            const FString SectionName = GetConfigSection(Object, Property);
            if (const FConfigFile::FSection* Section = File.FindSection(SectionName))
            {
                LoadProperty(Object, Property, *Section, ConfigName, SectionName);
            }
            continue;
        }
        for (const UClass* Class : Chain)
        {
            // Classes above the declaring one do not have this property, so a key of the same name
            // in their sections is ignored.
            if (!Class->IsChildOf(Property->GetOwnerClass()))
            {
                continue;
            }
            const FString SectionName = Class->GetPathName();
            if (const FConfigFile::FSection* Section = File.FindSection(SectionName))
            {
                // Later sections overwrite earlier ones: 1 in the base section and 2 in the
                // subclass section gives 2, and without the second key the 1 stays. A dynamic
                // array is replaced whole, not merged.
                LoadProperty(Object, Property, *Section, ConfigName, SectionName);
            }
        }
    }
}

void FObjectConfig::ReloadConfig(UObject* Object)
{
    const FString ConfigName = GetConfigName(Object);
    // An empty name skips only the reload; LoadConfig then logs the warning.
    if (!ConfigName.IsEmpty())
    {
        GConfig->Reload(ConfigName);
    }
    LoadConfig(Object);
}

bool FObjectConfig::SaveConfig(UObject* Object, bool bCopyToDefaultObject)
{
    const FString ConfigName = GetConfigName(Object);
    if (ConfigName.IsEmpty())
    {
        UE_LOG(LogObjectConfig, Warning, "SaveConfig: %s is not of a config class.", Object ? *Object->GetPathName() : "null");
        return false;
    }
    FConfigFile& File = GConfig->FindOrLoad(ConfigName);
    // Defaults stays null when Object is itself the class default object, which would otherwise be
    // copied onto itself.
    UObject* Defaults = bCopyToDefaultObject && !Object->HasAnyFlags(RF_ClassDefaultObject) ? Object->GetClass()->GetDefaultObject() : nullptr;
    for (TFieldIterator<FProperty> It(Object->GetClass()); It; ++It)
    {
        const FProperty* Property = *It;
        if (!Property->HasAnyPropertyFlags(CPF_Config))
        {
            continue;
        }
        // For properties that are not global this is the last section LoadConfig reads, so a saved
        // value overrides those of the base classes.
        SaveProperty(Object, Property, File, GetConfigSection(Object, Property));
        if (Defaults)
        {
            Property->CopyCompleteValue(Property->ContainerPtrToValuePtr(Defaults), Property->ContainerPtrToValuePtr(Object));
        }
    }
    // File was already changed in memory by now; the result only tells how the flush went.
    return GConfig->Flush(ConfigName, true);
}
