#include "Characters/CharacterBase.h"
#include "GameInstance/Tessaron_GameInstance.h"

namespace
{
template <typename T> void UnrootAndEmpty(TArray<T*>& Registry)
{
    for (T* Object : Registry)
    {
        if (Object)
        {
            Object->RemoveFromRoot();
        }
    }
    Registry.Empty();
}
} // namespace

void UTessaron_GameInstance::ClearCharacters()
{
    UnrootAndEmpty(Characters);
    UnrootAndEmpty(DeadCharacters);
}

void UTessaron_GameInstance::ClearDataOnNewGame()
{
    ClearCharacters();
    SetDisableTutorials(false);
}

void UTessaron_GameInstance::ClearDataOnReturnToMenu()
{
    ClearDataOnNewGame();
}
