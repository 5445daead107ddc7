#pragma once

#include <QDialog>

namespace norvel {

class TMemo;

/// Hands a text to the user's mail program, or shows it for copying.
class TMailForm : public QDialog {
    Q_OBJECT

public:
    explicit TMailForm(QWidget* parent = nullptr);

    /// Opens a new mail with the lines as its body; without a mail program, shows them instead.
    void SendText(const QStringList& lines);
    void ShowText(const QStringList& lines);

private:
    TMemo* memo_;
};

} // namespace norvel
