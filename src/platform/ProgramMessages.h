#pragma once

#include <QByteArray>
#include <QObject>

#include <memory>

class QLocalServer;
class QLocalSocket;
class QLockFile;

// How the programs of one user find each other. A name is a plain word such as "norvel_Main_Mutex".

namespace norvel {

/// A numbered message to another program.
struct TProgramMessage {
    quint32 Number = 0;
    qint64 WParam = 0;
    qint64 LParam = 0;
    QByteArray Data;

    bool operator==(const TProgramMessage&) const = default;
};

/// Makes a program run once per user. The lock of a process that has died counts as free.
class TSingleInstance {
public:
    explicit TSingleInstance(const QString& name);
    ~TSingleInstance();

    /// False when another process holds the name.
    bool IsFirst() const;

private:
    std::unique_ptr<QLockFile> lock_;
};

/// Receives the messages sent to a name. Create it only while holding the program's TSingleInstance.
class TMessageListener : public QObject {
    Q_OBJECT

public:
    explicit TMessageListener(const QString& name, QObject* parent = nullptr);

    bool IsListening() const;

signals:
    /// The sender has been answered already, so the handler may show a dialog or end the program.
    void Received(const norvel::TProgramMessage& message);

private:
    void Read(QLocalSocket& socket);

    QLocalServer* server_;
};

/// True when a program listens under the name.
bool IsProgramListening(const QString& name);

/// Waits until the program has received the message. False when nobody listens or the time runs out.
bool SendProgramMessage(const QString& name, const TProgramMessage& message, int timeoutMs = 10'000);

/// Leaves the message for the program without waiting for it. False when nobody listens.
bool PostProgramMessage(const QString& name, const TProgramMessage& message);

} // namespace norvel
