#include "CoreMinimal.h"

#include <cstdio>
#include <cstring>

// Start-up of the engine layer: until the game can run, the main job is a self-check.
int main(int ArgCount, char** Args)
{
    for (int i = 1; i < ArgCount; ++i)
    {
        if (std::strcmp(Args[i], "--version") == 0)
        {
            std::printf("Tessaron %s\n", TESSARON_VERSION);
            return 0;
        }
    }
    const FName Probe("SelfCheck_7");
    const bool bNamesWork = Probe == FName("selfcheck", 8) && Probe.ToString() == FString("SelfCheck_7");
    TMap<FString, int32> Order{{"b", 1}, {"a", 2}};
    const bool bMapsKeepOrder = Order.GetPairAt(0).Key == FString("b");
    std::printf("Tessaron %s self-check: names %s, ordered maps %s\n", TESSARON_VERSION, bNamesWork ? "ok" : "FAILED",
                bMapsKeepOrder ? "ok" : "FAILED");
    return bNamesWork && bMapsKeepOrder ? 0 : 1;
}
