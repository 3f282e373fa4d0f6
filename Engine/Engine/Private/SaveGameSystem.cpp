#include "SaveGameSystem.h"

#include "SaveGame.h"
#include "SaveGameFile.h"

#include "Misc/FileHelper.h"
#include "Misc/MessageQuote.h"
#include "UObject/Class.h"
#include "UObject/Property.h"
#include "UObject/PropertyText.h"
#include "UObject/UObjectGlobals.h"

#include <string>

namespace
{
// Every field in its delimited form, so that names and strings are quoted and read back exactly.
constexpr uint32 SaveFilePortFlags = PPF_Delimited;

bool IsSavedField(const FProperty* Property)
{
    return !Property->HasAnyPropertyFlags(CPF_Transient | CPF_Deprecated);
}

bool Fail(FString* OutError, const FString& Message)
{
    if (OutError)
    {
        *OutError = Message;
    }
    return false;
}
} // namespace

bool FSaveGameSystem::SaveGameToMemory(const USaveGame* SaveGameObject, TArray<uint8>& OutData, FString* OutError)
{
    if (!IsValid(SaveGameObject))
    {
        return Fail(OutError, "there is no save-game object");
    }
    TArray<TPair<FString, FString>> Fields;
    for (TFieldIterator<FProperty> It(SaveGameObject->GetClass()); It; ++It)
    {
        const FProperty* Property = *It;
        if (!IsSavedField(Property))
        {
            continue;
        }
        FString Text;
        if (!ExportObjectPropertyText(SaveGameObject, Property->GetFName(), Text, SaveFilePortFlags))
        {
            return Fail(OutError, FString::Printf("the field %s could not be written", *Property->GetName()));
        }
        Fields.Emplace(Property->GetName(), std::move(Text));
    }
    OutData = FSaveGameFile::Compose(SaveGameObject->GetClass()->GetPathName(), Fields);
    return true;
}

namespace
{
// Reads the field's text straight into the field, not into a staged copy first: a campaign's
// records are tens of megabytes, which a copy would hold twice. Only fresh or reset objects are
// read into, so a field that fails goes back to its default, as it stood before.
bool ImportFieldInPlace(USaveGame* SaveGame, const FProperty* Property, const FString& Text, FString& OutError)
{
    if (Property->ArrayDim != 1)
    {
        return ImportObjectPropertyText(SaveGame, Property->GetFName(), Text, SaveFilePortFlags, &OutError);
    }
    void* Value = Property->ContainerPtrToValuePtr(SaveGame);
    FString Error;
    // Delimited texts never take blanks as part of the value.
    const TCHAR* End = Property->ImportTextItem(FPropertyText::SkipBlanks(*Text), Value, SaveFilePortFlags, SaveGame, Error);
    if (End && *FPropertyText::SkipBlanks(End))
    {
        Error = FString::Printf("unexpected text after the value: '%.40s'", FPropertyText::SkipBlanks(End));
        End = nullptr;
    }
    if (!End)
    {
        Property->CopySingleValue(Value, Property->ContainerPtrToValuePtr(SaveGame->GetClass()->GetDefaultObject()));
        OutError = FString::Printf("cannot import '%.80s' into %s: %s", *Text, *Property->GetName(), *Error);
    }
    return End != nullptr;
}

// Reads the fields the file holds into the object (only those named, when names are given);
// fields the class does not know are skipped. Each text is let go once it is read, so a load
// does not hold the campaign's text beside the values made from it.
bool ImportSaveFields(USaveGame* SaveGame, FSaveGameFileContents& Contents, FString* OutError, const TArray<FName>* OnlyFields = nullptr)
{
    UClass* Class = SaveGame->GetClass();
    FString Error;
    for (TPair<FString, FString>& Field : Contents.Fields)
    {
        // Only names the program already knows can be fields; others are not interned.
        const FName Name = FName::Find(*Field.Key);
        if (OnlyFields && !OnlyFields->Contains(Name))
        {
            continue;
        }
        const FProperty* Property = Name.IsNone() ? nullptr : Class->FindPropertyByName(Name);
        if (!Property || !IsSavedField(Property))
        {
            UE_LOG(LogSaveGame, Log, "Save file field \"%s\" is not a field of %s; it is skipped.", *QuoteForMessage(Field.Key),
               *Class->GetName());
            continue;
        }
        if (!ImportFieldInPlace(SaveGame, Property, Field.Value, Error))
        {
            return Fail(OutError, FString::Printf("the field %s does not read back (%s)", *Property->GetName(), *Error));
        }
        std::string().swap(Field.Value.GetStdString());
    }
    return true;
}

UClass* FindSaveGameClass(const FSaveGameFileContents& Contents, FString* OutError)
{
    UClass* Class = FindClassByName(Contents.ClassPath);
    if (!Class || !Class->IsChildOf(USaveGame::StaticClass()) || Class->HasAnyClassFlags(CLASS_Abstract | CLASS_Deprecated))
    {
        Fail(OutError, FString::Printf("it holds a %s, which is not a save-game class of this build", *Contents.ClassPath));
        return nullptr;
    }
    return Class;
}

// A new save-game object of the class the contents name, with their fields.
USaveGame* MakeSaveGame(FSaveGameFileContents& Contents, FString* OutError)
{
    UClass* Class = FindSaveGameClass(Contents, OutError);
    if (!Class)
    {
        return nullptr;
    }
    USaveGame* SaveGame = NewObject<USaveGame>(GetTransientPackage(), Class);
    if (!ImportSaveFields(SaveGame, Contents, OutError))
    {
        SaveGame->MarkPendingKill();
        return nullptr;
    }
    return SaveGame;
}
} // namespace

