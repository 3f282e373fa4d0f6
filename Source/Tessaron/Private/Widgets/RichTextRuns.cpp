/*
 * Turns parsed rich-text runs into what a decorator needs: attribute values, game objects, and
 * Slate widgets with hover callbacks. The attribute readers share one lookup that ignores case and
 * tells an absent attribute from an empty one, and the typed readers answer bad text with a
 * default or with no value. Character and family lookups go from the owning block through its
 * world to the game instance, and give null when a link on the way is missing. A hover run takes
 * three steps: MakeWords draws the text, Wrap puts it in a hover helper, and BindHover attaches
 * the callbacks.
 */
#include "Widgets/RichTextRuns.h"

#include "Characters/CharacterBase.h"
#include "Families/FamilyBase.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "Slate/FontServices.h"
#include "Slate/RichTextMarkupParser.h"
#include "Strategy/StrategyPlayerController.h"
#include "World.h"

#include <limits>

namespace TessaronRuns
{
bool Supports(const FTextRunParseResults& Run, const FString& Text, const char* Tag, const char* AttributeName)
{
    if (!Run.Name.Equals(FString(Tag), ESearchCase::IgnoreCase))
    {
        return false;
    }
    for (const auto& Pair : Run.MetaData)
    {
        // The first name that matches settles the answer: an empty value under it refuses the run
        // without looking further.
        if (Pair.Key.Equals(FString(AttributeName), ESearchCase::IgnoreCase))
        {
            return !Pair.Value.IsEmpty();
        }
    }
    return false;
}

namespace
{
// Points into the run's own metadata, so the result is good only while Run lives and its metadata
// is unchanged. Null means absent; an attribute written with an empty value still gives a pointer.
const FString* FindAttribute(const FTextRunInfo& Run, const char* Name)
{
    for (const auto& Pair : Run.MetaData)
    {
        if (Pair.Key.Equals(FString(Name), ESearchCase::IgnoreCase))
        {
            return &Pair.Value;
        }
    }
    return nullptr;
}
} // namespace

FString Attribute(const FTextRunInfo& Run, const char* Name)
{
    const FString* Value = FindAttribute(Run, Name);
    return Value ? *Value : FString();
}

// True for an attribute that is present but empty, where Supports would refuse it.
bool HasAttribute(const FTextRunInfo& Run, const char* Name)
{
    return FindAttribute(Run, Name) != nullptr;
}

std::optional<int32> ReadSize(const FTextRunInfo& Run, const char* Name)
{
    int32 Value = 0;
    const FString* Text = FindAttribute(Run, Name);
    if (!Text || !Text->ToInt32(Value))
    {
        return std::nullopt;
    }
    return Value;
}

// Reads an optional sign and then digits up to the first other character: "-12abc" gives -12,
// "abc" and "" give 0.
int32 ReadLeadingInteger(const FString& Value)
{
    const std::string& Text = Value.ToStdString();
    size_t Index = 0;
    bool bNegative = false;
    if (Index < Text.size() && (Text[Index] == '+' || Text[Index] == '-'))
    {
        bNegative = Text[Index] == '-';
        ++Index;
    }
    int64 Magnitude = 0;
    for (; Index < Text.size() && Text[Index] >= '0' && Text[Index] <= '9'; ++Index)
    {
        Magnitude = Magnitude * 10 + (Text[Index] - '0');
        // Tested after each digit, so the 64-bit magnitude cannot overflow however long the text
        // is. The limit is one above the largest int32 because 2147483648 is still valid with a
        // minus sign.
        if (Magnitude > static_cast<int64>(std::numeric_limits<int32>::max()) + 1)
        {
            return 0;
        }
    }
    const int64 Signed = bNegative ? -Magnitude : Magnitude;
    // "-2147483648" passes as the smallest int32, while "2147483648" without the sign lands here
    // as too large and gives 0.
    return Signed > std::numeric_limits<int32>::max() ? 0 : static_cast<int32>(Signed);
}

EStretch ReadStretch(const FTextRunInfo& Run)
{
    FString Name = Attribute(Run, "stretch");
    if (Name.StartsWith("EStretch::", ESearchCase::IgnoreCase))
    {
        // 10 is the length of the "EStretch::" prefix just matched.
        Name = Name.Mid(10);
    }
    static const struct
    {
        const char* Name;
        EStretch Value;
    } Names[] = {{"None", EStretch::None},
                 {"Fill", EStretch::Fill},
                 {"ScaleToFit", EStretch::ScaleToFit},
                 {"ScaleToFitX", EStretch::ScaleToFitX},
                 {"ScaleToFitY", EStretch::ScaleToFitY},
                 {"ScaleToFill", EStretch::ScaleToFill},
                 {"ScaleBySafeZone", EStretch::ScaleBySafeZone},
                 {"UserSpecified", EStretch::UserSpecified}};
    for (const auto& Entry : Names)
    {
        if (Name.Equals(FString(Entry.Name), ESearchCase::IgnoreCase))
        {
            return Entry.Value;
        }
    }
    return EStretch::ScaleToFit;
}

float LineHeight(const FTextBlockStyle& Style)
{
    return static_cast<float>(FSlateFontMeasure::Get().GetMaxCharacterHeight(Style.Font, 1.f));
}

UTessaron_GameInstance* GameInstanceOf(const URichTextBlock* Owner)
{
    const UWorld* World = Owner ? Owner->GetWorld() : nullptr;
    return World ? Cast<UTessaron_GameInstance>(World->GetGameInstance()) : nullptr;
}

UCharacterBase* FindCharacter(const URichTextBlock* Owner, const FString& ObjectName)
{
    const UTessaron_GameInstance* GameInstance = GameInstanceOf(Owner);
    if (!GameInstance)
    {
        return nullptr;
    }
    // Names compare without case; a name the table does not know belongs to no object.
    const FName Wanted = FName::Find(*ObjectName);
    if (Wanted.IsNone())
    {
        return nullptr;
    }
    // The first living match is kept as a fallback while the dead are searched, since a match
    // among them takes precedence.
    UCharacterBase* Found = nullptr;
    for (UCharacterBase* Character : GameInstance->Characters)
    {
        if (Character && Character->GetFName() == Wanted)
        {
            Found = Character;
            break;
        }
    }
    for (UCharacterBase* Character : GameInstance->DeadCharacters)
    {
        if (Character && Character->GetFName() == Wanted)
        {
            return Character;
        }
    }
    return Found;
}

UFamilyBase* FindFamily(const URichTextBlock* Owner, const FString& ObjectName)
{
    const UTessaron_GameInstance* GameInstance = GameInstanceOf(Owner);
    if (!GameInstance)
    {
        return nullptr;
    }
    // Find, unlike constructing an FName, does not add an unknown name to the name table, so odd
    // markup leaves no entry behind. None is refused before the loop.
    const FName Wanted = FName::Find(*ObjectName);
    if (Wanted.IsNone())
    {
        return nullptr;
    }
    for (UFamilyBase* Family : GameInstance->Families)
    {
        if (Family && Family->GetFName() == Wanted)
        {
            return Family;
        }
    }
    return nullptr;
}

UWorld* WorldOf(const UObject* Object)
{
    // A decorator object has no world of its own: its outer (a controller, a block) has.
    for (const UObject* Current = Object; Current; Current = Current->GetOuter())
    {
        if (UWorld* World = Current->GetWorld())
        {
            return World;
        }
    }
    return nullptr;
}

// The cast turns a missing controller or one of another class into null, and IsValid also drops
// one already marked for destruction, so callers need just a null test.
AStrategyPlayerController* StrategyControllerOf(const UObject* WorldContext)
{
    UWorld* World = WorldOf(WorldContext);
    AStrategyPlayerController* Controller = World ? Cast<AStrategyPlayerController>(World->GetFirstPlayerController()) : nullptr;
    return IsValid(Controller) ? Controller : nullptr;
}

TSharedRef<STextBlock> MakeWords(const FTextBlockStyle& Style, const FSlateColor& Color, const FText& Words, bool bHitTestable)
{
    TSharedRef<STextBlock> Text = SNew(STextBlock);
    Text->SetFont(Style.Font);
    Text->SetColorAndOpacity(Color);
    Text->SetText(Words);
    // Hit-testable words keep the text block's default visibility.
    if (!bHitTestable)
    {
        Text->SetVisibility(EVisibility::HitTestInvisible);
    }
    return Text;
}

TSharedRef<SHoverHelper> Wrap(const TSharedRef<SWidget>& Content)
{
    TSharedRef<SHoverHelper> Helper = SNew(SHoverHelper);
    Helper->SetContent(Content);
    return Helper;
}

void BindHover(const TSharedRef<SHoverHelper>& Helper, std::function<void(const SHoverHelper&)> OnHovered, std::function<void()> OnUnhovered)
{
    // The lambda is stored inside the helper it refers to, hence the weak pointer. Pinning it in
    // the call keeps the helper alive until OnHovered returns, even if the callback removes the
    // run from its block.
    const TWeakPtr<SHoverHelper> WeakHelper(Helper);
    FSimpleDelegate Hovered = [WeakHelper, OnHovered = std::move(OnHovered)] {
        if (TSharedPtr<SHoverHelper> Pinned = WeakHelper.Pin())
        {
            OnHovered(*Pinned);
        }
    };
    FSimpleDelegate Unhovered = std::move(OnUnhovered);
    Helper->SetOnHovered(Hovered);
    Helper->SetOnUnhovered(Unhovered);
}
} // namespace TessaronRuns
