#pragma once

namespace norvel {

/// For a test whose claim is about the whole process, such as which libraries it has loaded, which an earlier test
/// in the same run would have changed: runs the test again, alone, in a new process of this program, and checks that
/// it passed there. True in the first process, which is then done; false in the new one, which goes on with the test.
[[nodiscard]] bool RanInAProcessOfItsOwn();

} // namespace norvel