USaveGame* FSaveGameSystem::LoadGameFromMemory(const TArray<uint8>& Data, FString* OutError)
{
    FSaveGameFileContents Contents;
    FString Error;
    if (!FSaveGameFile::Parse(Data.GetData(), Data.Num(), Contents, Error))
    {
        Fail(OutError, Error);
        return nullptr;
    }
    return MakeSaveGame(Contents, OutError);
}

bool FSaveGameSystem::LoadGameFromSlotInto(USaveGame* Target, const FString& SlotName, FString* OutError,
                                           const TArray<FName>* OnlyFields)
{
    TArray<uint8> Data;
    FString Reason;
    FSaveGameFileContents Contents;
    if (!IsValid(Target) || !ReadSlotFile(Data, SlotName, Reason) ||
        !FSaveGameFile::Parse(Data.GetData(), Data.Num(), Contents, Reason))
    {
        return Fail(OutError, IsValid(Target) ? Reason : FString("there is no object to read it into"));
    }
    if (FindSaveGameClass(Contents, &Reason) != Target->GetClass())
    {
        UE_LOG(LogSaveGame, Warning, "Save slot \"%s\" (%s) refused: it holds a %s, not a %s.", *QuoteForMessage(SlotName),
               *QuoteForMessage(FindSlotFile(SlotName), MaxQuotedPathBytes), *QuoteForMessage(Contents.ClassPath),
               *Target->GetClass()->GetName());
        return Fail(OutError, FString::Printf("it holds a %s, not a %s", *Contents.ClassPath, *Target->GetClass()->GetName()));
    }
    // Fields a file leaves out read as the class defaults, not as the previous slot's values.
    const UObject* Defaults = Target->GetClass()->GetDefaultObject();
    for (TFieldIterator<FProperty> It(Target->GetClass()); It; ++It)
    {
        if (IsSavedField(*It))
        {
            It->CopyCompleteValue(It->ContainerPtrToValuePtr(Target), It->ContainerPtrToValuePtr(Defaults));
        }
    }
    return ImportSaveFields(Target, Contents, OutError, OnlyFields);
}

bool FSaveGameSystem::SaveGameToSlot(USaveGame* SaveGameObject, const FString& SlotName, int32 UserIndex, FString* OutError)
{
    // The whole file is made before the slot is touched, so a failure leaves the old one.
    TArray<uint8> Data;
    FString Reason;
    if (!SaveGameToMemory(SaveGameObject, Data, &Reason))
    {
        UE_LOG(LogSaveGame, Warning, "A save slot was not written: %s.", *Reason);
        return Fail(OutError, Reason);
    }
    if (!SaveDataToSlot(Data, SlotName, UserIndex))
    {
        return Fail(OutError, IsValidSlotName(SlotName, &Reason) ? FString("the file could not be written") : Reason);
    }
    return true;
}

USaveGame* FSaveGameSystem::LoadGameFromSlot(const FString& SlotName, int32 UserIndex, FString* OutError)
{
    TArray<uint8> Data;
    FString Reason;
    if (!ReadSlotFile(Data, SlotName, Reason))
    {
        Fail(OutError, Reason);
        return nullptr;
    }
    FSaveGameFileContents Contents;
    const bool bParsed = FSaveGameFile::Parse(Data.GetData(), Data.Num(), Contents, Reason);
    // The file's bytes are not needed once its texts are out of them.
    Data = TArray<uint8>();
    USaveGame* SaveGame = bParsed ? MakeSaveGame(Contents, &Reason) : nullptr;
    if (!SaveGame)
    {
        UE_LOG(LogSaveGame, Warning, "Save slot \"%s\" (%s) refused: %s.", *QuoteForMessage(SlotName),
               *QuoteForMessage(FindSlotFile(SlotName), MaxQuotedPathBytes), *Reason);
        Fail(OutError, Reason);
    }
    return SaveGame;
}
