#include "Characters/TradeMeter.h"

#include "GameInstance/ConfigSingleton.h"

namespace
{
UTradeMeter* GTradeMeter = nullptr;
}

UTradeMeter* UTradeMeter::GetInstance(UObject* Outer)
{
    return TessaronConfigSingleton::Create(GTradeMeter, Outer);
}

void UTradeMeter::ClearInstance()
{
    TessaronConfigSingleton::Clear(GTradeMeter);
}

UTradeMeter* UTradeMeter::GetCachedInstance()
{
    return GTradeMeter;
}
