#pragma once

#include <string>

// The extension rule of the output name: when the last ".", "\" or ":" of the name is a
// ".", the name from there on becomes ".kiv"; otherwise ".kiv" is appended. So a.b.txt
// becomes a.b.kiv, c:\dir.x\name becomes c:\dir.x\name.kiv and an empty name ".kiv".
std::string ApplyKivExtension(const std::string& name);
