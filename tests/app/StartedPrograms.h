#pragma once

#include "platform/UniqueHandle.h"

#include <windows.h>

// Counts the programs the test process starts, those that ended already included: the
// process joins a job of its own, whose accounting keeps every process started in it.
// The process stays in the job until it ends; the job has no limits.
class StartedPrograms {
public:
    StartedPrograms() : job_(CreateJobObjectA(nullptr, nullptr)) {
        joined_ = job_ && AssignProcessToJobObject(job_.get(), GetCurrentProcess());
    }
    bool Joined() const { return joined_; }
    // The processes the job has held, the test process among them.
    DWORD Count() const {
        JOBOBJECT_BASIC_ACCOUNTING_INFORMATION accounting{};
        if (!QueryInformationJobObject(job_.get(), JobObjectBasicAccountingInformation, &accounting, sizeof accounting,
                                       nullptr))
            return 0;
        return accounting.TotalProcesses;
    }

private:
    struct CloseKernelHandle {
        void operator()(HANDLE handle) const { CloseHandle(handle); }
    };
    UniqueHandle<HANDLE, CloseKernelHandle> job_;
    bool joined_ = false;
};
