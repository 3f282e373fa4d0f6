#include "STessaronLoadingScreen.h"

#include "MoviePlayer.h"

EVisibility STessaronLoadingScreen::GetThrobberVisibility() const
{
    return GetMoviePlayer()->IsLoadingFinished() ? EVisibility::Collapsed : EVisibility::Visible;
}
