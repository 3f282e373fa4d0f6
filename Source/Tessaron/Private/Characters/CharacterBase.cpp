#include "Characters/CharacterBase.h"

#include "Canvas.h"
#include "Families/FamilyBase.h"
#include "Strategy/DaySettings.h"
#include "TextureRenderTarget2D.h"

namespace
{
// The portrait size used while the family's portrait settings give none.
constexpr int32 DefaultPortraitWidth = 512;
constexpr int32 DefaultPortraitHeight = 1024;
} // namespace

int32 UCharacterBase::GetAgeCallable() const
{
    const int32 DaysPerYear = UDaySettings::GetDaysInYear(this);
    if (!Dead || DaysPerYear <= 0)
    {
        return 0;
    }
    return static_cast<int32>((static_cast<int64>(DeathDay) - Birthday.DateInDays) / DaysPerYear);
}

int32 UCharacterBase::CalculateArmyMaxSize_Implementation() const
{
    return 0;
}

void UCharacterBase::InitializeCharacter(UTessaron_GameInstance* GameInstance, UCharacterData* InCharacterData, UFamilyBase* InFamily,
                                         int32 InBirthday, ETextGender InGender, bool InRandomizeSkills)
{
    CharacterData = InCharacterData;
    Birthday = FTessaronDate(InBirthday);
    Gender = InGender;
    if (IsValid(InFamily))
    {
        Families.Add(InFamily);
    }
}

void UCharacterBase::CreateSavedIcon()
{
    if (SavedIcon)
    {
        return;
    }
    // Sized and cleared at once, so the first drawing lands on opaque black.
    SavedIcon = UKismetRenderingLibrary::CreateRenderTarget2D(this, DefaultPortraitWidth, DefaultPortraitHeight, RTF_RGBA8,
                                                              FLinearColor(0.f, 0.f, 0.f, 1.f));
}
