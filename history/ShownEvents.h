#pragma once

#include "history/HistoryRecords.h"
#include "history/ShownHistory.h"
#include "platform/TextDecoder.h"

#include <cstdint>
#include <string>
#include <vector>

// From what a database holds to what the outputs show: every text decoded to UTF-8, the
// events that are not messages told in plain English, times moved by the rule chosen.

// timeOffsetSeconds is added to the stored time; a time that is unknown stays 0, and so
// does its placeTime until the caller places it among its neighbours.
ShownEvent ShowEvent(const HistoryEvent& event, const TextDecoder& decoder, std::int64_t timeOffsetSeconds);

// A contact of the list, its group named from groups.
ShownContact ShowContact(const HistoryContact& contact, const std::vector<HistoryGroup>& groups,
                         const TextDecoder& decoder);

// The other party of events whose number has no contact record.
ShownContact ShowUnlistedNumber(std::uint32_t number);

// The name a contact is shown by: the owner's name for them, else the nickname, else
// "first last", else the number. Texts are UTF-8.
std::string ContactName(std::uint32_t number, const std::string& displayName, const std::string& nick,
                        const std::string& first, const std::string& last);
