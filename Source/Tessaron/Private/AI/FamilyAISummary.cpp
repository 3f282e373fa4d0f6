/*
 * Reports how the AI-run families are doing in three lines of text: how many have acted, which
 * tree actions ran how often, and how their plans stand. A pass over the families gathers the
 * counters and a duplicate-free list of their loaded trees. A second pass walks those trees,
 * follows their sub-trees and totals the run counts kept on the action nodes.
 */
#include "AI/FamilyAISummary.h"

#include "AI/AIPlan.h"
#include "AI/FamilyAIActionNode.h"
#include "Families/FamilyBase.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "UtilityAISubTreeNode.h"
#include "UtilityAITree.h"

void FamilyAISummary::GetLines(const UTessaron_GameInstance& GameInstance, TArray<FString>& OutLines)
{
    int32 AIFamilies = 0;
    int32 Acted = 0;
    int32 Plans = 0;
    int32 Credited = 0;
    int32 Ended = 0;
    TArray<UUtilityAITree*> Trees;
    for (const UFamilyBase* Family : GameInstance.Families)
    {
        if (!IsValid(Family) || Family->bIsPlayer || !Family->LoadedAITree)
        {
            continue;
        }
        ++AIFamilies;
        Acted += Family->LatestActionClass.IsNull() ? 0 : 1;
        Trees.AddUnique(Family->LoadedAITree);
        Ended += Family->PlansEnded;
        for (const UAIPlan* Plan : Family->Plans)
        {
            Plans += IsValid(Plan) ? 1 : 0;
            Credited += IsValid(Plan) ? Plan->ActionsDoneCount : 0;
        }
    }
    // The trees the families run, with the trees their sub-tree nodes embed.
    TMap<FString, int32> ByAction;
    int32 Actions = 0;
    // Num() is read again on each pass because the body appends embedded trees to this same array.
    // AddUnique ensures that a shared or self-embedding tree is walked once, so the loop ends and
    // no count is doubled.
    for (int32 Index = 0; Index < Trees.Num(); ++Index)
    {
        TArray<UUtilityAIBaseNode*> Nodes;
        Trees[Index]->GetAllNodes(Nodes);
        for (UUtilityAIBaseNode* Node : Nodes)
        {
            if (const auto* SubTree = Cast<UUtilityAISubTreeNode>(Node); SubTree && SubTree->Tree)
            {
                Trees.AddUnique(SubTree->Tree);
            }
            if (const auto* Action = Cast<UFamilyAIActionNode>(Node); Action && Action->TimesPerformed > 0)
            {
                // Nodes of the same name in different trees share one entry: 2 runs in one and 3
                // in another show as 5.
                ByAction.FindOrAdd(Action->GetName()) += Action->TimesPerformed;
                Actions += Action->TimesPerformed;
            }
        }
    }
    TArray<FString> Names;
    ByAction.GetKeys(Names);
    // Map order follows insertion, so sorting keeps the line comparable between reports.
    Names.Sort();
    TArray<FString> Parts;
    for (const FString& Name : Names)
    {
        Parts.Add(FString::Printf("%s %d", *Name, ByAction[Name]));
    }
    OutLines.Add(FString::Printf("family AI: %d of %d AI families acted, %d actions", Acted, AIFamilies, Actions));
    OutLines.Add(FString::Printf("family AI actions: %s", Parts.IsEmpty() ? "none" : *FString::Join(Parts, ", ")));
    OutLines.Add(FString::Printf("family AI plans: %d alive, %d ended, %d actions credited to those alive", Plans, Ended, Credited));
}
