#pragma once

#include <QTextEdit>

namespace norvel {

/// Read-only plain text with some air between its lines, which the suite's font does not leave by itself.
class TMemo : public QTextEdit {
public:
    explicit TMemo(const QString& name, const QString& text = {});

    void SetText(const QString& text);
};

} // namespace norvel
