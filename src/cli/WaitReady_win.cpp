// Windows: a C runtime descriptor has nothing to wait on (a pipe in no-wait
// mode answers at once with or without data), so the read or write is tried
// again after giving the other end a moment.
#include "cli/WaitReady.h"

#include <windows.h>

void waitReady(int, Ready)
{
    Sleep(1);
}
