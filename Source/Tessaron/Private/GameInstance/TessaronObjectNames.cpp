/*
 * Gives objects unique names with a readable part and gets the readable parts back out of names.
 * Text is cleaned before the rename, which adds the id.
 */
#include "GameInstance/TessaronObjectNames.h"

#include "UObject/ObjectIdNames.h"
#include "UObject/UObjectGlobals.h"

namespace TessaronObjectNames
{
namespace
{
// A player-given first name may hold spaces or dots, which an object name cannot.
FString MakeNameSafe(const FString& Text)
{
    FString Safe;
    for (const char C : Text.View())
    {
        // Each character is tested as a name of its own, so "Anna Maria" becomes "Anna_Maria".
        Safe += IsValidObjectName(FString::Chr(C), false) ? C : '_';
    }
    return Safe.IsEmpty() ? FString("Object") : Safe;
}
} // namespace

bool GiveIdName(UObject* Object, const FString& ReadablePart)
{
    return Object && RenameToUniqueIdName(Object, MakeNameSafe(ReadablePart));
}

// Cuts at "_ID" in any case: "Anna_ID7" gives "Anna", and a name without it comes back whole.
FString CutBeforeId(const FString& Name)
{
    const int32 Index = Name.Find("_ID", ESearchCase::IgnoreCase);
    return Index == INDEX_NONE ? Name : Name.Left(Index);
}

// "DA_Stone_Family" gives "Stone"; without either marker the result is "Unknown".
FString FamilyPartOfDataName(const FString& FamilyDataName)
{
    const int32 Prefix = FamilyDataName.Find("DA_", ESearchCase::IgnoreCase);
    if (Prefix == INDEX_NONE)
    {
        return "Unknown";
    }
    const FString Rest = FamilyDataName.Mid(Prefix + 3);
    const int32 Suffix = Rest.Find("_Family", ESearchCase::IgnoreCase);
    return Suffix == INDEX_NONE ? FString("Unknown") : Rest.Left(Suffix);
}
} // namespace TessaronObjectNames
