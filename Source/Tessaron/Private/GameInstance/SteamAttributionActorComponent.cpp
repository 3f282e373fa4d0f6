/*
 * Sends one POST to the attribution service for each call of Init and only logs how it went. The
 * address and key come from FServiceSettings, and the completion handler holds the component
 * weakly, so a pending request does not keep it alive.
 */
#include "GameInstance/SteamAttributionActorComponent.h"

#include "GameInstance/ServiceSettings.h"
#include "HttpModule.h"
#include "TessaronLog.h"

USteamAttributionActorComponent::USteamAttributionActorComponent()
{
    PrimaryComponentTick.bCanEverTick = true;
    EndpointPrefix = "/ca/";
    AuthorizationHeaderName = "Authorization";
}

void USteamAttributionActorComponent::TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction)
{
    Super::TickComponent(DeltaTime, TickType, ThisTickFunction);
}

void USteamAttributionActorComponent::Init()
{
    Http = &FHttpModule::Get();
    FString Address;
    FString ServiceKey;
    // The reader has already logged which setting is at fault, so nothing more is reported here.
    if (!FServiceSettings::ReadAttributionSettings(Address, ServiceKey))
    {
        return;
    }

    FHttpRequestPtr Request = Http->CreateRequest();
    // The key is part of the URL: prefix "/ca/" and key K end it in "/ca/K/". Logging the URL
    // would therefore log the key.
    Request->SetURL(Address + EndpointPrefix + ServiceKey + "/");
    Request->SetVerb("POST");
    Request->SetContentAsString(FString());
    Request->SetHeader("User-Agent", "X-Tessaron-Agent");
    Request->SetHeader("Content-Type", "application/json");
    Request->SetHeader("Accepts", "application/json");
    // Success (200 to 206) and failure alike change nothing: no retry, no message, no state. A
    // component destroyed before the answer leaves it unhandled.
    Request->OnProcessRequestComplete() = [WeakThis = TWeakObjectPtr<USteamAttributionActorComponent>(this)](
                                              FHttpRequestPtr, FHttpResponsePtr Response, bool bConnectedSuccessfully)
    {
        if (!WeakThis.IsValid())
        {
            return;
        }
        // A failed connection or an absent response becomes code 0, which lies outside 200 to 206
        // and is logged as not accepted.
        const int32 Code = bConnectedSuccessfully && Response ? Response->GetResponseCode() : 0;
        UE_LOG(LogTessaron, Verbose, "Install attribution: %s.", Code >= 200 && Code <= 206 ? "accepted" : "not accepted");
    };
    Request->ProcessRequest();
}
