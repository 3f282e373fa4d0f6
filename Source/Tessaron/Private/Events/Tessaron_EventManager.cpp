#include "Events/Tessaron_EventManager.h"

void ATessaron_EventManager::GetResourceValue(FName Name, float& Value)
{
    Value = 0.f;
}
