/*
 * Makes an event manager reachable through a global while scope objects exist, so data objects can
 * query it without a parameter; a depth count clears it when the last scope ends.
 */
#include "EENM_CurrentManager.h"

namespace
{
AEENM_EventManager* GCurrentManager = nullptr;
int32 GCurrentManagerDepth = 0;
} // namespace

FEENM_CurrentManagerScope::FEENM_CurrentManagerScope(AEENM_EventManager* Manager)
{
    ++GCurrentManagerDepth;
    GCurrentManager = Manager;
}

FEENM_CurrentManagerScope::~FEENM_CurrentManagerScope()
{
    if (--GCurrentManagerDepth == 0)
    {
        GCurrentManager = nullptr;
    }
}

AEENM_EventManager* FEENM_CurrentManagerScope::GetCurrentManager()
{
    return GCurrentManager;
}

int32 FEENM_CurrentManagerScope::GetDepth()
{
    return GCurrentManagerDepth;
}
