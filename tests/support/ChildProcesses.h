// ChildProcesses.h: no process a test starts outlives the test run.
#pragma once

// Puts this process in a job that kills every process in it when the last handle to it
// closes, which happens when this process ends in any way. Children join the job as they
// start, so a failed assertion or a killed test run leaves none of them behind.
void EndChildrenWithThisProcess();
