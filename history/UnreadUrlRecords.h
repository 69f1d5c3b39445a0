#pragma once

#include "history/ByteCursor.h"

#include <string>

// The unread URL of 2002a (signature EA): the fields of a short message with an empty text,
// then, after its 27 zeros, a block naming the kind of message and the URL's text in a
// block of its own. cursor stands after the 27 zeros; stored receives the description and
// the address as one text, 0xFE between them. False with why set when the bytes are not
// that layout.
bool ReadUnreadUrlText(ByteCursor& cursor, std::string& stored, std::string& why);
