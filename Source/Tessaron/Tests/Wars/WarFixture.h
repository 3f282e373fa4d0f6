/*
 * Prepares a war-type table and the war class on top of the diplomacy fixture, and gives the war
 * tests small builders for rows, traditions, relation kinds and wars. Rules reach a war through a
 * row handle, so a test adds its row with AddWarType before it expects a war to read it. The base
 * SetUp has to run first, because the table is created inside GameInstance.
 */
#pragma once

#include "../Diplomacy/DiplomacyFixture.h"
#include "Characters/CharacterDataAssets.h"
#include "Characters/RelationBase.h"
#include "Families/TraditionData.h"

// The diplomacy world with a war-type table whose rows the test adds, and the game's war class.
class FWarTest : public FDiplomacyTest
{
protected:
    UDataTable* WarTypes = nullptr;

    void SetUp() override
    {
        FDiplomacyTest::SetUp();
        WarTypes = NewObject<UDataTable>(GameInstance, "WarTypes");
        // The row struct must be set before the first AddRow, since the table uses it to allocate
        // and copy a row.
        WarTypes->RowStruct = FWarScore::StaticStruct();
        AddWarType("Humiliate", FWarScore());
        GameInstance->WarClass = UWarBase::StaticClass();
    }

    FDataTableRowHandle AddWarType(const char* Name, FWarScore Row)
    {
        WarTypes->AddRow(Name, Row);
        return Handle(Name);
    }

    // Builds the handle without looking the row up, so a name that was not added gives a handle
    // that finds nothing.
    FDataTableRowHandle Handle(const char* Name) const
    {
        FDataTableRowHandle Result;
        Result.DataTable = WarTypes;
        Result.RowName = Name;
        return Result;
    }

    UTraditionData* MakeTradition(const char* Name)
    {
        auto* Tradition = NewObject<UTraditionData>(GameInstance, Name);
        Tradition->Title.Text = FText::FromString(Name);
        return Tradition;
    }

    // A war of the given type between the two, started the way a declaration starts it.
    UWarBase* StartWar(UFamilyBase* Attacker, UFamilyBase* Defender, const char* Type = "Humiliate")
    {
        return UWarBase::CreateWar(GameInstance->WarClass, GameInstance, Attacker, Defender, Handle(Type));
    }

    URelationData* MakeRelationKind(const char* Name, ERelationType Type, bool bShared)
    {
        auto* Kind = NewObject<URelationData>(GameInstance, Name);
        Kind->Type = Type;
        Kind->Shared = bShared;
        Kind->GameplayClass = URelationBase::StaticClass();
        return Kind;
    }

    TArray<FString> LogTexts() const
    {
        TArray<FString> Result;
        for (const FSystemLogMessage& Message : State->NotificationsSystem->SystemLog)
        {
            Result.Add(Message.Message.ToString());
        }
        return Result;
    }
};
