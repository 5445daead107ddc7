#pragma once

#include "platform/IniFile.h"

namespace norvel {

/// The name of a key's default value.
inline constexpr char kDefaultValueName[] = "@";

/// What is installed for this user: named values under keys such as "HKEY_LOCAL_MACHINE\\Software\\Product".
/// They are kept in an INI file with a section per key and values in UTF-8.
class TRegistry {
public:
    /// "$XDG_CONFIG_HOME/norvel/registry.ini".
    static TRegistry Standard();
    explicit TRegistry(const QString& path);

    /// A key also exists when only keys below it do.
    bool KeyExists(const QString& key) const;

    /// The names of the keys directly below, in the order of the file.
    QStringList SubKeys(const QString& key) const;

    /// Nothing for a missing key or value, which differs from an empty text.
    std::optional<QString> ReadString(const QString& key, const QString& name) const;
    [[nodiscard]] bool WriteString(const QString& key, const QString& name, const QString& value) const;

    /// Removes the key and every key below it.
    [[nodiscard]] bool DeleteKey(const QString& key) const;

    /// The file that serves a class: the value "Server" of the key "HKEY_CLASSES_ROOT\\<name>".
    std::optional<QString> ClassServer(const QString& className) const;
    [[nodiscard]] bool RegisterClass(const QString& className, const QString& serverPath) const;
    [[nodiscard]] bool UnregisterClass(const QString& className) const;

    /// Runs the class's server with the method and its arguments. The result is that of RunProcessAndWait.
    int CallClassMethod(const QString& className, const QString& method, const QStringList& arguments,
                        int timeoutMs) const;

private:
    TIniFile file_;
};

} // namespace norvel
