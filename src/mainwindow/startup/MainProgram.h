#pragma once

#include <QStringList>

namespace norvel {

/// The whole life of the process `norvel`; returns its exit code. `arguments` are without the program's name.
int RunMainProgram(const QStringList& arguments);

} // namespace norvel
