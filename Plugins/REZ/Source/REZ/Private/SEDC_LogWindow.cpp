/*
 * Holds an empty shutdown hook: calling it changes no state.
 */
#include "SEDC_LogWindow.h"

void SEDC_LogWindow::ShutdownLogCapture()
{
}
