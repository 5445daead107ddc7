#include "history/ui/MemoStart.h"

#include <QFile>

#include "controls/MessageDialog.h"
#include "foundation/startup/Companions.h"
#include "platform/UntoldFailures.h"
#include "stations/db/ExpenseLock.h"
#include "stations/db/Schema.h"
#include "stations/db/TableGuard.h"
#include "stations/queries/ExpenseEntries.h"

namespace norvel {

std::optional<QDate> OpenExpenseTable(const TFolders& folders, const QDateTime& now) {
    const TDatabase database(folders.UserData);
    if (!QFile::exists(database.TablePath(kExpenseTable))) {
        ShowMessageDlg("データがありません。\r\nNorvelタルヴォを起動してください。", TMsgType::Information);
        return std::nullopt;
    }
    QStringList unnoted;
    {
        // While the route finder records, the table is not judged: its write is not yet whole.
        const TExpenseLock lock(database);
        if (lock.IsHeld())
            RepairDamagedTable(database, kExpenseTable, now, [&](const TDamageReport& report) {
                const QString text = DamageMessage({report});
                if (!KeepUntoldFailure(folders, kHistoryProgram.FileName, text, TNoteKind::Repair))
                    unnoted << text;
            });
    }
    // Also what an earlier start repaired and could not tell before it was ended.
    TellUntoldRepairs(folders, kHistoryProgram.FileName, unnoted);
    try {
        return ReadLastExpenseDate(database);
    } catch (const TError&) {
        ShowMessageDlg("データベースにアクセスできません。終了します。", TMsgType::Error);
        return std::nullopt;
    }
}

} // namespace norvel
