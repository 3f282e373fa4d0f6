#include "Widgets/CharacterDecorator.h"

#include "Characters/CharacterBase.h"
#include "Families/FamilyBase.h"
#include "Widgets/MarkupText.h"

namespace
{
FText ShownName(const UCharacterBase& Character, ECharacterNameType Type)
{
    switch (Type)
    {
    case ECharacterNameType::FirstNameOnly:
        return FText();
    case ECharacterNameType::LastNameOnly:
    {
        const UFamilyBase* Family = Character.GetFamily();
        return Family ? Family->Surname : FText();
    }
    default:
        return Character.GetTitle();
    }
}
} // namespace

FText UCharacterDecorator::CreateCharacterDecoratorText(const UCharacterBase* InCharacter, ECharacterNameType Type)
{
    if (!IsValid(InCharacter))
    {
        return FText::AsCultureInvariant("NULL CHARACTER!");
    }
    return FText::AsCultureInvariant(FString("<character") + TessaronMarkup::Attribute("object", InCharacter->GetName()) + FString(">") +
                                     TessaronMarkup::Escape(ShownName(*InCharacter, Type).ToString()) + FString("</>"));
}
