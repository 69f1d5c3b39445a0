/*
 * Owns the program's two windows and its message loop. The constructor prepares the common
 * controls and window classes, Start creates the forms, and Run shows the main one and pumps
 * messages until the loop ends.
 */
#include "app/Application.h"

#include "app/AboutBox.h"
#include "app/ExceptionDisplay.h"
#include "app/FlatButton.h"
#include "app/MainForm.h"
#include "app/Picture.h"
#include "app/Settings.h"
#include "platform/Exception.h"

#include <commctrl.h>

Application::Application(HINSTANCE instance) : instance_(instance) {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_TAB_CLASSES | ICC_PROGRESS_CLASS | ICC_BAR_CLASSES};
    if (!InitCommonControlsEx(&controls)) throw Exception("Unable to initialise the common controls");
    TMainForm::RegisterClasses(instance);
    TAboutBox::RegisterClasses(instance);
    RegisterFlatButtonClass(instance);
    RegisterPictureClass(instance);
}

Application::~Application() = default;

void Application::Start() {
    SetTitle(ApplicationTitle);
    mainForm_ = std::make_unique<TMainForm>(*this);
    // Created after the main form, because the main form's window owns it.
    aboutBox_ = std::make_unique<TAboutBox>(instance_, mainForm_->Handle());
}

void Application::ShowMainForm() { mainForm_->Show(); }

void Application::Run() {
    ShowMainForm();
    mainForm_->OfferToFinishInterruptedRestores();
    // GetMessage returns 0 for WM_QUIT and -1 on failure, and either one ends the loop below.
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) ProcessMessage(message);
}

void Application::ProcessMessage(MSG& message) {
    if (mainForm_ && mainForm_->PreTranslateMessage(message)) return;
    TranslateMessage(&message);
    DispatchMessageA(&message);
}

void Application::ShowException(const std::exception& failure) const {
    // With no main form yet, the display has no owner window.
    ShowExceptionDisplay(mainForm_ ? mainForm_->Handle() : nullptr, title_, failure.what());
}
