#include "history/ui/MemoStart.h"

#include <QFile>

#include "controls/MessageDialog.h"
#include "stations/db/ExpenseLock.h"
#include "stations/db/Schema.h"
#include "stations/db/TableGuard.h"
#include "stations/queries/ExpenseEntries.h"

namespace norvel {

std::optional<QDate> OpenExpenseTable(const TDatabase& database, const QDateTime& now) {
    if (!QFile::exists(database.TablePath(kExpenseTable))) {
        ShowMessageDlg("データがありません。\r\nNorvelタルヴォを起動してください。", TMsgType::Information);
        return std::nullopt;
    }
    {
        // While the route finder records, the table is not judged: its write is not yet whole.
        const TExpenseLock lock(database);
        if (lock.IsHeld())
            if (const std::optional<TDamageReport> damage = RepairDamagedTable(database, kExpenseTable, now))
                ShowMessageDlg(DamageMessage({*damage}), TMsgType::Warning);
    }
    try {
        return ReadLastExpenseDate(database);
    } catch (const TError&) {
        ShowMessageDlg("データベースにアクセスできません。終了します。", TMsgType::Error);
        return std::nullopt;
    }
}

} // namespace norvel
