#include "history/MirandaJson.h"

#include "history/ShownTime.h"

#include <nlohmann/json.hpp>

// What Miranda NG reads, from its Import plugin (plugins/Import/src/textjson.cpp, the
// JSON driver of 2024): the root's "history" array, one object per event, each with
//   "type"     the event type; 0 is a message;
//   "isotime"  "YYYY-MM-DDTHH:MM:SSZ", read as UTC; a "time" member would be read first,
//              as local time, so none is written;
//   "flags"    letters: "m" sent by the owner, "r" read;
//   "body"     the text, UTF-8.
// The driver's own export writes "timestamp" (seconds since 1970) beside "isotime"; its
// reader looks for "timeStamp" only when "isotime" fails, so "timestamp" is kept for
// other readers and "isotime" carries the time. Miranda reads the bodies of its "added"
// and "authorization request" types (1000, 1001) as binary records of its own and a file
// (1002) from other members, so every event is written as a message (type 0) whose
// body tells what it was. "info" holds the protocol ("proto") and the contact's
// settings as {"type", "value"} pairs (DBVT_DWORD 4, DBVT_UTF8 253), as the export
// writes them; the reader ignores it. No "module": the importer then files the events
// under the contact's own protocol. Every event carries a time: one whose time is
// unknown takes its neighbour's, and says so in an "export" member of its own, beside
// what is damaged in it; the reader passes over members it does not know.

namespace {

const int MessageType = 0;
const int DwordSetting = 4;
const int Utf8Setting = 253;

nlohmann::ordered_json Setting(int type, nlohmann::ordered_json value) { return {{"type", type}, {"value", std::move(value)}}; }

std::string Body(const ShownEvent& event) {
    if (event.address.empty()) return event.body;
    return event.body.empty() ? event.address : event.body + "\n" + event.address;
}

}  // namespace

std::string RenderMirandaJson(const ExportFacts& facts, const ContactSummary& contact,
                              const std::vector<ShownEvent>& events) {
    const ShownContact& shown = contact.contact;
    nlohmann::ordered_json info = {{"proto", "ICQ"}};
    if (shown.number != 0) info["UIN"] = Setting(DwordSetting, shown.number);
    info["Nick"] = Setting(Utf8Setting, shown.nick.empty() ? shown.name : shown.nick);

    nlohmann::ordered_json history = nlohmann::ordered_json::array();
    std::size_t damaged = 0, withoutTime = 0;
    for (const ShownEvent& event : events) {
        std::string flags;
        if (event.sent) flags += 'm';
        if (!event.unread) flags += 'r';
        nlohmann::ordered_json entry = {{"type", MessageType},
                                        {"timestamp", event.placeTime},
                                        {"isotime", IsoTimeText(event.placeTime)},
                                        {"flags", flags},
                                        {"body", Body(event)}};
        if (event.time == 0 || !event.damage.empty()) {
            nlohmann::ordered_json notes = nlohmann::ordered_json::object();
            if (event.time == 0) {
                notes["timeUnknown"] = true;
                ++withoutTime;
            }
            if (!event.damage.empty()) {
                notes["damaged"] = event.damage;
                ++damaged;
            }
            entry["export"] = std::move(notes);
        }
        history.push_back(std::move(entry));
    }

    // How the file was made, for a person who reads it; no reader looks at it.
    const nlohmann::ordered_json made = {{"program", "Brimvel"},
                                         {"owner", facts.ownerName},
                                         {"ownerNumber", facts.ownerNumber},
                                         {"codePage", facts.codePageRule},
                                         {"times", facts.timeRule},
                                         {"damagedEvents", damaged},
                                         {"eventsWithoutTime", withoutTime}};
    const nlohmann::ordered_json root = {{"info", info}, {"export", made}, {"history", history}};
    return root.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}
