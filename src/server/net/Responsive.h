#pragma once

#include <functional>
#include <stop_token>

namespace norvel {

/// Hands a call from the working thread to the thread that waits for it.
using TPostToCaller = std::function<void(std::function<void()>)>;

/// Runs `work` to its end. On the user-interface thread it runs on a helper thread while the caller's events go
/// on being handled; when the application quits meanwhile, `stop` is requested. `work` must not throw.
void RunResponsively(std::stop_source stop, const std::function<void(const TPostToCaller&)>& work);

} // namespace norvel
