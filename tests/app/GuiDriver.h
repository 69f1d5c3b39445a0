#pragma once

#include "app/Application.h"

#include <atomic>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <windows.h>

// Helpers that drive Brimvel's real windows in the test process, as a user would: real
// mouse and keyboard input, menu commands and timer ticks as messages, and message
// boxes answered from a second thread while the window thread waits in them.

// Ways to close a message box without its buttons, for the watcher's script.
constexpr int EscapeKey = -1;  // the Esc key, as real input
constexpr int CloseBox = -2;   // a click on the close box in its caption

// A message box that was shown and answered.
struct AnsweredBox {
    std::string title;
    std::string text;
    int button;  // IDOK, a button of the question (IDYES, IDABORT and so on), EscapeKey or CloseBox
};

// Watches the top-level windows of the thread that creates it. Message boxes are read
// and answered: OK when they have only OK, otherwise the next scripted answer (No or
// Abort when the script has run out, recorded as unexpected). A box that a scripted Esc
// or close box leaves open is recorded as unexpected and answered No or Abort. A window
// with a title that has a handler goes to its handler instead, once.
class WindowWatcher {
public:
    WindowWatcher();
    ~WindowWatcher();
    WindowWatcher(const WindowWatcher&) = delete;
    WindowWatcher& operator=(const WindowWatcher&) = delete;

    void Answer(std::initializer_list<int> buttons);
    // The handler runs on the watcher's thread; it must close the window itself.
    void Handle(const std::string& title, std::function<void(HWND)> handler);

    std::vector<AnsweredBox> Boxes() const;
    std::size_t BoxCount() const;
    std::vector<std::string> Unexpected() const;

private:
    void Watch();
    void Visit(HWND window);

    DWORD windowThread_;
    mutable std::mutex mutex_;
    std::deque<int> answers_;
    std::map<std::string, std::function<void(HWND)>> handlers_;
    std::vector<AnsweredBox> boxes_;
    std::vector<std::string> unexpected_;
    std::set<HWND> seen_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// When the pump asks its condition: once the waiting messages are handled, or after every
// single message as well: a slow machine may handle two timer ticks in one batch, and a
// test that watches each tick must see both.
enum class PumpCheck { AfterBatch, AfterEachMessage };
constexpr DWORD PumpLimitMs = 10000;

// Runs the thread's messages through the application's loop until the condition holds;
// false when it still does not after the time limit.
bool PumpUntil(Application& application, const std::function<bool()>& condition, DWORD limitMs = PumpLimitMs,
               PumpCheck check = PumpCheck::AfterBatch);

// Real input, delivered through the system's input queue.
void ClickOn(HWND control);
void ClickAt(POINT screen);
void TypeText(const std::string& text);
void PressKey(WORD key);
void PressKeyWithAlt(WORD key);
void PressKeyWithShift(WORD key);
void PressAltKey(char letter);
// Clicks the close box in a window's caption; false when the window has none.
bool ClickCloseBox(HWND window);
// Where the close box in a window's caption is on the screen, as the window's own hit
// test tells it; false when it has none. It asks the window, so its thread must be free.
bool CloseBoxPoint(HWND window, POINT& point);

// A control's text, asked of the control: for the window thread.
std::string TextOf(HWND window);
// The hint a control shows, asked of the tooltip window its main window owns; "(no hints)"
// when there is none.
std::string HintOf(HWND main, HWND control);
// The text the system keeps for a window (captions, labels), read without a message to
// it: for the watcher, which must not wait for the window thread that may wait for it.
std::string KeptText(HWND window);
// The pixels of a window's client area as it shows them now, row by row.
std::vector<DWORD> ShownPixels(HWND window);
// Waits on another thread for a condition, polling.
bool WaitFor(const std::function<bool()>& condition, DWORD limitMs = 10000);
// Clicks a button of a dialog the way its own button would report a click.
void PressDialogButton(HWND dialog, int id);
// Types a name into the system's open or save dialog and confirms it.
void ChooseFileName(HWND dialog, const std::string& name);
