#pragma once

#include "CharacterTestFixture.h"
#include "TradeTestTypes.h"

#include "Characters/DelegationBase.h"
#include "Characters/DelegationData.h"
#include "Characters/TradeMeter.h"
#include "Locations/ResourceData.h"
#include "Map/MapManager.h"

// Two trading families, Home and Away, each with a head on a test fiefdom whose economy the test
// sets, joined by a road of five days each way (a round trip of 10 days); three resources priced
// at 1 with fixed prices unless a test frees them; the trade settings at their defaults.
class FTradeTest : public FCharacterTest
{
protected:
    UTradeMeter* Settings = nullptr;
    AMapManager* Map = nullptr;
    UResourceData* Grain = nullptr;
    UResourceData* Salt = nullptr;
    UResourceData* Wood = nullptr;
    UTradeTestFamily* Home = nullptr;
    UTradeTestFamily* Away = nullptr;
    ATradeTestFiefdom* HomeSeat = nullptr;
    ATradeTestFiefdom* AwaySeat = nullptr;
    UCharacterBase* HomeHead = nullptr;
    UCharacterBase* AwayHead = nullptr;

    // The normal speed covers this much in a day.
    static constexpr float DayLength = 250.f * 24.f;

    void SetUp() override
    {
        FCharacterTest::SetUp();
        Settings = UTradeMeter::GetInstance(GameInstance);
        // The test project's ini changes these two; the rules are tested at the defaults.
        Settings->ShortageMaxDays = 120;
        Settings->RelationsMultiplier = 0.5f;
        Map = World->SpawnActor<AMapManager>();
        Map->Tessaron_GameState = State;
        Grain = MakeResource("Grain", 0);
        Salt = MakeResource("Salt", 1);
        Wood = MakeResource("Wood", 2);
        Home = MakeTradingFamily("Home", 0.f, HomeSeat, HomeHead);
        Away = MakeTradingFamily("Away", 1000.f, AwaySeat, AwayHead);
        Link(HomeSeat, AwaySeat, 5.f * DayLength);
    }

    UResourceData* MakeResource(const char* Name, int32 Index)
    {
        auto* Resource = NewObject<UResourceData>(GameInstance, FName(Name));
        Resource->Index = Index;
        Resource->BasePrice = 1.f;
        Resource->UseFixedPrice = true;
        return Resource;
    }
    UTradeTestFamily* MakeTradingFamily(const FString& Name, float X, ATradeTestFiefdom*& OutSeat, UCharacterBase*& OutHead)
    {
        auto* Data = NewObject<UFamilyData>(GameInstance, FName(*("DA_" + Name + "_Family")));
        Data->GameplayClass = UTradeTestFamily::StaticClass();
        auto* Family = Cast<UTradeTestFamily>(GameInstance->CreateFamily(Controller, Data));
        Family->DefaultCaravanSize = 100;
        Family->AuthorityTaxing.Empty();
        OutSeat = MakeSeat(Family, X, 0.f);
        OutHead = MakeCharacter(Name + "Head", Family);
        Family->HeadOfFamily = OutHead;
        return Family;
    }
    ATradeTestFiefdom* MakeSeat(UFamilyBase* Family, float X, float Y)
    {
        auto* Seat = World->SpawnActor<ATradeTestFiefdom>(ATradeTestFiefdom::StaticClass(), FVector(X, Y, 0.f), FRotator::ZeroRotator, FActorSpawnParameters());
        Seat->OwnerFamilyBase = Family;
        Seat->MapManager = Map;
        Seat->Resources = {{Grain, 0}, {Salt, 0}, {Wood, 0}};
        if (Family)
        {
            Family->Fiefdom = Seat;
        }
        return Seat;
    }
    static void Link(ANodeBase* A, ANodeBase* B, float Length)
    {
        A->Links.Add({TSoftObjectPtr<ANodeBase>(B), false, true, Length, nullptr});
        B->Links.Add({TSoftObjectPtr<ANodeBase>(A), false, false, Length, nullptr});
    }
    // Sets the stock and the daily flows of a resource in hundredths.
    static void SetEconomy(ATradeTestFiefdom* Seat, UResourceData* Resource, int32 Stock, int32 Produced = 0, int32 Consumed = 0)
    {
        Seat->Resources[Resource->Index].Value = Stock;
        Seat->Production.Add(Resource, Produced);
        Seat->Consumption.Add(Resource, Consumed);
    }
    // A stock no deal of the tests empties.
    void FillBoth()
    {
        for (UResourceData* Resource : {Grain, Salt, Wood})
        {
            SetEconomy(HomeSeat, Resource, 1000000, 100, 100);
            SetEconomy(AwaySeat, Resource, 1000000, 100, 100);
        }
    }
    // Home proposes: it gives Sell and gets Buy over the trips.
    int32 Meter(const TArray<FResourceValue>& Sell, const TArray<FResourceValue>& Buy, int32 Trips, TArray<FTradeMeterInfo>* OutInfo = nullptr)
    {
        TArray<FTradeMeterInfo> Info;
        const int32 Value = UDelegationBase::CalculateTradeMeterWithInfo(Home, HomeHead, Sell, Away, AwayHead, Buy, Trips, Info);
        if (OutInfo)
        {
            *OutInfo = Info;
        }
        return Value;
    }
    static const FTradeMeterInfo* FindInfo(const TArray<FTradeMeterInfo>& Info, ETradeMeterInfoType Type)
    {
        return Info.FindByPredicate([Type](const FTradeMeterInfo& Entry) { return Entry.Type == Type; });
    }
};
