/*
 * Turns event texts with tokens in braces into finished texts. SetupEventFormatting fills the
 * argument lists of an event's record from global data, custom data and targets, and scripts add
 * their own tokens through AddEventFormatting and AddEventGenderFormatting. FormatEventText then
 * picks the arguments a text uses and passes them to FText::Format. The values from the setup are
 * stored, so a changed title or float shows up after SetupEventFormatting has run again.
 */
#include "EENM_CachedTarget.h"
#include "EENM_Event.h"
#include "EENM_EventManager.h"
#include "EENM_TargetInterface.h"
#include "EENM_TextFormatting.h"

namespace
{
FFormatArgumentData TextArgument(const FString& Name, const FText& Value)
{
    FFormatArgumentData Argument;
    Argument.ArgumentName = Name;
    Argument.ArgumentValueType = EFormatArgumentType::Text;
    Argument.ArgumentValue = Value;
    return Argument;
}

FFormatArgumentData GenderArgument(const FString& Name, ETextGender Gender)
{
    FFormatArgumentData Argument;
    Argument.ArgumentName = Name;
    Argument.ArgumentValueType = EFormatArgumentType::Gender;
    Argument.ArgumentValueGender = Gender;
    return Argument;
}

// The title, the value and the icon of a global data or target float, under Prefix.
void AddValueArguments(TArray<FFormatArgumentData>& Arguments, const FString& Prefix, const FText& Title,
                       const TSoftObjectPtr<UMaterialInterface>& Icon, bool IncludeIconInTitle, float Value)
{
    // For a prefix Gold with the value 3, this yields Gold, Gold_Value as "3" and, if there is an
    // icon, Gold_Icon.
    const bool bHasIcon = !Icon.IsNull();
    const bool bIconInTitle = IncludeIconInTitle && bHasIcon;
    // The bare prefix gets no argument when the title is empty and no icon goes into it.
    if (bIconInTitle)
    {
        Arguments.Add(TextArgument(Prefix, FText::FromString(FString::Printf("%s %s", *GetIconRichText(Icon), *Title.ToString()))));
    }
    else if (!Title.IsEmpty())
    {
        Arguments.Add(TextArgument(Prefix, Title));
    }
    Arguments.Add(TextArgument(Prefix + "_Value", FText::FromString(EENM_Text::FormatNumber(Value))));
    if (bHasIcon)
    {
        Arguments.Add(TextArgument(Prefix + "_Icon", FText::FromString(GetIconRichText(Icon))));
    }
}
} // namespace

namespace EENM_Text
{
// Whole numbers are written without decimals and others with one: 3 gives 3, 2.5 has the floor 2
// and a gap of 0.5 and gives 2.5, and 2.96 is rounded to 3.0. NaN has no floor to compare with, so
// it is answered as 0.
FString FormatNumber(float Value)
{
    if (FMath::IsNaN(Value))
    {
        return "0";
    }
    const int32 Whole = FMath::FloorToInt(Value);
    if (FMath::Abs(static_cast<double>(Whole) - static_cast<double>(Value)) >= 1e-8)
    {
        return FString::Printf("%.1f", Value);
    }
    return FString::FromInt(Whole);
}
} // namespace EENM_Text

FString GetIconRichText(const FSoftObjectPath& Asset)
{
    return FString::Printf("<img src=\"%s\"/>", Asset.IsNull() ? "" : *Asset.ToString());
}

void AEENM_EventManager::SetupEventFormatting(FEENM_ActiveEvent& Entry)
{
    // ScriptFormatting is not emptied here, so tokens added by scripts survive a new setup.
    Entry.GlobalDataFormatting.Empty();
    Entry.CustomDataFormatting.Empty();
    Entry.TargetFormatting.Empty();
    Entry.TargetVariableFormatting.Empty();
    UEENM_Event* Event = Entry.Event;
    if (!IsValid(Event))
    {
        return;
    }
    for (const FEENM_GlobalData& Global : GlobalDataTypes)
    {
        // Uses CachedValue and does not read the global data anew.
        AddValueArguments(Entry.GlobalDataFormatting, Global.Name.ToString(), Global.Title, Global.Icon, Global.IncludeIconInTitle, Global.CachedValue);
    }
    for (const TPair<FName, float>& Custom : Entry.CachedCustomData)
    {
        Entry.CustomDataFormatting.Add(TextArgument(Custom.Key.ToString(), FText::FromString(EENM_Text::FormatNumber(Custom.Value))));
    }
    for (const TPair<FName, int32>& Custom : Entry.CachedCustomIntegers)
    {
        Entry.CustomDataFormatting.Add(TextArgument(Custom.Key.ToString(), FText::FromString(FString::FromInt(Custom.Value))));
    }

    // The loop below pairs Entry.Targets[i] with Event->Targets[i], so a differing count could put
    // values under the wrong names. The game is halted instead.
    if (Entry.Targets.Num() != Event->Targets.Num())
    {
        LowLevelFatalError("Event target size changed!");
    }
    for (int32 i = 0; i < Entry.Targets.Num(); ++i)
    {
        UEENM_CachedTarget* Cached = Entry.Targets[i];
        if (!IsValid(Cached))
        {
            LowLevelFatalError("Invalid target at %d in SetupEventFormatting! Event manager had %d cached targets...", i, CachedTargets.Num());
        }
        UObject* Object = Cached->Object;
        // A target whose object is gone is fatal too, so callers have to restore or drop such
        // records before the setup.
        if (!IsValid(Object))
        {
            LowLevelFatalError("Invalid object at %d in SetupEventFormatting!", i);
        }
        if (!Object->Implements<UEENM_TargetInterface>())
        {
            // Without the interface, the target gets no tokens, and its floats are left out too.
            continue;
        }
        const FEENM_Target& Slot = Event->Targets[i];
        const FString Name = Slot.TargetName.ToString();
        // A target named Hero gives Hero, Hero_Gender, Hero_ plus the key of a custom title, and
        // Hero_Health_Value for a float named Health.
        Entry.TargetFormatting.Add(TextArgument(Name, IEENM_TargetInterface::Execute_GetTargetTitle(Object)));
        Entry.TargetFormatting.Add(GenderArgument(Name + "_Gender", Cast<IEENM_TargetInterface>(Object)->GetTargetGender()));
        TMap<FName, FText> CustomTitles;
        IEENM_TargetInterface::Execute_GetCustomTitles(Object, CustomTitles);
        for (const TPair<FName, FText>& Title : CustomTitles)
        {
            Entry.TargetFormatting.Add(TextArgument(Name + "_" + Title.Key.ToString(), Title.Value));
        }
        FEENM_TargetType* Type = TargetTypes.FindByPredicate([&](const FEENM_TargetType& T) { return T.TargetType == Slot.TargetType; });
        if (!Type)
        {
            continue;
        }
        for (FEENM_TargetFloat& Float : Type->Floats)
        {
            // FindChecked needs the entry that a successful CacheTargetFloat leaves in FloatMap.
            if (CacheTargetFloat(Cached, Float, false))
            {
                AddValueArguments(Entry.TargetVariableFormatting, Name + "_" + Float.Name.ToString(), Float.Title, Float.Icon, Float.IncludeIconInTitle,
                                  Cached->FloatMap.FindChecked(Float.Name));
            }
        }
    }
}

