/*
 * Both functions forward to the object that ProcessState::Get returns.
 */
#include "coredata.h"

#include "process_state.h"

namespace vemo::core {

CoreData& Shared() { return ProcessState::Get().Data(); }

std::uint64_t ProcessToken() { return ProcessState::Get().Token(); }

}  // namespace vemo::core
