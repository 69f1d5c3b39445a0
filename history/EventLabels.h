#pragma once

#include "history/ShownHistory.h"

#include <string>
#include <vector>

// The words every output marks events with, so that pages and text files agree.

// What kind of event it is, for events that are not plain messages ("URL",
// "Authorization request"...); empty for a message.
std::string KindLabel(EventKind kind);
// The same as one lowercase word for a class name ("url", "authorization-request").
std::string KindClass(EventKind kind);
// "damaged", "deleted", "recovered", "unread": what else is known of the event, in that order.
std::vector<std::string> StateLabels(const ShownEvent& event);
// Who wrote it: the owner for what was sent, else the contact; "Sender unknown" when the
// record's direction is damaged.
std::string Author(const ShownEvent& event, const ExportFacts& facts, const ShownContact& contact);
// "Damaged: " and what is damaged in the event; empty for an event read whole.
std::string DamageText(const ShownEvent& event);
// "NAME (NUMBER)"; the number alone when there is no other name, the name alone when
// there is no number.
std::string NameAndNumber(const std::string& name, std::uint32_t number);
