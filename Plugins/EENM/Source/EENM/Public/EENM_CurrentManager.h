#pragma once

#include "CoreMinimal.h"

class AEENM_EventManager;

// The process-wide current event manager with its nesting depth. Every manager operation that
// evaluates nodes holds a scope; nodes reach their manager only through it. Game thread only.
class FEENM_CurrentManagerScope
{
public:
    explicit FEENM_CurrentManagerScope(AEENM_EventManager* Manager);
    ~FEENM_CurrentManagerScope();
    FEENM_CurrentManagerScope(const FEENM_CurrentManagerScope&) = delete;
    FEENM_CurrentManagerScope& operator=(const FEENM_CurrentManagerScope&) = delete;

    static AEENM_EventManager* GetCurrentManager();
    static int32 GetDepth();
};
