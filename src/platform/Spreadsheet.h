#pragma once

#include <QString>

#include <optional>

namespace norvel {

/// The claim workbook and what belongs to it, in a folder of this name beside the programs.
inline constexpr char kWorkbookFolder[] = "旅費精算マクロ";
inline constexpr char kWorkbookFile[] = "交通費請求明細書.xls";

/// An installed LibreOffice Calc that can be driven from outside.
struct TSpreadsheetProgram {
    QString Office; ///< "soffice"
    QString Python; ///< an interpreter that has the office's module "uno"
};

/// Looks along PATH; nothing when the office, Calc or the Python bridge is missing.
std::optional<TSpreadsheetProgram> FindSpreadsheetProgram();

} // namespace norvel
