#include "Strategy/Tessaron_GameState.h"

void ATessaron_GameState::GenerateStartingCharacters_Implementation() {}

bool ATessaron_GameState::CreateBanditsArmy_Implementation(ANodeBase* InNode, int32 InSize, int32 InType)
{
    return false;
}
