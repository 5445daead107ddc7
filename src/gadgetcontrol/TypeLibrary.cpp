#include "gadgetcontrol/TypeLibrary.h"

#include "platform/Registry.h"

#include <algorithm>

namespace norvel {
namespace {

QString KeyOf(const char* group, const TTypeInfo& type) {
    return QString("HKEY_CLASSES_ROOT\\%1\\%2").arg(group, type.Identifier);
}

} // namespace

bool TTypeLibrary::Register(const TRegistry& registry, const QString& libraryPath) const {
    const QString classKey = KeyOf("CLSID", Class);
    const std::pair<QString, QString> defaults[] = {
        {classKey, Class.HelpString},
        {classKey + "\\InprocServer32", libraryPath},
        {classKey + "\\ProgID", ProgrammaticId()},
        {classKey + "\\Control", ""},
        {classKey + "\\TypeLib", Library.Identifier},
        {classKey + "\\Version", "1.0"},
        {KeyOf("TypeLib", Library) + "\\1.0", Library.HelpString},
        {KeyOf("Interface", Interface), Interface.Name},
        {KeyOf("Interface", Events), Events.Name},
        {"HKEY_CLASSES_ROOT\\" + ProgrammaticId() + "\\CLSID", Class.Identifier}};
    return registry.RegisterClass(ProgrammaticId(), libraryPath) &&
           std::ranges::all_of(defaults, [&](const auto& entry) {
               return registry.WriteString(entry.first, kDefaultValueName, entry.second);
           });
}

bool TTypeLibrary::Unregister(const TRegistry& registry) const {
    const QString keys[] = {KeyOf("CLSID", Class), KeyOf("TypeLib", Library), KeyOf("Interface", Interface),
                            KeyOf("Interface", Events)};
    return registry.UnregisterClass(ProgrammaticId()) &&
           std::ranges::all_of(keys, [&](const QString& key) { return registry.DeleteKey(key); });
}

} // namespace norvel
