#include "app/Application.h"
#include "app/ExceptionDisplay.h"
#include "app/Settings.h"

#include <windows.h>

// The program takes no command line and always returns 0. A failure before the message
// loop is shown and ends the program.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    try {
        Application application(instance);
        application.Start();
        application.Run();
    } catch (const std::exception& failure) {
        ShowExceptionDisplay(nullptr, ApplicationTitle, failure.what());
    }
    return 0;
}
