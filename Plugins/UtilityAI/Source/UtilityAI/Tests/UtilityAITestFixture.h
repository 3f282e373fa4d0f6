/*
 * Builds utility AI trees in code for gtest cases and runs selection passes on them against a test
 * controller. Make roots what it creates and records it, so garbage collection cannot take it
 * during the test; TearDown undoes that for the whole list. A test calls MakeTree, hangs nodes on
 * the root with AddNode and then calls RunPass. A derived fixture that overrides SetUp must call
 * this one first, because it creates Controller.
 */
#pragma once

#include "CoreMinimal.h"
#include "TessaronTestPrinters.h"
#include "UObject/UObjectGlobals.h"
#include "UtilityAISubTreeNode.h"
#include "UtilityAITestTypes.h"
#include "UtilityAITimerNode.h"

#include <gtest/gtest.h>

#include <initializer_list>

// Trees built in code: nodes are made inside their tree, objects stay rooted for the test.
class FUtilityAITest : public ::testing::Test
{
protected:
    UUtilityAITestController* Controller = nullptr;

    void SetUp() override
    {
        Controller = Make<UUtilityAITestController>();
        FMath::RandInit(1);
        FMath::SRandInit(0);
        // The trace is one static array shared by the tests, so entries of an earlier test would
        // otherwise show up in this one.
        HookTrace().Reset();
    }

    void TearDown() override
    {
        for (UObject* Object : Rooted)
        {
            Object->RemoveFromRoot();
            Object->MarkPendingKill();
        }
        Rooted.Empty();
    }

    template <typename T> T* Make(UObject* Outer = nullptr)
    {
        T* Object = NewObject<T>(Outer ? Outer : GetTransientPackage());
        Object->AddToRoot();
        Rooted.Add(Object);
        return Object;
    }

    UUtilityAITree* MakeTree()
    {
        UUtilityAITree* Tree = Make<UUtilityAITree>();
        Tree->TreeRoot = Make<UUtilityAIBaseNode>(Tree);
        return Tree;
    }

    template <typename T> T* AddNode(UUtilityAIBaseNode* Parent, int32 Score = 10)
    {
        // The root's outer is its tree, and passing the parent's outer on gives nodes at any depth
        // that same outer.
        T* Node = Make<T>(Parent->GetOuter());
        Link(Parent, Node);
        SetFixedScore(Node, Score);
        return Node;
    }

    static void Link(UUtilityAIBaseNode* Parent, UUtilityAIBaseNode* Child)
    {
        Parent->ChildNodes.Add(Child);
        Child->ParentNodes.Add(Parent);
    }

    static void SetFixedScore(UUtilityAIBaseNode* Node, int32 Score)
    {
        if (UUtilityAIModifiersNode* Scored = Cast<UUtilityAIModifiersNode>(Node))
        {
            // Needs an existing first modifier; nodes of other kinds keep their score.
            Scored->Modifiers[0].Score = Score;
        }
    }

    static FAIModifier Modifier(const char* Name, EModifierType Type, bool bNode, int32 Score = 10, float Min = 0.f, float Max = 10.f,
                                EAICurve Curve = EAICurve::Linear)
    {
        FAIModifier Result;
        Result.Name = Name ? FName(Name) : FName();
        Result.Type = Type;
        Result.NodeFunction = bNode;
        Result.Score = Score;
        Result.Min = Min;
        Result.Max = Max;
        Result.Curve = Curve;
        return Result;
    }

    // The caller's pass: reset, select, the action's work, end.
    static UUtilityAIBaseNode* RunPass(UUtilityAITree* Tree, UObject* InController)
    {
        Tree->ResetSelectionState(InController);
        UUtilityAIBaseNode* Action = Tree->DoSelectAction(InController);
        if (UUtilityAIActionNode* Chosen = Cast<UUtilityAIActionNode>(Action))
        {
            // Comes before the cache reset, and is skipped when nothing was chosen, as casting
            // null gives null.
            Chosen->ApplyPostActionVariableChanges(InController);
        }
        Tree->ResetSelectionCache(InController);
        return Action;
    }

private:
    TArray<UObject*> Rooted;
};
