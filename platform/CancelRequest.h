#pragma once

// The user's wish to stop long work (a backup, a restore, kiv's create and extract). The
// work looks at it between two files, stops at the next one and takes back what it
// changed. The window answers from its input (its Cancel button, Esc, its close box), kiv
// from Ctrl+C.
class CancelRequest {
public:
    virtual ~CancelRequest() = default;
    // True once the user asked the work to stop. Asked between files only: the window
    // looks at its input then.
    virtual bool Requested() = 0;
};

// True when there is a request and the user made it.
inline bool CancelRequested(CancelRequest* cancel) { return cancel && cancel->Requested(); }

// Raised where work stops at a request, and caught where that work began. It is no
// Exception: stopping is no failure, and no handler of failures may take it for one.
class WorkCancelled {};