FText AEENM_EventManager::FormatEventText(int32 ActiveEventIndex, const FText& InText) const
{
    if (!ActiveEvents.IsValidIndex(ActiveEventIndex))
    {
        return InText;
    }
    const FEENM_ActiveEvent& Entry = ActiveEvents[ActiveEventIndex];
    const FString& Source = InText.ToString();
    // Each argument the text uses goes in under the name as the text writes it.
    TArray<FFormatArgumentData> Used;
    for (const TArray<FFormatArgumentData>* Arguments :
         {&Entry.GlobalDataFormatting, &Entry.CustomDataFormatting, &Entry.TargetFormatting, &Entry.TargetVariableFormatting, &Entry.ScriptFormatting})
    {
        for (const FFormatArgumentData& Argument : *Arguments)
        {
            // The braces are part of the search, so Gold does not match inside {GoldMine}. Case is
            // ignored: for an argument Gold and a text with {gold}, the copy in Used is renamed
            // gold, and the stored argument keeps its name.
            const int32 Found = Source.Find("{" + Argument.ArgumentName + "}", ESearchCase::IgnoreCase);
            if (Found != INDEX_NONE)
            {
                Used.Add(Argument);
                Used.Last().ArgumentName = Source.Mid(Found + 1, Argument.ArgumentName.Len());
            }
        }
    }
    return FText::Format(FTextFormat(InText), Used);
}

bool AEENM_EventManager::AddEventFormatting(UEENM_Event* Event, const FString& Token, const FText& Text)
{
    // The lookup covers ActiveEvents alone, so an event that is still just in PreSelectEvents gets
    // false.
    FEENM_ActiveEvent* Entry = FindActiveRecord(Event);
    if (Token.IsEmpty() || Text.IsEmpty() || !Entry)
    {
        return false;
    }
    FFormatArgumentData* Existing =
        Entry->ScriptFormatting.FindByPredicate([&](const FFormatArgumentData& A) { return A.ArgumentName.Equals(Token, ESearchCase::CaseSensitive); });
    // A second call with the same token, compared with case, replaces the text, so the list does
    // not gain a second entry for it.
    if (Existing)
    {
        Existing->ArgumentValue = Text;
    }
    else
    {
        Entry->ScriptFormatting.Add(TextArgument(Token, Text));
    }
    return true;
}

bool AEENM_EventManager::AddEventGenderFormatting(UEENM_Event* Event, const FString& Token, ETextGender Gender)
{
    FEENM_ActiveEvent* Entry = FindActiveRecord(Event);
    if (Token.IsEmpty() || !Entry)
    {
        return false;
    }
    FFormatArgumentData* Existing =
        Entry->ScriptFormatting.FindByPredicate([&](const FFormatArgumentData& A) { return A.ArgumentName.Equals(Token, ESearchCase::CaseSensitive); });
    if (Existing)
    {
        Existing->ArgumentValueGender = Gender;
    }
    else
    {
        Entry->ScriptFormatting.Add(GenderArgument(Token, Gender));
    }
    return true;
}

bool AEENM_EventManager::AddEventScriptText(UEENM_Event* InEvent, const FText& InText)
{
    FEENM_ActiveEvent* Entry = FindActiveRecord(InEvent);
    if (InText.IsEmpty() || !Entry)
    {
        return false;
    }
    // Texts are appended without a check for duplicates and come back in this order from
    // GetEventScriptTexts.
    Entry->ScriptTexts.Add(InText);
    return true;
}
