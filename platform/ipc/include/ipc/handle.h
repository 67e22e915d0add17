// Handles of kernel objects; the object base class and the handle table live in base.
//
// HandlePollFd(h) gives a descriptor that poll() reports readable while the object is signalled,
// HandleTryAcquire(h) takes the signal (consumes an auto-reset event or a semaphore count). A wait
// on handles together with another descriptor (a message queue) polls all descriptors, then calls
// HandleTryAcquire on a readable handle's object and polls again when it lost a race.
#pragma once

#include <base/handle.h>
