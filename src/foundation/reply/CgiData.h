#pragma once

#include <QString>
#include <QStringList>

namespace norvel {

/// The outcome of one exchange with a server endpoint: filled by the request, read by its caller.
struct TCgiData {
    QString StatusCode;    ///< HEAD "SC"; "0" is success
    QString StatusMessage; ///< HEAD "STATUS"
    QString Date;          ///< HEAD "DATE": the server's date, yyyymmdd
    QString Time;          ///< HEAD "TIME"
    QString Info;          ///< HEAD "INFO": a server message to show
    QString AppVer;        ///< HEAD "APPVER": the newest program version
    QString MsgId;         ///< HEAD "MSGID": identifies the server message
    QString Button;        ///< DATA "BUTTON": caption of the message's link button
    QString Url;           ///< DATA "URL": the page that the button opens
    QString Length;        ///< DATA "LENGTH": byte length of an attached file
    QString ResponseCode;  ///< the sender's HTTP result
    QStringList Body;      ///< the INFO lines
};

} // namespace norvel
