#include "foundation/model/Checked.h"

#include "foundation/text/Numbers.h"
#include "platform/Error.h"

namespace norvel {

void ThrowMissingElement() {
    throw TError("データエラー");
}

void ThrowIndexError(int index) {
    throw TError(QString("リストのインデックスが範囲を超えています (%1)").arg(index));
}

int RequireInt(const QString& text) {
    const std::optional<int> number = ParseInt(text);
    if (!number)
        throw TError(QString("'%1' は整数ではありません").arg(text));
    return *number;
}

} // namespace norvel
