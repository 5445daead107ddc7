#include "foundation/reply/TextResult.h"

namespace norvel {
namespace {

void AddTo(THashString& table, QStringView line) {
    const qsizetype tab = line.indexOf('\t');
    if (tab < 0)
        table.Put(line.toString(), {});
    else
        table.Put(line.first(tab).toString(), line.sliced(tab + 1).toString());
}

void AddTo(QStringList& lines, QStringView line) {
    lines << line.toString();
}

void AddTo(TOperate& record, QStringView line) {
    const QList<QStringView> pieces = line.split('\t');
    if (pieces.size() < 2)
        return;
    const QStringView key = pieces[0];
    const QString value = pieces[1].toString();
    if (key == u"LINE")
        record.Line = value;
    else if (key == u"DATE")
        record.Dates << value;
    else if (key == u"TIME")
        record.Times << value;
    else if (key == u"COMPANY")
        record.Company = value;
    else if (key == u"RAIL_COMPANY")
        record.RailCompany = value;
    else if (key == u"R_LINE")
        record.RouteLine = value;
}

} // namespace

TTextResult::TTextResult(TTextMode mode) {
    if (mode == TTextMode::Operation)
        root_ = TMove();
}

void TTextResult::OpenBlock(TBlockKind kind) {
    if (kind == TBlockKind::Head || kind == TBlockKind::Data)
        open_.push_back({kind, THashString()});
    else if (kind == TBlockKind::Info && std::holds_alternative<TMove>(root_))
        open_.push_back({kind, TOperate()});
    else
        open_.push_back({kind, QStringList()});
}

void TTextResult::CloseBlock(TBlockKind kind) {
    if (open_.empty())
        return;
    TOpenBlock block = std::move(open_.back());
    open_.pop_back();
    if (block.Kind != kind)
        return;
    if (open_.empty())
        return StoreInRoot(std::move(block));

    auto* record = std::get_if<TOperate>(&open_.back().Content);
    if (record && kind == TBlockKind::Text)
        record->Texts.push_back(std::get<QStringList>(std::move(block.Content)));
}

void TTextResult::AddLine(QStringView line) {
    if (!open_.empty())
        std::visit([line](auto& content) { AddTo(content, line); }, open_.back().Content);
}

void TTextResult::StoreInRoot(TOpenBlock block) {
    TTextData& tables = std::visit([](TTextData& root) -> TTextData& { return root; }, root_);
    switch (block.Kind) {
    case TBlockKind::Head:
        tables.Head = std::get<THashString>(std::move(block.Content));
        break;
    case TBlockKind::Data:
        tables.Data = std::get<THashString>(std::move(block.Content));
        break;
    case TBlockKind::Info:
        if (auto* move = std::get_if<TMove>(&root_))
            move->Operations.push_back(std::get<TOperate>(std::move(block.Content)));
        else
            std::get<TInformation>(root_).InfoLines = std::get<QStringList>(std::move(block.Content));
        break;
    case TBlockKind::Text:
        break;
    }
}

} // namespace norvel
