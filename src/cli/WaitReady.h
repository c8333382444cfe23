// For a descriptor left in non-blocking mode by whoever handed it over.
#pragma once

enum class Ready { Input, Output };

// Waits until fd can be read (Input) or written (Output) without waiting.
void waitReady(int fd, Ready what);
