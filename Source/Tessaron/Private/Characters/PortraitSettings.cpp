/*
 * Chooses the portrait piece library for a character by age group, layer and gender, and supplies
 * the portrait's size.
 */
#include "Characters/PortraitSettings.h"

#include "Characters/CharacterBase.h"
#include "Strategy/DaySettings.h"

TSoftObjectPtr<UPIL_PortraitPieceLibrary> UPortraitSettings::GetLibrary(EPortraitLayer Layer, const UCharacterBase* Character) const
{
    if (!Character)
    {
        return {};
    }
    const int32 Age = Character->GetAgeCallable();
    const bool Baby = Age < UDaySettings::GetPortrait_BabyAge(Character);
    // Baby is tested first, so Young runs from the baby age up to just below the adult age.
    const bool Young = !Baby && Age < UDaySettings::GetPortrait_AdultAge(Character);
    // Rows are adult, young and baby; columns follow the numeric order of EPortraitLayer, which
    // must stay within 0 to 2 because the index is not checked.
    const FIL_GenderedLibrarySelector* Selectors[3][3] = {
        {&HeadLibraries, &BodyLibraries, &HatHairLibraries},
        {&YoungHeadLibraries, &YoungBodyLibraries, &YoungHatHairLibraries},
        {&BabyHeadLibraries, &BabyBodyLibraries, &BabyHatHairLibraries},
    };
    const FIL_GenderedLibrarySelector& Selector = *Selectors[Baby ? 2 : (Young ? 1 : 0)][static_cast<int32>(Layer)];
    return Character->IsFemale() ? Selector.FemaleLibrary : Selector.MaleLibrary;
}

FIntPoint UPortraitSettings::GetPortraitSize() const
{
    // Each side falls back on its own when below 1: 0 by 800 becomes 512 by 800.
    return FIntPoint(FullPortraitWide < 1 ? 512 : FullPortraitWide, FullPortraitTall < 1 ? 1024 : FullPortraitTall);
}
