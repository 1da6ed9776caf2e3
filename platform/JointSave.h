#pragma once

#include "platform/Result.h"

#include <filesystem>
#include <functional>

namespace trv::JointSave {

/// Puts the complete file `work` at `target` (replacing what stands there) and then runs `alongside`, the write that
/// belongs to the file (the counters a batch is numbered by): the two stand or fall together. When the file cannot be
/// put in place, `alongside` does not run; when `alongside` fails, the file it was run for is taken away again and
/// what stood at `target` before (or nothing) stands again, and its error comes back. `work` is gone either way.
/// Should the old file not come back, the error says so and names the file that stands at `target`.
Status replace(const std::filesystem::path& work, const std::filesystem::path& target,
               const std::function<Status()>& alongside);

} // namespace trv::JointSave
