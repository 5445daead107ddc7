#pragma once

#include "platform/Folders.h"

#include <QDialog>

class QLabel;

namespace norvel {

class TMemo;

/// Shows a route's mobile address as a QR code, beside the text that explains it.
class TfrmNorvelQRCode : public QDialog {
    Q_OBJECT

public:
    explicit TfrmNorvelQRCode(TFolders folders, QWidget* parent = nullptr);

    void SetGuide(const QStringList& lines);
    /// False, with no picture left, when the code cannot be made.
    bool ShowQRCode(const QString& text);

    void done(int result) override;

private:
    TFolders folders_;
    QLabel* picture_;
    TMemo* guide_;
};

} // namespace norvel
