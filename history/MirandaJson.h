#pragma once

#include "history/ShownHistory.h"

#include <string>
#include <vector>

// One contact's history as the JSON file that Miranda NG's Import plugin reads as a
// "JSON" database of one contact, so that a history can move on into that messenger.
std::string RenderMirandaJson(const ExportFacts& facts, const ContactSummary& contact,
                              const std::vector<ShownEvent>& events);
