#include "maps/launch/LandmarkImport.h"

#include "foundation/places/Codes.h"
#include "foundation/text/Numbers.h"
#include "stations/queries/LandmarkQueries.h"

namespace norvel {
namespace {

bool IsDecimal(const QString& text) {
    return !text.isEmpty() && std::ranges::all_of(text, [](QChar c) { return c >= '0' && c <= '9'; });
}

/// What the table stores as numbers must be numbers, whatever the file said.
bool HasStorableNumbers(const TLmEntry& entry) {
    for (const TLmAccess& slot : entry.Stations) {
        if (slot.Code != kNoLandmarkStation && (!IsDecimal(slot.Code) || !IsDecimal(slot.Charge)))
            return false;
    }
    return IsDecimal(entry.StartDate) && IsDecimal(entry.EndDate);
}

/// The landmark's code after a successful import; empty when nothing was imported.
QString ImportSide(const TDatabase& database, const TLaunchLandmark& landmark, const QString& action,
                   const TClock& clock, bool& failed) {
    if (!landmark.Error.isEmpty())
        return {};
    TLmEntry entry = landmark.Entry;
    const std::optional<QString> existing = FindLandmarkCode(database, entry.Name);
    if (action == "2") {
        if (!existing)
            return {};
        DeleteLandmark(database, *existing);
        return LandmarkIdToCode(*existing);
    }
    if (!HasStorableNumbers(entry)) {
        failed = true;
        return {};
    }
    if (existing) {
        entry.Code = *existing;
        if (!UpdateLandmark(database, entry, entry.Name, clock)) {
            failed = true;
            return {};
        }
        return LandmarkIdToCode(*existing);
    }
    const int code = GetMaxLandmarkCode(database);
    const int order = GetMaxLandmarkOrder(database);
    if (code < 0 || order < 0) {
        failed = true;
        return {};
    }
    entry.Code = QString::number(code + 1);
    entry.Order = QString::number(order + 1);
    if (!InsertLandmark(database, entry, clock)) {
        failed = true;
        return {};
    }
    return LandmarkIdToCode(entry.Code);
}

} // namespace

TLandmarkImport ImportLaunchLandmarks(const TDatabase& database, const TLaunchFile& file, const TClock& clock) {
    TLandmarkImport import;
    const QString& action = file.LandAction;
    if (action != "0" && action != "1" && action != "2")
        return import;
    bool failed = false;
    if (file.From)
        import.Imported.FromCode = ImportSide(database, *file.From, action, clock, failed);
    if (file.To)
        import.Imported.ToCode = ImportSide(database, *file.To, action, clock, failed);
    const bool imported = !import.Imported.FromCode.isEmpty() || !import.Imported.ToCode.isEmpty();
    import.ReloadLandmarks = action != "1" || (imported && !failed);
    // A deleted landmark stands for nothing any more.
    if (action == "2")
        import.Imported = {};
    return import;
}

} // namespace norvel
