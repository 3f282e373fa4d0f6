/*
 * Runs timed callbacks from a list that Tick walks, using a clock that is the running sum of the
 * deltas passed in. AddTicker appends an entry stamped with the current clock and returns the
 * handle by which RemoveTicker and HasTicker find it. The bTicking flag ties them together: while
 * it is set, entries are only marked as removed, so that the walk's indices stay valid, and Tick
 * erases them afterwards.
 */
#include "Containers/Ticker.h"

FTicker& FTicker::GetCoreTicker()
{
    static FTicker Ticker;
    return Ticker;
}

FTicker::FDelegateHandle FTicker::AddTicker(FTickerDelegate Delegate, float InDelay)
{
    FElement Element;
    Element.Handle = NextHandle++;
    Element.Delegate = std::move(Delegate);
    // A zero or negative delay is stored as 0, which Tick takes to mean firing on each call.
    Element.Delay = InDelay > 0.f ? InDelay : 0.f;
    Element.LastFireTime = CurrentTime;
    Elements.Add(std::move(Element));
    return Elements.Last().Handle;
}

void FTicker::RemoveTicker(FDelegateHandle Handle)
{
    for (int32 i = 0; i < Elements.Num(); ++i)
    {
        if (Elements[i].Handle == Handle)
        {
            // While ticking the list is being walked: mark now, drop after the walk.
            if (bTicking)
            {
                Elements[i].bRemoved = true;
            }
            else
            {
                Elements.RemoveAt(i);
            }
            return;
        }
    }
}

bool FTicker::HasTicker(FDelegateHandle Handle) const
{
    for (const FElement& Element : Elements)
    {
        if (Element.Handle == Handle && !Element.bRemoved)
        {
            return true;
        }
    }
    return false;
}

void FTicker::Tick(float DeltaTime)
{
    // A callback that calls Tick again returns here at once, without advancing the clock.
    if (bTicking)
    {
        return;
    }
    CurrentTime += DeltaTime > 0.f ? DeltaTime : 0.f;
    bTicking = true;
    // Callbacks added during the walk wait for the next tick.
    const int32 Count = Elements.Num();
    for (int32 i = 0; i < Count; ++i)
    {
        if (Elements[i].bRemoved)
        {
            continue;
        }
        const double Since = CurrentTime - Elements[i].LastFireTime;
        if (Elements[i].Delay > 0.f && Since < Elements[i].Delay)
        {
            continue;
        }
        // Stamped with the current clock, not the due time, so overshoot is not carried over: with
        // a delay of 1 and ticks of 0.75 it fires at 1.5, then at 3.0.
        Elements[i].LastFireTime = CurrentTime;
        // A copy: the callback may add tickers, which can move the list.
        FTickerDelegate Delegate = Elements[i].Delegate;
        const bool bKeep = Delegate(static_cast<float>(Elements[i].Delay > 0.f ? Since : DeltaTime));
        if (!bKeep)
        {
            // Indexed afresh, because the callback may have moved the list.
            Elements[i].bRemoved = true;
        }
    }
    bTicking = false;
    // Walks backwards so that an erase does not shift the entries still to be checked.
    for (int32 i = Elements.Num() - 1; i >= 0; --i)
    {
        if (Elements[i].bRemoved)
        {
            Elements.RemoveAt(i);
        }
    }
}
