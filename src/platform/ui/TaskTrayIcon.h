#pragma once

#include <QIcon>
#include <QObject>

class QMenu;
class QSystemTrayIcon;

namespace norvel {

/// The program's icon in the desktop's notification area. Its state can be read, and its signals raised, where
/// there is no such area.
class TTaskTrayIcon : public QObject {
    Q_OBJECT

public:
    enum class TBalloonKind { Plain, Information, Warning, Error };

    explicit TTaskTrayIcon(QObject* parent = nullptr);

    // Texts are cut to whole characters within 127, 255 and 63 bytes.
    void SetTip(const QString& text);
    void SetBalloonText(const QString& text);
    void SetBalloonTitle(const QString& text);
    void SetIcon(const QIcon& icon) { icon_ = icon; }
    void SetMenu(QMenu* menu);

    const QString& Tip() const { return tip_; }
    const QString& BalloonText() const { return balloonText_; }
    const QString& BalloonTitle() const { return balloonTitle_; }
    const QIcon& Icon() const { return icon_; }
    bool IsAdded() const;
    /// Whether the desktop has a notification area now, which can hold a program whose windows are hidden.
    static bool IsAreaAvailable();

    /// False while the desktop has no notification area; the icon then appears when one does.
    bool AddIcon();
    void DeleteIcon();

    /// Shows the picture and tip that were set since.
    void ModifyIcon();
    void ShowBalloon(TBalloonKind kind, int timeoutMs);

signals:
    /// A click or double click of the main button; many desktops report only one of them.
    void Clicked();
    void BalloonClicked();
    void BalloonShown();

private:
    QSystemTrayIcon* tray_;
    QIcon icon_;
    QString tip_;
    QString balloonText_;
    QString balloonTitle_;
};

} // namespace norvel
