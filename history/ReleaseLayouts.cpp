#include "history/ReleaseLayouts.h"

#include "history/DatabaseLayout.h"

std::vector<OwnerLayout> OwnerLayoutsOf(std::uint16_t stamp) {
    if (stamp < layout::Stamp2000) return {OwnerLayout::PhoneBook99b};
    if (stamp < layout::Stamp2000b) return {OwnerLayout::Sounds2000};
    // 2000b's range holds the first 2001 release's stamp, which one description gives
    // the 2001 layout; 2001a and 2001b are read by another description as 2002a is.
    if (stamp < layout::Stamp2001) return {OwnerLayout::Sounds2000, OwnerLayout::NoSounds2001};
    if (stamp < layout::Stamp2002) return {OwnerLayout::NoSounds2001, OwnerLayout::Sounds2000};
    return {OwnerLayout::Sounds2000};
}

std::vector<ContactLayout> ContactLayoutsOf(std::uint16_t stamp) {
    if (stamp < layout::Stamp2000b) return {ContactLayout::Sounds};
    if (stamp < layout::Stamp2001) return {ContactLayout::Sounds, ContactLayout::BlocksAt2C, ContactLayout::BlocksAt32};
    if (stamp < layout::Stamp2002) return {ContactLayout::BlocksAt2C, ContactLayout::BlocksAt32};
    return {ContactLayout::BlocksAt32};
}

int VersionOfStamp(std::uint16_t stamp) {
    if (stamp < layout::Stamp99b) return 10;
    if (stamp < layout::Stamp2000) return 14;
    if (stamp < layout::Stamp2000b) return 17;
    if (stamp < layout::StampFirst2001) return 18;
    return 19;
}
