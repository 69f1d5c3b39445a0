#pragma once

// Removes the keyboard and mouse messages waiting for this thread: input given while a
// command kept the window busy, which would otherwise answer the next message box
// before anyone has read it.
void DiscardQueuedInput();
