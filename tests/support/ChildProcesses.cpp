// ChildProcesses.cpp: a kill-on-close job for the test process and its children.
#include "ChildProcesses.h"

#include <windows.h>

#include <gtest/gtest.h>

void EndChildrenWithThisProcess()
{
    // The handle is never closed by us: the system closes it when the process ends.
    const HANDLE job = CreateJobObjectA(nullptr, nullptr);
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (!job || !SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits) ||
        !AssignProcessToJobObject(job, GetCurrentProcess()))
        std::fprintf(stderr, "warning: child processes may outlive this test run (error %lu)\n", GetLastError());
}
