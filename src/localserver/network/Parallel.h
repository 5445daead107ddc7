#pragma once

#include <cstddef>
#include <functional>

namespace norvel::localserver {

/// Calls `work` once with each number below `count`, on as many threads as the computer has cores, at most eight,
/// and returns when every call has returned. What the first call to fail threw is thrown again then.
void ForEachInParallel(size_t count, const std::function<void(size_t)>& work);

} // namespace norvel::localserver
