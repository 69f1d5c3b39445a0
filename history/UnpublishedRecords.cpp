#include "history/UnpublishedRecords.h"

#include "history/DatabaseLayout.h"

#include <cstring>

const char* UnpublishedHistoryWhy(const DataRecord& record) {
    if (record.bytes.size() < layout::RecordSignatureAt + 16 ||
        std::memcmp(record.bytes.data() + layout::RecordSignatureAt + 1, layout::ClassicTail, sizeof layout::ClassicTail) != 0)
        return nullptr;
    switch (record.kind) {
    case layout::KindExternal: return "it is an external program's event (a phone call or the like), whose layout is not published: not read";
    case layout::KindVoiceMessage: return "it is a voice message, whose layout is not published: not read";
    default: return nullptr;
    }
}
