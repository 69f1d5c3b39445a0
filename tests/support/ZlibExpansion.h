#pragma once

#include <string>

// Appends what a zlib stream expands to, read to its end; false when the stream is not
// complete and sound. Written apart from the program's own expansion, so that checks
// made with it do not share that code's faults.
bool ExpandZlibStream(const std::string& stream, std::string& expanded);
