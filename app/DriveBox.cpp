/*
 * Fills a drop-down list with one entry per logical drive. Each entry's item data holds the
 * uppercase drive letter, so ShowDrive and SelectedDrive match letters rather than the text shown.
 */
#include "app/DriveBox.h"

#include <cctype>

namespace {

std::string DriveText(char letter) {
    const std::string root{letter, ':', '\\'};
    // The shown text lowercases the letter, while root keeps it for the system calls below.
    std::string text{static_cast<char>(std::tolower(static_cast<unsigned char>(letter))), ':'};
    // Only fixed drives are asked for a label: asking a removable drive would wait for
    // its medium.
    const UINT type = GetDriveTypeA(root.c_str());
    char label[MAX_PATH] = "";
    // The label is added only when it is read and is not empty, giving for example "c: [System]".
    if ((type == DRIVE_FIXED || type == DRIVE_RAMDISK) &&
        GetVolumeInformationA(root.c_str(), label, sizeof label, nullptr, nullptr, nullptr, nullptr, 0) && *label)
        text += std::string(" [") + label + "]";
    return text;
}

}  // namespace

DriveBox::DriveBox(HWND parent, int id, Place place, HFONT font)
    : box_(CreateControl(parent, "COMBOBOX", "", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, place, id, font)) {
    const DWORD drives = GetLogicalDrives();
    for (int i = 0; i < 26; ++i) {
        // Bit i of the mask stands for the drive 'A' + i, so bit 2 adds C.
        if (!(drives & (1u << i))) continue;
        const char letter = static_cast<char>('A' + i);
        const LRESULT index = SendMessageA(box_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(DriveText(letter).c_str()));
        SendMessageA(box_, CB_SETITEMDATA, index, letter);
    }
}

void DriveBox::ShowDrive(const std::string& path) {
    // Paths with no "X:" prefix, such as network names, leave the selection unchanged.
    if (path.size() < 2 || path[1] != ':') return;
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(path[0])));
    const LRESULT count = SendMessageA(box_, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i)
        if (SendMessageA(box_, CB_GETITEMDATA, i, 0) == letter) SendMessageA(box_, CB_SETCURSEL, i, 0);
}

char DriveBox::SelectedDrive() const {
    const LRESULT index = SendMessageA(box_, CB_GETCURSEL, 0, 0);
    // CB_GETCURSEL answers CB_ERR (-1) when nothing is selected, which becomes 0 here.
    return index < 0 ? 0 : static_cast<char>(SendMessageA(box_, CB_GETITEMDATA, index, 0));
}
