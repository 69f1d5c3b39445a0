#pragma once

#include <string>

#include <windows.h>

// The application's display of a failure that no handler caught: the message with a
// full stop appended when its last character sorts after ".".
std::string ExceptionDisplayText(const std::string& message);
// Shows it in a message box with an error icon and OK, titled with the application title.
void ShowExceptionDisplay(HWND owner, const std::string& title, const std::string& message);
