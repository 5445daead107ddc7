#include "controls/SectionTyping.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QScopedValueRollback>

namespace norvel {
namespace {

constexpr char kName[] = "SectionTyping";

bool IsDigit(const QKeyEvent& key) {
    const QString text = key.text();
    return text.size() == 1 && text.front() >= '0' && text.front() <= '9' &&
           !(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

/// A box takes a digit at its cursor only where the section has room for it; a click or a section chosen by the
/// program leaves the cursor inside a full section, where the digit would be lost.
class TSectionTyping : public QObject {
public:
    explicit TSectionTyping(QObject* parent) : QObject(parent) { setObjectName(kName); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || passing_)
            return false;
        auto* edit = qobject_cast<QDateTimeEdit*>(watched);
        if (!edit || edit->isReadOnly() || !IsDigit(*static_cast<QKeyEvent*>(event)))
            return false;
        const QScopedValueRollback passing(passing_, true);
        const QString before = edit->text();
        QApplication::sendEvent(edit, event);
        if (edit->text() == before) {
            edit->setSelectedSection(edit->currentSection());
            const auto& key = *static_cast<QKeyEvent*>(event);
            QKeyEvent again(QEvent::KeyPress, key.key(), key.modifiers(), key.text());
            QApplication::sendEvent(edit, &again);
        }
        return true;
    }

private:
    bool passing_ = false;
};

} // namespace

void TypeIntoEverySection() {
    if (!qApp->findChild<TSectionTyping*>(kName, Qt::FindDirectChildrenOnly))
        qApp->installEventFilter(new TSectionTyping(qApp));
}

} // namespace norvel
