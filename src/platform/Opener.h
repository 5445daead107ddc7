#pragma once

#include <QString>

namespace norvel {

/// True for an "http" or "https" address with a host.
bool IsWebAddress(const QString& address);

/// Hands addresses and files to the desktop's own programs. Both calls tell whether the opener could be started.
class TOpener {
public:
    virtual ~TOpener() = default;

    /// Refuses all but web addresses, so it is safe for links from a server. Existing %XX escapes are kept;
    /// other characters outside ASCII are escaped as code page 932.
    bool OpenWebAddress(const QString& address) const;

    /// Only for paths that the program has built itself. False for a missing file.
    bool OpenLocalFile(const QString& path) const;

protected:
    /// Starts the desktop's handler for an address or an absolute path.
    virtual bool OpenWithShell(const QString& target) const;
};

} // namespace norvel
