#pragma once

namespace norvel {

/// From now on, a digit typed into a date or time box goes into the section at the cursor in every section: where the
/// section is full already, the digit starts it again, as it does in a section reached by "/" or ":".
void TypeIntoEverySection();

} // namespace norvel
